#include "runtime/panelfile/panelfile_state.h"

namespace wdx {

PanelfileState& panelfile_state() {
  static PanelfileState state;
  return state;
}

}  // namespace wdx
