/*
 * Keeps the focus outline in step with what is on the screen. The state is 0 for no frame, 1 for a
 * drawn one, and 3 for one taken off while its window lacks the focus but still wanted. Toggling
 * and the window's notices both go through invert_frame, so each call to it must match a real
 * change on the screen.
 */
#include <windows.h>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/focus_frame.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
using Bits = FocusFrameState;

constexpr std::uint8_t kNoCursorFrame = 'n';
constexpr int kFramePenWidth = 3;

FocusFrameState& frame() { return window_layer_state().focus_frame; }

// Inverting ink: drawing the frame twice leaves the panel as it was.
void invert_frame() {
  const CurrentPanel& panel = runtime_context().panel;
  const FieldPlace place = current_field_place();
  if (panel.block == nullptr || place.own.at == 0) return;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  // The field's position is relative to the panel, so the panel's origin is added before the cells
  // become pixels.
  const FrameRequest request = frame_request_on_current_window(
      get<fb::Row>(place.own.s1) + panel_fixed::OriginRow::get(fixed),
      get<fb::Column>(place.own.s1) + panel_fixed::OriginColumn::get(fixed), get<fb::Width>(place.definition.s1),
      get<fb::Height>(place.definition.s1), get<fa::BorderType>(place.definition.s2), 0, 0);
  const FrameRect rect = focus_frame_rect(request, cell_conversions());
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc != nullptr) {
    HPEN pen = CreatePen(PS_SOLID, kFramePenWidth, RGB(0, 0, 0));
    const int saved = SaveDC(dc);
    SelectObject(dc, pen);
    // The hollow brush limits the inversion to the outline; a filled rectangle would invert the
    // field's contents too.
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(null_brush())));
    SetROP2(dc, R2_NOT);
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
    // Restoring puts back pen, brush and drawing mode together, and must come before DeleteObject,
    // since a pen still selected into a context cannot be deleted.
    RestoreDC(dc, saved);
    DeleteObject(pen);
  }
  release_window_dc(took);
  // Remembered so that focus_frame_notice can ignore notices from other windows.
  frame().window = window_layer_state().panel_windows.panel_window;
}

}  // namespace

int toggle_field_focus_frame() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0 || get<fa::CursorShow>(place.definition.s2) == kNoCursorFrame) return 0;
  FocusFrameState& focus = frame();
  focus.state ^= Bits::kDrawn;
  // A suspended frame is already off the screen, so inverting here would make it appear. State 3
  // loses the drawn bit, becomes 2, and is simply cleared to 0.
  if ((focus.state & Bits::kDrawn) == 0 && (focus.state & Bits::kSuspended) != 0) {
    focus.state = 0;
    return 0;
  }
  invert_frame();
  return 0;
}

int focus_frame_notice(void* window, int phase) {
  FocusFrameState& focus = frame();
  if (window == nullptr || window != focus.window) return 0;
  constexpr std::uint8_t kKept = Bits::kDrawn | Bits::kSuspended;
  if (phase == 0 && (focus.state & Bits::kDrawn) != 0) {
    // The first inversion takes the visible frame away; state 1 becomes 3, which records that it
    // should return with the focus.
    invert_frame();
    focus.state = kKept;
  } else if (phase == 1 && focus.state == kKept) {
    // Cleared first so that the toggle goes from 0 to 1 and draws. Left at 3, it would take the
    // suspended branch and end with no frame.
    focus.state = 0;
    toggle_field_focus_frame();
  } else if (phase == 2 && (focus.state & Bits::kDrawn) != 0) {
    // The paint has wiped it.
    focus.state = 0;
    // The pixels are gone, so the toggle must start from 0 here as well; from 1 it would invert
    // once and record the frame as absent.
    toggle_field_focus_frame();
  }
  return 0;
}

}  // namespace wdx
