// The keystroke editor's buffer rounds: each case starts a pass with a text, a cursor and a
// mode, gives it a few translated keys and checks the text, the cursor and the action it ends
// with.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/converse/entry_edit_round.h"

namespace wdx {
namespace {

// Runs the keystroke editor on buffers in memory, without a window. Each row of a case table
// describes a field, its text and cursor, and the keys to give; run() turns it into an edit pass,
// settles the pass, then feeds the keys one by one until they run out or a step leaves the field.
// One parameterized test compares the text, cursor, action and leaving flag with the row. The
// tests after it call the helpers for starting cursor, mask literals, signs and decimal places
// directly.
constexpr std::uint16_t kChar = 0, kLeft = 0x101, kRight = 0x102, kDelete = 0x109, kBackspace = 0x10A,
                        kErase = 0x10B, kHome = 0x10D, kEnd = 0x10E, kTab = 0x205, kClick = 0x166,
                        kAutoSkip = 0x26D;

// The character counts only with kChar; act() leaves it 0 because the action alone says what the
// key does.
struct Key {
  std::uint16_t action = kChar;
  char typed = 0;
};
Key typed(char c) { return {kChar, c}; }
Key act(std::uint16_t action) { return {action, 0}; }

EditField plain(int n = 10) {
  EditField f;
  f.length = n;
  return f;
}
// The slashes stand at places 2 and 5. With literal_stops set they are no data places, so typing,
// deleting and inserting step over them.
EditField date_field() {
  EditField f = plain(10);
  f.mask = "MM/DD/YYYY";
  f.date = true;
  f.literal_stops = true;
  return f;
}
// The length is taken from the mask, so each place of the text has its own mask character.
EditField special(const std::string& mask) {
  EditField f = plain(static_cast<int>(mask.size()));
  f.mask = mask;
  f.literal_stops = true;
  return f;
}
// A right-justified amount of mask "ZZ9.99" entered calculator-style.
EditField amount() {
  EditField f = plain(6);
  f.mask = "ZZ9.99";
  // run() prepares calculator text only when numeric and calculator are both set, so a field with
  // just one of them is edited as ordinary text.
  f.numeric = true;
  f.calculator = true;
  f.justified = 'r';
  return f;
}
// The field comes in by value, so a change stays in its own table row. A plain function pointer
// takes only lambdas that capture nothing.
EditField with(EditField f, void (*change)(EditField&)) {
  change(f);
  return f;
}

// One row of the table. The expected text is written without its trailing blanks, which the test
// adds. The expected action is the one the last step reports, which can differ from the key given:
// a backspace that moves reports kLeft, and a character typed on the last place can report
// kAutoSkip. When such a skip follows the last place of a plain field, the expected cursor equals
// the field length, one beyond its last place.
struct Case {
  const char* name;
  EditField field;
  std::string text;
  // A negative value asks run() to work out the starting cursor, which it does only for numeric
  // calculator fields; other rows must give a real place.
  int cursor;
  bool insert;
  std::vector<Key> keys;
  std::string expected_text;
  int expected_cursor;
  std::uint16_t expected_action;  // of the last key
  bool leaves;
  bool blank_first = false;
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of Case; a failure
// then shows the row's name instead of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The mouse on place 4; the store of calculator entry gives the value back as a numeric mask
// shows it: without blanks and leading zeros, right-justified.
class TableHost final : public EditHost {
 public:
  explicit TableHost(int length) : length_(length) {}
  int mouse_index() override { return 4; }
  // Blanks are dropped wherever they stand, then zeros are removed from the front while a digit
  // follows. In six places "007.50" becomes "  7.50", while "0.00" keeps its zero because a point
  // comes next. After a leading minus no zero is removed, since the loop looks only at the first
  // character.
  void store_and_format(EditBuffer& text) override {
    std::string value;
    for (int i = 0; i < length_; ++i) {
      if (text[i] != ' ') value += text[i];
    }
    while (value.size() > 1 && value[0] == '0' && std::isdigit(static_cast<unsigned char>(value[1]))) value.erase(0, 1);
    // The count is held at zero before it turns unsigned, where a negative number would become a
    // huge one.
    value.insert(0, static_cast<std::size_t>(std::max(length_ - static_cast<int>(value.size()), 0)), ' ');
    text.assign(value.data(), value.size());
  }

