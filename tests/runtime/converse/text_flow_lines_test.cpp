// The text flow over the lines of a word-wrap group: (lines, current line, cursor, operation)
// against (lines, cursor or moved count, result), including the flows that would lose text.
#include "runtime/converse/text_flow_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wdx {
namespace {

constexpr int kWidth = 10;
const std::string kMark(1, kParagraphMark);

enum class Operation { forward, backward, split };

struct Case {
  const char* name;
  std::vector<std::string> lines;  // each kWidth long
  int current;
  // A forward case passes this as the starting moved count, 0 in each of them; a backward case has
  // no use for it.
  int cursor;  // for split
  Operation operation;
  std::vector<std::string> expected;
  // The refused forward cases and all the backward ones hold -1: a refused flow promises no count
  // here, and flow_backward reports none.
  int expected_number;  // moved (forward) or cursor (split); -1 not checked
  FlowResult result;
};

// A line of the wrong length would shift all the lines after it, so the length is checked here.
// The check does not stop the test, and the brackets in its message make trailing blanks visible.
std::string joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.size(), static_cast<std::size_t>(kWidth)) << "[" << line << "]";
    all += line;
  }
  return all;
}

std::vector<std::string> split_lines(const std::string& all) {
  std::vector<std::string> lines;
  // Should the text ever have a length that is no multiple of the width, the last piece comes out
  // short and the comparison with the expected lines fails.
  for (std::size_t at = 0; at < all.size(); at += kWidth) lines.push_back(all.substr(at, kWidth));
  return lines;
}

TEST(TextFlowLines, OperationsOnTheLinesOfAGroup) {
  // Forward: "wrapin" leaves "abc wrapin", and with a blank and "one" it fills 6 + 1 + 3 = 10
  // cells, so "two" goes on to the third line before "xy". With "three four" there, "two three"
  // takes 9 cells, "four" has no line left and the whole flow is refused. A paragraph mark travels
  // with its word, hence 5 moved for "wrap", and keeps "next" off its line. Backward: "abc" and
  // "defgh" need 3 + 1 + 5 = 9 cells and join, while "abcdefgh" and "xyz" need 12 and do not.
  const std::vector<Case> cases = {
      {"a line ending in a blank gives nothing", {"the quick ", "fox       ", "          "}, 0, 0, Operation::forward,
       {"the quick ", "fox       ", "          "}, 0, FlowResult::none},
      {"the last word moves on and pushes the next line right", {"abc wrapin", "ok        ", "          "}, 0, 0,
       Operation::forward, {"abc       ", "wrapin ok ", "          "}, 6, FlowResult::flowed},
      {"a pushed line gives its last word on", {"abc wrapin", "one two   ", "xy        "}, 0, 0, Operation::forward,
       {"abc       ", "wrapin one", "two xy    "}, 6, FlowResult::flowed},
      {"a word pushed past the last line refuses the flow", {"abc wrapin", "one two   ", "three four"}, 0, 0,
       Operation::forward, {"abc wrapin", "one two   ", "three four"}, -1, FlowResult::refused},
      {"a following line of one full word refuses the flow", {"abc wrapin", "abcdefghij", "          "}, 0, 0,
       Operation::forward, {"abc wrapin", "abcdefghij", "          "}, -1, FlowResult::refused},
      {"a carried run longer than a line refuses the flow", {"abc wrapin", "xxxx yyyyy", "          "}, 0, 0,
       Operation::forward, {"abc wrapin", "xxxx yyyyy", "          "}, -1, FlowResult::refused},
      {"a full line of one word moves nothing on", {"abcdefghij", "          ", "          "}, 0, 0,
       Operation::forward, {"abcdefghij", "          ", "          "}, 0, FlowResult::flowed},
      {"the last line has no next line", {"          ", "          ", "abc wrapin"}, 2, 0, Operation::forward,
       {"          ", "          ", "abc wrapin"}, 0, FlowResult::no_next},
      {"a word ending a paragraph gets a line of its own",
       {"abcd wrap" + kMark, "next      ", "          "}, 0, 0, Operation::forward,
       {"abcd      ", "wrap" + kMark + "     ", "next      "}, 5, FlowResult::flowed},
      {"a NUL line takes the word as blanks", {"abc wrapin", std::string(kWidth, '\0'), "          "}, 0, 0,
       Operation::forward, {"abc       ", "wrapin    ", "          "}, 6, FlowResult::flowed},
      {"NULs before a line's words are blanks, the words go on", {"abc wrapin", std::string("\0\0\0\0 bar b", kWidth), "          "},
       0, 0, Operation::forward, {"abc       ", "wrapin    ", "bar b     "}, 6, FlowResult::flowed},

      {"the next line's first word comes up", {"abc       ", "def ghi   ", "          "}, 0, 0, Operation::backward,
       {"abc def   ", "ghi       ", "          "}, -1, FlowResult::flowed},
      {"a line emptied by the flow goes", {"abc       ", "def       ", "xyz       "}, 0, 0, Operation::backward,
       {"abc def   ", "xyz       ", "          "}, -1, FlowResult::flowed},
      {"a paragraph mark keeps the next line's words", {"abc" + kMark + "      ", "def       ", "          "}, 0, 0,
       Operation::backward, {"abc" + kMark + "      ", "def       ", "          "}, -1, FlowResult::none},
      {"a word that does not fit stays", {"abcdefgh  ", "xyz       ", "          "}, 0, 0, Operation::backward,
       {"abcdefgh  ", "xyz       ", "          "}, -1, FlowResult::none},
      {"the flow goes on in the next line", {"abc       ", "defgh ij  ", "kl        "}, 0, 0, Operation::backward,
       {"abc defgh ", "ij kl     ", "          "}, -1, FlowResult::flowed},

      {"Enter moves the rest of the line to a new line", {"hello you ", "next      ", "          "}, 0, 6,
       Operation::split, {"hello     ", "you       ", "next      "}, 0, FlowResult::flowed},
      {"Enter that would push text off the last line is refused", {"hello you ", "a         ", "b         "}, 0, 6,
       Operation::split, {"hello you ", "a         ", "b         "}, 6, FlowResult::refused},
      {"Enter on the last line has no next line", {"          ", "          ", "hello you "}, 2, 6, Operation::split,
       {"          ", "          ", "hello you "}, 6, FlowResult::no_next},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The operations write into this string in place, so each case gets a copy of its own, which
    // has to outlive the FlowLines pointing into it.
    std::string all = joined(c.lines);
    FlowLines text{all.data(), kWidth, static_cast<int>(c.lines.size()), c.current};
    // One variable serves two operations: flow_forward reports the moved count in it, while
    // split_paragraph reads the cursor from it and writes the new one back. Enter at 6 in "hello
    // you " gives 0, the start of the new line; a refused Enter leaves 6.
    int number = c.cursor;
    FlowResult result = FlowResult::none;
    switch (c.operation) {
      case Operation::forward: result = flow_forward(text, number); break;
      case Operation::backward: result = flow_backward(text); break;
      case Operation::split: result = split_paragraph(text, number); break;
    }
    EXPECT_EQ(result, c.result);
    // Compared for every result, not only flowed: a refused flow must leave all lines as they
    // were, including those it would have changed before it ran out of room.
    EXPECT_EQ(split_lines(all), c.expected);
    if (c.expected_number >= 0) {
      EXPECT_EQ(number, c.expected_number);
    }
  }
}

