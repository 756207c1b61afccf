#include "runtime/window/window_layer_state.h"

namespace wdx {

WindowLayerState& window_layer_state() {
  static WindowLayerState state;
  return state;
}

}  // namespace wdx
