// Field values and what they ask of the window layer, without windows: a recording display
// notes each control made, each caption, refill, move and destroy, and each value shown, in
// the order refresh and put-field ask for them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

namespace fa = field_attributes;
namespace fb = field_base;

using Asked = std::vector<std::string>;

// One object stands in for three interfaces and writes to one list, so a test can check the order
// of requests across them, such as a control being made before its value is shown. Value readers
// also hand back fixed texts, which lets the tests trace what the caller does with an answer.
class RecordingDisplay final : public ItemDisplay, public WindowView, public FieldValueDisplay {
 public:
  Asked asked;
  int display_field_control(const char* value, std::size_t length) override {
    asked.push_back("control " + std::string(value, length));
    return 0;
  }
  int set_button_caption(const char* caption, std::size_t length) override {
    asked.push_back("caption " + std::string(caption, length));
    return 0;
  }
  // The request carries no field argument, so the number is read from the current field. A caller
  // that asked without first selecting the button would be noted here under the wrong number.
  int set_default_button_style(int on) override {
    const std::int16_t number = wdx::get<fb::Number>(current_field_place().own.s1);
    asked.push_back("style " + std::to_string(number) + (on != 0 ? " on" : " off"));
    return 0;
  }
  int refill_combo_list(const char* value, std::size_t length) override {
    asked.push_back("refill " + std::string(value, length));
    return 0;
  }
  int fill_list_control(const char* value, std::size_t length) override {
    asked.push_back("fill " + std::string(value, length));
    return 0;
  }
  // The position noted is the one passed in, which is the old one: a field moved from row 1 to row
  // 4 is recorded as "move from 1,2".
  int move_field_control(std::int16_t row, std::int16_t column) override {
    asked.push_back("move from " + std::to_string(row) + "," + std::to_string(column));
    return 0;
  }
  std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind) override {
    asked.push_back("selection of list kind " + std::to_string(kind));
    return copy_out("two", buffer, capacity);
  }
  std::size_t get_list_item_at_cursor(char* buffer, std::size_t capacity) override {
    asked.push_back("item at cursor");
    return copy_out("one", buffer, capacity);
  }
  // The answer is two items of three bytes each, run together without a separator. The caller has
  // to divide by the item length to learn how many items it received.
  std::size_t get_list_multi_selection(char* buffer, std::size_t capacity, int, std::int16_t first) override {
    asked.push_back("selection from " + std::to_string(first));
    return copy_out("twothr", buffer, capacity);
  }
  // This call leaves no note in the list; its answer of 5 is seen instead in the request block
  // that get-field-contents fills.
  std::int16_t last_list_item_index() override { return 5; }
  std::size_t get_control_text(char* buffer, std::size_t capacity) override {
    asked.push_back("control text");
    return copy_out("lines", buffer, capacity);
  }
  // At most capacity bytes are copied and no terminating zero is added, so the returned count is
  // the sole measure of how much of the buffer is valid.
  static std::size_t copy_out(const std::string& text, char* buffer, std::size_t capacity) {
    const std::size_t n = std::min(text.size(), capacity);
    std::memcpy(buffer, text.data(), n);
    return n;
  }
  int destroy_field_control() override {
    asked.push_back("destroy");
    return 0;
  }
  int invalidate_field_rect(std::int32_t, std::int32_t, std::int32_t width, std::int32_t) override {
    asked.push_back("invalidate width " + std::to_string(width));
    return 0;
  }
  // Just the text is noted. The remaining arguments are left unnamed, so a change in them would
  // not fail these tests.
  int show_field_value(const char* text, std::size_t length, std::size_t, std::uint8_t, std::size_t,
                       char) override {
    asked.push_back("show " + std::string(text, length));
    return 0;
  }
};

