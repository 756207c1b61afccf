// The one converse engine state of the process.
#include "runtime/converse/converse_layer_state.h"

namespace wdx {

namespace {
// Built before any code runs, so no call pays for a first-use check.
constinit ConverseLayerState the_state;
}  // namespace

ConverseLayerState& converse_layer_state() { return the_state; }

}  // namespace wdx
