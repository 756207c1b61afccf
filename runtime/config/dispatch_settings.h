// How the dispatcher reports failing calls and whether it forwards them through the internal
// entry: the trace set-up decides both from "?DBG" at the first call.
#pragma once

#include <cstdint>

namespace wdx {

enum class ErrorReportMode : std::uint8_t {
  none = 0,
  every_failure = 1,
  open_failures = 3,  // only open-file, open-window and converse-panel
};

struct DispatcherState {
  ErrorReportMode error_report_mode = ErrorReportMode::none;
  bool forward = false;                     // trace option "5": handlers run through the internal entry
  std::uint16_t last_internal_result = 0;   // raw result of the latest internal call
  bool operator==(const DispatcherState&) const = default;
};

}  // namespace wdx
