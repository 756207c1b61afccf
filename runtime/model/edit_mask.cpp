// The expansion of edit masks and the lengths a field's mask gives: the mask's repeat counts
// written out, its data positions, and the numeric places of zero suppression, decimal point
// and sign. The mask is the current field's (field_edit_mask); the options come from the
// runtime's option cache.
#include "runtime/model/edit_mask.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;

using ProgramDateFormat = LeField<std::uint8_t, 39>;  // panel options
constexpr std::uint8_t kSlashDates = '/';
constexpr std::size_t kCountLimit = 100000;

std::uint8_t program_date_format() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image ? ProgramDateFormat::get(panel.block + panel.options) : 0;
}

bool is_data_position(char c, bool date) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'X': case 'A': case '9': case 'Z': case '$':
      return true;
    case 'M': case 'D': case 'Y':
      return date;
    default:
      return false;
  }
}

}  // namespace

std::size_t expand_mask_layout(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size,
                               MaskLayout& layout) {
  layout = MaskLayout{};
  if (mask == nullptr) length = 0;
  while (length > 0 && (mask[length - 1] == ' ' || mask[length - 1] == 0)) --length;
  const FieldPlace place = current_field_place();
  const std::uint8_t type = get<fa::DataType>(place.definition.s2);
  const bool special = get<fa::SpecialFormat>(place.definition.s2) == 'y';
  char text[kExpandedMaskSize];
  std::size_t out = 0;
  bool stopped = false;
  for (std::size_t i = 0; i < length && !stopped; ++i) {
    const char c = mask[i];
    if (c != '(' || special) {
      if (out == kExpandedMaskSize) {
        stopped = true;
        break;
      }
      text[out++] = c;
      continue;
    }
    // 'c(n)': c written n times in all; every non-digit of the count is ignored.
    std::size_t j = i + 1;
    std::size_t count = 0;
    for (; j < length && mask[j] != ')'; ++j) {
      if (std::isdigit(static_cast<unsigned char>(mask[j])) != 0 && count < kCountLimit) {
        count = count * 10 + static_cast<std::size_t>(mask[j] - '0');
      }
    }
    if (out > 0) {
      if (count == 0) {
        --out;
      } else if (out + count - 1 > kExpandedMaskSize) {
        stopped = true;
        break;
      } else {
        std::memset(text + out, text[out - 1], count - 1);
        out += count - 1;
      }
    }
    i = j;
  }
  layout.mask_length = out;
  if (expanded != nullptr) std::memcpy(expanded, text, std::min(out, expanded_size));
  const bool multiline = is_multiline_entry() != 0;
  if (stopped) {
    layout.data_length = out;
    return out;
  }
  const bool numeric = type == 'n' && !special && !multiline;
  if (numeric) {
    for (std::size_t i = 0; i < out; ++i) {
      const char c = text[i];
      if (c == 'Z' || c == 'z' || c == '$') layout.zero_suppression_end = static_cast<int>(i);
      if (c == '.') layout.decimal_point = static_cast<int>(i);
    }
    if (out > 0 && (text[0] == '-' || text[0] == '+')) {
      layout.sign_position = 0;
    } else if (out > 0 && (text[out - 1] == '-' || text[out - 1] == '+')) {
      layout.sign_position = static_cast<int>(out - 1);
    } else if (out >= 2 && ((text[out - 2] == 'C' && text[out - 1] == 'R') || (text[out - 2] == 'D' && text[out - 1] == 'B'))) {
      layout.sign_position = static_cast<int>(out - 2);
    }
  }
  if (multiline || (type == 'd' && program_date_format() == kSlashDates)) {
    layout.data_length = out;
    return out;
  }
  std::size_t data = 0;
  for (std::size_t i = 0; i < out; ++i) {
    if (is_data_position(text[i], type == 'd')) ++data;
  }
  if (numeric) {
    if (data > 0 && ((out > 0 && text[0] == '$') || (out > 1 && text[1] == '$'))) --data;
    if (layout.sign_position >= 0 && sign_uses_data_position() != 0) ++data;
  }
  layout.data_length = data;
  return out;
}

std::size_t expand_edit_mask(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size) {
  MaskLayout layout;
  return expand_mask_layout(mask, length, expanded, expanded_size, layout);
}

std::int16_t field_data_length() {
  const FieldPlace place = current_field_place();
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  if (kind == field_kind::kListBox || kind == field_kind::kComboBox) return get<fb::ItemLength>(place.definition.s1);
  return get<fb::MaximumLength>(place.definition.s1);
}

int mask_data_length(char mode) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  std::size_t length = 0;
  const char* mask = field_edit_mask(length);
  const bool has_mask = mask != nullptr && std::any_of(mask, mask + length, [](char c) { return c != ' ' && c != 0; });
  int data = std::max<int>(field_data_length(), 0);
  if (has_mask) {
    MaskLayout layout;
    expand_mask_layout(mask, length, nullptr, 0, layout);
    data = static_cast<int>(layout.data_length);
  }
  if (mode == 'p' && (get<fa::DataFlags>(place.definition.s2) & fa::kProgramLengthGiven) != 0) {
    data = get<fb::ProgramLength>(place.definition.s1);
  }
  return data;
}

void count_date_letters_in(const char* mask, std::size_t length, std::int16_t* months, std::int16_t* days,
                           std::int16_t* years) {
  std::int16_t m = 0, d = 0, y = 0;
  const std::size_t n = mask == nullptr ? 0 : std::min<std::size_t>(length, static_cast<std::size_t>(std::max<std::int16_t>(field_data_length(), 0)));
  for (std::size_t i = 0; i < n; ++i) {
    switch (std::toupper(static_cast<unsigned char>(mask[i]))) {
      case 'M': ++m; break;
      case 'D': ++d; break;
      case 'Y': ++y; break;
      default: break;
    }
  }
  if (months != nullptr) *months = m;
  if (days != nullptr) *days = d;
  if (years != nullptr) *years = y;
}

void count_date_letters(const char* mask, std::int16_t* months, std::int16_t* days, std::int16_t* years) {
  const std::size_t n = static_cast<std::size_t>(std::max<std::int16_t>(field_data_length(), 0));
  count_date_letters_in(mask, mask == nullptr ? 0 : strnlen(mask, n), months, days, years);
}

int get_century_pivot(std::int16_t* pivot) {
  const std::int16_t century = option_century();
  if (century == -2) return 0;
  if (pivot != nullptr) *pivot = century;
  return 1;
}

}  // namespace wdx
