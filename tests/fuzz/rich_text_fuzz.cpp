// Lays out arbitrary rich texts (a panel file's static or field text with escape commands):
// nothing may crash, read outside the text or run without end; every piece lies in the text
// and on a line of the layout, and a piece that does not start its line fits in it.
//
// Input: a byte line width, then the text, one character a byte. The stand-in measures a
// character by its value (0 to 15 pixels) and a font by its id.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/window/rich_text.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

class ValueMeasure final : public wdx::RichTextMeasure {
 public:
  void apply(const wdx::RichCommand& command) override {
    if (command.kind == wdx::RichCommand::Kind::font) font_ = command.number;
  }
  std::int32_t text_width(const wchar_t* text, std::size_t length) override {
    std::int32_t width = 0;
    for (std::size_t i = 0; i < length; ++i) width += static_cast<std::int32_t>(text[i] & 15);
    return width;
  }
  std::int32_t line_height() override { return 1 + font_ % 40; }

 private:
  std::int16_t font_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::int32_t width = static_cast<std::int32_t>(data[0]) - 16;  // some widths below 0
  // The text in a buffer of its own size, so a read past it is seen.
  const std::vector<wchar_t> text(data + 1, data + size);
  ValueMeasure measure;
  const wdx::RichLayout layout = wdx::lay_out_rich_text(text.empty() ? nullptr : text.data(), text.size(), width, measure);
  require(!layout.lines.empty());
  std::size_t characters = 0;
  for (const wdx::RichPiece& piece : layout.pieces) {
    require(piece.line < layout.lines.size());
    if (piece.is_command) {
      require(piece.command.name_first + piece.command.name_length <= text.size());
      continue;
    }
    require(piece.length >= 1 && piece.first + piece.length <= text.size());
    require(piece.x >= 0 && piece.y == layout.lines[piece.line].top);
    if (piece.x > 0) require(piece.x + piece.width <= width);
    require(piece.x + piece.width <= layout.right);
    characters += piece.length;
  }
  require(characters <= text.size());
  for (std::size_t i = 1; i < layout.lines.size(); ++i) {
    require(layout.lines[i].top == layout.lines[i - 1].top + layout.lines[i - 1].height);
  }
  return 0;
}
