#include "runtime/panelfile/panelfile_state.h"

namespace wdx {

namespace {
// Built before any code runs, so no call pays for a first-use check.
constinit PanelfileState the_state;
}  // namespace

PanelfileState& panelfile_state() { return the_state; }

}  // namespace wdx
