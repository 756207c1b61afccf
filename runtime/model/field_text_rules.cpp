#include "runtime/model/field_text_rules.h"

#include <algorithm>
#include <cstddef>

#include "runtime/model/edit_mask.h"
#include "runtime/text/text_services.h"

namespace wdx {

namespace {

std::size_t maximum_length() { return static_cast<std::size_t>(std::max<int>(field_data_length(), 0)); }

}  // namespace

void capitalise_first(char* text) {
  if (text == nullptr) return;
  const std::size_t n = maximum_length();
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != ' ') {
      upper_text(text + i, 1);
      return;
    }
  }
}

int has_embedded_blank(const char* text) {
  if (text == nullptr) return 0;
  enum class Scan { before, inside, after } state = Scan::before;
  const std::size_t n = maximum_length();
  for (std::size_t i = 0; i < n; ++i) {
    const bool blank = text[i] == ' ';
    switch (state) {
      case Scan::before: if (!blank) state = Scan::inside; break;
      case Scan::inside: if (blank) state = Scan::after; break;
      case Scan::after: if (!blank) return 1; break;
    }
  }
  return 0;
}

}  // namespace wdx
