// What the panel model does not offer yet: the grid layout and the repeat groups' rows
// answer as a model with nothing to show.
#include <cstddef>
#include <cstdint>

#include "runtime/model/grid_layout.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_group_rows.h"

namespace wdx {

int layout_grid() { return 0; }

// A repeat group scrolled by a request shows its new rows at the next display.
int redraw_repeat_group(int) { return 0; }
int refresh_repeat_group_view() { return 0; }
int repaint_repeat_rows() { return 0; }
int set_repeat_vscroll(int) { return 0; }
int set_repeat_hscroll(int) { return 0; }
int repeat_vscroll_position() { return 0; }
std::int16_t repeat_row_from_thumb(int) { return 0; }

}  // namespace wdx
