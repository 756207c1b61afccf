// Clipboard copy and paste over fields on a panel in memory, with a clipboard of the test's
// own: single fields from their display or their edit buffer, cut, paste, groups of adjacent
// fields and field groups, repeat-group columns, and secret fields that never reach it.
#include "runtime/model/field_clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/system_clipboard.h"
#include "tests/runtime/converse/converse_panel.h"

namespace wdx {
namespace {

namespace fa = field_attributes;
namespace fb = field_base;

using test::dispatch;

// Stands in for the system clipboard: text holds what was last put and what the next get hands
// back. With opens set to false both calls answer 1 and leave text alone, which is how a test
// plays a clipboard that cannot be opened.
class FakeClipboard final : public SystemClipboard {
 public:
  std::string text;
  bool opens = true;
  int puts = 0;
  int put_text(const char* t, std::size_t length) override {
    if (!opens) return 1;
    ++puts;
    text.assign(t, length);
    return 0;
  }
  int get_text(char* target, std::size_t capacity, std::size_t& copied) override {
    copied = 0;
    if (!opens) return 1;
    // A get is cut to the caller's room without an error, so the caller has to go by copied and
    // not by the return value.
    copied = std::min(capacity, text.size());
    std::memcpy(target, text.data(), copied);
    return 0;
  }
};

// Typed text is stored as it is, over the field's data length.
class FieldLengthParse final : public EngineFieldConversation {
 public:
  // A null data pointer only asks for the length. Null text counts as empty, text that is too long
  // is cut and short text is filled up with blanks, so exactly the field's data length is written
  // in each case.
  int parse_field_input(const char* text, char, char* data) override {
    const int length = field_data_length();
    if (data == nullptr) return length;
    const std::size_t n = text != nullptr ? std::min(std::strlen(text), static_cast<std::size_t>(length)) : 0;
    if (n != 0) std::memcpy(data, text, n);
    std::memset(data + n, ' ', static_cast<std::size_t>(length) - n);
    return length;
  }
};

// The field being edited, as the converse engine publishes it.
struct EditPass {
  std::vector<char> buffer;
  bool modified = false;
};

class FieldClipboard : public test::ConversePanelTest {
 protected:
  void SetUp() override {
    test::ConversePanelTest::SetUp();
    // The clipboard installed before the test is remembered, since the fake is a member of the
    // fixture and ends with it; TearDown puts the old pointer back.
    before_ = installed<SystemClipboard>();
    install<SystemClipboard>(clipboard_);
    install<FieldConversation>(field_parse_);
  }
  void TearDown() override {
    // The edit state holds raw pointers into pass_, so it is cleared before the fixture and its
    // buffer go away.
    converse_layer_state().entry_edit = EntryEditState{};
    installed<SystemClipboard>() = before_;
    test::ConversePanelTest::TearDown();
  }

