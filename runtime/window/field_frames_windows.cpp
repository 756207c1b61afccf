// Draws frame plans on the shared device context with the colour cache's pens and brushes.
#include <windows.h>

#include <algorithm>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/gradient_fill.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fx = window_fixed;

// Turns frame requests into pixels on the panel window. A request is filled from the current
// window's values and planned into steps; then either its rectangle is invalidated or its steps
// are played in order on the shared device context. Pen and brush steps set what the later shape
// steps draw with, so the order of steps matters, and KeptDrawingObjects puts the context back
// afterwards. Each acquire of the context is paired with a release that takes the acquire's
// result, also when the context turns out null.
HGDIOBJ gdi(GdiHandle handle) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle)); }

// The theme pen is asked for by window, so the window is found back from the device context; only
// an ordinary ink uses colour and side.
HGDIOBJ pen_of(HDC dc, const FrameInk& ink) {
  if (ink.kind == FrameInk::Kind::hollow) return GetStockObject(NULL_PEN);
  if (ink.kind == FrameInk::Kind::theme_frame) {
    return gdi(theme_frame_pen(static_cast<GdiHandle>(reinterpret_cast<std::uintptr_t>(WindowFromDC(dc)))));
  }
  return gdi(colour_pen(ink.colour, ink.side));
}

// Hollow and theme-frame inks both give the null brush, so such a frame gets its outline and keeps
// what is inside it.
HGDIOBJ brush_of(const FrameInk& ink) {
  if (ink.kind != FrameInk::Kind::colour) return gdi(null_brush());
  return gdi(colour_brush(ink.colour, ink.side));
}

RECT rect_of(const FrameRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The pen, brush and brush origin a plan's steps change, given back as found; an object
// already selected is not selected again.
class KeptDrawingObjects {
 public:
  // Build it only once the context is acquired and let it go before the release: it reads the
  // selected pen and brush here and selects them again at its end.
  explicit KeptDrawingObjects(HDC dc)
      : dc_(dc), pen_(GetCurrentObject(dc, OBJ_PEN)), brush_(GetCurrentObject(dc, OBJ_BRUSH)), pen_now_(pen_),
        brush_now_(brush_) {
    GetBrushOrgEx(dc, &origin_);
  }
  ~KeptDrawingObjects() {
    if (pen_now_ != pen_) SelectObject(dc_, pen_);
    if (brush_now_ != brush_) SelectObject(dc_, brush_);
    // No method here tracks the brush origin, so it is read again and compared with the one found
    // at the start.
    POINT origin{};
    GetBrushOrgEx(dc_, &origin);
    if (origin.x != origin_.x || origin.y != origin_.y) SetBrushOrgEx(dc_, origin_.x, origin_.y, nullptr);
  }
  KeptDrawingObjects(const KeptDrawingObjects&) = delete;
  KeptDrawingObjects& operator=(const KeptDrawingObjects&) = delete;
  void pen(HGDIOBJ pen) {
    if (pen == pen_now_) return;
    SelectObject(dc_, pen);
    pen_now_ = pen;
  }
  void brush(HGDIOBJ brush) {
    if (brush == brush_now_) return;
    SelectObject(dc_, brush);
    brush_now_ = brush;
  }

 private:
  HDC dc_;
  // What was found and what is selected now. A pen or brush selected past this class would leave
  // the second pair stale, and a needed selection could then be skipped.
  HGDIOBJ pen_, brush_, pen_now_, brush_now_;
  POINT origin_{};
};

void draw_step(HDC dc, KeptDrawingObjects& objects, const FrameStep& step) {
  const RECT rect = rect_of(step.rect);
  switch (step.kind) {
    case FrameStep::Kind::pen:
      objects.pen(pen_of(dc, step.ink));
      break;
    case FrameStep::Kind::brush:
      objects.brush(brush_of(step.ink));
      break;
    case FrameStep::Kind::rectangle:
      // The right and bottom edges are left out: a rectangle from 0 to 10 has its outline on
      // pixels 0 and 9.
      Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
      break;
    case FrameStep::Kind::round_rect:
      // The corner is the full width and height of the rounding ellipse, so a corner of 8 gives a
      // radius of 4.
      RoundRect(dc, rect.left, rect.top, rect.right, rect.bottom, step.corner, step.corner);
      break;
    case FrameStep::Kind::polyline: {
      const POINT points[3] = {{step.points[0].x, step.points[0].y},
                               {step.points[1].x, step.points[1].y},
                               {step.points[2].x, step.points[2].y}};
      Polyline(dc, points, 3);
      break;
    }
    case FrameStep::Kind::fill: {
      const GdiHandle brush = colour_brush(step.colour, 'b');
      // FillRect takes its brush as an argument and leaves the selected one alone. A hollow
      // background is skipped, so what lies beneath stays.
      if (brush != null_brush()) FillRect(dc, &rect, static_cast<HBRUSH>(gdi(brush)));
      break;
    }
    case FrameStep::Kind::gradient:
      fill_gradient_in(dc, step.rect, step.colour, step.corner);
      break;
  }
}

}  // namespace

