// The keystroke editor's rounds in a flowing text: (occurrence texts, current occurrence,
// cursor, mode, key) against (occurrence texts, edit buffer, cursor, where the next pass goes
// on, the action and whether the key was refused).
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/converse/entry_edit_round.h"
#include "runtime/converse/text_flow_lines.h"

namespace wdx {
namespace {

constexpr int kWidth = 10;
// The rows never pass kAutoSkip in as a key's action. It is what the step carries when the pass
// leaves for the next occurrence.
constexpr std::uint16_t kChar = 0, kDelete = 0x109, kBackspace = 0x10A, kEnter = 0x400, kAutoSkip = 0x26D;
const std::string kMark(1, kParagraphMark);

// The occurrences in memory, as the program data holds them.
class FlowHost final : public EditHost {
 public:
  // The lines are put together without separators, and the current one is later found at current *
  // kWidth, so each has to be exactly kWidth long.
  FlowHost(const std::vector<std::string>& lines, int current) : current_(current) {
    for (const std::string& line : lines) all_ += line;
  }
  // The flow helper hands its callback nothing but the lines. The count, and in split_line the
  // cursor, is therefore captured by reference, so that what the operation writes reaches the
  // caller.
  FlowResult flow_on(EditBuffer& text, int& moved) override {
    return flow(text, [&moved](FlowLines& lines) { return flow_forward(lines, moved); });
  }
  FlowResult flow_back(EditBuffer& text) override {
    return flow(text, [](FlowLines& lines) { return flow_backward(lines); });
  }
  FlowResult split_line(EditBuffer& text, int& cursor) override {
    return flow(text, [&cursor](FlowLines& lines) { return split_paragraph(lines, cursor); });
  }
  void hand_on(int cursor, std::int16_t key) override {
    handed_cursor = cursor;
    handed_key = key;
  }
  void refuse_key() override { ++beeps; }
  // A line precedes every line but the first, and the move left goes there.
  std::uint16_t at_left_edge(std::uint16_t action) override {
    // The added bit tells the pass to leave: action 0x101 becomes 0x301 on a later line and stays
    // 0x101 on the first, the two values the backspace cases expect.
    return current_ > 0 ? static_cast<std::uint16_t>(action | 0x200) : action;
  }
  void hand_deletion_on(int mode) override { handed_deletion = mode; }

  // Shows memory, not the edit buffer. The two differ while a change has not gone through a flow:
  // after an insert the buffer can hold "aXbc" where memory still has "abc".
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (std::size_t at = 0; at < all_.size(); at += kWidth) out.push_back(all_.substr(at, kWidth));
    return out;
  }
  int handed_cursor = -1;
  int handed_deletion = 0;
  std::int16_t handed_key = 0;
  int beeps = 0;

 private:
  // Runs one operation over all occurrences with the edit buffer standing in for the current one.
  // The buffer goes into memory first, since the operation must see the key just typed: only with
  // the 'n' does "abc wrapi " become the full line that has a word to give on.
  template <typename Flow>
  FlowResult flow(EditBuffer& text, Flow run) {
    const std::size_t at = static_cast<std::size_t>(current_ * kWidth);
    // Keeping the current line is enough to undo a refusal, because a refused operation leaves the
    // other lines alone.
    const std::string before = all_.substr(at, kWidth);
    all_.replace(at, kWidth, text.data(), kWidth);
    FlowLines lines{all_.data(), kWidth, static_cast<int>(all_.size()) / kWidth, current_};
    const FlowResult result = run(lines);
    // Only a refusal is taken back. With no_next the buffer stays in memory, which is how the 'n'
    // typed at the end of the last occurrence is kept. The edit buffer itself is not restored
    // here, so a caller that refuses the key has to do that.
    if (result == FlowResult::refused) {
      all_.replace(at, kWidth, before);
      return result;
    }
    // The operation may have changed the current line too: once "wrapin" has moved on, the buffer
    // must read "abc" or the word would stand in both lines.
    text.assign(all_.data() + at, kWidth);
    return result;
  }

