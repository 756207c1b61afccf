// What the font selection of the model asks of the window layer's cell metrics and painting:
// the 3D level, the design screen fonts are scaled by, the fitting of the current font into
// its record's cell, and the special field fonts. Each works on the current font of the
// fonts-and-colours store. Until the window layer installs its own, fonts keep the size they
// were created at, the look is flat, nothing is scaled and the special field fonts leave the
// current font as it is.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"
#include "runtime/model/font_sizing.h"

namespace wdx {

class FontFitting {
 public:
  virtual ~FontFitting() = default;

  // 0 flat, 1 or 2 the 3D look (by the window's options, "?U3D" and the window system).
  virtual int get_3d_level() { return 0; }

  // The design screen of the process (off: design width 0 or less).
  virtual FontDesignScreen font_design_screen() { return {}; }
  // Exchanges the design width with *width: scaling is off around the fitting of an unscaled
  // font. 0.
  virtual int exchange_design_width(std::int32_t* /*width*/) { return 0; }

  // Fits the current font into the current font record's cell (mode 1 a control font, 0 a
  // font record), trying smaller sizes and fallback faces; the fitted font becomes current. 0.
  virtual int fit_font_to_cell(int /*mode*/, const char* /*face*/, std::int16_t* /*x_width*/) { return 0; }

  // Makes the special field font of a negative id current. 0.
  virtual int select_field_font(std::int16_t /*id*/) { return 0; }
};

inline FontFitting& font_fitting() { return *installed<FontFitting>(); }

inline int get_3d_level() { return font_fitting().get_3d_level(); }
inline FontDesignScreen font_design_screen() { return font_fitting().font_design_screen(); }
inline int fit_font_to_cell(int mode, const char* face, std::int16_t* x_width) {
  return font_fitting().fit_font_to_cell(mode, face, x_width);
}
inline int select_field_font(std::int16_t id) { return font_fitting().select_field_font(id); }

}  // namespace wdx
