// The converse engine's answers to the model about the field being edited and typed input.
#include "runtime/model/field_edit_context.h"

#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/field_edit_services.h"
#include "runtime/converse/input_validation.h"
#include "runtime/converse/stored_input.h"

namespace wdx {

namespace {

constexpr std::uint16_t kEditsIgnored = 0x800;

class EngineFieldEditContext final : public FieldEditContext {
 public:
  // A null buffer means no edit pass is running; the length is then reported as 0, whatever
  // state.length still holds.
  char* edit_buffer(int& length) override {
    const EntryEditState& state = converse_layer_state().entry_edit;
    length = state.buffer != nullptr ? state.length : 0;
    return state.buffer;
  }
  std::int16_t edited_field() override {
    const EntryEditState& state = converse_layer_state().entry_edit;
    // The buffer decides, not the number, so a field number left in the state after an edit is not
    // reported.
    return state.buffer != nullptr ? state.field : 0;
  }
  void mark_edit_changed() override {
    const EntryEditState& state = converse_layer_state().entry_edit;
    if (state.modified != nullptr) *state.modified = true;
  }
  int store_input(const char* text) override { return store_field_input(text); }
  // The action, cursor and first shown position handed to validation are locals that end here, so
  // the caller gets none of them back, only the returned result.
  int validate_input(char* buffer) override {
    std::uint16_t action = kEditsIgnored;
    int cursor = 0, first_shown = 0;
    return validate_field_input(buffer, &action, &cursor, &first_shown, 0);
  }
};

}  // namespace

void install_field_edit_context() {
  // Static, so the object outlives this call and a repeated call installs the same one.
  static EngineFieldEditContext context;
  install<FieldEditContext>(context);
}

}  // namespace wdx
