// Repeat-group data: set-repeat-data and get-repeat-data blocks, where an occurrence finds its
// data and override bytes, a program that supplies a window of 100,000 rows page by page, and
// rows read from a data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_data_requests.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/repeat_rows_window.h"
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/converse/repeat_conversation.h"
#include "runtime/common/converse_block.h"
#include "runtime/common/installed.h"
#include "runtime/model/repeat_group_view.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/repeat_row_hooks.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;
using test::RepeatDef;

constexpr std::int16_t kSetRepeatData = 57, kGetRepeatData = 106;
constexpr std::int16_t kVisible = 20, kRowLength = 10;

namespace rf = repeat_fixed;

// Row i of the program's (or the file's) data: ten digits.
std::string row_text(std::int64_t i) {
  char text[16];
  std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(i));
  return text;
}

struct Position {
  std::uint32_t current = 0, first_visible = 0, first_loaded = 0, total = 0;
};

// A set- or get-repeat-data block: binary words, a variable area, the three part lengths and
// an optional position part (its length may be given short).
struct DataBlock {
  std::vector<std::int16_t> words;
  std::vector<std::uint8_t> variable;
  std::uint16_t row_part = 0, colour_part = 0, protection_part = 0;
  std::optional<Position> position;
  std::uint16_t position_length = 16;
  std::uint16_t list = 16;

  std::vector<std::uint8_t> bytes() const {
    std::vector<std::uint8_t> block(2 + list, 0);
    const std::uint16_t lengths[8] = {list,
                                      static_cast<std::uint16_t>(2 * words.size()),
                                      0,
                                      static_cast<std::uint16_t>(variable.size()),
                                      row_part,
                                      colour_part,
                                      protection_part,
                                      position ? position_length : std::uint16_t{0}};
    for (std::size_t i = 0; 2 * i + 2 <= list && i < 8; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
    for (const std::int16_t w : words) {
      block.push_back(static_cast<std::uint8_t>(w & 0xFF));
      block.push_back(static_cast<std::uint8_t>((w >> 8) & 0xFF));
    }
    block.insert(block.end(), variable.begin(), variable.end());
    block.resize(block.size() + row_part + colour_part + protection_part, ' ');
    if (position && list > 14) {
      std::vector<std::uint8_t> part(position_length < 16 ? 16 : position_length, 0);
      put_u32le(part.data(), position->current);
      put_u32le(part.data() + 4, position->first_visible);
      put_u32le(part.data() + 8, position->first_loaded);
      put_u32le(part.data() + 12, position->total);
      part.resize(position_length);
      block.insert(block.end(), part.begin(), part.end());
    }
    return block;
  }
};

Position position_of(const std::vector<std::uint8_t>& block) {
  const std::uint8_t* at = block.data() + block.size() - 16;
  return {get_u32le(at), get_u32le(at + 4), get_u32le(at + 8), get_u32le(at + 12)};
}

std::vector<std::uint8_t> pointer_bytes(const void* rows, const void* colours, const void* protections) {
  std::vector<std::uint8_t> bytes(24, 0);
  put_u64le(bytes.data(), reinterpret_cast<std::uintptr_t>(rows));
  put_u64le(bytes.data() + 8, reinterpret_cast<std::uintptr_t>(colours));
  put_u64le(bytes.data() + 16, reinterpret_cast<std::uintptr_t>(protections));
  return bytes;
}

class RepeatData : public test::ItemPanel {
 protected:
  // A group of members CODE (4 bytes at offset 4 x group) and NAME (6 bytes), callbacks 1 and 2
  // (then 3 and 4 ...), drawn visible rows high at row 1 + 30 x (id - 1).
  void make_group(std::int16_t id, std::int16_t visible = kVisible, std::vector<std::uint8_t> tail = {},
                  std::int16_t code_length = 4, std::int16_t name_length = 6) {
    const auto top = static_cast<std::int16_t>(1 + 30 * (id - 1));
    const auto first = static_cast<std::int16_t>(next_number_);
    for (const auto& [column, length, name] :
         {std::tuple{1, code_length, "CODE"}, std::tuple{10, name_length, "NAME"}}) {
      FieldDef field;
      field.row = top;
      field.column = static_cast<std::int16_t>(column);
      field.width = 80;
      field.program_length = length;
      field.maximum_length = length;
      field.base_words = {{14, static_cast<std::int16_t>(1000 * (id - 1) + (column == 1 ? 0 : code_length))},
                          {20, static_cast<std::int16_t>(2 * (id - 1) + (column == 1 ? 1 : 2))}};
      field.named(std::string(name) + std::to_string(id));
      ASSERT_EQ(put(field), 0);
    }
    RepeatDef group{id, top, 0, 300, static_cast<std::int16_t>(10 * visible), visible, 0, 1, 0, 0, 0,
                    {first, static_cast<std::int16_t>(first + 1)}, tail};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    ASSERT_EQ(word(id, rf::VisibleRows::offset), visible);
    // Occurrence k of the first member: the member itself, then every second occurrence field.
    members_[id] = first;
    next_number_ = first + 2 * visible;
  }
  std::int16_t word(std::int16_t id, std::size_t offset) {
    EXPECT_EQ(select_repeat_group(id), 0);
    return section_word(record_place(runtime_context().repeat_group.record).s1, offset);
  }
  void set_word(std::int16_t id, std::size_t offset, std::int16_t value) {
    ASSERT_EQ(select_repeat_group(id), 0);
    put_section_word(record_place(runtime_context().repeat_group.record).s1, offset, value);
  }
  void bind_record(std::vector<std::uint8_t>& record) {
    CurrentPanel& panel = runtime_context().panel;
    put_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(1),
              reinterpret_cast<std::uintptr_t>(record.data()));
  }
  void bind_colours(const std::uint8_t* table) {
    CurrentPanel& panel = runtime_context().panel;
    put_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(2), reinterpret_cast<std::uintptr_t>(table));
  }
  // The field of occurrence k (1-based) of the first member of a group.
  std::int16_t first_member_occurrence(std::int16_t id, int k) {
    const int first = members_[id];
    return static_cast<std::int16_t>(k == 1 ? first : first + 2 * (k - 1));
  }
  // The row data of occurrence k as group_row_data_ptr gives it, "-" for none.
  std::string row_of(std::int16_t id, int k, std::size_t length = kRowLength) {
    EXPECT_EQ(select_field(first_member_occurrence(id, k)), 0);
    const std::uint8_t* data = group_row_data_ptr();
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), length) : "-";
  }
  std::uint8_t override_of(std::int16_t id, int k, char kind, const std::uint8_t* table) {
    EXPECT_EQ(select_field(first_member_occurrence(id, k)), 0);
    const std::uint32_t callback = field_callback_index();
    return occurrence_override_data(table + callback - 1, kind, -1);
  }
  std::int16_t set(const DataBlock& data) {
    std::vector<std::uint8_t> block = data.bytes();
    return dispatch(kSetRepeatData, block);
  }
  std::int16_t get(std::int16_t id, Position& out, std::uint16_t list = 16) {
    DataBlock data;
    data.words = {id, 0};
    data.position = Position{};
    data.list = list;
    std::vector<std::uint8_t> block = data.bytes();
    const std::int16_t answer = dispatch(kGetRepeatData, block);
    if (list > 14) out = position_of(block);
    return answer;
  }
  std::uint32_t block_length() { return panel_block::BlockLength::get(runtime_context().panel.block); }
  std::uint16_t item_list_length() {
    const CurrentPanel& panel = runtime_context().panel;
    return panel_runtime::OccurrenceListLength::get(panel.block + panel.runtime_area);
  }

  std::map<std::int16_t, int> members_;
  int next_number_ = 1;
};

