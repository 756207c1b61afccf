// The program data-record layout of a panel: offsets, callback numbers, shared names, field
// groups and repeat groups.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/program_data_layout.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::FieldSpec;
using test::PanelSpec;

// The current panel's field records: the program offset and callback number of each number.
struct Laid {
  std::int32_t offset = -1;
  std::int32_t number = -1;
};

// Returns what the layout calls stored for a field, read straight from the panel block so the
// tests do not depend on the code that wrote it. The field number counts from 1 and must exist in
// the current panel: nothing here checks it. The offset table holds 4 bytes a field, and its
// entries also count from 1, hence both subtractions.
Laid laid_out(std::int16_t field) {
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint32_t entry = get_u32le(panel.block + panel.offset_table + 4 * (field - 1));
  const std::uint8_t* record = panel.block + panel.fields + entry - 1;
  // The header's length word counts from its own position, so the base section starts that many
  // bytes after record + 2.
  const std::uint8_t* base = record + 2 + get_u16le(record + 2);
  Laid laid;
  const std::int16_t offset = get_i16le(base + 14);
  const std::int16_t number = get_i16le(base + 20);
  // A negative 16-bit word means the value stands in the 32-bit word further on. 32760 is read
  // from the short word; 32770 exceeds 32767 and comes from base + 44. The callback number follows
  // the same rule with base + 48.
  laid.offset = offset >= 0 ? offset : static_cast<std::int32_t>(get_u32le(base + 44));
  laid.number = number >= 0 ? number : static_cast<std::int32_t>(get_u32le(base + 48));
  return laid;
}

class ProgramDataLayout : public test::FreshRuntime {
 protected:
  // The list is a local buffer, so the panel is fetched before it goes out of scope. A failed
  // ASSERT leaves only this helper, and the calling test runs on.
  void load(const PanelSpec& spec) {
    std::vector<std::uint8_t> list = test::memory_list({{spec.name, test::panel_image(spec)}});
    ASSERT_EQ(add_memory_panel(list.data(), 0), 0);
    ASSERT_EQ(get_or_load_panel(test::name8(spec.name).data()), 0);
  }
  // The tables belong to the fixture, which is destroyed after each test. Detaching them keeps the
  // runtime from holding pointers to dead arrays and lets the next test start without name
  // sharing.
  void TearDown() override {
    set_layout_tables(nullptr, nullptr, nullptr, nullptr);
    test::FreshRuntime::TearDown();
  }
  std::array<std::uint8_t, kLayoutNameTableSize> names_{};
  std::array<std::uint8_t, 4 * kLayoutNames> offsets_{};
  std::array<std::uint8_t, 4 * kLayoutNames> numbers_{};
  std::array<std::uint8_t, 2 * kLayoutNames> rows_{};
};

// The number doubles as the row, so plain fields stand on separate rows.
FieldSpec field(std::int16_t number, const std::string& name, std::int16_t length) {
  FieldSpec f;
  f.number = number;
  f.row = number;
  f.name = name;
  f.program_length = length;
  return f;
}

TEST_F(ProgramDataLayout, PlainFieldsFollowEachOther) {
  PanelSpec spec;
  spec.name = "PLAIN";
  spec.fields = {field(1, "A", 4), field(2, "B", 6), field(3, "C", 2)};
  load(spec);
  EXPECT_EQ(assign_data_offsets(1), 0);
  EXPECT_EQ(laid_out(1).offset, 1);
  EXPECT_EQ(laid_out(2).offset, 5);
  EXPECT_EQ(laid_out(3).offset, 11);
  // The length leaves out the starting offset: 4 + 6 + 2 = 12, although the record ends at 13.
  EXPECT_EQ(get_program_length(), 12u);
  EXPECT_EQ(assign_callback_numbers(1), 0);
  EXPECT_EQ(laid_out(1).number, 1);
  EXPECT_EQ(laid_out(3).number, 3);
  EXPECT_EQ(get_program_count(), 3u);
}

TEST_F(ProgramDataLayout, FieldsOfOneNameShareWithTheNameTablesOnly) {
  PanelSpec spec;
  spec.name = "SHARE";
  spec.fields = {field(1, "SAME", 4), field(2, "OTHER", 3), field(3, "SAME", 4)};
  load(spec);
  assign_data_offsets(0);
  assign_callback_numbers(1);
  EXPECT_NE(laid_out(1).offset, laid_out(3).offset);
  EXPECT_NE(laid_out(1).number, laid_out(3).number);

  // The same panel is laid out again, now with tables, so the second pass must replace the first
  // one's values. The second SAME takes offset 0 again and adds nothing: 4 + 3 = 7 bytes instead
  // of 11.
  set_layout_tables(names_.data(), offsets_.data(), numbers_.data(), rows_.data());
  assign_data_offsets(0);
  assign_callback_numbers(1);
  EXPECT_EQ(laid_out(1).offset, laid_out(3).offset);
  EXPECT_EQ(laid_out(1).number, laid_out(3).number);
  EXPECT_EQ(laid_out(2).offset, 4);
  EXPECT_EQ(get_program_length(), 7u);
  // Each name is entered once, ended by a zero byte. The explicit 11 is needed because the literal
  // contains zeros and would otherwise stop after SAME.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(names_.data()), 11), std::string("SAME\0OTHER\0", 11));
}