 private:
  int length_;
};

struct Outcome {
  std::string text;
  int cursor = 0;
  EditStep step;
};

// Plays one row and returns the full field width with the last step. The order matters: the pass
// gets its text and flags first, calculator text is prepared next, then the pass is settled, and
// only then do keys arrive.
Outcome run(const Case& c) {
  EditPass pass(c.field.length);
  pass.text.assign(c.text.data(), c.text.size());
  pass.cursor = c.cursor;
  pass.insert = c.insert;
  pass.blank_first = c.blank_first;
  if (c.field.usage == 'm') pass.literal_passes = 2;
  if (c.field.calculator && c.field.numeric) {
    // Calculator entry works on text moved to the left, so cursors in these rows count from there:
    // "  0.00" is edited as "0.00", with the point at place 1. The starting cursor has to be asked
    // for after this step, or it would be measured on the text as stored.
    begin_calculator_text(pass, c.field);
    if (c.cursor < 0) pass.cursor = starting_cursor(pass, c.field, 0);
  }
  TableHost host(c.field.length);
  EditStep step = settle_edit_pass(pass, c.field, host);
  for (const Key& key : c.keys) {
    // Going through unsigned char keeps a character above 127 positive; widened directly, it could
    // arrive as a negative number.
    step = edit_key(pass, c.field, host, key.action, static_cast<std::int16_t>(static_cast<unsigned char>(key.typed)));
    // Keys behind the leaving one are not given, so the step returned is that of the key that
    // left.
    if (step.leaves) break;
  }
  return {std::string(pass.text.data(), static_cast<std::size_t>(c.field.length)), pass.cursor, step};
}

std::string padded(std::string text, int n) {
  text.resize(static_cast<std::size_t>(n), ' ');
  return text;
}

// The rows for masks with literal stops treat the data as one run without its literals. Backspace
// at place 3 of "01/02/2003" removes the 1 at place 1, not the slash: 01022003 becomes 0022003,
// which is laid back as "00/22/003 " with the cursor on 1. Inserting 9 at place 1 gives 091022003,
// loses its last digit, and reads "09/10/2200" with the cursor past the slash on 3. A mask without
// literal stops is overtyped place by place.
const std::vector<Case>& cases() {
  static const std::vector<Case> all = {
      {"overtype replaces", plain(), "abc", 1, false, {typed('X')}, "aXc", 2, kChar, false},
      {"insert moves the rest right", plain(), "abc", 1, true, {typed('X')}, "aXbc", 2, kChar, false},
      {"insert into a full field loses the last", plain(), "abcdefghij", 0, true, {typed('X')}, "Xabcdefghi", 1, kChar,
       false},
      {"backspace removes the character before", plain(), "abcdef", 3, false, {act(kBackspace)}, "abdef", 2, kLeft,
       false},
      {"backspace at 0 does nothing", plain(), "abc", 0, false, {act(kBackspace)}, "abc", 0, kBackspace, false},
      {"delete closes the gap", plain(), "abc", 1, false, {act(kDelete)}, "ac", 1, kDelete, false},
      {"erase to end", plain(), "abcdef", 2, false, {act(kErase)}, "ab", 2, kErase, false},
      {"left", plain(), "abc", 2, false, {act(kLeft)}, "abc", 1, kLeft, false},
      {"left at 0 stays", plain(), "abc", 0, false, {act(kLeft)}, "abc", 0, kLeft, false},
      {"right", plain(), "abc", 2, false, {act(kRight)}, "abc", 3, kRight, false},
      {"right on the last place stays", plain(), "abc", 9, false, {act(kRight)}, "abc", 9, kRight, false},
      {"home", plain(), "abc", 5, false, {act(kHome)}, "abc", 0, kHome, false},
      {"end goes past the text", plain(), "abc", 0, false, {act(kEnd)}, "abc", 3, kEnd, false},
      {"end of a full text is held on the last place", plain(), "abcdefghij", 0, false, {act(kEnd)}, "abcdefghij", 9,
       kEnd, false},
      {"tab leaves", plain(), "abc", 1, false, {act(kTab)}, "abc", 1, kTab, true},
      {"the last place typed skips to the next field", plain(), "abc", 9, false, {typed('z')}, "abc      z", 10,
       kAutoSkip, true},
      {"usage n stays on the last place", with(plain(), [](EditField& f) { f.usage = 'n'; }), "abc", 9, false,
       {typed('z')}, "abc      z", 9, kChar, false},
      {"usage y skips although the panel does not",
       with(plain(), [](EditField& f) { f.usage = 'y'; f.cursor_skip = false; }), "abc", 9, false, {typed('z')},
       "abc      z", 10, kAutoSkip, true},
      {"no cursor skip stays", with(plain(), [](EditField& f) { f.cursor_skip = false; }), "abc", 9, false,
       {typed('z')}, "abc      z", 9, kChar, false},
      {"upper case", with(plain(), [](EditField& f) { f.case_mode = 'u'; }), "abc", 0, false, {typed('q')}, "Qbc", 1,
       kChar, false},
      {"lower case", with(plain(), [](EditField& f) { f.case_mode = 'l'; }), "abc", 0, false, {typed('Q')}, "qbc", 1,
       kChar, false},
      {"protected takes no typing nor deletion", with(plain(), [](EditField& f) { f.protected_p = true; }), "abc", 1,
       false, {typed('X'), act(kDelete), act(kBackspace), act(kRight)}, "abc", 2, kRight, false},
      {"protected leaves on tab", with(plain(), [](EditField& f) { f.protected_p = true; }), "abc", 1, false,
       {act(kTab)}, "abc", 1, kTab, true},
      {"a click puts the cursor under the mouse", plain(), "abcdef", 0, false, {act(kClick)}, "abcdef", 4, kClick,
       false},
      {"blank first clears the field", plain(), "123", 0, false, {typed('4')}, "4", 1, kChar, false, true},
      {"a cursor key cancels blank first", plain(), "123", 0, false, {act(kRight), typed('4')}, "143", 2, kChar, false,
       true},
      {"blank first on a decimal goes to the decimal point",
       with(plain(6), [](EditField& f) { f.numeric = true; }), "12.50", 0, false, {typed('.')}, "12.50", 3, kChar,
       false, true},
      {"date digits pass over the slashes", date_field(), "01/02/2003", 1, false, {typed('5')}, "05/02/2003", 3, kChar,
       false},
      {"a date filled skips to the next field", date_field(), "  /  /    ", 0, false,
       {typed('1'), typed('2'), typed('3'), typed('1'), typed('2'), typed('0'), typed('2'), typed('6')},
       "12/31/2026", 10, kAutoSkip, true},
      {"date backspace closes the gap over the data", date_field(), "01/02/2003", 3, false, {act(kBackspace)},
       "00/22/003 ", 1, kLeft, false},
      {"date delete keeps the slashes", date_field(), "01/02/2003", 0, false, {act(kDelete)}, "10/22/003 ", 0, kDelete,
       false},
      {"date erase blanks the data from the cursor", date_field(), "01/02/2003", 3, false, {act(kErase)},
       "01/  /    ", 3, kErase, false},
      {"date insert moves the data over the slashes", date_field(), "01/02/2003", 1, true, {typed('9')}, "09/10/2200",
       3, kChar, false},
      {"a plain mask has no literal stops", with(plain(), [](EditField& f) { f.mask = "99/99/9999"; }), "01/02/2003",
       1, false, {typed('5')}, "05/02/2003", 2, kChar, false},
      {"calculator delete on the last place pushes the data right",
       with(special("99-99"), [](EditField& f) { f.calculator = true; }), "12-34", 4, false, {act(kDelete)}, " 1-23", 4,
       kDelete, false},
      {"calculator delete left of the anchor blanks one place and moves on",
       with(special("99-99"), [](EditField& f) { f.calculator = true; }), "12-34", 4, false,
       {act(kDelete), act(kHome), act(kDelete)}, " 1-23", 3, kDelete, false},
      {"the extra position takes no typing",
       with(plain(6), [](EditField& f) { f.widened = true; f.usage = 'n'; }), "abcde", 5, false,
       {typed('x'), act(kDelete)}, "abcde", 5, kDelete, false},
      {"typed decimals complete the field",
       with(plain(6), [](EditField& f) { f.numeric = true; f.mask = "999.99"; f.dec = dec_option::kSkipWhenDecimalsTyped; }),
       "12.3", 4, false, {typed('4')}, "12.34", 5, kAutoSkip, true},
      {"multi-line style takes no typing and leaves",
       with(plain(), [](EditField& f) { f.usage = 'm'; f.protected_p = true; }), "abc", 0, false,
       {typed('X'), act(kTab)}, "abc", 0, kTab, true},
      {"a field longer than the cut edits its last place", plain(800), std::string(799, 'a'), 0, false,
       {act(kEnd), typed('z')}, std::string(799, 'a') + "z", 800, kAutoSkip, true},
      {"a 501-place field edits its last place", plain(501), std::string(500, 'a'), 0, false,
       {act(kEnd), typed('z')}, std::string(500, 'a') + "z", 501, kAutoSkip, true},
      {"calculator digits on the decimal point build the integer part", amount(), "  0.00", -1, false,
       {typed('5'), typed('7')}, "57.00", 2, kChar, false},
      {"calculator decimal point moves into the decimals", amount(), "  0.00", -1, false,
       {typed('5'), typed('.'), typed('2')}, "5.20", 3, kChar, false},
      {"calculator decimals typed to the end skip on", amount(), " 57.00", 2, false,
       {typed('.'), typed('2'), typed('5')}, "57.25", 5, kAutoSkip, true},
      {"calculator delete on the decimal point removes the digit before it", amount(), " 57.00", 2, false,
       {act(kDelete)}, "5.00", 1, kDelete, false},
      {"calculator minus ends the text with a sign", amount(), " 57.00", 0, false, {typed('-')}, "57.00-", 1, kChar,
       false},
      // The cursor never stands on a leading sign, so a deletion there takes the digit after it.
      {"calculator delete at the start keeps a leading sign", amount(), "-57.00", 0, false, {act(kDelete)},
       "-7.00 ", 0, kDelete, false},
      {"calculator delete after moving left keeps a leading sign", amount(), "-57.00", 1, false,
       {act(kLeft), act(kDelete)}, "-7.00 ", 0, kDelete, false},
  };
  return all;
}

class EntryEditRound : public ::testing::TestWithParam<Case> {};

TEST_P(EntryEditRound, GivesTheTextCursorAndAction) {
  const Case& c = GetParam();
  const Outcome outcome = run(c);
  // The whole width is compared, so characters left behind the text fail the case as well.
  EXPECT_EQ(outcome.text, padded(c.expected_text, c.field.length));
  EXPECT_EQ(outcome.cursor, c.expected_cursor);
  EXPECT_EQ(outcome.step.action, c.expected_action);
  EXPECT_EQ(outcome.step.leaves, c.leaves);
}

// GoogleTest accepts only letters, digits and underscores in a parameter name and wants each one
// unique. "left at 0 stays" becomes "left_at_0_stays"; two rows whose names differ only in
// punctuation would collide.
std::string case_name(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != 0; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Keys, EntryEditRound, ::testing::ValuesIn(cases()), case_name);

TEST(EntryEditStart, TheCursorStartsWhereTheFieldKindSays) {
  struct Start {
    const char* what;
    EditField field;
    std::string text;
    int offset;
    int cursor;
  };
  EditField dated = date_field();
  // Without this flag the offset has no effect, as the plain row shows: it passes 5 and still
  // starts at 0.
  dated.starts_at_column = true;
  EditField right = plain();
  right.justified = 'r';
  const Start starts[] = {
      {"a plain field starts at 0", plain(), "abc", 5, 0},
      {"a date starts at the cursor column", dated, "01/02/2003", 3, 3},
      {"an offset outside the field is held inside it", dated, "01/02/2003", -4, 0},
      {"a justified field starts after its text", right, "   abc", 0, 3},
      {"calculator entry on a zero starts on the decimal point", amount(), "  0.00", 0, 1},
      {"calculator entry on a minus zero starts after the sign", amount(), " -0.50", 0, 1},
      {"calculator entry on an amount starts at 0", amount(), "  5.00", 0, 0},
  };
  for (const Start& s : starts) {
    EditPass pass(s.field.length);
    pass.text.assign(s.text.data(), s.text.size());
    // As in run(), the text is prepared before the cursor is asked for. " -0.50" then starts at
    // place 1, just behind the sign, and "  5.00" at place 0.
    if (s.field.calculator) begin_calculator_text(pass, s.field);
    EXPECT_EQ(starting_cursor(pass, s.field, s.offset), s.cursor) << s.what;
  }
}

TEST(EntryEditBuffer, LiteralStopsOnlyInSpecialAndDateMasks) {
  EditField date = date_field();
  EXPECT_EQ(mask_literal_at(date, 2), '/');
  EXPECT_EQ(mask_literal_at(date, 0), 0);
  // Brackets, the blank and the dash are literals here, while the letters A and x are data places
  // and answer 0 like the 9. A place beyond the mask, such as 40, also answers 0.
  EditField special_mask = special("(999) 9A-x");
  EXPECT_EQ(mask_literal_at(special_mask, 0), '(');
  EXPECT_EQ(mask_literal_at(special_mask, 5), ' ');
  EXPECT_EQ(mask_literal_at(special_mask, 7), 0);
  EXPECT_EQ(mask_literal_at(special_mask, 9), 0);
  EXPECT_EQ(mask_literal_at(special_mask, 40), 0);
  EditField regular = plain();
  regular.mask = "99/99/9999";
  // The same slash that stops a date field is ignored here, because plain() does not set
  // literal_stops.
  EXPECT_EQ(mask_literal_at(regular, 2), 0);
}

TEST(EntryEditBuffer, DropFirstDataCharMovesTheDataBeforeThePositionLeft) {
  EditField f = special("99-99");
  EditBuffer text(f.length);
  text.assign("12-34", 5);
  // The 1 drops out, the 2 moves to place 0, and the 3 crosses the dash to place 1. Place 3 itself
  // keeps its 3, so the digit shows twice until something is written there.
  drop_first_data_char(text, f, 3);
  EXPECT_EQ(std::string(text.data(), 5), "23-34");
}

TEST(EntryEditBuffer, CalculatorSignKeys) {
  EditBuffer text(6);
  text.assign("12", 2);
  int cursor = 2;
  // A handled sign answers 1. The minus goes to the last of the six places even though blanks lie
  // between it and the digits; the plus below takes a leading minus away and closes the gap.
  EXPECT_EQ(calc_sign_key('-', text, cursor, 6), 1);
  EXPECT_EQ(std::string(text.data(), 6), "12   -");
  text.assign("-12", 3);
  cursor = 3;
  EXPECT_EQ(calc_sign_key('+', text, cursor, 6), 1);
  EXPECT_EQ(std::string(text.data(), 6), "12    ");
  EXPECT_EQ(cursor, 1);
  // A digit is no sign key, so the answer is 0.
  EXPECT_EQ(calc_sign_key('5', text, cursor, 6), 0);
}

TEST(EntryEditBuffer, DecimalIndexAndSkippedPlaces) {
  EditField f = plain(7);
  f.numeric = true;
  f.mask = "ZZZ9.99";
  EXPECT_EQ(mask_decimal_index(f), 4);
  // With no point in the mask, the index is the place after the last digit place, again 4. The
  // skip checks below run with this mask, not the first one.
  f.mask = "ZZZ9  ";
  EXPECT_EQ(mask_decimal_index(f), 4);
  EditBuffer text(7);
  text.assign("12", 2);
  EXPECT_EQ(calc_skip_position(f, text, 0, 4), 0);
  EXPECT_EQ(calc_skip_position(f, text, 3, 2), 1);
  EXPECT_EQ(calc_skip_position(f, text, 4, 4), 0);  // the typing place of a mask without '.'
}

}  // namespace
}  // namespace wdx
