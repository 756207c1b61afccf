// The native build loads no library: a custom-control field gets no control, and asking it
// answers as a field without a library.
#include "runtime/window/custom_controls.h"

namespace wdx {

std::uintptr_t load_custom_control_module(const char*, CustomControlEntry& entry) {
  entry = nullptr;
  return 0;
}
void free_custom_control_module(std::uintptr_t) {}
int create_field_custom_control(const char*, std::size_t) { return 0; }
int pass_to_field_custom_control(int, void*, std::size_t, bool) { return 0; }
void load_custom_control_picture(const char*, std::size_t) {}

}  // namespace wdx
