// The window system's part of the cell metrics: measuring a stock font in the shared device
// context and the screen's size. The native build stands in with an 8 by 16 cell on a
// 1024 by 768 screen.
#pragma once

#include <cstdint>

#include "runtime/window/cell_metrics.h"

namespace wdx {

// Takes the shared device context, selects stock font -n (3 to 8) into it as the current
// font and measures it; false when nothing could be measured.
bool measure_stock_cell_font(int n, StockFontMeasure& out);
// HORZRES and VERTRES of the shared device context (taken for the call when none is held).
void screen_resolution(std::int32_t& width, std::int32_t& height);
// While no shared device context is held, the desktop's serves as one: true when it was taken
// here and is to be given back with release_desktop_dc.
bool hold_desktop_dc();
void release_desktop_dc();
// Whether the 3-D controls library was loaded when the window classes were registered.
bool three_d_library_loaded();

}  // namespace wdx
