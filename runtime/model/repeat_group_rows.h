// The rows of the current repeat group as the window shows them: repainting them for the
// converse data's scroll position, and the group's scroll bars.
#pragma once

#include <cstdint>

namespace wdx {

// Repaints the current group for the first visible occurrence and horizontal position the
// converse data holds (words 16 and 18). 0.
int refresh_repeat_group_view();
// Repaints the group's visible rows, loading them from its data file first when needed. 0.
int repaint_repeat_rows();
// While the rows are repainted every control takes its row's value, even the one being edited.
bool repeat_rows_repainting();
// Sets the group's vertical (horizontal) scroll bar; -1 takes the position from the view. 0.
int set_repeat_vscroll(int position);
int set_repeat_hscroll(int position);
// The first visible occurrence as 0 to 100 of the group's scroll range; for a program's row
// window, the absolute first visible row over its total rows.
int repeat_vscroll_position();
// The first visible occurrence for a vertical thumb position of 0 to 100. For a program's row
// window: relative to its base row; a thumb outside the rows the window spans moves the window
// there (its base row, nothing loaded) and answers 0.
std::int16_t repeat_row_from_thumb(int position);

// The row window set-repeat-data gave the current group (the program row window item of its
// row-buffer slot): its base row and its total rows.
struct ProgramRowWindow {
  bool present = false;
  std::int64_t base = 0;
  std::int64_t total = 0;
};
ProgramRowWindow program_row_window();

}  // namespace wdx
