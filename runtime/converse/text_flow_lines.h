// The lines of a text that flows over the occurrences of a repeated field: each occurrence is
// one line of a fixed width, the lines follow each other in one area, and words move between
// them as the user types, deletes and splits paragraphs. Nothing here reads the panel, so the
// flow runs the same in every build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wdx {

// Character 182 at the end of a line's text ends a paragraph; no word flows across it.
inline constexpr char kParagraphMark = static_cast<char>(182);

// rows lines of width characters at lines; current is the 0-based line being edited.
struct FlowLines {
  char* lines = nullptr;
  int width = 0;
  int rows = 0;
  int current = 0;
  char* line(int k) const { return lines + static_cast<std::ptrdiff_t>(k) * width; }
  bool has_next() const { return current + 1 < rows; }
  bool valid() const { return lines != nullptr && width > 0 && rows > 0 && current >= 0 && current < rows; }
};

// The length of the line's first word (up to the next blank or the line's end) and where it
// starts; 0 for a blank line.
int first_word(const char* line, int width, int& start);
// The characters after the line's last blank go to target (room for width) and become blanks;
// their number, 0 when the line has no blank.
int split_last_word(char* line, int width, char* target);

// What a flow did.
enum class FlowResult {
  none,     // nothing moved (no word to give, or nothing to pull)
  flowed,   // words moved
  no_next,  // there is no next line to flow into
  refused,  // the flow would lose text: the lines are left as they were
};

// The current line is full: its last word moves on to the next line, pushing the words there
// on as far as needed. moved: the length of the word carried out of the current line.
FlowResult flow_forward(FlowLines& text, int& moved);
// After a deletion in the current line: the following lines' first words move up while they
// fit, and a line emptied that way is removed.
FlowResult flow_backward(FlowLines& text);
// A blank line after the current one, the lines after it moving down by one.
FlowResult insert_blank_line(FlowLines& text);
// Enter at the cursor: the text from the cursor moves to a new line after the current one; the
// cursor becomes 0.
FlowResult split_paragraph(FlowLines& text, int& cursor);

}  // namespace wdx
