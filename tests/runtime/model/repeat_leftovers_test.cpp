// Repeat-group rows after their frame changed: a program's row window whose base row moves
// under an ended conversation, and a data-file group whose visible rows change.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/field_records.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;

namespace rf = repeat_fixed;
namespace cd = converse_data;

constexpr std::int16_t kSetRepeatData = 57;
constexpr std::int16_t kRowLength = 10;
constexpr std::int16_t kOutside = 500;  // a field of no group

std::string row_text(std::int64_t i) {
  char text[16];
  std::snprintf(text, sizeof text, "%010lld", static_cast<long long>(i));
  return text;
}

class RepeatLeftovers : public test::ItemPanel {
 protected:
  void put_outside_field() {
    test::FieldDef outside;
    outside.number = kOutside;
    outside.row = 60;
    outside.column = 1;
    outside.width = 40;
    outside.program_length = 4;
    outside.maximum_length = 4;
    outside.named("OUTSIDE");
    ASSERT_EQ(put(outside), 0);
  }
  void TearDown() override {
    runtime_context().converse.data = nullptr;
    runtime_context().converse.data_length = 0;
    test::ItemPanel::TearDown();
    std::error_code ignored;
    for (const auto& path : files_) std::filesystem::remove(path, ignored);
  }

  // Group 1 of members CODE (4 bytes) and NAME (6 bytes), `visible` rows drawn; the fields of
  // occurrence k of CODE are 1 and then 2k - 1.
  void make_group(std::int16_t visible, std::vector<std::uint8_t> tail = {}) {
    for (const auto& [column, length, name] : {std::tuple{1, 4, "CODE"}, std::tuple{10, 6, "NAME"}}) {
      test::FieldDef field;
      field.row = 1;
      field.column = static_cast<std::int16_t>(column);
      field.width = 80;
      field.program_length = static_cast<std::int16_t>(length);
      field.maximum_length = static_cast<std::int16_t>(length);
      field.base_words = {{14, static_cast<std::int16_t>(column == 1 ? 0 : 4)},
                          {20, static_cast<std::int16_t>(column == 1 ? 1 : 2)}};
      field.named(name);
      ASSERT_EQ(put(field), 0);
    }
    test::RepeatDef group{1, 1, 0, 300, static_cast<std::int16_t>(10 * visible), visible, 0, 1, 0, 0, 0, {1, 2}, tail};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    put_outside_field();
  }
  std::int16_t word(std::size_t offset) {
    EXPECT_EQ(select_repeat_group(1), 0);
    return section_word(record_place(runtime_context().repeat_group.record).s1, offset);
  }
  void set_word(std::size_t offset, std::int16_t value) {
    ASSERT_EQ(select_repeat_group(1), 0);
    put_section_word(record_place(runtime_context().repeat_group.record).s1, offset, value);
  }
  static std::int16_t occurrence_field(int k) { return static_cast<std::int16_t>(k == 1 ? 1 : 2 * k - 1); }
  std::string row_of(int k) {
    EXPECT_EQ(select_field(occurrence_field(k)), 0);
    const std::uint8_t* data = group_row_data_ptr();
    return data != nullptr ? std::string(reinterpret_cast<const char*>(data), kRowLength) : "-";
  }

  // set-repeat-data with a program's row pointer and the position part (negative buffer mode):
  // four rows from `first_loaded` on, the view from `first_visible`, the current row unchanged.
  void supply(std::uint32_t first_loaded, std::uint32_t first_visible) {
    constexpr std::int16_t kCount = 4;
    rows_.assign(std::size_t{kCount} * kRowLength, ' ');
    const std::int16_t words[] = {1, 0, -1, 0, -1, 0, kCount, -1, 0};
    const std::uint16_t lengths[] = {16, sizeof words, 0, 24, 0, 0, 0, 16};
    std::vector<std::uint8_t> block(2 + sizeof lengths + sizeof words + 24 + 16, 0);
    std::uint8_t* at = block.data() + 2;
    for (const std::uint16_t length : lengths) at = (put_u16le(at, length), at + 2);
    for (const std::int16_t w : words) at = (put_u16le(at, static_cast<std::uint16_t>(w)), at + 2);
    put_u64le(at, reinterpret_cast<std::uintptr_t>(rows_.data()));
    at += 24;
    put_u32le(at + 4, first_visible);
    put_u32le(at + 8, first_loaded);
    put_u32le(at + 12, 100000);
    ASSERT_EQ(dispatch(kSetRepeatData, block), 0);
  }
  // The converse data the last conversation ended with: its cursor field and occurrence.
  void ended_on(std::int16_t field, std::int16_t occurrence) {
    cd::StartField::put(converse_.data(), field);
    cd::StartOccurrence::put(converse_.data(), occurrence);
    runtime_context().converse.data = converse_.data();
    runtime_context().converse.data_length = static_cast<std::uint16_t>(converse_.size());
  }
  std::int16_t start_occurrence() const { return cd::StartOccurrence::get(converse_.data()); }

