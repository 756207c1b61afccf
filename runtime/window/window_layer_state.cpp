#include "runtime/window/window_layer_state.h"

namespace wdx {

WindowLayerState& window_layer_state() {
  static WindowLayerState state;
  return state;
}

ConverseWaitState& converse_wait_state() { return window_layer_state().converse_wait; }

}  // namespace wdx
