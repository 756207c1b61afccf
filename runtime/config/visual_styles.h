// Whether the runtime draws with the window system's visual styles ("?VST"): the window
// layer installs the switch at start-up; without it they cannot be switched on.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

class VisualStyles {
 public:
  virtual ~VisualStyles() = default;

  // Switches the visual styles on for the runtime; whether they are on.
  virtual bool switch_on() { return false; }
};

inline VisualStyles& visual_styles() { return *installed<VisualStyles>(); }

}  // namespace wdx
