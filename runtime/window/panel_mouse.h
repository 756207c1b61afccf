// Mouse positions on the current panel window: a client point into pixels of the panel's whole
// content (kept for the conversation), the field under it, the character of a field's text run
// under it, and the document an icon's link opens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/window/panel_clicks.h"

namespace wdx {

// The current window's cell and scroll position as clicks are measured by.
ClickScale current_click_scale();
// mouse_to_panel_pixels: the point is kept as the conversation's mouse position and answered.
ContentPoint mouse_to_panel_pixels(std::int32_t x, std::int32_t y);
// The field under a content point of the current window, matched strictly; it is current then.
// In no-field mode (window options byte 31) only push buttons and icons count. 0 none.
std::int16_t field_under_mouse(ContentPoint point);

// The index in a field's text of the character under a content x, for a run that starts with
// character start at the field's column (window grid, panel origin included), shifted by an
// alignment offset in pixels, given the extents of its first 1, 2, ... characters.
std::size_t char_index_at(std::int16_t mouse_x, std::int16_t column, std::int32_t offset, std::size_t start,
                          std::span<const std::int32_t> prefix_extents);
// char_index_at_mouse: the same measured in the panel window's device context with the current
// font, the run's width in tenths giving the room of an alignment in force.
std::size_t char_index_at_mouse(std::int16_t mouse_x, std::int16_t column, const char* text, std::size_t start,
                                std::size_t length, std::int16_t width);

// The first member of a group in field order that the cursor may stop at (not display-only),
// 0 none; the current field stays.
std::int16_t first_enterable_group_member(std::int16_t group);

// Opens the document the current field's text 8 names with the shell's "open" verb. 0.
int open_icon_link();

}  // namespace wdx
