// Panel display hands the panel's items to the window layer in their layers: recording
// stand-ins of the window layer and the converse engine log every call, and the order of the
// calls is the assertion.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_record.h"
#include "runtime/model/status_line.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

// Logs an item by the id stored in its record, which it finds through the runtime context. A call
// is therefore logged correctly only if the display code made that item current before calling.
class RecordingDisplay final : public ItemDisplay {
 public:
  std::vector<std::string> calls;
  int paint_static() override {
    const CurrentRecord& item = runtime_context().static_item;
    const std::uint8_t* fixed = runtime_context().panel.block + item.record + 2 + static_record::kHeaderLength;
    calls.push_back("static " + std::to_string(static_fixed::Id::get(fixed)));
    return 0;
  }
  int place_field() override {
    // The field number is the first word of the field's own base section.
    const std::uint8_t* base = runtime_context().panel.block + runtime_context().field.own_base;
    calls.push_back("field " + std::to_string(get_i16le(base)));
    return 0;
  }
};

class PanelDisplay : public test::FreshRuntime {
 protected:
  // The recorder goes in after the base set-up and before the panel is loaded. The panel is handed
  // over as a memory-panel list by code 128 and then loaded by name with code 2, so it reaches the
  // display as a loaded panel would.
  void SetUp() override {
    FreshRuntime::SetUp();
    saved_ = installed<ItemDisplay>();
    install<ItemDisplay>(recorder_);
    test::PanelSpec spec;
    spec.name = "SHOWN";
    std::vector<std::uint8_t> label = test::static_record_bytes(1, 1, 1, "Label");
    std::vector<std::uint8_t> on_top = test::static_record_bytes(2, 2, 1, "Top");
    // Bit 0x08 in byte 3 of the static's options puts it in the top layer. The options follow the
    // record's length word, header and fixed part, hence the sum.
    on_top[2 + static_record::kHeaderLength + static_record::kFixedLength + 3] = 0x08;
    spec.statics = {label, on_top};
    for (std::int16_t n = 1; n <= 2; ++n) {
      test::FieldSpec field;
      field.number = n;
      field.row = n;
      field.column = 20;
      spec.fields.push_back(field);
    }
    std::vector<std::uint8_t> list = test::memory_list({{"SHOWN", test::panel_image(spec)}});
    ASSERT_EQ(dispatch(128, list), 0);
    std::vector<std::uint8_t> load = test::name_block("SHOWN");
    ASSERT_EQ(dispatch(2, load), 0);
  }
  void TearDown() override {
    // The recorder is a member of this fixture and is destroyed with it, so the former pointer
    // must be put back or the installed one would dangle.
    installed<ItemDisplay>() = saved_;
    FreshRuntime::TearDown();
  }
  // Looks the byte up through the current panel at each call. The reference points into the panel
  // block, so it must not be kept across a call that may replace that block.
  std::uint8_t& panel_byte(std::size_t offset) {
    const CurrentPanel& panel = runtime_context().panel;
    return panel.block[panel.options + offset];
  }
  int display() {
    // Clearing first makes the log hold the calls of this one display, which lets a test display
    // several times and compare the last.
    recorder_.calls.clear();
    return display_panel(test::name8("SHOWN").data(), 0);
  }
  RecordingDisplay recorder_;
  ItemDisplay* saved_ = nullptr;
};

TEST_F(PanelDisplay, AWholeDrawingPaintsStaticsThenFieldsThenTheStaticsOnTop) {
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"static 1", "field 1", "field 2", "static 2"}));
  // A whole drawing uses up the request: the display state is 0 afterwards, and static 2 has been
  // painted after both fields.
  EXPECT_EQ(panel_byte(panel_options::DisplayState::offset), 0);
}

// The statics on top are left for the top layer only by a whole drawing: none are repainted.
TEST_F(PanelDisplay, WithDisplayStateZeroOnlyTheFieldsAreShown) {
  ASSERT_EQ(display(), 0);
  // A window being redisplayed draws its panels whole; once shown it does not.
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls.front(), "static 1");
  // The first display already left the display state at 0, so the second was whole because of the
  // window's redisplay flag alone. Clearing that flag removes the last reason for a whole drawing.
  window_options::Redisplay::put(runtime_context().window.options, 0);
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"field 1", "field 2"}));
}

