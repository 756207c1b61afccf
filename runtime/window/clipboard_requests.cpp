// set-clipboard (53) and get-clipboard (54): the caller's block is a clipboard block.
#include "runtime/common/request_handlers.h"
#include "runtime/model/system_clipboard.h"

namespace wdx {

std::int16_t handle_set_clipboard(std::uint8_t* block) { return static_cast<std::int16_t>(clipboard_put_text(block)); }
std::int16_t handle_get_clipboard(std::uint8_t* block) { return static_cast<std::int16_t>(clipboard_get_text(block)); }

}  // namespace wdx
