// The rules of a system entry's control that need no window: styles, heights, spin ranges,
// the shown part of a value, the selection requests and the width ?OSB gives.
#include "runtime/window/edit_control_rules.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace wdx {
namespace {

namespace es = edit_style;

// The rows fill EditFieldLetters by position: usage, protection, justification, case and border
// letters, then three switches. An 's' therefore means a vertical bar in first place and a secure
// entry in second.
TEST(EditControlStyle, TheFieldsLettersGiveTheirStyles) {
  struct Case {
    const char* what;
    EditFieldLetters letters;
    std::uint32_t expected;
  };
  // These two styles are expected in each row, so a row spells out just what its letters add.
  constexpr std::uint32_t kBase = es::kChild | es::kVisible;
  const std::vector<Case> cases = {
      {"single line", {}, kBase | es::kAutoHorizontalScroll},
      {"multi-line takes returns", {'m', ' '}, kBase | es::kMultiLine | es::kWantReturn},
      {"protected multi-line takes none", {'m', 'p'}, kBase | es::kMultiLine},
      {"no return asked", {'m', 0, 0, 0, 0, true}, kBase | es::kMultiLine},
      {"vertical bar", {'s'}, kBase | es::kMultiLine | es::kVerticalScroll | es::kAutoVerticalScroll | es::kWantReturn},
      {"both bars", {'h'},
       kBase | es::kMultiLine | es::kVerticalScroll | es::kAutoVerticalScroll | es::kHorizontalScroll |
           es::kAutoHorizontalScroll | es::kWantReturn},
      {"secure multi-line is a password line", {'m', 's'}, kBase | es::kAutoHorizontalScroll | es::kPassword},
      {"right", {0, 0, 'r'}, kBase | es::kAutoHorizontalScroll | es::kRight},
      {"centre", {0, 0, 'c'}, kBase | es::kAutoHorizontalScroll | es::kCentre},
      {"upper case", {0, 0, 0, 'u'}, kBase | es::kAutoHorizontalScroll | es::kUpperCase},
      {"lower case", {0, 0, 0, 'l'}, kBase | es::kAutoHorizontalScroll | es::kLowerCase},
      {"lined border", {0, 0, 0, 0, 'L'}, kBase | es::kAutoHorizontalScroll | es::kBorder},
      {"flowing member", {0, 0, 0, 0, 0, false, true}, kBase | es::kAutoHorizontalScroll | es::kMultiLine},
      {"child window", {0, 0, 0, 0, 0, false, false, true}, kBase | es::kAutoHorizontalScroll | es::kClipSiblings},
      {"spin", {'b'}, kBase | es::kAutoHorizontalScroll},
  };
  // Whole style values are compared, so a style bit too many fails a row just as a missing one
  // does.
  for (const Case& c : cases) EXPECT_EQ(edit_control_style(c.letters), c.expected) << c.what;
}

// With height 0 the results fit a fixed amount shared out over the cell: 192 / 16 = 12 without a
// border, and 240 / 16 = 15 or 240 / 20 = 12 with a lined one. A cell height of 0 counts as 1 and
// gives 192. A given height is kept, apart from one tenth more for 't'.
TEST(EditControlStyle, HeightsComeFromTheFieldOrAboutAFixedPixelCount) {
  struct Case {
    std::int16_t height;
    std::uint8_t border;
    std::int32_t cell, expected;
  };
  const std::vector<Case> cases = {
      {0, 0, 16, 12},  {0, 'f', 16, 14}, {0, 'l', 16, 15}, {0, 'L', 20, 12}, {0, 0, 0, 192},
      {25, 0, 16, 25}, {25, 't', 16, 26}, {0, 't', 16, 12},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(edit_height_tenths(c.height, c.border, c.cell), c.expected) << c.height << " " << c.border << " " << c.cell;
  }
}

// The upper end is as many nines as the field has digits: length 3 gives 999. It stops at nine
// digits, because ten nines would pass the 32-bit limit of 2,147,483,647. Lengths of 0 and below
// give an empty range.
TEST(EditControlStyle, SpinRangesStayInside32Bits) {
  const std::vector<std::pair<std::int16_t, std::int32_t>> cases = {
      {-3, 0}, {0, 0}, {1, 9}, {3, 999}, {5, 99999}, {9, 999999999}, {10, 999999999}, {32767, 999999999}};
  for (const auto& [length, high] : cases) EXPECT_EQ(spin_range(length), (SpinRange{0, high})) << length;
}

// A positive length drops trailing blanks and NULs. A negative one counts the same bytes but keeps
// the trailing blanks. An aligned entry also loses its leading blanks, so "   42  " shows "42" for
// 7 and "42  " for -7. as_given turns the trimming off.
TEST(EditControlText, TheShownPartOfASingleLineValue) {
  struct Case {
    std::string value;
    int length;
    bool aligned, as_given;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"abc   ", 6, false, false, "abc"},
      {std::string("ab\0\0", 4), 4, false, false, "ab"},
      {"abc   ", -6, false, false, "abc   "},
      {"   42  ", 7, true, false, "42"},
      {"   42  ", 7, false, false, "   42"},
      {"   42  ", -7, true, false, "42  "},
      {"ab    ", 6, false, true, "ab    "},
      {"      ", 6, true, false, ""},
      {"abc", 0, false, false, ""},
  };
  for (const Case& c : cases) {
    const ShownPart part = single_line_shown_part(c.value.data(), c.length, c.aligned, c.as_given);
    // Stops before substr is called when the part reaches past the value, since that would mean
    // characters the caller does not have.
    ASSERT_LE(part.first + part.length, c.value.size());
    EXPECT_EQ(c.value.substr(part.first, part.length), c.shown) << c.value << " " << c.length;
  }
  // A null value gives an empty part, even though the length says 5.
  EXPECT_EQ(single_line_shown_part(nullptr, 5, false, false), ShownPart{});
}

