// Date masks: where the date letters' digits lie in the data for each program date format,
// and today's date laid out as a date field's data.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/model/edit_mask.h"
#include "runtime/model/field_values.h"
#include "runtime/model/mask_dates.h"
#include "runtime/text/conversions.h"
#include "tests/runtime/model/mask_field.h"

namespace wdx::test {
namespace {

struct OffsetCase {
  std::uint8_t format;
  std::string offsets;  // the data offset of each position of "MM/DD/YYYY", as digits
};

const OffsetCase kOffsets[] = {
    {0, "450670123"},    // year, month, day (the literal answers its own count)
    {'d', "230014567"},  // day, month, year
    {'m', "010234567"},  // month, day, year
    {'/', "010346789"},  // month/day/year
};

TEST(DateDataOffset, FollowsTheProgramDateFormat) {
  const char mask[] = "MM/DD/YYYY";
  const DateLetters letters{2, 2, 4};
  for (const OffsetCase& c : kOffsets) {
    std::string offsets;
    for (std::size_t i = 0; i < 10; ++i) {
      if (i == 5) continue;  // one literal is enough
      offsets += static_cast<char>('0' + date_data_offset(mask, i, letters, c.format));
    }
    EXPECT_EQ(offsets, c.offsets) << c.format;
  }
}

TEST(DateDataOffset, CountsUpperAndLowerCaseApart) {
  const char mask[] = "MmDDYY";
  const DateLetters letters{2, 2, 2};
  EXPECT_EQ(date_data_offset(mask, 0, letters, 0), 2);
  EXPECT_EQ(date_data_offset(mask, 1, letters, 0), 2);  // the first 'm'
}

using TodayInMask = MaskFieldTest;

TEST_F(TodayInMask, LaysTodayOutAsTheFieldsData) {
  char now[10];
  today_mmddyyyy(now);
  const std::string month(now, 2), day(now + 3, 2), year(now + 6, 4);
  use_field({"MM/DD/YYYY", 'd'});
  EXPECT_EQ(std::string(today_in_mask(), 8), year + month + day);
  use_field({"DD.MM.YY", 'd'});
  EXPECT_EQ(std::string(today_in_mask(), 6), year.substr(2) + month + day);
  use_field({"MM/DD/YYYY", 'd', 0, false, false, 0, 0, false, false, '/'});
  EXPECT_EQ(std::string(today_in_mask(), 10), month + "/" + day + "/" + year);
}

TEST_F(TodayInMask, IsTheInitialValueT) {
  char now[10];
  today_mmddyyyy(now);
  use_field({"MM/DD/YYYY", 'd'}, "t");
  std::size_t length = 0;
  const char* value = field_initial_value(length);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(std::string(value, length), std::string(now + 6, 4) + std::string(now, 2) + std::string(now + 3, 2));
}

}  // namespace
}  // namespace wdx::test