  std::string all_;
  int current_;
};

struct Case {
  const char* name;
  std::vector<std::string> lines;
  int current, cursor;
  bool insert;
  std::uint16_t action;
  char key;
  // Memory and buffer are checked apart, since a key that starts no flow changes the buffer alone.
  std::vector<std::string> expected_lines;
  std::string expected_buffer;
  int expected_cursor;
  int handed_cursor;  // -1: the pass does not hand on
  std::uint16_t expected_action;
  bool leaves;
  int beeps;
};
// GoogleTest finds this through the namespace of Case and prints the name of a failing case;
// without it the output would show the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const std::string kBlank(kWidth, ' ');

class TextFlowRound : public ::testing::TestWithParam<Case> {};

TEST_P(TextFlowRound, KeyInAFlowingText) {
  const Case& c = GetParam();
  EditField field;
  field.length = kWidth;
  field.text_flow = true;
  EditPass pass(kWidth);
  pass.text.assign(c.lines[static_cast<std::size_t>(c.current)].data(), kWidth);
  pass.cursor = c.cursor;
  pass.insert = c.insert;
  FlowHost host(c.lines, c.current);
  // Settling comes before the key, because a deletion handed to the pass is carried out there. No
  // row sets one, so what the rows expect comes from the key.
  EditStep step = settle_edit_pass(pass, field, host);
  // The cast through unsigned char keeps a character above 127 from turning into a negative key
  // where char is signed.
  step = edit_key(pass, field, host, c.action, static_cast<std::int16_t>(static_cast<unsigned char>(c.key)));
  EXPECT_EQ(host.lines(), c.expected_lines);
  EXPECT_EQ(std::string(pass.text.data(), kWidth), c.expected_buffer);
  EXPECT_EQ(pass.cursor, c.expected_cursor);
  EXPECT_EQ(host.handed_cursor, c.handed_cursor);
  EXPECT_EQ(step.action, c.expected_action);
  EXPECT_EQ(step.leaves, c.leaves);
  EXPECT_EQ(host.beeps, c.beeps);
}

// The handed cursor is the place within the moved word. Typing 'n' at 9 completes "wrapin", which
// began at 4, so the cursor after it, 10, becomes 10 - 4 = 6 in the next line. Inserting at 6 goes
// on at 6 - 4 = 2, and the 'X' is not yet in the text, as the next pass gets the key. Inserting at
// 1 lies before the moved word, so this pass stays and takes the 'X' itself. Enter leaves its mark
// in the buffer at 6 while memory holds a blank there.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextFlowRound,
    ::testing::Values(
        Case{"typing past the end carries the last word on",
             {"abc wrapi ", "ok        ", kBlank}, 0, 9, false, kChar, 'n',
             {"abc       ", "wrapin ok ", kBlank}, "abc       ", 10, 6, kAutoSkip, true, 0},
        Case{"on the last occurrence the cursor stays on the last place",
             {kBlank, kBlank, "abc wrapi "}, 2, 9, false, kChar, 'n',
             {kBlank, kBlank, "abc wrapin"}, "abc wrapin", 9, -1, kChar, false, 0},
        Case{"a flow that would push text off the last occurrence refuses the key",
             {"abc wrapi ", "one two   ", "three four"}, 0, 9, false, kChar, 'n',
             {"abc wrapi ", "one two   ", "three four"}, "abc wrapi ", 9, -1, kChar, false, 1},
        Case{"a next occurrence of one full word refuses the key",
             {"abc wrapi ", "abcdefghij", kBlank}, 0, 9, false, kChar, 'n',
             {"abc wrapi ", "abcdefghij", kBlank}, "abc wrapi ", 9, -1, kChar, false, 1},
        Case{"a deletion pulls the next occurrence's word back",
             {"xabc      ", "def       ", kBlank}, 0, 0, false, kDelete, 0,
             {"abc def   ", kBlank, kBlank}, "abc def   ", 0, -1, kDelete, false, 0},
        Case{"Enter moves the rest of the line to a new occurrence",
             {"hello you ", "next      ", kBlank}, 0, 6, false, kEnter, 13,
             {"hello     ", "you       ", "next      "}, "hello " + kMark + "   ", 6, 0, kAutoSkip, true, 0},
        Case{"Enter that would push text off the last occurrence is refused",
             {"hello you ", "a         ", "b         "}, 0, 6, false, kEnter, 13,
             {"hello you ", "a         ", "b         "}, "hello you ", 6, -1, 0, false, 1},
        Case{"insert into a full line typed in its last word goes on with the word",
             {"abc wrapin", kBlank, kBlank}, 0, 6, true, kChar, 'X',
             {"abc       ", "wrapin    ", kBlank}, "abc       ", 6, 2, kAutoSkip, true, 0},
        Case{"insert into a full line before its last word moves the word on and inserts",
             {"abc wrapin", kBlank, kBlank}, 0, 1, true, kChar, 'X',
             {"abc       ", "wrapin    ", kBlank}, "aXbc      ", 2, -1, kChar, false, 0},
        Case{"insert into a full line of one word is refused",
             {"abcdefghij", kBlank, kBlank}, 0, 2, true, kChar, 'X',
             {"abcdefghij", kBlank, kBlank}, "abcdefghij", 2, -1, kChar, false, 1},
        Case{"insert into a full last line is refused",
             {kBlank, kBlank, "abc wrapin"}, 2, 1, true, kChar, 'X',
             {kBlank, kBlank, "abc wrapin"}, "abc wrapin", 1, -1, kChar, false, 1},
        Case{"a paragraph mark before the cursor is typed over",
             {"ab" + kMark + "       ", kBlank, kBlank}, 0, 5, false, kChar, 'x',
             {"ab" + kMark + "       ", kBlank, kBlank}, "ab   x    ", 6, -1, kChar, false, 0}));


