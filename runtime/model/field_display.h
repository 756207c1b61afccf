// Field state display: taking a field off the screen and the small redraws of the field that
// is being edited.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Takes the current field off the screen when it is displayed (its control, or its picture
// and painted area). 0.
int hide_field();
// Invalidates the current field's rectangle on the panel window. 0.
int invalidate_field_area();

// Redraws the field being edited from its edit buffer, in its focus colour. 0.
int show_field_state();
// Shows a value of the current field in a colour (the field's colour lent the focus colour
// while it is drawn), aligned by a justification letter. 0.
int show_field_in_focus_colour(const char* text, std::size_t length, std::uint8_t colour, std::size_t limit,
                               char justify);

// Moves the default-button style: flag 1 when a field other than a push button (or the
// default button itself) gets the focus gives it back to the panel's default push button,
// flag 0 when another push button gets it takes it off. 0.
int update_default_button(int flag);

// The display step of a sub-window field: on the designer's work panel it counts as shown. 0.
int mark_subwindow_field_shown();

// The pixel rectangle a field takes on the panel's own cells: its row and column (the panel
// origin added), size in tenths, border type, the window's whole-pixel cell and the measured
// combo-box height (0 none).
struct FieldArea {
  std::int32_t top = 0, left = 0, width = 0, height = 0;
  bool operator==(const FieldArea&) const = default;
};
FieldArea field_area(std::int32_t row, std::int32_t column, std::int32_t width_tenths, std::int32_t height_tenths,
                     std::uint8_t border, std::int32_t cell_width, std::int32_t cell_height,
                     std::int32_t combo_height);

}  // namespace wdx
