/*
 * Reads and writes the one field text record inside the window layer state, so a setting made
 * around a drawing stays in force until it is reset.
 */
#include "runtime/config/options.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

FieldTextState& field_text_state() { return window_layer_state().field_text; }

void set_text_alignment(TextAlignment alignment) { field_text_state().alignment = alignment; }

TextAlignment text_alignment() { return field_text_state().alignment; }

void set_highlight_run(const HighlightRun* run) {
  FieldTextState& state = field_text_state();
  state.highlighting = run != nullptr;
  state.highlight = run != nullptr ? *run : HighlightRun{};
}

std::int16_t option_rgb() {
  FieldTextState& state = field_text_state();
  std::int16_t& cell = state.rgb_cell;
  // Read once: a depth that passes through 0 must not read the option again.
  if (!state.rgb_read) {
    state.rgb_read = true;
    const char* value = get_option("?RGB");
    cell = -1;
    if (value != nullptr) cell = value[0] >= '0' && value[0] <= '9' ? static_cast<std::int16_t>(value[0] - '0') : 0;
  }
  return cell;
}

void enter_static_painting() {
  // The option must be read before counting, since a later first read would overwrite the cell and
  // lose the depth. Unset, the cell goes from -1 to 0; with \"1\" it goes from 1 to 2.
  option_rgb();
  ++field_text_state().rgb_cell;
}

void leave_static_painting() { --field_text_state().rgb_cell; }

void set_in_panel_paint(bool painting) { field_text_state().in_panel_paint = painting; }

}  // namespace wdx