TEST_F(PanelDisplay, AHiddenPanelDrawsNothingAndKeepsItsDisplayState) {
  panel_byte(panel_options::Flags69::offset) |= panel_options::kHidden;
  const std::uint8_t state = panel_byte(panel_options::DisplayState::offset);
  ASSERT_EQ(display(), 0);
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(panel_byte(panel_options::DisplayState::offset), state);
}

TEST_F(PanelDisplay, ThePanelsNoDisplayFlagLeavesOnlyTheFieldPass) {
  // The panel has just been loaded and would otherwise be drawn whole, so the missing statics, the
  // one on top included, are the effect of this bit.
  panel_byte(panel_options::Flags67::offset) |= 0x02;
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"field 1", "field 2"}));
}

// The window layer and the converse engine as one log: frames, statics, fields, fills, the
// fitting of anchored fields, picture controls and the message line.
class LayerLog final : public ItemDisplay,
                       public FieldConversation,
                       public WindowView,
                       public GroupConversation,
                       public StatusLine {
 public:
  std::vector<std::string> calls;
  bool picture_loads = false;  // placing a picture field loads its picture
  std::array<std::uint8_t, 10> cursor_request{};  // the request item: field, row, start, length, colour
  bool has_cursor_request = false;

  int paint_static() override {
    calls.push_back("static " + std::to_string(section_word(runtime_context().static_item, 0)));
    return 0;
  }
  int draw_group_frame() override {
    calls.push_back("group " + std::to_string(section_word(runtime_context().group, 0)));
    return 0;
  }
  int draw_repeat_group_frame() override {
    calls.push_back("repeat " + std::to_string(section_word(runtime_context().repeat_group, 0)));
    return 0;
  }
  // The log line keeps the argument order: "fill 10,0,10,100,10 in 7" is row 10, offset 0, column
  // 10, width 100, height 10 and colour 7.
  int erase_field_rect(std::int16_t row, std::int16_t offset, std::int16_t column, std::int16_t width,
                       std::int16_t height, std::uint8_t colour) override {
    calls.push_back("fill " + std::to_string(row) + "," + std::to_string(offset) + "," + std::to_string(column) + "," +
                    std::to_string(width) + "," + std::to_string(height) + " in " + std::to_string(colour));
    return 0;
  }
  int place_field() override {
    calls.push_back("field " + std::to_string(field_number()));
    // Imitates a picture being loaded by setting the shared bit that the display code looks at
    // later. Fields of another control kind leave it as it is.
    if (picture_loads && kind() == field_kind::kPicture) picture_cell() |= kPictureLoaded;
    return 0;
  }
  void update_field_control() override { calls.push_back("control " + std::to_string(field_number())); }
  int status_bar_text(int, const char*, std::size_t) override {
    calls.push_back("message");
    return 0;
  }
  int show_group_members(int mode, std::int16_t occurrence) override {
    calls.push_back("members " + std::to_string(mode) + " " + std::to_string(occurrence) + " of group " +
                    std::to_string(section_word(runtime_context().group, 0)));
    return 0;
  }
  // Answers for kind 2 alone, and only when a test has prepared a request; otherwise the null
  // pointer says that there is none. The caller gets the array itself, not a copy, and the
  // occurrence argument is not looked at.
  std::uint8_t* find_occurrence_state(int kind, std::int16_t) override {
    return kind == 2 && has_cursor_request ? cursor_request.data() : nullptr;
  }
  int adjust_fields_to_window_size(std::int16_t columns, std::int16_t rows) override {
    calls.push_back("fit " + std::to_string(columns) + "x" + std::to_string(rows));
    return 0;
  }

 private:
  // Reads from the item current in the runtime context, so the number in the log also shows which
  // item was selected at the time of the call.
  static std::int16_t section_word(const CurrentRecord& item, std::size_t at) {
    return get_i16le(runtime_context().panel.block + item.section1 + at);
  }
  static std::int16_t field_number() { return get_i16le(runtime_context().panel.block + runtime_context().field.own_base); }
  static std::uint8_t kind() {
    return runtime_context().panel.block[runtime_context().field.attributes + field_attributes::ControlKind::offset];
  }
};

