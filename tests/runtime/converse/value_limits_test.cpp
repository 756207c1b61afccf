// The range and the value list of a field over the parsed data. Each text lies in a buffer of
// its own exact size, so a read beyond what a text holds is caught by the sanitizers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/converse/value_limits.h"

namespace wdx {
namespace {

struct Case {
  const char* what;
  std::string data;
  std::string range;   // text 4: minimum, then maximum
  std::string values;  // text 5
  int message;
};

int verdict(const Case& c) {
  // Empty texts are absent, as the field gives them.
  const std::vector<char> data(c.data.begin(), c.data.end());
  const std::vector<char> range(c.range.begin(), c.range.end());
  const std::vector<char> values(c.values.begin(), c.values.end());
  return check_value_limits(data.data(), data.size(), range.empty() ? nullptr : range.data(), range.size(),
                            values.empty() ? nullptr : values.data(), values.size());
}

TEST(ValueLimits, RangeAndListDecideAsTheTextsHoldThem) {
  using namespace std::string_literals;
  const Case cases[] = {
      {"inside the range", "0050", "00100090", "", 0},
      {"the minimum is in range", "0010", "00100090", "", 0},
      {"the maximum is in range", "0090", "00100090", "", 0},
      {"below the minimum", "0005", "00100090", "", 3},
      {"above the maximum", "0095", "00100090", "", 3},
      {"out of range but listed", "0005", "00100090", "00050100", 0},
      {"out of range and not listed", "0095", "00100090", "00050100", 2},
      {"in range needs no list", "0050", "00100090", "00050100", 0},
      {"a minimum alone: not below", "9999", "0010", "", 0},
      {"a minimum alone: below", "0005", "0010", "", 3},
      {"a NUL minimum leaves the maximum", "0095", "\0\0\0\0" "0090"s, "", 3},
      {"a NUL minimum, not above", "0001", "\0\0\0\0" "0090"s, "", 0},
      {"a NUL maximum counts as none", "9999", "0010\0\0\0\0"s, "", 0},
      // The minimum counts only when text 4 holds r bytes, the maximum only when it holds 2r.
      {"a range shorter than the data", "0005", "00", "", 0},
      {"half a maximum", "9999", "001000", "", 0},
      {"half a maximum, below the minimum", "0005", "001000", "", 3},
      {"undecided range, the list decides", "0007", "00", "0005", 2},
      {"only a list: listed", "BBB", "", "AAABBBCCC", 0},
      {"only a list: not listed", "DDD", "", "AAABBBCCC", 2},
      // The list is walked only over its own length: a partial last entry never matches.
      {"a partial entry", "00  ", "", "000500", 2},
      {"a list shorter than one entry", "0005", "", "00", 2},
      {"a NUL list counts as none", "0095", "00100090", "\0" "0095"s, 3},
      {"nothing to check", "0095", "", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(verdict(c), c.message) << c.what;
}

TEST(ValueLimits, DataOfNoBytesIsNeverCompared) {
  const std::vector<char> list = {'A'};
  EXPECT_EQ(check_value_limits("", 0, nullptr, 0, list.data(), list.size()), 0);
  EXPECT_EQ(check_value_limits(nullptr, 4, nullptr, 0, list.data(), list.size()), 0);
}

}  // namespace
}  // namespace wdx
