// The text services of the converse engine that need no panel: lower-casing in the display
// code page and the length of a text without its surrounding blanks.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "runtime/text/text_services.h"

namespace wdx {
namespace {

// One pair of spellings serves both directions: the lowering suite turns text into lowered, the
// raising suite turns lowered back into text. In both tables the capitals therefore stand in text.
struct LowerCase {
  std::string text, lowered;
};

class LowerText : public ::testing::TestWithParam<LowerCase> {};

TEST_P(LowerText, LowersTheCapitalsOfTheDisplayCodePageInPlace) {
  std::string text = GetParam().text + "#";  // a byte behind the length stays
  // The length handed over is that of the case alone, one less than the buffer, so a conversion
  // that runs one byte too far reaches the '#'. For the empty case the length is 0 and the buffer
  // still holds that one byte.
  lower_text(text.data(), GetParam().text.size());
  EXPECT_EQ(text, GetParam().lowered + "#");
}

// The characters @ [ ` { are the direct neighbours of A to Z and a to z, so they catch a range
// that is one too wide. Most accented letters lie 0x20 apart, but 0x8A becomes 0x9A and 0x9F
// becomes 0xFF, so one fixed offset cannot serve the 0x80 row.
INSTANTIATE_TEST_SUITE_P(
    Letters, LowerText,
    ::testing::Values(LowerCase{"ABC xyz 09-Z", "abc xyz 09-z"}, LowerCase{"@[`{", "@[`{"},
                      // Accented capitals from 0xC0 to 0xDE, but the multiplication sign.
                      LowerCase{"\xC0\xC9\xD6\xD7\xD8\xDE", "\xE0\xE9\xF6\xD7\xF8\xFE"},
                      // German sharp s and the small letters are already lower case.
                      LowerCase{"\xDF\xE0\xFF", "\xDF\xE0\xFF"},
                      // S and Z caron, OE and Y diaeresis of the 0x80 row.
                      LowerCase{"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"}, LowerCase{"", ""}));

TEST(LowerText, ANullTextIsLeftAlone) { lower_text(nullptr, 5); }

class UpperText : public ::testing::TestWithParam<LowerCase> {};

TEST_P(UpperText, RaisesTheSmallLettersOfTheDisplayCodePageInPlace) {
  std::string text = GetParam().lowered + "#";
  upper_text(text.data(), GetParam().lowered.size());
  EXPECT_EQ(text, GetParam().text + "#");
}

// Raising needs its own table, since mixed input such as "ABC xyz" does not come back from its
// lowered form. 0xFF must become 0x9F, because subtracting 0x20 would give 0xDF, the sharp s; 0xF7
// less 0x20 would give the multiplication sign.
INSTANTIATE_TEST_SUITE_P(
    Letters, UpperText,
    ::testing::Values(LowerCase{"ABC XYZ 09-Z", "abc xyz 09-z"}, LowerCase{"@[`{", "@[`{"},
                      // The division sign and the sharp s have no capital.
                      LowerCase{"\xC0\xC9\xD6\xF7\xD8\xDE\xDF", "\xE0\xE9\xF6\xF7\xF8\xFE\xDF"},
                      LowerCase{"\x8A\x8C\x8E\x9F", "\x9A\x9C\x9E\xFF"}, LowerCase{"", ""}));

struct JustifyCase {
  std::string text, left, right, centred;
};

class JustifyText : public ::testing::TestWithParam<JustifyCase> {};

TEST_P(JustifyText, MovesTheTextWithinItsLength) {
  const JustifyCase& c = GetParam();
  // Each move starts from a fresh copy of the case. If the byte behind the length was overwritten,
  // a "!" is added to the result, so the comparison fails even when the text itself is right.
  const auto moved = [&](void (*move)(char*, std::size_t)) {
    std::string text = c.text + "#";
    move(text.data(), c.text.size());
    return text.substr(0, c.text.size()) + (text.back() == '#' ? "" : "!");
  };
  EXPECT_EQ(moved(left_justify_text), c.left);
  EXPECT_EQ(moved(right_justify_text), c.right);
  // When the blanks do not divide evenly the odd one goes to the right: " abc    " has 3 letters
  // and 5 blanks, which gives 2 before and 3 behind. Blanks inside the text, as in "ab c", are
  // kept by all three moves.
  EXPECT_EQ(moved(centre_text), c.centred);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, JustifyText,
    ::testing::Values(JustifyCase{"  ab c  ", "ab c    ", "    ab c", "  ab c  "},
                      JustifyCase{"ab      ", "ab      ", "      ab", "   ab   "},
                      JustifyCase{"      ab", "ab      ", "      ab", "   ab   "},
                      JustifyCase{" abc    ", "abc     ", "     abc", "  abc   "},
                      JustifyCase{"abc", "abc", "abc", "abc"}, JustifyCase{"    ", "    ", "    ", "    "},
                      JustifyCase{"", "", "", ""}));

TEST(JustifyText, ANullTextIsLeftAlone) {
  left_justify_text(nullptr, 3);
  right_justify_text(nullptr, 3);
  centre_text(nullptr, 3);
}

struct BlanksCase {
  std::string text;
  std::size_t length, leading;
};

class SkipLeadingBlanks : public ::testing::TestWithParam<BlanksCase> {};

TEST_P(SkipLeadingBlanks, CountsTheTextBetweenItsLeadingAndTrailingBlanks) {
  // The start value 99 is no expected count, so a call that forgets to store the leading blanks is
  // noticed.
  std::size_t leading = 99;
  const std::string& text = GetParam().text;
  EXPECT_EQ(skip_leading_blanks(text.data(), text.size(), &leading), GetParam().length);
  EXPECT_EQ(leading, GetParam().leading);
  // The count of leading blanks is optional: with a null pointer for it the length must come out
  // the same.
  EXPECT_EQ(skip_leading_blanks(text.data(), text.size(), nullptr), GetParam().length);
}

// A text of blanks alone counts them all as leading: "    " gives length 0 and leading 4.
INSTANTIATE_TEST_SUITE_P(Texts, SkipLeadingBlanks,
                         ::testing::Values(BlanksCase{"  ab c  ", 4, 2}, BlanksCase{"abc", 3, 0},
                                           BlanksCase{"abc   ", 3, 0}, BlanksCase{"   x", 1, 3},
                                           BlanksCase{"    ", 0, 4}, BlanksCase{"", 0, 0}));

TEST(SkipLeadingBlanks, ANullTextHasNoLength) {
  // Even for a null text the count is written, so the 7 must turn into 0.
  std::size_t leading = 7;
  EXPECT_EQ(skip_leading_blanks(nullptr, 10, &leading), 0u);
  EXPECT_EQ(leading, 0u);
}

}  // namespace
}  // namespace wdx

