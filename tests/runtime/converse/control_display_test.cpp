// The display of native-control fields without windows: what each routine asks of the window
// layer, recorded call by call, and what it writes into the program's data and callback bytes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/converse/choice_marks.h"
#include "runtime/converse/control_display.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/field_value_display.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/os_files.h"
#include "tests/runtime/converse/converse_panel.h"
#include "tests/runtime/converse/recorded_control_calls.h"

namespace wdx {
namespace {

namespace fa = field_attributes;
namespace fb = field_base;

using test::Calls;
using test::RecordedCalls;

// The display routines run here against a recorder installed as ControlCalls, so each request to
// the window layer becomes a short string such as "list 2" that a test compares in order. A test
// loads a panel with one field, puts text into the bound program record, optionally binds callback
// bytes or marks the field as shown, and calls show(). That passes the value to show_field_value
// and returns the recorded calls, after which the test reads the record, the callback bytes and
// the item mark for what was written back. Loading has to come first, since the other steps work
// on the loaded panel and its selected field.
constexpr std::int16_t kDataOffset = 4;

class ControlDisplay : public test::ConversePanelTest {
 protected:
  void SetUp() override {
    ConversePanelTest::SetUp();
    // The earlier ControlCalls is kept and put back in TearDown, because recorded_ is a member of
    // the fixture and the installed pointer would otherwise outlive it.
    before_ = installed<ControlCalls>();
    install<ControlCalls>(recorded_);
  }
  void TearDown() override {
    installed<ControlCalls>() = before_;
    ConversePanelTest::TearDown();
  }

  // One field of a kind with its texts (2 the initial value, 5 the value list) at program
  // offset 4, the panel's program data record bound.
  void load_field(char kind, std::int16_t program_length, const std::string& initial, const std::string& values = "") {
    test::PanelSpec spec;
    spec.name = "CONTROLS";
    test::FieldSpec f;
    f.number = 1;
    f.kind = kind;
    f.name = "CHOICE";
    f.program_length = 1;
    f.texts = {"", "Caption", initial, "", "", values};
    spec.fields = {f};
    load(spec);
    select(1);
    // The lengths and the data offset are set in the loaded field, replacing the length of 1 the
    // panel was built with. The panel is then marked as already drawn whole, so a test sees the
    // calls for its field's own changes.
    set_base<fb::ProgramLength>(program_length);
    set_base<fb::MaximumLength>(program_length);
    put<fb::DataOffset>(current_field_place().own.s1, kDataOffset);
    set_display_state(false);
    // The record starts as blanks, which the routines treat as empty data. With the data at offset
    // 4, a field can use at most 60 of the 64 bytes.
    record_.assign(64, ' ');
    set_program_length(static_cast<std::uint32_t>(record_.size()));
    set_slot(1, record_.data());
  }
  // The slot keeps a bare address as eight little-endian bytes. The buffer behind it must stay
  // alive and must not be reallocated while the panel is in use.
  void set_slot(int n, void* at) {
    const CurrentPanel& panel = runtime_context().panel;
    put_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(n),
              reinterpret_cast<std::uintptr_t>(at));
  }
  // The callback area of bytes, the field's callback number 1.
  void bind_callbacks(const std::string& bytes) {
    callbacks_.assign(bytes.begin(), bytes.end());
    // The program count limits which callback bytes exist, so it has to match the number of bytes
    // bound.
    set_program_count(static_cast<std::uint32_t>(callbacks_.size()));
    set_field_callback_index(1);
    select(1);
    set_slot(3, callbacks_.data());
  }
  // A loaded panel is drawn whole once; then only what changed is drawn.
  void set_display_state(bool on) {
    const CurrentPanel& panel = runtime_context().panel;
    panel_options::DisplayState::put(panel.block + panel.options, on ? panel_options::kDrawWhole : 0);
  }
  // Just the bytes of the text are copied, with no padding: what stood behind a shorter text stays
  // there. A caller that needs blanks must supply them.
  void set_data(const std::string& text) { std::memcpy(record_.data() + kDataOffset, text.data(), text.size()); }
  std::string data(std::size_t n) const {
    return std::string(record_.begin() + kDataOffset, record_.begin() + kDataOffset + static_cast<std::ptrdiff_t>(n));
  }
  void mark_shown() {
    // The bit is added to the state byte and the others are left alone. With it set, the next
    // show() takes the path of a field already on the screen, which mostly sends changes alone.
    std::uint8_t* state = field_state_byte(1);
    *state = static_cast<std::uint8_t>(*state | panel_runtime::kShown);
  }
  Calls show(const std::string& value = "") {
    // Clearing first makes the result cover this one call. The field is selected again afterwards
    // so that the caller's checks, such as current_item_marked(), read field 1.
    recorded_.calls.clear();
    show_field_value(ShownValue{value.data(), value.size(), 0, 0, 500});
    select(1);
    return recorded_.calls;
  }