// A panel built item by item: fields 1 to 6 down the rows (2 prints on top, 3 and 4 are the
// members of group 1 with a plain border and group 2 with a raised one, 5 and 6 those of
// repeat group 1 framed as a list and repeat group 2), static 1 and static 2 on top.
class PanelLayers : public test::ItemPanel {
 protected:
  // One log object is installed for all five interfaces, so calls to different layers land in a
  // single sequence and their order can be compared. The former pointers are kept for TearDown.
  void SetUp() override {
    ItemPanel::SetUp();
    saved_items_ = installed<ItemDisplay>();
    saved_fields_ = installed<FieldConversation>();
    saved_view_ = installed<WindowView>();
    saved_groups_ = installed<GroupConversation>();
    saved_status_ = installed<StatusLine>();
    install<ItemDisplay>(log_);
    install<FieldConversation>(log_);
    install<WindowView>(log_);
    install<GroupConversation>(log_);
    install<StatusLine>(log_);
    for (std::int16_t n = 1; n <= 6; ++n) {
      test::FieldDef field;
      field.row = static_cast<std::int16_t>(2 * n);
      field.column = 10;
      // Bit 0x40 puts field 2 in the top layer, which is why it comes last in the expected lists.
      if (n == 2) field.attributes[field_attributes::Flags51::offset] = 0x40;
      ASSERT_EQ(put(field), 0);
    }
    ASSERT_EQ(put_static({1, 1, 1, 0, 0, 0, 0, 0, 0, 0, "Label"}), 0);
    ASSERT_EQ(put_static({2, 1, 30, 0, 0, 0, 0, 0, 0, 0x08, "Top"}), 0);
    test::GroupDef plain;
    // The frames lie on the rows of their members: field n is at row 2n, so group 1 with field 3
    // is at row 6, group 2 with field 4 at row 8, and the repeat groups with fields 5 and 6 at
    // rows 10 and 12.
    plain.id = 1;
    plain.row = 6;
    plain.members = {3};
    test::GroupDef raised = plain;
    raised.id = 2;
    raised.row = 8;
    raised.members = {4};
    raised.border_type = '3';
    ASSERT_EQ(put_group(plain), 0);
    ASSERT_EQ(put_group(raised), 0);
    ASSERT_EQ(put_repeat_group(test::RepeatDef{1, 10, 9, 200, 10, 1, 0, 1, 0, 'l', 0, {5}, {}}), 0);
    ASSERT_EQ(put_repeat_group(test::RepeatDef{2, 12, 9, 200, 10, 1, 0, 1, 0, 'R', 0, {6}, {}}), 0);
    // With the redisplay flag on, each display would be a whole drawing and the state passed to
    // display() would make no difference. It is cleared here, and tests that need it set it
    // themselves.
    window_options::Redisplay::put(runtime_context().window.options, 0);
  }
  void TearDown() override {
    // Pointers are restored before the base tear-down, because the log is a member of this fixture
    // and does not outlive it.
    installed<ItemDisplay>() = saved_items_;
    installed<FieldConversation>() = saved_fields_;
    installed<WindowView>() = saved_view_;
    installed<GroupConversation>() = saved_groups_;
    installed<StatusLine>() = saved_status_;
    ItemPanel::TearDown();
  }
  std::int16_t put_static(const test::StaticDef& item) {
    std::vector<std::uint8_t> block = test::static_put_block(item);
    return test::dispatch(test::kPutStatic, block);
  }
  std::int16_t put_group(const test::GroupDef& group) {
    std::vector<std::uint8_t> block = test::group_put_block(group);
    return test::dispatch(test::kPutGroup, block);
  }
  std::int16_t put_repeat_group(const test::RepeatDef& group) {
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    return test::dispatch(test::kPutRepeatGroup, block);
  }
  // These three accessors go through the runtime context at each use instead of keeping a pointer,
  // since putting an item or loading a panel can give the panel another block or other offsets.
  std::uint8_t& option(std::size_t offset) { return runtime_context().panel.block[runtime_context().panel.options + offset]; }
  std::uint8_t* fixed() { return runtime_context().panel.block + runtime_context().panel.fixed; }
  std::uint8_t* runtime_area() { return runtime_context().panel.block + runtime_context().panel.runtime_area; }
  // The defining base section and the attributes of a field.
  SectionPlace base_of(std::int16_t number) { return field_place_of(field_record_of(number)).definition.s1; }
  SectionPlace attributes_of(std::int16_t number) { return field_place_of(field_record_of(number)).definition.s2; }
  // Makes the repeat group current as a side effect, because its place is read from the current
  // record. The id must exist, or the expectation fails.
  SectionPlace repeat_fixed_of(std::int16_t id) {
    EXPECT_EQ(select_repeat_group(id), 0);
    return record_place(runtime_context().repeat_group.record).s1;
  }
  // Writes the display state before the call, so a test chooses between a whole drawing (1 or 2)
  // and a plain field pass (0). The state left afterwards is read through option().
  std::vector<std::string> display(std::uint8_t state, int mode = 0) {
    option(panel_options::DisplayState::offset) = state;
    log_.calls.clear();
    EXPECT_EQ(display_panel(test::name8("ITEMS").data(), mode), 0);
    return log_.calls;
  }
  LayerLog log_;