namespace wdx {
namespace {

TEST(CapitaliseFirst, RaisesTheFirstNonBlankWithinTheLengthOnly) {
  struct Case {
    std::string before;
    std::size_t length;
    std::string after;
  };
  // The second case has its only letter at index 3 with a length of 3, so it stays small; the
  // search for a non-blank must stop at the length.
  const Case cases[] = {{"  hello   x", 10, "  Hello   x"}, {"   h", 3, "   h"}, {"\xE9t\xE9", 3, "\xC9t\xE9"},
                        {"    ", 4, "    "}};
  for (const Case& c : cases) {
    std::string text = c.before;
    capitalise_first(text.data(), c.length);
    EXPECT_EQ(text, c.after) << '"' << c.before << '"';
  }
  capitalise_first(nullptr, 4);
}

// Blanks before the first and behind the last non-blank do not count. In "abcd     x" the x is at
// index 9, so with length 9 the blanks before it are trailing ones.
TEST(EmbeddedBlank, StandsBetweenTwoNonBlanksWithinTheLength) {
  EXPECT_TRUE(has_embedded_blank("ab cd     ", 10));
  EXPECT_FALSE(has_embedded_blank("  abcd    ", 10));
  EXPECT_FALSE(has_embedded_blank("abcd     x", 9));  // x lies beyond the field
  EXPECT_FALSE(has_embedded_blank("          ", 10));
  EXPECT_FALSE(has_embedded_blank(nullptr, 10));
}

}  // namespace
}  // namespace wdx
