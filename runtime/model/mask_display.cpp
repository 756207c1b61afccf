// Display formatting: a field's value merged into its edit mask, right-aligned for numbers and
// right-justified fields, left-aligned (through the date offsets) otherwise, then zero
// suppression, the floating currency and sign, blank-if-zero and the locale's decimal and
// thousands characters.
#include "runtime/model/mask_display.h"

#include <algorithm>
#include <cstring>

#include "runtime/model/edit_mask.h"
#include "runtime/model/mask_facts.h"
#include "runtime/model/field_record.h"
#include "runtime/text/trailing_sign.h"
#include "runtime/text/codepage.h"
#include "runtime/text/text_services.h"

namespace wdx {

namespace {

constexpr char kBlank = ' ';
constexpr char kProgramData = 'p';
constexpr std::size_t kSize = kExpandedMaskSize;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_nonzero_digit(char c) { return c >= '1' && c <= '9'; }

// Copies what fits and answers that count; no terminating zero is added.
std::size_t copy_out(const char* text, std::size_t length, char* out, std::size_t room) {
  const std::size_t n = std::min(length, room);
  if (n != 0) std::memcpy(out, text, n);
  return n;
}

// The data positions right of the mask's decimal point.
int decimal_places(const char* mask, const MaskLayout& layout, bool date) {
  if (layout.decimal_point < 0) return 0;
  int places = 0;
  for (std::size_t i = static_cast<std::size_t>(layout.decimal_point) + 1; i < layout.mask_length; ++i) {
    if (is_data_position(mask[i], date)) ++places;
  }
  return places;
}

// Holds references and pointers to the caller's locals, so it must not outlive the formatting
// call. The merges write only data positions of out, which starts as a copy of the mask, so
// literals stay in place.
struct Merge {
  const MaskField& field;
  const char* mask;  // expanded
  MaskLayout& layout;  // a leading sign floats: its position moves
  const char* data;  // the working copy
  std::size_t used;  // data characters that count
  std::size_t filled;  // the working copy's bytes that are set; blanks beyond
  char fill;
  char* out;
};

// Walks mask and data from their right ends, so surplus leading characters are dropped and missing
// ones become the fill character.
void merge_right(Merge& m, char mode) {
  std::size_t used = m.used;
  std::size_t blank_places = 0;
  if (mode == kProgramData && m.field.decimals_given()) {
    const int shown = decimal_places(m.mask, m.layout, m.field.date());
    const int given = m.field.decimals;
    // Surplus decimals are cut off, not rounded: 12345 with three decimals given and two shown
    // merges as 1234, giving 12.34. The min keeps the unsigned count from wrapping below zero.
    if (shown < given) used -= std::min(used, static_cast<std::size_t>(given - shown));
    // With fewer decimals given than shown, the rightmost places take the fill character, so the
    // value's digits stay aligned to the decimal point.
    if (shown > given) blank_places = static_cast<std::size_t>(shown - given);
  }
  for (std::size_t i = m.layout.mask_length; i-- > 0;) {
    if (!is_data_position(m.mask[i], m.field.date())) continue;
    if (blank_places > 0) {
      --blank_places;
      m.out[i] = m.fill;
    } else if (used > 0) {
      const char c = m.data[--used];
      m.out[i] = c == kBlank ? m.fill : c;
    } else {
      m.out[i] = m.fill;
    }
  }
}

void merge_left(Merge& m) {
  std::size_t taken = 0;
  DateLetters letters;
  if (m.field.date()) {
    std::int16_t months = 0, days = 0, years = 0;
    count_date_letters_in(m.mask, m.layout.mask_length, &months, &days, &years);
    letters = {months, days, years};
  }
  for (std::size_t i = 0; i < m.layout.mask_length; ++i) {
    if (!is_data_position(m.mask[i], m.field.date())) continue;
    char c = m.fill;
    // For a date, taken only counts positions served; the character itself is found through the
    // date offset, because mask order and data order can differ.
    if (taken < m.used) {
      const std::size_t at = m.field.date()
                                 ? static_cast<std::size_t>(date_data_offset(m.mask, i, letters, m.field.date_format))
                                 : taken;
      // The offset can lie beyond the used characters, so it is checked against the bytes that
      // were set. A negative offset turns into a huge unsigned one and also reads as blank.
      c = at < m.filled ? m.data[at] : kBlank;
    }
    m.out[i] = c == kBlank ? m.fill : c;
    ++taken;
  }
}

// Blanks the leading zeros and literals up to the zero-suppression end; the currency sign and a
// leading sign float to the first digit shown.
void suppress_zeros(const Merge& m, bool floating_currency) {
  const int end = m.layout.zero_suppression_end;
  char floating_sign = 0;
  // Without a nonzero digit in the range, the float stops just behind it and everything up to the
  // end is blanked.
  int stop = end + 1;
  for (int i = 0; i <= end; ++i) {
    const char c = m.out[i];
    if (is_nonzero_digit(c)) {
      stop = i;
      // The first nonzero digit may lie behind the decimal point, which the loop has already
      // blanked along with the zeros after it. They are put back, so 000.05 shows as .05 with
      // three blanks before it.
      if (m.layout.decimal_point >= 0 && m.layout.decimal_point < stop) {
        m.out[m.layout.decimal_point] = '.';
        for (int j = m.layout.decimal_point + 1; j < stop; ++j) m.out[j] = '0';
      }
      break;
    }
    if (c == '-' || c == '+') floating_sign = c;
    m.out[i] = kBlank;
  }
  // The currency sign takes the place left of the first digit and a leading sign the place left of
  // that: -$00123 becomes -$123 behind two blanks.
  if (floating_currency) {
    if (stop > 0) --stop;
    m.out[stop] = '$';
  }
  if (m.layout.sign_position == 0) {
    if (stop > 0) --stop;
    // The new position is stored in the shared layout because show_sign looks for the sign there
    // afterwards.
    m.layout.sign_position = stop;
    m.out[stop] = floating_sign;
  }
}

// A negative value turns a plus into a minus and leaves other sign characters as the mask has
// them. Otherwise a plus stays and the rest are blanked, including the second character of a sign
// starting with C or D.
void show_sign(const Merge& m, bool negative) {
  const std::size_t at = static_cast<std::size_t>(m.layout.sign_position);
  char& place = m.out[at];
  if (negative) {
    if (place == '+') place = '-';
    return;
  }
  if (place == '+') return;
  const bool letters = place == 'C' || place == 'D';
  place = kBlank;
  if (letters && at + 1 < m.layout.mask_length) m.out[at + 1] = kBlank;
}

void use_locale_separators(const MaskField& field, char* out, std::size_t length) {
  if (field.decimal_char == '.' && field.thousands_char == ',') return;
  // Both characters are exchanged in one pass, so swapped separators are not converted twice:
  // 1,234.56 becomes 1.234,56.
  for (std::size_t i = 0; i < length; ++i) {
    if (out[i] == ',') {
      out[i] = field.thousands_char;
    } else if (out[i] == '.') {
      out[i] = field.decimal_char;
    }
  }
}

}  // namespace

std::size_t format_for_display(const char* value, std::size_t length, char mode, char* out, std::size_t room) {
  if (out == nullptr || room == 0) return 0;
  return format_for_display(current_mask_facts(), value, length, mode, out, room);
}

std::size_t format_for_display(const MaskFacts& facts, const char* value, std::size_t length, char mode, char* out,
                               std::size_t room) {
  if (out == nullptr || room == 0) return 0;
  // At most kSize bytes are blanked; a larger buffer keeps its remaining bytes.
  std::memset(out, kBlank, std::min(room, kSize));
  const MaskField& field = facts.field;
  // These cases bypass the mask: the value is copied as far as it fits, converted first when it is
  // program data.
  const bool unformatted = !facts.masked || (mode == kProgramData && !field.format_numerics) ||
                           field.multiline || field.control_kind == field_kind::kPicture;
  if (unformatted) {
    if (value == nullptr) return 0;
    const std::size_t n = std::min(length, room);
    if (mode == kProgramData) {
      oem_to_ansi(n, value, out);
    } else {
      copy_out(value, n, out, room);
    }
    return n;
  }

  const char* mask = facts.expanded;
  MaskLayout layout = facts.layout;
  const bool numeric_or_date = field.numeric() || field.date();
  // An empty numeric or date value is shown as blanks over the mask's length instead of fill
  // characters. The null and length tests must precede the read of the first character.
  if ((!field.initialize_numerics || field.initialize == 'n') && numeric_or_date &&
      (value == nullptr || length == 0 || value[0] == kBlank)) {
    return std::min(layout.mask_length, room);
  }

  char shown[kSize];
  std::memcpy(shown, mask, layout.mask_length);
  std::size_t used = std::min(length, kSize);
  // Surplus characters are cut at the right end unless a program length is given; then they stay,
  // and a right merge can still drop surplus decimals from them.
  if (used > layout.data_length && !field.program_length_given()) used = layout.data_length;
  const bool floating_currency =
      layout.zero_suppression_end != -1 && (mask[0] == '$' || (layout.mask_length > 1 && mask[1] == '$'));

  // The working copy: the caller's value (perhaps the panel's own initial value) stays as it is.
  // Only the part the merge reads is blanked; a date's letters may read past the value.
  char work[kSize];
  const std::size_t filled = std::min(kSize, std::max(layout.mask_length, used));
  std::memset(work, kBlank, filled);
  if (value == nullptr) {
    used = 0;
  } else if (mode == kProgramData) {
    oem_to_ansi(used, value, work);
  } else {
    std::memcpy(work, value, used);
  }
  bool negative = false;
  // The sign is taken off before the merge because it has its own place in the mask. A separate
  // sign is the last character, so 123- in a four-character value leaves 123 and sets negative.
  if (layout.sign_position >= 0 && used > 0) {
    if (field.separate_sign && used >= layout.data_length) {
      negative = work[used - 1] == '-';
      --used;
    } else {
      negative = decode_trailing_sign(work, used, mode) == -1;
    }
  }

  const bool numeric = field.numeric() && !facts.begins_alphanumeric();
  Merge merge{field, mask, layout, work, used, filled, fill_character(field), shown};
  if ((field.justify == 'r' || field.justify == 's' || numeric) && !field.special) {
    // The mask has no place for a sign here, so the decoded answer is dropped and negative stays
    // false.
    if (numeric && layout.sign_position < 0 && used > 0 && !is_digit(work[used - 1])) {
      decode_trailing_sign(work, used, mode);
    }
    merge_right(merge, mode);
  } else {
    merge_left(merge);
  }
  // The order matters: suppression may move the sign before show_sign uses its position, and the
  // zero test comes after both so that a blanked field also loses its currency and sign.
  if (layout.zero_suppression_end != -1) suppress_zeros(merge, floating_currency);
  if (layout.sign_position >= 0) show_sign(merge, negative);
  if (numeric_or_date && field.blank_if_zero &&
      std::none_of(shown, shown + layout.mask_length, is_nonzero_digit)) {
    std::memset(shown, kBlank, layout.mask_length);
  }
  // Separators are exchanged only after suppression, which writes a plain decimal point itself.
  // Left justifying comes last because it shifts the text away from the layout's positions.
  if (field.numeric()) {
    use_locale_separators(field, shown, layout.mask_length);
    if (field.justify == 'l') left_justify_text(shown, layout.mask_length);
  }
  return copy_out(shown, layout.mask_length, out, room);
}

}  // namespace wdx
