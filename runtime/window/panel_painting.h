// Panel-wide painting services: pattern brushes kept fixed to the scrolled panel, the repaint
// of every panel window when another program changes the palette, and a merged panel's
// controls shown or hidden with the panel.
#pragma once

#include "runtime/model/graphics_objects.h"

namespace wdx {

// While the shared device context is held: the brush is unrealized and the context's brush
// origin moved back by the pixels of the first visible column and row modulo 8, so 8 x 8
// patterns stay where the panel is. 0.
int set_brush_origin(GdiHandle brush);

// When the window whose palette changed (or its parent) is no panel window, every window of
// the pool is invalidated with erasing. 0.
int invalidate_all_panel_windows(void* window);

// After a merge changed the current panel's hidden flag (options byte 69 bit 6): its
// sub-window fields' windows and its field controls hidden or shown again, the panel window
// invalidated and the child-panel marker of the converse engine told. 0.
int apply_current_panel_visibility();

}  // namespace wdx
