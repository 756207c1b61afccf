// Field value display without windows: the protection a display shows, the routine of each
// control kind, what painting an entry field draws, where refresh takes a field's value from,
// and the field state redrawn in its focus colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/converse/entry_paint_plan.h"
#include "runtime/converse/field_value_display.h"
#include "runtime/converse/protection_state.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

// The upper three bits of the state byte hold the protection on show: 0x40 greyed, 0x60 read-only,
// 0xC0 hidden. A step swaps these bits and carries the lower ones over: 'h' on 0x61 keeps 0x01,
// takes 0xC0 and gives 0xC1. The last member of the result is true exactly where the byte differs
// from the one passed in, so asking again for a protection already shown reports no change.
TEST(ProtectionState, EachLetterAndStoredStateGivesItsKindStateAndChange) {
  struct Case {
    char letter;
    bool entry;
    std::uint8_t state;
    // Kind, new state byte and changed flag, in that order.
    ProtectionStep expected;
  };
  const std::vector<Case> cases = {
      // Normal stays normal; other state bits are kept.
      {' ', true, 0x01, {kProtectionNormal, 0x01, false}},
      {'g', true, 0x01, {kProtectionGreyed, 0x41, true}},
      {'g', true, 0x41, {kProtectionGreyed, 0x41, false}},
      {'y', true, 0x00, {kProtectionReadOnly, 0x60, true}},
      {'p', true, 0x00, {kProtectionReadOnly, 0x60, true}},
      // Read-only only on entry fields; elsewhere 'y' is normal.
      {'y', false, 0x01, {kProtectionNormal, 0x01, false}},
      {'h', false, 0x01, {kProtectionHidden, 0xC1, true}},
      {'h', true, 0xC1, {kProtectionHidden, 0xC1, false}},
      // From one protection to another the bits are replaced.
      {'g', true, 0xC1, {kProtectionGreyed, 0x41, true}},
      {'h', true, 0x61, {kProtectionHidden, 0xC1, true}},
      // Back to normal from any shown protection: bits cleared, kind 4.
      {' ', true, 0x43, {kProtectionRestored, 0x03, true}},
      {' ', true, 0xC1, {kProtectionRestored, 0x01, true}},
      {0, true, 0x61, {kProtectionRestored, 0x01, true}},
      // 32 alone is no shown protection.
      {' ', true, 0x21, {kProtectionNormal, 0x21, false}},
  };
  for (const Case& c : cases) {
    // The state is widened to int for the message, since a std::uint8_t streams as a character and
    // would be unreadable here.
    EXPECT_EQ(protection_step(c.letter, c.entry, c.state), c.expected)
        << "letter '" << c.letter << "' entry " << c.entry << " state " << int{c.state};
  }
}

// The kind is matched as an exact byte, so 'E' gets no routine although 'e' has one. The work
// panel flag matters for 'w', which turns from no routine into an entry field; 'e' gives the same
// answer with and without it.
TEST(ValueRoutines, EachControlKindHasItsRoutine) {
  struct Case {
    std::uint8_t kind;
    bool work_panel;
    ValueRoutine routine;
  };
  const std::vector<Case> cases = {
      {0, false, ValueRoutine::entry_field},     {'e', false, ValueRoutine::system_entry},
      {'p', false, ValueRoutine::push_button},   {'r', false, ValueRoutine::check_or_radio},
      {'c', false, ValueRoutine::check_or_radio}, {'l', false, ValueRoutine::list_box},
      {'o', false, ValueRoutine::combo_box},     {'i', false, ValueRoutine::icon},
      {'v', false, ValueRoutine::scrollbar},     {'h', false, ValueRoutine::scrollbar},
      {'w', false, ValueRoutine::none},          {'w', true, ValueRoutine::entry_field},
      {'e', true, ValueRoutine::system_entry},   {'x', false, ValueRoutine::none},
      {'E', false, ValueRoutine::none},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(value_routine_for(c.kind, c.work_panel), c.routine) << "kind " << int{c.kind} << " " << c.work_panel;
  }
}

