/*
 * Answers the print-window request and prints the current window, both by handing an 8-byte window
 * name to print_screen.
 */
#include <cstring>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/print_screen.h"

namespace wdx {

std::int16_t handle_print_window(std::uint8_t* block) {
  return static_cast<std::int16_t>(print_screen(name_block::Name::at(block)));
}

int print_current_window() {
  std::uint8_t name[kWindowNameSize] = {};
  const std::uint8_t* options = runtime_context().window.options;
  // Without options the name stays all NUL, which print_screen takes for the desktop.
  if (options != nullptr) std::memcpy(name, window_options::Name::at(options), kWindowNameSize);
  return print_screen(name);
}

}  // namespace wdx
