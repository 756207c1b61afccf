/*
 * Table-driven checks of the conversions between binary values and unterminated, fixed-width text.
 * Writers run on a dot-filled buffer with guard places, so a place left alone and a place overrun
 * both show in the compared string. Most reader cases get a buffer cut to the exact text length.
 * The closing test joins the two property converters by writing bytes out and reading them back.
 */
#include "runtime/text/conversions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace wdx {
namespace {

// Texts are handed over in buffers of exactly their length, so that the sanitizer sees any
// read past it.
std::vector<char> exact(const std::string& text) { return std::vector<char>(text.begin(), text.end()); }

// Runs a writer on a buffer pre-filled with '.', `room` places plus four guard places.
template <typename Writer>
std::string written(int room, Writer writer) {
  // The guard places are returned as well, which is why expected texts end in "....". A
  // terminating NUL written after the text would replace the first of those dots and fail the
  // comparison.
  std::string buffer(static_cast<std::size_t>(room) + 4, '.');
  writer(buffer.data());
  return buffer;
}

// A width too small for the value keeps the low digits: 65535 in three places gives "535". The
// value is taken as unsigned here, so 40000 stays 40000.
TEST(ShortToDigits, FixedWidthIsRightAlignedWithLeadingZeros) {
  struct Case {
    std::uint16_t value;
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {7, 3, "007"}, {65535, 5, "65535"}, {65535, 3, "535"}, {12345, 1, "5"},
      {0, 5, "00000"}, {40000, 5, "40000"}, {9, 7, "0000009"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    int result = -99;
    const std::string text = written(c.n, [&](char* t) { result = short_to_digits(c.value, t, c.n); });
    EXPECT_EQ(text, c.expected + "....");
    EXPECT_EQ(result, 0);
  }
}

// With n = -1 the same 16 bits are read as signed, so 65535 becomes -1. Digits are padded with
// blanks to five places, and a minus sign adds a sixth. The result counts only the sign and
// digits: "-100  " answers 4.
TEST(ShortToDigits, SignedFormIsLeftAlignedAndCountsTheSign) {
  struct Case {
    std::uint16_t value;
    std::string expected;  // the places written (5, or 6 for a negative number)
    int length;
  };
  const Case cases[] = {
      {65535, "-1    ", 2}, {0, "0    ", 1},     {100, "100  ", 3},
      {32767, "32767", 5},  {32768, "-32768", 6}, {65436, "-100  ", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    int result = -99;
    const std::string text = written(6, [&](char* t) { result = short_to_digits(c.value, t, -1); });
    // Compares one place more than expected. For a non-negative number this proves that the sixth
    // place was left alone; for a negative one it checks the first guard place.
    EXPECT_EQ(text.substr(0, c.expected.size() + 1), c.expected + ".");
    EXPECT_EQ(result, c.length);
  }
}

TEST(ShortToDigits, OtherWidthsWriteNothing) {
  for (const int n : {0, -2, -6}) {
    int result = -99;
    EXPECT_EQ(written(0, [&](char* t) { result = short_to_digits(123, t, n); }), "....");
    EXPECT_EQ(result, 0);
  }
}

// Here n = -1 means eight left-aligned places. Higher digits are dropped before leading zeros are
// removed, so 100000000 leaves eight zeros and shows as a single "0". No sign is written in either
// form, and the magnitude of INT32_MIN must come out as 2147483648 although an int32 can't hold
// it.
TEST(IntToDigits, WritesFixedAndLeftAlignedForms) {
  struct Case {
    std::int32_t value;
    int n;
    std::string expected;
  };
  const Case cases[] = {
      {1234, -1, "1234    "},
      {0, -1, "0       "},
      {99999999, -1, "99999999"},
      {123456789, -1, "23456789"},   // the last eight digits
      {100000000, -1, "0       "},
      {42, 4, "0042"},
      {2147483647, 10, "2147483647"},
      {INT32_MIN, 10, "2147483648"},  // negative: its magnitude
      {-5, 3, "005"},
      {77, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    int result = -99;
    const std::string text = written(static_cast<int>(c.expected.size()),
                                     [&](char* t) { result = int_to_digits(c.value, t, c.n); });
    EXPECT_EQ(text, c.expected + "....");
    EXPECT_EQ(result, 0);
  }
}

TEST(DigitsToNumber, SkipsOtherCharactersAndWrapsAtTheirWidth) {
  struct Case {
    std::string text;
    std::int16_t unsigned_form;
    std::int16_t signed_form;
    std::int32_t int_form;
  };
  // A '-' counts wherever it stands, and a second one does not cancel the first. Values wrap at
  // the width of the result: 70000 - 65536 = 4464 in 16 bits, and 4294967296 is 2^32, which leaves
  // 0 in 32 bits. The first form ignores the sign, so "-1-" gives 1 there and -1 in the others.
  const Case cases[] = {
      {"12-", 12, -12, -12},
      {"1-2", 12, -12, -12},
      {"    ", 0, 0, 0},
      {"", 0, 0, 0},
      {"abc", 0, 0, 0},
      {" 0042 ", 42, 42, 42},
      {"32767", 32767, 32767, 32767},
      {"-32768", -32768, -32768, -32768},
      {"65535", -1, -1, 65535},
      {"65536", 0, 0, 65536},
      {"70000", 4464, 4464, 70000},
      {"2147483647", -1, -1, INT32_MAX},
      {"2147483648-", 0, 0, INT32_MIN},
      {"4294967296", 0, 0, 0},
      {"-1-", 1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<char> text = exact(c.text);
    const int n = static_cast<int>(text.size());
    EXPECT_EQ(digits_to_short(text.data(), n), c.unsigned_form);
    EXPECT_EQ(digits_to_signed_short(text.data(), n), c.signed_form);
    EXPECT_EQ(digits_to_int(text.data(), n), c.int_form);
  }
}

// The sign is seen only if it lies within the length: two characters of "12-345" give 12, three
// give -12. A zero or negative length reads nothing and gives 0.
TEST(DigitsToNumber, ReadsOnlyTheFirstNCharacters) {
  const char text[] = "12-345";
  EXPECT_EQ(digits_to_short(text, 2), 12);
  EXPECT_EQ(digits_to_signed_short(text, 2), 12);
  EXPECT_EQ(digits_to_signed_short(text, 3), -12);
  EXPECT_EQ(digits_to_int(text, 0), 0);
  EXPECT_EQ(digits_to_int(text, -4), 0);
}

TEST(HexLiteral, WritesLowerCaseLiteral) {
  struct Case {
    std::uint8_t byte;
    std::string expected;
  };
  const Case cases[] = {{255, "x\"ff\""}, {0, "x\"00\""}, {0xA5, "x\"a5\""}, {0x0C, "x\"0c\""}};
  for (const Case& c : cases) {
    EXPECT_EQ(written(5, [&](char* t) { byte_to_hex_literal(c.byte, t); }), c.expected + "....");
  }
}

TEST(HexLiteral, PairReadsBackEveryByteInEitherCase) {
  for (int value = 0; value < 256; ++value) {
    // Exactly the five characters of x"hh" with no room for a NUL; the two digits are at indexes 2
    // and 3.
    char literal[5];
    byte_to_hex_literal(static_cast<std::uint8_t>(value), literal);
    EXPECT_EQ(hex_pair_to_byte(literal), value);
    literal[2] = upper_char(literal[2]);
    literal[3] = upper_char(literal[3]);
    EXPECT_EQ(hex_pair_to_byte(literal), value);
  }
}

// The low digit is added, not merged by bits: "1g" is 1 * 16 + 16 = 0x20, so a digit worth 16
// carries into the high half.
TEST(HexLiteral, PairMapsOtherCharactersWithoutCheck) {
  EXPECT_EQ(hex_pair_to_byte("x\"1g\""), 0x20);  // 'g' counts as 16
  EXPECT_EQ(hex_pair_to_byte("x\"0G\""), 0x10);  // 'G' counts as 16
  EXPECT_EQ(hex_pair_to_byte("??9A"), 0x9A);     // only positions 2 and 3 are read
}

// Blanks and zero bytes are dropped in any mixture, but only from the end of the first max
// characters. With max 2, "abc   " is seen as "ab" and gives 2; a negative max gives 0.
TEST(TrimmedLength, DropsTrailingBlanksAndZeroBytes) {
  struct Case {
    std::string text;
    int max;
    int expected;
  };
  const Case cases[] = {
      {"ab  ", 4, 2},
      {std::string("ab\0 \0", 5), 5, 2},
      {"    ", 4, 0},
      {std::string("\0\0", 2), 2, 0},
      {"a b", 3, 3},
      {" ab", 3, 3},
      {"abc   ", 2, 2},
      {"", 0, 0},
      {"ab", -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<char> text = exact(c.text);
    EXPECT_EQ(trimmed_length(text.data(), c.max), c.expected);
  }
}

// The answer works like a comparison, 0 for equal and -1 for different. "aaba" passes with n = 2
// because the odd character lies beyond it, and an empty range counts as equal.
TEST(AllBytesEqual, AnswersZeroOnlyWhenEveryByteMatches) {
  struct Case {
    std::string text;
    int n;
    char c;
    int expected;
  };
  const Case cases[] = {
      {"aaaa", 4, 'a', 0}, {"aaba", 4, 'a', -1}, {"aaba", 2, 'a', 0},
      {"baaa", 4, 'a', -1}, {"", 0, 'a', 0},     {std::string(3, '\0'), 3, '\0', 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::vector<char> text = exact(c.text);
    EXPECT_EQ(all_bytes_equal(text.data(), c.n, c.c), c.expected);
  }
}

TEST(UpperChar, ChangesOnlyLowerCaseAsciiLetters) {
  // The counter is an int because a char could never exceed CHAR_MAX and the loop would not end.
  for (int value = CHAR_MIN; value <= CHAR_MAX; ++value) {
    const char c = static_cast<char>(value);
    const char expected = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    EXPECT_EQ(upper_char(c), expected) << value;
  }
}

std::string local_date_now() {
  const std::time_t now = std::time(nullptr);
  const std::tm* local = std::localtime(&now);
  char text[16];
  std::strftime(text, sizeof text, "%m/%d/%Y", local);
  return text;
}

TEST(TodayMmddyyyy, WritesTheLocalDateInTenPlaces) {
  // The date is taken before and after the call, since midnight may pass in between; either one is
  // accepted.
  const std::string before = local_date_now();
  const std::string text = written(10, [](char* t) { today_mmddyyyy(t); });
  const std::string after = local_date_now();
  EXPECT_EQ(text.substr(10), "....");
  const std::string date = text.substr(0, 10);
  EXPECT_TRUE(date == before || date == after) << date << " vs " << before;
}

TEST(ConvertPropertyOut, WritesEachConversion) {
  struct Case {
    const char* name;
    char conversion;
    std::vector<std::uint8_t> bytes;
    std::string expected;  // sign and separator places the converter leaves show as '.'
  };
  // Multi-byte values are stored low byte first, so F4 FF is -12. 'N' uses six places per 16-bit
  // value and 'L' nine per 32-bit value, each with the sign last; 'D' uses five per byte with no
  // gap, and 'B' eight bits and a gap. 'L' keeps eight digits, so 2147483648 shows as 47483648.
  // Bytes that don't fill a whole value produce no text.
  const Case cases[] = {
      {"N -12", 'N', {0xF4, 0xFF}, "00012-"},
      {"N 12", 'N', {0x0C, 0x00}, "00012."},
      {"N -32768 and 32767", 'N', {0x00, 0x80, 0xFF, 0x7F}, "32768-32767."},
      {"N odd byte not read", 'N', {0x01, 0x00, 0x07}, "00001."},
      {"N one byte", 'N', {0x07}, ""},
      {"L 100000", 'L', {0xA0, 0x86, 0x01, 0x00}, "00100000."},
      {"L -1", 'L', {0xFF, 0xFF, 0xFF, 0xFF}, "00000001-"},
      {"L minimum", 'L', {0x00, 0x00, 0x00, 0x80}, "47483648-"},
      {"L maximum", 'L', {0xFF, 0xFF, 0xFF, 0x7F}, "47483647."},
      {"L short", 'L', {1, 2, 3}, ""},
      {"D", 'D', {0, 255, 7}, "000000025500007"},
      {"B", 'B', {0xA5, 0x01}, "10100101.00000001."},
      {"other", 'C', {'a', 0, 'z'}, std::string("a\0z", 3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int length = static_cast<int>(c.bytes.size());
    // Must hold before the writer runs, because the buffer below is sized from the expected text.
    ASSERT_EQ(property_text_length(length, c.conversion), static_cast<int>(c.expected.size()));
    const std::string text = written(static_cast<int>(c.expected.size()), [&](char* t) {
      convert_property_out(length, c.bytes.data(), t, c.conversion);
    });
    EXPECT_EQ(text, c.expected + "....");
  }
}

TEST(ConvertPropertyOut, NonPositiveLengthWritesNothing) {
  const std::uint8_t byte = 1;
  for (const char conversion : {'N', 'L', 'D', 'B', 'X'}) {
    EXPECT_EQ(written(0, [&](char* t) { convert_property_out(0, &byte, t, conversion); }), "....");
    EXPECT_EQ(written(0, [&](char* t) { convert_property_out(-2, &byte, t, conversion); }), "....");
    EXPECT_EQ(property_text_length(-2, conversion), 0);
  }
}

TEST(ConvertPropertyIn, ReadsEachConversion) {
  struct Case {
    const char* name;
    char conversion;
    std::string text;
    int text_length;
    std::vector<std::uint8_t> before;
    std::vector<std::uint8_t> after;
  };
  // The fill is neither 0 nor a parsed value, so bytes that were kept can be told from bytes set
  // to 0.
  const std::vector<std::uint8_t> ones4 = {0x11, 0x11, 0x11, 0x11};
  const std::vector<std::uint8_t> ones6 = {0x11, 0x11, 0x11, 0x11, 0x11, 0x11};
  // 'B' fills bits from the top: "101" on 0F replaces the upper three bits and keeps the rest,
  // giving AF. A leading blank uses up no bit. Number conversions set a value with no token left
  // to 0, yet leave an odd last byte alone. In 'D', 256 wraps to 0. The literal "\xE9" "1 2" is
  // split so that the 1 isn't taken into the hex escape.
  const Case cases[] = {
      {"B 101 on 0F", 'B', "101", 3, {0x0F}, {0xAF}},
      {"B two bytes", 'B', "11111111 00000000", 17, {0x12, 0x34}, {0xFF, 0x00}},
      {"B other characters keep bits", 'B', " 1x0", 4, {0x00}, {0x80}},
      {"B short text keeps later bytes", 'B', "1", 1, {0x00, 0x55}, {0x80, 0x55}},
      {"B one character after the bits is skipped", 'B', "000000001 1", 11, {0xFF, 0x00}, {0x00, 0x80}},
      {"B text length 0", 'B', "", 0, {0x5A}, {0x5A}},
      {"B text cut by its length", 'B', "1111", 2, {0x00}, {0xC0}},
      {"N tokens", 'N', "12 -5 00012-", 12, ones6, {12, 0, 0xFB, 0xFF, 0xF4, 0xFF}},
      {"N remaining values become 0", 'N', "  7", 3, ones6, {7, 0, 0, 0, 0, 0}},
      {"N text length 0", 'N', "", 0, ones4, {0, 0, 0, 0}},
      {"N odd byte kept", 'N', "9", 1, {0x11, 0x11, 0x11}, {9, 0, 0x11}},
      {"N text cut by its length", 'N', "12 34", 2, ones4, {12, 0, 0, 0}},
      {"N 65535 wraps", 'N', "65535", 5, {0, 0}, {0xFF, 0xFF}},
      {"L", 'L', "100000 2147483648-", 18, {0, 0, 0, 0, 0, 0, 0, 0}, {0xA0, 0x86, 0x01, 0, 0, 0, 0, 0x80}},
      {"L text length 0", 'L', "", 0, ones4, {0, 0, 0, 0}},
      {"D", 'D', "1 255 256", 9, ones4, {1, 255, 0, 0}},
      {"D control characters separate", 'D', "1\t2\n3", 5, {9, 9, 9}, {1, 2, 3}},
      {"D high bytes are not separators", 'D', "\xE9" "1 2", 4, {9, 9}, {1, 2}},
      {"other copies the text", 'X', "abc", 3, {9, 9, 9, 9, 9}, {'a', 'b', 'c', 9, 9}},
      {"other copies at most length", 'X', "abc", 3, {9, 9}, {'a', 'b'}},
      {"other text length 0", 'X', "", 0, {9}, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is cut to text_length, so reading further would leave the buffer instead of finding
    // the remaining characters.
    const std::vector<char> text = exact(c.text.substr(0, static_cast<std::size_t>(c.text_length)));
    std::vector<std::uint8_t> destination = c.before;
    convert_property_in(static_cast<int>(destination.size()), text.data(), destination.data(), c.conversion,
                        c.text_length);
    EXPECT_EQ(destination, c.after);
  }
}

TEST(ConvertPropertyIn, NonPositiveLengthsChangeNothing) {
  const char text[] = "123";
  for (const char conversion : {'N', 'L', 'D', 'B', 'X'}) {
    std::vector<std::uint8_t> destination = {7, 7, 7, 7};
    convert_property_in(0, text, destination.data(), conversion, 3);
    convert_property_in(-4, text, destination.data(), conversion, 3);
    EXPECT_EQ(destination, (std::vector<std::uint8_t>{7, 7, 7, 7})) << conversion;
    convert_property_in(4, text, destination.data(), conversion, -1);  // read as an empty text
    // Without any text, 'B' and 'X' have nothing to store and keep the destination, while the
    // number conversions still set every value to 0.
    if (conversion == 'B' || conversion == 'X') {
      EXPECT_EQ(destination, (std::vector<std::uint8_t>{7, 7, 7, 7})) << conversion;
    } else {
      EXPECT_EQ(destination, (std::vector<std::uint8_t>{0, 0, 0, 0})) << conversion;
    }
  }
}

TEST(ConvertProperty, TextWrittenOutReadsBackToTheSameBytes) {
  // Non-negative values only, 32-bit ones below 10^8: a '-' in the sign place joins a value
  // to the next one's digits, and 'L' keeps only eight digits.
  const std::vector<std::uint8_t> bytes = {0xFF, 0x7F, 0x00, 0x00, 0xF4, 0x01, 0xA5, 0x05,
                                           0x80, 0x00, 0x5A, 0x00, 0x01, 0x00, 0xFF, 0x00};
  // 'D' is left out: its five-digit numbers have no place between them to cut tokens at.
  for (const char conversion : {'N', 'L', 'B', 'X'}) {
    SCOPED_TRACE(conversion);
    const int length = static_cast<int>(bytes.size());
    // Must start as blanks: the writer leaves the sign and gap places untouched, and the reader
    // needs those blanks to separate one value from the next.
    std::vector<char> text(static_cast<std::size_t>(property_text_length(length, conversion)), ' ');
    convert_property_out(length, bytes.data(), text.data(), conversion);
    // 0x33 occurs nowhere in the source bytes, so a byte that was never written back fails the
    // comparison.
    std::vector<std::uint8_t> back(bytes.size(), 0x33);
    convert_property_in(length, text.data(), back.data(), conversion, static_cast<int>(text.size()));
    EXPECT_EQ(back, bytes);
  }
}

}  // namespace
}  // namespace wdx