FrameRequest frame_request_on_current_window(std::int32_t row, std::int32_t column, std::int32_t width,
                                             std::int32_t height, std::uint8_t style, std::uint8_t erase_style,
                                             std::uint8_t colour) {
  FrameRequest request = frame_request_at(row, column, width, height, style, erase_style, colour);
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed != nullptr) {
    request.first_row = fx::FirstRow::get(fixed);
    request.first_column = fx::FirstColumn::get(fixed);
    // Width and height fall back to their defaults separately: a stored 0 by 20 gives the default
    // width and a height of 20.
    request.cell_width = fx::CellWidth::get(fixed) > 0 ? fx::CellWidth::get(fixed) : fx::kDefaultCellWidth;
    request.cell_height = fx::CellHeight::get(fixed) > 0 ? fx::CellHeight::get(fixed) : fx::kDefaultCellHeight;
  }
  request.three_d_level = current_3d_level();
  request.combo_height = combo_height();
  request.gradient = colour != 0 && colour_background_style(colour, 'b') == 'g';
  return request;
}

void invalidate_panel_rect(const FrameRect* rect) {
  HWND window = static_cast<HWND>(window_layer_state().panel_windows.panel_window);
  // This return is needed: InvalidateRect with a null window would invalidate every window on the
  // screen.
  if (window == nullptr) return;
  if (rect == nullptr) {
    InvalidateRect(window, nullptr, TRUE);
    return;
  }
  const RECT pixels = rect_of(*rect);
  InvalidateRect(window, &pixels, TRUE);
}

int draw_field_frame(std::uint16_t row, std::uint16_t column, std::uint16_t width, std::int16_t height,
                     std::uint8_t style, std::uint8_t erase_style, std::uint8_t colour) {
  return draw_frame_request(frame_request_on_current_window(row, column, width, height, style, erase_style, colour));
}

int draw_frame_request(const FrameRequest& request) {
  const FramePlan plan = plan_field_frame(request, cell_conversions());
  if (plan.invalidate_only) {
    invalidate_panel_rect(&plan.rect);
    return 0;
  }
  return draw_frame_plan(plan);
}

int draw_frame_plan(const FramePlan& plan) {
  // An empty plan ends before the context is acquired, so there is nothing to release.
  if (plan.steps.empty()) return 0;
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc != nullptr) {
    KeptDrawingObjects objects(dc);
    for (const FrameStep& step : plan.steps) draw_step(dc, objects, step);
  }
  release_window_dc(took);
  return 0;
}

int restore_frame_lines(const FrameRequest& request, const FrameRect& area, const FrameRect& kept) {
  const FramePlan plan = plan_field_frame(request, cell_conversions());
  if (plan.invalidate_only || plan.steps.empty()) return 0;
  const FrameRect overlap{std::max(area.left, plan.rect.left), std::max(area.top, plan.rect.top),
                          std::min(area.right, plan.rect.right), std::min(area.bottom, plan.rect.bottom)};
  // Edges that only touch do not overlap: an area ending at 40 beside a frame starting at 40 gives
  // left 40 and right 40, and nothing is drawn.
  if (overlap.right <= overlap.left || overlap.bottom <= overlap.top) return 0;
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc != nullptr) {
    // All steps are played, but the clip lets through only the overlap less the kept area. SaveDC
    // comes first so that RestoreDC can take the narrowed clip off again.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, overlap.left, overlap.top, overlap.right, overlap.bottom);
    if (kept.right > kept.left && kept.bottom > kept.top) {
      ExcludeClipRect(dc, kept.left, kept.top, kept.right, kept.bottom);
    }
    {
      // The inner block ends the objects' life before RestoreDC, so the set-up is undone in
      // reverse order.
      KeptDrawingObjects objects(dc);
      for (const FrameStep& step : plan.steps) draw_step(dc, objects, step);
    }
    RestoreDC(dc, saved);
  }
  release_window_dc(took);
  return 0;
}

}  // namespace wdx
