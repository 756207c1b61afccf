// What save-window-bitmap keeps between its calls: the capture series (its letter, the pages
// captured and the pages whose files are gone), the field to be captured at the next call, the
// mark of a file written since the last page start and the panel whose pictures were turned
// into capture files.
#pragma once

#include <cstdint>

namespace wdx {

struct CaptureState {
  std::uint8_t series = 0;          // 'A' to 'Z', 0 before the first capture of a series
  std::int16_t pages = 0;           // page starts in this series
  std::int16_t deleted_pages = 0;   // page ends in this series
  std::int16_t pending_field = 0;   // captured at the next call, 0 none
  bool captured = false;            // a file was written since the last page start
  bool panel_marked = false;
  std::uint8_t marked_panel[8] = {};
  bool operator==(const CaptureState&) const = default;
};

}  // namespace wdx
