/*
 * Routes a static item's text by its length and first character: length -1 reads just that
 * character and draws it as a vertical line, a horizontal line or a box cell, and any other length
 * passes through to field text.
 */
#include "runtime/converse/line_text.h"

#include "runtime/window/field_text.h"
#include "runtime/window/line_drawing.h"

namespace wdx {

namespace {

constexpr std::int16_t kOneCharacterLine = -1;
constexpr std::uint8_t kVertical = 179, kDoubleVertical = 186, kHorizontal = 196, kDoubleHorizontal = 205;

}  // namespace

int PanelLineTexts::draw_line_text(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                                   const char* text, std::uint8_t colour, std::int16_t length, std::int16_t flags) {
  if (text == nullptr) return 0;
  if (length != kOneCharacterLine) return draw_field_text(row, column, width, height, text, colour, length, flags);
  // The cast matters where char is signed: 196 would read as -60 and match none of the line codes.
  const auto character = static_cast<std::uint8_t>(text[0]);
  if (character == kVertical || character == kDoubleVertical) return draw_vertical_line(row, column, height, colour, flags);
  if (character == kHorizontal || character == kDoubleHorizontal) {
    return draw_horizontal_line(row, column, width, colour, flags);
  }
  return draw_box_char(row, column, character, colour);
}

}  // namespace wdx