 private:
  ItemDisplay* saved_items_ = nullptr;
  FieldConversation* saved_fields_ = nullptr;
  WindowView* saved_view_ = nullptr;
  GroupConversation* saved_groups_ = nullptr;
  StatusLine* saved_status_ = nullptr;
};

using Calls = std::vector<std::string>;

// There are two frame layers: the list frame and the plain border go under static 1, while repeat
// group 2 and the raised border come after it. In the top layer static 2 precedes field 2. The
// default button is set to 4 beforehand to show that a whole drawing resets it to 0.
TEST_F(PanelLayers, AWholeDrawingLaysFramesAndStaticsUnderTheFieldsAndTheTopLayerOverThem) {
  panel_fixed::DefaultButton::put(fixed(), 4);
  EXPECT_EQ(display(1), (Calls{"repeat 1", "group 1", "static 1", "repeat 2", "group 2", "field 1", "field 3",
                               "field 4", "field 5", "field 6", "static 2", "field 2"}));
  EXPECT_EQ(option(panel_options::DisplayState::offset), 0);
  EXPECT_EQ(panel_fixed::DefaultButton::get(fixed()), 0);
}

TEST_F(PanelLayers, WithDisplayStateZeroOnlyTheFieldPassAndTheTopLayerRun) {
  // Field 2 is still held back until the end of the field pass, but static 2 is missing because
  // its layer is painted by a whole drawing alone.
  EXPECT_EQ(display(0), (Calls{"field 1", "field 3", "field 4", "field 5", "field 6", "field 2"}));
}

TEST_F(PanelLayers, AWindowBeingRedisplayedDrawsItsPanelsWhole) {
  window_options::Redisplay::put(runtime_context().window.options, 1);
  EXPECT_EQ(display(0).front(), "repeat 1");
}

TEST_F(PanelLayers, AHiddenPanelDrawsNothingAndKeepsItsDisplayState) {
  option(panel_options::Flags69::offset) |= panel_options::kHidden;
  EXPECT_TRUE(display(2).empty());
  // The request for a whole drawing survives as 2, so it is still there when the panel is no
  // longer hidden.
  EXPECT_EQ(option(panel_options::DisplayState::offset), 2);
}

