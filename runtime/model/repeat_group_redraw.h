// Drawing the current repeat group again after its first visible row changed.
#pragma once

namespace wdx {

// Mode 2: the rows with their scroll bars. 0.
int redraw_repeat_group(int mode);

}  // namespace wdx
