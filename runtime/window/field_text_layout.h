// Where a field text lands, worked out without a device context: the insets a frame style
// leaves around its text, the height of a text given none, the turn of a rotated text, the
// extra pixels of fractional character spacing, the run a highlight may cover, the offsets of
// aligned texts and the caret's size and place inside its field.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/window/field_frame_plan.h"
#include "runtime/window/field_text_state.h"

namespace wdx {

// The letter of the flags word that makes the four numbers pixels.
inline constexpr std::uint8_t kPixelLetter = 'i';
// The letter of a printer-escape field.
inline constexpr std::uint8_t kPrinterEscapeLetter = 27;
inline constexpr std::int16_t kMultiLineFlag = 128;
inline constexpr std::int16_t kEscapeCommandsFlag = 256;
// The frame style letter of a flags word: its low byte less the multi-line bit.
constexpr std::uint8_t frame_letter_of(std::int16_t flags) {
  return static_cast<std::uint8_t>(flags & 0xFF & ~kMultiLineFlag);
}
inline constexpr std::size_t kMostWideText = 32000;
inline constexpr std::size_t kMostCaretText = 500;
inline constexpr std::size_t kMostSpacedText = 500;

// What a frame style takes from the cell rectangle and where its text starts (from the cell
// rectangle's origin).
struct TextInsets {
  std::int32_t left_right = 0, top_bottom = 0;
  std::int32_t text_x = 0, text_y = 0;
  bool grows = false;  // '3': one pixel more at the right and bottom
};
TextInsets text_insets(std::uint8_t letter, int three_d_level);
FrameRect inset_text_rect(const FrameRect& cell, const TextInsets& insets);

// The height in tenths of a row of a text drawn with height 0 (a cell of 0 counts as 16).
std::int16_t default_text_height(std::uint8_t letter, std::int32_t cell_height);

// How far a text turned by an escapement (tenths of a degree) moves inside its rectangle so it
// stays in it; cy is the text's extent height.
FramePoint rotation_offset(std::int32_t escapement, std::int32_t cy, std::int32_t width, std::int32_t height);

// Fractional spacing: one more pixel at every (word mod 1000) / 10 characters, from the carry
// when it is 0 or more. Indices outside the text are skipped. False (nothing changed) for a
// word without a fraction or a text longer than 500 characters; *carry then is left alone,
// else it becomes the next index less the length.
bool spread_extra_pixels(std::int32_t* advances, std::size_t length, std::int16_t extra_word, std::int32_t* carry);

// The part of a text a highlight run covers, cut to the text.
struct TextSpan {
  std::size_t first = 0, length = 0;
  bool operator==(const TextSpan&) const = default;
};
TextSpan highlight_span(const HighlightRun& run, std::size_t text_length);

// The x offset of an aligned text of that extent in a width ('r', 'c', 'v'; 0 otherwise).
std::int32_t aligned_text_x(TextAlignment alignment, std::int32_t width, std::int32_t extent);

// A wide text without its leading blanks and its trailing blanks and zeros.
template <typename Char>
void trim_blanks_wide(const Char*& text, std::size_t& length) {
  while (length > 0 && *text == Char(' ')) {
    ++text;
    --length;
  }
  while (length > 0 && (text[length - 1] == Char(' ') || text[length - 1] == Char(0))) --length;
}

// The caret's size and its offsets from the field's cell origin.
struct CaretShape {
  std::int32_t width = 8, height = 1;
  std::int32_t x_offset = 0, y_offset = 0;
  bool operator==(const CaretShape&) const = default;
};
// field: a panel with a current field in a window with fields; font_height of the current
// font; row_height = slot 1 (1).
CaretShape caret_shape(bool field, char shape, std::int32_t font_height, std::uint8_t frame_style,
                       int three_d_level, std::int32_t row_height);
// How many characters the caret measurement reads: enough for the field (width / the extent of
// "0"), 30 and the index at least, but never past the text nor 500. An aligned text is read
// whole (up to 500), so the caret is aligned as the drawing aligns the text.
std::size_t caret_measure_count(std::int32_t field_width, std::int32_t zero_extent, std::size_t index,
                                std::size_t text_length, bool aligned);

// The caret x inside the field: the extent before it, moved by an alignment; kept inside with
// an alignment (a negative x becomes the aligned-text shift), else refused when it passes.
struct CaretX {
  bool inside = true;
  std::int32_t x = 0;
  std::int16_t shift = 0;  // set when an aligned x fell left of the field
  bool shifted = false;
};
CaretX caret_x_in_field(std::int32_t before_extent, bool aligned, std::int32_t alignment_x, std::int32_t field_width,
                        std::int32_t caret_width);


}  // namespace wdx
