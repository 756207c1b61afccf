#include "runtime/window/printer_units.h"

#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr std::int32_t kScreenPixelsPerInch = 96;

PrintState& state() { return window_layer_state().print; }

// The product is taken wide so that it cannot overflow; the answer is cut to 32 bits.
std::int32_t wrap32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

}  // namespace

std::int16_t current_print_mode() { return state().mode; }
void set_print_mode(std::int16_t mode) { state().mode = mode; }

std::int32_t screen_to_device_pixels(std::int32_t pixels, std::int32_t pixels_per_inch) {
  return wrap32(static_cast<std::int64_t>(pixels) * pixels_per_inch / kScreenPixelsPerInch);
}

std::int32_t stretch_printer_rows(std::int32_t pixels, std::int16_t numerator, std::int16_t denominator) {
  // A numerator without a denominator is no stretch to divide by.
  if (numerator == 0 || denominator == 0) return pixels;
  return wrap32(static_cast<std::int64_t>(pixels) * numerator / denominator);
}

std::int32_t printer_x(std::int32_t pixels) {
  return screen_to_device_pixels(pixels, shared_dc_pixels_per_inch(DeviceAxis::kHorizontal));
}

std::int32_t printer_y(std::int32_t pixels) {
  const std::int32_t device = screen_to_device_pixels(pixels, shared_dc_pixels_per_inch(DeviceAxis::kVertical));
  return stretch_printer_rows(device, state().stretch_numerator, state().stretch_denominator);
}

}  // namespace wdx
