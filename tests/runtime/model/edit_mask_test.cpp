// The edit masks in golden tables: the expansion of each mask form, the display text of values
// and the parse of typed text back into the program's bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/model/edit_mask.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_text_rules.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/mask_parse.h"
#include "tests/runtime/model/mask_field.h"

namespace wdx::test {
namespace {

// The expected layout of one mask. The places are zero-based positions in the expanded mask, and
// -1 means the mask has no such place.
struct ExpansionCase {
  MaskSetting field;
  std::string expanded;
  std::size_t data_length;
  int zero_suppression_end = -1, decimal_point = -1, sign_position = -1;
};

const std::string kFiveHundred(500, 'X');

// A count repeats the character before it, and a count of 0 removes that character. Non-digits
// inside the parentheses are skipped, so (1a2) means 12, and a missing closing parenthesis is
// accepted. The expansion may reach 500 characters: 250 + 251 would be 501, so the 9 stays single
// and the length is 251. Data length leaves out inserted characters, but a signed field adds one
// byte for its separate sign: "ZZ9-" gives 3 + 1 = 4.
const ExpansionCase kExpansions[] = {
    {{"X(5)"}, "XXXXX", 5},
    {{"9(3).99", 'n'}, "999.99", 5, -1, 3},
    {{"X(0)"}, "", 0},
    {{"X(0)(0)"}, "", 0},
    {{"AB(0)C"}, "AC", 1},
    {{"(3)X"}, "X", 1},
    {{"X(2"}, "XX", 2},
    {{"X(1a2)"}, "XXXXXXXXXXXX", 12},
    {{"X(500)"}, kFiveHundred, 500},
    {{"X(501)"}, "X", 1},
    // A count with more digits than any integer holds saturates and stops the expansion.
    {{"X(99999999999999999999999999)9"}, "X", 1},
    // The character before a count that does not fit stays.
    {{"X(250)9(251)", 'n'}, std::string(250, 'X') + "9", 251},
    {{"X(5)", 0, 0, false, false, 0, 0, false, true}, "X(5)", 1},
    {{"-ZZ9.99", 'n'}, "-ZZ9.99", 5, 2, 4, 0},
    {{"ZZ9.99CR", 'n'}, "ZZ9.99CR", 5, 1, 3, 6},
    {{"ZZ9-", 'n', 0, true}, "ZZ9-", 4, 1, -1, 3},
    {{"$ZZ9.99", 'n'}, "$ZZ9.99", 5, 2, 4},
    {{"Z,ZZ9.99", 'n'}, "Z,ZZ9.99", 6, 3, 5},
    {{"MM/DD/YYYY", 'd'}, "MM/DD/YYYY", 8},
    {{"MM/DD/YYYY", 'd', 0, false, false, 0, 0, false, false, '/'}, "MM/DD/YYYY", 10},
};

class MaskExpansion : public MaskFieldTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(MaskExpansion, WritesTheCountsOutAndFindsTheNumericPlaces) {
  const ExpansionCase& c = GetParam();
  MaskSetting field = c.field;
  // Raised on a copy, because the longest cases expand to 500 characters and the parameter itself
  // is constant.
  field.maximum = 500;
  use_field(field);
  char expanded[kExpandedMaskSize];
  MaskLayout layout;
  // The text is compared by the returned length, which must agree with the one stored in the
  // layout.
  const std::size_t length = expand_mask_layout(c.field.mask.data(), c.field.mask.size(), expanded, sizeof expanded, layout);
  EXPECT_EQ(std::string(expanded, length), c.expanded);
  EXPECT_EQ(layout.mask_length, length);
  EXPECT_EQ(layout.data_length, c.data_length);
  EXPECT_EQ(layout.zero_suppression_end, c.zero_suppression_end);
  EXPECT_EQ(layout.decimal_point, c.decimal_point);
  EXPECT_EQ(layout.sign_position, c.sign_position);
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskExpansion, ::testing::ValuesIn(kExpansions));

struct DisplayCase {
  MaskSetting field;
  std::string value;
  std::string shown;
};

MaskSetting numeric(const std::string& mask) { return {mask, 'n'}; }
// Values of such a field carry their sign as a separate last byte, as in "005-", wherever the mask
// shows it.
MaskSetting signed_numeric(const std::string& mask) { return {mask, 'n', 0, true}; }
// Swaps the two separators: the mask is still written "Z,ZZ9.99", but the text reads "1.234,50".
MaskSetting comma_numeric(const std::string& mask) { return {mask, 'n', 0, false, true}; }
// The format tells how the stored value is ordered: year, month, day by default, day first for
// 'd', month first for 'm'. With '/' the value holds the separators too and is stored as it is
// shown.
MaskSetting date(const std::string& mask, char format = 0) {
  return {mask, 'd', 0, false, false, 0, 0, false, false, format};
}

// Digits fill the mask from the right: "00123" in "ZZ9.99" gives 001 and 23, and the zeros under Z
// turn blank, leaving "  1.23". A dollar or leading sign moves up to the first shown digit. Under
// "ZZZ.ZZ" the value 00005 keeps ".05", while all zeros blank the whole field. Short text is
// padded but keeps the inserted characters, so "ab" in "XXX-XXX" becomes "ab -   ". The fill
// character '*' replaces missing leading places of "999", not the blanks made by Z.
const DisplayCase kDisplays[] = {
    {numeric("999"), "123", "123"},
    {numeric("999"), "7", "007"},
    {numeric("ZZ9"), "007", "  7"},
    {numeric("ZZ9"), "000", "  0"},
    {numeric("ZZ9"), "120", "120"},
    {numeric("ZZ9.99"), "00123", "  1.23"},
    {numeric("ZZ9.99"), "00005", "  0.05"},
    {numeric("ZZ9.99"), "12345", "123.45"},
    {numeric("ZZZ.ZZ"), "00005", "   .05"},
    {numeric("ZZZ.ZZ"), "00000", "      "},
    {numeric("$ZZ9.99"), "00123", "  $1.23"},
    {numeric("$ZZ9.99"), "12345", "$123.45"},
    {numeric("-ZZ9.99"), "00123", "   1.23"},
    {signed_numeric("-ZZ9.99"), "00123-", "  -1.23"},
    {signed_numeric("-ZZ9.99"), "00123+", "   1.23"},
    {signed_numeric("+ZZ9"), "005+", "  +5"},
    {signed_numeric("+ZZ9"), "005-", "  -5"},
    {signed_numeric("ZZ9.99CR"), "00123-", "  1.23CR"},
    {signed_numeric("ZZ9.99CR"), "00123+", "  1.23  "},
    {signed_numeric("ZZ9.99DB"), "00123-", "  1.23DB"},
    {signed_numeric("ZZ9-"), "005-", "  5-"},
    {signed_numeric("ZZ9-"), "005+", "  5 "},
    {numeric("Z,ZZ9.99"), "123450", "1,234.50"},
    {numeric("Z,ZZ9.99"), "000050", "    0.50"},
    {comma_numeric("Z,ZZ9.99"), "123450", "1.234,50"},
    {numeric("9(3).99"), "12345", "123.45"},
    {numeric("Z(4)9"), "00012", "   12"},
    {{"ZZ9.99", 'n', 0, false, false, 0, 0, true}, "00000", "      "},
    {{"ZZ9.99", 'n', 0, false, false, 0, 0, true}, "00001", "  0.01"},
    {{"ZZ9", 'n', 0, false, false, 'l'}, "007", "7  "},
    {{"999", 'n', 0, false, false, 0, '*'}, "5", "**5"},
    {{"ZZ9.99", 'n', 0, false, false, 0, '*'}, "123", "  1.23"},
    {{"XXX-XXX"}, "abcdef", "abc-def"},
    {{"XXX-XXX"}, "ab", "ab -   "},
    {{"X(5)"}, "hello", "hello"},
    {{"XXXXX", 0, 0, false, false, 'r'}, "ab", "   ab"},
    {{"(999) 999-9999", 0, 0, false, false, 0, 0, false, true}, "5551234567", "(555) 123-4567"},
    {date("MM/DD/YYYY"), "20241231", "12/31/2024"},
    {date("MM/DD/YYYY", 'd'), "31122024", "12/31/2024"},
    {date("MM/DD/YYYY", 'm'), "12312024", "12/31/2024"},
    {date("MM/DD/YYYY", '/'), "12/31/2024", "12/31/2024"},
    {date("DD.MM.YY"), "241231", "31.12.24"},
    {date("YYYY-MM-DD"), "20240105", "2024-01-05"},
};

class MaskDisplay : public MaskFieldTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(MaskDisplay, ShowsTheValueThroughTheMask) {
  const DisplayCase& c = GetParam();
  use_field(c.field);
  EXPECT_EQ(shown(c.value), c.shown) << c.field.mask << " <- " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Values, MaskDisplay, ::testing::ValuesIn(kDisplays));

// One typed text with the expected answer. On success the answer is the data length with the data
// bytes; on refusal it is an error code with empty text.
struct ParseCase {
  MaskSetting field;
  std::string typed;
  // With 'v' faulty input is refused. With 0 it is converted as far as possible: "1234.5" in
  // "ZZ9.99" is an error under 'v', but gives "23450" under 0, losing the highest digit.
  char mode;
  Parsed parsed;
};

// Digits typed without a decimal point fill the decimals first, so "5" becomes 00005 and "12345"
// means 123.45. A typed point still counts: "1.5" gives 00150.
MaskSetting assumed(const std::string& mask) { return {mask, 'n', 0, false, false, 0, 0, false, false, 0, -2, true}; }
// The pivot of 50 places two-digit years: 49 becomes 2049 and 50 becomes 1950. In the table years
// 1899 and 2200 are refused, while 1900 and 2100 pass.
MaskSetting centred_date(const std::string& mask) {
  return {mask, 'd', 0, false, false, 0, 0, false, false, 0, 50};
}

// Typed numbers are aligned at the decimal point and padded with zeros on both sides, so "1.2" in
// "ZZ9.99" gives 001 and 20. A negative zero is stored with a plus sign. Dates must use the
// separators of the mask, and day and month must exist, yet an empty text and an all-zero date
// pass as "00000000". Leap years follow division by four alone, which is why 29 February 1900 is
// accepted.
const ParseCase kParses[] = {
    {numeric("ZZ9.99"), "  1.23", 0, {5, "00123"}},
    {numeric("ZZ9.99"), "123.45", 'v', {5, "12345"}},
    {numeric("ZZ9.99"), "1.2", 'v', {5, "00120"}},
    {numeric("ZZ9.99"), "", 0, {5, "00000"}},
    {numeric("ZZ9.99"), "1234.5", 'v', {kTooManyDigits, ""}},
    {numeric("ZZ9.99"), "12.345", 'v', {kTooManyDigits, ""}},
    {numeric("ZZ9.99"), "1234.5", 0, {5, "23450"}},
    {numeric("ZZ9.99"), "12.3a", 'v', {kNotNumeric, ""}},
    {numeric("ZZ9.99"), "12.3a", 0, {5, "01230"}},
    {numeric("ZZ9"), "1.5", 'v', {kNotNumeric, ""}},
    {numeric("ZZ9"), "1z", 'v', {kNotNumeric, ""}},
    {assumed("ZZ9.99"), "12345", 'v', {5, "12345"}},
    {assumed("ZZ9.99"), "5", 'v', {5, "00005"}},
    {assumed("ZZ9.99"), "123456", 'v', {kTooManyDigits, ""}},
    {assumed("ZZ9.99"), "123456", 0, {5, "23456"}},
    {assumed("ZZ9.99"), "1.5", 'v', {5, "00150"}},
    {signed_numeric("ZZ9-"), "  5-", 'v', {4, "005-"}},
    {signed_numeric("ZZ9-"), "  5", 'v', {4, "005+"}},
    {signed_numeric("ZZ9-"), "  0-", 'v', {4, "000+"}},
    {signed_numeric("-ZZ9.99"), " -1.23", 'v', {6, "00123-"}},
    {signed_numeric("ZZ9.99CR"), "  1.23CR", 'v', {6, "00123-"}},
    {signed_numeric("ZZ9.99CR"), "  1.23", 'v', {6, "00123+"}},
    {numeric("ZZ9-"), "  5x", 'v', {kNotNumeric, ""}},
    {numeric("$ZZ9.99"), "$12.34", 'v', {5, "01234"}},
    {numeric("Z,ZZ9.99"), "1,234.50", 'v', {6, "123450"}},
    {comma_numeric("Z,ZZ9.99"), "1.234,50", 'v', {6, "123450"}},
    {comma_numeric("ZZ9.99"), "1,5", 'v', {5, "00150"}},
    {{"XXX-XXX"}, "abc-def", 'v', {6, "abcdef"}},
    {{"XXX-XXX"}, "ab", 'v', {6, "ab    "}},
    {{"AAA"}, "ab1", 'v', {kNotALetter, ""}},
    {{"AAA"}, "abc", 'v', {3, "abc"}},
    {{"999"}, "12a", 'v', {kNotNumeric, ""}},
    {{"999"}, "12a", 0, {3, "12a"}},
    {{"X(5)"}, "hello", 0, {5, "hello"}},
    {{"XXXXXXXX", 'n', 0, false, false, 0, 0, false, false}, "12ab", 0, {8, "12ab0000"}},
    {date("MM/DD/YYYY"), "12/31/2024", 'v', {8, "20241231"}},
    {date("MM/DD/YYYY", 'd'), "12/31/2024", 'v', {8, "31122024"}},
    {date("MM/DD/YYYY", 'm'), "12/31/2024", 'v', {8, "12312024"}},
    {date("MM/DD/YYYY", '/'), "12/31/2024", 'v', {10, "12/31/2024"}},
    {date("DD.MM.YY"), "31.12.24", 'v', {6, "241231"}},
    {date("MM/DD/YYYY"), "12-31-2024", 'v', {kNotADate, ""}},
    {date("MM/DD/YYYY"), "12/3a/2024", 'v', {kNotADate, ""}},
    {date("MM/DD/YYYY"), "02/29/2024", 'v', {8, "20240229"}},
    {date("MM/DD/YYYY"), "02/29/2023", 'v', {kNotADate, ""}},
    {date("MM/DD/YYYY"), "02/29/1900", 'v', {8, "19000229"}},
    {date("MM/DD/YYYY"), "00/00/0000", 'v', {8, "00000000"}},
    {date("MM/DD/YYYY"), "", 'v', {8, "00000000"}},
    {date("MM/DD/YYYY"), "13/01/2024", 'v', {kNotADate, ""}},
    {date("MM/DD/YYYY"), "04/31/2024", 'v', {kNotADate, ""}},
    {date("MM/DD/YYYY"), "12/00/2024", 'v', {kNotADate, ""}},
    {centred_date("MM/DD/YYYY"), "12/31/49", 'v', {8, "20491231"}},
    {centred_date("MM/DD/YYYY"), "12/31/50", 'v', {8, "19501231"}},
    {centred_date("MM/DD/YYYY"), "01/01/1899", 'v', {kNotADate, ""}},
    {centred_date("MM/DD/YYYY"), "01/01/2200", 'v', {kNotADate, ""}},
    // The rule of four alone: with the century option these pass although neither year has
    // a 29 February.
    {centred_date("MM/DD/YYYY"), "02/29/1900", 'v', {8, "19000229"}},
    {centred_date("MM/DD/YYYY"), "02/29/2100", 'v', {8, "21000229"}},
};

class MaskParse : public MaskFieldTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(MaskParse, TakesTheTypedTextBackToData) {
  const ParseCase& c = GetParam();
  use_field(c.field);
  // Both parts of the answer are compared at once, so a refused text must also leave the data
  // empty.
  EXPECT_EQ(parsed(c.typed, c.mode), c.parsed) << c.field.mask << " <- \"" << c.typed << '"';
}

INSTANTIATE_TEST_SUITE_P(Texts, MaskParse, ::testing::ValuesIn(kParses));

struct PictureCase {
  MaskSetting field;
  std::string picture;
};

// S marks a sign and V the place of the decimal point, which is not stored. A sign in the mask is
// enough for the S, even if the field is not signed. Inserted characters are not counted, so
// "XXX-XXX" gives 6. A date is numeric with 8 digits, but becomes X with 10 places when its
// separators are stored. Without a mask the 20 from the field setting is used.
const PictureCase kPictures[] = {
    {numeric("ZZ9.99-"), "S9(03)V9(02)"},
    {signed_numeric("ZZ9.99-"), "S9(03)V9(02)"},
    {numeric("ZZZZZZ9"), "9(007)"},
    {numeric(".99"), "V9(02)"},
    {signed_numeric("ZZ9-"), "S9(003)"},
    {{"", 0, 20}, "X(00020)"},
    {{"XXX-XXX"}, "X(00006)"},
    {date("MM/DD/YYYY"), "9(00008)"},
    {date("MM/DD/YYYY", '/'), "X(00010)"},
};

class MaskPicture : public MaskFieldTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(MaskPicture, GivesTheCobolPicture) {
  const PictureCase& c = GetParam();
  use_field(c.field);
  char picture[16] = {};
  // Mode 'p' asks for the picture instead of a conversion, so no typed text is needed. The longest
  // picture in the table has 12 characters and fits the 16 bytes.
  const int length = parse_masked_input(nullptr, 'p', picture);
  EXPECT_EQ(std::string(picture, static_cast<std::size_t>(length)), c.picture);
}

INSTANTIATE_TEST_SUITE_P(Fields, MaskPicture, ::testing::ValuesIn(kPictures));

using MaskFields = MaskFieldTest;

// A null output asks only for the size a caller must provide: "999.99" has five digits, and the
// point is not data. The second call shows that the text may be null too.
TEST_F(MaskFields, WithoutAnAreaTheParseAnswersTheDataLength) {
  use_field({"9(3).99", 'n'});
  EXPECT_EQ(parse_masked_input("123.45", 0, nullptr), 5);
  EXPECT_EQ(parse_field_input(nullptr, 0, nullptr), 5);
}

// The last byte should hold the sign, and 'x' is none, so its place is shown blank. The value is
// passed as writable memory and compared afterwards, because the formatting must not leave a
// changed sign byte in the program's data.
TEST_F(MaskFields, TheSeparateSignIsReadFromAWorkingCopyOnly) {
  use_field(signed_numeric("ZZ9-"));
  const std::string value = "005x";
  std::vector<char> held(value.begin(), value.end());
  char out[500];
  const std::size_t n = format_for_display(held.data(), held.size(), 0, out, sizeof out);
  EXPECT_EQ(std::string(out, n), "  5 ");
  EXPECT_EQ(std::string(held.begin(), held.end()), value);
}

TEST_F(MaskFields, UninitialisedNumericsStayBlank) {
  use_field(numeric("ZZ9.99"));
  // With this setting blank data stays blank in both directions. An empty text then gives five
  // blanks, where the parse table expects "00000". Data with digits is formatted as usual.
  set_attribute<field_attributes::InitializeNumeric>('n');
  EXPECT_EQ(shown("     "), "      ");
  EXPECT_EQ(parsed("", 'v'), (Parsed{5, "     "}));
  EXPECT_EQ(shown("00123"), "  1.23");
}

// Switching the option off bypasses the mask for mode 'p' alone; the same value without that mode
// is still formatted. A null value gives no text, even if a length of 7 is claimed.
TEST_F(MaskFields, AnUnformattedFieldShowsItsValueAsItIs) {
  use_field(numeric("ZZ9.99"));
  set_panel_option<panel_options::FormatNumerics>('n');
  EXPECT_EQ(shown("00123", 'p'), "00123");
  EXPECT_EQ(shown("00123"), "  1.23");
  char out[500];
  EXPECT_EQ(format_for_display(nullptr, 7, 'p', out, sizeof out), 0U);
}

// The program's count of decimals may differ from the mask's two. With 1, "0123" means 12.3 and is
// shown as " 12.30"; on the way back the second decimal is dropped, so 12.34 gives "00123". With
// 3, "01234" means 1.234 and the last digit is not shown.
TEST_F(MaskFields, ProgramDecimalsMoveTheDataAgainstTheMask) {
  use_field(numeric("ZZ9.99"));
  set_attribute<field_attributes::DataFlags>(field_attributes::kDecimalsGiven);
  set_attribute<field_attributes::Decimals>(1);
  EXPECT_EQ(shown("0123", 'p'), " 12.30");
  EXPECT_EQ(parsed(" 12.34", 'p'), (Parsed{5, "00123"}));
  set_attribute<field_attributes::Decimals>(3);
  EXPECT_EQ(shown("01234", 'p'), "  1.23");
}

// Position 2 moves the sign behind the digits and 1 puts it in front, whatever the field's own
// mask says. The stored value "005-" is the same in both cases; only the display changes.
TEST_F(MaskFields, TheLocaleMovesTheSignOfANumericMask) {
  use_field(signed_numeric("-ZZ9"));
  options().num = true;
  options().locale_sign_position = 2;
  std::size_t length = 0;
  const char* mask = field_edit_mask(length);
  EXPECT_EQ(std::string(mask, length), "ZZ9-");
  EXPECT_EQ(shown("005-"), "  5-");
  options().locale_sign_position = 1;
  EXPECT_EQ(std::string(field_edit_mask(length), length), "-ZZ9");
  EXPECT_EQ(shown("005-"), "  -5");
}

struct EmbeddedCase {
  std::string text;
  int maximum;
  int embedded;
};

// Blanks at either end do not count, only those with text on both sides. The maximum length cuts
// first: "ab  cd" seen up to 4 is "ab  " with trailing blanks, but up to 5 it is "ab  c" and the
// blanks are embedded. A maximum of 0 finds nothing.
TEST_F(MaskFields, FindsAnEmbeddedBlankWithinTheMaximumLength) {
  const EmbeddedCase cases[] = {
      {"  ab cd ", 8, 1}, {"  abcd  ", 8, 0}, {"ab  cd", 4, 0}, {"ab  cd", 5, 1}, {"        ", 8, 0}, {"a b", 0, 0}};
  for (const EmbeddedCase& c : cases) {
    use_field({"", 0, c.maximum});
    set_base<field_base::MaximumLength>(static_cast<std::int16_t>(c.maximum));
    // Compared as yes or no, so any non-zero answer counts as found.
    EXPECT_EQ(has_embedded_blank(c.text.c_str()) != 0, c.embedded != 0) << '"' << c.text << "\" " << c.maximum;
  }
}

TEST_F(MaskFields, CapitalisesTheFirstLetterWithinTheMaximumLength) {
  use_field({"", 0, 8});
  // The literal is split after \xE9 because the following c is a hexadecimal digit and would
  // otherwise become part of the escape. The byte must turn into \xC9, so letters beyond ASCII are
  // capitalised too.
  std::string text = "  \xE9" "cole x";
  capitalise_first(text.data());
  EXPECT_EQ(text, "  \xC9" "cole x");
  // Only the two leading blanks lie within this length, so the letter behind them must stay small.
  set_base<field_base::MaximumLength>(2);
  text = "  abc";
  capitalise_first(text.data());
  EXPECT_EQ(text, "  abc");
}

}  // namespace
}  // namespace wdx::test