// Input with a text, its strlen length, a maximum and colour 3; the other members keep their
// defaults. Colour 3 is what the tests expect back where nothing replaces the field's own colour.
EntryPaintInput entry(const char* text, std::int16_t maximum) {
  EntryPaintInput in;
  in.text = text;
  in.length = std::strlen(text);
  in.maximum_length = maximum;
  in.colour = 3;
  return in;
}

// Stars replace "AB" and "C", the blank between them stays, and padding from 4 to the maximum of 6
// adds two more blanks. The padding is therefore not starred, and the length of the value can be
// seen.
TEST(EntryPaint, ASecureFieldShowsAStarForEachCharacterAndBlanksForBlanks) {
  EntryPaintInput in = entry("AB C", 6);
  in.protection = 's';
  EXPECT_EQ(plan_entry_paint(in).text, "** *  ");
}

// The maximum of 5 counts the marker, so "Sa~ve" fills the field and comes out as the four
// characters of "Save" with no blank added. The underline is an index into the text that is left:
// 2 is the 'v'. Seen from position 1 the text is "ave" and the same 'v' has index 1.
TEST(EntryPaint, MnemonicMarkersAreTakenOutAndTheMarkedCharacterUnderlined) {
  EntryPaintInput in = entry("Sa~ve", 5);
  in.mnemonics = true;
  EntryPaintPlan plan = plan_entry_paint(in);
  EXPECT_EQ(plan.text, "Save");
  EXPECT_EQ(plan.underline, 2);
  // Without the option the marker is text; from a later first character the index follows.
  in.mnemonics = false;
  EXPECT_EQ(plan_entry_paint(in).text, "Sa~ve");
  EXPECT_EQ(plan_entry_paint(in).underline, -1);
  in.mnemonics = true;
  in.first_visible = 1;
  plan = plan_entry_paint(in);
  EXPECT_EQ(plan.text, "ave");
  EXPECT_EQ(plan.underline, 1);
  // A marker at the end marks nothing, and a marked character scrolled away is not underlined.
  EXPECT_EQ(plan_entry_paint(entry("ab~", 3)).underline, -1);
  in = entry("~Save", 5);
  in.mnemonics = true;
  // In the stored text the marker is at 0 and its 'S' at 1, so a view that starts at 2 has lost
  // both.
  in.first_visible = 2;
  EXPECT_EQ(plan_entry_paint(in).underline, -1);
}

// Scrolling shortens the painted text instead of filling it up again: with a maximum of 8 and 2
// characters scrolled off, 6 are left, "ith" and three blanks. A first visible position of 20 lies
// past the maximum and must give an empty text, not a negative length.
TEST(EntryPaint, TheTextIsTheMaximumLengthFromTheFirstVisibleCharacterPaddedWithBlanks) {
  EntryPaintInput in = entry("Smith", 8);
  EXPECT_EQ(plan_entry_paint(in).text, "Smith   ");
  in.first_visible = 2;
  EXPECT_EQ(plan_entry_paint(in).text, "ith   ");
  // Past the text nothing is left; a value longer than the field is cut.
  in.first_visible = 20;
  EXPECT_EQ(plan_entry_paint(in).text, "");
  EXPECT_EQ(plan_entry_paint(entry("Smithson", 4)).text, "Smit");
  // No stored maximum: the value's own length.
  EXPECT_EQ(plan_entry_paint(entry("Smith", 0)).text, "Smith");
  // The maximum is signed. A negative one has to be caught before it is used as a size, where it
  // would turn into a huge number.
  EXPECT_EQ(plan_entry_paint(entry("Smith", -1)).text, "Smith");
}

