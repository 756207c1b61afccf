// What the text drawing, the rich text and the caret share on the window system: the text
// widened as drawing converts it, the current font selected with its extra spacing, the
// advance array of fractional spacing and the window's own colour.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/window/field_frame_plan.h"

namespace wdx {

inline constexpr std::uint8_t kWindowColour = 4;

// Colour 4 stands for the window's colour (its options byte 24).
std::uint8_t window_colour_of(std::uint8_t colour);
// From UTF-8 when the ?IBM flags have 32, else from the system code page; at most `most`
// wide characters.
std::wstring widen_text(const char* text, std::size_t length, std::size_t most);
// The current font into a device context (an HDC), with the thousands of its extra spacing.
void select_current_font(void* dc);
std::int16_t current_extra_spacing();
// The advance array of a text in the device context's font with the fraction of the current
// font's extra spacing spread over it; false when no array is used.
bool build_advances(void* dc, const wchar_t* text, std::size_t length, std::vector<int>& advances,
                    std::int32_t* carry);
// Draws (or, in the measuring pass, measures) a rich text in a pixel rectangle of the shared
// device context, whose font and colours are those of the field. 0.
int draw_rich_text(const wchar_t* text, std::size_t length, const FrameRect& rect);

}  // namespace wdx