// The recorder is installed in place of the three display services for the length of one test, and
// the services found before are put back afterwards.
class FieldValueRequests : public test::ItemPanel {
 protected:
  void SetUp() override {
    ItemPanel::SetUp();
    // The previous services must be read before the recorder is installed, otherwise the recorder
    // itself would be saved and later restored.
    saved_items_ = installed<ItemDisplay>();
    saved_view_ = installed<WindowView>();
    saved_values_ = installed<FieldValueDisplay>();
    install<ItemDisplay>(recorder_);
    install<WindowView>(recorder_);
    install<FieldValueDisplay>(recorder_);
  }
  // The recorder is a member of the fixture and dies with it, so the saved pointers go back here,
  // before the base class tears down, and no service is left pointing at a destroyed object. The
  // save mode is reset because one test sets it to 1.
  void TearDown() override {
    installed<ItemDisplay>() = saved_items_;
    installed<WindowView>() = saved_view_;
    installed<FieldValueDisplay>() = saved_values_;
    converse_state().save_mode = -1;
    ItemPanel::TearDown();
  }
  // The row equals the number, so fields made here do not share a row. The offset is where the
  // field's value starts in the program's data, and a kind of 0 leaves the definition without a
  // control kind.
  static test::FieldDef field(std::int16_t number, char kind, std::int16_t offset, std::int16_t length) {
    test::FieldDef f;
    f.number = number;
    f.row = number;
    f.column = 2;
    f.maximum_length = length;
    f.program_length = length;
    f.base_words = {{14, offset}};
    f.named("F" + std::to_string(number));
    if (kind != 0) f.kind(kind);
    return f;
  }
  // The address of the bytes is kept, not a copy: a later change to the vector is seen by the next
  // refresh. The vector must therefore outlive its use and must not grow after this call.
  void bind(std::vector<std::uint8_t>& data) { ASSERT_EQ(test::dispatch(13, data.data()), 0); }
  // The list is cleared first, so the result holds what this one selection and refresh asked for
  // and nothing from an earlier step.
  Asked refreshed(std::int16_t number) {
    recorder_.asked.clear();
    EXPECT_EQ(select_field(number), 0);
    refresh_field();
    return recorder_.asked;
  }
  std::uint8_t* options() { return runtime_context().panel.block + runtime_context().panel.options; }
  std::uint8_t state(std::int16_t number) { return *field_state_byte(number); }
  RecordingDisplay recorder_;
  ItemDisplay* saved_items_ = nullptr;
  WindowView* saved_view_ = nullptr;
  FieldValueDisplay* saved_values_ = nullptr;
};

// Each field is refreshed twice. The first refresh may make the control and then shows the value;
// the second finds the field already displayed and asks for the value alone.
TEST_F(FieldValueRequests, RefreshMakesEachKindsControlOnItsFirstDisplayWithTheValueItShows) {
  struct Case {
    const char* name;
    char kind;
    std::int16_t program, item;
    std::string data, initial, caption;
    Asked first, again;
  };
  const std::vector<Case> cases = {
      {"entry field", 0, 5, 0, "Smith", "Init", "", {"show Smith"}, {"show Smith"}},
      {"system entry", 'e', 5, 0, "Jones", "", "", {"control Jones", "show Jones"}, {"show Jones"}},
      {"push button", 'p', 6, 0, "Cancel", "Press", "", {"control Press", "show Press"}, {"show Press"}},
      {"check box", 'c', 1, 0, "1", "", "Tick", {"control Tick", "show Tick"}, {"show Tick"}},
      // A one-item value: the items are in the initial value; the list shows them, the combo
      // box its value.
      {"list of items", 'l', 3, 3, "two", "onetwothr", "", {"control onetwothr", "show onetwothr"},
       {"show onetwothr"}},
      {"combo of items", 'o', 3, 3, "two", "onetwothr", "", {"control onetwothr", "show two"}, {"show two"}},
      {"combo of a longer value", 'o', 6, 3, "twothr", "onetwothr", "", {"control twothr", "show twothr"},
       {"show twothr"}},
      {"scroll bar", 'v', 2, 0, "12", "", "", {"control 12", "show 12"}, {"show 12"}},
      // A sub-window's child panel and a picture make no control.
      {"sub-window", 'w', 4, 0, "CHLD", "", "", {"show CHLD"}, {"show CHLD"}},
      {"picture", 'i', 4, 0, "DATA", "ICON", "", {"show ICON"}, {"show ICON"}},
  };
  std::vector<std::uint8_t> data;
  std::int16_t number = 0;
  for (const Case& c : cases) {
    // The offset is the data size before this case's bytes are appended, so the fields lie end to
    // end: 0 for the first, 5 for the second, 10 for the push button, 16 for the check box. This
    // holds while each case's data is as long as its program length.
    test::FieldDef f = field(++number, c.kind, static_cast<std::int16_t>(data.size()), c.program);
    f.item_length = c.item;
    f.texts[field_text::kValue] = c.initial;
    f.texts[field_text::kCaption] = c.caption;
    ASSERT_EQ(put(f), 0) << c.name;
    data.insert(data.end(), c.data.begin(), c.data.end());
  }
  // Binding waits until the vector has its final size, since appending more could move the bytes
  // and leave the panel with a stale address.
  bind(data);
  number = 0;
  for (const Case& c : cases) {
    ++number;
    EXPECT_EQ(refreshed(number), c.first) << c.name;
    EXPECT_EQ(refreshed(number), c.again) << c.name;
    const bool marks_shown = c.kind != 'w' && c.kind != 'i';
    EXPECT_EQ((state(number) & panel_runtime::kShown) != 0, marks_shown) << c.name;
  }
}