// The limit applies to the painted length, so 200 of the 700 characters are dropped for a plain
// field, while usage 'm' lifts it.
TEST(EntryPaint, AMaximumAbove500Paints500ExceptInAMultiLineField) {
  std::string long_text(700, 'x');
  EntryPaintInput in = entry(long_text.c_str(), 700);
  EXPECT_EQ(plan_entry_paint(in).text.size(), 500u);
  in.usage = 'm';
  EXPECT_EQ(plan_entry_paint(in).text.size(), 700u);
}

// Four results are derived separately. The frame letter and the style both come from the border
// type but can differ: 'f' gives letter 'F' and style 'f'. The frame colour is the border colour
// for 'L' when there is one, else the field's colour as passed in. The customs change the drawn
// colour and not the frame's: colour 4 keeps a frame of 4 while the text is drawn in 1.
TEST(EntryPaint, FrameLettersStylesAndColoursFollowTheBorderType) {
  struct Case {
    const char* name;
    std::uint8_t border, border_colour, flags38, flags51, usage;
    bool customs;
    std::uint8_t colour;
    bool frame;
    std::uint8_t letter, frame_colour;
    // Wider than a byte because the multi-line additions go past 255: 'l' is 108, so the rich
    // style is 108 + 384 = 492.
    std::int16_t style;
    std::uint8_t drawn_colour;
  };
  const std::vector<Case> cases = {
      {"no border", 0, 0, 0, 0, 0, false, 3, false, 0, 0, 0, 3},
      {"thin", 't', 0, 0, 0, 0, false, 3, true, 't', 3, 't', 3},
      {"'f' draws 'F'", 'f', 0, 0, 0, 0, false, 3, true, 'F', 3, 'f', 3},
      {"'L' in the border colour", 'L', 7, 0, 0, 0, false, 3, true, 'L', 7, 'L', 3},
      {"'L' without one", 'L', 0, 0, 0, 0, false, 3, true, 'L', 3, 'L', 3},
      {"'a' has no frame", 'a', 0, 0, 0, 0, false, 3, false, 0, 0, 'a', 3},
      {"printer escape", 't', 0, 0x40, 0, 0, false, 3, false, 0, 0, 27, 3},
      {"multi-line", 'l', 0, 0, 0, 'm', false, 3, true, 'l', 3, 'l' + 128, 3},
      {"multi-line rich", 'l', 0, 0, 0x80, 'm', false, 3, true, 'l', 3, 'l' + 384, 3},
      {"rich needs multi-line", 'l', 0, 0, 0x80, 0, false, 3, true, 'l', 3, 'l', 3},
      {"customs: 0 becomes 1", 't', 0, 0, 0, 0, true, 0, true, 't', 0, 't', 1},
      {"customs: 4 becomes 1", 't', 0, 0, 0, 0, true, 4, true, 't', 4, 't', 1},
      {"customs without a border", 0, 0, 0, 0, 0, true, 4, false, 0, 0, 0, 4},
      {"customs leave other colours", 't', 0, 0, 0, 0, true, 5, true, 't', 5, 't', 5},
  };
  for (const Case& c : cases) {
    EntryPaintInput in = entry("v", 4);
    in.border_type = c.border;
    in.border_colour = c.border_colour;
    in.flags38 = c.flags38;
    in.flags51 = c.flags51;
    in.usage = c.usage;
    in.system_colour_customs = c.customs;
    in.colour = c.colour;
    const EntryPaintPlan plan = plan_entry_paint(in);
    EXPECT_EQ(plan.frame, c.frame) << c.name;
    // Rows without a frame give 0 for letter and frame colour, and those two values are not
    // compared.
    if (c.frame) {
      EXPECT_EQ(plan.frame_letter, c.letter) << c.name;
      EXPECT_EQ(plan.frame_colour, c.frame_colour) << c.name;
    }
    EXPECT_EQ(plan.style, c.style) << c.name;
    EXPECT_EQ(plan.colour, c.drawn_colour) << c.name;
  }
}

