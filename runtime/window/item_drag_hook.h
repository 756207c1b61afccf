// The application converse layer's run-time dragging of panel items hears of the mouse here:
// when a capture with dragging starts and ends, and of each click released on a panel's
// surface (a double click's release apart from a single one's). The
// layer installs its hook at start-up; without it (the library build) nothing drags.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

namespace item_drag {
inline constexpr int kCaptureEnds = 0;
inline constexpr int kCaptureStarts = 1;
inline constexpr int kDoubleClickRelease = 2;
inline constexpr int kRelease = 3;
}  // namespace item_drag

class ItemDragHook {
 public:
  virtual ~ItemDragHook() = default;
  // One of the item_drag events; what the layer answers is not asked for.
  virtual void track(int /*event*/) {}
};

inline void tell_item_drag(int event) { installed<ItemDragHook>()->track(event); }

}  // namespace wdx
