// What a hover over a picture or a control keeps: how far it has come, the hovered window and
// the tip window shown for it. Handles are kept as 64-bit values (0 none).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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
  std::int16_t field = 0;    // the field of the tip
  std::uint64_t tip_panel_window = 0;
  // What the tip window shows (a longer message is cut).
  std::array<char, 512> tip_text{};
  std::size_t tip_length = 0;
  std::string_view shown_text() const { return {tip_text.data(), tip_length}; }
  bool operator==(const HoverState&) const = default;
};

}  // namespace wdx
