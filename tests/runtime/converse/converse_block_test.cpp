// The converse block's parts as its length list places them, and reads that stay inside the
// lengths the caller gave.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_split.h"
#include "runtime/model/runtime_context.h"

namespace wdx {
namespace {

namespace cn = converse_names;
namespace cd = converse_data;

// A block with the list words given (from word 0, L) and room behind them; every byte of the
// areas is 0x55 so that a read beyond an area would see a non-zero byte.
std::vector<std::uint8_t> converse_block(const std::vector<std::uint16_t>& list, std::size_t room = 400) {
  std::vector<std::uint8_t> block(2 + room, 0x55);
  put_u16le(block.data(), 0);
  for (std::size_t i = 0; i < list.size(); ++i) put_u16le(block.data() + 2 + 2 * i, list[i]);
  return block;
}

class ConverseSplit : public ::testing::Test {
 protected:
  void TearDown() override { runtime_context().converse = ConversePointers{}; }
  static const ConversePointers& pointers() { return runtime_context().converse; }
};

TEST_F(ConverseSplit, TheAreasFollowTheListAndTheNamesFollowTheBinaryLength) {
  struct Case {
    std::vector<std::uint16_t> list;
    std::ptrdiff_t data, names;  // block offsets
    std::uint16_t data_length, names_length;
  };
  const Case cases[] = {
      {{6, 40, 122}, 8, 48, 40, 122},
      {{38, 40, 122, 6, 2, 10, 0, 0, 0, 0}, 40, 80, 40, 122},
      {{6, 30, 104}, 8, 38, 30, 104},  // a shorter binary area moves the names
      {{4, 40}, 6, 46, 40, 0},         // the list does not reach the names length
      {{2}, 4, 4, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block = converse_block(c.list);
    ASSERT_EQ(split_converse_block(block.data()), 0);
    EXPECT_EQ(pointers().length_list, block.data() + 2);
    EXPECT_EQ(pointers().data - block.data(), c.data) << c.list[0];
    EXPECT_EQ(pointers().names - block.data(), c.names) << c.list[0];
    EXPECT_EQ(pointers().data_length, c.data_length);
    EXPECT_EQ(pointers().names_length, c.names_length);
  }
}

TEST_F(ConverseSplit, ConversePanelFindsItsPositionAndOptionsBehindTheNames) {
  std::vector<std::uint8_t> block = converse_block({38, 40, 122, 6, 2, 10, 0, 0, 0, 0});
  put_i16le(block.data() + 40 + 40 + 122 + 2, 7);  // the position's row
  block[40 + 40 + 122 + 6] = 'y';
  ASSERT_EQ(split_converse_block(block.data()), 0);
  EXPECT_EQ(pointers().position_area().get<converse_position::Row>(), 7);
  EXPECT_EQ(pointers().options_area().get<converse_options::Open>(), 'y');
  // converse's list names neither part.
  std::vector<std::uint8_t> plain = converse_block({6, 40, 122});
  ASSERT_EQ(split_converse_block(plain.data()), 0);
  EXPECT_EQ(pointers().position, nullptr);
  EXPECT_EQ(pointers().options, nullptr);
}

// The time-out at names byte 105, the modified mark at 104 and the child panel at 106 read as
// 0 unless the names area reaches them; writes there are dropped.
TEST_F(ConverseSplit, ANamesByteIsReadOnlyWhenTheAreaReachesIt) {
  struct Case {
    std::uint16_t names_length;
    bool has_modified, has_time_out, has_child;
  };
  const Case cases[] = {
      {103, false, false, false}, {104, false, false, false}, {105, true, false, false},
      {106, true, true, false},   {113, true, true, false},   {114, true, true, true},
      {122, true, true, true},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block = converse_block({6, 40, c.names_length});
    std::uint8_t* names = block.data() + 8 + 40;
    names[cn::Modified::offset] = 'y';
    names[cn::TimeOutSeconds::offset] = 9;
    ASSERT_EQ(split_converse_block(block.data()), 0);
    const ConverseArea area = pointers().names_area();
    EXPECT_EQ(area.get<cn::WaitMode>(), c.names_length > 102 ? 0x55 : 0) << c.names_length;
    EXPECT_EQ(area.get<cn::Modified>(), c.has_modified ? 'y' : 0) << c.names_length;
    EXPECT_EQ(area.get<cn::TimeOutSeconds>(), c.has_time_out ? 9 : 0) << c.names_length;
    EXPECT_EQ(area.bytes<cn::ChildPanel>() != nullptr, c.has_child) << c.names_length;
    area.put<cn::TimeOutSeconds>(1);
    EXPECT_EQ(names[cn::TimeOutSeconds::offset], c.has_time_out ? 1 : 9) << c.names_length;
  }
}

TEST_F(ConverseSplit, ABlockOfKnownExtentCutsItsAreasToIt) {
  std::vector<std::uint8_t> block = converse_block({6, 40, 122}, 6 + 40 + 100);
  ASSERT_EQ(split_converse_block(block.data(), block.size()), 0);
  EXPECT_EQ(pointers().data_length, 40);
  EXPECT_EQ(pointers().names_length, 100);
  EXPECT_EQ(pointers().names_area().get<cn::TimeOutSeconds>(), 0);
  // An area that starts beyond the extent is none; a list word beyond it reads as 0.
  std::vector<std::uint8_t> short_block = converse_block({60, 40, 122}, 30);
  ASSERT_EQ(split_converse_block(short_block.data(), short_block.size()), 0);
  EXPECT_EQ(pointers().data, nullptr);
  EXPECT_EQ(pointers().names, nullptr);
  ASSERT_EQ(split_converse_block(short_block.data(), 5), 0);
  EXPECT_EQ(pointers().data_length, 0);
  EXPECT_EQ(split_converse_block(nullptr), 0);
  EXPECT_EQ(pointers(), ConversePointers{});
}

TEST_F(ConverseSplit, AShortDataAreaAnswersZeroBeyondItsLength) {
  std::vector<std::uint8_t> block = converse_block({6, 20, 122});
  ASSERT_EQ(split_converse_block(block.data()), 0);
  const ConverseArea data = pointers().data_area();
  EXPECT_EQ(data.get<cd::EndingValue>(), 0x5555);   // word 9 ends at 20
  EXPECT_EQ(data.get<cd::ModeFlags>(), 0);           // word 10 lies beyond
  data.put<cd::CursorRow>(3);
  EXPECT_EQ(get_u16le(block.data() + 8 + cd::CursorRow::offset), 0x5555);
}

TEST(ConverseActionWord, AFailedValidationOfASwitchKeepsTheOtherBits) {
  namespace ca = converse_action;
  EXPECT_EQ(ca::as_validation_failure(0x46B), 0x474);
  EXPECT_EQ(ca::as_validation_failure(0xC6B), 0xC74);
  EXPECT_EQ(ca::code_of(ca::as_validation_failure(0x46B)), ca::kValidationFailed);
  EXPECT_TRUE(ca::ends(0x474));
}

}  // namespace
}  // namespace wdx
