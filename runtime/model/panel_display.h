// Panel display: one panel of the current window drawn with its items and field values.
#pragma once

#include <cstdint>

namespace wdx {

// Draws the named panel of the current window (loading it when needed); mode 1 draws every
// panel of a window being redisplayed. 0.
int display_panel(const std::uint8_t* name, int mode);

// The picture cell, shared with the picture display: set when a picture was loaded during the
// field pass, so that the picture fields' controls are brought up to date after it.
inline constexpr std::uint8_t kPictureLoaded = 0x01;
struct PanelDisplayState {
  std::uint8_t picture_cell = 0;
  std::uint16_t repeat_row_repaints = 0;  // repaint_repeat_rows calls running
  bool operator==(const PanelDisplayState&) const = default;
};
std::uint8_t& picture_cell();

}  // namespace wdx