// No program data is bound and the field has no initial value, so the text shown is empty. The
// same kind on an ordinary panel is shown too but does not get its shown bit.
TEST_F(FieldValueRequests, ASubWindowFieldCountsAsShownOnlyOnTheDesignersWorkPanel) {
  ASSERT_EQ(put(field(1, 'w', 0, 4)), 0);
  options()[panel_options::ColourId::offset] = 4;
  EXPECT_EQ(refreshed(1), (Asked{"show "}));
  EXPECT_NE(state(1) & panel_runtime::kShown, 0);
}

// A system entry field would normally ask for a control and then a value. The panel flag stops
// both, and the shown bit stays clear, so the field is not mistaken for one on the screen.
TEST_F(FieldValueRequests, APanelWithoutDisplayShowsNothingAndMakesNoControl) {
  ASSERT_EQ(put(field(1, 'e', 0, 4)), 0);
  options()[panel_options::Flags67::offset] = panel_options::kNoDisplay;
  EXPECT_EQ(refreshed(1), Asked{});
  EXPECT_EQ(state(1) & panel_runtime::kShown, 0);
}

// The value kept for a field refreshed only on change decides whether it is drawn again; a
// panel drawn whole draws it anyway.
TEST_F(FieldValueRequests, AFieldRefreshedOnlyOnChangeIsDrawnWhenItsValueChanged) {
  test::FieldDef f = field(1, 0, 0, 4);
  f.attributes[fa::Flags48::offset] = fa::kRefreshOnlyOnChange;
  ASSERT_EQ(put(f), 0);
  std::vector<std::uint8_t> data = {'a', 'b', 'c', 'd'};
  bind(data);
  // The draw-whole bit has to be off here, because it would make the field draw regardless of the
  // kept value and hide the comparison under test.
  options()[panel_options::DisplayState::offset] = 0;
  EXPECT_EQ(refreshed(1), Asked{"show abcd"});
  EXPECT_EQ(refreshed(1), Asked{});
  // Changing one byte of the bound record is enough: the kept "abcd" no longer matches "zbcd".
  // That draw also replaces the kept value, which is why the next refresh asks for nothing.
  data[0] = 'z';
  EXPECT_EQ(refreshed(1), Asked{"show zbcd"});
  EXPECT_EQ(refreshed(1), Asked{});
  options()[panel_options::DisplayState::offset] = panel_options::kDrawWhole;
  EXPECT_EQ(refreshed(1), Asked{"show zbcd"});
}