// With a data record, the text is first cut at the program length and then trimmed: the first 10
// characters are "line one  ", which leaves "line one". Without a data record the program length
// is ignored. Lengths of 0 and below show nothing.
TEST(EditControlText, AMultiLineValueIsCutBelowTheProgramLengthWithADataRecord) {
  const std::string value = "line one  line two  ";
  const auto shown = [&](int length, std::int16_t program, bool data, bool aligned) {
    const ShownPart part = multi_line_shown_part(value.data(), length, program, data, aligned);
    return value.substr(part.first, part.length);
  };
  EXPECT_EQ(shown(20, 20, true, false), "line one  line two");
  EXPECT_EQ(shown(20, 10, true, false), "line one");
  EXPECT_EQ(shown(20, 10, false, false), "line one  line two");
  EXPECT_EQ(shown(0, 10, true, false), "");
  EXPECT_EQ(shown(-5, 10, true, false), "");
}

// The arguments are a start and a length, the answer a first and a last position. A length of 4
// from 3 ends at 3 + 4 = 7, -1 puts the caret at the start, -2 takes the whole text as 0 to -1,
// and 0 selects nothing.
TEST(EditControlText, SelectionRequests) {
  EXPECT_EQ(edit_selection_for(3, 0), (EditSelection{-1, -1, false}));
  EXPECT_EQ(edit_selection_for(3, -2), (EditSelection{0, -1, true}));
  EXPECT_EQ(edit_selection_for(3, -1), (EditSelection{3, 3, false}));
  EXPECT_EQ(edit_selection_for(3, 4), (EditSelection{3, 7, false}));
}

// Tenths of a column in pixels on cells of one and of eight pixels, as the screen slots convert.
std::int32_t one_pixel_tenths(std::int32_t n) { return n * 8 / 80; }
// The same conversion for a cell of 8 pixels: 10 tenths give 10 x 64 / 80 = 8 pixels. The division
// cuts off the fraction.
std::int32_t eight_pixel_tenths(std::int32_t n) { return n * 64 / 80; }

TEST(EditControlWidth, ScrollBarWidthOptionFollowsItsFormula) {
  struct Case {
    const char* what;
    // The field's width is in tenths of a column, the cell and the bar are in pixels, and tenths
    // is the conversion the formula goes through.
    std::int16_t width_tenths;
    std::int32_t cell_width, bar;
    CellConversion tenths;
    std::int32_t expected;
  };
  const std::vector<Case> cases = {
      // (2000 x 1 - 170) x 8 / 80 + 17 = 183 + 17: the field's own 200 pixels, as the rounding gives.
      {"one-pixel cell: the field's width", 2000, 1, 17, one_pixel_tenths, 200},
      {"one-pixel cell, no bar", 2000, 1, 0, one_pixel_tenths, 200},
      // (200 x 8 - 170) x 64 / 80 + 17 = 1144 + 17: far past the field's 160 pixels.
      {"eight-pixel cell: far wider", 200, 8, 17, eight_pixel_tenths, 1161},
      // (10 - 170) x 8 / 80 + 17: what is left of the bar.
      {"a field narrower than its bar", 10, 1, 17, one_pixel_tenths, 1},
      {"never below 0", 0, 8, 1000, eight_pixel_tenths, 0},
  };
  // In the last row (0 x 8 - 10000) gives a large negative width, which even the added bar of 1000
  // does not make up for, so the answer is held at 0.
  for (const Case& c : cases) {
    EXPECT_EQ(scroll_bar_entry_width(c.width_tenths, c.cell_width, c.bar, c.tenths), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace wdx
