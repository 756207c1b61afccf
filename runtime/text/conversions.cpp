// Text and number conversions shared by the blocks, trace lines, options and property access.
#include "runtime/text/conversions.h"

#include <ctime>

#include "runtime/common/byte_layout.h"

namespace wdx {

namespace {

// The last n decimal digits of value, right-aligned with leading zeros.
void put_digits(std::uint32_t value, char* text, int n) {
  // Filling from the right drops the higher digits when n is too small: 1234 with n = 2 gives
  // "34". With n of 0 or less the loop writes nothing.
  for (int i = n - 1; i >= 0; --i) {
    text[i] = static_cast<char>('0' + value % 10U);
    value /= 10U;
  }
}

// Writes `digits` characters of value (its last ones) with the leading zeros removed, the
// number left-aligned and the places behind it blank. Answers the digits used (at least 1).
int put_left_aligned(std::uint32_t value, char* text, int digits) {
  // The full width is written first and then closed up: 42 in 5 places is "00042", so zeros = 3,
  // used = 2 and the text ends as "42" and three blanks.
  put_digits(value, text, digits);
  // The count stops before the last place, so that the value 0 keeps one '0'.
  int zeros = 0;
  while (zeros < digits - 1 && text[zeros] == '0') ++zeros;
  const int used = digits - zeros;
  // The two ranges overlap, so the copy must run upwards: a place is read before a later step
  // overwrites it.
  for (int i = 0; i < used; ++i) text[i] = text[i + zeros];
  for (int i = used; i < digits; ++i) text[i] = ' ';
  return used;
}

// Without the unsigned cast, characters of 128 and more could be negative where char is signed and
// would cut a token in two.
bool is_separator(char c) { return static_cast<unsigned char>(c) < 33U; }

// The digits of the first n characters as an unsigned number of the width of T (wrapping),
// and whether a '-' was among them.
template <typename T>
T read_digits(const char* text, int n, bool& negative) {
  // Read from the right, place grows by ten only when a digit is found, so skipped characters
  // leave no gap: "1-2" adds 2 * 1 and then 1 * 10.
  T value = 0;
  T place = 1;
  negative = false;
  for (int i = n - 1; i >= 0; --i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      // The casts bring the promoted arithmetic back to T's width after each step. In 16 bits
      // "70000" therefore gives 70000 - 65536 = 4464.
      value = static_cast<T>(value + static_cast<T>(static_cast<T>(c - '0') * place));
      place = static_cast<T>(place * 10U);
    } else if (c == '-') {
      negative = true;
    }
  }
  return value;
}

std::uint32_t magnitude32(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  // The negation is done unsigned because -2147483648 has no positive int32 counterpart; here it
  // gives 2147483648.
  return value < 0 ? 0U - bits : bits;
}

// Below 'A' a digit, below 'a' from 'A' = 10, otherwise from 'a' = 10; never rejected.
std::uint8_t hex_digit_value(char c) {
  const unsigned u = static_cast<unsigned char>(c);
  if (u < 'A') return static_cast<std::uint8_t>(u - unsigned{'0'});
  if (u < 'a') return static_cast<std::uint8_t>(u - unsigned{'A'} + 10U);
  return static_cast<std::uint8_t>(u - unsigned{'a'} + 10U);
}

// The next token of text from position on: its start and length (0 when the text has run
// out); position moves behind it.
int next_token(const char* text, int text_length, int& position, const char*& start) {
  while (position < text_length && is_separator(text[position])) ++position;
  const int begin = position;
  while (position < text_length && !is_separator(text[position])) ++position;
  // The token is a view into the caller's text, not a copy. At the end of the text both loops stop
  // at once and the length comes out as 0.
  start = text + begin;
  return position - begin;
}

}  // namespace

