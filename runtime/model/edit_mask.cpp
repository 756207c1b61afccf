// The expansion of edit masks and the lengths a field's mask gives: the mask's repeat counts
// written out, its data positions, the numeric places of zero suppression, decimal point and
// sign, and where a date's digits lie in the data. The mask is the current field's
// (field_edit_mask); the options come from the runtime's option cache.
#include "runtime/model/edit_mask.h"

#include <algorithm>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace po = panel_options;

constexpr std::uint8_t kSlashDates = '/';
constexpr std::uint8_t kDayFirst = 'd';
constexpr std::uint8_t kMonthFirst = 'm';
// One more than the mask can hold: a larger count stops the expansion all the same, and
// the count can no longer grow without bound.
constexpr std::size_t kCountLimit = kExpandedMaskSize + 1;
constexpr std::int16_t kDecimalInDigits = 64;  // ?DEC

bool is_sign(char c) { return c == '-' || c == '+'; }

// The item length counts for list and combo boxes even when the maximum length is larger; every
// other control kind takes the maximum length.
std::int16_t data_length_for(std::uint8_t kind, std::int16_t item_length, std::int16_t maximum_length) {
  return kind == field_kind::kListBox || kind == field_kind::kComboBox ? item_length : maximum_length;
}

std::int16_t data_length_of(const FieldPlace& place) {
  return data_length_for(get<fa::ControlKind>(place.definition.s2), get<fb::ItemLength>(place.definition.s1),
                         get<fb::MaximumLength>(place.definition.s1));
}

}  // namespace

bool MaskField::program_length_given() const { return (data_flags & fa::kProgramLengthGiven) != 0; }
bool MaskField::decimals_given() const { return (data_flags & fa::kDecimalsGiven) != 0; }

MaskField current_mask_field() { return mask_field_of(current_field_place()); }

// Without a field (own.at is 0) the field facts keep their defaults, so the type is neither
// numeric nor date, but the panel and number options below are still filled in.
MaskField mask_field_of(const FieldPlace& place) {
  MaskField field;
  if (place.own.at != 0) {
    const SectionSnapshot<fa::DataFlags::end> attributes(place.definition.s2);
    const SectionSnapshot<fb::ItemLength::end> base(place.definition.s1);
    field.type = attributes.get<fa::DataType>();
    field.decimals = attributes.get<fa::Decimals>();
    field.initialize = attributes.get<fa::InitializeNumeric>();
    field.justify = attributes.get<fa::Justify>();
    field.fill = attributes.get<fa::FillCharacter>();
    field.special = attributes.get<fa::SpecialFormat>() == 'y';
    field.blank_if_zero = attributes.get<fa::BlankIfZero>() == 'y';
    field.control_kind = attributes.get<fa::ControlKind>();
    field.data_flags = attributes.get<fa::DataFlags>();
    field.maximum_length = base.get<fb::MaximumLength>();
    field.program_length = base.get<fb::ProgramLength>();
    field.multiline = is_multiline_usage(field.control_kind, attributes.get<fa::Usage>());
    // A negative stored length becomes 0, so mask_data_length can hand this value on as it is.
    field.data_length =
        std::max<int>(data_length_for(field.control_kind, base.get<fb::ItemLength>(), field.maximum_length), 0);
  }
  const CurrentPanel& panel = runtime_context().panel;
  // Without a panel image the four panel options keep the defaults that MaskField gives them.
  if (panel.block != nullptr && panel.has_image) {
    const std::uint8_t* options = panel.block + panel.options;
    field.assume_decimal = po::AssumeDecimal::get(options) != 0;
    field.format_numerics = po::FormatNumerics::get(options) != 'n';
    field.initialize_numerics = po::InitializeNumerics::get(options) != 'n';
    field.date_format = po::DateFormat::get(options);
  }
  field.separate_sign = sign_uses_data_position() != 0;
  field.decimal_char = decimal_char();
  field.thousands_char = thousands_char();
  field.decimal_in_digits = (option_table().dec & kDecimalInDigits) != 0;
  return field;
}

// Separators such as '/', '-' and '.' take no data, and M, D and Y count as plain text outside
// date masks.
bool is_data_position(char c, bool date) {
  switch (mask_upper(c)) {
    case 'X': case 'A': case '9': case 'Z': case '$':
      return true;
    case 'M': case 'D': case 'Y':
      return date;
    default:
      return false;
  }
}

