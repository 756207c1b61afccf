// The function codes of property access: set-property and get-property.
#include <cstdint>

#include "runtime/common/request_handlers.h"
#include "runtime/model/property_access.h"

namespace wdx {

std::int16_t handle_set_property(std::uint8_t* block) { return static_cast<std::int16_t>(set_property(block)); }

std::int16_t handle_get_property(std::uint8_t* block) { return static_cast<std::int16_t>(get_property(block)); }

}  // namespace wdx
