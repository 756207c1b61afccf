// Typed text stored back: into the program's data record over the field's program length,
// whatever that length is next to the 500 bytes of the parse, and into value items when the
// field keeps them; and a value set for an occurrence.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/converse/occurrence_state.h"
#include "runtime/converse/stored_input.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/converse/converse_panel.h"

namespace wdx {
namespace {

namespace oi = occurrence_item;
namespace fb = field_base;

using test::dispatch;

constexpr std::uint8_t kUntouched = 0xEE;
constexpr std::int16_t kDataOffset = 3;

class StoredInput : public test::ConversePanelTest {
 protected:
  // One field at program offset 3, its program length (and maximum length) as given.
  void load_field(char kind, std::int16_t program_length) {
    test::PanelSpec spec;
    spec.name = "STORE";
    test::FieldSpec f;
    f.number = 1;
    f.kind = kind;
    f.name = "AMOUNT";
    f.program_length = 1;
    spec.fields = {f};
    load(spec);
    select(1);
    set_base<fb::ProgramLength>(program_length);
    set_base<fb::MaximumLength>(program_length);
    put<fb::DataOffset>(current_field_place().own.s1, kDataOffset);
    // The record the program states holds the field.
    ASSERT_EQ(set_program_length(static_cast<std::uint32_t>(kDataOffset + program_length)), 0);
    select(1);
  }
  void bind(std::vector<std::uint8_t>& record) { dispatch(13, record.data()); }
};

// The record gets the program length from the parse area: the parsed data, then the area's
// NULs where the parse wrote nothing; nothing past the program length is touched.
TEST_F(StoredInput, TheRecordTakesExactlyTheProgramLengthBelowAtAndAbove500) {
  struct Case {
    std::int16_t program_length;
    int data_length;  // what the parse writes
  };
  const Case cases[] = {{20, 20}, {20, 6}, {499, 499}, {500, 500}, {501, 501}, {501, 10}, {2000, 2000}, {32767, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program_length);
    TearDown();
    SetUp();
    load_field('e', c.program_length);
    parse_.data_length = c.data_length;
    std::vector<std::uint8_t> record(kDataOffset + static_cast<std::size_t>(c.program_length) + 16, kUntouched);
    bind(record);
    const std::string typed = "TYPED TEXT";
    ASSERT_EQ(store_field_input(typed.c_str()), 0);
    const std::size_t parsed = static_cast<std::size_t>(c.data_length);
    std::string expected = typed.substr(0, std::min(typed.size(), parsed));
    expected.resize(parsed, ' ');
    expected.resize(static_cast<std::size_t>(c.program_length), '\0');
    EXPECT_EQ(std::string(record.begin() + kDataOffset, record.begin() + kDataOffset + c.program_length), expected);
    for (std::size_t i = 0; i < record.size(); ++i) {
      if (i < static_cast<std::size_t>(kDataOffset) || i >= kDataOffset + static_cast<std::size_t>(c.program_length)) {
        ASSERT_EQ(record[i], kUntouched) << "byte " << i;
      }
    }
  }
}

// A field that passes the end of the record the program states is not written into it, as it
// is not shown from it: the caller's memory past its record is never touched.
TEST_F(StoredInput, AFieldPastTheStatedRecordLeavesTheRecordAlone) {
  load_field('e', 20);
  ASSERT_EQ(set_program_length(static_cast<std::uint32_t>(kDataOffset + 10)), 0);
  select(1);
  std::vector<std::uint8_t> record(kDataOffset + 10, kUntouched);
  bind(record);
  ASSERT_EQ(store_field_input("TYPED TEXT"), 0);
  EXPECT_EQ(record, std::vector<std::uint8_t>(kDataOffset + 10, kUntouched));
}

TEST_F(StoredInput, AComboBoxLongerThanItsItemsStoresItsItemLength) {
  load_field('o', 20);
  set_base<fb::ItemLength>(8);
  parse_.data_length = 20;
  std::vector<std::uint8_t> record(40, kUntouched);
  bind(record);
  store_field_input("ABCDEFGHIJKL");
  EXPECT_EQ(std::string(record.begin() + kDataOffset, record.begin() + kDataOffset + 8), "ABCDEFGH");
  EXPECT_EQ(record[kDataOffset + 8], kUntouched);
}

TEST_F(StoredInput, AValueItemIsMadeOnlyWhereTheRecordCannotHoldTheValue) {
  struct Case {
    const char* what;
    bool bound;
    std::int16_t save_mode;
    bool old_data_handling;
    int data_length;
    bool item;
  };
  const Case cases[] = {
      {"the record holds it", true, 0, false, 10, false},
      {"no record", false, 0, false, 10, true},
      {"a save mode", true, 2, false, 10, true},
      {"old data handling", true, 0, true, 10, true},
      {"parsed data longer than the program length", true, 0, false, 12, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    load_field('e', 10);
    parse_.data_length = c.data_length;
    std::vector<std::uint8_t> record(20, kUntouched);
    if (c.bound) bind(record);
    converse_state().save_mode = c.save_mode;
    if (c.old_data_handling) {
      std::uint8_t* options = runtime_context().panel.block + runtime_context().panel.options;
      panel_options::Flags67::put(options, panel_options::kOldDataHandling);
    }
    store_field_input("HELLO");
    const std::uint8_t* item = find_occurrence_item(oi::kValueKind, 0);
    ASSERT_EQ(item != nullptr, c.item);
    if (item != nullptr) {
      EXPECT_EQ(std::string(item, item + 10), "HELLO     ");
    }
  }
}

TEST_F(StoredInput, AFieldThatKeepsAValueItemHasItOverwrittenCutToTheValueSize) {
  load_field('e', 6);
  std::memcpy(make_occurrence_item(oi::kValueKind, 1), "OLDOLD", 6);
  parse_.data_length = 6;
  store_field_input("NEW VALUE");  // no record bound
  const std::uint8_t* item = find_occurrence_item(oi::kValueKind, 1);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::string(item, item + 6), "NEW VA");
  EXPECT_EQ(listed_items().size(), 1u);
}

TEST_F(StoredInput, SettingAValueReportsAChangeOnlyOnAFieldAlreadyShown) {
  load_field('e', 4);
  EXPECT_EQ(set_occurrence_value("ABCD", 4), 0);  // made, the field not shown yet
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 1), "ABCD", 4), 0);
  *field_state_byte(1) |= panel_runtime::kShown;
  EXPECT_EQ(set_occurrence_value("ABCD", 4), 0);
  EXPECT_EQ(set_occurrence_value(nullptr, 4), 0);  // nothing stored on a shown field
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 1), "ABCD", 4), 0);
  EXPECT_EQ(set_occurrence_value("WXYZ and more", 13), 1);  // cut to the value size
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 1), "WXYZ", 4), 0);
  *field_state_byte(1) = 0;
  EXPECT_EQ(set_occurrence_value(nullptr, 4), 0);
  EXPECT_EQ(std::memcmp(find_occurrence_item(oi::kValueKind, 1), "    ", 4), 0);
  EXPECT_EQ(listed_items().size(), 1u);
}

TEST_F(StoredInput, AFieldWithoutAProgramLengthGetsNoItemFromAValue) {
  load_field('e', 0);
  set_base<fb::MaximumLength>(4);
  EXPECT_EQ(set_occurrence_value("ABCD", 4), 0);
  EXPECT_TRUE(item_list().empty());
}

}  // namespace
}  // namespace wdx
