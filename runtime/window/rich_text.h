// Rich text: a multi-line text with escape commands (the escape character, "\" at first,
// followed by "f" and three digits for a font id, "c" and three digits for a colour, "a" and a
// quoted style class, "n" for a new line, "s" and a character that becomes the escape
// character, or the escape character again for itself), laid out in words over a measuring
// callback so the same layout is drawn on a window and checked in the native build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wdx {

// A command that changes how the following words look.
struct RichCommand {
  enum class Kind : std::uint8_t { font, colour, style_class };
  Kind kind = Kind::font;
  std::int16_t number = 0;  // font id or colour index; 0 the one at the start
  std::size_t name_first = 0, name_length = 0;  // the class name within the text; empty: the start's
  bool operator==(const RichCommand&) const = default;
};

// What the layout asks of the device: it applies commands and measures in the font they left.
class RichTextMeasure {
 public:
  virtual ~RichTextMeasure() = default;
  virtual void apply(const RichCommand& command) = 0;
  virtual std::int32_t text_width(const wchar_t* text, std::size_t length) = 0;
  // The height of "x" in the current font.
  virtual std::int32_t line_height() = 0;
};

// A piece of the layout in the order it is drawn: a command, or a run of characters (a word,
// a part of one, or blanks) at a place relative to the rectangle's left and top.
struct RichPiece {
  bool is_command = false;
  RichCommand command;
  std::size_t first = 0, length = 0;  // the characters within the text
  std::int32_t x = 0, y = 0, width = 0;
  std::size_t line = 0;
  bool blank = false;
  bool operator==(const RichPiece&) const = default;
};

struct RichLine {
  std::int32_t top = 0, height = 0;
  std::int32_t end = 0;  // the x where its last piece ends
  bool operator==(const RichLine&) const = default;
};

struct RichLayout {
  std::vector<RichPiece> pieces;
  std::vector<RichLine> lines;
  // The rightmost x and the lowest y reached.
  std::int32_t right = 0, bottom = 0;
};

// Lays a text out in lines of a width. A word that does not fit after the current x starts a
// new line; one wider than the line is cut to what fits, at least one character at a time; a
// blank that a wrap puts at a line's start is dropped. A command cut off by the text's end is
// ignored.
RichLayout lay_out_rich_text(const wchar_t* text, std::size_t length, std::int32_t width, RichTextMeasure& measure);

// Where a line is drawn from when the text is aligned ('r', 'c' or 'v'; 0 for others).
std::int32_t rich_line_shift(std::uint16_t alignment, std::int32_t width, std::int32_t line_end);

}  // namespace wdx
