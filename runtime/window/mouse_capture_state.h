// What the mouse capture of the panel windows keeps between messages.
#pragma once

#include <cstdint>

#include "runtime/window/capture_zone.h"

namespace wdx {

// Capture modes; odd ones hold the pointer.
namespace capture_mode {
inline constexpr int kNone = 0;
inline constexpr int kHeld = 1;      // captured while the button is held on the panel
inline constexpr int kReleased = 2;  // the pointer left the zone: captured again when it comes back
inline constexpr int kSplit = 3;     // captured at once, and kept while it is outside
inline constexpr int kInWindow = 4;  // asked with a window whose client area is the zone (becomes 1)
inline constexpr int kSplitInWindow = 5;  // the same for a split capture (becomes 3)
}  // namespace capture_mode

struct MouseCaptureState {
  int mode = capture_mode::kNone;
  std::int16_t capture_window = 0;     // id of the window that holds the capture
  std::uint64_t captured_window = 0;   // a window whose client rectangle is the zone, 0 none
  std::int32_t captured_width = 0, captured_height = 0;
  std::int16_t armed_window = 0;       // id of the window whose zone is armed
  CaptureZone zone;
  bool button_held = false;
  bool pressed_inside = false;         // split capture: the press was inside the zone
  std::uint32_t last_step_ms = 0;      // tick of the last automatic scroll step
  bool operator==(const MouseCaptureState&) const = default;
};

}  // namespace wdx
