// Lookups on the current panel that the painting, the field input and the editor share with
// the converse engine: the static item under a cell, the painting of the panel's background,
// and the flag behind the counted name of a custom-control request. The colours an item and
// the focused field are drawn in are the model's (runtime/model/field_colours.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/converse/converse_fields.h"

namespace wdx {

// 1 with the item's row and column written out when a static item's area holds the cell (a
// row and column of the window's grid, the panel origin included), else 0. An item of height 0
// is one row high (by the window's cell height); every item is at least one cell wide.
int find_static_at(std::int16_t row, std::int16_t column, std::int16_t* out_row, std::int16_t* out_column);

// 1 when the byte that lies count + 2 bytes after the count byte (byte 2, or byte 3 when byte 2
// is 0) of a request block has bit 0x40 set; 0 for a count below 12 or a byte beyond the block.
int name_flag_set(const std::uint8_t* block, std::size_t length);

// The current panel's area in the panel's own cell pixels.
struct PanelArea {
  std::int32_t top = 0, left = 0, width = 0, height = 0;
  bool operator==(const PanelArea&) const = default;
};
// What the area is made of: the panel's origin, its size words and the window's cell.
struct PanelAreaInput {
  std::int16_t origin_row = 0, origin_column = 0;
  std::int16_t width = 0, height = 0;              // fixed words 0 and 1, in cells
  std::int16_t total_width = 0, total_height = 0;  // fixed words 14 and 15
  std::int16_t cell_width = 8, cell_height = 16;   // the window's whole-pixel cell
};
// The totals when the total width is set (already in cells), else the width and height, times
// the cell.
PanelArea panel_area_pixels(const PanelAreaInput& input);

// The converse engine's answers about the panel area to the model's field conversation.
class PanelAreaConversation : public EngineFieldConversation {
 public:
  // Fills the current panel's area with its colour (the panel's, else the window's).
  void erase_panel_area() override;
};

}  // namespace wdx
