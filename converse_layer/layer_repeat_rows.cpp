// The rows of repeat groups ask the layer for the rows it holds and for its say on the
// occurrences' override bytes through the model's interface; this binds the layer's answers
// to it.
#include "converse_layer/converse_layer_hooks.h"
#include "runtime/model/repeat_row_hooks.h"

namespace wdx {

namespace {

class LayerRepeatRows final : public RepeatRowHooks {
 public:
  std::uint8_t* locate_occurrence_data(std::int16_t slot_index) override {
    return wdx::locate_occurrence_data(slot_index);
  }
  void compute_field_attribute(std::uint8_t* answer, std::int16_t index, char kind) override {
    wdx::compute_field_attribute(answer, index, kind);
  }
};

}  // namespace

void install_layer_repeat_rows() {
  static LayerRepeatRows rows;
  install<RepeatRowHooks>(rows);
}

}  // namespace wdx