// The sign counts only with n = -1: 65535 gives "65535" with n = 5 but "-1" with n = -1. A caller
// with a negative number and a fixed width must pass its magnitude.
int short_to_digits(std::uint16_t value, char* text, int n) {
  if (n >= 1) {
    put_digits(value, text, n);
    return 0;
  }
  if (n != -1) return 0;
  const auto signed_value = static_cast<std::int16_t>(value);
  if (signed_value >= 0) return put_left_aligned(value, text, 5);
  // Wrapping subtraction also covers the lowest value: 0x8000 gives 32768, which still fits the
  // five places behind the sign.
  const auto magnitude = static_cast<std::uint16_t>(0U - value);
  text[0] = '-';
  return 1 + put_left_aligned(magnitude, text + 1, 5);
}

// The length put_left_aligned finds is dropped, so the caller has to look for the blanks. Leading
// zeros go after the cut to eight digits: 100000005 with n = -1 gives "5".
int int_to_digits(std::int32_t value, char* text, int n) {
  if (n >= 1) put_digits(magnitude32(value), text, n);
  else if (n == -1) put_left_aligned(magnitude32(value), text, 8);
  return 0;
}

std::int16_t digits_to_short(const char* text, int n) {
  bool negative = false;
  // The '-' flag is read and ignored, so "-5" gives 5; digits above 32767 come out negative,
  // "65535" as -1.
  return static_cast<std::int16_t>(read_digits<std::uint16_t>(text, n, negative));
}

std::int16_t digits_to_signed_short(const char* text, int n) {
  bool negative = false;
  const std::uint16_t value = read_digits<std::uint16_t>(text, n, negative);
  // Negated in 16 bits before the signed cast, so "-32768" arrives as -32768.
  return static_cast<std::int16_t>(negative ? static_cast<std::uint16_t>(0U - value) : value);
}

std::int32_t digits_to_int(const char* text, int n) {
  bool negative = false;
  const std::uint32_t value = read_digits<std::uint32_t>(text, n, negative);
  return static_cast<std::int32_t>(negative ? 0U - value : value);
}

void byte_to_hex_literal(std::uint8_t byte, char* text) {
  static constexpr char kHex[] = "0123456789abcdef";
  text[0] = 'x';
  text[1] = '"';
  text[2] = kHex[byte >> 4];
  text[3] = kHex[byte & 0x0F];
  text[4] = '"';
}

std::uint8_t hex_pair_to_byte(const char* text) {
  // The literal x"4f" gives 4 * 16 + 15 = 79; the cast keeps the low eight bits when a character
  // is no hexadecimal digit.
  return static_cast<std::uint8_t>(hex_digit_value(text[2]) * 16U + hex_digit_value(text[3]));
}

int trimmed_length(const char* text, int max) {
  int length = max;
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == '\0')) --length;
  return length > 0 ? length : 0;
}

int all_bytes_equal(const char* text, int n, char c) {
  for (int i = 0; i < n; ++i) {
    if (text[i] != c) return -1;
  }
  return 0;
}

char upper_char(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

void today_mmddyyyy(char* text) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
#if defined(_WIN32)
  // The Windows call takes the result first and answers 0 on success; the POSIX one takes the time
  // first and answers a pointer. Both fill the local structure, not a shared one.
  const bool known = now != static_cast<std::time_t>(-1) && localtime_s(&local, &now) == 0;
#else
  const bool known = now != static_cast<std::time_t>(-1) && localtime_r(&now, &local) != nullptr;
#endif
  // These zeros stay when the time is unknown and give the date of zeros.
  std::uint32_t month = 0;
  std::uint32_t day = 0;
  std::uint32_t year = 0;
  if (known) {
    // tm_mon counts from 0 and tm_year from 1900.
    month = static_cast<std::uint32_t>(local.tm_mon + 1);
    day = static_cast<std::uint32_t>(local.tm_mday);
    year = static_cast<std::uint32_t>(local.tm_year) + 1900U;
  }
  put_digits(month, text, 2);
  text[2] = '/';
  put_digits(day, text + 3, 2);
  text[5] = '/';
  put_digits(year, text + 6, 4);
}

