// What the status bar keeps for the process: the part index of each live part of the native
// status bar (timer 2's window is a converse wait cell).
#pragma once

#include <array>
#include <cstdint>

#include "runtime/window/status_parts.h"

namespace wdx {

struct StatusBarState {
  std::array<std::int16_t, kLivePartKinds> live_parts = {-1, -1, -1, -1, -1};  // -1: not shown
  bool operator==(const StatusBarState&) const = default;
};

}  // namespace wdx
