// The colour ids a field is drawn with: its own, the default of its panel and window, and the
// colour of the field that has the focus.
#pragma once

#include <cstdint>

namespace wdx {

// The given colour index when non-zero, else the current panel's default colour (options byte
// 38), else the current window's (window options byte 24).
std::int16_t font_index_of(std::uint8_t colour);
// The colour of a field with the focus: the ?CCO colour when set; 0 when the panel has no
// current colour (options byte 30 bit 0x04); else the given colour, or the panel's
// current-field colour (options byte 17) when it is 0.
std::int16_t get_focus_colour(std::uint8_t colour);
// The current field's colour id (attributes byte 70); with resolve, font_index_of of it.
std::int16_t field_colour(int resolve);

// A group whose Select type colours its members while current ('c', 't', 'h') shows them in its
// current colour, colour 2 when it names none; any other group colours nothing (0).
std::uint8_t group_current_colour(std::uint8_t select_type, std::uint8_t current_colour);
// The current field's group colour by that rule (0 outside a group); its group is the current
// group.
std::uint8_t group_colour_for_field();

}  // namespace wdx