// With a border type set, each of three conditions is enough to bring the frame: a whole drawing,
// a field not yet shown, or a protection that has just changed. The first check has none of them
// and so expects no frame.
TEST(EntryPaint, TheFrameIsDrawnOnAWholeDrawingOrWhenTheFieldWasNotShown) {
  EntryPaintInput in = entry("v", 4);
  in.border_type = 't';
  in.shown = true;
  EXPECT_FALSE(plan_entry_paint(in).frame);
  in.display_state = true;
  EXPECT_TRUE(plan_entry_paint(in).frame);
  in.display_state = false;
  in.shown = false;
  EXPECT_TRUE(plan_entry_paint(in).frame);
  // A changed protection paints the field in full.
  in.shown = true;
  in.protection_kind = kProtectionRestored;
  in.protection_changed = true;
  const EntryPaintPlan plan = plan_entry_paint(in);
  EXPECT_TRUE(plan.frame);
  // A restored field is repainted over itself: its shown mark is dropped and the area is not
  // erased. A field that has just become hidden gets the opposite pair.
  EXPECT_TRUE(plan.clear_shown);
  EXPECT_FALSE(plan.erase_area);
}

// Greyed keeps the normal text pass and adds a second one on top. Hidden suppresses both the
// passes and the frame.
TEST(EntryPaint, AGreyedFieldIsDrawnTwiceAndAHiddenOneNotAtAll) {
  EntryPaintInput in = entry("Name", 4);
  in.protection_kind = kProtectionGreyed;
  EntryPaintPlan plan = plan_entry_paint(in);
  EXPECT_TRUE(plan.paint && plan.draw_text && plan.grey_pass);
  EXPECT_EQ(kGreyedColour, 10);
  in.protection_kind = kProtectionHidden;
  // The border is set so that a missing frame proves the effect of hiding; without a border there
  // would be none anyway.
  in.border_type = 't';
  plan = plan_entry_paint(in);
  EXPECT_FALSE(plan.paint || plan.frame || plan.draw_text || plan.erase_area);
  // Hidden just now: its area is drawn again.
  in.protection_changed = true;
  plan = plan_entry_paint(in);
  EXPECT_FALSE(plan.paint);
  // Erasing depends on the change flag. A field that was hidden already has nothing left on the
  // panel to remove, as the check before this one expects.
  EXPECT_TRUE(plan.erase_area);
  EXPECT_FALSE(plan.clear_shown);
}

// The colour after the update counts if it differs from the colour before it. With 2 before and 9
// after, 9 is drawn; with 2 and 2 the update changed nothing, and the input's own colour 3 stays.
// Without check_hidden both are ignored.
TEST(EntryPaint, CheckHiddenFieldTakesTheColourTheProtectionUpdateGaveTheField) {
  EntryPaintInput in = entry("v", 4);
  in.colour = 3;
  in.colour_before = 2;
  in.colour_after = 9;
  EXPECT_EQ(plan_entry_paint(in).colour, 3);
  in.check_hidden = true;
  EXPECT_EQ(plan_entry_paint(in).colour, 9);
  in.colour_after = 2;
  EXPECT_EQ(plan_entry_paint(in).colour, 3);
}

// Program data alone does not ask for translation; the multi-line usage has to come with it.
TEST(EntryPaint, AMultiLineTextOfProgramDataIsTranslatedForDrawing) {
  EntryPaintInput in = entry("v", 4);
  in.program_data = true;
  EXPECT_FALSE(plan_entry_paint(in).from_program_code_page);
  in.usage = 'm';
  EXPECT_TRUE(plan_entry_paint(in).from_program_code_page);
}