// Without number formatting the program's record holds a number as it is shown.
TEST_F(FieldValueRequests, EmptyDataOfAPanelThatDoesNotFormatNumericsReceivesTheEditedInitialValue) {
  test::FieldDef f = field(1, 0, 0, 6);
  f.attributes[fa::DataType::offset] = 'n';
  f.texts[field_text::kFormat] = "ZZ9.99";
  f.texts[field_text::kValue] = "00712";  // the five digits of the mask
  ASSERT_EQ(put(f), 0);
  options()[panel_options::FormatNumerics::offset] = 'n';
  // Six zero bytes count as empty data, which is what lets the initial value be used at all.
  std::vector<std::uint8_t> data(6, 0);
  bind(data);
  ASSERT_EQ(select_field(1), 0);
  std::size_t length = 0;
  char source = 0;
  get_field_value(length, source);
  // The digits 00712 run through ZZ9.99: 007 becomes two blanks and a 7, then the point and 12
  // follow, giving "  7.12". The six characters are written into the program's own buffer, not
  // merely returned.
  EXPECT_EQ(std::string(data.begin(), data.end()), "  7.12");
  // Reading the value must leave the panel's option as it found it, or later fields of the panel
  // would be formatted differently.
  EXPECT_EQ(options()[panel_options::FormatNumerics::offset], 'n');
}

TEST_F(FieldValueRequests, AValueKeptForTheOccurrenceAnswersUntilProgramDataIsBound) {
  ASSERT_EQ(put(field(1, 0, 0, 4)), 0);
  ASSERT_EQ(select_field(1), 0);
  std::uint8_t* kept = make_occurrence_state(2, 0);
  ASSERT_NE(kept, nullptr);
  // Exactly four bytes are stored, matching the program length; the value is handled by length and
  // needs no terminator.
  std::memcpy(kept, "kept", 4);
  std::size_t length = 0;
  char source = 0;
  const char* value = get_field_value(length, source);
  EXPECT_EQ(std::string(value, length), "kept");
  EXPECT_EQ(source, 'p');
  std::vector<std::uint8_t> data = {'d', 'a', 't', 'a'};
  bind(data);
  ASSERT_EQ(select_field(1), 0);
  value = get_field_value(length, source);
  // The comparison is of addresses, not of text: once data is bound the answer points straight
  // into the program's record, ahead of the value kept for the occurrence.
  EXPECT_EQ(value, reinterpret_cast<const char*>(data.data()));
}

// Under a save mode that keeps colours in the occurrence states the stored colour wins over
// the field's own; otherwise the own colour answers.
TEST_F(FieldValueRequests, ASaveModeKeepingColoursShowsTheColourStoredForTheOccurrence) {
  test::FieldDef f = field(1, 0, 0, 4);
  f.attributes[fa::ColourId::offset] = 3;
  ASSERT_EQ(put(f), 0);
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(field_colour(0), 3);
  std::uint8_t* flags = make_occurrence_state(4, 0);
  ASSERT_NE(flags, nullptr);
  // The third byte of this state holds the stored colour. It has no effect until the save mode is
  // 1; then 9 replaces the field's own 3, and a stored 0 falls back to 3.
  flags[2] = 9;
  EXPECT_EQ(field_colour(0), 3);
  converse_state().save_mode = 1;
  EXPECT_EQ(field_colour(0), 9);
  flags = find_occurrence_state(4, 0);
  flags[2] = 0;
  EXPECT_EQ(field_colour(0), 3);
}

// These tests put a field under a number already in use, so the put replaces a field that is
// marked as shown and has to deal with what is on the screen.
class ReplacedControls : public FieldValueRequests {
 protected:
  // The field is shown with a control, as the window layer leaves it.
  void show_with_control(std::int16_t number) {
    ASSERT_EQ(select_field(number), 0);
    // The handle together with the shown bit makes the field look as if it owned a live control.
    // With the bit alone it counts as painted, and a replacement that changes its size invalidates
    // a rectangle instead.
    wdx::put<fb::HandleLow>(current_field_place().own.s1, 0x1234);
    *field_state_byte(number) |= panel_runtime::kShown;
  }
  // The list is cleared before the put, so it holds just the requests caused by the replacement.
  Asked replaced(const test::FieldDef& f) {
    recorder_.asked.clear();
    EXPECT_EQ(put(f), 0);
    return recorder_.asked;
  }
};

