// The control handles kept in field records and the way back from a control's id and handle
// to its field, on panels made through put-field (no window system needed).
#include "runtime/window/field_control_records.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_controls.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::FieldDef;

// Checks the arithmetic between field numbers and control ids, then the handles kept in field
// records and the way back from them. The panel tests put a field, select it, set the shared
// current_control cell and call field_has_control(1), which stores the cell in the selected
// record. They clear the current field before looking anything up, so the answers have to come
// from the records.
FieldDef entry(std::int16_t number) {
  FieldDef f;
  f.number = number;
  // Rows repeat every 20 numbers, so thousands of fields fit, many of them on the same cell.
  f.row = static_cast<std::int16_t>(number % 20);
  f.column = 1;
  f.named("F" + std::to_string(number));
  f.kind('e');
  return f;
}

TEST(FieldControlIds, IdsAndTheirFields) {
  // A field has a plain id at 1000 + number and a coloured one at 6000 + number, and both lead
  // back to it. A spin id at 11000 + number does not: 11001 gives 0.
  EXPECT_EQ(field_control_id(7, false), 1007);
  EXPECT_EQ(field_control_id(7, true), 6007);
  EXPECT_EQ(spin_control_id(7), 11007);
  EXPECT_EQ(field_number_of_control_id(1007), 7);
  EXPECT_EQ(field_number_of_control_id(6007), 7);
  EXPECT_EQ(field_number_of_control_id(1000), 0);
  EXPECT_EQ(field_number_of_control_id(11001), 0);
  // Ids that would reach the status bar are found by their handles.
  EXPECT_EQ(spin_control_id(5000), kHandleFoundId);
  EXPECT_EQ(field_control_id(10000, true), kHandleFoundId);
  // 14999 + 1000 is the last id below the limit; 5000 + 11000 and 10000 + 6000 both reach 16000.
  EXPECT_EQ(field_control_id(14999, false), 15999);
  // Field 5001 would have the plain id 6001, which is already field 1's coloured id.
  EXPECT_TRUE(control_ids_unique(5000));
  EXPECT_FALSE(control_ids_unique(5001));
}

class FieldControlRecords : public test::ItemPanel {};

TEST_F(FieldControlRecords, TheCellAndTheRecordExchangeTheHandleHalves) {
  ASSERT_EQ(put(entry(1)), 0);
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(field_has_control(0), 0);
  // The halves differ, 0x12 and 0x34, so a lost or swapped half would show.
  field_control_state().current_control = 0x0000001200000034ull;
  EXPECT_EQ(field_has_control(1), 1);
  EXPECT_EQ(current_control_handle(), 0x0000001200000034ull);
  field_control_state().current_control = 0;
  // With 0 the call works the other way and loads the cell from the record. Without a current
  // field it returns 0 and clears the cell.
  EXPECT_EQ(field_has_control(0), 1);
  EXPECT_EQ(field_control_state().current_control, 0x0000001200000034ull);
  clear_current_field();
  EXPECT_EQ(field_has_control(0), 0);
  EXPECT_EQ(field_control_state().current_control, 0u);
}

// The handle decides where ids name several fields, and the id's answer is the handle's
// wherever they name one.
TEST_F(FieldControlRecords, OnlyTheHandleTellsTheFieldsOfAPanelOfManyFields) {
  const auto handle_of = [](std::int16_t number) { return 0x10000ull + static_cast<std::uint64_t>(number) * 8; };
  for (std::int16_t number = 1; number <= 6000; ++number) {
    ASSERT_EQ(put(entry(number)), 0) << number;
    if (number == 1 || number == 4999 || number == 5001 || number == 6000) {
      ASSERT_EQ(select_field(number), 0);
      field_control_state().current_control = handle_of(number);
      field_has_control(1);
    }
  }
  clear_current_field();
  EXPECT_EQ(field_of_control(6001, handle_of(5001)), 5001);  // also field 1's 6000-id
  EXPECT_EQ(field_of_control(6001, handle_of(1)), 1);
  // Id 11000 is the coloured id of field 5000, yet the handle leads to field 6000.
  EXPECT_EQ(field_of_control(11000, handle_of(6000)), 6000);
  EXPECT_EQ(field_of_control(6001, 0x999999), 0);
  EXPECT_EQ(field_of_control_handle(handle_of(4999)), 4999);
  // Most of these records were never given a handle, and a zero handle must not match them.
  EXPECT_EQ(field_of_control_handle(0), 0);
}

TEST_F(FieldControlRecords, OnAPanelWhoseIdsAreUniqueIdAndHandleAgree) {
  const auto handle_of = [](std::int16_t number) { return 0x20000ull + static_cast<std::uint64_t>(number) * 8; };
  for (std::int16_t number = 1; number <= 40; ++number) {
    ASSERT_EQ(put(entry(number)), 0);
    ASSERT_EQ(select_field(number), 0);
    field_control_state().current_control = handle_of(number);
    field_has_control(1);
  }
  clear_current_field();
  for (std::int16_t number = 1; number <= 40; ++number) {
    for (const bool coloured : {false, true}) {
      const int id = field_control_id(number, coloured);
      EXPECT_EQ(field_of_control(static_cast<unsigned>(id), handle_of(number)), number);
      EXPECT_EQ(field_of_control_handle(handle_of(number)), number);
    }
  }
  // The handle is field 1's, but id 1041 names field 41 of 40, so a valid handle alone does not
  // give a field here.
  EXPECT_EQ(field_of_control(1041, handle_of(1)), 0);  // beyond the field count
}

}  // namespace
}  // namespace wdx
