// display-field and set-cursor without windows: the field found by number or by name, the
// definition and pointer slots a redraw from the request's data lends and gives back, and the
// first visible row set-cursor gives a repeat group to bring an occurrence into view.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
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

// The request's colour (character byte 70) marks the characters; colour 0 takes the mark away.
TEST_F(SetCursor, AColourMarksTheRunAndColourZeroRemovesTheMark) {
  const auto pending = [] {
    const CurrentPanel& panel = runtime_context().panel;
    return (panel_runtime::Flags::get(panel.block + panel.runtime_area) & panel_runtime::kCursorRequestPending) != 0;
  };
  for (const std::uint8_t colour : {std::uint8_t{7}, std::uint8_t{0}}) {
    std::vector<std::uint8_t> block = request(1, 2);
    const std::size_t binary = 2 + get_u16le(block.data() + 2);
    put_i16le(block.data() + binary + 14, 1);  // start
    put_i16le(block.data() + binary + 28, 2);  // length
    block[binary + 44 + 70] = colour;
    EXPECT_EQ(dispatch(kSetCursor, block), 0) << int{colour};
    EXPECT_EQ(pending(), colour != 0) << int{colour};
    EXPECT_EQ(first_visible(), 0);
  }
}

// A set-cursor block for a field: the run from start over length characters in a colour.
std::vector<std::uint8_t> cursor_request(std::int16_t number, std::int16_t start, std::int16_t length,
                                         std::uint8_t colour, std::int16_t occurrence = 0) {
  std::vector<std::uint8_t> block = request(number, occurrence);
  const std::size_t binary = 2 + get_u16le(block.data() + 2);
  put_i16le(block.data() + binary + 14, start);
  put_i16le(block.data() + binary + 28, length);
  block[binary + 44 + 70] = colour;
  return block;
}

// What the redraws of a cursor request ask for: the run handed to the text drawing and the
// field each drawing shows.
class RecordingRuns final : public ItemDisplay, public FieldValueDisplay {
 public:
  std::vector<std::string> asked;
  void hand_text_run(const TextRun* run) override {
    asked.push_back(run == nullptr ? "run off"
                                   : "run " + std::to_string(run->first) + "+" + std::to_string(run->length) + " in " +
                                         std::to_string(run->colour));
  }
  int show_field_value(const char*, std::size_t, std::size_t, std::uint8_t, std::size_t, char) override {
    asked.push_back("show " + std::to_string(get<field_base::Number>(current_field_place().own.s1)));
    return 0;
  }
};

class CursorMarks : public FieldRequests {
 protected:
  void SetUp() override {
    FieldRequests::SetUp();
    saved_items_ = installed<ItemDisplay>();
    saved_values_ = installed<FieldValueDisplay>();
    install<ItemDisplay>(recorder_);
    install<FieldValueDisplay>(recorder_);
  }
  void TearDown() override {
    installed<ItemDisplay>() = saved_items_;
    installed<FieldValueDisplay>() = saved_values_;
    FieldRequests::TearDown();
  }
  std::vector<std::string> marked(std::int16_t number, std::uint8_t colour, std::int16_t occurrence = 0) {
    recorder_.asked.clear();
    std::vector<std::uint8_t> block = cursor_request(number, 1, 2, colour, occurrence);
    EXPECT_EQ(dispatch(kSetCursor, block), 0);
    return recorder_.asked;
  }
  // The items of the occurrence states as (field, length), walked from the list's start.
  static std::vector<std::pair<std::int16_t, std::int16_t>> state_items() {
    const CurrentPanel& panel = runtime_context().panel;
    const std::uint8_t* area = panel.block + panel.runtime_area;
    const std::uint16_t list = panel_runtime::OccurrenceListLength::get(area);
    std::vector<std::pair<std::int16_t, std::int16_t>> items;
    for (std::uint32_t at = 0; at + 8 <= list;) {
      const std::int16_t length = get_i16le(panel.block + panel.runtime_end + at);
      items.emplace_back(get_i16le(panel.block + panel.runtime_end + at + 2), length);
      if (length <= 0) break;
      at += static_cast<std::uint32_t>(length);
    }
    return items;
  }
  RecordingRuns recorder_;
  ItemDisplay* saved_items_ = nullptr;
  FieldValueDisplay* saved_values_ = nullptr;
};

TEST_F(CursorMarks, ANewMarkFirstDrawsThePreviousFieldWithoutItsRun) {
  entry(1, 2, "FIRST", 6, 0);
  entry(2, 3, "SECOND", 6, 6);
  using Asked = std::vector<std::string>;
  EXPECT_EQ(marked(1, 7), (Asked{"run 1+2 in 7", "show 1", "run off"}));
  EXPECT_EQ(marked(2, 9), (Asked{"show 1", "run 1+2 in 9", "show 2", "run off"}));
  EXPECT_EQ(marked(2, 0), (Asked{"show 2"})) << "colour 0 only takes the mark away";
  EXPECT_EQ(marked(1, 0), Asked{}) << "no mark is left to take away";
}

// The request keeps its 10 bytes in an item of its own whatever kind of field it marks: a
// scroll bar's or a short combo box's value would be smaller.
TEST_F(CursorMarks, TheRequestOfAScrollBarOrComboBoxKeepsItsWholeItem) {
  for (const char kind : {'v', 'o'}) {
    SCOPED_TRACE(kind);
    FieldDef f;
    f.number = 1;
    f.row = 2;
    f.item_length = 3;
    f.program_length = 3;
    f.named("CHOICE");
    f.kind(kind);
    ASSERT_EQ(put(f), 0);
    marked(1, 7);
    const auto items = state_items();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].first, -1);
    EXPECT_EQ(items[0].second, 20);
    marked(1, 0);
    std::vector<std::uint8_t> gone = test::field_get_block(1);
    ASSERT_EQ(dispatch(test::kDeleteField, gone), 0);
  }
}

// A mark on a row of a repeat group follows the row: scrolled off the top it is not drawn when
// the rows are repainted, scrolled back into view it is.
TEST_F(CursorMarks, AMarkOnARowScrolledOffTheTopIsDrawnAgainWhenTheRowComesBack) {
  entry(1, 3, "AMOUNT", 4, 0);
  std::vector<std::uint8_t> group =
      test::repeat_put_block(test::RepeatDef{0, 3, 1, 300, 100, 50, 0, 1, 0, 0, 0, {1}, {}});
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, group), 0);
  ASSERT_FALSE(marked(1, 7, 3).empty());
  // The occurrence's master keeps its definition through the request's lookups.
  const std::vector<std::uint8_t> master = get(1);
  EXPECT_EQ(test::base_word(master, 40), 1);
  EXPECT_EQ(test::base_word(master, 26), 4);
  const auto repaint_rows_from = [this](std::int16_t first_visible) {
    EXPECT_EQ(select_repeat_group(1), 0);
    put_i16le(runtime_context().panel.block + runtime_context().repeat_group.section1 +
                  repeat_fixed::FirstVisible::offset,
              first_visible);
    recorder_.asked.clear();
    set_cursor_request(-2, 0, 0);
    return recorder_.asked;
  };
  EXPECT_EQ(repaint_rows_from(3), std::vector<std::string>{});
  const std::vector<std::string> back = repaint_rows_from(1);
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0], "run 1+2 in 7");
  EXPECT_EQ(back[2], "run off");
}

}  // namespace
}  // namespace wdx