// Refresh and the field state through a panel of fields, with the values the converse engine
// is asked to show recorded.
class RecordingValues final : public FieldValueDisplay {
 public:
  // One call as it looked while it ran. The field's colour and state byte are changed for the
  // length of a call and then put back, so a test that read them afterwards would see the restored
  // values.
  struct Shown {
    std::int16_t field = 0;
    std::string text;
    std::uint8_t colour = 0;
    std::uint8_t field_colour = 0;  // attributes byte 70 while shown
    char justify = 0;
    std::uint8_t state = 0;         // the field's state byte while shown
  };
  std::vector<Shown> shown;
  // Null stands for no field being edited. A test sets it to a literal to start an edit.
  const char* edited = nullptr;
  // Records the call against the field selected at that moment, so a field must be selected. The
  // length counts the whole text and not the part after first; first must not exceed it, or the
  // unsigned difference wraps. The limit is not recorded.
  int show_field_value(const char* text, std::size_t length, std::size_t first, std::uint8_t colour, std::size_t,
                       char justify) override {
    const FieldPlace place = current_field_place();
    shown.push_back({get<field_base::Number>(place.own.s1), std::string(text + first, length - first), colour,
                     get<field_attributes::ColourId>(place.definition.s2), justify,
                     *field_state_byte(get<field_base::Number>(place.own.s1))});
    return 0;
  }
  // The length is written in both cases, so a caller does not read a stale one when there is no
  // edited text.
  const char* edited_text(std::size_t& length) override {
    length = edited != nullptr ? std::strlen(edited) : 0;
    return edited;
  }
};

// Panel fixture that puts the recorder in place of the installed display. The base class is set up
// first and torn down last, so the swap happens entirely within its lifetime.
class FieldValues : public test::ItemPanel {
 protected:
  void SetUp() override {
    ItemPanel::SetUp();
    saved_ = installed<FieldValueDisplay>();
    install<FieldValueDisplay>(recorder_);
  }
  void TearDown() override {
    // The recorder is a member of this fixture and dies with it, so the earlier pointer has to be
    // back before then.
    installed<FieldValueDisplay>() = saved_;
    ItemPanel::TearDown();
  }
  // Builds a definition without putting it, so a test can still change attributes. The row equals
  // the number, which keeps fields on separate rows; base word 14 carries the offset of the
  // field's bytes in the program data.
  test::FieldDef field(std::int16_t number, std::int16_t offset, std::int16_t length, const std::string& value) {
    test::FieldDef f;
    f.number = number;
    f.row = number;
    f.column = 10;
    f.maximum_length = length;
    f.program_length = length;
    f.texts[field_text::kValue] = value;
    f.base_words = {{14, offset}};
    f.named("F" + std::to_string(number));
    return f;
  }
  // The runtime keeps the address, not a copy: the vector must outlive its use and must not be
  // resized. Later writes to it are seen without binding again. A failed assertion here leaves
  // this helper but not the calling test.
  void bind(std::vector<std::uint8_t>& data) { ASSERT_EQ(test::dispatch(13, data.data()), 0); }
  // Gives the text of the last display call, with "(nothing)" to tell no call at all from an empty
  // text. The selection is checked with EXPECT because ASSERT needs a function that returns void.
  std::string refreshed(std::int16_t number) {
    recorder_.shown.clear();
    EXPECT_EQ(select_field(number), 0);
    refresh_field();
    return recorder_.shown.empty() ? std::string("(nothing)") : recorder_.shown.back().text;
  }
  // Worked out afresh from the context on each call; a write through it changes the live panel.
  std::uint8_t* options() { return runtime_context().panel.block + runtime_context().panel.options; }
  RecordingValues recorder_;
  FieldValueDisplay* saved_ = nullptr;
};

