// What a hover over a picture or a control keeps: how far it has come, the hovered window and
// the tip window shown for it. Handles are kept as 64-bit values (0 none).
#pragma once

#include <cstdint>

namespace wdx {

enum class HoverPhase : std::uint8_t {
  idle = 0,
  armed = 1,     // the timer runs, no tip
  tip_shown = 2,
  tracking = 3,  // the hovered window holds the mouse capture, the timer runs
  released = 4,  // the hover let the capture go itself
  stopped = 5,   // ended by a stop that asked for it (action 5)
};

struct HoverState {
  HoverPhase phase = HoverPhase::idle;
  std::uint64_t window = 0;  // the hovered window
  std::uint64_t tip = 0;     // the tip window, 0 none
  bool operator==(const HoverState&) const = default;
};

}  // namespace wdx