  RecordedCalls recorded_;
  std::vector<std::uint8_t> record_;
  std::vector<std::uint8_t> callbacks_;

 private:
  ControlCalls* before_ = nullptr;
};

TEST_F(ControlDisplay, ACheckBoxFollowsItsDataAndCallbackByteAndWritesItsValues) {
  struct Case {
    const char* what;
    std::string initial, values, data, callback;  // callback "" none
    bool marked_before;
    Calls calls;
    std::string data_after, callback_after;
    int marked_after;
  };
  // The first character of the value list is the on value and the second the off value. Empty data
  // is filled from the mark: a marked field with "YN" writes "Y", an unmarked one "N". A callback
  // byte 'y' overrides the data, turning "N" into "Y", while 'n' leaves the decision to the data,
  // so "Y" still marks the box and the byte stays 'n'.
  const std::vector<Case> cases = {
      {"data equal to the on value", "", "YN", "Y", "", false, {"check 1 Caption", "redraw"}, "Y", "", 1},
      {"data equal to the off value", "", "YN", "N", "", false, {"check 0 Caption", "redraw"}, "N", "", 0},
      {"empty data receives the off value", "", "YN", " ", "", false, {"check 0 Caption", "redraw"}, "N", "", 0},
      {"an initial value equal to the on value marks it", "Y", "YN", " ", "", false,
       {"check 1 Caption", "redraw"}, "Y", "", 1},
      {"a marked field's empty data receives the on value", "", "YN", " ", "", true,
       {"check 1 Caption", "redraw"}, "Y", "", 1},
      {"a list without an off value unmarks into blanks", "", "Y", "X", "", true,
       {"check 0 Caption", "redraw"}, " ", "", 0},
      {"the callback byte 'y' marks it", "", "YN", "N", "y", false, {"check 1 Caption", "redraw"}, "Y", "y", 1},
      {"the data decides after a callback byte 'n'", "", "YN", "Y", "n", true, {"check 1 Caption", "redraw"}, "Y", "n", 1},
      {"another byte becomes 'n', then the current mark's 'y'", "", "", " ", "?", true,
       {"check 1 Caption", "redraw"}, " ", "y", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fixture is rebuilt by hand for each case, because the framework does so just once per
    // test and a mark or callback binding would carry over. The framework's own TearDown then
    // pairs with the last SetUp.
    TearDown();
    SetUp();
    load_field('c', 1, c.initial, c.values);
    set_data(c.data);
    if (!c.callback.empty()) bind_callbacks(c.callback);
    // The mark belongs to the loaded field, so it is set after loading. Item 0 stands for the
    // field itself; lists number their items from 1.
    if (c.marked_before) set_item_marked(kMarkItem | kMarkStateOnly, 0);
    EXPECT_EQ(show("Caption"), c.calls);
    EXPECT_EQ(data(1), c.data_after);
    if (!c.callback.empty()) {
      EXPECT_EQ(std::string(callbacks_.begin(), callbacks_.end()), c.callback_after);
    }
    EXPECT_EQ(current_item_marked(), c.marked_after);
  }
}

TEST_F(ControlDisplay, CallbackBytesLieInsideTheProgramCountAndAreAbsentWhileTheSaveModeSaysSo) {
  load_field('l', 5, "");
  bind_callbacks("abc");
  // Items count from 1, so item 1 is the first byte and item 3 the last of the three. Items 0 and
  // 4 lie outside the program count and give null.
  EXPECT_EQ(choice_callback_byte(1), callbacks_.data());
  EXPECT_EQ(choice_callback_byte(3), callbacks_.data() + 2);
  EXPECT_EQ(choice_callback_byte(4), nullptr);
  EXPECT_EQ(choice_callback_byte(0), nullptr);
  // Save mode 1 hides the bytes though they are still bound; mode 2 leaves them reachable.
  converse_state().save_mode = 1;
  EXPECT_EQ(choice_callback_byte(1), nullptr);
  converse_state().save_mode = 2;
  EXPECT_EQ(choice_callback_byte(1), callbacks_.data());
}

// Items of five characters: RED, GREEN, BLUE; three items in a maximum length of 15.
constexpr const char* kColours = "RED  GREENBLUE";

class ListDisplay : public ControlDisplay {
 protected:
  void load_list(std::int16_t program_length, const std::string& items = kColours) {
    load_field('l', program_length, items);
    // This must follow load_field, which sets the maximum length to the program length. With 15
    // and 5 the list has three items whatever length the program's data has, so the two can be
    // tested apart.
    set_base<fb::ItemLength>(5);
    set_base<fb::MaximumLength>(15);
  }
};

TEST_F(ListDisplay, AListBoxSelectsTheItemItsDataHoldsAndWritesTheSelectedItem) {
  struct Case {
    const char* what;
    std::int16_t program_length;
    std::string items, data, callback;
    int marked_before;
    Calls calls;
    std::string data_after;
    int marked_after;
  };
  // A callback 'y' comes first: "nny" selects item 3 although the data says RED and item 1 is
  // marked. Next comes the data, and the existing mark is used when the data is empty. The last
  // item is stored as four characters but written back as "BLUE ", padded to the item length. Data
  // that matches no item selects 0 and stays as it was.
  const std::vector<Case> cases = {
      {"data holding an item's text", 5, kColours, "GREEN", "", 0, {"list 2", "redraw"}, "GREEN", 2},
      {"data matching no item", 5, kColours, "BLACK", "", 0, {"list 0", "redraw"}, "BLACK", 0},
      {"empty data takes the marked item", 5, kColours, "     ", "", 3, {"list 3", "redraw"}, "BLUE ", 3},
      {"a callback byte 'y' selects its item", 5, kColours, "RED  ", "nny", 1, {"list 3", "redraw"}, "BLUE ", 3},
      // The choice is cut to the item length: the program's bytes behind it stay.
      {"a program length beyond the item length", 8, kColours, "        ", "", 2, {"list 2", "redraw"}, "GREEN   ", 2},
      // An item the initial value does not hold gives blanks, read from nowhere past it.
      {"a marked item the initial value lacks", 5, "RED  GREEN", "     ", "", 3, {"list 3", "redraw"}, "     ", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    load_list(c.program_length, c.items);
    // The '#' bytes reach beyond the program length, so a write past it is seen. With a length of
    // 5 the last seven of the twelve must survive.
    set_data(std::string(12, '#'));
    set_data(c.data);
    if (!c.callback.empty()) bind_callbacks(c.callback);
    if (c.marked_before != 0) set_item_marked(kMarkItem | kMarkStateOnly, static_cast<std::int16_t>(c.marked_before));
    EXPECT_EQ(show(), c.calls);
    EXPECT_EQ(data(static_cast<std::size_t>(c.program_length)), c.data_after);
    EXPECT_EQ(data(12).substr(static_cast<std::size_t>(c.program_length)),
              std::string(12 - static_cast<std::size_t>(c.program_length), '#'));
    EXPECT_EQ(current_item_marked(), c.marked_after);
  }
}

TEST_F(ListDisplay, AShownListIsSetAgainOnlyWhenItsSelectionChanged) {
  load_list(5);
  set_data("GREEN");
  EXPECT_EQ(show(), (Calls{"list 2", "redraw"}));
  // Once the field counts as shown, the same data asks for nothing, and a new selection sends the
  // list call without a redraw.
  mark_shown();
  EXPECT_EQ(show(), Calls{});
  set_data("BLUE ");
  EXPECT_EQ(show(), Calls{"list 3"});
  EXPECT_EQ(current_item_marked(), 3);
}

TEST_F(ListDisplay, FindListItemComparesOverTheItemLengthWithAShortLastItemPadded) {
  load_list(5);
  struct Case {
    std::string text;
    int item;
  };
  // Both sides count as padded with blanks to five characters, so "RED" equals "RED  " and "BLUE"
  // equals the last item. "BLU" is not accepted as a beginning of "BLUE", and an empty text finds
  // no item.
  const std::vector<Case> cases = {{"RED", 1}, {"RED  ", 1}, {"GREEN", 2}, {"BLUE", 3}, {"BLUE ", 3}, {"BLU", 0}, {"", 0}};
  for (const Case& c : cases) EXPECT_EQ(find_list_item(c.text.data(), c.text.size()), c.item) << c.text;
}

TEST_F(ListDisplay, ListsOfAKindSelectTheItemOfTheirData) {
  struct Case {
    std::string kind, data;
    bool shown;
    Calls calls;
  };
  // The kind of list is named by the field's initial value, passed here in place of the items. The
  // first show of a TEXTLIST fills it before selecting, and blank data selects nothing. A DRVLIST
  // first sets the drive from its data and then selects the entry in the form '[-c-]'.
  const std::vector<Case> cases = {
      {"TEXTLIST", "LINE2", false, {"textlist", "select 'LINE2'", "redraw"}},
      {"TEXTLIST", "LINE2", true, {"select 'LINE2'"}},
      {"TEXTLIST", "     ", false, {"textlist", "redraw"}},
      {"FONTLIST", "Arial", true, {"select 'Arial'"}},
      {"DRVLIST", "c    ", true, {"drive c", "select '[-c-]'"}},
      {"OCXLIST", "     ", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.data);
    TearDown();
    SetUp();
    load_list(5, c.kind);
    set_data(c.data);
    if (c.shown) mark_shown();
    EXPECT_EQ(show(), c.calls);
  }
}

TEST_F(ListDisplay, DirectoryAndFileListsFillFromThePathOfTheirData) {
  struct Case {
    std::string kind, data;
    std::string fill;  // the fill call
    std::string data_after;
  };
  // For the fill, slashes become backslashes and a directory ends in exactly one backslash. The
  // data is changed less: "C:/DATA/" stays as typed, while one of two trailing backslashes becomes
  // a blank. A file list keeps a pattern such as *.TXT, but a plain file name is cut off, so
  // FILE.TXT without a directory fills from an empty path.
  const std::vector<Case> cases = {
      {"DIRLIST", "C:\\DATA", "fill 2 'C:\\DATA\\'", "C:\\DATA"},
      {"DIRLIST", "C:/DATA/", "fill 2 'C:\\DATA\\'", "C:/DATA/"},
      {"DIRLIST", "C:\\DATA\\\\", "fill 2 'C:\\DATA\\'", "C:\\DATA\\ "},
      {"FILELIST", "C:\\DATA\\*.TXT", "fill 1 'C:\\DATA\\*.TXT'", "C:\\DATA\\*.TXT"},
      {"FILELIST", "C:\\DATA\\FILE.TXT", "fill 1 'C:\\DATA\\'", "C:\\DATA\\FILE.TXT"},
      {"FILELIST", "FILE.TXT", "fill 1 ''", "FILE.TXT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind + " " + c.data);
    TearDown();
    SetUp();
    load_field('l', 20, c.kind);
    set_base<fb::ItemLength>(20);
    set_data(std::string(20, ' '));
    set_data(c.data);
    EXPECT_EQ(show(), (Calls{c.fill, "redraw"}));
    EXPECT_EQ(data(20), c.data_after + std::string(20 - c.data_after.size(), ' '));
    // Shown again on the same path: the list is not filled again.
    mark_shown();
    EXPECT_EQ(show(), Calls{});
  }
}

TEST_F(ListDisplay, ADirectoryListWithEmptyDataShowsTheCurrentDirectory) {
  // Sixty bytes from offset 4 reach exactly the end of the 64-byte record, the longest field it
  // can hold.
  load_field('l', 60, "DIRLIST");
  set_base<fb::ItemLength>(60);
  char directory[256] = {};
  get_current_directory(directory, sizeof directory);
  std::string path = directory;
  // A root directory already ends in a backslash; other paths need one to match what the list is
  // filled with and what is written into the data.
  if (path.back() != '\\') path += '\\';
  EXPECT_EQ(show(), (Calls{"fill 2 '" + path + "'", "redraw"}));
  EXPECT_EQ(data(path.size()), path);
}

TEST_F(ListDisplay, AFileListShowingAPatternOfItsDirectoryIsNotFilledAgainForAFileThere) {
  load_field('l', 20, "FILELIST");
  set_base<fb::ItemLength>(20);
  set_data("C:\\DATA\\*.TXT      ");
  EXPECT_EQ(show(), (Calls{"fill 1 'C:\\DATA\\*.TXT'", "redraw"}));
  mark_shown();
  // The directory is still the one the list was filled from, so choosing a file there leaves the
  // filtered list in place. A file in another directory refills it, this time without a pattern.
  set_data("C:\\DATA\\FILE.TXT   ");
  EXPECT_EQ(show(), Calls{});
  set_data("C:\\OTHER\\FILE.TXT  ");
  EXPECT_EQ(show(), Calls{"fill 1 'C:\\OTHER\\'"});
}

TEST_F(ControlDisplay, ASystemEntryPutsItsValueDrawsItsFrameAndAppliesItsProtection) {
  struct Case {
    const char* what;
    char border, protection;
    bool shown, editing;
    Calls calls;
    bool display_state = false;
  };
  // Border '3' gives "frame S" and 't' gives "frame T". A field already shown gets no new frame
  // unless it is protected or the panel is drawn whole, and a hidden one has its frame erased. A
  // running edit pass keeps a shown field untouched so that the typing is not overwritten, but the
  // first show still goes through, as does a windowed static on a panel drawn whole.
  const std::vector<Case> cases = {
      {"first show", 0, 0, false, false, {"edit Smith", "redraw"}},
      {"first show with a raised frame", '3', 0, false, false, {"frame S", "edit Smith", "redraw"}},
      {"shown with a thin frame", 't', 0, true, false, {"edit Smith"}},
      {"greyed", 't', 'g', true, false, {"frame T", "edit Smith", "enable 1"}},
      {"hidden", '3', 'h', true, false, {"erase frame S", "edit Smith", "enable 3"}},
      {"while its edit pass runs", 0, 0, true, true, {}},
      {"first show while an edit pass runs", 0, 0, false, true, {"edit Smith", "redraw"}},
      {"shown on a panel drawn whole", 't', 0, true, false, {"frame T", "edit Smith"}, true},
      {"a windowed static while an edit pass runs", 0, 0, true, true, {"edit Smith", "enable 2"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    load_field('e', 10, "");
    put<fa::BorderType>(current_field_place().definition.s2, static_cast<std::uint8_t>(c.border));
    put<fa::Protection>(current_field_place().definition.s2, static_cast<std::uint8_t>(c.protection));
    if (c.shown) mark_shown();
    set_display_state(c.display_state);
    // Just the last case combines both settings, so the windowed static flag is set for that one
    // alone.
    if (c.display_state && c.editing) {
      put<fa::Flags52>(current_field_place().definition.s2, fa::kWindowedStatic);
    }
    char buffer[8] = {};
    // A non-null edit buffer is what tells the routines that an edit pass is running. It is reset
    // below because this array ends with the round and the layer state must not keep its address.
    if (c.editing) converse_layer_state().entry_edit.buffer = buffer;
    EXPECT_EQ(show("Smith"), c.calls);
    converse_layer_state().entry_edit.buffer = nullptr;
  }
}

// The library and static test programs run at the same time in one folder: each writes files of
// its own.
std::string text_file(const char* base) {
  return std::string("entry_") + base + (WDX_LIBRARY_BUILD ? "_l" : "_s") + ".txt";
}

class TextFileEntry : public ControlDisplay {
 protected:
  void TearDown() override {
    // The result of remove is ignored, so a second TearDown in one test passes over files that are
    // already gone.
    for (const std::string& name : files_) std::remove(name.c_str());
    ControlDisplay::TearDown();
  }
  std::string write_file(const std::string& name, std::size_t size, char fill) {
    // The temporary stream closes at the end of the statement, so the file is complete before a
    // test reads it. Binary mode keeps the size exact, which the tests at the size limit depend
    // on.
    std::ofstream(name, std::ios::binary) << std::string(size, fill);
    files_.push_back(name);
    return name;
  }
  void load_text_entry(const std::string& initial) {
    load_field('e', 10, initial);
    // Usage 'm' makes the entry multi-line; without it a "TEXTFILE=" text is shown as an ordinary
    // value.
    put<fa::Usage>(current_field_place().definition.s2, 'm');
  }

 private:
  std::vector<std::string> files_;
};

TEST_F(TextFileEntry, AMultiLineEntryShowsItsTextFileReadOnlyOrItsNameWhenTheFileCannotBeRead) {
  const std::string notes = write_file(text_file("notes"), 5, 'n');
  const std::string large = write_file(text_file("large"), kLargestTextFile + 1, 'x');
  const std::string missing = text_file("missing");
  struct Case {
    std::string initial;
    std::string shown;
  };
  // The blanks after the first name are not part of it, so the file is still found. A file one
  // byte over the limit is handled like a missing one: its name is shown in place of its text.
  const std::vector<Case> cases = {
      {"TEXTFILE=" + notes + "  ", "edit nnnnn (text)"},
      {"TEXTFILE=" + missing, "edit " + missing + " (text)"},
      {"TEXTFILE=" + large, "edit " + large + " (text)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.initial);
    // The base versions are called on purpose: this class's own TearDown would delete the files
    // that the remaining cases read.
    ControlDisplay::TearDown();
    ControlDisplay::SetUp();
    load_text_entry(c.initial);
    EXPECT_EQ(show("ignored"), (Calls{c.shown, "enable 2", "redraw"}));
    // The read-only state is also stored in the field's definition, not just sent to the control.
    EXPECT_EQ(get<fa::Protection>(current_field_place().definition.s2), 'p');
    // Shown once, the file's text stays: nothing is put again.
    mark_shown();
    EXPECT_EQ(show("ignored"), Calls{});
  }
}

TEST_F(TextFileEntry, AWholeFileIsReadInPiecesUpToTheLargestSize) {
  const std::string whole = "TEXTFILE=" + write_file(text_file("whole"), kLargestTextFile, 'w');
  load_text_entry(whole);
  const Calls calls = show("");
  // The check stops the test before front() is used on an empty list. A file of exactly the
  // largest size is still read whole, so the limit itself is allowed.
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front(), "edit " + std::string(kLargestTextFile, 'w') + " (text)");
  // A single-line entry shows the value itself.
  TearDown();
  SetUp();
  load_field('e', 30, whole);
  EXPECT_EQ(show(whole), (Calls{"edit " + whole, "redraw"}));
}

TEST_F(ControlDisplay, AComboBoxGetsItsValueOverTheItemLength) {
  load_field('o', 8, "");
  set_base<fb::ItemLength>(6);
  put<fa::BorderType>(current_field_place().definition.s2, '3');
  // The value is fitted to the item length of 6: "ABC" is padded to "ABC   " and "ABCDEFGH" is cut
  // to "ABCDEF". The frame and the redraw belong to the first show, and a running edit pass
  // suppresses the update altogether.
  EXPECT_EQ(show("ABC"), (Calls{"frame S", "combo 'ABC   '", "redraw"}));
  mark_shown();
  EXPECT_EQ(show("ABCDEFGH"), Calls{"combo 'ABCDEF'"});
  char buffer[8] = {};
  converse_layer_state().entry_edit.buffer = buffer;
  EXPECT_EQ(show("XYZ"), Calls{});
  converse_layer_state().entry_edit.buffer = nullptr;
}

TEST_F(ControlDisplay, AScrollBarTakesItsCallbackByteOrItsDigitsAndSetsOnlyAChangedValue) {
  load_field('h', 3, "");
  set_data("   ");
  // Blank data is filled with "000" and causes no bar call.
  EXPECT_EQ(show(), Calls{"redraw"});
  EXPECT_EQ(data(3), "000");
  set_data("095");
  mark_shown();
  // The digits "095" are read as 95, and a second show with the same value sends nothing. Digits
  // above the range are held at 100, so "250" sets 100.
  EXPECT_EQ(show(), Calls{"bar 95"});
  EXPECT_EQ(show(), Calls{});
  set_data("250");
  EXPECT_EQ(show(), Calls{"bar 100"});
  // A callback byte wins over the data; above 100 it counts as 0.
  bind_callbacks(std::string(1, static_cast<char>(40)));
  EXPECT_EQ(show(), Calls{"bar 40"});
  callbacks_[0] = 150;
  EXPECT_EQ(show(), Calls{"bar 0"});
}

TEST_F(ControlDisplay, APushButtonBecomesTheDefaultButtonAndShowsItsProtection) {
  load_field('p', 0, "OK");
  put<fa::DataType>(current_field_place().definition.s2, 1);
  EXPECT_EQ(show("OK"), Calls{"redraw"});
  const CurrentPanel& panel = runtime_context().panel;
  // The default button is noted in the panel's fixed part, so it is read from there and not from
  // the recorded calls.
  EXPECT_EQ(panel_fixed::DefaultButton::get(panel.block + panel.fixed), 1);
  mark_shown();
  // With the button shown, 'g' sends "enable 1", the same call a greyed entry gets, and a blank
  // protection afterwards sends "enable 4" to lift it.
  put<fa::Protection>(current_field_place().definition.s2, 'g');
  EXPECT_EQ(show("OK"), Calls{"enable 1"});
  put<fa::Protection>(current_field_place().definition.s2, ' ');
  EXPECT_EQ(show("OK"), Calls{"enable 4"});
}

TEST_F(ControlDisplay, ABitmapCheckBoxTakesItsMarkFromItsDataAndOtherPicturesKeepTheirs) {
  struct Case {
    std::uint8_t type;
    std::string data;
    int marked;
  };
  // Types 3 and 4 end up marked when the data is "Y", the on value of "YN", while type 0 stays
  // unmarked with the same data. No window call is expected in these cases, so the mark is the one
  // result to check.
  const std::vector<Case> cases = {{4, "Y", 1}, {4, "N", 0}, {3, "Y", 1}, {0, "Y", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.type});
    TearDown();
    SetUp();
    load_field('i', 1, "", "YN");
    put<fa::DataType>(current_field_place().definition.s2, c.type);
    set_data(c.data);
    EXPECT_EQ(show("PICTURE"), Calls{});
    EXPECT_EQ(current_item_marked(), c.marked);
  }
}

}  // namespace
}  // namespace wdx
