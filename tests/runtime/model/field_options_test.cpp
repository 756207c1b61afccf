// Field services that follow options read before the first window opens: the blanking of a
// four-digit year under ?CEN and the double-byte lead-byte test under ?DBY. A process of its own.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "runtime/model/field_definitions.h"
#include "runtime/model/field_records.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

// GoogleTest runs an environment's SetUp before the first test's own SetUp, so both options are in
// place before a test fixture can open a panel or window.
class CenturyAndDoubleBytes : public ::testing::Environment {
 public:
  void SetUp() override {
    test::set_option("CEN", "50");
    test::set_option("DBY", "1");
  }
};
// Registration happens during static initialisation, ahead of the test run. GoogleTest takes
// ownership of the object, so it must not be deleted here.
const ::testing::Environment* const kOptions = ::testing::AddGlobalTestEnvironment(new CenturyAndDoubleBytes);

struct YearCase {
  const char* what;
  std::string mask, text;
  std::size_t position;
  int answer;
  std::string after;
};

class YearBlanking : public test::ItemPanel, public ::testing::WithParamInterface<YearCase> {};

TEST_P(YearBlanking, BlanksFourYearCharactersOnlyWhereTheTextHoldsThem) {
  const YearCase c = GetParam();
  test::FieldDef field;
  field.attributes[30] = 'd';
  field.maximum_length = static_cast<std::int16_t>(c.mask.size());
  field.texts[0] = c.mask;
  ASSERT_EQ(put(field), 0);
  ASSERT_EQ(select_field(1), 0);
  std::string text = c.text + "#";  // the byte behind the text is never written
  // The length passed leaves out the added "#". With "01/02/20" and position 6 just two characters
  // remain, fewer than the four to blank, so the answer is 0 and the text stays as it was.
  EXPECT_EQ(blank_year_at_position(text.data(), c.text.size(), c.position), c.answer) << c.what;
  EXPECT_EQ(text, c.after + "#") << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Dates, YearBlanking,
    ::testing::Values(YearCase{"start of a four-digit year", "DD/MM/YYYY", "01/02/2024", 6, 1, "01/02/    "},
                      YearCase{"inside the year", "DD/MM/YYYY", "01/02/2024", 7, 0, "01/02/2024"},
                      YearCase{"not a year", "DD/MM/YYYY", "01/02/2024", 0, 0, "01/02/2024"},
                      YearCase{"a text too short for the year", "DD/MM/YYYY", "01/02/20", 6, 0, "01/02/20"},
                      YearCase{"a two-digit year", "DD/MM/YY", "01/02/24", 6, 0, "01/02/24"},
                      YearCase{"year first", "YYYYMMDD", "20240102", 0, 1, "    0102"}));

// The literal is split because a hex escape takes as many hex digits as follow it, so "\x81b"
// would be read as a single escape.
TEST(LeadByte, IsTheByteBeforeThePositionFrom128On) {
  const std::string text = "a\x81" "b\x7F";
  EXPECT_EQ(is_lead_byte(text.data(), 0), 0);
  EXPECT_EQ(is_lead_byte(text.data(), 1), 0);
  // Position 2 looks at byte 1, which is 0x81 or 129, and answers 1. Position 4 looks at byte 3,
  // 0x7F or 127, one below the limit. Position 0 has no byte before it, and a null text answers 0.
  EXPECT_EQ(is_lead_byte(text.data(), 2), 1);
  EXPECT_EQ(is_lead_byte(text.data(), 4), 0);
  EXPECT_EQ(is_lead_byte(nullptr, 2), 0);
}

}  // namespace
}  // namespace wdx
