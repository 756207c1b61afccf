// The focus frame of the current field: whether it is drawn, and on which window.
#pragma once

#include <cstdint>

namespace wdx {

struct FocusFrameState {
  static constexpr std::uint8_t kDrawn = 0x01, kSuspended = 0x02;
  std::uint8_t state = 0;
  void* window = nullptr;  // the window it was drawn on
  bool operator==(const FocusFrameState&) const = default;
};

}  // namespace wdx
