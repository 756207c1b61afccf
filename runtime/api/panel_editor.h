// The panel and form editor behind run-editor (function code 65). The editor installs itself at
// start-up; in a build without it run-editor answers 1.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class PanelEditor {
 public:
  virtual ~PanelEditor() = default;

  // Runs the editor in this process until the user leaves it; the last key and id come back in
  // the request block's binary area. The editor's result.
  virtual std::int16_t run_editor(std::uint8_t* /*request_block*/) { return 1; }
};

inline PanelEditor& panel_editor() { return *installed<PanelEditor>(); }

}  // namespace wdx