// The state is kept only for mode 1, a panel that had asked for a whole drawing and a window
// whose redisplay flag is 1.
TEST_F(PanelLayers, TheDisplayStateIsKeptOnlyForARedisplayOfAPanelThatAskedForIt) {
  struct Case {
    int mode;
    std::uint8_t state, redisplay, after;
  };
  // The first case meets all three conditions; the others break one each: the mode, the state, and
  // the redisplay flag with 2 and with 0. The kept state is 1 although 2 was put in, so keeping
  // means asking for another whole drawing and not preserving the value.
  for (const Case& c : {Case{1, 2, 1, 1}, Case{0, 2, 1, 0}, Case{1, 0, 1, 0}, Case{1, 2, 2, 0}, Case{1, 2, 0, 0}}) {
    window_options::Redisplay::put(runtime_context().window.options, c.redisplay);
    display(c.state, c.mode);
    EXPECT_EQ(option(panel_options::DisplayState::offset), c.after)
        << "mode " << c.mode << " state " << int{c.state} << " redisplay " << int{c.redisplay};
  }
}

TEST_F(PanelLayers, OverlaidPicturesAreShownFirstAndSkippedByTheFieldPass) {
  wdx::put<field_attributes::ControlKind>(attributes_of(4), field_kind::kPicture);
  // The panel needs this bit as well as a field of picture kind. Field 4 is then placed and its
  // control updated ahead of the frames, and it is absent from the later field pass.
  option(panel_options::Flags30::offset) |= 0x80;
  EXPECT_EQ(display(1), (Calls{"field 4", "control 4", "repeat 1", "group 1", "static 1", "repeat 2", "group 2",
                               "field 1", "field 3", "field 5", "field 6", "static 2", "field 2"}));
  // Without a whole drawing they are shown in the field pass.
  EXPECT_EQ(display(0), (Calls{"field 1", "field 3", "field 4", "field 5", "field 6", "field 2"}));
}

TEST_F(PanelLayers, APictureLoadedDuringTheFieldPassBringsEveryPictureControlUpToDateBeforeTheTopLayer) {
  wdx::put<field_attributes::ControlKind>(attributes_of(3), field_kind::kPicture);
  wdx::put<field_attributes::ControlKind>(attributes_of(6), field_kind::kPicture);
  log_.picture_loads = true;
  EXPECT_EQ(display(0), (Calls{"field 1", "field 3", "field 4", "field 5", "field 6", "control 3", "control 6",
                               "field 2"}));
  // The loaded mark is cleared once the controls have been updated. Otherwise the display below
  // would log "control 3" and "control 6" again and count eight calls instead of six.
  EXPECT_EQ(picture_cell(), 0);
  log_.picture_loads = false;
  EXPECT_EQ(display(0).size(), 6u);
}

TEST_F(PanelLayers, AFieldWhoseRepeatGroupIsGoneIsShownPlainAndKeepsIdZero) {
  // No repeat group 9 exists. Displaying the field corrects the stored id to 0, while field 5,
  // whose group does exist, keeps its id.
  wdx::put<field_base::RepeatGroupId>(base_of(1), 9);
  EXPECT_EQ(display(0).front(), "field 1");
  EXPECT_EQ(wdx::get<field_base::RepeatGroupId>(base_of(1)), 0);
  EXPECT_EQ(wdx::get<field_base::RepeatGroupId>(base_of(5)), 1);
  EXPECT_TRUE(image_sound());
}

