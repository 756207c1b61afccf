// Field value display by control kind: the one entry that brings a field on the screen in line
// with its value, the painting of regular entry fields by the runtime, and the routines of the
// kinds that are window controls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// The display routine of a control kind.
enum class ValueRoutine : std::uint8_t {
  none,
  entry_field,
  system_entry,
  push_button,
  check_or_radio,
  list_box,
  combo_box,
  icon,
  scrollbar,
};

// The routine for a field's control kind; work_panel is true on the designer's work panel,
// where sub-window fields are painted as entry fields.
ValueRoutine value_routine_for(std::uint8_t control_kind, bool work_panel);

// A value to show: length bytes (what lies beyond shows as blanks) from a first visible
// character, in a colour, at most limit characters.
struct ShownValue {
  const char* text = nullptr;
  std::size_t length = 0;
  std::size_t first_visible = 0;
  std::uint8_t colour = 0;
  std::size_t limit = 500;
};

// Each answers 0.
int show_field_value(const ShownValue& value);
int show_field_text(const ShownValue& value);
int paint_entry_field(const ShownValue& value);

// The routines of the window-control kinds, which come with the controls.
int show_control_value(ValueRoutine routine, const ShownValue& value);

// Installs the field value display for the model.
void install_field_value_display();

}  // namespace wdx
