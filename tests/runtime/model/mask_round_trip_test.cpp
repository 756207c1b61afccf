// Parsing the display text of a value gives the value back, for values within the mask's
// digits and scale.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/runtime/model/mask_field.h"

namespace wdx::test {
namespace {

struct RoundTripCase {
  MaskSetting field;
  int digits;       // of the data, the sign not counted
  bool negatives;   // the data ends in a separate sign
};

const RoundTripCase kMasks[] = {
    {{"ZZ9.99", 'n'}, 5, false},
    {{"9(5)", 'n'}, 5, false},
    {{"ZZZ.ZZ", 'n'}, 5, false},
    {{"$ZZ,ZZ9.99", 'n'}, 7, false},
    {{"Z,ZZ9.99", 'n', 0, false, true}, 6, false},
    {{"-Z,ZZ9.99", 'n', 0, true}, 6, true},
    {{"+ZZ9", 'n', 0, true}, 3, true},
    {{"ZZ9.99CR", 'n', 0, true}, 5, true},
    {{"ZZZZ9-", 'n', 0, true}, 5, true},
    {{"ZZ9.99", 'n', 0, false, false, 'l'}, 5, false},
    {{"ZZ9.99", 'n', 0, false, false, 0, 0, true}, 5, false},
};

class MaskRoundTrip : public MaskFieldTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(MaskRoundTrip, ParsingTheDisplayGivesTheValueBack) {
  const RoundTripCase& c = GetParam();
  use_field(c.field);
  std::mt19937 random(20261227);
  std::uniform_int_distribution<int> digit(0, 9), width(0, c.digits);
  for (int n = 0; n < 400; ++n) {
    // Values of every size: leading zeros up to the whole width.
    std::string data(static_cast<std::size_t>(c.digits), '0');
    for (int i = c.digits - width(random); i < c.digits; ++i) data[static_cast<std::size_t>(i)] = static_cast<char>('0' + digit(random));
    if (c.negatives) {
      const bool zero = data.find_first_not_of('0') == std::string::npos;
      data += zero || digit(random) < 5 ? '+' : '-';
    }
    const std::string display = shown(data);
    EXPECT_EQ(parsed(display, 'v'), (Parsed{static_cast<int>(data.size()), data})) << c.field.mask << ": \"" << display << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(Masks, MaskRoundTrip, ::testing::ValuesIn(kMasks));

}  // namespace
}  // namespace wdx::test
