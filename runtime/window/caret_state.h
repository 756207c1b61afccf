// The caret of the field being edited: how far it is made and shown, its size and where it was
// placed last.
#pragma once

#include <cstdint>

namespace wdx {

enum class CaretPhase : std::uint8_t {
  none = 0,    // no caret
  create = 1,  // to be made at the next placement
  shown = 2,   // shown; drawing through the shared device context hides it meanwhile
  kept = 3,    // kept where it is (destroyed by a paint under mouse capture, made again later)
  placed = 4,  // placed, to be shown when the conversation waits
};

struct CaretState {
  CaretPhase phase = CaretPhase::none;
  std::int32_t width = 8, height = 1;
  std::int32_t x = -1, y = -1;  // -1: forgotten
  std::uint64_t window = 0;     // the window it was placed in
  bool operator==(const CaretState&) const = default;
};

}  // namespace wdx
