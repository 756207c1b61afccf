// What printing keeps for the process: the print mode every painting part tests, and the
// vertical stretch of a printed panel that printer rows follow.
#pragma once

#include <cstdint>

namespace wdx {

namespace print_mode {
inline constexpr std::int16_t kScreen = 0;
inline constexpr std::int16_t kPrintingPanel = 1;  // the shared device context is the printer's
inline constexpr std::int16_t kCreatingPrinterFont = 2;
}  // namespace print_mode

struct PrintState {
  std::int16_t mode = print_mode::kScreen;
  // Rows printed taller by numerator / denominator; both 0 when off.
  std::int16_t stretch_numerator = 0;
  std::int16_t stretch_denominator = 0;
  bool operator==(const PrintState&) const = default;
};

}  // namespace wdx
