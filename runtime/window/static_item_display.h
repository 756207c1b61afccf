// The window layer's side of the static items: painting the current one at its cells, erasing
// its area, and measuring the texts of items stored with a size of 0. The item displays the
// window layer installs derive from it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/item_display.h"

namespace wdx {

class StaticItemDisplay : public ItemDisplay {
 public:
  int paint_static() override;
  void erase_static() override;
  std::int16_t text_width_in_columns(const char* text, std::size_t length, std::int16_t font_id) override;
  std::int16_t text_height_in_rows(const char* text, std::size_t length, std::int16_t font_id,
                                   std::int16_t width) override;
  void hand_text_run(const TextRun* run) override;
};

// Invalidates the window rectangle of the current static item (a height of 0 counts as one
// row, one and a half for an aligned text; a line reaches a pixel higher) and selects it again.
void invalidate_static_area();

// The draw flags of a static item: 27 for escape sequences, 'a' an aligned text, 128 a
// multi-line text (256 more for special text), a line its 3D flag, else 0.
std::int16_t static_draw_flags(std::uint8_t kind, std::uint8_t flags);

}  // namespace wdx