// An occurrence borrows its master's base: the repair goes there and the occurrence's own
// short record is left as it was.
TEST_F(PanelLayers, AnOccurrenceOfAGoneRepeatGroupIsRepairedInItsMaster) {
  std::vector<std::uint8_t> remove = test::repeat_get_block(1);
  ASSERT_EQ(test::dispatch(test::kDeleteRepeatGroup, remove), 0);
  // The new group repeats field 5 over three rows: field 5 is the first occurrence, and two more
  // fields are created for the others, which is the count asserted below.
  ASSERT_EQ(put_repeat_group(test::RepeatDef{3, 10, 9, 200, 30, 3, 0, 1, 0, 'l', 0, {5}, {}}), 0);
  std::vector<std::int16_t> occurrences;
  for (const std::int16_t number : record_order()) {
    // The occurrence number is read from the field's own section. The definition section of an
    // occurrence is its master's, so it could not tell the two apart.
    if (wdx::get<field_base::Occurrence>(field_place_of(field_record_of(number)).own.s1) >= 2) occurrences.push_back(number);
  }
  ASSERT_EQ(occurrences.size(), 2u);
  wdx::put<field_base::RepeatGroupId>(base_of(5), 9);
  // Copies the record's bytes out of the panel block, so that the state before the display can
  // still be compared after the block has been changed.
  const auto own_record = [&](std::int16_t number) {
    const RecordPlace place = record_place(field_record_of(number));
    const std::uint8_t* at = runtime_context().panel.block + place.at;
    return std::vector<std::uint8_t>(at, at + place.length);
  };
  const std::vector<std::uint8_t> before = own_record(occurrences[1]);
  const Calls calls = display(0);
  for (const std::int16_t number : occurrences) {
    EXPECT_NE(std::find(calls.begin(), calls.end(), "field " + std::to_string(number)), calls.end()) << number;
  }
  EXPECT_EQ(wdx::get<field_base::RepeatGroupId>(base_of(5)), 0);
  // base_of goes through the definition, so for an occurrence it reads the master's base and sees
  // the repaired 0. The comparison of the raw bytes below shows that nothing was written to the
  // occurrence itself.
  EXPECT_EQ(wdx::get<field_base::RepeatGroupId>(base_of(occurrences[0])), 0);
  EXPECT_EQ(own_record(occurrences[1]), before);
  EXPECT_TRUE(image_sound());
}

// Repeat group 1 takes row-buffer slot 1; its member 5 is shown only while the visible row
// lies inside the loaded rows.
TEST_F(PanelLayers, AFieldOfARowBufferWhoseVisibleRowsAreNotLoadedIsSkipped) {
  struct Case {
    std::uint16_t first, count;
    std::int16_t top;
    bool shown;
  };
  wdx::put<repeat_fixed::RowBufferSlot>(repeat_fixed_of(1), 1);
  // The loaded rows run from first up to, but not including, first + count. With first 2 and count
  // 3 these are rows 2, 3 and 4, so a top row of 4 is shown while 1 and 5 are not. A count of 0
  // loads no row, and a first of 0xFFFF with top row 0 is not shown either.
  for (const Case& c : {Case{0xFFFF, 5, 0, false}, Case{0, 1, 0, true}, Case{0, 0, 0, false}, Case{2, 3, 1, false},
                        Case{2, 3, 4, true}, Case{2, 3, 5, false}}) {
    wdx::put<repeat_fixed::FirstVisible>(repeat_fixed_of(1), c.top);
    // Slot 1 is the first entry of both run-time arrays, so their offsets are used without adding
    // anything.
    put_u16le(runtime_area() + panel_runtime::kFirstLoadedRows, c.first);
    put_u16le(runtime_area() + panel_runtime::kLoadedRowCounts, c.count);
    const Calls calls = display(0);
    EXPECT_EQ(std::find(calls.begin(), calls.end(), "field 5") != calls.end(), c.shown)
        << "first " << c.first << " count " << c.count << " top " << c.top;
  }
}

