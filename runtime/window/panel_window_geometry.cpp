/*
 * Works out a panel window's styles, position and client size by arithmetic alone, keeping no
 * state between calls. Styles come in two steps: initial_window_styles derives them from the type
 * letter and flags, and final_window_styles takes that result and adds what depends on having an
 * owner. plan_client_area chooses the scroll bars, turns their pixels into lost cells, and
 * converts the remaining cells to pixels through the slots.
 */
#include "runtime/window/panel_window_geometry.h"

namespace wdx {

namespace {

constexpr std::int16_t kCentreOnScreen = -9999;
constexpr std::int16_t kCentreInOwner = -9998;
constexpr std::int32_t kRowUnit = 4;     // pixels per window row
constexpr std::int32_t kColumnUnit = 2;  // pixels per window column
constexpr std::uint8_t kNoScrolling = 'n';
constexpr std::uint8_t kPaged = 'm';

bool one_of(std::uint8_t c, const char* letters) {
  for (; *letters != 0; ++letters) {
    if (c == static_cast<std::uint8_t>(*letters)) return true;
  }
  return false;
}

}  // namespace

// Type 0 is judged by its rows, menu before title; a letter in none of the lists gets the
// overlapped style.
std::uint32_t window_style_for_type(const WindowShape& shape) {
  if (shape.type == 0) {
    if (shape.menu_rows != 0) return kOverlappedStyle;
    return shape.title_rows != 0 ? kCaptionStyle : kBorderStyle;
  }
  if (one_of(shape.type, "pt")) return kBorderStyle;
  if (one_of(shape.type, "dof")) return kCaptionStyle;
  if (one_of(shape.type, "nsevh")) return 0;
  return kOverlappedStyle;
}

bool is_resizable_style(std::uint32_t style, const WindowShape& shape) {
  // The match is exact, so the style has to be passed before scroll-bar or child bits are added.
  if (style != kOverlappedStyle && style != 0) return false;
  if (shape.type == 's' && !shape.parent_frame) return false;
  return shape.type != 'e';
}

WindowStyles initial_window_styles(const WindowShape& shape) {
  WindowStyles styles;
  if ((shape.flags36 & 0x01) != 0) styles.ex_style |= kContextHelpExStyle;
  if (shape.type == 's') styles.ex_style |= kClientEdgeExStyle;
  if (shape.type == 'e') styles.ex_style |= kModalFrameExStyle;
  styles.style = window_style_for_type(shape);
  // Any extended style rules the bars out: a type 'n' window gets them with flags36 0 but not with
  // 0x01.
  if (is_resizable_style(styles.style, shape) && styles.ex_style == 0) styles.style |= kScrollBarStyles;
  styles.splitter_class = shape.type == 'v' || shape.type == 'h';
  return styles;
}

WindowStyles final_window_styles(WindowStyles styles, const WindowShape& shape, bool owned, bool clip_siblings) {
  // Without the scroll-bar bits the style compares equal to its type's style again: 0x00300000
  // becomes 0, so an unowned window with it becomes a pop-up.
  const std::uint32_t base = styles.style & ~kScrollBarStyles;
  if (owned) {
    styles.style |= clip_siblings ? kChildStyles : kChildStyles & ~kClipSiblingsStyle;
  } else if (base == kBorderStyle || base == 0) {
    styles.style |= kPopupStyle;
  }
  if (base == kCaptionStyle) styles.ex_style |= shape.type == 'f' ? kToolWindowExStyle : kDialogModalFrameExStyle;
  if ((shape.flags36 & 0x02) != 0) styles.style |= kClipChildrenStyle;
  return styles;
}

std::uint32_t adjust_ex_style(std::uint32_t style, std::uint8_t type) {
  // The mask drops the child, pop-up and clipping bits, so 0x44C80000 is still recognised as the
  // caption style.
  const std::uint32_t base = style & 0x00FF0000;
  if (base == kCaptionStyle) return type == 'f' ? kToolWindowExStyle : kDialogModalFrameExStyle;
  if (base == 0 && type == 's') return kClientEdgeExStyle;
  if (base == 0 && type == 'e') return kModalFrameExStyle;
  return 0;
}

std::int32_t columns_for_pixels(const CellMetrics& cell, const CellConversionSlots& slots, std::int32_t pixels) {
  if (cell.width8 <= 0) return 0;
  // With width8 at 64, a 17-pixel bar gives 136 / 64 = 2 columns, raised to 3 unless the slots
  // turn 2 into exactly 17 pixels.
  std::int32_t columns = pixels * 8 / cell.width8;
  if (slots.columns(columns) != pixels) ++columns;
  return columns;
}
std::int32_t rows_for_pixels(const CellMetrics& cell, const CellConversionSlots& slots, std::int32_t pixels) {
  if (cell.height16 <= 0) return 0;
  std::int32_t rows = pixels * 16 / cell.height16;
  if (slots.rows(rows) != pixels) ++rows;
  return rows;
}

PixelPoint window_origin(std::int16_t row, std::int16_t column, bool pixel_positions) {
  // Both values must hold the same marker; a lone -9999 is taken as an ordinary position. Row 10,
  // column 30 gives x 60, y 40, or x 30, y 10 with pixel_positions.
  const bool centred = (row == kCentreOnScreen && column == kCentreOnScreen) ||
                       (row == kCentreInOwner && column == kCentreInOwner);
  if (centred) return {};
  return {column * (pixel_positions ? 1 : kColumnUnit), row * (pixel_positions ? 1 : kRowUnit)};
}

ClientPlan plan_client_area(const SizeRequest& request, const CellMetrics& cell, const CellConversionSlots& slots) {
  ClientPlan plan;
  std::int32_t rows_lost = 0;
  std::int32_t columns_lost = 0;
  if (request.resizable && request.bars_allowed) {
    // Both bars are decided from the requested counts, so the cells one bar takes never bring in
    // the other. Paged mode has a vertical bar even when the rows fit.
    plan.horizontal_bar = !request.keep_horizontal && request.visible_columns < request.panel_columns &&
                          request.scroll_mode != kNoScrolling;
    plan.vertical_bar = (request.visible_rows < request.panel_rows && request.scroll_mode != kNoScrolling) ||
                        request.scroll_mode == kPaged;
    if (plan.horizontal_bar) rows_lost = rows_for_pixels(cell, slots, request.bar_height);
    if (plan.vertical_bar) columns_lost = columns_for_pixels(cell, slots, request.bar_width);
  }
  plan.centre_on_screen = request.row == kCentreOnScreen && request.column == kCentreOnScreen;
  plan.centre_in_owner = request.row == kCentreInOwner && request.column == kCentreInOwner;
  const PixelPoint origin = window_origin(request.row, request.column, request.pixel_positions);
  plan.top = origin.y;
  plan.left = origin.x;
  // A horizontal bar costs rows, a vertical one columns, and the bar's own pixels are added back
  // below: 80 columns less 3 for a 17-pixel bar give the pixels of 77 columns plus 17.
  plan.height = slots.rows(request.visible_rows - rows_lost);
  plan.width = slots.columns(request.visible_columns - columns_lost);
  if (plan.horizontal_bar) plan.height += request.bar_height;
  if (plan.vertical_bar) plan.width += request.bar_width;
  return plan;
}

PixelRect cell_rect(const CellConversionSlots& slots, std::int32_t row, std::int32_t column, std::int32_t width_tenths,
                    std::int32_t height_tenths) {
  PixelRect rect;
  rect.left = slots.columns(column);
  rect.top = slots.rows(row);
  rect.width = slots.tenth_columns(width_tenths);
  rect.height = slots.tenth_rows(height_tenths);
  return rect;
}

}  // namespace wdx
