/*
 * Turns the ?ALN option's text into a font id, and the measured combo box height into the pixel
 * shifts and heights of controls by border letter. The probe stores the height in the window
 * layer's state, where combo_height reads it; the rules take it, or whether there is one, as an
 * argument and keep no state.
 */
#include "runtime/window/combo_height_probe.h"

#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

bool no_border(std::uint8_t border) { return border == 0 || border == ' '; }
bool lined(std::uint8_t border) { return border == 'l' || border == 'L'; }

}  // namespace

std::optional<std::int16_t> combo_probe_font_id(const char* option_value) {
  if (option_value == nullptr) return std::nullopt;
  std::size_t length = std::strlen(option_value);
  while (length > 0 && option_value[length - 1] == ' ') --length;
  // Trailing blanks are gone by now, so "0  " also counts as no font.
  if (length == 0 || (length == 1 && option_value[0] == '0')) return std::nullopt;
  const std::int16_t number = option_number(option_value);
  return option_value[0] == '-' ? static_cast<std::int16_t>(-number) : number;
}

std::int32_t combo_height() { return window_layer_state().panel_windows.combo_height; }

ControlShift framed_edit_shift(bool probed) { return {probed ? -1 : 0, -1}; }

ControlShift list_box_shift(std::uint8_t border, bool probed, int three_d_level) {
  if (border == 't') return {probed ? 1 : 0, 1};
  if (border == 'l' && probed && three_d_level == 0) return {1, 0};
  return {};
}

ControlShift combo_box_shift(std::uint8_t border, bool probed) {
  ControlShift shift;
  if (border == 't') shift.dy = -1;
  // Border 't' moves up twice once a height was measured: (-1, -2), against (0, -1) without one.
  // No border gives (-1, -1).
  if (probed && (border == 't' || no_border(border))) {
    --shift.dy;
    --shift.dx;
  }
  return shift;
}

std::optional<std::int32_t> probed_entry_height(std::uint8_t border, std::int32_t probed, int three_d_level) {
  if (probed == 0) return std::nullopt;
  // For a measured 24, a lined border gives 26 with a 3D level and 24 without, 't' gives 22 and
  // 'f' 25.
  if (lined(border)) return probed + (three_d_level != 0 ? 2 : 0);
  if (border == 't') return probed - 2;
  if (border == 'f') return probed + 1;
  return std::nullopt;
}

std::optional<std::int32_t> probed_text_height(std::uint8_t letter, std::int32_t probed, int three_d_level) {
  if (probed == 0) return std::nullopt;
  // Here 24 becomes 23 without a 3D level and stays 24 with one.
  if (lined(letter) || letter == 'f') return probed - (three_d_level == 0 ? 1 : 0);
  if (letter == 't') return probed - 2;
  return std::nullopt;
}

}  // namespace wdx
