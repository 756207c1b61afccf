// Settled here where the text leaves room: a flow that cannot finish without losing text (a word
// carried past the last line, a following line that is one word filling its whole width, a
// carried run longer than a line) is refused and leaves every line as it was; so is a blank
// line that would push text off the last line. A NUL counts as a blank.
#include "runtime/converse/text_flow_lines.h"

#include <algorithm>
#include <cstring>

namespace wdx {

namespace {

bool is_blank(char c) { return c == ' ' || c == 0; }

bool blank_line(const char* line, int width) { return std::all_of(line, line + width, is_blank); }

int used_length(const char* line, int width) {
  int n = width;
  while (n > 0 && is_blank(line[n - 1])) --n;
  return n;
}

void blank(char* at, int n) {
  if (n > 0) std::memset(at, ' ', static_cast<std::size_t>(n));
}

// The lines after k move up by one over line k + 1; the last line becomes blank.
void remove_line_after(const FlowLines& text, int k) {
  const int w = text.width;
  for (int i = k + 1; i + 1 < text.rows; ++i) std::memcpy(text.line(i), text.line(i + 1), static_cast<std::size_t>(w));
  blank(text.line(text.rows - 1), w);
}

// Frees room for need characters at the front of a line: a line ending in a blank shifts right;
// one ending in a word gives that word to the carry that follows (in front of what it already
// gave). false when the line is one word that fills it.
bool make_room(char* line, int w, int need, std::string& given) {
  for (int freed = 0; freed < need;) {
    if (is_blank(line[w - 1])) {
      std::memmove(line + 1, line, static_cast<std::size_t>(w - 1));
      line[0] = ' ';
      ++freed;
      continue;
    }
    std::string word(static_cast<std::size_t>(w), ' ');
    const int m = split_last_word(line, w, word.data());
    if (m == 0) return false;
    word.resize(static_cast<std::size_t>(m));
    given = given.empty() ? word : word + ' ' + given;
  }
  return true;
}

}  // namespace

int first_word(const char* line, int width, int& start) {
  start = 0;
  if (line == nullptr || width <= 0) return 0;
  int i = 0;
  while (i < width && is_blank(line[i])) ++i;
  if (i == width) return 0;
  start = i;
  int end = i;
  while (end < width && !is_blank(line[end])) ++end;
  return end - i;
}

int split_last_word(char* line, int width, char* target) {
  if (line == nullptr || width <= 0) return 0;
  int last_blank = width - 1;
  while (last_blank >= 0 && !is_blank(line[last_blank])) --last_blank;
  if (last_blank < 0) return 0;
  const int n = width - 1 - last_blank;
  if (n > 0 && target != nullptr) std::memcpy(target, line + last_blank + 1, static_cast<std::size_t>(n));
  blank(line + last_blank + 1, n);
  return n;
}

FlowResult insert_blank_line(FlowLines& text) {
  if (!text.valid()) return FlowResult::none;
  if (!text.has_next()) return FlowResult::no_next;
  const int w = text.width;
  if (!blank_line(text.line(text.rows - 1), w)) return FlowResult::refused;
  for (int i = text.rows - 1; i > text.current + 1; --i) {
    std::memcpy(text.line(i), text.line(i - 1), static_cast<std::size_t>(w));
  }
  blank(text.line(text.current + 1), w);
  return FlowResult::flowed;
}

FlowResult split_paragraph(FlowLines& text, int& cursor) {
  if (!text.valid()) return FlowResult::none;
  const FlowResult made = insert_blank_line(text);
  if (made != FlowResult::flowed) return made;
  const int w = text.width;
  const int from = std::clamp(cursor, 0, w);
  char* line = text.line(text.current);
  std::memcpy(text.line(text.current + 1), line + from, static_cast<std::size_t>(w - from));
  blank(line + from, w - from);
  cursor = 0;
  return FlowResult::flowed;
}

FlowResult flow_forward(FlowLines& text, int& moved) {
  moved = 0;
  if (!text.valid()) return FlowResult::none;
  if (!text.has_next()) return FlowResult::no_next;
  const int w = text.width;
  if (is_blank(text.line(text.current)[w - 1])) return FlowResult::none;

  // The flow runs on a copy, which replaces the lines only when no text was lost.
  std::string work(text.lines, static_cast<std::size_t>(text.rows) * static_cast<std::size_t>(w));
  FlowLines copy{work.data(), w, text.rows, text.current};
  std::string carry(static_cast<std::size_t>(w), ' ');
  carry.resize(static_cast<std::size_t>(split_last_word(copy.line(copy.current), w, carry.data())));
  moved = static_cast<int>(carry.size());
  for (int k = copy.current; !carry.empty();) {
    if (k + 1 >= copy.rows || static_cast<int>(carry.size()) + 1 > w) return FlowResult::refused;
    if (carry.back() == kParagraphMark) {
      FlowLines after{work.data(), w, copy.rows, k};
      if (insert_blank_line(after) != FlowResult::flowed) return FlowResult::refused;
      std::memcpy(copy.line(k + 1), carry.data(), carry.size());
      break;
    }
    ++k;
    char* line = copy.line(k);
    std::replace(line, line + w, '\0', ' ');  // a NUL is a blank; the words after it stay
    std::string given;
    if (!make_room(line, w, static_cast<int>(carry.size()) + 1, given)) return FlowResult::refused;
    std::memcpy(line, carry.data(), carry.size());
    carry = given;
  }
  std::memcpy(text.lines, work.data(), work.size());
  return FlowResult::flowed;
}

FlowResult flow_backward(FlowLines& text) {
  if (!text.valid()) return FlowResult::none;
  const int w = text.width;
  bool any = false;
  bool pulled = false;
  for (int k = text.current; k + 1 < text.rows;) {
    char* line = text.line(k);
    char* next = text.line(k + 1);
    int start = 0;
    const int length = first_word(next, w, start);
    if (length == 0) break;
    const int used = used_length(line, w);
    const bool ends_paragraph = used > 0 && line[used - 1] == kParagraphMark;
    if (ends_paragraph || length >= w - used) {
      if (!pulled) break;
      ++k;
      pulled = false;
      continue;
    }
    const int at = used > 0 ? used + 1 : 0;
    if (used > 0) line[used] = ' ';
    std::memcpy(line + at, next + start, static_cast<std::size_t>(length));
    const int taken = std::min(start + length + 1, w);
    std::memmove(next, next + taken, static_cast<std::size_t>(w - taken));
    blank(next + (w - taken), taken);
    any = pulled = true;
    if (blank_line(next, w)) {
      remove_line_after(text, k);
      break;
    }
  }
  return any ? FlowResult::flowed : FlowResult::none;
}

}  // namespace wdx