  struct Field {
    std::int16_t number, row, column, length;
    std::string value;
    // The tests use 'p' for a protected field, 'h' for a hidden one and 's' for a secret one; type
    // 'n' marks a number.
    char protection = 0;
    char type = 0;
    std::int16_t group = 0;
  };
  // Entry fields of the given lengths (width one column a character), each showing its value
  // as program data at consecutive offsets.
  void load_fields(const std::vector<Field>& fields, const std::vector<test::GroupSpec>& groups = {}) {
    // Works in two passes. The first builds the panel and adds up the lengths; the second needs
    // the loaded panel, because it writes offset, protection and data type straight into the
    // records through the current field.
    test::PanelSpec spec;
    spec.name = "CLIP";
    std::int16_t offset = 0;
    for (const Field& f : fields) {
      test::FieldSpec s;
      s.number = f.number;
      s.row = f.row;
      s.column = f.column;
      // Ten units of width make one column, so a field of length 4 at column 0 ends where column 4
      // begins. The tests on adjacent fields rely on this.
      s.width = static_cast<std::int16_t>(10 * f.length);
      s.kind = 0;
      s.name = "F" + std::to_string(f.number);
      s.program_length = f.length;
      s.group = f.group;
      spec.fields.push_back(s);
      offset = static_cast<std::int16_t>(offset + f.length);
    }
    spec.groups = groups;
    load(spec);
    record_.assign(static_cast<std::size_t>(offset), ' ');
    // Counting starts again so that the second pass gives each field the place the record was
    // sized for: lengths 4, 3 and 2 lie at offsets 0, 4 and 7 of a 9-byte record.
    offset = 0;
    for (const Field& f : fields) {
      select(f.number);
      put<fb::DataOffset>(current_field_place().own.s1, offset);
      put<fa::Protection>(current_field_place().definition.s2, static_cast<std::uint8_t>(f.protection));
      put<fa::DataType>(current_field_place().definition.s2, static_cast<std::uint8_t>(f.type));
      // A value shorter than its field leaves the blanks already there: "ALPHA" in a field of
      // length 6 reads "ALPHA ".
      std::memcpy(record_.data() + offset, f.value.data(), std::min<std::size_t>(f.value.size(), f.length));
      offset = static_cast<std::int16_t>(offset + f.length);
    }
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed, offset);
    // Function 13 gets the address of record_ itself. Pasted data is read back from record_
    // afterwards, so the string must not be resized once this call has been made.
    dispatch(13, reinterpret_cast<std::uint8_t*>(record_.data()));
  }
  // Field n is being edited with this text in its buffer.
  EditPass& edit(std::int16_t n, const std::string& text) {
    // The field has to be current before its length is asked for below, because
    // field_data_length() answers for the current field.
    select(n);
    // The buffer is longer than the fields edited here, so a test can look at the bytes behind the
    // field. The text is copied in unchecked and must not exceed 501 characters.
    pass_.buffer.assign(501, ' ');
    std::memcpy(pass_.buffer.data(), text.data(), text.size());
    EntryEditState& state = converse_layer_state().entry_edit;
    state.buffer = pass_.buffer.data();
    state.length = field_data_length();
    // The flag is handed over as it stands: edit() does not reset it, so a second edit in one test
    // would still show a change made under the first.
    state.modified = &pass_.modified;
    state.field = n;
    return pass_;
  }
  std::string data(std::size_t from, std::size_t length) const { return record_.substr(from, length); }