TEST(TextFlowLines, WordsOfALine) {
  struct WordCase {
    std::string line;
    int first_length, first_start, last_length;
    std::string after_split;
  };
  // A last word counts only if it reaches the end of the line: "  ab cd e " ends in a blank and
  // gives 0, "ab cd efgh" gives 4 and keeps "ab cd". A word filling the whole line also gives 0,
  // as moving it would gain nothing, but one starting at cell 1 moves and leaves the line blank.
  const std::vector<WordCase> cases = {
      {"  ab cd e ", 2, 2, 0, "  ab cd e "},
      {"ab cd efgh", 2, 0, 4, "ab cd     "},
      {"abcdefghij", 10, 0, 0, "abcdefghij"},
      {"          ", 0, 0, 0, "          "},
      {" abcdefghi", 9, 1, 9, "          "},
  };
  for (const WordCase& c : cases) {
    SCOPED_TRACE(c.line);
    // No line starts at -1, so the blank line's expected 0 shows that first_word sets the start
    // even when it finds no word.
    int start = -1;
    EXPECT_EQ(first_word(c.line.data(), kWidth, start), c.first_length);
    EXPECT_EQ(start, c.first_start);
    std::string line = c.line;
    // None of the lines holds a dot, so a cell that split_last_word fails to fill shows up in the
    // comparison.
    std::string target(kWidth, '.');
    EXPECT_EQ(split_last_word(line.data(), kWidth, target.data()), c.last_length);
    EXPECT_EQ(line, c.after_split);
    // The moved word must equal the tail of the untouched line. With a length of 0 both sides are
    // empty, since taking a substring at the very end of a string is allowed.
    EXPECT_EQ(target.substr(0, static_cast<std::size_t>(c.last_length)),
              c.line.substr(static_cast<std::size_t>(kWidth - c.last_length)));
  }
}

TEST(TextFlowLines, BadLinesChangeNothing) {
  int moved = 7;
  // Described by no values at all, so there is no text to work on; each operation has to find that
  // out before it touches a character.
  FlowLines none{};
  EXPECT_EQ(flow_forward(none, moved), FlowResult::none);
  EXPECT_EQ(flow_backward(none), FlowResult::none);
  EXPECT_EQ(insert_blank_line(none), FlowResult::none);
  std::string all = "abc wrapin";
  // One line, but the current line is 3: its offset would be 30 in a text of 10 characters. The
  // flow must notice this before it reads or writes there.
  FlowLines outside{all.data(), kWidth, 1, 3};
  EXPECT_EQ(flow_forward(outside, moved), FlowResult::none);
  EXPECT_EQ(all, "abc wrapin");
}

}  // namespace
}  // namespace wdx
