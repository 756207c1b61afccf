// The overpunched trailing sign in its three variants. Negative forms of a last digit:
//   letters:   '}' for 0, 'J'..'R' for 1..9 (read also: '{', 'A'..'I' positive; in the letter
//              variant '+' positive 0 and '-' negative 0)
//   ASCII:     the digit with value bit 64 set ('p'..'y')
//   minus 16:  the digit less 16 (blank, '!'..')')
#include "runtime/text/trailing_sign.h"

#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"

namespace wdx {

namespace {

constexpr char kProgramData = 'p';
constexpr int kPositive = 0, kNegative = -1;
constexpr char kMinusShift = 16;
constexpr char kAsciiBit = 64;
// '1' + 25 is 'J' and '9' + 25 is 'R'. '0' + 25 would be 'I', the letter for a positive 9, so zero
// needs its own case when encoding.
constexpr char kLetterShift = 'J' - '1';  // 25

enum class Form { letters, letters_with_plus_minus, ascii, minus_16 };

// The mode is tested first, so the variant and the ?EBC option have no effect on data other than
// 'p'.
Form form_of(char mode) {
  if (mode != kProgramData) return Form::minus_16;
  switch (sign_variant()) {
    case SignVariant::selectable: return option_ebc_letters() ? Form::letters : Form::ascii;
    case SignVariant::letters: return Form::letters_with_plus_minus;
    case SignVariant::plain: break;
  }
  return Form::minus_16;
}

int decode_letter(char& c, bool plus_minus) {
  if (c == '{' || (plus_minus && c == '+')) {
    c = '0';
    return kPositive;
  }
  if (c == '}' || (plus_minus && c == '-')) {
    c = '0';
    return kNegative;
  }
  if (c >= 'A' && c <= 'I') {
    c = static_cast<char>('1' + (c - 'A'));
    return kPositive;
  }
  if (c >= 'J' && c <= 'R') {
    c = static_cast<char>('1' + (c - 'J'));
    return kNegative;
  }
  // A plain digit ends here, unchanged and positive, as does any character without a sign form.
  return kPositive;
}

}  // namespace

// The variant is looked up at each encode or decode, so data written under one variant must be
// read before another is set.
SignVariant sign_variant() { return config_state().product.sign_variant; }
void set_sign_variant(SignVariant variant) { config_state().product.sign_variant = variant; }

int decode_trailing_sign(char* digits, std::size_t length, char mode) {
  if (digits == nullptr || length == 0) return kPositive;
  char& last = digits[length - 1];
  switch (form_of(mode)) {
    case Form::letters: return decode_letter(last, false);
    case Form::letters_with_plus_minus: return decode_letter(last, true);
    case Form::ascii:
      // '0' is 48 and its negative form 'p' is 112, so clearing the bit restores the digit.
      if ((last & kAsciiBit) == 0) return kPositive;
      last = static_cast<char>(last & ~kAsciiBit);
      return kNegative;
    case Form::minus_16:
      // The negative forms lie from blank (32) to ')' (41), below '0' (48); adding 16 to ')' gives
      // '9'.
      if (last >= '0') return kPositive;
      last = static_cast<char>(last + kMinusShift);
      return kNegative;
  }
  return kPositive;
}

int encode_trailing_sign(char* digits, std::size_t length, char mode, bool negative) {
  if (!negative || digits == nullptr || length == 0) return 0;
  char& last = digits[length - 1];
  switch (form_of(mode)) {
    case Form::letters:
      last = last == '0' ? '}' : static_cast<char>(last + kLetterShift);
      break;
    case Form::letters_with_plus_minus:
      if (last == '0') last = '}';
      else if (last >= '1' && last <= '9') last = static_cast<char>(last + kLetterShift);
      break;
    case Form::ascii: last = static_cast<char>(last | kAsciiBit); break;
    case Form::minus_16: last = static_cast<char>(last - kMinusShift); break;
  }
  return 0;
}

}  // namespace wdx