TEST_F(FieldValues, AFieldShowsItsProgramDataElseItsInitialValueOverItsMaximumLength) {
  ASSERT_EQ(put(field(1, 0, 8, "Initial")), 0);
  ASSERT_EQ(put(field(2, 8, 6, "Other")), 0);
  EXPECT_EQ(refreshed(1), "Initial ");  // no data bound
  std::vector<std::uint8_t> data(14, ' ');
  std::memcpy(data.data(), "Smith   Jones ", 14);
  bind(data);
  EXPECT_EQ(refreshed(1), "Smith   ");
  EXPECT_EQ(refreshed(2), "Jones ");
  std::size_t length = 0;
  char source = 0;
  ASSERT_EQ(select_field(2), 0);
  const char* value = get_field_value(length, source);
  EXPECT_EQ(source, 'p');
  // Comparing addresses shows that the value is lent straight from the program's buffer, at field
  // 2's offset of 8.
  EXPECT_EQ(value, reinterpret_cast<const char*>(data.data() + 8));
  EXPECT_EQ(length, 6u);
}

// The bytes are filled by data type first and then overlaid from the left. A numeric field of 5
// becomes "00000" and then "42000"; a text field of 6 becomes blanks and then "ab" with four
// blanks.
TEST_F(FieldValues, EmptyProgramDataReceivesZerosOrBlanksAndThenTheInitialValue) {
  test::FieldDef number = field(1, 0, 5, "42");
  number.attributes[field_attributes::DataType::offset] = 'n';
  ASSERT_EQ(put(number), 0);
  ASSERT_EQ(put(field(2, 5, 6, "ab")), 0);
  test::FieldDef list = field(3, 11, 3, "xyz");
  list.kind('l');
  ASSERT_EQ(put(list), 0);
  std::vector<std::uint8_t> data(14, 0);
  bind(data);
  EXPECT_EQ(refreshed(1), "42000");
  EXPECT_EQ(refreshed(2), "ab    ");
  // The refresh wrote into the caller's own buffer. The 11 bytes compared are those of fields 1
  // and 2; field 3, the list box, starts at 11.
  EXPECT_EQ(std::string(data.begin(), data.begin() + 11), "42000ab    ");
  // A list box's data is left as it is.
  ASSERT_EQ(select_field(3), 0);
  std::size_t length = 0;
  char source = 0;
  get_field_value(length, source);
  EXPECT_EQ(data[11], 0);
  // With the panel's initialize numerics 'n' a number starts blank.
  options()[panel_options::InitializeNumerics::offset] = 'n';
  // Cleared again because the first refresh left "42000" there, which no longer counts as empty.
  std::fill(data.begin(), data.end(), 0);
  EXPECT_EQ(refreshed(1), "42   ");
}

// Field 2 would take bytes 4 to 7, but the record ends after byte 3. The vector is just as short,
// so a read there would run out of the buffer.
TEST_F(FieldValues, DataOutsideThePanelsRecordIsNotReadAndTheInitialValueShows) {
  ASSERT_EQ(put(field(1, 0, 4, "Init")), 0);
  // The record covers 4 bytes; a field beyond it keeps its initial value.
  test::FieldDef beyond = field(2, 4, 4, "Past");
  ASSERT_EQ(put(beyond), 0);
  std::uint8_t* fixed = runtime_context().panel.block + runtime_context().panel.fixed;
  panel_fixed::ProgramLength::put(fixed, 4);
  std::vector<std::uint8_t> data = {'D', 'a', 't', 'a'};
  bind(data);
  EXPECT_EQ(refreshed(1), "Data");
  EXPECT_EQ(refreshed(2), "Past");
}

// "123 " has four characters. A program length of 4 matches it and the blank counts, giving 4;
// with a program length of 5 the blank is dropped, giving 3.
TEST_F(FieldValues, ANumericInitialValueKeepsItsTrailingBlankOnlyWhenTheProgramLengthAsksForIt) {
  struct Case {
    std::int16_t program;
    std::size_t length;
  };
  for (const Case& c : {Case{4, 4}, Case{5, 3}}) {
    test::FieldDef f = field(1, 0, c.program, "123 ");
    f.attributes[field_attributes::DataType::offset] = 'n';
    ASSERT_EQ(put(f), 0);
    ASSERT_EQ(select_field(1), 0);
    std::size_t length = 0;
    field_initial_value(length);
    EXPECT_EQ(length, c.length) << "program length " << c.program;
  }
}

