// The mouse capture of a panel window: the window holds the pointer while the button is held on
// it (or for a split line), lets it go when the pointer leaves the zone and takes it up again
// when it comes back, and scrolls its view one step at a time while the held pointer stands
// past an edge of the zone.
#include <windows.h>

#include <cstdint>

#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view_extent.h"
#include "runtime/window/capture_zone.h"
#include "runtime/window/caret_state.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_drag.h"
#include "runtime/window/hover.h"
#include "runtime/window/mouse_capture_messages.h"
#include "runtime/window/mouse_capture_state.h"
#include "runtime/window/mouse_cursor.h"
#include "runtime/window/panel_mouse_capture.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/scroll_conversation.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

namespace cm = capture_mode;

MouseCaptureState& capture() { return window_layer_state().mouse_capture; }

// A window's row position in pixels, as the split line between stacked windows counts it.
constexpr std::int32_t kSplitRowPixels = 4;

// The lowest bit alone decides: a mode value of 1 or 3 holds the pointer, 2 does not.
bool holds_pointer(int mode) { return (mode & 1) != 0; }

// The window and view of a window record by id, the current context left as it was.
struct WindowById {
  HWND handle = nullptr;
  ViewExtent view;
};
// Selecting the window changes the runtime context, so the whole context is saved and put back. Id
// 0 or a failed selection gives a null handle and a default view, which callers must expect.
WindowById window_by_id(std::int16_t id) {
  WindowById found;
  if (id == 0) return found;
  const RuntimeContext saved = runtime_context();
  if (select_window_by_id(id) == 0) {
    found.handle = static_cast<HWND>(current_window_handle());
    found.view = view_extent_of(runtime_context().window.fixed);
  }
  runtime_context() = saved;
  return found;
}

HWND capture_holder() { return window_by_id(capture().capture_window).handle; }

POINT pointer_in(HWND window) {
  POINT point{};
  GetCursorPos(&point);
  ScreenToClient(window, &point);
  return point;
}

// Callers read a negative answer as outside the zone and one from kStepLeft to kStepDown as a
// direction to scroll. The view tested is the capture window's, whichever window is current.
int zone_test(std::int32_t x, std::int32_t y) {
  const MouseCaptureState& state = capture();
  return capture_zone_test(x, y, state.button_held, state.zone, window_by_id(state.capture_window).view);
}

// The current window's client area becomes the zone.
void set_capture_zone() {
  MouseCaptureState& state = capture();
  state.armed_window = current_window_id();
  RECT client{};
  GetClientRect(static_cast<HWND>(current_window_handle()), &client);
  state.zone = {0, 0, client.right, client.bottom};
  const std::uint8_t* fixed = runtime_context().window.fixed;
  // A window with an owner can be dragged by its split line, so the drag is armed with the line's
  // pixel position: row 5 gives 5 * 4 = 20.
  if (fixed != nullptr && window_fixed::Owner::get(fixed) != 0) {
    arm_split_drag(state.zone, window_fixed::Row::get(fixed) * kSplitRowPixels, window_fixed::Id::get(fixed),
                   window_fixed::Owner::get(fixed));
  }
}

// The client rectangle of another window, in the current window's client pixels, becomes the zone.
void set_capture_window_zone(HWND zone_window) {
  MouseCaptureState& state = capture();
  // A null window leaves the zone that set_capture_zone has just set, the current window's whole
  // client area.
  if (zone_window == nullptr) return;
  RECT client{};
  GetClientRect(zone_window, &client);
  // Mapping the origin alone is enough, since a client rectangle starts at 0, 0 and its right and
  // bottom are its size. A 200 by 100 window whose client area starts at 40, 30 gives the zone
  // {40, 30, 200, 100}.
  POINT origin{0, 0};
  MapWindowPoints(zone_window, static_cast<HWND>(current_window_handle()), &origin, 1);
  state.captured_window = window_value(zone_window);
  state.captured_width = client.right;
  state.captured_height = client.bottom;
  state.zone = {origin.x, origin.y, client.right, client.bottom};
}

bool inside_zone_rectangle(std::int32_t x, std::int32_t y) {
  const CaptureZone& zone = capture().zone;
  // Right and bottom edges are outside: left 40 with width 200 takes x from 40 to 239.
  return x >= zone.left && y >= zone.top && x < zone.left + zone.width && y < zone.top + zone.height;
}

