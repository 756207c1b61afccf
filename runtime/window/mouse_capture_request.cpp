// The one-shot mouse request of the running conversation's names (byte 101): keep the view,
// capture the mouse for the current window in one of the capture modes, or end the capture.
#include "runtime/window/mouse_capture_request.h"

#include <cstdint>

#include "runtime/common/converse_block.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/field_focus.h"
#include "runtime/window/item_drag_hook.h"
#include "runtime/window/mouse_capture_state.h"
#include "runtime/window/panel_mouse_capture.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace cn = converse_names;

struct CaptureRequest {
  std::uint8_t letter;
  int mode;
  bool window_in_data;  // the converse data's word 9 names the window whose area is the zone
  bool drags;           // the application layer drags items under this capture
};

constexpr CaptureRequest kCaptureRequests[] = {
    {'y', capture_mode::kHeld, false, false},
    {'d', capture_mode::kHeld, false, true},
    {'x', capture_mode::kSplit, false, false},
    {'w', capture_mode::kInWindow, true, false},
    {'v', capture_mode::kSplitInWindow, true, false},
};

const CaptureRequest* capture_request_of(std::uint8_t letter) {
  for (const CaptureRequest& request : kCaptureRequests) {
    if (request.letter == letter) return &request;
  }
  return nullptr;
}

constexpr std::uint8_t kKeepView = 'o';
constexpr std::uint8_t kEndCapture = 'n';

}  // namespace

void apply_mouse_capture_request() {
  ConverseArea names = runtime_context().converse.names_area();
  if (!names.reaches(cn::MouseRequest::end)) return;
  const std::uint8_t letter = names.get<cn::MouseRequest>();
  if (letter == 0) return;
  if (letter == kKeepView) {
    set_keep_view();
    return;
  }
  MouseCaptureState& capture = window_layer_state().mouse_capture;
  if (const CaptureRequest* request = capture_request_of(letter)) {
    if (capture.capture_window != 0 && capture.capture_window != current_window_id()) panel_mouse_capture(0, 0);
    set_focus_to_panel();
    const int argument =
        request->window_in_data ? runtime_context().converse.data_area().get<converse_data::EndingValue>() : 0;
    panel_mouse_capture(request->mode, argument);
    if (request->drags) tell_item_drag(item_drag::kCaptureStarts);
  } else if (letter == kEndCapture && capture.mode != capture_mode::kNone) {
    panel_mouse_capture(0, 0);
    tell_item_drag(item_drag::kCaptureEnds);
  }
  names.put<cn::MouseRequest>(0);
}

}  // namespace wdx
