// The arithmetic of font sizes, free of any device: the design-screen scaling of a font
// record's cell, the width of "x" carried from the unscaled font, the extra-spacing words of
// a fitted font, and the sample width a printer font is fitted to. Divisions truncate toward
// zero; a divisor that could be 0 from an option or a record is checked.
#pragma once

#include <cstdint>

namespace wdx {

// The design screen as fonts are scaled by it; off unless both design sizes are above 0.
struct FontDesignScreen {
  std::int32_t screen_width = 0, design_width = 0;
  std::int32_t screen_height = 0, design_height = 0;
  bool on() const { return design_width > 0 && design_height > 0; }
  bool operator==(const FontDesignScreen&) const = default;
};

// value x screen / design across and down (the value itself with scaling off).
std::int32_t design_font_x(const FontDesignScreen& design, std::int32_t value);
std::int32_t design_font_y(const FontDesignScreen& design, std::int32_t value);
// A record's width scaled with the precision c of ?OCW: width x (screen x c / design) / c,
// plain scaling when c is 0.
std::int32_t design_font_width(const FontDesignScreen& design, std::int32_t width, std::int32_t precision);
// The width "x" may take in the scaled font, from its width x in the unscaled one:
// x x screen / design less 0, 1 or 2 as the scale is below 1.5, below 2.5 or more.
std::int32_t design_x_width(const FontDesignScreen& design, std::int32_t x);

// Whole pixels per character carry the thousands of an extra-spacing word; more than this
// would not fit the 16-bit word.
inline constexpr std::int32_t kMostExtraPixels = 32;
// The word that spreads a sample narrower than its target over its letters: whole pixels per
// letter in thousands, with fractional on (?FON switch 7) plus letters x 10 / the remainder.
std::int16_t sample_extra_spacing(std::int32_t target, std::int32_t extent, std::int32_t letters, bool fractional);
// The word that widens every character to the cell when "x" is narrower than it (?OCW).
std::int16_t cell_extra_spacing(std::int32_t cell_width, std::int32_t x_extent);

// The sample width a printer font is fitted to, in printer pixels.
struct PrinterSampleTarget {
  std::int32_t sample_width = 0;  // on the screen's font device context
  std::int32_t logpixels_x = 96;  // of the printer
  bool sample_letters = false;    // ?FON switch 6: the ?STR letters, else "0123456789"
  bool fixed_pitch = false;
  std::int32_t letters = 10;       // the sample's length
  std::int32_t dpi = 300;          // ?DPI
  std::int32_t reduction = 0;      // ?FNT percent
  std::int32_t width_adjust = 0;   // section-1 word 6, hundredths of a pixel
  std::int32_t screen_width = 0;   // the record's width before it became printer pixels
};
inline constexpr std::int32_t kDefaultSampleDpi = 300;
std::int32_t printer_sample_target(const PrinterSampleTarget& sample);
// The sample DPI of a ?DPI value (null: unset); 0 counts as unset, for the target divides by it.
std::int32_t sample_dpi(const char* option_value);

}  // namespace wdx