// One automatic step of the capture window's view in the direction the zone test gave.
void auto_scroll(std::uint8_t action) {
  MouseCaptureState& state = capture();
  const DWORD now = GetTickCount();
  // Mouse moves can arrive far faster than the view should scroll, so steps that come too early
  // are dropped. The time is noted before the holder is looked up, so a failed attempt uses up its
  // turn too.
  if (!auto_scroll_step_due(now, state.last_step_ms)) return;
  state.last_step_ms = now;
  HWND holder = capture_holder();
  // After a successful push the holder's context is current, and the pop below must be reached
  // whether or not its panel can be selected.
  if (holder == nullptr || push_runtime_context(window_value(holder)) != 0) return;
  const std::uint8_t* options = runtime_context().window.options;
  if (options != nullptr && select_panel_by_name(options + window_options::PanelName::offset) == 0) {
    scroll_conversation().scroll_window_view(action, 0);
  }
  pop_runtime_context();
  // Paints the step at once; otherwise the paint message would wait behind the mouse moves still
  // in the queue.
  UpdateWindow(holder);
}

}  // namespace

// Argument 0 sets up or ends a capture in full. Any other argument, except a window id for the two
// in-window modes, is the mode to store while windows and zone stay: kNone with kReleased lets the
// pointer go but remembers the capture, and kHeld with kHeld tries to take it up again.
int panel_mouse_capture(int mode, int argument) {
  MouseCaptureState& state = capture();
  if (mode != cm::kNone) {
    std::int16_t zone_window = 0;
    // Here the argument is the id of the zone window. It is moved aside and zeroed so that the
    // full setup below runs, which then turns the mode into its plain form.
    if (mode == cm::kInWindow || mode == cm::kSplitInWindow) {
      zone_window = static_cast<std::int16_t>(argument);
      argument = 0;
    }
    if (argument == 0) {
      state.captured_window = 0;
      state.captured_width = state.captured_height = 0;
      set_capture_zone();
      if (zone_window != 0) set_capture_window_zone(window_by_id(zone_window).handle);
      if (mode == cm::kInWindow) mode = cm::kHeld;
      if (mode == cm::kSplitInWindow) mode = cm::kSplit;
      state.capture_window = current_window_id();
    }
    // Tests the mode stored before this call, so a capture that already holds the pointer is not
    // taken twice; the new mode is stored at the end.
    if (!holds_pointer(state.mode)) {
      HWND holder = capture_holder();
      if (mode == cm::kSplit) {
        if (holder != nullptr) SetCapture(holder);
      } else {
        const POINT at = holder != nullptr ? pointer_in(holder) : POINT{-1, -1};
        const bool inside = holder != nullptr && zone_test(at.x, at.y) >= 0;
        if (inside) SetCapture(holder);
        // With the pointer outside the zone, or the capture not obtained, kReleased is stored
        // instead of the requested mode, and on_panel_mouse_move tries again when the pointer
        // comes over the window.
        if (!inside || GetCapture() != holder) argument = cm::kReleased;
      }
    }
  } else {
    // A split capture keeps the pointer when it merely leaves the zone; ending it takes argument
    // 0.
    if (state.mode != cm::kSplit || argument == 0) ReleaseCapture();
    if (argument == 0) {
      state.capture_window = 0;
      state.captured_window = 0;
      state.captured_width = state.captured_height = 0;
    }
  }
  if (argument == 0) {
    state.mode = mode;
  } else if (state.mode != cm::kSplit) {
    state.mode = argument;
  }
  return 0;
}

bool capture_holds_pointer() { return holds_pointer(capture().mode); }

// True tells the caller to go on with the window and point, which may have been replaced here;
// false means the click has been used up and must be dropped.
bool route_click_under_capture(HWND& window, POINT& point, bool button_up) {
  const MouseCaptureState& state = capture();
  if (!holds_pointer(state.mode)) return true;
  if (state.mode == cm::kSplit && state.captured_window != 0) {
    HWND captured = window_of(state.captured_window);
    // The two windows have different client origins, so the point goes through screen coordinates
    // to be tested and then re-expressed in the captured window.
    POINT screen = point;
    ClientToScreen(window, &screen);
    RECT rectangle{};
    if (GetWindowRect(captured, &rectangle) != 0 && PtInRect(&rectangle, screen) != 0) {
      ScreenToClient(captured, &screen);
      window = captured;
      point = screen;
      return true;
    }
  }
  if (window != capture_holder()) return true;
  // Letting the button go ends a split drag: the waiting conversation gets a key instead of a
  // click on a field.
  if (state.mode == cm::kSplit && button_up) {
    converse_wait_state().key = converse_key::kCaptureClick;
    return false;
  }
  // While captured, the window also gets clicks from beyond its edges, even with negative
  // coordinates; these are pulled to the zone.
  const ZonePoint inside = clamp_into_zone(point.x, point.y, state.zone);
  point = {inside.x, inside.y};
  return true;
}

