// Small text services: lower- and upper-casing in the display code page and the length of a text
// without its surrounding blanks.
#include "runtime/text/text_services.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace wdx {

namespace {

constexpr char kBlank = ' ';

// The lower-case form of a Windows-1252 character, as the window system gives it: the Latin
// letters, the accented capitals from 0xC0 (not the multiplication sign 0xD7) and the four
// capitals of the 0x80 row.
std::uint8_t lower_1252(std::uint8_t c) {
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint8_t>(c + 0x20);
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<std::uint8_t>(c + 0x20);
  switch (c) {
    case 0x8A: return 0x9A;  // S caron
    case 0x8C: return 0x9C;  // OE
    case 0x8E: return 0x9E;  // Z caron
    case 0x9F: return 0xFF;  // Y diaeresis
    default: return c;
  }
}

// The upper-case form, the mirror of lower_1252: the sharp s has none, y diaeresis has 0x9F.
std::uint8_t upper_1252(std::uint8_t c) {
  if (c >= 'a' && c <= 'z') return static_cast<std::uint8_t>(c - 0x20);
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<std::uint8_t>(c - 0x20);
  switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
  }
}

// Moves the non-blank part [first, end) to start at place, blanking the rest.
void place_text(char* text, std::size_t length, std::size_t first, std::size_t end, std::size_t place) {
  const std::size_t n = end - first;
  std::memmove(text + place, text + first, n);
  std::memset(text, kBlank, place);
  std::memset(text + place + n, kBlank, length - place - n);
}

}  // namespace

void upper_text(char* text, std::size_t length) {
  if (text == nullptr) return;
  auto* bytes = reinterpret_cast<std::uint8_t*>(text);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = upper_1252(bytes[i]);
}

void left_justify_text(char* text, std::size_t length) {
  std::size_t first = 0;
  const std::size_t n = skip_leading_blanks(text, length, &first);
  if (n == 0 || first == 0) return;
  place_text(text, length, first, length, 0);
}

void right_justify_text(char* text, std::size_t length) {
  std::size_t first = 0;
  const std::size_t n = skip_leading_blanks(text, length, &first);
  if (n == 0 || first + n == length) return;
  place_text(text, length, 0, first + n, length - first - n);
}

void centre_text(char* text, std::size_t length) {
  std::size_t first = 0;
  const std::size_t n = skip_leading_blanks(text, length, &first);
  if (n == 0) return;
  place_text(text, length, first, first + n, (length - n) / 2);
}

void lower_text(char* text, std::size_t length) {
  if (text == nullptr) return;
  auto* bytes = reinterpret_cast<std::uint8_t*>(text);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = lower_1252(bytes[i]);
}

std::size_t skip_leading_blanks(const char* text, std::size_t length, std::size_t* count) {
  std::size_t first = 0;
  if (text != nullptr) {
    while (first < length && text[first] == kBlank) ++first;
  } else {
    length = 0;
  }
  std::size_t end = length;
  while (end > first && text[end - 1] == kBlank) --end;
  if (count != nullptr) *count = first;
  return end - first;
}

void capitalise_first(char* text, std::size_t length) {
  if (text == nullptr) return;
  std::size_t first = 0;
  if (skip_leading_blanks(text, length, &first) != 0) upper_text(text + first, 1);
}

bool has_embedded_blank(const char* text, std::size_t length) {
  if (text == nullptr) return false;
  std::size_t first = 0;
  const std::size_t inner = skip_leading_blanks(text, length, &first);
  return std::memchr(text + first, kBlank, inner) != nullptr;
}

}  // namespace wdx
