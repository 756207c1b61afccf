#include <windows.h>

#include "runtime/window/hover.h"
#include "runtime/window/hover_state.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

constexpr int kStopAsked = 5;

bool runs(HoverPhase phase) { return phase != HoverPhase::idle && phase != HoverPhase::stopped; }

}  // namespace

void stop_hover(int action) {
  HoverState& hover = window_layer_state().hover;
  if (!runs(hover.phase)) return;
  if (hover.tip != 0) {
    DestroyWindow(window_of(hover.tip));
    hover.tip = 0;
  }
  if (hover.window != 0 && GetCapture() == window_of(hover.window)) ReleaseCapture();
  hover.phase = action == kStopAsked ? HoverPhase::stopped : HoverPhase::idle;
  hover.window = 0;
}

}  // namespace wdx
