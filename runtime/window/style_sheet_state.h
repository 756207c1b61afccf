// What the style sheet keeps for the process: its rule table, read from the file of ?CSS at
// the first look-up and never read again (terminate keeps it).
#pragma once

#include "runtime/window/style_sheet.h"

namespace wdx {

struct StyleSheetState {
  bool loaded = false;  // the file was looked for (found or not)
  StyleTable table;
  bool operator==(const StyleSheetState&) const = default;
};

}  // namespace wdx
