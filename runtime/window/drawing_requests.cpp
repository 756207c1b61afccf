// The function codes of the drawing services: invert-rectangle (144) and ignore-text (120).
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/window/drawing_services.h"

namespace wdx {

// Binary words 1 to 4 after a first word: row and column in cells, width and height in tenths.
std::int16_t handle_invert_rectangle(std::uint8_t* block) {
  const ParameterBlock request(block);
  return static_cast<std::int16_t>(invert_rectangle(request.binary_word(1), request.binary_word(2),
                                                    request.binary_word(3), request.binary_word(4)));
}

int ignore_text_request(const char*, std::size_t) { return 0; }

}  // namespace wdx
