// The arithmetic of field texts and the caret: frame insets, heights, turns, fractional
// spacing, highlight runs and the caret's measure and place, each as a table of cases.
#include "runtime/window/field_text_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wdx {
namespace {

TEST(FieldTextLayout, FrameStylesInsetTheirTextAsTheTableSays) {
  struct Case {
    std::uint8_t letter;
    int level;
    FrameRect rect;  // from a cell of 0,0 - 100,20
    std::int32_t text_x, text_y;
  };
  const std::vector<Case> cases = {
      {'l', 0, {1, 1, 99, 19}, 2, 4},  {'l', 2, {2, 2, 98, 18}, 3, 3}, {'L', 2, {1, 1, 99, 19}, 2, 4},
      {'f', 0, {1, 1, 99, 19}, 2, 4},  {'a', 0, {0, 1, 100, 19}, 0, 4}, {'a', 2, {0, 2, 100, 18}, 0, 3},
      {'3', 0, {0, 0, 101, 21}, 0, 0}, {0, 2, {0, 0, 100, 20}, 0, 0},   {'i', 2, {0, 0, 100, 20}, 0, 0},
  };
  for (const Case& k : cases) {
    const TextInsets insets = text_insets(k.letter, k.level);
    EXPECT_EQ(inset_text_rect(FrameRect{0, 0, 100, 20}, insets), k.rect) << k.letter << k.level;
    EXPECT_EQ(insets.text_x, k.text_x) << k.letter << k.level;
    EXPECT_EQ(insets.text_y, k.text_y) << k.letter << k.level;
  }
}

TEST(FieldTextLayout, ATextWithoutHeightTakesAboutOneRowAndNoCellDividesByZero) {
  EXPECT_EQ(default_text_height(0, 16), 10);
  EXPECT_EQ(default_text_height('a', 16), 15);
  EXPECT_EQ(default_text_height('l', 20), 12);
  EXPECT_EQ(default_text_height(0, 0), 10);
  EXPECT_EQ(default_text_height(0, -3), 10);
}

TEST(FieldTextLayout, ARotatedTextStaysInsideItsRectangle) {
  // A text 12 high in a rectangle of 100 by 40: at 0 degrees its top lies a text height above
  // the bottom, at 90 it runs up from the bottom left, at 180 it hangs from the bottom right...
  struct Case {
    std::int32_t escapement;
    FramePoint offset;
  };
  const std::vector<Case> cases = {
      {0, {0, 28}}, {900, {0, 40}}, {1800, {100, 40}}, {2700, {100, 0}}, {3150, {9, 0}}, {450, {0, 31}},
  };
  for (const Case& k : cases) EXPECT_EQ(rotation_offset(k.escapement, 12, 100, 40), k.offset) << k.escapement;
}

TEST(FieldTextLayout, FractionalSpacingAddsPixelsOnlyInsideTheText) {
  struct Case {
    std::string name;
    std::int16_t word;
    std::size_t length;
    std::int32_t carry_in;  // -2: none given
    bool applied;
    std::vector<std::int32_t> added;
    std::int32_t carry_out;
  };
  const std::vector<Case> cases = {
      // One pixel every 1.5 characters.
      {"every 1.5", 15, 6, -2, true, {1, 0, 1, 1, 0, 1}, 0},
      // The thousands are whole pixels, drawn by the character extra spacing.
      {"thousands kept out", 2015, 6, -2, true, {1, 0, 1, 1, 0, 1}, 0},
      // A word below 10 from a file starts at index -1, which is skipped.
      {"below ten", 5, 3, -2, true, {2, 2, 2}, 0},
      {"three", 3, 2, -2, true, {3, 3}, 0},
      {"carry", 20, 4, 1, true, {0, 1, 0, 1}, 1},
      {"carry past the text", 20, 4, 9, true, {0, 0, 0, 0}, 5},
      {"negative carry starts afresh", 20, 3, -1, true, {0, 1, 0}, 0},
      {"no fraction", 3000, 4, -2, false, {0, 0, 0, 0}, -2},
      {"negative word", -15, 4, -2, false, {0, 0, 0, 0}, -2},
  };
  for (const Case& k : cases) {
    // Exactly the text's size, so a write outside it is seen by the sanitizer.
    std::vector<std::int32_t> advances(k.length, 10);
    std::int32_t carry = k.carry_in;
    const bool applied = spread_extra_pixels(advances.data(), k.length, k.word, k.carry_in == -2 ? nullptr : &carry);
    EXPECT_EQ(applied, k.applied) << k.name;
    for (std::size_t i = 0; i < k.length; ++i) EXPECT_EQ(advances[i] - 10, k.added[i]) << k.name << " at " << i;
    if (k.carry_in != -2) {
      EXPECT_EQ(carry, k.carry_out) << k.name;
    }
  }
  std::vector<std::int32_t> long_text(501, 10);
  EXPECT_FALSE(spread_extra_pixels(long_text.data(), long_text.size(), 15, nullptr));
  EXPECT_EQ(long_text[0], 10);
}

TEST(FieldTextLayout, AHighlightRunIsCutToTheText) {
  struct Case {
    HighlightRun run;
    std::size_t text;
    TextSpan span;
  };
  const std::vector<Case> cases = {
      {{2, 3, 2}, 10, {2, 3}}, {{8, 5, 2}, 10, {8, 2}},   {{20, 1, 2}, 10, {10, 0}},
      {{-1, 4, 2}, 10, {0, 0}}, {{0, 65535, 2}, 7, {0, 7}}, {{3, 0, 2}, 10, {3, 0}},
  };
  for (const Case& k : cases) EXPECT_EQ(highlight_span(k.run, k.text), k.span) << k.run.first << "+" << k.run.length;
}

TEST(FieldTextLayout, AlignedTextsTakeTheRoomTheirExtentLeaves) {
  EXPECT_EQ(aligned_text_x(kAlignRight, 100, 30), 70);
  EXPECT_EQ(aligned_text_x(kAlignCentre, 100, 31), 34);
  EXPECT_EQ(aligned_text_x(kAlignCentreBoth, 100, 30), 35);
  EXPECT_EQ(aligned_text_x(kAlignRight, 100, 130), -30);
  EXPECT_EQ(aligned_text_x('l', 100, 30), 0);
  const std::wstring text = L"  two words  \0\0";
  const wchar_t* start = text.data();
  std::size_t length = text.size();
  trim_blanks_wide(start, length);
  EXPECT_EQ(std::wstring(start, length), L"two words");
}

TEST(FieldTextLayout, TheCaretShapeSitsUnderOrBesideTheCharacter) {
  struct Case {
    bool field;
    char shape;
    std::uint8_t frame;
    int level;
    CaretShape caret;
  };
  const std::vector<Case> cases = {
      {false, 'b', 'l', 2, {8, 1, 0, 15}},  // no field: the bottom pixel row of the cell
      {true, 'u', 0, 0, {8, 1, 0, 12}},     {true, 'b', 0, 0, {8, 13, 0, 0}},
      {true, 'v', 0, 0, {2, 13, 0, 0}},     {true, 'v', 'l', 2, {2, 13, 3, 4}},
      {true, 'u', 'L', 0, {8, 1, 2, 16}},   {true, 'u', 'f', 2, {8, 1, 0, 12}},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(caret_shape(k.field, k.shape, 13, k.frame, k.level, 16), k.caret) << k.shape << k.frame;
  }
}

TEST(FieldTextLayout, TheCaretMeasureNeverReadsPastTheText) {
  struct Case {
    std::int32_t width, zero;
    std::size_t index, text, count;
    bool aligned = false;
  };
  const std::vector<Case> cases = {
      {200, 8, 0, 100, 30},   // 25 characters fit: 30 at least
      {400, 8, 0, 100, 50},   {200, 8, 40, 100, 40}, {200, 8, 0, 10, 10},  // a short text: only it
      {200, 8, 40, 35, 35},   {200, 0, 0, 100, 30},   {9000, 8, 600, 2000, 500},
      // An aligned text is measured as it is drawn: whole.
      {200, 8, 0, 100, 100, true}, {200, 8, 0, 900, 500, true},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(caret_measure_count(k.width, k.zero, k.index, k.text, k.aligned), k.count) << k.width << "/" << k.index << "/" << k.text;
  }
}

TEST(FieldTextLayout, TheCaretStaysInsideItsFieldOrIsRefused) {
  struct Case {
    std::string name;
    std::int32_t before;
    bool aligned;
    std::int32_t alignment_x;
    bool inside;
    std::int32_t x;
    bool shifted;
    std::int16_t shift;
  };
  const std::vector<Case> cases = {
      {"inside", 40, false, 0, true, 40, false, 0},
      {"past the end", 95, false, 0, false, 95, false, 0},
      {"aligned right", 30, true, 60, true, 90, false, 0},
      {"aligned, wider than the field, at its end", 130, true, -30, true, 92, false, 0},
      {"aligned, wider than the field, at its start", 0, true, -30, true, 0, true, 30},
  };
  for (const Case& k : cases) {
    const CaretX caret = caret_x_in_field(k.before, k.aligned, k.alignment_x, 100, 8);
    EXPECT_EQ(caret.inside, k.inside) << k.name;
    if (k.inside) {
      EXPECT_EQ(caret.x, k.x) << k.name;
    }
    EXPECT_EQ(caret.shifted, k.shifted) << k.name;
    EXPECT_EQ(caret.shift, k.shift) << k.name;
  }
}

}  // namespace
}  // namespace wdx
