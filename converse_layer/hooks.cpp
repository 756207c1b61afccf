// The application converse layer's hooks in the library build, which holds no layer: each is
// empty, leaves the caller's memory untouched and answers 0 or null.
#include <cstdint>

#include "converse_layer/converse_layer_hooks.h"
#include "runtime/common/build_config.h"

#if WDX_LIBRARY_BUILD

namespace wdx {

int application_converse(std::uint8_t*) { return 0; }
int converse_set_keys(std::uint8_t*) { return 0; }
int converse_set_pointer(std::uint8_t*) { return 0; }
int converse_control(std::uint8_t*) { return 0; }
int classify_application_key(std::int16_t, int) { return 0; }
void compute_field_attribute(std::uint8_t*, std::int16_t, char) {}
int dynamic_mode_active() { return 0; }
std::uint8_t* locate_occurrence_data(std::int16_t) { return nullptr; }
int mark_scrolling_field(int) { return 0; }
int track_item_drag(int) { return 0; }

}  // namespace wdx

#endif