  FakeClipboard clipboard_;
  FieldLengthParse field_parse_;
  SystemClipboard* before_ = nullptr;
  std::string record_;
  EditPass pass_;
};

// The clipboard blocks: a length past the variable area puts the area only, a get copies at most
// the area, and a list without the length word takes no count.
TEST_F(FieldClipboard, ClipboardBlocksKeepToTheirAreas) {
  // Behind a 2-byte head comes a list of 10 bytes that counts its own length word. The word at 8
  // gives the variable area 4 bytes and the word at 10 claims a text of 200, so the area starts at
  // 2 + 10 = 12. The two 0xEE bytes stand guard behind it.
  std::vector<std::uint8_t> block = {0, 0, 10, 0, 0, 0, 0, 0, 4, 0, 200, 0, 'a', 'b', 'c', 'd', 0xEE, 0xEE};
  ASSERT_EQ(clipboard_put_text(block.data()), 0);
  EXPECT_EQ(clipboard_.text, "abcd");
  clipboard_.text = "0123456789";
  ASSERT_EQ(clipboard_get_text(block.data()), 0);
  EXPECT_EQ(std::string(block.begin() + 12, block.begin() + 16), "0123");
  // The get writes the number of bytes it copied over the 200 that stood in the length word.
  EXPECT_EQ(block[10], 4);
  EXPECT_EQ(block[16], 0xEE);
  // A list of 8 bytes ends at byte 10, where the longer list has its text length. The text area
  // starts right there, and a count written anyway would destroy the first two characters.
  std::vector<std::uint8_t> short_list = {0, 0, 8, 0, 0, 0, 0, 0, 3, 0, 'x', 'y', 'z', 0xEE};
  ASSERT_EQ(clipboard_get_text(short_list.data()), 0);
  EXPECT_EQ(std::string(short_list.begin() + 10, short_list.begin() + 13), "012");
  EXPECT_EQ(short_list[13], 0xEE);
  clipboard_.opens = false;
  EXPECT_EQ(clipboard_put_text(block.data()), 1);
  EXPECT_EQ(clipboard_get_text(block.data()), 1);
}

TEST_F(FieldClipboard, CopyOfAFieldNotBeingEditedTakesItsShownTextAndCutOnlyCopiesIt) {
  load_fields({{1, 0, 0, 6, "ALPHA"}, {2, 0, 10, 6, "BRAVO"}});
  select(1);
  // The fourth argument names the field to copy; field 1 is current here and field 2 is the one
  // taken. The text has the full data length of 6, so the trailing blank is part of it.
  field_clipboard_command('c', nullptr, 0, 2, 0);
  EXPECT_EQ(clipboard_.text, "BRAVO ");
  clipboard_.text.clear();
  field_clipboard_command('t', nullptr, 0, 2, 0);
  EXPECT_EQ(clipboard_.text, "BRAVO ");
  // A cut of a field that is not being edited has no edit buffer to blank, and the program's data
  // stays as it was.
  EXPECT_EQ(data(6, 6), "BRAVO ");
  // No collection and no column is left over in the model state for the next command to trip on.
  EXPECT_EQ(model_state().field_clipboard, FieldClipboardState{});
  // The field current before the command is current after it.
  EXPECT_EQ(get<fb::Number>(current_field_place().own.s1), 1);
}

TEST_F(FieldClipboard, CutOfTheFieldBeingEditedBlanksItsBufferAndMarksItChanged) {
  load_fields({{1, 0, 0, 6, "ALPHA"}});
  EditPass& pass = edit(1, "TYPED!");
  field_clipboard_command('t', nullptr, 0, 1, 0);
  EXPECT_EQ(clipboard_.text, "TYPED!");
  EXPECT_EQ(std::string(pass.buffer.data(), 6), "      ");
  EXPECT_TRUE(pass.modified);
  // Only the field's own bytes were blanked.
  EXPECT_EQ(std::count(pass.buffer.begin(), pass.buffer.end(), ' '), 501);
}

// A field of data length 0 copies nothing and blanks nothing beyond its buffer.
TEST_F(FieldClipboard, AFieldOfLengthZeroCopiesAndCutsNothing) {
  load_fields({{1, 0, 0, 4, "ABCD"}});
  select(1);
  // The length is set before edit(), which copies the field's data length into the edit state.
  set_base<fb::MaximumLength>(0);
  EditPass& pass = edit(1, "KEEP");
  clipboard_.text = "before";
  field_clipboard_command('t', nullptr, 0, 1, 0);
  // The copy still takes place with no characters, so the earlier text is replaced by an empty
  // one.
  EXPECT_EQ(clipboard_.text, "");
  EXPECT_EQ(std::string(pass.buffer.data(), 4), "KEEP");
}

TEST_F(FieldClipboard, PasteTakesTheFirstCharactersWithControlCharactersAsBlanks) {
  load_fields({{1, 0, 0, 12, ""}});
  EditPass& pass = edit(1, "");
  // Tab, carriage return and line feed turn into one blank each, so "ab cd  ef" takes 9 characters
  // and three x fill the field's 12. With the 600 x behind it the text is also longer than the
  // whole edit buffer.
  clipboard_.text = "ab\tcd\r\nef" + std::string(600, 'x');
  field_clipboard_command('p', nullptr, 0, 1, 0);
  EXPECT_EQ(std::string(pass.buffer.data(), 12), "ab cd  efxxx");
  EXPECT_TRUE(pass.modified);
  // Nothing beyond the field's buffer length is written.
  EXPECT_EQ(pass.buffer[12], ' ');
}

TEST_F(FieldClipboard, PasteIsRefusedOnAProtectedFieldAndOnAFieldNotBeingEdited) {
  // The two refusals are kept apart: field 1 is being edited but protected, field 2 is open to
  // input but not being edited.
  load_fields({{1, 0, 0, 6, "", 'p'}, {2, 0, 10, 6, ""}});
  clipboard_.text = "PASTED";
  EditPass& pass = edit(1, "");
  field_clipboard_command('p', nullptr, 0, 1, 0);
  EXPECT_EQ(std::string(pass.buffer.data(), 6), "      ");
  field_clipboard_command('p', nullptr, 0, 2, 0);
  EXPECT_EQ(data(6, 6), "      ");
  EXPECT_FALSE(pass.modified);
}

TEST_F(FieldClipboard, CopyGroupTakesTheTouchingFieldsOfTheRowWithoutSeparators) {
  // Fields 1 to 3 touch, ending at columns 4, 7 and 9. Field 4 starts at 12, so the chain breaks
  // there, and field 5 is on another row.
  load_fields({{1, 2, 0, 4, "AAAA"},
               {2, 2, 4, 3, "BBB"},
               {3, 2, 7, 2, "CC"},
               {4, 2, 12, 2, "DD"},  // a gap: not touching field 3
               {5, 3, 0, 2, "EE"}});
  select(1);
  field_clipboard_command('o', nullptr, 0, 1, 0);
  EXPECT_EQ(clipboard_.text, "AAAABBBCC");
}

TEST_F(FieldClipboard, NextAdjacentFieldPassesHiddenFieldsAndStopsAtAnotherRow) {
  // Field 2 lies inside field 1's end, field 3 begins at it.
  load_fields({{1, 1, 0, 4, ""}, {2, 1, 2, 2, "", 'h'}, {3, 1, 4, 4, ""}, {4, 2, 0, 4, ""}});
  EXPECT_EQ(next_adjacent_field(1), 3);
  // Besides answering its number, the call leaves the field it found current. A caller that still
  // needs the old one has to select it again.
  EXPECT_EQ(get<fb::Number>(current_field_place().own.s1), 3);
  EXPECT_EQ(next_adjacent_field(3), 0);
  EXPECT_EQ(next_adjacent_field(4), 0);
}

TEST_F(FieldClipboard, PasteGroupSplitsTheTextByDataLengthsANumberSkippingToItsFirstDigit) {
  load_fields({{1, 0, 0, 4, ""}, {2, 0, 4, 3, "", 0, 'n'}, {3, 0, 7, 2, "zz"}});
  select(1);
  // Field 1 takes "ABCD". Field 2 is a number of length 3: it skips the blank and the x, takes
  // "12", the last two characters, and is filled up with a blank.
  clipboard_.text = "ABCD x12";
  field_clipboard_command('a', nullptr, 0, 1, 0);
  // Field 3 finds the text at its end and gets blanks, read from nothing beyond the text.
  EXPECT_EQ(record_, "ABCD12   ");
  // The paste selects one field after the other on its way and has to come back to the field that
  // was current.
  EXPECT_EQ(get<fb::Number>(current_field_place().own.s1), 1);
}

TEST_F(FieldClipboard, PasteGroupFillsTheEditBufferOfTheStartField) {
  load_fields({{1, 0, 0, 4, "----"}, {2, 0, 4, 3, ""}});
  EditPass& pass = edit(1, "");
  clipboard_.text = "ABCDEFG";
  field_clipboard_command('a', nullptr, 0, 1, 0);
  // The part for the field being edited goes to its edit buffer and its program data keeps "----".
  // Field 2 is not being edited, so "EFG" is written directly to its data.
  EXPECT_EQ(std::string(pass.buffer.data(), 4), "ABCD");
  EXPECT_TRUE(pass.modified);
  EXPECT_EQ(record_, "----EFG");
}

TEST_F(FieldClipboard, SecretAndHiddenFieldsAreNeverCopiedAloneOrInAGroup) {
  load_fields({{1, 0, 0, 4, "PUBL"}, {2, 0, 4, 6, "SECRET", 's'}, {3, 0, 10, 4, "MORE"}, {4, 1, 0, 4, "HIDN", 'h'}});
  clipboard_.text = "untouched";
  select(1);
  field_clipboard_command('c', nullptr, 0, 2, 0);
  field_clipboard_command('t', nullptr, 0, 2, 0);
  field_clipboard_command('c', nullptr, 0, 4, 0);
  EXPECT_EQ(clipboard_.text, "untouched");
  EditPass& pass = edit(2, "TYPED ");
  field_clipboard_command('t', nullptr, 0, 2, 0);
  EXPECT_EQ(clipboard_.text, "untouched");
  // A cut that may not copy must not blank either, or the typed text would be lost without a copy
  // of it.
  EXPECT_EQ(std::string(pass.buffer.data(), 6), "TYPED ");
  // The edit of field 2 is ended so that the group copy below meets fields that are only shown.
  converse_layer_state().entry_edit = EntryEditState{};
  select(1);
  field_clipboard_command('o', nullptr, 0, 1, 0);
  // The secret field is left out but does not end the chain: field 3 begins at column 10, where
  // field 2 ends, and is still collected.
  EXPECT_EQ(clipboard_.text, "PUBLMORE");
}

TEST_F(FieldClipboard, AFieldGroupCopiesItsMembersInListOrderAndKeepsSecretsOut) {
  test::GroupSpec group;
  group.id = 7;
  group.mode = 'c';
  // The list order differs from both the numbers and the rows, and the fields lie on rows 0, 4 and
  // 9 without touching. "THREEONE" can therefore only come from the member list, with secret field
  // 2 passed over.
  group.members = {3, 1, 2};
  load_fields({{1, 0, 0, 3, "ONE", 0, 0, 7}, {2, 4, 0, 3, "TWO", 's', 0, 7}, {3, 9, 0, 5, "THREE", 0, 0, 7}}, {group});
  select(1);
  field_clipboard_command('o', nullptr, 0, 1, 0);
  EXPECT_EQ(clipboard_.text, "THREEONE");
}

TEST_F(FieldClipboard, TheCollectionHoldsAt1900Bytes) {
  std::vector<Field> fields;
  for (std::int16_t n = 1; n <= 5; ++n) {
    // The columns lie 400 apart, which makes all five fields touch and form one chain of 2000
    // bytes.
    fields.push_back({n, 0, static_cast<std::int16_t>(400 * (n - 1)), 400, std::string(400, static_cast<char>('A' + n))});
  }
  load_fields(fields);
  select(1);
  field_clipboard_command('o', nullptr, 0, 1, 0);
  // Only whole fields are collected: four make 1600 bytes, and the fifth would reach 2000, so it
  // is left out and not cut to the 300 bytes still free.
  EXPECT_EQ(clipboard_.text.size(), 1600u);
}

TEST_F(FieldClipboard, ATextLongerThanTheTextAreaIsCopiedUpTo1900Bytes) {
  load_fields({{1, 0, 0, 4, ""}});
  select(1);
  std::vector<char> text(5000, 'q');
  // A text passed with the command is copied in place of the field's shown text, up to the size of
  // the text area.
  field_clipboard_command('c', text.data(), text.size(), 1, 0);
  EXPECT_EQ(clipboard_.text.size(), 1900u);
}

TEST_F(FieldClipboard, ANotOpeningClipboardPastesBlanks) {
  load_fields({{1, 0, 0, 4, ""}});
  EditPass& pass = edit(1, "OLD!");
  clipboard_.opens = false;
  field_clipboard_command('p', nullptr, 0, 1, 0);
  // A failed get counts as an empty text, so the old contents are replaced by blanks and not kept.
  EXPECT_EQ(std::string(pass.buffer.data(), 4), "    ");
}

TEST_F(FieldClipboard, TheShownTextOfAnEntryFieldGoesToTheCollectionOnlyWhileOneRuns) {
  load_fields({{1, 0, 0, 4, "ABCD"}});
  select(1);
  EXPECT_FALSE(collect_shown_field_text("ABCD", 4));
  // The mode is set by hand to play a running collection. The next shown text is taken into it,
  // reaches the clipboard and ends the collection, which is why the mode reads 0 afterwards.
  model_state().field_clipboard.collection_mode = 1;
  EXPECT_TRUE(collect_shown_field_text("WXYZ", 4));
  EXPECT_EQ(clipboard_.text, "WXYZ");
  EXPECT_EQ(model_state().field_clipboard.collection_mode, 0);
}

// A repeat group of one member (field 1) of the given length over rows visible rows, its
// occurrences fields 2 to rows, row r at program offset (r - 1) * length.
class RepeatClipboard : public FieldClipboard {
 protected:
  // No row may be longer than length: the fill below subtracts the two as unsigned numbers and
  // would wrap round.
  void load_repeat(std::int16_t length, const std::vector<std::string>& rows) {
    test::PanelSpec spec;
    spec.name = "ROWS";
    const auto count = static_cast<std::int16_t>(rows.size());
    for (std::int16_t r = 1; r <= count; ++r) {
      test::FieldSpec f;
      f.number = r;
      f.row = r;
      f.column = 2;
      f.width = static_cast<std::int16_t>(10 * length);
      f.kind = 0;
      f.name = "LINE";
      f.program_length = length;
      f.repeat_group = 1;
      f.given_offset = static_cast<std::int16_t>((r - 1) * length);
      // Row 1 is the master itself; only the later rows carry an occurrence number and point back
      // to field 1.
      if (r >= 2) {
        f.occurrence = r;
        f.master = 1;
      }
      spec.fields.push_back(f);
    }
    test::RepeatGroupSpec group;
    group.id = 1;
    group.rows = count;
    group.visible_rows = count;
    group.members = {1};
    spec.repeat_groups = {group};
    load(spec);
    record_.clear();
    for (const std::string& row : rows) record_ += row + std::string(static_cast<std::size_t>(length) - row.size(), ' ');
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(record_.size()));
    dispatch(13, reinterpret_cast<std::uint8_t*>(record_.data()));
    set_row_length(length);
  }
  void set_row_length(std::int16_t length) {
    // The lines below use the repeat group this call makes current. A failing ASSERT leaves only
    // this helper, not the test that called it.
    ASSERT_EQ(select_repeat_group(1), 0);
    put<repeat_fixed::RowLength>(record_place(runtime_context().repeat_group.record).s1, length);
    put<repeat_fixed::MemberCount>(record_place(runtime_context().repeat_group.record).s1, 1);
  }
};