int is_data_position(char c) {
  return is_data_position(c, get<fa::DataType>(current_field_place().definition.s2) == 'd') ? 1 : 0;
}

bool is_mask(const char* mask, std::size_t length) {
  return mask != nullptr && std::any_of(mask, mask + length, [](char c) { return c != ' ' && c != 0; });
}

// Works in three steps: writes the repeat counts out into a local text, finds the numeric places
// in it, then counts its data positions. All positions in the layout are therefore offsets in the
// expanded mask, not in the mask as given.
std::size_t expand_mask_layout(const MaskField& field, const char* mask, std::size_t length, char* expanded,
                               std::size_t expanded_size, MaskLayout& layout) {
  layout = MaskLayout{};
  if (mask == nullptr) length = 0;
  while (length > 0 && (mask[length - 1] == ' ' || mask[length - 1] == 0)) --length;
  char text[kExpandedMaskSize];
  std::size_t out = 0;
  bool stopped = false;
  for (std::size_t i = 0; i < length && !stopped; ++i) {
    const char c = mask[i];
    // A special-format field keeps its parentheses as ordinary mask characters, so nothing in it
    // is repeated.
    if (c != '(' || field.special) {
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
      if (mask[j] >= '0' && mask[j] <= '9') {
        // The cap keeps a long run of digits from overflowing the count: it stays at 501, which
        // still fails the room test below.
        count = std::min(count * 10 + static_cast<std::size_t>(mask[j] - '0'), kCountLimit);
      }
    }
    // The character before the parenthesis is already in the text, so only count - 1 more are
    // added: "Z(3)9" becomes "ZZZ9". A count with no character before it is skipped.
    if (out > 0) {
      if (count == 0) {
        // A count of 0, or one without digits such as "()", takes the character back out: "X9(0)"
        // becomes "X".
        --out;
      } else if (out + count - 1 > kExpandedMaskSize) {
        // A repeat that does not fit is not written in part; the text ends with what came before
        // it.
        stopped = true;
        break;
      } else {
        std::memset(text + out, text[out - 1], count - 1);
        out += count - 1;
      }
    }
    // Lands on the ')', which the loop's own step then passes. Without a ')' j equals length and
    // the loop ends.
    i = j;
  }
  layout.mask_length = out;
  // No NUL is added, and mask_length may exceed expanded_size, so a caller with a short buffer
  // must not take the answer as the number of bytes written.
  if (expanded != nullptr) std::memcpy(expanded, text, std::min(out, expanded_size));
  // A mask that was cut off counts every character as data and leaves the numeric places at -1.
  if (stopped) {
    layout.data_length = out;
    return out;
  }
  const bool numeric = field.type == 'n' && !field.special && !field.multiline;
  if (numeric) {
    for (std::size_t i = 0; i < out; ++i) {
      const char c = text[i];
      // The last match wins here and for the decimal point: "$ZZ9.99" gives a zero suppression end
      // of 2 and a decimal point of 4.
      if (c == 'Z' || c == 'z' || c == '$') layout.zero_suppression_end = static_cast<int>(i);
      if (c == '.') layout.decimal_point = static_cast<int>(i);
    }
    // A leading sign goes before a trailing one, and either before CR or DB, which must be in
    // capitals. "ZZ9CR" gives position 3, that of the C.
    if (out > 0 && is_sign(text[0])) {
      layout.sign_position = 0;
    } else if (out > 0 && is_sign(text[out - 1])) {
      layout.sign_position = static_cast<int>(out - 1);
    } else if (out >= 2 && ((text[out - 2] == 'C' && text[out - 1] == 'R') || (text[out - 2] == 'D' && text[out - 1] == 'B'))) {
      layout.sign_position = static_cast<int>(out - 2);
    }
  }
  // Here the data holds the separators too: "MM/DD/YYYY" has 10 data positions with slash dates,
  // but 8 with the other date formats.
  if (field.multiline || (field.date() && field.date_format == kSlashDates)) {
    layout.data_length = out;
    return out;
  }
  std::size_t data = 0;
  for (std::size_t i = 0; i < out; ++i) {
    if (is_data_position(text[i], field.date())) ++data;
  }
  if (numeric) {
    // One '$' in first or second place takes no data, so "$ZZ9.99" has 5 data positions, not 6.
    // Further '$' characters still count.
    if (data > 0 && ((out > 0 && text[0] == '$') || (out > 1 && text[1] == '$'))) --data;
    // A separate sign adds one position whichever form it has, even for the two letters of CR or
    // DB.
    if (layout.sign_position >= 0 && field.separate_sign) ++data;
  }
  layout.data_length = data;
  return out;
}

