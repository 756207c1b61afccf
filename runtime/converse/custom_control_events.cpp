// A conversation that ends on a custom control's event asks the control for its value: the
// library may change the value and writes the control's text into the names.
#include "runtime/converse/converse_services.h"
#include "runtime/window/custom_controls.h"

namespace wdx {

std::int16_t custom_control_query(std::int16_t value, std::int16_t code, std::uint8_t* text) {
  auto key = static_cast<std::uint16_t>(value);
  custom_control_query(&key, code, text);
  return static_cast<std::int16_t>(key);
}

}  // namespace wdx