TEST_F(PanelLayers, ColumnBackgroundsFollowTheListFramesInAWindowOfOnePixelRows) {
  window_fixed::CellHeight::put(runtime_context().window.fixed, 1);
  window_fixed::CellSubHeight::put(runtime_context().window.fixed, 4);
  wdx::put<field_attributes::ColourId>(attributes_of(5), 7);
  wdx::put<field_attributes::ColourId>(attributes_of(6), 8);
  const Calls calls = display(1);
  // Both fills follow the first list frame directly, although the frame of repeat group 2 is drawn
  // later. The fill takes row 10 and column 10 from field 5, and its colour 7 from the field's
  // attributes.
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + 5),
            (Calls{"repeat 1", "fill 10,0,10,100,10 in 7", "fill 12,0,10,100,10 in 8", "group 1", "static 1"}));
  // Member 5 framed, a control, uncoloured; its group's rows taller than the member; cells at
  // their own scale, or of more than one pixel: member 5's column is not filled.
  const std::vector<std::function<void()>> changes = {
      [&] { wdx::put<field_attributes::BorderType>(attributes_of(5), 'b'); },
      [&] { wdx::put<field_attributes::ControlKind>(attributes_of(5), field_kind::kPushButton); },
      [&] { wdx::put<field_attributes::ColourId>(attributes_of(5), 0); },
      [&] { wdx::put<repeat_fixed::RowExtra>(repeat_fixed_of(1), 5); },
      [&] { window_fixed::CellSubHeight::put(runtime_context().window.fixed, 16); },
      [&] { window_fixed::CellHeight::put(runtime_context().window.fixed, 2); }};
  for (std::size_t i = 0; i < changes.size(); ++i) {
    // Each round starts by putting back all the values that the changes touch, so one change is
    // tested at a time. The assertion before the change proves that the fill was there to lose.
    wdx::put<field_attributes::BorderType>(attributes_of(5), 0);
    wdx::put<field_attributes::ControlKind>(attributes_of(5), field_kind::kSystemEntry);
    wdx::put<field_attributes::ColourId>(attributes_of(5), 7);
    wdx::put<repeat_fixed::RowExtra>(repeat_fixed_of(1), 0);
    window_fixed::CellHeight::put(runtime_context().window.fixed, 1);
    window_fixed::CellSubHeight::put(runtime_context().window.fixed, 4);
    ASSERT_EQ(display(1)[1], "fill 10,0,10,100,10 in 7") << i;  // an entry control is filled
    changes[i]();
    EXPECT_NE(display(1)[1], "fill 10,0,10,100,10 in 7") << i;
  }
}

// Group 3 highlights its current row; its first member 5 is a member of repeat group 1.
TEST_F(PanelLayers, AGroupThatHighlightsItsRowShowsTheCurrentRowAgainAfterTheFieldPass) {
  test::GroupDef rows;
  rows.id = 3;
  rows.row = 10;
  rows.members = {5};
  rows.select = 'h';
  ASSERT_EQ(put_group(rows), 0);
  EXPECT_EQ(display(0), (Calls{"field 1", "field 3", "field 4", "field 5", "field 6", "field 2"}));  // no current row
  // The group has no current row of its own: it is taken from the repeat group of its first
  // member. Occurrence 2 therefore appears in "members 1 2 of group 3", where the 1 is the mode,
  // after the field pass and before the top layer.
  wdx::put<repeat_fixed::CurrentOccurrence>(repeat_fixed_of(1), 2);
  EXPECT_EQ(display(0), (Calls{"field 1", "field 3", "field 4", "field 5", "field 6", "members 1 2 of group 3",
                               "field 2"}));
  // A first member outside repeat groups has no row to show.
  rows.members = {3};
  ASSERT_EQ(put_group(rows), 0);
  EXPECT_EQ(display(0).size(), 6u);
}

TEST_F(PanelLayers, APendingCursorRequestIsCarriedOutAndLeavesItsFieldCurrent) {
  // The first word of the request is the field number, here 3. The request alone has no effect;
  // bit 0x01 in the run-time flags marks it as pending, which is why the first display leaves no
  // field current.
  put_i16le(log_.cursor_request.data(), 3);
  log_.has_cursor_request = true;
  display(0);
  EXPECT_EQ(runtime_context().field.record, 0u);  // nothing pending
  panel_runtime::Flags::put(runtime_area(), static_cast<std::uint8_t>(panel_runtime::Flags::get(runtime_area()) | 0x01));
  display(0);
  EXPECT_EQ(runtime_context().field.record, field_record_of(3));
}

