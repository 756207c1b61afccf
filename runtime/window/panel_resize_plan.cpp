/*
 * Computes the numbers a resize or move needs from pixel sizes and from old and new cell counts.
 * The public functions keep no state and do not call one another, so their results depend on the
 * arguments alone. Computed 16-bit results are formed in wider integers and then clamped, so they
 * stop at the limit instead of wrapping.
 */
#include "runtime/window/panel_resize_plan.h"

#include <algorithm>

namespace wdx {

namespace {

constexpr std::int16_t kOneCell = 10;  // tenths
constexpr std::int32_t kRowPixels = 160;        // a plain row of 16 pixels, in tenths
constexpr std::int32_t kFramedRowPixels = 240;  // the framed entry styles need 24

std::int16_t clamp16(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, INT16_MIN, INT16_MAX));
}

}  // namespace

int anchor_bits_for_change(std::uint8_t anchor, std::int16_t old_columns, std::int16_t old_rows,
                           std::int16_t columns, std::int16_t rows) {
  int actions = 0;
  // A move bit replaces its direction bit: from 80 to 90 columns, anchor 0x05 gives 0x04, 0x01
  // gives 0x01, and 0x04 alone gives 0.
  if ((anchor & kWiden) != 0 && columns != old_columns) actions |= (anchor & kMoveRight) != 0 ? kMoveRight : kWiden;
  if ((anchor & kHeighten) != 0 && rows != old_rows) actions |= (anchor & kMoveDown) != 0 ? kMoveDown : kHeighten;
  return actions;
}

std::int16_t anchored_extent(std::int16_t tenths, std::int16_t change) {
  return clamp16(std::max<std::int32_t>(kOneCell, tenths + std::int32_t{change} * kOneCell));
}

std::int16_t field_height_before_change(std::int16_t height, bool entry_field, std::uint8_t border_type,
                                        std::int16_t cell_height) {
  if (height != 0 || !entry_field || cell_height <= 0) return height;
  const std::int32_t row = border_type == 'l' || border_type == 'L' ? kFramedRowPixels : kRowPixels;
  // Tenths of a pixel over pixels per cell give tenths of a cell: 160 / 8 = 20, two cells.
  return clamp16(row / cell_height);
}

std::optional<std::int16_t> occurrence_capacity(std::int16_t visible_rows, std::int16_t new_height,
                                                std::int16_t old_height) {
  if (old_height <= 0) return std::nullopt;
  // The quotient is truncated before 1 is added: 5 rows going from 40 to 100 give 5 * (2 + 1) =
  // 15, and a shrinking group keeps 5.
  return clamp16(std::int32_t{visible_rows} * (new_height / old_height + 1));
}

ShownCells shown_cells(std::int32_t width, std::int32_t height, std::int32_t width8, std::int32_t height16) {
  ShownCells cells;
  if (width8 <= 0 || height16 <= 0) return cells;
  width = std::max(width, 0);
  height = std::max(height, 0);
  // With 7.5-pixel cells width8 is 60, so 100 pixels give 800 / 60 = 13 whole columns, and the
  // remainder makes 14 with the part.
  const std::int32_t columns = width * 8 / width8;
  const std::int32_t rows = height * 16 / height16;
  std::int32_t with_part_columns = columns + ((width * 8) % width8 != 0 ? 1 : 0);
  std::int32_t with_part_rows = rows + ((height * 16) % height16 != 0 ? 1 : 0);
  if (width8 == 8) ++with_part_columns;
  if (height16 == 16) ++with_part_rows;
  cells.columns = clamp16(columns);
  cells.rows = clamp16(rows);
  cells.columns_with_part = clamp16(with_part_columns);
  cells.rows_with_part = clamp16(with_part_rows);
  return cells;
}

std::int16_t first_visible_within(std::int16_t first, std::int16_t visible, std::int16_t panel) {
  if (std::int32_t{first} + visible <= panel) return first;
  return clamp16(std::max<std::int32_t>(0, std::int32_t{panel} - visible));
}

std::int16_t position_from_pixels(std::int32_t pixels, std::int32_t unit, std::int32_t design, std::int32_t screen) {
  if (unit <= 0) return 0;
  if (design <= 0 || screen <= 0) return clamp16(pixels / unit);
  const std::int64_t scaled = std::int64_t{pixels} * design;
  const std::int64_t divisor = std::int64_t{unit} * screen;
  std::int64_t value = scaled / divisor;
  // Division truncates toward zero, which already rounds a negative quotient up, so only positive
  // ones need the step.
  if (scaled % divisor != 0 && scaled > 0) ++value;
  return clamp16(static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT16_MIN, INT16_MAX)));
}

std::optional<std::int64_t> first_shown_in_loaded_rows(std::int64_t first, std::int64_t shown,
                                                       std::int64_t loaded_start, std::int64_t loaded_count) {
  if (first + shown <= loaded_start + loaded_count) return first;
  // With rows 100 to 119 loaded and 8 shown, first 115 moves to 112; with 25 shown, 95 lies before
  // the loaded rows, so there is no value.
  const std::int64_t moved = loaded_start + loaded_count - shown;
  if (moved >= loaded_start) return moved;
  return std::nullopt;
}

}  // namespace wdx
