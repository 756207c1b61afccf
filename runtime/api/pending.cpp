// What the runtime API does not offer yet; each answers as a not-yet-offered one (1).
#include <cstdint>

#include "runtime/common/request_handlers.h"

namespace wdx {

// Function codes: 1 each.
std::int16_t handle_control_call_2(std::uint8_t*) { return 1; }             // 80 control-call-2
std::int16_t handle_control_call_3(std::uint8_t*) { return 1; }             // 81 control-call-3

}  // namespace wdx
