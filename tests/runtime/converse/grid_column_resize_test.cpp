// A column border of a grid dragged: the column left of the dragged field takes the change.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_services.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::FieldDef;

class GridColumns : public test::ItemPanel {
 protected:
  void SetUp() override {
    test::ItemPanel::SetUp();
    put_column(1, 1);
    put_column(2, 11);
    put_column(3, 21);
    ConversePointers& converse = runtime_context().converse;
    converse.data = data_.data();
    converse.data_length = static_cast<std::uint16_t>(data_.size());
  }
  void TearDown() override {
    runtime_context().converse = ConversePointers{};
    test::ItemPanel::TearDown();
  }
  void put_column(std::int16_t number, std::int16_t column) {
    FieldDef f;
    f.number = number;
    f.row = 2;
    f.column = column;
    f.width = 100;
    f.named("C" + std::to_string(number));
    ASSERT_EQ(put(f), 0);
  }
  // The field at column 11 (number 2) dragged to a column.
  void drag_to(std::int16_t column, std::int16_t key = converse_key::kFrameReleased, std::int16_t dragged = 2) {
    converse_data::EndingValue::put(data_.data(), dragged);
    converse_data::FieldColumn::put(data_.data(), column);
    resize_grid_column(key);
  }
  std::int16_t width(std::int16_t number) { return test::base_word(get(number), 22); }
  std::array<std::uint8_t, converse_data::kSize> data_{};
};

TEST_F(GridColumns, TheColumnLeftOfTheBorderTakesTheChange) {
  struct Case {
    std::int16_t column, width;
  };
  const Case cases[] = {{14, 130}, {9, 80}, {2, 10}, {1, 10}, {-5, 10}, {11, 100}};
  for (const Case& c : cases) {
    put_column(1, 1);
    drag_to(c.column);
    EXPECT_EQ(width(1), c.width) << "to column " << c.column;
    EXPECT_EQ(width(2), 100);
    EXPECT_EQ(width(3), 100);
  }
}

TEST_F(GridColumns, OtherEventsAndTheFirstColumnChangeNothing) {
  drag_to(14, converse_key::kNextField);
  EXPECT_EQ(width(1), 100);
  drag_to(14, converse_key::kFrameReleased, 1);  // nothing lies left of the first column
  EXPECT_EQ(width(1), 100);
  drag_to(14, converse_key::kFrameReleased, 77);  // no such field
  EXPECT_EQ(width(1), 100);
  runtime_context().converse.data_length = 20;  // too short a data area to hold the column
  drag_to(14);
  EXPECT_EQ(width(1), 100);
}

}  // namespace
}  // namespace wdx