TEST_F(ReplacedControls, AControlOfTheSameShapeIsUpdatedInPlaceElseMovedOrRebuilt) {
  struct Case {
    const char* name;
    char kind;
    std::uint8_t flags38;
    std::int16_t new_row, new_width;
    Asked asked;
    bool stays_shown;
  };
  // The fields start at row 1, so only the case with row 4 changes place and only the one with
  // width 120 changes size. The keep bit turns a change of place into a move; without such a
  // change, the control is updated as usual. After a destroy the shown bit is off, so the next
  // refresh can make a new control.
  const std::vector<Case> cases = {
      {"button caption", 'p', 0, 1, 100, {"caption Now"}, true},
      {"combo refilled", 'o', 0, 1, 100, {"refill abc"}, true},
      {"list refilled", 'l', 0, 1, 100, {"fill abc"}, true},
      {"edit caption from its value", 'e', 0, 1, 100, {"caption abc"}, true},
      {"wider: rebuilt", 'p', 0, 1, 120, {"destroy"}, false},
      {"moved with the keep bit", 'p', fa::kKeepControl, 4, 100, {"move from 1,2"}, true},
      {"kept in place: updated", 'p', fa::kKeepControl, 1, 100, {"caption Now"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FieldDef f = field(1, c.kind, 0, 3);
    f.item_length = 3;
    f.attributes[fa::Flags38::offset] = c.flags38;
    f.texts[field_text::kCaption] = "Was";
    f.texts[field_text::kValue] = "abc";
    ASSERT_EQ(put(f), 0);
    show_with_control(1);
    f.row = c.new_row;
    f.width = c.new_width;
    f.texts[field_text::kCaption] = "Now";
    EXPECT_EQ(replaced(f), c.asked);
    EXPECT_EQ((state(1) & panel_runtime::kShown) != 0, c.stays_shown);
    ASSERT_EQ(select_field(1), 0);
    // The request block carries its own handle field, but the stored 0x1234 must survive the put.
    // Taking the block's value would lose track of the control on the screen.
    EXPECT_EQ(wdx::get<fb::HandleLow>(current_field_place().own.s1), 0x1234u) << "the block's handle is not taken";
    // Deleting the field gives the next case a first-time put; otherwise its setup would itself be
    // a replacement of the previous case's field.
    std::vector<std::uint8_t> gone = test::field_get_block(1);
    ASSERT_EQ(test::dispatch(test::kDeleteField, gone), 0);
  }
}

// A painted field of a shown window is taken off at the larger of its two sizes.
TEST_F(ReplacedControls, AShownFieldWithoutControlIsTakenOffAtTheLargerSize) {
  std::uint8_t* window = runtime_context().window.options;
  ASSERT_NE(window, nullptr);
  // The window is marked as displayed, since taking a painted field off the screen matters just
  // for a window that is shown.
  window_options::DisplayState::put(window, 2);
  test::FieldDef f = field(1, 0, 0, 3);
  f.width = 200;
  ASSERT_EQ(put(f), 0);
  *field_state_byte(1) |= panel_runtime::kShown;
  // Putting back an identical definition asks for nothing, so there is no needless repaint.
  EXPECT_EQ(replaced(f), Asked{});
  // The cell width is worked out with the same fallback for a window without a fixed part or with
  // a width of 0, so the expected number does not depend on the window's font.
  const std::int32_t cell = runtime_context().window.fixed != nullptr
                                ? window_fixed::CellWidth::get(runtime_context().window.fixed)
                                : 0;
  const std::int32_t cell_width = cell > 0 ? cell : window_fixed::kDefaultCellWidth;
  f.width = 100;
  // Widths are in tenths of a column, so the old width of 200 is 20 columns, or 160 pixels with a
  // cell of 8. Using the new width of 100 would leave the right half of the old field on the
  // screen.
  EXPECT_EQ(replaced(f), Asked{"invalidate width " + std::to_string(200 * cell_width / 10)});
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(wdx::get<fb::Width>(current_field_place().definition.s1), 100);
}

TEST_F(FieldValueRequests, AButtonCaptionFromProgramDataIsConvertedAndPassedOn) {
  ASSERT_EQ(put(field(1, 'p', 0, 4)), 0);
  ASSERT_EQ(select_field(1), 0);
  recorder_.asked.clear();
  EXPECT_EQ(set_field_caption("Save", 4, 'p'), 0);
  // A null caption is passed on as an empty one even though a length of 3 is given, so the length
  // must not be used to read from it.
  EXPECT_EQ(set_field_caption(nullptr, 3, 0), 0);
  EXPECT_EQ(recorder_.asked, (Asked{"caption Save", "caption "}));
}

// get-field-contents of the controls that hold their contents: the selection of a list box (the
// item under the mouse for a request that asks for it, the items from a start index for a
// multiple-selection list) and the text of a multi-line edit control.
TEST_F(FieldValueRequests, TheContentsOfAListOrEditControlAreReadFromTheControl) {
  struct Case {
    const char* name;
    char kind;
    std::uint8_t usage, request48, request73;
    std::int16_t start;
    std::string contents;
    Asked asked;
    // These are the two words written back to the request: the start index for a following request
    // and the index of the last list item.
    std::int16_t start_after, last_after;
  };
  // With the from-index flag the start moves on by the items returned: six bytes of three-byte
  // items are 2 items, so 2 becomes 4, and 0, taken as 1, becomes 3. Without the flag the 7 in the
  // block is ignored for the read, which starts at 1, and comes back untouched.
  const std::vector<Case> cases = {
      {"single selection", 'l', 0, 0, 0, 0, "two     ", {"selection of list kind 0"}, 0, 5},
      {"item under the mouse", 'l', 0, fa::kReturnOnRightClick, 0, 0, "one     ", {"item at cursor"}, 0, 5},
      {"multiple from the start", 'l', 'm', 0, 0, 7, "twothr  ", {"selection from 1"}, 7, 5},
      {"multiple from an index", 'l', 'n', 0, fa::kListFromIndex, 2, "twothr  ", {"selection from 2"}, 4, 5},
      {"from index 0 as 1", 'l', 'm', 0, fa::kListFromIndex, 0, "twothr  ", {"selection from 1"}, 3, 5},
      {"multi-line edit", 'e', 'm', 0, 0, 0, "lines   ", {"control text"}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::FieldDef f = field(1, c.kind, 0, 3);
    f.item_length = 3;
    f.attributes[fa::Usage::offset] = c.usage;
    ASSERT_EQ(put(f), 0);
    // These are the byte positions of the block's parts as this request lays them out. They must
    // follow the helper that builds the block, or the flags and results would be read from the
    // wrong places.
    constexpr std::size_t kBinary = 32, kCharacter = 84, kVariable = 158;
    std::vector<std::uint8_t> block = test::field_get_block(1, {0, 0, 8}, 8);
    // The flags are set in the request, not in the stored definition, so the same list field can
    // answer with its selection or with the item under the mouse depending on the call.
    block[kCharacter + fa::Flags48::offset] = c.request48;
    block[kCharacter + fa::DataFlags::offset] = c.request73;
    put_i16le(block.data() + kBinary + fb::Callback::offset, c.start);
    recorder_.asked.clear();
    ASSERT_EQ(test::dispatch(test::kGetFieldContents, block), 0);
    EXPECT_EQ(recorder_.asked, c.asked);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + kVariable), 8), c.contents);
    // The eight-byte area is padded with blanks while the length word counts the real text: 3 for
    // "two", 6 for "twothr", 5 for "lines". The fallback of 8 covers contents that fill the area.
    EXPECT_EQ(test::list_word(block, 6), c.contents.find(' ') == std::string::npos ? 8u : c.contents.find(' '));
    EXPECT_EQ(get_i16le(block.data() + kBinary + fb::Callback::offset), c.start_after);
    EXPECT_EQ(get_i16le(block.data() + kBinary + fb::DataOffset::offset), c.last_after);
    std::vector<std::uint8_t> gone = test::field_get_block(1);
    ASSERT_EQ(test::dispatch(test::kDeleteField, gone), 0);
  }
}

