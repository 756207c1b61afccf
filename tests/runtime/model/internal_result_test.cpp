// A result above 255 through the internal entry: only its low byte reaches the caller's block,
// the whole of it stays the last internal result.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using InternalResult = test::ItemPanel;

TEST_F(InternalResult, AFieldCountOf258KeepsTheSecondByteOfTheBlock) {
  for (std::int16_t row = 1; row <= 258; ++row) {
    test::FieldDef field;
    field.row = row;
    ASSERT_EQ(put(field), 0) << "row " << row;
  }
  std::vector<std::uint8_t> block = {0x00, 0x5A, 0, 0};
  EXPECT_EQ(call_api_internal(138, block.data()), 258);
  EXPECT_EQ(block[0], 2);
  EXPECT_EQ(block[1], 0x5A);
  EXPECT_EQ(dispatcher_state().last_internal_result, 258);
}

}  // namespace
}  // namespace wdx
