/*
 * Reads the current panel's byte image to find the static item that covers a cell and to work out
 * the pixel rectangle the panel fills, which is then erased. Both take the cell size from the
 * current window's fixed part, with defaults where it gives none. The search walks the static
 * items through the runtime context, so the context's static item changes as it runs. The flag
 * lookup stands apart: it reads just the block it is handed and needs neither panel nor window.
 */
#include "runtime/converse/panel_lookups.h"

#include <algorithm>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/field_text.h"

namespace wdx {

namespace {

namespace sf = static_fixed;

constexpr std::size_t kCountByte = 2;
constexpr std::uint8_t kMinimumCount = 12;
constexpr std::uint8_t kNameFlag = 0x40;
constexpr std::uint8_t kTotalInHundredths = 0x02;  // panel options byte 66
constexpr std::int16_t kOneCell = 10;

std::int16_t window_cell_width() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t width = fixed != nullptr ? window_fixed::CellWidth::get(fixed) : 0;
  return width > 0 ? width : window_fixed::kDefaultCellWidth;
}

// A height of 0 or below gives way to the default, because find_static_at divides by the result.
std::int16_t window_cell_height() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t height = fixed != nullptr ? window_fixed::CellHeight::get(fixed) : 0;
  return height > 0 ? height : window_fixed::kDefaultCellHeight;
}

// A size word in 1/100 inch as cells of the current window.
std::int16_t hundredths_in_cells(std::int16_t value, bool horizontal) {
  // The conversion works in place on a little-endian word; the null argument leaves the other axis
  // out.
  std::uint8_t word[2];
  put_i16le(word, value);
  if (horizontal) {
    units_to_pixels_96(word, nullptr);
  } else {
    units_to_pixels_96(nullptr, word);
  }
  return get_i16le(word);
}

}  // namespace

int find_static_at(std::int16_t row, std::int16_t column, std::int16_t* out_row, std::int16_t* out_column) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  // The cell is made relative to the panel's origin. The row and column written out stay relative
  // to it as well, since the origin is not added back.
  row = static_cast<std::int16_t>(row - panel_fixed::OriginRow::get(fixed));
  column = static_cast<std::int16_t>(column - panel_fixed::OriginColumn::get(fixed));
  // Item sizes are in tenths of a cell. A cell height of 16 gives 10, one row; a height of 20
  // gives 8, which the minimum of kOneCell below lifts back to one row.
  const std::int16_t one_row = static_cast<std::int16_t>(160 / window_cell_height());
  for (std::uint32_t offset = 0, length = 0; (length = next_static(panel.statics_size, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(runtime_context().static_item.record);
    const std::int16_t r = get<sf::Row>(record.s1);
    const std::int16_t c = get<sf::Column>(record.s1);
    // The search counts on items lying in ascending row order: the first one that starts below the
    // cell ends it. Where items overlap, the earliest stored wins.
    if (r > row) return 0;
    std::int16_t height = get<sf::Height>(record.s1);
    if (height == 0) height = one_row;
    // Tenths are cut down to whole cells: a height of 25 covers 2 rows, and a width of 5 is first
    // raised to 10 and covers 1 column.
    const std::int32_t rows = std::max(height, kOneCell) / 10;
    const std::int32_t columns = std::max(get<sf::Width>(record.s1), kOneCell) / 10;
    if (row < r + rows && column >= c && column < c + columns) {
      if (out_row != nullptr) *out_row = r;
      if (out_column != nullptr) *out_column = c;
      return 1;
    }
  }
  return 0;
}

int name_flag_set(const std::uint8_t* block, std::size_t length) {
  if (block == nullptr || length <= kCountByte) return 0;
  std::size_t count_at = kCountByte;
  if (block[count_at] == 0) {
    ++count_at;
    if (length <= count_at) return 0;
  }
  const std::uint8_t count = block[count_at];
  if (count < kMinimumCount) return 0;
  // With a count of 12 at byte 2 the flag lies at byte 16, so the block needs at least 17 bytes;
  // with byte 2 at 0 the count sits at byte 3 and the flag at 17.
  const std::size_t flag_at = count_at + count + 2;
  if (flag_at >= length) return 0;
  return (block[flag_at] & kNameFlag) != 0 ? 1 : 0;
}

PanelArea panel_area_pixels(const PanelAreaInput& in) {
  // The total width alone decides for both directions, so a total height beside a total width of 0
  // is ignored. Origin row 2 and column 3, width 40 and height 10 with an 8 by 16 cell give top
  // 32, left 24, width 320 and height 160.
  const bool totals = in.total_width != 0;
  const std::int32_t columns = totals ? in.total_width : in.width;
  const std::int32_t rows = totals ? in.total_height : in.height;
  return PanelArea{in.origin_row * in.cell_height, in.origin_column * in.cell_width, columns * in.cell_width,
                   rows * in.cell_height};
}

void PanelAreaConversation::erase_panel_area() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || runtime_context().window.fixed == nullptr) return;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  PanelAreaInput input;
  input.origin_row = panel_fixed::OriginRow::get(fixed);
  input.origin_column = panel_fixed::OriginColumn::get(fixed);
  input.width = panel_fixed::Width::get(fixed);
  input.height = panel_fixed::Height::get(fixed);
  input.total_width = panel_fixed::TotalWidth::get(fixed);
  input.total_height = panel_fixed::TotalHeight::get(fixed);
  const bool in_hundredths =
      panel.options != 0 && (panel_options::Flags66::get(panel.block + panel.options) & kTotalInHundredths) != 0;
  if (input.total_width != 0 && in_hundredths) {
    input.total_width = hundredths_in_cells(input.total_width, true);
    input.total_height = hundredths_in_cells(input.total_height, false);
  }
  input.cell_width = window_cell_width();
  input.cell_height = window_cell_height();
  const PanelArea area = panel_area_pixels(input);
  erase_field_area(static_cast<std::int16_t>(area.top), static_cast<std::int16_t>(area.left),
                   static_cast<std::int16_t>(area.width), static_cast<std::int16_t>(area.height),
                   static_cast<std::uint8_t>(font_index_of(0)));
}

}  // namespace wdx