// The leading 0xFF suppresses the display call altogether, which is different from showing an
// empty text. Once the first byte is 'z' the same buffer is shown in full.
TEST_F(FieldValues, AValueStartingWith0xFFLeavesAnEntryFieldAsItIsAndRefreshMarksItShown) {
  ASSERT_EQ(put(field(1, 0, 4, "")), 0);
  std::vector<std::uint8_t> data = {0xFF, 'a', 'b', 'c'};
  bind(data);
  EXPECT_EQ(refreshed(1), "(nothing)");
  data[0] = 'z';
  EXPECT_EQ(refreshed(1), "zabc");
  EXPECT_NE(*field_state_byte(1) & panel_runtime::kShown, 0);
}

// The data is bound from the start, yet the button shows "Press", and without the padding to 6
// that an entry field would get. Bit 0x20 of Flags52 switches it to the data.
TEST_F(FieldValues, APushButtonShowsItsInitialValueUnlessItsFieldsAreaAsksForTheData) {
  test::FieldDef button = field(1, 0, 6, "Press");
  button.kind('p');
  ASSERT_EQ(put(button), 0);
  std::vector<std::uint8_t> data = {'C', 'a', 'n', 'c', 'e', 'l'};
  bind(data);
  EXPECT_EQ(refreshed(1), "Press");
  button.attributes[field_attributes::Flags52::offset] = 0x20;
  ASSERT_EQ(put(button), 0);
  EXPECT_EQ(refreshed(1), "Cancel");
}

// The panel's current colour is written into the field's own colour attribute for the length of
// the display call, then the old value returns. Hence the colour is checked three times: as
// passed, as stored during the call, and as stored afterwards.
TEST_F(FieldValues, TheFieldStateIsTheEditedTextInTheFocusColourLentToTheField) {
  test::FieldDef f = field(1, 0, 8, "Value");
  f.attributes[field_attributes::ColourId::offset] = 2;
  f.attributes[field_attributes::Justify::offset] = 'r';
  ASSERT_EQ(put(f), 0);
  ASSERT_EQ(select_field(1), 0);
  show_field_state();
  EXPECT_TRUE(recorder_.shown.empty()) << "no field is being edited";
  recorder_.edited = "typed";
  options()[panel_options::CurrentColour::offset] = 9;
  ASSERT_EQ(select_field(1), 0);
  show_field_state();
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].text, "typed");
  EXPECT_EQ(recorder_.shown[0].colour, 9);
  EXPECT_EQ(recorder_.shown[0].field_colour, 9);
  EXPECT_EQ(recorder_.shown[0].justify, 'r');
  EXPECT_EQ(wdx::get<field_attributes::ColourId>(current_field_place().definition.s2), 2) << "given back";
  // A panel without a current colour shows the field in its own colour.
  recorder_.shown.clear();
  // The current colour of 9 is still stored, so the result of 2 shows that this flag overrules it.
  options()[panel_options::Flags30::offset] = 0x04;
  show_field_state();
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].colour, 2);
}

