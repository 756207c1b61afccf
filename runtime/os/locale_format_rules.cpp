#include "runtime/os/locale_format_rules.h"

namespace wdx {

namespace {

// The mask letters of a format letter; null for a character copied as it is.
const char* mask_of(char letter) {
  switch (letter) {
    case 'd': return "DD";
    case 'M': return "MM";
    case 'y': return "YYYY";
    default: return nullptr;
  }
}

}  // namespace

void date_mask_from_format(const char* format, char* mask, std::size_t size) {
  std::size_t out = 0;
  auto put = [&](char c) {
    if (out + 1 < size) mask[out++] = c;
  };
  for (std::size_t i = 0; i < kMostShortDateFormat && format[i] != 0; ++i) {
    const char* letters = mask_of(format[i]);
    if (letters == nullptr) {
      put(format[i]);
      continue;
    }
    // A run is known by the last character written: "dd" after "DD" adds nothing.
    if (out > 0 && mask[out - 1] == letters[0]) continue;
    for (const char* c = letters; *c != 0; ++c) put(*c);
  }
  mask[out] = 0;
}

int sign_position_from_negative_format(char first) {
  if (first == '1' || first == '2') return 1;
  if (first == '3' || first == '4') return 2;
  return 0;
}

}  // namespace wdx
