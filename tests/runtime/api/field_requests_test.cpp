// display-field and set-cursor without windows: the field found by number or by name, the
// definition and pointer slots a redraw from the request's data lends and gives back, and the
// first visible row set-cursor gives a repeat group to bring an occurrence into view.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kSetPointer2 = 42, kDisplayField = 58, kSetCursor = 84;

std::uint64_t slot(int n) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || panel.runtime_end == 0) return 0;
  return get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(n));
}

std::string current_panel_name() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(panel.block + panel_block::Name::offset), 8);
}

// A field request: the field by number (0: by name), the occurrence, the data as text 2.
std::vector<std::uint8_t> request(std::int16_t number, std::int16_t occurrence, const std::string& name = "",
                                  const std::string& data = "") {
  FieldDef f;
  f.number = number;
  f.base_words = {{6, occurrence}};
  f.named(name);
  f.texts[2] = data;
  return test::field_put_block(f);
}

class FieldRequests : public test::ItemPanel {
 protected:
  void entry(std::int16_t number, std::int16_t row, const std::string& name, std::int16_t program_length,
             std::int16_t offset, const std::string& mask = "") {
    FieldDef f;
    f.number = number;
    f.row = row;
    f.column = 2;
    f.maximum_length = program_length != 0 ? program_length : static_cast<std::int16_t>(mask.size());
    f.program_length = program_length;
    f.base_words = {{14, offset}};
    f.named(name);
    f.texts[0] = mask;
    ASSERT_EQ(put(f), 0);
  }
};

TEST_F(FieldRequests, ARedrawFromTheRequestsDataGivesBackTheDefinitionAndTheSlots) {
  entry(1, 2, "AMOUNT", 6, 4);
  entry(2, 3, "NAME", 10, 10);
  std::uint8_t colours[2] = {};
  ASSERT_EQ(dispatch(kSetPointer2, colours), 0);
  const std::vector<std::uint8_t> before = get(1);
  const std::uint64_t slots[3] = {slot(1), slot(2), slot(3)};
  std::vector<std::uint8_t> block = request(1, 0, "", "123456");
  ASSERT_EQ(dispatch(kDisplayField, block), 0);
  EXPECT_EQ(get(1), before);
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(slot(n), slots[n - 1]) << "slot " << n;
}

// A field of program length 0 takes the data length its mask gives; data shorter than that is
// read no further than it goes (the request's data ends the block here).
TEST_F(FieldRequests, ShortDataForAMaskedFieldIsNotReadBeyondItsEnd) {
  entry(1, 2, "CODE", 0, 0, "XXXXXXXXXXXX");
  std::vector<std::uint8_t> block = request(1, 0, "", "AB");
  std::vector<std::uint8_t> exact(block.begin(), block.end());  // no spare capacity behind the data
  ASSERT_EQ(dispatch(kDisplayField, exact), 0);
  EXPECT_EQ(test::base_word(get(1), 28), 0) << "the program length is given back";
}

TEST_F(FieldRequests, AFieldByNameIsFoundInAnOwnerWindowsPanel) {
  entry(1, 2, "CUSTOMER", 8, 0);
  test::WindowSpec child;
  child.name = "CHILD";
  child.owner = 1;
  std::vector<std::uint8_t> open = test::window_block(child);
  ASSERT_EQ(dispatch(kOpenWindow, open), 0);
  test::PanelSpec spec;
  spec.name = "CHILDP";
  std::vector<std::uint8_t> put_panel = test::put_panel_block(spec);
  ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
  ASSERT_EQ(current_panel_name(), "CHILDP  ");

  std::vector<std::uint8_t> block = request(0, 0, "CUSTOMER", "ABCDEFGH");
  ASSERT_EQ(dispatch(kDisplayField, block), 0);
  EXPECT_EQ(current_panel_name(), "ITEMS   ");
  block = request(0, 0, "NOBODY", "ABCDEFGH");
  EXPECT_EQ(dispatch(kDisplayField, block), 1);
  block = request(7, 0);
  EXPECT_EQ(dispatch(kSetCursor, block), 1);
}

class SetCursor : public FieldRequests {
 protected:
  void SetUp() override {
    FieldRequests::SetUp();
    entry(1, 3, "AMOUNT", 4, 0);
    std::vector<std::uint8_t> group = test::repeat_put_block(test::RepeatDef{0, 3, 1, 300, 100, 50, 0, 1, 0, 0, 0, {1}, {}});
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, group), 0);
    ASSERT_EQ(visible_rows(), 10);
  }
  static std::int16_t word_of_group(std::size_t offset) {
    std::vector<std::uint8_t> block = test::repeat_get_block(1);
    EXPECT_EQ(dispatch(test::kGetRepeatGroup, block), 0);
    return test::base_word(block, offset);
  }
  static std::int16_t visible_rows() { return word_of_group(12); }
  static std::int16_t first_visible() { return word_of_group(16); }
};

TEST_F(SetCursor, AnOccurrenceOutOfViewBecomesTheFirstVisibleRowUnlessThatRunsPastTheLast) {
  struct Case {
    std::int16_t occurrence;
    std::int16_t first_visible;
  };
  for (const Case c : {Case{5, 0}, Case{40, 39}, Case{50, 40}, Case{45, 40}, Case{1, 0}}) {
    std::vector<std::uint8_t> block = request(1, c.occurrence);
    EXPECT_EQ(dispatch(kSetCursor, block), 0) << c.occurrence;
    EXPECT_EQ(first_visible(), c.first_visible) << c.occurrence;
  }
}

TEST_F(SetCursor, ColourZeroIsAnsweredAsAnyMark) {
  std::vector<std::uint8_t> block = request(1, 2);
  put_i16le(block.data() + 2 + get_u16le(block.data() + 2) + 14, 1);  // start
  put_i16le(block.data() + 2 + get_u16le(block.data() + 2) + 28, 2);  // length
  EXPECT_EQ(dispatch(kSetCursor, block), 0);
  EXPECT_EQ(first_visible(), 0);
}

}  // namespace
}  // namespace wdx