// display-field draws from the request's data only when it covers the field's program length
// and the program's record does not hold the field (or the request's rows live in the group);
// what it drew is kept as the occurrence's value.
TEST_F(FieldValueRequests, DisplayFieldDrawsTheRequestsDataOnlyWhereTheProgramsRecordDoesNotServe) {
  struct Case {
    const char* name;
    bool bound;
    std::string data;
    std::uint8_t flags73;
    std::string shown;
  };
  // The order of the cases matters, as they share one field. "AB" has 2 bytes against a program
  // length of 5, so it is refused: first the initial value is drawn, padded to "Init ", and after
  // "Jones" has been drawn the same short data yields the kept "Jones". With a record bound,
  // "Smith" wins unless the request sets 0x20.
  const std::vector<Case> cases = {
      {"short data: the initial value", false, "AB", 0, "show Init "},
      {"no record: the request's data", false, "Jones", 0, "show Jones"},
      // The value drawn from a request is kept for the field's later redraws.
      {"short data after it: the kept value", false, "AB", 0, "show Jones"},
      {"the record", true, "Jones", 0, "show Smith"},
      {"short data over a record", true, "AB", 0, "show Smith"},
      {"rows in the group's buffer", true, "Jones", 0x20, "show Jones"},
  };
  test::FieldDef f = field(1, 0, 0, 5);
  f.texts[field_text::kValue] = "Init";
  ASSERT_EQ(put(f), 0);
  std::vector<std::uint8_t> data = {'S', 'm', 'i', 't', 'h'};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.bound) {
      bind(data);
    } else {
      const CurrentPanel& panel = runtime_context().panel;
      // Zeroing the pointer slot takes the program's record away from the panel, so an unbound
      // case does not depend on whether an earlier case had bound one.
      put_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(1), 0);
    }
    test::FieldDef request;
    request.number = 1;
    request.texts[field_text::kValue] = c.data;
    request.attributes[fa::DataFlags::offset] = c.flags73;
    std::vector<std::uint8_t> block = test::field_put_block(request);
    recorder_.asked.clear();
    ASSERT_EQ(test::dispatch(58, block), 0);
    EXPECT_EQ(recorder_.asked, Asked{c.shown});
  }
}

