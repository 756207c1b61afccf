// Frames of fields, groups and repeat groups drawn on the current panel window through the
// shared device context, and the titles of groups over their frames.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/window/field_frame_plan.h"

namespace wdx {

// The frame of a style around an item at a row and column of the panel's grid (the panel
// origin added) with its size in tenths. Style 0 with an erase style, or without a colour,
// invalidates the erase style's rectangle instead. 0.
int draw_field_frame(std::uint16_t row, std::uint16_t column, std::uint16_t width, std::int16_t height,
                     std::uint8_t style, std::uint8_t erase_style, std::uint8_t colour);

// Draws (or invalidates) the frame of a request. 0.
int draw_frame_request(const FrameRequest& request);

// Draws a plan's steps on the shared device context. 0.
int draw_frame_plan(const FramePlan& plan);

// Draws again the lines of a shown item's frame that lie in an area another field's text has
// filled, leaving the item's own text area (kept) alone: the frames of fields on adjacent rows
// and columns reach into their neighbours' cells. 0.
int restore_frame_lines(const FrameRequest& request, const FrameRect& area, const FrameRect& kept);

// The request draw_field_frame makes of its arguments on the current window.
FrameRequest frame_request_on_current_window(std::int32_t row, std::int32_t column, std::int32_t width,
                                             std::int32_t height, std::uint8_t style, std::uint8_t erase_style,
                                             std::uint8_t colour);

// Invalidates a pixel rectangle of the current panel window with erasing (null: the whole
// client area).
void invalidate_panel_rect(const FrameRect* rect);

// A group's title over its frame: drawn in the panel's colours in the current font, or with
// letter 0 its place invalidated (the fallback letter places it). 0.
int draw_group_caption(std::int32_t row, std::int32_t column, const char* text, std::size_t length,
                       std::uint8_t letter, std::uint8_t fallback);

}  // namespace wdx
