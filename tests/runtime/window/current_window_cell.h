// A window record of its own made the current window for a test, with a cell of its choice,
// and the process's cell metrics and cached options fresh around it.
#pragma once

#include <array>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/config/config_state.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/window_layer_state.h"

namespace wdx::test {

// Builds a 100-byte window record in its own storage, selects it as the current window and resets
// the cell metrics and cached options, so that values worked out for an earlier cell are not
// reused. Destruction clears the current window and both caches again. The object must therefore
// outlive every use of the current window.
class CurrentWindowCell {
 public:
  CurrentWindowCell(std::int16_t width, std::int16_t height) {
    put_u16le(record_.data(), static_cast<std::uint16_t>(record_.size()));
    // The first word holds the whole size, 100; these five section lengths follow as little-endian
    // words at offsets 2 to 10.
    const std::uint16_t lengths[] = {10, window_record::kFixedLength, window_record::kOptionsLength, 0, 0};
    for (std::size_t i = 0; i < 5; ++i) put_u16le(record_.data() + 2 + 2 * i, lengths[i]);
    window_fixed::CellWidth::put(fixed(), width);
    window_fixed::CellHeight::put(fixed(), height);
    // Sub-units are eighths of the width and sixteenths of the height: a cell of 8 by 16 gives 64
    // and 256.
    set_sub_units(static_cast<std::int16_t>(width * 8), static_cast<std::int16_t>(height * 16));
    window_layer_state().cell_metrics = CellMetricsState{};
    config_state().options = OptionCacheState{};
    select_window_record(record_.data());
  }
  ~CurrentWindowCell() {
    runtime_context().window = CurrentWindow{};
    window_layer_state().cell_metrics = CellMetricsState{};
    config_state().options = OptionCacheState{};
  }
  CurrentWindowCell(const CurrentWindowCell&) = delete;
  CurrentWindowCell& operator=(const CurrentWindowCell&) = delete;

  void set_sub_units(std::int16_t width8, std::int16_t height16) {
    window_fixed::CellSubWidth::put(fixed(), width8);
    window_fixed::CellSubHeight::put(fixed(), height16);
  }
  std::uint8_t* fixed() { return record_.data() + window_record::kFixedOffset; }
  std::uint8_t* options() { return record_.data() + window_record::kOptionsOffset; }

 private:
  std::array<std::uint8_t, 100> record_{};
};

}  // namespace wdx::test