// The group is put after its two members. Its colour 7 goes to the other member as well as to the
// edited field, and both must have their own colour 3 back at the end.
TEST_F(FieldValues, AnEditedMemberOfAColouringGroupShowsTheGroupColourBeforeItsFocusColour) {
  for (std::int16_t n = 1; n <= 2; ++n) {
    test::FieldDef f = field(n, static_cast<std::int16_t>(8 * (n - 1)), 8, "Value");
    f.attributes[field_attributes::ColourId::offset] = 3;
    ASSERT_EQ(put(f), 0);
  }
  test::GroupDef group;
  group.id = 1;
  group.row = 1;
  group.column = 9;
  group.width = 120;
  group.height = 30;
  group.members = {1, 2};
  group.select = 'c';
  group.current_colour = 7;
  std::vector<std::uint8_t> block = test::group_put_block(group);
  ASSERT_EQ(test::dispatch(test::kPutGroup, block), 0);
  // Set to something other than the group's 7, so that the check below can tell which of the two
  // wins.
  options()[panel_options::CurrentColour::offset] = 9;
  recorder_.edited = "typed";
  ASSERT_EQ(select_field(2), 0);
  show_field_state();
  ASSERT_FALSE(recorder_.shown.empty());
  // The edited field is expected last, after the redraw of the other members. The reference stays
  // valid as long as nothing more is recorded.
  const RecordingValues::Shown& edited = recorder_.shown.back();
  EXPECT_EQ(edited.text, "typed");
  EXPECT_EQ(edited.colour, 7) << "the group's colour, not the panel's current-field colour 9";
  bool member_in_group_colour = false;
  for (const RecordingValues::Shown& shown : recorder_.shown) {
    // Plain assignment, so the last time field 1 was shown decides.
    if (shown.field == 1) member_in_group_colour = shown.colour == 7 && shown.field_colour == 7;
  }
  EXPECT_TRUE(member_in_group_colour) << "the other member is redrawn in the group's colour";
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(wdx::get<field_attributes::ColourId>(current_field_place().definition.s2), 3) << "given back";
}

// The shown bit has to be cleared, not counted down. For 0x41 both give 0x40, but from 0 a
// subtraction would wrap to 255, which is why the unshown case is tested too.
TEST_F(FieldValues, ALineBorderedFieldInItsFocusColourIsShownAsNotShownAndItsStateByteKeptWhole) {
  test::FieldDef f = field(1, 0, 8, "Value");
  f.attributes[field_attributes::BorderType::offset] = 'l';
  ASSERT_EQ(put(f), 0);
  ASSERT_EQ(select_field(1), 0);
  // Not shown yet: the byte stays 0 (lowered it would be 255, hidden and greyed).
  *field_state_byte(1) = 0;
  show_field_in_focus_colour("typed", 5, 9, 500, 0);
  ASSERT_EQ(recorder_.shown.size(), 1u);
  EXPECT_EQ(recorder_.shown[0].state, 0);
  EXPECT_EQ(*field_state_byte(1), 0);
  // Shown and greyed: the shown bit is off while it is drawn and back afterwards.
  *field_state_byte(1) = 0x41;
  show_field_in_focus_colour("typed", 5, 9, 500, 0);
  ASSERT_EQ(recorder_.shown.size(), 2u);
  EXPECT_EQ(recorder_.shown[1].state, 0x40);
  EXPECT_EQ(*field_state_byte(1), 0x41);
}

// The path of the first test, but through the state byte of a stored field: the first update
// writes the greyed bits, and the second finds them there and reports nothing.
TEST_F(FieldValues, AProtectionUpdateOnARealFieldStoresItsBitsAndReportsTheChangeOnce) {
  test::FieldDef f = field(1, 0, 4, "");
  f.protection('g');
  ASSERT_EQ(put(f), 0);
  ASSERT_EQ(select_field(1), 0);
  // Starts at a value the checks do not expect, so the update itself must have written the kind.
  int kind = -1;
  EXPECT_EQ(update_protection_state(kind), 1);
  EXPECT_EQ(kind, kProtectionGreyed);
  EXPECT_EQ(*field_state_byte(1) & kProtectionBits, kShownGreyed);
  EXPECT_EQ(update_protection_state(kind), 0);
  // The letter is changed in place and not by a new put, so the state byte still holds the greyed
  // bits. These make the next update report restored and not normal.
  wdx::put<field_attributes::Protection>(current_field_place().definition.s2, ' ');
  EXPECT_EQ(update_protection_state(kind), 1);
  EXPECT_EQ(kind, kProtectionRestored);
  EXPECT_EQ(*field_state_byte(1) & kProtectionBits, 0);
}

}  // namespace
}  // namespace wdx
