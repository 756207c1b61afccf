// The window procedures of the splitter windows (class "SPL", window types 'v' and 'h') and of
// the splitter fields (class "SPF"). A splitter is dragged as an inverted frame drawn over its
// parent while the parent's updates are locked; the release ends the wait with -10 and the
// frame's corner as the mouse position, from which the conversation places the splitter. A
// splitter field's release ends it with -32 and the field as the event field.
//
// The lock and the device context belong to the drag, not to the button-up: a drag whose
// capture is taken away (another window captures, the capture is released, a WM_CANCELMODE)
// erases its frame and gives both back without a key, so no lock outlives the drag.
#include <windows.h>
#include <windowsx.h>

#include "runtime/model/window_pool.h"
#include "runtime/window/child_window_field.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/mouse_capture_state.h"
#include "runtime/window/panel_mouse.h"
#include "runtime/window/panel_window_procedure.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace ck = converse_key;

constexpr LONG_PTR kHorizontalSplitter = 2;  // window user data

enum FrameStep : int { kStart = 0, kMove = 1, kEnd = 2, kCancel = 3 };

SplitterDragState& drag() { return window_layer_state().splitter_drag; }

bool horizontal(HWND splitter) { return GetWindowLongPtrA(splitter, GWLP_USERDATA) == kHorizontalSplitter; }

void invert_frame(const SplitterDragState& state) {
  HDC dc = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(state.dc));
  if (dc != nullptr) Rectangle(dc, state.left, state.top, state.right, state.bottom);
}

void start_frame(HWND splitter, POINT point) {
  HWND parent = GetParent(splitter);
  if (parent == nullptr) return;
  SplitterDragState& state = drag();
  RECT frame;
  GetWindowRect(splitter, &frame);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&frame), 2);
  LockWindowUpdate(parent);
  HDC dc = GetDCEx(parent, nullptr, DCX_CACHE | DCX_LOCKWINDOWUPDATE);
  if (dc == nullptr) {
    LockWindowUpdate(nullptr);
    return;
  }
  RECT client;
  GetClientRect(parent, &client);
  IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  state.splitter = as_value(splitter);
  state.parent = as_value(parent);
  state.dc = reinterpret_cast<std::uintptr_t>(dc);
  state.start_x = point.x;
  state.start_y = point.y;
  state.left = frame.left;
  state.top = frame.top;
  state.right = frame.right;
  state.bottom = frame.bottom;
  state.saved_mix = SetROP2(dc, R2_NOT);
  state.saved_pen = reinterpret_cast<std::uintptr_t>(SelectObject(dc, GetStockObject(BLACK_PEN)));
  state.saved_brush = reinterpret_cast<std::uintptr_t>(SelectObject(dc, GetStockObject(BLACK_BRUSH)));
  invert_frame(state);
}

void move_frame(HWND splitter, POINT point) {
  SplitterDragState& state = drag();
  invert_frame(state);
  if (horizontal(splitter)) {
    const std::int32_t shift = point.y - state.start_y;
    state.top += shift;
    state.bottom += shift;
    state.start_y = point.y;
  } else {
    const std::int32_t shift = point.x - state.start_x;
    state.left += shift;
    state.right += shift;
    state.start_x = point.x;
  }
  invert_frame(state);
}

// Erases the frame and gives the device context and the lock back; the frame's corner.
POINT finish_frame() {
  SplitterDragState& state = drag();
  invert_frame(state);
  HDC dc = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(state.dc));
  SetROP2(dc, state.saved_mix);
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(state.saved_pen)));
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(state.saved_brush)));
  ReleaseDC(as_window(state.parent), dc);
  LockWindowUpdate(nullptr);
  const POINT corner{state.left, state.top};
  state = SplitterDragState{};
  return corner;
}

// One step of the drag frame: 0 start, 1 move, 2 end (the corner becomes the mouse position),
// 3 cancel.
void splitter_frame(int step, HWND splitter, POINT point) {
  const bool dragging = drag().splitter == as_value(splitter) && drag().dc != 0;
  switch (step) {
    case kStart:
      if (drag().dc != 0) finish_frame();
      start_frame(splitter, point);
      return;
    case kMove:
      if (dragging) move_frame(splitter, point);
      return;
    case kEnd:
      if (!dragging) return;
      {
        const POINT corner = finish_frame();
        mouse_to_panel_pixels(corner.x, corner.y);
      }
      return;
    default:
      if (dragging) finish_frame();
      return;
  }
}

