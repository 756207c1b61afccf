// Fitting a font into its record's cell: smaller sizes and fallback faces until the font's
// height and average width (or the width of the ?STR sample) fit, with the design screen and
// the ?FON switches deciding the details; the window layer's FontFitting.
#pragma once

#include <cstdint>

#include "runtime/window/cell_metrics_services.h"
#include "runtime/window/font_device.h"

namespace wdx {

// fit_font_to_cell on a device: the current font of the fonts store is fitted into the cell
// of the current font record (mode 1 a control font, 0 a font record; face the record's face
// or null; x_width null, or the width "x" may take, which an unscaled fitting measures). 0.
int fit_font_on_device(FontDevice& device, int mode, const char* face, std::int16_t* x_width);

class WindowFontFitting final : public CellFontFitting {
 public:
  FontDesignScreen font_design_screen() override;
  int exchange_design_width(std::int32_t* width) override;
  int fit_font_to_cell(int mode, const char* face, std::int16_t* x_width) override;
  int select_field_font(std::int16_t id) override;
};

void install_font_fitting();

}  // namespace wdx
