// The overpunched trailing sign per variant and mode, both ways.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "runtime/common/build_config.h"
#include "runtime/config/config_state.h"
#include "runtime/text/trailing_sign.h"

namespace wdx {
namespace {

// The variant and the letters option are state of the whole process. Each test sets them through
// use, then converts through encoded and decoded, which work on their own copies of the digits;
// TearDown puts back what was in force before the test.
class TrailingSign : public ::testing::Test {
 protected:
  void TearDown() override {
    set_sign_variant(kept_variant_);
    config_state().options.ebc_letters = kept_ebc_;
  }
  static void use(SignVariant variant, bool ebc_letters = false) {
    set_sign_variant(variant);
    config_state().options.ebc_letters = ebc_letters;
  }
  // The digits come by value because the conversion rewrites the last character in place; the
  // changed copy is the result. The return code is expected to be 0 even where nothing could be
  // converted.
  static std::string encoded(std::string digits, char mode, bool negative = true) {
    EXPECT_EQ(encode_trailing_sign(digits.data(), digits.size(), mode, negative), 0);
    return digits;
  }
  // The sign and the digits as decoded.
  static std::pair<int, std::string> decoded(std::string digits, char mode) {
    // The sign is -1 for a negative form and 0 for everything else, also for a last character that
    // is not recognised. Decoding puts the plain digit back into digits, so the pair is built
    // afterwards.
    const int sign = decode_trailing_sign(digits.data(), digits.size(), mode);
    return {sign, digits};
  }