// ----- set-repeat-data and get-repeat-data blocks -----

struct BlockCase {
  const char* name;
  std::vector<std::int16_t> words;
  int groups;  // groups 1 to 3 made, groups 1 and 2 given slots first when 3
  std::int16_t answer;
};

class SetRepeatDataBlocks : public RepeatData, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(SetRepeatDataBlocks, AnswerAsTheBlockSays) {
  const BlockCase& c = GetParam();
  for (int id = 1; id <= c.groups; ++id) make_group(static_cast<std::int16_t>(id), 2);
  std::vector<std::uint8_t> rows(20, ' ');
  if (c.groups == 3) {
    for (const std::int16_t id : {std::int16_t{1}, std::int16_t{2}}) {
      DataBlock take;
      take.words = {id, 0, 0, 0, 1, 0, 2};
      take.variable = pointer_bytes(rows.data(), nullptr, nullptr);
      ASSERT_EQ(set(take), 0);
    }
  }
  DataBlock data;
  data.words = c.words;
  data.variable = pointer_bytes(rows.data(), nullptr, nullptr);
  EXPECT_EQ(set(data), c.answer) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetRepeatDataBlocks,
    ::testing::Values(BlockCase{"good", {1, 0, 1, 0, 1, 0, 2}, 1, 0},
                      BlockCase{"id 0 is group 1", {0, 0, 1, 0, 1, 0, 2}, 1, 0},
                      BlockCase{"only the id", {1}, 1, 0},
                      BlockCase{"no binary area", {}, 1, 0},
                      BlockCase{"unknown id", {7, 0, 1, 0, 1, 0, 2}, 1, 1},
                      BlockCase{"both slots taken", {3, 0, 1, 0, 1, 0, 2}, 3, 1},
                      BlockCase{"a group with a slot keeps it", {2, 0, 1, 0, 1, 0, 2}, 3, 0},
                      BlockCase{"no rows asked: no slot needed", {3, 0, 1, 5, 0}, 3, 0},
                      BlockCase{"paged window", {-1, 3, 0, 0, 0, 0, 0, 1, 9}, 1, 0}),
    [](const ::testing::TestParamInfo<BlockCase>& case_info) {
      std::string name = case_info.param.name;
      for (char& ch : name) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(RepeatData, GetRepeatDataAnswersOnlyWithAPositionPartAndAProgramWindow) {
  make_group(1, 4);
  Position out;
  EXPECT_EQ(get(1, out, 14), 1);  // a list of 14 bytes has no position part
  EXPECT_EQ(get(7, out), 1);      // no such group
  EXPECT_EQ(get(1, out), 1);      // no row-buffer slot
  std::vector<std::uint8_t> rows(40, ' ');
  DataBlock data;
  data.words = {1, 0, -1, 0, -1, 0, 4, -1, 0};
  data.variable = pointer_bytes(rows.data(), nullptr, nullptr);
  data.position = Position{52, 50, 50, 300};
  ASSERT_EQ(set(data), 0);
  ASSERT_EQ(get(1, out), 0);
  EXPECT_EQ(out.first_visible, 50u);
  EXPECT_EQ(out.first_loaded, 50u);
  EXPECT_EQ(out.current, 52u);
  EXPECT_EQ(out.total, 300u);
  EXPECT_EQ(word(1, rf::Rows::offset), 300);
  EXPECT_EQ(word(1, rf::CurrentOccurrence::offset), 2);
  EXPECT_EQ(get(-1, out), 0);  // the paged window answers its page: the first until one is set
  EXPECT_EQ(out.current, 1u);
}

TEST_F(RepeatData, AShortPositionPartIsNotRead) {
  make_group(1, 4);
  std::vector<std::uint8_t> rows(40, ' ');
  DataBlock data;
  data.words = {1, 0, -1, 0, -1, 0, 4, -1, 0};
  data.variable = pointer_bytes(rows.data(), nullptr, nullptr);
  data.position = Position{52, 50, 50, 300};
  data.position_length = 8;
  ASSERT_EQ(set(data), 0);
  EXPECT_EQ(word(1, rf::FirstVisible::offset), 0);
  EXPECT_EQ(word(1, rf::Rows::offset), 4);
  Position out;
  EXPECT_EQ(get(1, out), 1);  // no program window was made
}

TEST_F(RepeatData, AFirstLoadedRowPast16000IsHeldWithABaseRow) {
  make_group(1, 4);
  std::vector<std::uint8_t> rows(40, ' ');
  DataBlock data;
  data.words = {1, 0, -1, 0, -1, 0, 4, -1, 0};
  data.variable = pointer_bytes(rows.data(), nullptr, nullptr);
  data.position = Position{20001, 20000, 20000, 100000};
  ASSERT_EQ(set(data), 0);
  EXPECT_EQ(RowBufferSlot(1).first_loaded(), 16000);
  const std::uint8_t* item = find_runtime_item(row_buffer::item_key(1));
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(row_buffer::window_item::BaseRow::get(item), 4000u);
  EXPECT_EQ(word(1, rf::FirstVisible::offset), 16000);
  EXPECT_EQ(word(1, rf::Rows::offset), 32000);  // 96,000 rows behind the base, capped
  Position out;
  ASSERT_EQ(get(1, out), 0);
  EXPECT_EQ(out.first_loaded, 20000u);
  EXPECT_EQ(out.first_visible, 20000u);
  EXPECT_EQ(out.current, 20001u);
  EXPECT_EQ(out.total, 100000u);
}

// The slot's item and the cursor request (the item of pseudo field -1) are both kept.
TEST_F(RepeatData, TheRowWindowItemIsNotTheCursorRequest) {
  make_group(1, 4);
  ASSERT_EQ(select_field(1), 0);
  ASSERT_EQ(set_cursor_request(2, 3, 5), 0);
  std::vector<std::uint8_t> rows(40, ' ');
  DataBlock data;
  data.words = {1, 0, -1, 0, -1, 0, 4, -1, 0};
  data.variable = pointer_bytes(rows.data(), nullptr, nullptr);
  data.position = Position{7, 7, 7, 90};
  ASSERT_EQ(set(data), 0);
  ASSERT_EQ(select_field(1), 0);
  ASSERT_EQ(set_cursor_request(4, 1, 6), 0);
  Position out;
  ASSERT_EQ(get(1, out), 0);
  EXPECT_EQ(out.first_loaded, 7u);
  EXPECT_EQ(out.total, 90u);
}

// ----- where an occurrence's data and override bytes are -----

// The program's override tables hold the group's rows only: a scrolled occurrence past them
// has no colour of its own and counts as beyond the rows for its protection.
TEST_F(RepeatData, WithoutASlotOverridesPastTheGroupsRowsAreNotRead) {
  make_group(1, 4);
  std::vector<std::uint8_t> record(get_program_length(), ' ');
  bind_record(record);
  ASSERT_EQ(word(1, rf::Rows::offset), 4);
  set_word(1, rf::FirstVisible::offset, 1);
  ASSERT_EQ(select_field(first_member_occurrence(1, 1)), 0);
  const std::uint32_t callback = field_callback_index();
  // Exactly the callback area up to the group's last row, so a read past it is caught.
  std::vector<std::uint8_t> table(callback - 1 + 4 * 2, 7);
  EXPECT_EQ(override_of(1, 3, 'a', table.data()), 7);  // row 3, the last
  EXPECT_EQ(override_of(1, 4, 'a', table.data()), 0);  // row 4: past the rows
  EXPECT_EQ(override_of(1, 4, 't', table.data()), 'o');
}

TEST_F(RepeatData, WithoutASlotTheOccursTableScrollsWithTheFirstVisibleRow) {
  make_group(1, 4);
  std::vector<std::uint8_t> record(get_program_length(), ' ');
  for (int i = 0; i < 4; ++i) std::memcpy(record.data() + 10 * i, row_text(i).data(), 10);
  bind_record(record);
  EXPECT_EQ(row_of(1, 1), row_text(0));
  EXPECT_EQ(row_of(1, 4), row_text(3));
  set_word(1, rf::FirstVisible::offset, 1);
  EXPECT_EQ(row_of(1, 3), row_text(3));
  ASSERT_EQ(select_field(first_member_occurrence(1, 3)), 0);
  std::size_t length = 0;
  char source = 0;
  const char* value = get_field_value(length, source);
  EXPECT_EQ(std::string(value, length), row_text(3).substr(0, 4));
  EXPECT_EQ(row_of(1, 4), "-");  // past the program's record
}

struct RangeCase {
  std::int16_t first_visible;
  std::vector<int> loaded_occurrences;  // occurrences 1 to 20 whose rows are loaded
};

class LoadedRange : public RepeatData, public ::testing::WithParamInterface<RangeCase> {};

// The program hands rows 10 to 29 with their colours and protections; only those are reached.
TEST_P(LoadedRange, DataAndOverridesComeOnlyFromTheLoadedRows) {
  make_group(1);
  set_word(1, rf::Rows::offset, 40);
  std::vector<std::uint8_t> rows(20 * kRowLength), colours(2 * 20), protections(2 * 20);
  for (int i = 0; i < 20; ++i) {
    std::memcpy(rows.data() + kRowLength * i, row_text(10 + i).data(), kRowLength);
    colours[2 * i] = static_cast<std::uint8_t>(10 + i);
    protections[2 * i] = 'y';
  }
  DataBlock data;
  data.words = {1, 0, 1, GetParam().first_visible, 1, 10, 20};
  data.variable = pointer_bytes(rows.data(), colours.data(), protections.data());
  ASSERT_EQ(set(data), 0);
  std::vector<std::uint8_t> record(get_program_length(), 'x');
  bind_record(record);
  std::vector<std::uint8_t> table(200, 0);  // the callback area: holds no override of its own
  bind_colours(table.data());
  const std::int16_t top = GetParam().first_visible;
  for (int k = 1; k <= kVisible; ++k) {
    const bool loaded = std::find(GetParam().loaded_occurrences.begin(), GetParam().loaded_occurrences.end(), k) !=
                        GetParam().loaded_occurrences.end();
    const int row = top + k - 1;
    EXPECT_EQ(row_of(1, k), loaded ? row_text(row) : "-") << "occurrence " << k;
    EXPECT_EQ(override_of(1, k, 'a', table.data()), loaded ? row : 0) << "occurrence " << k;
    const std::uint8_t protection = override_of(1, k, 't', table.data());
    EXPECT_EQ(protection, loaded ? 'y' : (row >= 40 ? 'o' : 0)) << "occurrence " << k;
  }
}

std::vector<int> occurrences(int from, int to) {
  std::vector<int> list;
  for (int k = from; k <= to; ++k) list.push_back(k);
  return list;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadedRange,
                         ::testing::Values(RangeCase{10, occurrences(1, 20)}, RangeCase{25, occurrences(1, 5)},
                                           RangeCase{5, occurrences(6, 20)}, RangeCase{30, {}},
                                           RangeCase{0, occurrences(11, 20)}));

// Rows handed in the block's own parts: no more count as loaded than the shortest part holds,
// however many the block says.
TEST_F(RepeatData, RowsInTheBlocksPartsAreNoMoreThanThePartsHold) {
  make_group(1, 4);
  for (const auto& [row_part, colour_part, held] : {std::tuple{40, 0, 4}, std::tuple{25, 0, 2},
                                                   std::tuple{40, 6, 3}, std::tuple{5, 0, 0}}) {
    DataBlock data;
    data.words = {1, 0, 1, 0, 2, 0, 20};
    data.row_part = static_cast<std::uint16_t>(row_part);
    data.colour_part = static_cast<std::uint16_t>(colour_part);
    std::vector<std::uint8_t> block = data.bytes();
    ASSERT_EQ(dispatch(kSetRepeatData, block), 0);
    EXPECT_EQ(RowBufferSlot(word(1, rf::RowBufferSlot::offset)).loaded_count(), held) << row_part << " " << colour_part;
    if (held == 4) {
      EXPECT_NE(row_of(1, 4), "-");
    }
  }
}

// A buffer mode of no known kind after rows were handed: the rows are no longer reached
// through the pointers of before.
TEST_F(RepeatData, AnUnknownBufferModeHandsNoRows) {
  make_group(1, 4);
  std::vector<std::uint8_t> rows(4 * kRowLength, '7');
  DataBlock data;
  data.words = {1, 0, 1, 0, 1, 0, 4};
  data.variable = pointer_bytes(rows.data(), nullptr, nullptr);
  ASSERT_EQ(set(data), 0);
  ASSERT_EQ(row_of(1, 1), std::string(kRowLength, '7'));
  for (const std::int16_t mode : {std::int16_t{5}, std::int16_t{-7}}) {
    data.words = {1, 0, 1, 0, mode, 0, 20};
    ASSERT_EQ(set(data), 0);
    ASSERT_EQ(select_repeat_group(1), 0);
    EXPECT_EQ(RowBufferSlot(word(1, rf::RowBufferSlot::offset)).loaded_count(), 0) << mode;
    EXPECT_EQ(row_of(1, 1), "-") << mode;
  }
}

TEST_F(RepeatData, ProgramAreaOverridesCountFromTheFirstLoadedRow) {
  make_group(1);
  set_word(1, rf::Rows::offset, 40);
  DataBlock data;
  data.words = {1, 0, 1, 12, 3, 10, 20};  // rows, colours and protections in the program's own areas
  ASSERT_EQ(set(data), 0);
  std::vector<std::uint8_t> table(200, 0);
  for (int i = 0; i < 20; ++i) table[2 * i] = static_cast<std::uint8_t>(100 + i);
  bind_colours(table.data());
  EXPECT_EQ(override_of(1, 1, 'a', table.data()), 102);  // row 12, the third loaded
  EXPECT_EQ(override_of(1, 18, 'a', table.data()), 119);  // row 29, the last loaded
  EXPECT_EQ(override_of(1, 19, 'a', table.data()), 0);    // row 30
}

// ----- the rows and overrides the application converse layer answers -----

// Records what the model asks of the layer and answers from rows of its own.
class RecordingRowHooks final : public RepeatRowHooks {
 public:
  std::uint8_t* locate_occurrence_data(std::int16_t slot_index) override {
    slots.push_back(slot_index);
    return rows.data();
  }
  void compute_field_attribute(std::uint8_t* answer, std::int16_t index, char kind) override {
    asked.push_back({*answer, index, kind});
    *answer = 'z';
  }
  struct Asked {
    std::uint8_t answer;
    std::int16_t index;
    char kind;
    bool operator==(const Asked&) const = default;
  };
  std::vector<std::uint8_t> rows = std::vector<std::uint8_t>(kVisible * kRowLength, '#');
  std::vector<std::int16_t> slots;
  std::vector<Asked> asked;
};

class LayerRows : public RepeatData {
 protected:
  void SetUp() override {
    RepeatData::SetUp();
    layer_ = &repeat_row_hooks();
    install<RepeatRowHooks>(hooks_);
  }
  void TearDown() override {
    install<RepeatRowHooks>(*layer_);
    RepeatData::TearDown();
  }
  RepeatRowHooks* layer_ = nullptr;
  RecordingRowHooks hooks_;
};

TEST_F(LayerRows, TheLayerInstallsItsOwnHooksAtStartUp) {
  // The main installs every layer as the entry does: the model no longer answers its defaults.
  EXPECT_NE(typeid(*layer_), typeid(RepeatRowHooks));
}

TEST_F(LayerRows, RowsThatTheLayerHoldsAreAskedOfItBySlot) {
  make_group(1);
  make_group(2);
  std::vector<std::uint8_t> record(get_program_length(), ' ');
  bind_record(record);
  std::vector<std::uint8_t> program_rows(kVisible * kRowLength, ' ');
  DataBlock first;
  first.words = {1, 0, 0, 0, 1, 0, kVisible};
  first.variable = pointer_bytes(program_rows.data(), nullptr, nullptr);
  ASSERT_EQ(set(first), 0);
  DataBlock layer;  // buffer mode 4: every pointer of the slot is the layer's
  layer.words = {2, 0, 0, 0, 4, 0, kVisible};
  ASSERT_EQ(set(layer), 0);
  ASSERT_EQ(word(2, rf::RowBufferSlot::offset), 2);
  std::memcpy(hooks_.rows.data() + 2 * kRowLength, row_text(2).data(), kRowLength);
  // Occurrence 3 lies two rows into the layer's rows.
  EXPECT_EQ(row_of(2, 3), row_text(2));
  EXPECT_EQ(hooks_.slots, std::vector<std::int16_t>{1});
  // Program rows are not the layer's to answer.
  EXPECT_EQ(row_of(1, 1), std::string(kRowLength, ' '));
  EXPECT_EQ(hooks_.slots.size(), 1u);
}

TEST_F(LayerRows, TheLayerRewritesOverridesOnlyOnPanelsThatAskForIt) {
  make_group(1, 4);
  std::vector<std::uint8_t> record(get_program_length(), ' ');
  bind_record(record);
  ASSERT_EQ(select_field(first_member_occurrence(1, 1)), 0);
  std::vector<std::uint8_t> table(field_callback_index() - 1 + 4 * 2, 7);
  EXPECT_EQ(override_of(1, 2, 'a', table.data()), 7);
  EXPECT_TRUE(hooks_.asked.empty());
  const CurrentPanel& panel = runtime_context().panel;
  panel_options::Flags66::put(panel.block + panel.options, 0x20);
  EXPECT_EQ(override_of(1, 2, 'a', table.data()), 'z');
  EXPECT_EQ(override_of(1, 3, 't', table.data()), 'z');
  // The answer as computed and the index of the occurrence's bytes (row times members).
  EXPECT_EQ(hooks_.asked, (std::vector<RecordingRowHooks::Asked>{{7, 2, 'a'}, {7, 4, 't'}}));
}

// ----- a program that supplies the rows on request -----

// The program keeps 100,000 rows and hands the runtime 20 at a time: each page the user moves
// leaves the view without rows, the program reads the positions and supplies the rows there.
class ProgramRows : public RepeatData {
 protected:
  static constexpr std::uint32_t kTotal = 100000;

  void SetUp() override {
    RepeatData::SetUp();
    make_group(1);
    std::vector<std::uint8_t> record(get_program_length(), ' ');
    record_ = record;
    bind_record(record_);
    supply(0);
    list_length_ = item_list_length();
    block_length_ = block_length();
  }
  // What the program does on key -7: read where the view is, hand over the rows from there.
  void supply(std::uint32_t first) {
    buffer_.assign(kVisible * kRowLength, ' ');
    const std::uint32_t count = std::min<std::uint32_t>(kVisible, kTotal - first);
    for (std::uint32_t i = 0; i < count; ++i) std::memcpy(buffer_.data() + kRowLength * i, row_text(first + i).data(), kRowLength);
    DataBlock data;
    data.words = {1, 0, -1, 0, -1, 0, static_cast<std::int16_t>(count), -1, 0};
    data.variable = pointer_bytes(buffer_.data(), nullptr, nullptr);
    data.position = Position{first, first, first, kTotal};
    ASSERT_EQ(set(data), 0);
  }
  // The user's page move, as the conversation makes it: within the group's rows.
  void page(int direction) {
    const std::int16_t top = word(1, rf::FirstVisible::offset);
    const std::int16_t rows = word(1, rf::Rows::offset);
    const int moved = std::clamp(top + direction * kVisible, 0, rows - kVisible);
    set_word(1, rf::FirstVisible::offset, static_cast<std::int16_t>(moved));
  }
  void expect_view(std::uint32_t first) {
    ASSERT_EQ(repeat_rows_loaded(), 0);
    for (int k : {1, 2, 10, 20}) ASSERT_EQ(row_of(1, k), row_text(first + k - 1)) << "first " << first << " occurrence " << k;
    // The field shows the supplied row.
    ASSERT_EQ(select_field(first_member_occurrence(1, 3)), 0);
    std::size_t length = 0;
    char source = 0;
    const char* value = get_field_value(length, source);
    ASSERT_EQ(std::string(value, length), row_text(first + 2).substr(0, 4));
    // The runtime keeps the program's window item and nothing of the rows themselves.
    ASSERT_EQ(item_list_length(), list_length_);
    ASSERT_EQ(block_length(), block_length_);
    ASSERT_EQ(RowBufferSlot(1).loaded_count(), kVisible);
  }
  // One step: the page moves, the rows are requested and supplied; the absolute first row.
  std::uint32_t step(int direction) {
    page(direction);
    Position out;
    EXPECT_EQ(get(1, out), 0);
    if (repeat_rows_loaded() == -1) supply(out.first_visible);
    EXPECT_EQ(get(1, out), 0);
    return out.first_visible;
  }

  std::vector<std::uint8_t> record_, buffer_;
  std::uint16_t list_length_ = 0;
  std::uint32_t block_length_ = 0;
};

TEST_F(ProgramRows, PagingToTheEndAndBackShowsTheRightRowsAndHoldsOnlyTheWindow) {
  std::uint32_t first = 0;
  expect_view(first);
  for (;;) {
    const std::uint32_t next = step(1);
    if (next == first) break;
    ASSERT_EQ(next, first + kVisible);
    first = next;
    expect_view(first);
  }
  EXPECT_EQ(first, kTotal - kVisible);
  for (;;) {
    const std::uint32_t next = step(-1);
    if (next == first) break;
    ASSERT_EQ(next + kVisible, first);
    first = next;
    expect_view(first);
  }
  EXPECT_EQ(first, 0u);
}

// The thumbs of a program's row window stand for the whole list: the thumb shows the absolute
// first row over the total rows, and a thumb dropped in the window's rows lands there relative
// to its base row.
TEST_F(ProgramRows, TheThumbsCountTheRowsFromTheWindowsBaseRow) {
  supply(20000);  // held as first loaded row 16000 with base row 4000
  ASSERT_EQ(select_repeat_group(1), 0);
  EXPECT_EQ(repeat_vscroll_position(), static_cast<int>(20000LL * 100 / (kTotal - kVisible)));
  const std::int64_t at_21 = 21LL * (kTotal - kVisible) / 100;
  EXPECT_EQ(repeat_row_from_thumb(21), at_21 - 4000);
  EXPECT_EQ(repeat_row_from_thumb(5), 5LL * (kTotal - kVisible) / 100 - 4000);
  Position out;
  ASSERT_EQ(get(1, out), 0);
  EXPECT_EQ(out.first_loaded, 20000u) << "a thumb inside the window moves nothing";
}

// A thumb beyond the rows the window spans moves the window there: its base row becomes the
// thumb's row, nothing counts as loaded, and the program supplies the rows from there.
TEST_F(ProgramRows, AThumbBeyondTheWindowMovesItAndTheProgramSuppliesThoseRows) {
  for (const int thumb : {50, 100, 0}) {
    SCOPED_TRACE(thumb);
    ASSERT_EQ(select_repeat_group(1), 0);
    const std::int64_t wanted = std::int64_t{thumb} * (kTotal - kVisible) / 100;
    const std::int16_t first = repeat_row_from_thumb(thumb);
    EXPECT_EQ(first, 0);
    set_word(1, rf::FirstVisible::offset, first);
    EXPECT_EQ(repeat_rows_loaded(), -1);
    Position out;
    ASSERT_EQ(get(1, out), 0);
    EXPECT_EQ(out.first_visible, wanted);
    EXPECT_EQ(out.first_loaded, 0xFFFFFFFFu);
    supply(out.first_visible);
    expect_view(static_cast<std::uint32_t>(wanted));
    ASSERT_EQ(select_repeat_group(1), 0);
    EXPECT_EQ(repeat_vscroll_position(), thumb);
  }
}

// The rows a repaint asks of the program.
class AskedRows final : public RepeatRowsWindow {
 public:
  void request_rows() override { ++asked; }
  int asked = 0;
};

// At the top of the window the first visible occurrence stays 0 when the thumb moves the window
// away: the rows are asked for all the same.
TEST_F(ProgramRows, AThumbThatMovesTheWindowFromItsTopAsksForTheRows) {
  AskedRows asked;
  RepeatRowsWindow* saved = installed<RepeatRowsWindow>();
  install<RepeatRowsWindow>(asked);
  std::array<std::uint8_t, converse_data::kSize> data{};
  runtime_context().converse.data = data.data();
  runtime_context().converse.data_length = static_cast<std::uint16_t>(data.size());
  ASSERT_EQ(select_repeat_group(1), 0);
  ASSERT_EQ(select_field(first_member_occurrence(1, 1)), 0);
  ASSERT_EQ(select_repeat_group(1), 0);
  EXPECT_EQ(scroll_repeat_group(repeat_scroll::kVerticalThumb, 50, 1), 0);
  runtime_context().converse.data = nullptr;
  runtime_context().converse.data_length = 0;
  installed<RepeatRowsWindow>() = saved;
  EXPECT_EQ(asked.asked, 1);
  EXPECT_EQ(converse_data::FirstVisible::get(data.data()), 0);
  Position out;
  ASSERT_EQ(get(1, out), 0);
  EXPECT_EQ(out.first_visible, 50LL * (kTotal - kVisible) / 100);
}

TEST_F(RepeatData, AProgramWithFewerRowsThanTheViewMarksTheRestBeyondItsRows) {
  make_group(1);
  std::vector<std::uint8_t> rows(kVisible * kRowLength, ' ');
  for (int i = 0; i < 5; ++i) std::memcpy(rows.data() + kRowLength * i, row_text(i).data(), kRowLength);
  DataBlock data;
  data.words = {1, 0, -1, 0, -1, 0, 5, -1, 0};
  data.variable = pointer_bytes(rows.data(), nullptr, nullptr);
  data.position = Position{0, 0, 0, 5};
  ASSERT_EQ(set(data), 0);
  std::vector<std::uint8_t> record(get_program_length(), ' ');
  bind_record(record);
  std::vector<std::uint8_t> table(200, 0);
  EXPECT_EQ(word(1, rf::Rows::offset), 5);
  EXPECT_EQ(repeat_rows_loaded(), 0);  // nothing more to ask for
  EXPECT_EQ(row_of(1, 5), row_text(4));
  EXPECT_EQ(row_of(1, 6), "-");
  EXPECT_EQ(override_of(1, 5, 't', table.data()), 0);
  EXPECT_EQ(override_of(1, 6, 't', table.data()), 'o');
}

// ----- rows from a data file -----

std::vector<std::uint8_t> file_marker(const std::string& name) {
  // The marker, the name's length and the name, padded to even.
  std::string text = std::string(2, '\xFF') + static_cast<char>(name.size() & 0xFF) +
                     static_cast<char>(name.size() >> 8) + name;
  if (text.size() % 2 != 0) text += ' ';
  std::vector<std::uint8_t> tail(text.begin(), text.end());
  return tail;
}

class FileRows : public RepeatData {
 protected:
  void TearDown() override {
    RepeatData::TearDown();
    std::error_code ignored;
    for (const auto& path : files_) std::filesystem::remove(path, ignored);
  }
  // The library and static builds of these tests run at the same time: each has its own files.
  std::string write_file(const std::string& text) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("wdxrows" + std::to_string(WDX_LIBRARY_BUILD) + std::to_string(files_.size()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::ofstream(path, std::ios::binary) << text;
    files_.push_back(path);
    return path.string();
  }
  std::string numbered_lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += row_text(i) + (i % 3 == 0 ? "\r\n" : "\n");
    return text;
  }
  // Loads the rows for a first visible row; the first visible row the load settled on.
  std::int16_t load_at(std::int16_t top) {
    set_word(1, rf::FirstVisible::offset, top);
    EXPECT_EQ(load_virtual_rows(), 0);
    return word(1, rf::FirstVisible::offset);
  }
  void expect_rows(std::int16_t top, int lines) {
    for (int k = 1; k <= kVisible; ++k) {
      const int line = top + k - 1;
      ASSERT_EQ(row_of(1, k), line < lines ? row_text(line) : std::string(kRowLength, ' '))
          << "first " << top << " occurrence " << k;
    }
  }
  std::vector<std::filesystem::path> files_;
};

TEST_F(FileRows, AShortFileShowsItsLinesAndBlankRows) {
  const std::string name = write_file("AAAA\r\nBBBBBBBBBBBBBBBBBBBB\nCC\fDD\n\nEE");
  make_group(1, 10, file_marker(name));
  EXPECT_EQ(load_at(0), 0);
  EXPECT_EQ(word(1, rf::Rows::offset), 6);
  const std::vector<std::string> shown = {"AAAA      ", "BBBBBBBBBB", "CC        ", "DD        ", "          ",
                                          "EE        ", "          "};
  for (int k = 1; k <= 7; ++k) EXPECT_EQ(row_of(1, k), shown[k - 1]) << k;
  EXPECT_EQ(word(1, rf::RowBufferSlot::offset), 1);
}

TEST_F(FileRows, PagingThroughAFileToItsEndAndBackShowsEveryPage) {
  constexpr int kLines = 5000;
  make_group(1, kVisible, file_marker(write_file(numbered_lines(kLines))));
  std::int16_t top = load_at(0);
  const std::uint16_t list_length = item_list_length();
  EXPECT_EQ(list_length, row_buffer::file_item::size_for(kVisible, kRowLength));
  const std::uint32_t block = block_length();
  expect_rows(top, kLines);
  EXPECT_EQ(word(1, rf::Rows::offset), 999);
  for (;;) {
    const std::int16_t rows = word(1, rf::Rows::offset);
    const std::int16_t wanted = static_cast<std::int16_t>(std::min(top + kVisible, rows - kVisible));
    if (wanted == top) break;
    top = load_at(wanted);
    // A page past the file's end settles on its last full page.
    ASSERT_TRUE(top == wanted || top == kLines - kVisible) << top;
    expect_rows(top, kLines);
    ASSERT_EQ(item_list_length(), list_length);
    ASSERT_EQ(block_length(), block);
  }
  EXPECT_EQ(word(1, rf::Rows::offset), kLines);
  EXPECT_EQ(top, kLines - kVisible);
  // Back by one row, then by pages.
  top = load_at(static_cast<std::int16_t>(top - 1));
  expect_rows(top, kLines);
  while (top > 0) {
    top = load_at(static_cast<std::int16_t>(std::max(top - kVisible, 0)));
    expect_rows(top, kLines);
    ASSERT_EQ(item_list_length(), list_length);
  }
}

TEST_F(FileRows, AJumpOfSeveralPagesMovesOnePage) {
  make_group(1, kVisible, file_marker(write_file(numbered_lines(400))));
  load_at(0);
  EXPECT_EQ(load_at(3 * kVisible), kVisible);
  expect_rows(kVisible, 400);
}

TEST_F(FileRows, APageThatRunsPastTheEndShowsTheLastFullPage) {
  make_group(1, kVisible, file_marker(write_file(numbered_lines(50))));
  load_at(0);
  load_at(20);
  EXPECT_EQ(load_at(40), 30);
  EXPECT_EQ(word(1, rf::Rows::offset), 50);
  expect_rows(30, 50);
}

// The row count grows by 100 ahead of the view, but no further than a repeat group counts.
TEST_F(FileRows, TheRowCountStopsAt32000) {
  make_group(1, kVisible, file_marker(write_file(numbered_lines(33000))));
  std::int16_t top = load_at(0);
  for (;;) {
    const std::int16_t rows = word(1, rf::Rows::offset);
    ASSERT_LE(rows, 32000);
    const std::int16_t wanted = static_cast<std::int16_t>(std::min(top + kVisible, rows - kVisible));
    if (wanted == top) break;
    top = load_at(wanted);
  }
  EXPECT_EQ(word(1, rf::Rows::offset), 32000);
  EXPECT_EQ(top, 32000 - kVisible);
  expect_rows(top, 33000);
}

TEST_F(FileRows, TwoGroupsTakeTurnsWithTheOneOpenFile) {
  make_group(1, kVisible, file_marker(write_file(numbered_lines(300))));
  std::string other;
  for (int i = 0; i < 300; ++i) other += "Z" + row_text(i).substr(1) + "\n";
  make_group(2, 5, file_marker(write_file(other)));
  load_at(0);
  load_at(20);
  ASSERT_EQ(select_repeat_group(2), 0);
  ASSERT_EQ(load_virtual_rows(), 0);
  EXPECT_EQ(row_of(2, 1), "Z000000000");
  // Group 1 finds the other file open: it opens its own again and reads from its start.
  EXPECT_EQ(load_at(40), 40);
  expect_rows(40, 300);
}

// A buffer of 20 rows of 3,300 bytes would need 66,094 bytes: more than a run-time item holds
// (a 16-bit size would have wrapped to 558).
TEST_F(FileRows, AGroupTooLargeForTheItemSizeHoldsNoRows) {
  make_group(1, kVisible, file_marker(write_file(numbered_lines(100))), 1650, 1650);
  const std::uint32_t block = block_length();
  EXPECT_EQ(load_at(0), 0);
  EXPECT_EQ(word(1, rf::RowBufferSlot::offset), 0);
  EXPECT_EQ(find_runtime_item(row_buffer::item_key(1)), nullptr);
  EXPECT_EQ(block_length(), block);
  EXPECT_EQ(row_of(1, 1), "-");
  EXPECT_TRUE(image_sound());
}

// Both slots hold program rows: the file group takes neither of them.
TEST_F(FileRows, AFileGroupTakesNoSlotThatHoldsProgramRows) {
  make_group(1, 2);
  make_group(2, 2);
  make_group(3, 5, file_marker(write_file(numbered_lines(50))));
  std::vector<std::uint8_t> rows(20, ' ');
  for (const std::int16_t id : {std::int16_t{1}, std::int16_t{2}}) {
    DataBlock take;
    take.words = {id, 0, 0, 0, 1, 0, 2};
    take.variable = pointer_bytes(rows.data(), nullptr, nullptr);
    ASSERT_EQ(set(take), 0);
  }
  ASSERT_EQ(select_repeat_group(3), 0);
  EXPECT_EQ(load_virtual_rows(), 0);
  EXPECT_EQ(word(3, rf::RowBufferSlot::offset), 0);
  EXPECT_EQ(RowBufferSlot(1).first_callback(), 1u);  // group 1's first callback, as it was
  EXPECT_EQ(RowBufferSlot(2).loaded_count(), 2);
}

// A file group's positions count from the file's first line.
TEST_F(FileRows, GetRepeatDataReportsAFileGroupsRows) {
  make_group(1, kVisible, file_marker(write_file(numbered_lines(300))));
  load_at(0);
  load_at(20);
  set_word(1, rf::CurrentOccurrence::offset, 3);
  Position out;
  ASSERT_EQ(get(1, out), 0);
  EXPECT_EQ(out.first_visible, 20u);
  EXPECT_EQ(out.first_loaded, 20u);
  EXPECT_EQ(out.current, 23u);
  EXPECT_EQ(out.total, 999u);
}

TEST_F(FileRows, AMissingFileLoadsNothing) {
  make_group(1, kVisible, file_marker("no-such-rows-file.txt"));
  EXPECT_EQ(load_at(0), 0);
  EXPECT_EQ(word(1, rf::RowBufferSlot::offset), 0);
  EXPECT_EQ(row_of(1, 1), "-");
}

}  // namespace
}  // namespace wdx
