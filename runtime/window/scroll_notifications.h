// What a WM_HSCROLL or WM_VSCROLL of a panel window means, free of Windows: the converse
// action of a scroll code, and what a control id names.
#pragma once

#include <cstdint>

namespace wdx {

// The converse action of a scroll code (SB_LINEUP to SB_ENDSCROLL) for a vertical ('v') or
// horizontal bar; 0 for the codes that move nothing (SB_TOP, SB_BOTTOM, SB_ENDSCROLL, unknown).
std::uint8_t scroll_action(unsigned code, char which);
// The thumb actions carry the thumb position as their value.
bool is_thumb_action(std::uint8_t action);

enum class ScrollSource : std::uint8_t { window_bar, field_bar, spin, other };
struct ScrollTarget {
  ScrollSource source = ScrollSource::other;
  std::int16_t field = 0;  // the field of a field bar or of a spin entry
};
// A null control is the window's own bar; an id of 1000 + n or 6000 + n a field's control,
// 11000 + n a spin entry's up-down control.
ScrollTarget scroll_target(bool has_control, unsigned id);

}  // namespace wdx
