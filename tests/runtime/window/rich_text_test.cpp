// Rich text laid out over a measuring stand-in: commands, new lines, the escape character,
// wrapping and cutting of words, and texts that end inside a command.
#include "runtime/window/rich_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace wdx {
namespace {

// Every character 10 wide, "W" 100; "x" as high as the font's id says (16 for id 0).
class FixedMeasure final : public RichTextMeasure {
 public:
  void apply(const RichCommand& command) override {
    commands.push_back(command);
    if (command.kind == RichCommand::Kind::font) font = command.number;
  }
  std::int32_t text_width(const wchar_t* text, std::size_t length) override {
    std::int32_t width = 0;
    for (std::size_t i = 0; i < length; ++i) width += text[i] == L'W' ? 100 : 10;
    return width;
  }
  std::int32_t line_height() override { return font == 0 ? 16 : font; }
  std::vector<RichCommand> commands;
  std::int16_t font = 0;
};

struct Placed {
  std::wstring text;
  std::int32_t x, y;
  bool operator==(const Placed&) const = default;
};

// The text in a buffer of exactly its size, so a read past it is seen by the sanitizer.
struct Laid {
  std::vector<wchar_t> text;
  RichLayout layout;
  std::vector<Placed> words;  // the pieces that are not blanks
};

Laid lay_out(const std::wstring& text, std::int32_t width, FixedMeasure& measure) {
  Laid laid;
  laid.text.assign(text.begin(), text.end());
  laid.layout = lay_out_rich_text(laid.text.data(), laid.text.size(), width, measure);
  for (const RichPiece& piece : laid.layout.pieces) {
    if (piece.is_command || piece.blank) continue;
    laid.words.push_back(Placed{std::wstring(laid.text.data() + piece.first, piece.length), piece.x, piece.y});
  }
  return laid;
}

TEST(RichText, CommandsAndLineBreaksPlaceTheWords) {
  struct Case {
    std::string name;
    std::wstring text;
    std::int32_t width;
    std::vector<Placed> words;
  };
  const std::vector<Case> cases = {
      {"backslash n", L"one\\ntwo", 200, {{L"one", 0, 0}, {L"two", 0, 16}}},
      {"line feed", L"one\ntwo", 200, {{L"one", 0, 0}, {L"two", 0, 16}}},
      {"two backslashes", L"a\\\\b", 200, {{L"a\\", 0, 0}, {L"b", 20, 0}}},
      {"new escape character", L"\\s#one#ntwo\\", 200, {{L"one", 0, 0}, {L"two\\", 0, 16}}},
      {"words wrap", L"ab cd", 35, {{L"ab", 0, 0}, {L"cd", 0, 16}}},
      {"a wrapped blank is dropped", L"abc  de", 30, {{L"abc", 0, 0}, {L"de", 0, 16}}},
      {"a long word is cut", L"abcdefgh", 30, {{L"abc", 0, 0}, {L"def", 0, 16}, {L"gh", 0, 32}}},
      // One character wider than the line still takes a line of its own each time.
      {"a character wider than the line", L"aWWb", 30, {{L"a", 0, 0}, {L"W", 0, 16}, {L"W", 0, 32}, {L"b", 0, 48}}},
      {"no room at all", L"abc", 0, {{L"a", 0, 0}, {L"b", 0, 16}, {L"c", 0, 32}}},
      // A blank as the escape character: twice it is one blank in a word; once, a command.
      {"a blank escape character", L"\\s a  b c n", 200, {{L"a ", 0, 0}, {L"b", 20, 0}}},
      {"an unknown command is text", L"a\\qb", 200, {{L"a", 0, 0}, {L"\\", 10, 0}, {L"qb", 20, 0}}},
      {"a taller font raises its line", L"a\\f024b\\nc", 200, {{L"a", 0, 0}, {L"b", 10, 0}, {L"c", 0, 24}}},
  };
  for (const Case& k : cases) {
    FixedMeasure measure;
    EXPECT_EQ(lay_out(k.text, k.width, measure).words, k.words) << k.name;
  }
}

TEST(RichText, ACommandCutOffByTheTextsEndIsIgnored) {
  const std::vector<std::wstring> texts = {L"ab\\", L"ab\\f", L"ab\\f01", L"ab\\c00", L"ab\\s", L"ab\\a",
                                           L"ab\\a\"", L"ab\\a\"big"};
  for (const std::wstring& text : texts) {
    FixedMeasure measure;
    const Laid laid = lay_out(text, 200, measure);
    EXPECT_EQ(laid.words, (std::vector<Placed>{{L"ab", 0, 0}})) << std::string(text.begin(), text.end());
    EXPECT_TRUE(measure.commands.empty()) << std::string(text.begin(), text.end());
  }
}

TEST(RichText, CommandsReachTheDeviceInTextOrder) {
  FixedMeasure measure;
  const Laid laid = lay_out(L"\\f002a\\c012b\\a\"big\"c\\a\"\"d\\c000", 200, measure);
  ASSERT_EQ(measure.commands.size(), 5u);
  EXPECT_EQ(measure.commands[0].kind, RichCommand::Kind::font);
  EXPECT_EQ(measure.commands[0].number, 2);
  EXPECT_EQ(measure.commands[1].kind, RichCommand::Kind::colour);
  EXPECT_EQ(measure.commands[1].number, 12);
  EXPECT_EQ(measure.commands[2].kind, RichCommand::Kind::style_class);
  EXPECT_EQ(std::wstring(laid.text.data() + measure.commands[2].name_first, measure.commands[2].name_length), L"big");
  EXPECT_EQ(measure.commands[3].name_length, 0u);
  EXPECT_EQ(measure.commands[4].number, 0);
  // The layout keeps them among its pieces for the drawing.
  std::size_t commands = 0;
  for (const RichPiece& piece : laid.layout.pieces) commands += piece.is_command ? 1 : 0;
  EXPECT_EQ(commands, 5u);
}

TEST(RichText, TheExtentIsTheRightmostAndLowestReached) {
  FixedMeasure measure;
  const Laid laid = lay_out(L"abcd\\nab", 200, measure);
  EXPECT_EQ(laid.layout.right, 40);
  EXPECT_EQ(laid.layout.bottom, 32);
  ASSERT_EQ(laid.layout.lines.size(), 2u);
  EXPECT_EQ(laid.layout.lines[1].end, 20);
  EXPECT_EQ(rich_line_shift('r', 100, 40), 59);
  EXPECT_EQ(rich_line_shift('c', 100, 40), 30);
  EXPECT_EQ(rich_line_shift('v', 100, 41), 29);
  EXPECT_EQ(rich_line_shift(0, 100, 40), 0);
}

}  // namespace
}  // namespace wdx