TEST_F(ProgramDataLayout, AGroupOfModeAShareOneOffset) {
  PanelSpec spec;
  spec.name = "GROUPED";
  spec.fields = {field(1, "G1", 3), field(2, "G2", 5), field(3, "AFTER", 2)};
  spec.fields[0].group = 4;
  spec.fields[1].group = 4;
  spec.groups.push_back(test::GroupSpec{4, 1, 0, 100, 20, 'a', 0, {1, 2}});
  load(spec);
  assign_data_offsets(0);
  EXPECT_EQ(laid_out(1).offset, 0);
  EXPECT_EQ(laid_out(2).offset, 0);
  // The group takes up 3 bytes, the length of its first member G1, not the 5 of G2.
  EXPECT_EQ(laid_out(3).offset, 3);
  EXPECT_EQ(get_program_length(), 5u);
}

TEST_F(ProgramDataLayout, ARepeatGroupReservesItsRowsBeyondTheVisibleOnes) {
  PanelSpec spec;
  spec.name = "ROWS";
  // Members of 3 and 5 bytes; four visible occurrences, ten rows.
  spec.fields = {field(1, "M1", 3), field(2, "M2", 5)};
  spec.fields[0].repeat_group = 1;
  spec.fields[1].repeat_group = 1;
  // Numbers 3 to 8 go to occurrences 2 to 4, two each, so field 8 is M2 in occurrence 4. The loop
  // leaves 9, which AFTER takes.
  std::int16_t number = 3;
  for (std::int16_t occurrence = 2; occurrence <= 4; ++occurrence) {
    for (std::int16_t master = 1; master <= 2; ++master) {
      FieldSpec member;
      member.number = number++;
      member.row = static_cast<std::int16_t>(occurrence);
      member.occurrence = occurrence;
      member.master = master;
      spec.fields.push_back(member);
    }
  }
  spec.fields.push_back(field(number, "AFTER", 1));
  spec.repeat_groups.push_back(test::RepeatGroupSpec{1, 1, 0, 200, 40, 10, 4, 1, 2, 0, {1, 2}, false});
  load(spec);
  EXPECT_EQ(assign_data_offsets(0), 0);
  EXPECT_EQ(laid_out(1).offset, 0);
  EXPECT_EQ(laid_out(2).offset, 3);
  EXPECT_EQ(laid_out(3).offset, 8);    // occurrence 2
  // Three full rows of 3 + 5 bytes precede it, then M1: 3 * 8 + 3 = 27.
  EXPECT_EQ(laid_out(8).offset, 27);   // occurrence 4, second member
  // All ten rows are reserved, 10 * 8 = 80, not just the 32 bytes of the four visible ones.
  EXPECT_EQ(laid_out(number).offset, 80);
  EXPECT_EQ(get_program_length(), 81u);
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint8_t* group = panel.block + panel.repeat_groups;
  EXPECT_EQ(get_i16le(group + 2 + 10 + 40), 8);  // the row length

  EXPECT_EQ(assign_callback_numbers(1), 0);
  EXPECT_EQ(laid_out(1).number, 1);
  EXPECT_EQ(laid_out(2).number, 2);
  EXPECT_EQ(laid_out(number).number, 21);  // 2 members x 10 rows reserved
  EXPECT_EQ(get_program_count(), 21u);
  // An occurrence has no number of its own: it answers its master's, which the walk kept.
  ASSERT_EQ(select_field(8), 0);
  // Field 8 has master 2, whose callback number is 2.
  EXPECT_EQ(field_callback_index(), 2u);
}

TEST_F(ProgramDataLayout, AGivenOffsetBelowTheRunningOneDoesNotMoveItBack) {
  PanelSpec spec;
  spec.name = "GIVEN";
  spec.fields = {field(1, "A", 10), field(2, "B", 4), field(3, "C", 2)};
  // The flag goes with the given offset. B then lies at 2 to 5, inside A's bytes 0 to 9, and the
  // running offset stays at 10 for C.
  spec.fields[1].data_flags = 0x01;
  spec.fields[1].given_offset = 2;
  load(spec);
  assign_data_offsets(0);
  EXPECT_EQ(laid_out(2).offset, 2);
  EXPECT_EQ(laid_out(3).offset, 10);
  EXPECT_EQ(get_program_length(), 12u);
}

TEST_F(ProgramDataLayout, OffsetsFrom32768WidenTheFieldRecord) {
  PanelSpec spec;
  spec.name = "WIDE";
  spec.fields = {field(1, "A", 10), field(2, "B", 4)};
  load(spec);
  EXPECT_EQ(assign_data_offsets(32760), 0);
  EXPECT_EQ(laid_out(1).offset, 32760);
  // 32760 + 10 passes the largest signed 16-bit value, so only B needs the wide form; A still
  // fits.
  EXPECT_EQ(laid_out(2).offset, 32770);
  EXPECT_EQ(get_program_length(), 14u);
  const std::vector<std::uint8_t> image = test::current_image();
  // A null answer means no complaint, so the image must still be well formed after the widening.
  EXPECT_EQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())), nullptr);
}

}  // namespace
}  // namespace wdx