bool dragging(HWND splitter) { return drag().splitter == as_value(splitter) && drag().dc != 0; }

POINT point_of(LPARAM position) { return {GET_X_LPARAM(position), GET_Y_LPARAM(position)}; }

// The release: -10 for the current window, or for another that may take the conversation
// over, with the panel switch to it.
void splitter_released(HWND splitter, POINT point) {
  const bool current = as_value(splitter) == current_record_window();
  if (!current && enter_event_window(as_value(splitter)) == 0) {
    splitter_frame(kCancel, splitter, point);
    return;
  }
  const bool pushed = current ? push_runtime_context(as_value(splitter)) == 0 : true;
  splitter_frame(kEnd, splitter, point);
  ConverseWaitState& cells = converse_wait_state();
  if (!current) cells.panel_switch = current_window_id();
  cells.key = ck::kNextField;
  if (pushed) pop_runtime_context();
}

LRESULT splitter_message(HWND splitter, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_MOUSEMOVE:
      SetCursor(LoadCursorA(nullptr, horizontal(splitter) ? IDC_SIZENS : IDC_SIZEWE));
      if (dragging(splitter) && GetCapture() == splitter) splitter_frame(kMove, splitter, point_of(lparam));
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(splitter);
      splitter_frame(kStart, splitter, point_of(lparam));
      return 0;
    case WM_LBUTTONUP:
      if (!dragging(splitter)) return 0;
      splitter_released(splitter, point_of(lparam));
      // The drag is over before the capture goes, so its change of capture ends nothing.
      if (GetCapture() == splitter) ReleaseCapture();
      return 0;
    case WM_CAPTURECHANGED:
      if (dragging(splitter) && reinterpret_cast<HWND>(lparam) != splitter) splitter_frame(kCancel, splitter, {});
      return 0;
    case WM_CANCELMODE:
      if (dragging(splitter)) {
        splitter_frame(kCancel, splitter, {});
        if (GetCapture() == splitter) ReleaseCapture();
      }
      break;
    default:
      break;
  }
  return panel_window_procedure(splitter, message, wparam, lparam);
}

// A splitter field's press and release, in its panel window's coordinates.
void record_field_point(HWND field_window, LPARAM position) {
  POINT point = point_of(position);
  MapWindowPoints(field_window, GetParent(field_window), &point, 1);
  mouse_to_panel_pixels(point.x, point.y);
}

bool panel_capture_holds(HWND parent) {
  return window_layer_state().mouse_capture.mode != capture_mode::kNone && GetCapture() == parent;
}

LRESULT splitter_field_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      if (dc != nullptr) {
        const ChildWindowField field(window, ChildEvent::no);
        if (field.number() != 0) {
          const std::int16_t colour = field_colour_id();
          RECT client;
          GetClientRect(window, &client);
          if (!colour_is_hollow(colour, 'b')) {
            FillRect(dc, &client, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colour_brush(colour, 'b'))));
          }
        }
      }
      EndPaint(window, &paint);
      return 0;
    }
    case WM_MOUSEMOVE: {
      HWND parent = GetParent(window);
      if (panel_capture_holds(parent)) {
        POINT point = point_of(lparam);
        MapWindowPoints(window, parent, &point, 1);
        on_panel_mouse_move(parent, wparam, point.x, point.y);
      } else {
        SetCursor(LoadCursorA(nullptr, IDC_SIZEWE));
      }
      return 0;
    }
    case WM_LBUTTONDOWN: {
      SetCapture(window);
      const ChildWindowField field(window, ChildEvent::no);
      record_field_point(window, lparam);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() != window) return 0;
      ReleaseCapture();
      const ChildWindowField field(window, ChildEvent::yes);
      if (field.number() == 0) return 0;
      record_field_point(window, lparam);
      ConverseWaitState& cells = converse_wait_state();
      if (field.other_window()) cells.panel_switch = current_window_id();
      cells.key = ck::kFrameReleased;
      cells.event_field = field.number();
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

LRESULT CALLBACK splitter_window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    return splitter_message(window, message, wparam, lparam);
  } catch (...) {
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK splitter_field_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  try {
    return splitter_field_message(window, message, wparam, lparam);
  } catch (...) {
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace wdx
