// Texts the runtime draws itself on the current panel window through the shared device
// context: field and static texts in their cells with frame insets, colours, clipping,
// alignment, rotation, fractional spacing and a highlighted run; multi-line texts, plain or
// with escape commands; the erasing and invalidating of cell and pixel rectangles; and the
// underline of a mnemonic character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/window/field_frame_plan.h"
#include "runtime/window/field_text_state.h"

namespace wdx {

// Draws a text at a row and column of the panel's grid (the panel origin added, the window's
// first visible row and column taken off) with its size in tenths; the flags' low byte is the
// frame style letter ('i': the four numbers are pixels, x the column), 128 multi-line, 256
// escape commands. 0.
int draw_field_text(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height, const char* text,
                    std::uint8_t colour, std::int16_t length, std::int16_t flags);

// The pixel rectangle draw_field_text fills for the same arguments (empty for a width of 0),
// before any highlight run or alignment.
FrameRect field_text_area(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                          std::int16_t flags);

// Fills a rectangle: its top the row (less the first visible row) plus an offset in tenths of
// a row, its size in tenths. Nothing while printing. 0.
int erase_field_rect(std::int16_t row, std::int16_t offset, std::int16_t column, std::int16_t width,
                     std::int16_t height, std::uint8_t colour);
// Fills a rectangle given in pixels of the panel's own cell size. 0.
int erase_field_area(std::int16_t top, std::int16_t left, std::int16_t width, std::int16_t height,
                     std::uint8_t colour);
// Fills a pixel rectangle of the shared device context in a colour's background: colour 4 the
// window's colour with its dot pattern, gradients drawn, the hollow brush drawing nothing. 0.
int fill_rect_with_colour(const FrameRect& rect, std::uint8_t colour);
// Underlines the character at an index of a text drawn at a row and column. 0.
int underline_hotkey_char(std::int16_t row, std::int16_t column, std::size_t index, const char* text,
                          std::size_t length, std::uint8_t colour);

// The advance array of a text with the fraction of the current font's extra spacing (whole
// pixels at every (word mod 1000) / 10 characters, from the carry when it is 0 or more; the
// carry then continues); false when none is used (no fraction, or more than 500 characters).
bool spread_extra_spacing(const wchar_t* text, std::size_t length, std::vector<int>& advances, std::int32_t* carry);

// The x offset of the aligned text in a width; the text is trimmed in place (the pointer and
// length then name the trimmed text). The aligned-text shift is added.
std::int32_t alignment_offset(const wchar_t** text, std::size_t* length, std::int32_t width);
// The y offset that centres the height of "a" in a height.
std::int32_t vertical_centre_offset(std::int32_t height);

}  // namespace wdx