void destroy_caret_for_capture_paint(HWND window) {
  CaretState& caret = converse_wait_state().caret;
  if (capture().mode == cm::kNone || caret.phase != CaretPhase::shown || caret.window != window_value(window)) return;
  if (window != capture_holder()) return;
  DestroyCaret();
  // The kept phase also stops renew_capture_on_focus from taking the pointer up again.
  caret.phase = CaretPhase::kept;
}

int on_panel_mouse_move(HWND window, WPARAM key_flags, int x, int y) {
  MouseCaptureState& state = capture();
  // Cleared before any zone test below, since the test takes this mark into account and the button
  // may have been let go elsewhere.
  if ((key_flags & MK_LBUTTON) == 0) state.button_held = false;
  stop_hover(0);
  if (state.mode == cm::kReleased) {
    HWND holder = capture_holder();
    const bool over_zone_window = state.captured_window != 0 && window_value(window) == state.captured_window;
    if (over_zone_window || (holder != nullptr && (window == holder || IsChild(holder, window) != 0))) {
      // The nonzero argument keeps the zone and capture window. If the pointer is over the window
      // but outside the zone, the mode falls back to kReleased.
      panel_mouse_capture(cm::kHeld, cm::kHeld);
    }
  } else if (holds_pointer(state.mode)) {
    if (state.mode == cm::kSplit && !state.pressed_inside) {
      // A split capture scrolls only after a press inside its zone.
    } else if (state.captured_window != 0) {
      // A zone taken from another window does not scroll; leaving it lets the pointer go. For a
      // split capture this call changes nothing, as neither its pointer nor its mode is given up
      // for a nonzero argument.
      if (!inside_zone_rectangle(x, y)) panel_mouse_capture(cm::kNone, cm::kReleased);
    } else {
      const int direction = zone_test(x, y);
      if (direction >= view_action::kStepLeft && direction <= view_action::kStepDown) {
        auto_scroll(static_cast<std::uint8_t>(direction));
      } else if (direction < 0) {
        panel_mouse_capture(cm::kNone, cm::kReleased);
      }
    }
  }
  drag_mouse_move(x, y, (key_flags & MK_LBUTTON) != 0);
  const std::uint64_t cursor = remembered_mouse_cursor();
  if (cursor == 0) return 0;
  cursor_system::set(cursor);
  return 1;
}

void rearm_capture_zone() {
  const MouseCaptureState& state = capture();
  if (state.armed_window == 0 || state.armed_window != current_window_id()) return;
  const std::uint64_t captured = state.captured_window;
  set_capture_zone();
  // set_capture_zone has reset the zone to the whole client area, so the captured window's
  // rectangle must be laid over it afterwards.
  if (captured != 0) set_capture_window_zone(window_of(captured));
}

void renew_capture_after_size() {
  const MouseCaptureState& state = capture();
  // The zone is kept in pixels and goes stale when the window's size changes; a size change of a
  // window other than the capture window is ignored.
  if (state.mode == cm::kNone || state.capture_window == 0 || state.capture_window != current_window_id()) return;
  rearm_capture_zone();
}

void note_capture_press(int x, int y) {
  MouseCaptureState& state = capture();
  // Tested before button_held is set, so the zone test sees the mark as it stood before this
  // press. The result decides whether later moves of a split capture may scroll.
  if (state.mode == cm::kSplit) state.pressed_inside = zone_test(x, y) >= 0;
  state.button_held = true;
}

void end_capture_for_system_key() {
  // A plain held capture is released but remembered, so a later mouse move can resume it; in other
  // modes just the hover is stopped.
  if (capture().mode == cm::kHeld) {
    panel_mouse_capture(cm::kNone, cm::kReleased);
  } else {
    stop_hover(0);
  }
}

void renew_capture_on_focus(HWND window) {
  const MouseCaptureState& state = capture();
  // What remains is a capture that is remembered but not holding the pointer; focus on its own
  // window tries to take it up again.
  if (state.mode == cm::kNone || holds_pointer(state.mode)) return;
  if (converse_wait_state().caret.phase == CaretPhase::kept) return;
  if (window == capture_holder()) panel_mouse_capture(cm::kHeld, cm::kHeld);
}

}  // namespace wdx