// Backspace at a line's start: (lines, current line) against where the pass goes and what it
// hands on.
struct BackspaceCase {
  const char* name;
  int current;
  std::uint16_t expected_action;
  bool leaves;
  // The mode the host was given for the previous line; 0 means that no deletion was handed on.
  int handed_deletion;
};
void PrintTo(const BackspaceCase& c, std::ostream* os) { *os << c.name; }

class BackspaceAtALinesStart : public ::testing::TestWithParam<BackspaceCase> {};

TEST_P(BackspaceAtALinesStart, GoesToThePreviousLineWithItsDeletion) {
  const BackspaceCase& c = GetParam();
  const std::vector<std::string> lines{"abc def   ", "ghi       ", kBlank};
  EditField field;
  field.length = kWidth;
  field.text_flow = true;
  EditPass pass(kWidth);
  pass.text.assign(lines[static_cast<std::size_t>(c.current)].data(), kWidth);
  // The cursor is left where a new EditPass puts it. The cases need it at the line's start, for
  // only there does Backspace ask the host about the left edge.
  FlowHost host(lines, c.current);
  settle_edit_pass(pass, field, host);
  const EditStep step = edit_key(pass, field, host, kBackspace, 8);
  EXPECT_EQ(step.action, c.expected_action);
  EXPECT_EQ(step.leaves, c.leaves);
  EXPECT_EQ(host.handed_deletion, c.handed_deletion);
  // Nothing is deleted in the line left, nor under the cursor of the first line.
  EXPECT_EQ(host.lines(), lines);
  EXPECT_EQ(std::string(pass.text.data(), kWidth), lines[static_cast<std::size_t>(c.current)]);
  // The deletion belongs to the line before and travels through the host. Were it left in this
  // pass, settling would delete a character here.
  EXPECT_EQ(pass.pending_deletion, 0);
}

INSTANTIATE_TEST_SUITE_P(Lines, BackspaceAtALinesStart,
                         ::testing::Values(BackspaceCase{"a later line", 1, 0x301, true, 1},
                                           BackspaceCase{"the first line", 0, 0x101, false, 0}));

// The pass of the previous line that the deletion was handed to: it starts on the line's last
// non-blank character, deletes it and pulls the next line's words back.
TEST(TextFlowReflow, TheHandedDeletionStartsOnTheLastNonBlankAndPullsTheNextLineBack) {
  const std::vector<std::string> lines{"abc def   ", "ghi       ", kBlank};
  EditField field;
  field.length = kWidth;
  field.text_flow = true;
  EditPass pass(kWidth);
  pass.text.assign(lines[0].data(), kWidth);
  // The same mode that Backspace hands to the host on a later line. It has to be set before the
  // starting cursor is asked for, as it decides where the pass starts.
  pass.pending_deletion = 1;
  FlowHost host(lines, 0);
  // The order matters: settling deletes at the cursor, so the cursor must already stand on the 'f'
  // at 6. What is left, "abc de", takes 6 cells, and with a blank and "ghi" the line is exactly
  // full at 10.
  pass.cursor = starting_cursor(pass, field, 0);
  EXPECT_EQ(pass.cursor, 6);
  settle_edit_pass(pass, field, host);
  EXPECT_EQ(host.lines(), (std::vector<std::string>{"abc de ghi", kBlank, kBlank}));
  EXPECT_EQ(std::string(pass.text.data(), kWidth), "abc de ghi");
  // The cursor stays where the deleted character stood, although a pulled-back blank now lies
  // there.
  EXPECT_EQ(pass.cursor, 6);
  EXPECT_TRUE(pass.modified);
}

// Without a deletion handed on, the pass starts where the rules for its field say, whatever
// its text.
TEST(TextFlowReflow, WithoutAHandedDeletionThePassStartsAtTheLinesStart) {
  EditField field;
  field.length = kWidth;
  field.text_flow = true;
  EditPass pass(kWidth);
  pass.text.assign("abc def   ", kWidth);
  EXPECT_EQ(starting_cursor(pass, field, 4), 0);
  pass.text.assign(kBlank.data(), kWidth);
  // Even with a deletion handed on, a blank line has no last non-blank character to start on, so
  // the pass starts at 0.
  pass.pending_deletion = 1;
  EXPECT_EQ(starting_cursor(pass, field, 4), 0);
}

}  // namespace
}  // namespace wdx