// Buttons 1 and 2 (the default) and entry field 3, in record order.
TEST_F(FieldValueRequests, TheDefaultStyleGoesBackToTheDefaultButtonWhenThePushButtonsLoseTheFocus) {
  ASSERT_EQ(put(field(1, 'p', 0, 2)), 0);
  test::FieldDef default_button = field(2, 'p', 2, 2);
  default_button.attributes[fa::DataType::offset] = 1;
  ASSERT_EQ(put(default_button), 0);
  ASSERT_EQ(put(field(3, 0, 4, 2)), 0);
  panel_fixed::DefaultButton::put(runtime_context().panel.block + runtime_context().panel.fixed, 2);
  // The update asks for styles on buttons other than the one with the focus, and each such request
  // needs its button to be current. The check on the number makes sure that the selection is put
  // back afterwards.
  const auto moved = [this](std::int16_t focus, int flag) {
    recorder_.asked.clear();
    EXPECT_EQ(select_field(focus), 0);
    update_default_button(flag);
    EXPECT_EQ(wdx::get<fb::Number>(current_field_place().own.s1), focus) << "the field with the focus stays current";
    return recorder_.asked;
  };
  // With the focus on entry field 3, the default button 2 gains the style before button 1 loses
  // it. Button 2 is then marked, and the same call repeated asks for nothing.
  EXPECT_EQ(moved(3, 1), (Asked{"style 2 on", "style 1 off"}));
  EXPECT_NE(state(2) & panel_runtime::kMarked, 0);
  EXPECT_EQ(moved(3, 1), Asked{});
  // When button 1 has the focus, the default button gives up the style and its mark is cleared,
  // which is what allows a later call to switch it on again.
  EXPECT_EQ(moved(1, 0), Asked{"style 2 off"});
  EXPECT_EQ(state(2) & panel_runtime::kMarked, 0);
  // The first button keeps a style it has the focus for.
  EXPECT_EQ(moved(1, 0), Asked{});
  // The style held by button 1 is taken back once the focus is on the entry field, even with flag
  // 0, but button 2 does not get it until a call with flag 1.
  EXPECT_EQ(moved(3, 0), Asked{"style 1 off"});
  EXPECT_EQ(moved(2, 1), (Asked{"style 2 on", "style 1 off"}));
}

}  // namespace
}  // namespace wdx
