// What the cell metrics answer the model through its interfaces: the 3D level of the font
// selection and the 1/100-inch sizes of the window pool. The window layer's implementations
// of those interfaces derive from these.
#pragma once

#include <cstdint>

#include "runtime/model/font_fitting.h"
#include "runtime/model/window_view.h"

namespace wdx {

class CellFontFitting : public FontFitting {
 public:
  int get_3d_level() override;
};

class CellWindowView : public WindowView {
 public:
  int units_to_pixels_96(std::uint8_t* x_word, std::uint8_t* y_word) override;
  int invalidate_field_rect(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height) override;
  int scroll_panel(std::int16_t old_row, std::int16_t old_column) override;
  int adjust_fields_to_window_size(std::int16_t old_columns, std::int16_t old_rows) override;
  std::int32_t combo_height() override;
};

}  // namespace wdx
