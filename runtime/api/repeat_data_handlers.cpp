// set-repeat-data (57) and get-repeat-data (106). The model does the work; only whether a call
// is being handed between threads is the window layer's to say.
#include <cstdint>

#include "runtime/common/request_handlers.h"
#include "runtime/model/repeat_data_requests.h"
#include "runtime/window/panel_thread_handoff.h"

namespace wdx {

std::int16_t handle_set_repeat_data(std::uint8_t* block) {
  return static_cast<std::int16_t>(set_repeat_data(block, has_handoff_event() != 0));
}

std::int16_t handle_get_repeat_data(std::uint8_t* block) { return static_cast<std::int16_t>(get_repeat_data(block)); }

}  // namespace wdx
