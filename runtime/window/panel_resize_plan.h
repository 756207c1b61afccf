// The arithmetic of sizing a panel window, free of the window system: what an anchored item
// does for a change of the window's cells, its new size, the occurrence capacity a repeat
// group is defined with while it grows, the cells a client area shows and the scroll offsets
// that keep the view inside the panel.
#pragma once

#include <cstdint>
#include <optional>

namespace wdx {

// The actions of an anchored item (field attribute 50, group attribute 45, repeat-group type
// byte 3 hold the anchor; its bits have the same values).
inline constexpr int kWiden = 0x01;
inline constexpr int kHeighten = 0x02;
inline constexpr int kMoveRight = 0x04;
inline constexpr int kMoveDown = 0x08;

// What an item with this anchor does when the window went from the old cells to the new ones;
// 0 when nothing. The move bits count only together with their direction bit.
int anchor_bits_for_change(std::uint8_t anchor, std::int16_t old_columns, std::int16_t old_rows,
                           std::int16_t columns, std::int16_t rows);

// A width or height in tenths after a change of dc columns (or rows): never below one cell.
std::int16_t anchored_extent(std::int16_t tenths, std::int16_t change);
// The height a field of height 0 counts as before it is heightened: one row of 16 pixels in
// the window's cells (24 for the framed styles 'l' and 'L'), for regular and system entries
// only; any other field, and any other height, stays as it is.
std::int16_t field_height_before_change(std::int16_t height, bool entry_field, std::uint8_t border_type,
                                        std::int16_t cell_height);
// The occurrence capacity a repeat group is defined with while its height changes: its visible
// rows times (new height / old height + 1). None for an old height of 0 or less: the capacity
// is left alone then.
std::optional<std::int16_t> occurrence_capacity(std::int16_t visible_rows, std::int16_t new_height,
                                                std::int16_t old_height);

// The first shown row of a repeat group bound to loaded rows after its visible rows changed:
// kept while the shown rows stay inside the loaded ones, else moved up so that they end with
// the last loaded row when the loaded rows hold them all; none when the program must load more.
std::optional<std::int64_t> first_shown_in_loaded_rows(std::int64_t first, std::int64_t shown,
                                                       std::int64_t loaded_start, std::int64_t loaded_count);

// The cells a client area of W x H pixels shows (sub-units: cell width x 8, height x 16), and
// the same counted with a partly shown cell (one more again for a cell of one pixel), which
// the scroll-bar tests use.
struct ShownCells {
  std::int16_t columns = 0, rows = 0;
  std::int16_t columns_with_part = 0, rows_with_part = 0;
};
ShownCells shown_cells(std::int32_t width, std::int32_t height, std::int32_t width8, std::int32_t height16);

// A first visible column (or row) that keeps the view inside a panel of that many cells.
std::int16_t first_visible_within(std::int16_t first, std::int16_t visible, std::int16_t panel);

// A window position word from its client origin in pixels: the pixels over the unit, and
// with the design screen on, scaled back to design units, rounded up.
std::int16_t position_from_pixels(std::int32_t pixels, std::int32_t unit, std::int32_t design, std::int32_t screen);

}  // namespace wdx
