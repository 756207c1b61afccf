// Dragged fields, static items and groups defined again from a copy of their record, with the
// code-page option set before the first window: the static build translates the texts of every
// put, so the copy's texts must come back as they were stored; and a record that a put could
// not make again is refused before the item is deleted.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/window/drag_frame_state.h"
#include "runtime/window/item_drag_frames.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;

class TranslatingOption : public ::testing::Environment {
 public:
  void SetUp() override { test::set_option("IBM", "1"); }
};
const ::testing::Environment* const kOption = ::testing::AddGlobalTestEnvironment(new TranslatingOption);

constexpr char kUmlaut437 = '\x81';
constexpr std::size_t kRoom = 512;
constexpr std::int16_t kStaticId = 5, kGroupId = 7;

// The inside of a frame dragged by whole cells.
DragMotion moved_by(std::int32_t columns, std::int32_t rows) {
  DragMotion m;
  m.grab = drag_grab::kInside;
  m.down_column = m.down_row = 1;
  m.last_column = 1 + columns;
  m.last_row = 1 + rows;
  return m;
}

class ItemDragApply : public test::ItemPanel {
 protected:
  std::string static_text(std::int16_t id) {
    if (find_static(id, 0, 0, nullptr) == 0) return "(none)";
    const CurrentRecord& item = runtime_context().static_item;
    const std::uint8_t* block = runtime_context().panel.block;
    return std::string(reinterpret_cast<const char*>(block + item.section3), get_u16le(block + item.record + 10));
  }
  std::string group_title(std::int16_t id) {
    if (find_group(id) != 0) return "(none)";
    std::size_t length = 0;
    const char* title = current_group_title(length);
    return std::string(title != nullptr ? title : "", length);
  }
  // A group of 100 x 30 at row 1, column 1.
  static test::GroupDef group() {
    test::GroupDef g;
    g.id = kGroupId;
    g.row = 1;
    g.column = 1;
    g.width = 100;
    g.height = 30;
    return g;
  }
  std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kRoom, 0);
};

// The texts area of field 1's record.
std::string field_texts() {
  const CurrentPanel& panel = runtime_context().panel;
  if (select_field(1) != 0) return "(none)";
  const std::uint8_t* record = panel.block + runtime_context().field.record;
  return std::string(reinterpret_cast<const char*>(panel.block + runtime_context().field.texts), get_u16le(record + 8));
}

TEST_F(ItemDragApply, AMovedFieldsCopyPutsBackTheTextsItHad) {
  test::FieldDef field;
  field.number = 1;
  for (std::size_t k = 0; k < 9; ++k) field.texts[k] = std::string("t") + kUmlaut437;
  ASSERT_EQ(put(field), 0);
  const std::string stored = field_texts();
  const std::uint32_t record = runtime_context().field.record;
  const std::uint16_t length = get_u16le(runtime_context().panel.block + record);
  ASSERT_LE(length, kRoom);
  std::memcpy(buffer.data(), runtime_context().panel.block + record, length);
  put_u16le(buffer.data(), 0);
  field_texts_for_put(record, buffer.data());
  ASSERT_EQ(delete_field(buffer.data()), 0);
  ASSERT_EQ(set_field_definition(buffer.data()), 0);
  EXPECT_EQ(field_texts(), stored);
}

TEST_F(ItemDragApply, AMovedStaticKeepsTheTextItShowed) {
  test::StaticDef label;
  label.id = kStaticId;
  label.row = 2;
  label.column = 3;
  label.width = 40;
  label.text = std::string("t") + kUmlaut437;
  std::vector<std::uint8_t> put = test::static_put_block(label);
  ASSERT_EQ(dispatch(test::kPutStatic, put), 0);
  const std::string stored = static_text(kStaticId);
  ASSERT_EQ(apply_item_drag(drag_item::kStatic, kStaticId, moved_by(2, 1), CellMetrics{}, buffer.data(), kRoom), 0);
  EXPECT_EQ(static_text(kStaticId), stored);
  std::vector<std::uint8_t> get = test::static_get_block(kStaticId, 0, 0);
  ASSERT_EQ(dispatch(test::kGetStatic, get), 0);
  const test::BlockAreas areas = test::areas_of(get);
  EXPECT_EQ(get_i16le(areas.binary.data() + 2), 3);
  EXPECT_EQ(get_i16le(areas.binary.data() + 4), 5);
}

TEST_F(ItemDragApply, AMovedGroupKeepsItsTitle) {
  test::GroupDef titled = group();
  titled.title = std::string(1, kUmlaut437) + "ber";
  std::vector<std::uint8_t> put = test::group_put_block(titled);
  ASSERT_EQ(dispatch(test::kPutGroup, put), 0);
  const std::string stored = group_title(kGroupId);
  ASSERT_EQ(apply_item_drag(drag_item::kGroup, kGroupId, moved_by(1, 3), CellMetrics{}, buffer.data(), kRoom), 0);
  EXPECT_EQ(group_title(kGroupId), stored);
}

TEST_F(ItemDragApply, AGroupThatAPutCouldNotMakeAgainIsRefusedAndKept) {
  std::vector<std::uint8_t> put = test::group_put_block(group());
  ASSERT_EQ(dispatch(test::kPutGroup, put), 0);
  // A replacing put with a longer fixed part grows the stored record past a new record's.
  put_u16le(put.data() + 4, 16);
  put.insert(put.begin() + 2 + 12 + 14, {0, 0});
  ASSERT_EQ(dispatch(test::kPutGroup, put), 0);
  EXPECT_EQ(apply_item_drag(drag_item::kGroup, kGroupId, moved_by(1, 3), CellMetrics{}, buffer.data(), kRoom), -1);
  std::vector<std::uint8_t> get = test::group_get_block(kGroupId);
  ASSERT_EQ(dispatch(test::kGetGroup, get), 0);
  EXPECT_EQ(get_i16le(test::areas_of(get).binary.data() + 2), 1);
}

}  // namespace
}  // namespace wdx
