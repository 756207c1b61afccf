// The borders and titles of the current group and the frame of the current repeat group on
// the current panel window.
#pragma once

namespace wdx {

int draw_current_group_frame();
int erase_current_group_frame();
int draw_current_repeat_group_frame();
int erase_current_repeat_group_frame();

}  // namespace wdx
