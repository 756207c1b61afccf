// The marks the control operations leave for the window procedures (the runtime setting an
// entry's text or scrolling it, a radio button taking the focus, the area being repainted) and
// the ?EDT flags, read once.
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_controls.h"

namespace wdx {

std::uint8_t get_edit_option_flags() {
  FieldControlState& state = field_control_state();
  if (!state.edit_options_read) {
    const char* edt = get_option("?EDT");
    state.edit_options = static_cast<std::uint8_t>(edt != nullptr ? option_number(edt) : 0);
    state.edit_options_read = true;
  }
  return state.edit_options;
}

bool runtime_sets_edit_text() { return field_control_state().setting_text; }
bool runtime_scrolls_edit() { return field_control_state().scrolling; }

bool take_radio_focus_mark() {
  FieldControlState& state = field_control_state();
  const bool marked = state.radio_focus;
  state.radio_focus = false;
  return marked;
}

void set_repaint_area(const int* left_top_right_bottom) {
  FieldControlState& state = field_control_state();
  state.repainting = left_top_right_bottom != nullptr;
  if (left_top_right_bottom == nullptr) return;
  for (std::size_t i = 0; i < state.repaint_area.size(); ++i) state.repaint_area[i] = left_top_right_bottom[i];
}

}  // namespace wdx