// The message line: the message length is negative, the window is the pool's first and shows
// this panel.
TEST_F(PanelLayers, TheMessageLineShowsTheRememberedFieldOnAWholeDrawingAndThePanelsTextOtherwise) {
  set_window_panel_name(test::name8("ITEMS").data());
  struct Case {
    std::uint8_t state;
    std::int16_t length, remembered;
    bool shown;
    std::int16_t shown_field;  // the field the panel remembers as shown afterwards
  };
  // A negative length is needed in each case, so 0 and 5 show nothing. A remembered field 3 is
  // shown by a whole drawing and stays remembered, but is not shown again with state 0. With
  // nothing remembered the panel's text is shown in both states, and -1 is stored.
  for (const Case& c : {Case{1, -1, 3, true, 3}, Case{1, -1, 0, true, -1}, Case{0, -1, 0, true, -1},
                        Case{0, -1, 3, false, 3}, Case{1, 0, 3, false, 3}, Case{0, 5, 0, false, 0}}) {
    panel_fixed::MessageLength::put(fixed(), c.length);
    panel_fixed::MessageField::put(fixed(), c.remembered);
    const Calls calls = display(c.state);
    const auto at = std::find(calls.begin(), calls.end(), "message");
    const std::string label = "state " + std::to_string(c.state) + " length " + std::to_string(c.length) +
                              " remembered " + std::to_string(c.remembered);
    EXPECT_EQ(panel_fixed::MessageField::get(fixed()), c.shown_field) << label;
    if (!c.shown) {
      EXPECT_EQ(at, calls.end()) << label;
      continue;
    }
    // Stops the test if the message is missing, because the next line reads the entry after it.
    ASSERT_NE(at, calls.end()) << label;
    EXPECT_EQ(*(at + 1), "field 1") << label;  // after the whole drawing, before the field pass
  }
}

TEST_F(PanelLayers, TheMessageLineBelongsToTheFirstWindowShowingThisPanel) {
  panel_fixed::MessageLength::put(fixed(), -1);
  set_window_panel_name(test::name8("OTHER").data());
  // A whole drawing logs five calls before the field pass: two repeat frames, two group frames and
  // static 1. Index 5 is therefore "message" when the line is shown and "field 1" when it is not.
  EXPECT_EQ(display(1)[5], "field 1");
  set_window_panel_name(test::name8("ITEMS").data());
  option(panel_options::Flags67::offset) |= 0x02;
  // The message line would come ahead of the field pass, so finding field 1 at the front shows
  // that this panel bit suppresses the message along with the frames and statics.
  EXPECT_EQ(display(1).front(), "field 1");
  option(panel_options::Flags67::offset) &= static_cast<std::uint8_t>(~0x02);
  EXPECT_EQ(display(1)[5], "message");
  const std::int16_t items = current_window_id();
  test::WindowSpec second;
  second.name = "SECOND";
  std::vector<std::uint8_t> open = test::window_block(second);
  ASSERT_EQ(test::dispatch(0, open), 0);
  // Opening the second window changes the current one, so the first is selected again by the id
  // saved above and its panel made current. The message is then missing although the window still
  // shows the panel, because it is no longer the pool's first.
  ASSERT_EQ(select_window_by_id(items), 0);
  ASSERT_EQ(get_or_load_panel(test::name8("ITEMS").data()), kPanelDone);
  EXPECT_EQ(display(1)[5], "field 1");
}

TEST_F(PanelLayers, AnAnchoredPanelIsFittedToItsAnchoringWindowOnce) {
  option(panel_options::Flags68::offset) |= panel_options::kAnchorExistingWindow;
  EXPECT_EQ(display(0).front(), "field 1");  // the window does not anchor
  window_options::Flags36::put(runtime_context().window.options, window_options::kAnchorExisting);
  EXPECT_EQ(display(0).front(), "field 1");  // fitted once already: the first display set the flag
  // Clearing the run-time flags forgets the earlier fitting, so the next display fits the panel
  // using the width and height in its fixed part. The display after that finds the flag set and
  // starts with the fields.
  panel_runtime::Flags::put(runtime_area(), 0);
  const std::int16_t width = panel_fixed::Width::get(fixed());
  const std::int16_t height = panel_fixed::Height::get(fixed());
  EXPECT_EQ(display(0).front(), "fit " + std::to_string(width) + "x" + std::to_string(height));
  EXPECT_EQ(display(0).front(), "field 1");
  panel_runtime::Flags::put(runtime_area(), 0);
  // A container panel is not fitted even though its window anchors and the flags are clear. Bit
  // 0x02, the mark of a finished fitting, stays off too, unlike in the first display of this test.
  option(panel_options::Flags68::offset) |= panel_options::kContainerPanel;
  EXPECT_EQ(display(0).front(), "field 1");
  EXPECT_EQ(panel_runtime::Flags::get(runtime_area()) & 0x02, 0);
}

}  // namespace
}  // namespace wdx
