#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {
// Built before any code runs, so no call pays for a first-use check.
constinit WindowLayerState the_state;
}  // namespace

WindowLayerState& window_layer_state() { return the_state; }

ConverseWaitState& converse_wait_state() { return window_layer_state().converse_wait; }

FieldControlState& field_control_state() { return window_layer_state().field_controls; }

}  // namespace wdx