int property_text_length(int length, char conversion) {
  if (length <= 0) return 0;
  switch (conversion) {
    // Dividing first drops an incomplete value, in step with the loops of convert_property_out: 5
    // bytes hold two values and need 12 characters.
    case 'N': return length / 2 * 6;
    case 'L': return length / 4 * 9;
    case 'D': return length * 5;
    case 'B': return length * 9;
    default: return length;
  }
}

void convert_property_out(int length, const std::uint8_t* source, char* text, char conversion) {
  if (length <= 0) return;
  switch (conversion) {
    case 'N':
      for (int i = 0; i + 2 <= length; i += 2, text += 6) {
        const std::int16_t value = get_i16le(source + i);
        // The fixed-width form knows no sign, so the magnitude goes in and the sign place is set
        // apart: -12 becomes "00012-".
        short_to_digits(static_cast<std::uint16_t>(magnitude32(value)), text, 5);
        if (value < 0) text[5] = '-';
      }
      break;
    case 'L':
      for (int i = 0; i + 4 <= length; i += 4, text += 9) {
        const std::int32_t value = get_i32le(source + i);
        // A magnitude above 99999999 loses its higher digits here.
        put_digits(magnitude32(value), text, 8);
        if (value < 0) text[8] = '-';
      }
      break;
    case 'D':
      for (int i = 0; i < length; ++i, text += 5) put_digits(source[i], text, 5);
      break;
    case 'B':
      for (int i = 0; i < length; ++i, text += 9) {
        // The high bit comes first: 5 is written as "00000101", and the ninth place is left alone.
        for (int bit = 0; bit < 8; ++bit) text[bit] = ((source[i] >> (7 - bit)) & 1U) != 0 ? '1' : '0';
      }
      break;
    default:
      for (int i = 0; i < length; ++i) text[i] = static_cast<char>(source[i]);
      break;
  }
}

void convert_property_in(int length, const char* text, std::uint8_t* destination, char conversion,
                         int text_length) {
  if (length <= 0) return;
  if (text_length < 0) text_length = 0;
  int position = 0;
  const char* token = nullptr;
  switch (conversion) {
    case 'N':
      for (int i = 0; i + 2 <= length; i += 2) {
        // position runs on from token to token. A sign behind the digits belongs to its token, so
        // "00012-" reads back as -12, but a sign place without a blank or '-' could join two
        // numbers.
        const int n = next_token(text, text_length, position, token);
        put_i16le(destination + i, n > 0 ? digits_to_signed_short(token, n) : std::int16_t{0});
      }
      break;
    case 'L':
      for (int i = 0; i + 4 <= length; i += 4) {
        const int n = next_token(text, text_length, position, token);
        put_i32le(destination + i, n > 0 ? digits_to_int(token, n) : 0);
      }
      break;
    case 'D':
      for (int i = 0; i < length; ++i) {
        const int n = next_token(text, text_length, position, token);
        // The low eight bits are kept and a '-' is ignored: "300" gives 44.
        destination[i] = n > 0 ? static_cast<std::uint8_t>(digits_to_short(token, n)) : std::uint8_t{0};
      }
      break;
    case 'B':
      for (int i = 0; i < length && position < text_length; ++i) {
        while (position < text_length && is_separator(text[position])) ++position;
        // Starting from the old byte lets other characters, and bits the text no longer reaches,
        // keep their value.
        unsigned byte = destination[i];
        for (int bit = 7; bit >= 0 && position < text_length; --bit, ++position) {
          if (text[position] == '1') byte |= 1U << bit;
          else if (text[position] == '0') byte &= ~(1U << bit);
        }
        destination[i] = static_cast<std::uint8_t>(byte);
        if (position < text_length) ++position;
      }
      break;
    default:
      // A text shorter than length leaves the remaining destination bytes as they were.
      for (int i = 0; i < length && i < text_length; ++i) destination[i] = static_cast<std::uint8_t>(text[i]);
      break;
  }
}

}  // namespace wdx
