// Screen pixels (96 to the inch) turned into pixels of the shared device context, which is the
// printer's while a panel is printed.
#pragma once

#include <cstdint>

namespace wdx {

std::int16_t current_print_mode();
void set_print_mode(std::int16_t mode);

// pixels x LOGPIXELSX / 96 of the shared device context.
std::int32_t printer_x(std::int32_t pixels);
// pixels x LOGPIXELSY / 96, then stretched when the stretch numerator is set.
std::int32_t printer_y(std::int32_t pixels);

// The arithmetic of both, free of any device (32-bit, truncating).
std::int32_t screen_to_device_pixels(std::int32_t pixels, std::int32_t pixels_per_inch);
std::int32_t stretch_printer_rows(std::int32_t pixels, std::int16_t numerator, std::int16_t denominator);

}  // namespace wdx