TEST_F(RepeatClipboard, CopyRepeatGivesEveryVisibleRowEndedByCrLf) {
  load_repeat(8, {"ONE", "TWO", "THREE"});
  select(1);
  field_clipboard_command('y', nullptr, 0, 1, 0);
  // Each row comes with its full 8 characters, trailing blanks included, and the last row is ended
  // like the others.
  EXPECT_EQ(clipboard_.text, "ONE     \r\nTWO     \r\nTHREE   \r\n");
}

TEST_F(RepeatClipboard, CopyRepeatColumnTakesTheWordAtTheColumnOfEachRow) {
  load_repeat(40, {"Smith    1200.50 Paid on time", "Jones    75      Late  again", "Brown"});
  select(1);
  // The mouse at column 2 + 9 of the panel: the tenth character of each row.
  field_clipboard_command('r', nullptr, 0, 1, 11);
  // Character ten starts "1200.50" in the first row and "75" in the second. "Brown" has only
  // blanks there, and its empty line keeps the lines in step with the rows.
  EXPECT_EQ(clipboard_.text, "1200.50\r\n75\r\n\r\n");
  field_clipboard_command('r', nullptr, 0, 1, 2 + 17);
  // A single blank stays inside "Paid on time", while the two blanks behind "Late" end the text.
  EXPECT_EQ(clipboard_.text, "Paid on time\r\nLate\r\n\r\n");
  // A column left of the field counts from its first character.
  field_clipboard_command('r', nullptr, 0, 1, -50);
  EXPECT_EQ(clipboard_.text, "Smith\r\nJones\r\nBrown\r\n");
  // The mouse column is dropped when the command is done, so that a later command does not start
  // from it.
  EXPECT_EQ(model_state().field_clipboard.column_start, -1);
}

TEST_F(RepeatClipboard, PasteRepeatCarriesTheWordsPastTheFieldIntoTheNextRow) {
  load_repeat(10, {"", "", "", ""});
  select(1);
  clipboard_.text = "alpha beta gamma\r\nz";
  field_clipboard_command('s', nullptr, 0, 1, 0);
  // "alpha beta" fills the 10 characters of row 1 exactly and "gamma" moves on to row 2. The line
  // end then closes that row, so "z" starts row 3 and row 4 stays blank.
  EXPECT_EQ(record_, "alpha betagamma     z                   ");
}

TEST_F(RepeatClipboard, SecretRowsAreNotCopied) {
  load_repeat(6, {"PUBLIC", "HIDDEN"});
  select(1);
  // Only the record of field 1 is marked, yet the second row is withheld too: an occurrence goes
  // by the protection of its master.
  put<field_attributes::Protection>(current_field_place().definition.s2, 's');
  clipboard_.text = "before";
  field_clipboard_command('y', nullptr, 0, 1, 0);
  // The rows still give their line ends, so the old clipboard text is replaced although no
  // character of the data gets out.
  EXPECT_EQ(clipboard_.text, "\r\n\r\n");
}

}  // namespace
}  // namespace wdx
