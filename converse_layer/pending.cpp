// The application converse layer's hooks. The library build holds no layer, so there these
// empty answers are the layer for good; the static build answers the same until the layer
// exists. Each leaves the caller's memory untouched and answers 0 or null.
#include <cstdint>

#include "converse_layer/converse_layer_hooks.h"
#include "runtime/api/application_converse.h"

namespace wdx {

namespace {

class PendingApplicationConverse final : public ApplicationConverse {
 public:
  int application_converse(std::uint8_t*) override { return 0; }
  int converse_set_keys(std::uint8_t*) override { return 0; }
  int converse_set_pointer(std::uint8_t*) override { return 0; }
  int converse_control(std::uint8_t*) override { return 0; }
};

}  // namespace

void install_application_converse_layer() {
  static PendingApplicationConverse layer;
  install<ApplicationConverse>(layer);
  install_layer_key_verdicts();
  install_layer_item_drag();
  install_layer_repeat_rows();
}

int classify_application_key(std::int16_t, int) { return 0; }
void compute_field_attribute(std::uint8_t*, std::int16_t, char) {}
int dynamic_mode_active() { return 0; }
std::uint8_t* locate_occurrence_data(std::int16_t) { return nullptr; }
int mark_scrolling_field(int) { return 0; }
int track_item_drag(int) { return 0; }

}  // namespace wdx
