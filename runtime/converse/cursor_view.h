// Keeping the cursor in view: when the cursor is placed, the view of a panel larger than its
// window moves so that the cursor cell (and the part of an entry field the caret needs) fits
// with a margin of about 32 pixels, the scroll extent grows when the view reaches past the
// panel, the caret is placed, and with ?NCS an owner window follows the cursor of a window
// nested in it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Row and column are window cells (the panel origin included); offset, text and length are
// passed on to the caret, width is the tenths of a cell the caret may use. The last answer of
// the caret placement (non-zero when the caret did not fit), plus 0x100 when the view moved;
// 0 when nothing was done.
int scroll_to_position(std::int16_t row, std::int16_t column, std::int16_t offset, const char* text,
                       std::size_t length, std::int16_t width);

// 0 when the window shows fewer rows (columns) than 96 pixels need, else 32 pixels in rows
// (columns).
std::int16_t vertical_scroll_margin();
std::int16_t horizontal_scroll_margin();
// How many rows the view moves ahead of the cursor: with ?VTS the option's pixels in rows, at
// most `rows`; else the margin and one.
std::int16_t vertical_scroll_step(std::int16_t rows);

// ?NCS, read once: non-zero lets the cursor field lie outside the view after a view scroll.
std::int16_t option_ncs();

inline constexpr int kViewMoved = 0x100;

}  // namespace wdx
