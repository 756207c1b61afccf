// The converse wait and the caret of the panel window.
#include "runtime/converse/converse_events.h"

#include "runtime/converse/converse_services.h"
#include "runtime/window/caret.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/message_pump.h"

namespace wdx {

namespace {
constexpr std::int32_t kHelpContentsItem = 999;
}  // namespace

// The wait starts over only when menu item 999 was chosen and show_help answered non-zero. If
// show_help answers 0, the menu command is passed on like any other key. The item number is read
// after the wait, when it belongs to the key just returned.
std::int16_t read_converse_event() {
  for (;;) {
    const std::int16_t key = wait_for_terminating_event();
    if (key != converse_key::kMenuCommand || converse_wait_state().event_value != kHelpContentsItem) return key;
    if (show_help(1) == 0) return key;
  }
}

int place_converse_caret(std::int16_t row, std::int16_t column, std::int16_t index, const char* text,
                         std::size_t length, std::int16_t width, char shape) {
  return place_caret(row, column, index, text, length, width, shape);
}

void forget_converse_caret() { forget_caret_position(); }

}  // namespace wdx
