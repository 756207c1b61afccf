// Text and number conversions: binary numbers to and from the fixed-width decimal text of
// blocks, trace lines, messages and option values, and the value conversions of property
// access. Texts are fixed-width 8-bit characters without terminators; nothing here
// allocates, fails, or touches a byte outside the lengths it is given. Arithmetic that is
// documented as 16-bit or 32-bit wraps silently.
#pragma once

#include <cstdint>

namespace wdx {

// n >= 1: the value's last n decimal digits, right-aligned with leading zeros in n places
// (places above the fifth digit are '0'); answers 0.
// n = -1: the value read as signed, its magnitude left-aligned without leading zeros and
// blank-filled to 5 places; a negative number gets '-' in front and takes 6 places.
// Answers the number of characters used, sign included.
// Any other n writes nothing and answers 0.
int short_to_digits(std::uint16_t value, char* text, int n);

// n >= 1: n digits, right-aligned with leading zeros. n = -1: the last eight digits,
// left-aligned without leading zeros and blank-filled to 8 places. A negative value is
// written as its magnitude. Any other n writes nothing. Answers 0.
int int_to_digits(std::int32_t value, char* text, int n);

// The decimal digits among the first n characters as one number, every other character
// skipped ("1-2" gives 12); 16-bit arithmetic.
std::int16_t digits_to_short(const char* text, int n);
// As digits_to_short; a '-' anywhere among the n characters makes the number negative.
std::int16_t digits_to_signed_short(const char* text, int n);
// As digits_to_signed_short with 32-bit arithmetic.
std::int32_t digits_to_int(const char* text, int n);

// Five characters x"hh": the byte as a COBOL hexadecimal literal, lower-case digits.
void byte_to_hex_literal(std::uint8_t byte, char* text);
// The hexadecimal digits at text[2] and text[3] (the digits of such a literal), either
// case; other characters are mapped arithmetically, not rejected.
std::uint8_t hex_pair_to_byte(const char* text);

// max without the trailing blanks and zero bytes (0 when all are, or when max <= 0).
int trimmed_length(const char* text, int max);
// 0 when each of the n bytes equals c (also when n <= 0), otherwise -1.
int all_bytes_equal(const char* text, int n, char c);
// 'a' to 'z' in upper case; every other value unchanged.
char upper_char(char c);

// Today's local date as the ten characters MM/DD/YYYY ("00/00/0000" when the clock
// cannot be read).
void today_mmddyyyy(char* text);

// Property value conversions. `length` counts the bytes of the binary side (the record's
// bytes); the text side is sized from it:
//   'N' 16-bit values, 6 characters per 2 bytes (5 digits of the magnitude, a sign place)
//   'L' 32-bit values, 9 characters per 4 bytes (8 digits of the magnitude, a sign place)
//   'D' bytes as numbers, 5 characters per byte
//   'B' bytes as bits, 9 characters per byte (8 bits high first, a separator place)
//   any other letter: the bytes as they are, 1 character per byte.
// Bytes left over behind the last whole 16-bit or 32-bit value are not converted.
// Binary values are little-endian.

// The number of text characters convert_property_out writes for `length` bytes.
int property_text_length(int length, char conversion);

// Writes property_text_length(length, conversion) characters. Sign and separator places
// are written only with '-'; otherwise they keep what the caller put there (blanks).
void convert_property_out(int length, const std::uint8_t* source, char* text, char conversion);

// Reads at most text_length characters and writes at most `length` bytes.
// 'N', 'L', 'D': the text is cut into tokens at characters below 33; each token gives one
// value (signed 16-bit, signed 32-bit, one byte read as digits_to_short); values past the
// text's last token become 0.
// 'B': per byte, characters below 33 are skipped, then up to eight characters set ('1'),
// clear ('0') or keep (other) the bits from the high one down; one character after them is
// skipped. Bytes past the text's end are kept.
// Any other letter: the text's bytes are copied (at most length of them).
void convert_property_in(int length, const char* text, std::uint8_t* destination, char conversion,
                         int text_length);

}  // namespace wdx
