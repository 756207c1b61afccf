// The notification-area icon of tray-icon (141): one icon (id 1) for the window current when
// it was added, whose clicks end the wait as keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wdx {

inline constexpr std::size_t kTrayTipMost = 127;

struct TrayIconState {
  std::uint64_t window = 0;  // the icon's window, 0 none added
  bool operator==(const TrayIconState&) const = default;
};

TrayIconState& tray_icon_state();

// The tip of a block's text: cut at its last non-blank, at most 127 bytes.
std::string tray_tip_of(const char* text, std::size_t length);

// The block: word 1 the tip's length, the tip from byte 4; an empty text (first byte 0)
// removes the icon. 0.
int tray_icon(const std::uint8_t* block);

// The window system's side (tray_icon_windows.cpp): add (or, when that fails, change) the icon
// of the current window with the tip; remove the icon of a window.
void add_tray_icon(const std::string& tip);
void remove_tray_icon(std::uint64_t window);

}  // namespace wdx