  std::string write_file(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += row_text(i) + "\n";
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("wdxleft" + std::to_string(WDX_LIBRARY_BUILD) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
    std::ofstream(path, std::ios::binary) << text;
    files_.push_back(path);
    return path.string();
  }
  static std::vector<std::uint8_t> file_marker(const std::string& name) {
    std::string text = std::string(2, '\xFF') + static_cast<char>(name.size() & 0xFF) +
                       static_cast<char>(name.size() >> 8) + name;
    if (text.size() % 2 != 0) text += ' ';
    return {text.begin(), text.end()};
  }
  std::int16_t load_at(std::int16_t top) {
    set_word(rf::FirstVisible::offset, top);
    EXPECT_EQ(load_virtual_rows(), 0);
    return word(rf::FirstVisible::offset);
  }
  void expect_rows(std::int16_t top, int visible) {
    for (int k = 1; k <= visible; ++k) ASSERT_EQ(row_of(k), row_text(top + k - 1)) << "first " << top << " occurrence " << k;
  }

  std::array<std::uint8_t, cd::kSize> converse_{};
  std::vector<std::uint8_t> rows_;
  std::vector<std::filesystem::path> files_;
};

// The program hands its rows from absolute row 16100 while the view stands at row 16000 with
// the cursor on its third row: the base row moves by 100, word 8 with it, and so must the
// occurrence the ended conversation reported, or the next conversation puts the cursor on
// the last visible row.
TEST_F(RepeatLeftovers, TheOccurrenceToGoToFollowsAMovedBaseRow) {
  make_group(4);
  supply(16000, 16000);
  ASSERT_EQ(word(rf::FirstVisible::offset), 16000);
  struct Case {
    const char* what;
    std::int16_t field;
    std::int16_t occurrence_after;
  };
  for (const Case& c : {Case{"a field of the group", occurrence_field(3), 16003 - 100},
                        Case{"the group's first member", 1, 16003 - 100},
                        Case{"a field of no group", kOutside, 16003}}) {
    SCOPED_TRACE(c.what);
    supply(16000, 16000);
    ended_on(c.field, 16003);
    supply(16100, 16000);
    EXPECT_EQ(word(rf::FirstVisible::offset), 16000 - 100);
    EXPECT_EQ(start_occurrence(), c.occurrence_after);
  }
  // A row before the new base is out of reach: the first row.
  supply(0, 2);
  ended_on(occurrence_field(1), 3);
  supply(20000, 20002);
  EXPECT_EQ(start_occurrence(), 1);
}

// A file group read with 20 visible rows and then shown with 10 (and back with 20) lays its
// buffer out again: every row shows its own line.
TEST_F(RepeatLeftovers, AFileGroupWhoseVisibleRowsChangeReadsItsRowsAgain) {
  make_group(20, file_marker(write_file(300)));
  ASSERT_EQ(load_at(0), 0);
  expect_rows(0, 20);
  struct Step {
    std::int16_t visible, top;
  };
  for (const Step& step : {Step{10, 1}, Step{10, 5}, Step{10, 12}, Step{20, 13}, Step{20, 30}, Step{7, 30}}) {
    SCOPED_TRACE(testing::Message() << step.visible << " rows from " << step.top);
    set_word(rf::VisibleRows::offset, step.visible);
    ASSERT_EQ(load_at(step.top), step.top);
    expect_rows(step.top, step.visible);
    EXPECT_EQ(RowBufferSlot(1).loaded_count(), step.visible);
  }
}

}  // namespace
}  // namespace wdx