std::size_t expand_mask_layout(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size,
                               MaskLayout& layout) {
  return expand_mask_layout(current_mask_field(), mask, length, expanded, expanded_size, layout);
}

std::size_t expand_edit_mask(const char* mask, std::size_t length, char* expanded, std::size_t expanded_size) {
  MaskLayout layout;
  return expand_mask_layout(mask, length, expanded, expanded_size, layout);
}

std::int16_t field_data_length() {
  const FieldPlace place = current_field_place();
  return place.own.at == 0 ? std::int16_t{0} : data_length_of(place);
}

int mask_data_length(char mode) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const MaskField field = current_mask_field();
  std::size_t length = 0;
  const char* mask = field_edit_mask(length);
  int data = field.data_length;
  if (is_mask(mask, length)) {
    MaskLayout layout;
    // Only the layout is needed, so no output buffer is passed.
    expand_mask_layout(field, mask, length, nullptr, 0, layout);
    data = static_cast<int>(layout.data_length);
  }
  // The program length overrides both the mask and the field's own length, but only in mode 'p'.
  if (mode == 'p' && field.program_length_given()) data = std::max<int>(field.program_length, 0);
  return data;
}

char fill_character(const MaskField& field) {
  if (field.fill != 0) return static_cast<char>(field.fill);
  return field.numeric() || field.date() ? '0' : ' ';
}

char fill_character() { return fill_character(current_mask_field()); }

void count_date_letters_in(const char* mask, std::size_t length, std::int16_t* months, std::int16_t* days,
                           std::int16_t* years) {
  std::int16_t m = 0, d = 0, y = 0;
  // The data length is raised to at least 0 before the cast, as a negative value would turn into a
  // huge unsigned one and lift the limit.
  const std::size_t n = mask == nullptr ? 0 : std::min<std::size_t>(length, static_cast<std::size_t>(std::max<std::int16_t>(field_data_length(), 0)));
  for (std::size_t i = 0; i < n; ++i) {
    switch (mask_upper(mask[i])) {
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
  // strnlen stops at a NUL, so a mask shorter than the data length is not read past its end.
  count_date_letters_in(mask, mask == nullptr ? 0 : strnlen(mask, n), months, days, years);
}

// With 2 month, 2 day and 4 year letters, the second D (k = 1) lies at 1 for day first, 3 for
// month first, 4 for slash dates and 7 in the default order of year, month, day. The added 1 and 2
// step over the slashes in the data.
int date_letter_offset(char letter, int k, const DateLetters& letters, std::uint8_t date_format) {
  const int m = letters.months, d = letters.days, y = letters.years;
  const char upper = mask_upper(letter);
  switch (date_format) {
    case kDayFirst:
      return upper == 'M' ? d + k : upper == 'D' ? k : upper == 'Y' ? m + d + k : k;
    case kMonthFirst:
      return upper == 'M' ? k : upper == 'D' ? m + k : upper == 'Y' ? m + d + k : k;
    case kSlashDates:
      return upper == 'M' ? k : upper == 'D' ? m + 1 + k : upper == 'Y' ? m + d + 2 + k : k;
    default:
      return upper == 'M' ? y + k : upper == 'D' ? y + m + k : k;
  }
}

// The caller must pass a position inside the expanded mask. In "MM/DD/YY" position 4 is the second
// D, so k is 1.
int date_data_offset(const char* expanded, std::size_t position, const DateLetters& letters,
                     std::uint8_t date_format) {
  const char c = expanded[position];
  // The same character only: a mask that mixes 'm' and 'M' counts them apart.
  const int k = static_cast<int>(std::count(expanded, expanded + position, c));
  return date_letter_offset(c, k, letters, date_format);
}

// Reads the whole current field for its date format on each call; a loop over positions can read
// it once and use the other overload.
int date_data_offset(const char* expanded, std::size_t position, int months, int days, int years) {
  return date_data_offset(expanded, position, DateLetters{months, days, years}, current_mask_field().date_format);
}

int get_century_pivot(std::int16_t* pivot) {
  const std::int16_t century = option_century();
  // -2 means that no pivot is set, and *pivot is then left as it was.
  if (century == -2) return 0;
  if (pivot != nullptr) *pivot = century;
  return 1;
}

}  // namespace wdx