 private:
  // These initialisers run when the fixture is constructed, before the test body can call use. The
  // option is kept as an optional so that "not yet read" is restored as such.
  SignVariant kept_variant_ = sign_variant();
  std::optional<bool> kept_ebc_ = config_state().options.ebc_letters;
};

TEST_F(TrailingSign, DeliverableDefault) {
  // A newly made ProductState is asked, not the running one, whose variant the other tests change.
  EXPECT_EQ(SignVariant{ProductState{}.sign_variant}, kLibraryBuild ? SignVariant::selectable : SignVariant::plain);
}

// The two strings run in parallel: negative[i] is the overpunched form of digits[i].
struct EncodeCase {
  SignVariant variant;
  bool ebc_letters;
  char mode;
  const char* digits;
  const char* negative;
};

TEST_F(TrailingSign, NegativeFormsOfEveryDigit) {
  // The option counts only for the selectable variant in mode 'p': letters gives "}JKLMNOPQR" with
  // it off, and plain gives its own form with it on. The non-letter forms are fixed distances from
  // the digit: '3' (0x33) becomes 's' (0x73) in one and '#' (0x23) in the other.
  const EncodeCase cases[] = {
      {SignVariant::selectable, true, 'p', "0123456789", "}JKLMNOPQR"},
      {SignVariant::selectable, false, 'p', "0123456789", "pqrstuvwxy"},
      {SignVariant::selectable, true, 'n', "0123456789", " !\"#$%&'()"},
      {SignVariant::letters, false, 'p', "0123456789", "}JKLMNOPQR"},
      {SignVariant::letters, true, 'x', "0123456789", " !\"#$%&'()"},
      {SignVariant::plain, true, 'p', "0123456789", " !\"#$%&'()"},
      {SignVariant::plain, false, 'n', "0123456789", " !\"#$%&'()"},
  };
  for (const EncodeCase& c : cases) {
    use(c.variant, c.ebc_letters);
    for (int i = 0; i < 10; ++i) {
      const std::string digit(1, c.digits[i]);
      const std::string negative(1, c.negative[i]);
      SCOPED_TRACE(testing::Message() << int(c.variant) << c.ebc_letters << c.mode << " digit " << digit);
      // The leading "1" shows that only the last character changes. The four checks cover encoding
      // a negative and a positive number and decoding both results again.
      EXPECT_EQ(encoded("1" + digit, c.mode), "1" + negative);
      EXPECT_EQ(encoded("1" + digit, c.mode, false), "1" + digit);
      EXPECT_EQ(decoded("1" + negative, c.mode), std::make_pair(-1, "1" + digit));
      EXPECT_EQ(decoded("1" + digit, c.mode), std::make_pair(0, "1" + digit));
    }
  }
}

TEST_F(TrailingSign, MinusOneHundredTwentyThree) {
  use(SignVariant::selectable, true);
  EXPECT_EQ(encoded("123", 'p'), "12L");
  EXPECT_EQ(encoded("123", 'n'), "12#");
  use(SignVariant::selectable, false);
  EXPECT_EQ(encoded("123", 'p'), "12s");
  use(SignVariant::plain);
  EXPECT_EQ(encoded("5", 'p'), "%");
  // The plain variant gives the same character whatever the mode, and a single digit carries the
  // sign itself: '5' (0x35) becomes '%' (0x25).
  EXPECT_EQ(encoded("5", 'z'), "%");
}

TEST_F(TrailingSign, LetterFormsReadAsPositiveAndPlusMinus) {
  use(SignVariant::letters);
  // A bare '-' or '+' stands for a last digit of 0 with that sign, so "10-" reads as minus 100.
  // '{' is a positive 0 and 'C' a positive 3, while 'Z' is outside the letters and stays.
  EXPECT_EQ(decoded("10-", 'p'), std::make_pair(-1, std::string("100")));
  EXPECT_EQ(decoded("10+", 'p'), std::make_pair(0, std::string("100")));
  EXPECT_EQ(decoded("1{", 'p'), std::make_pair(0, std::string("10")));
  EXPECT_EQ(decoded("1C", 'p'), std::make_pair(0, std::string("13")));
  EXPECT_EQ(decoded("1Z", 'p'), std::make_pair(0, std::string("1Z")));
  // The letter variant leaves a character that is no digit as it is.
  EXPECT_EQ(encoded("1x", 'p'), "1x");
  // The selectable letters read '{' and 'A'..'I' but not '+' and '-'.
  use(SignVariant::selectable, true);
  EXPECT_EQ(decoded("1{", 'p'), std::make_pair(0, std::string("10")));
  EXPECT_EQ(decoded("1I", 'p'), std::make_pair(0, std::string("19")));
  EXPECT_EQ(decoded("10-", 'p'), std::make_pair(0, std::string("10-")));
}

TEST_F(TrailingSign, EbcIsReadOnceFromTheOptions) {
  use(SignVariant::selectable);
  // An empty option makes the next encoding in mode 'p' look it up and store the answer, here
  // false. Later calls then find a value.
  config_state().options.ebc_letters.reset();
  // Not set in the test's environment: the ASCII form, kept.
  EXPECT_EQ(encoded("3", 'p'), "s");
  EXPECT_EQ(config_state().options.ebc_letters, std::optional<bool>(false));
  // The option is not read for the other modes.
  config_state().options.ebc_letters.reset();
  EXPECT_EQ(encoded("3", 'n'), "#");
  EXPECT_FALSE(config_state().options.ebc_letters.has_value());
}

TEST_F(TrailingSign, EmptyDigitsAreLeftAlone) {
  for (const SignVariant variant : {SignVariant::selectable, SignVariant::letters, SignVariant::plain}) {
    use(variant);
    // The character is '-' because the letters variant would read it as a negative 0. With length
    // 0 there is no last character, so neither call may look at it or change it; a null pointer
    // with length 5 is refused likewise.
    char untouched = '-';
    EXPECT_EQ(decode_trailing_sign(&untouched, 0, 'p'), 0);
    EXPECT_EQ(encode_trailing_sign(&untouched, 0, 'p', true), 0);
    EXPECT_EQ(untouched, '-');
    EXPECT_EQ(decode_trailing_sign(nullptr, 5, 'n'), 0);
    EXPECT_EQ(encode_trailing_sign(nullptr, 5, 'n', true), 0);
  }
}

}  // namespace
}  // namespace wdx
