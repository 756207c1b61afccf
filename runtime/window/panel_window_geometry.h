// The arithmetic of a panel window, free of the window system: its style and extended style
// from the window type, the scroll-bar cost in cells and the placing of its client area. The
// window seam measures the system and applies the answers; the native build tests them.
#pragma once

#include <cstdint>

#include "runtime/window/cell_metrics.h"

namespace wdx {

// Window styles with the window system's values.
inline constexpr std::uint32_t kOverlappedStyle = 0x00CF0000;  // caption, system menu, frame, boxes
inline constexpr std::uint32_t kCaptionStyle = 0x00C80000;     // caption and system menu
inline constexpr std::uint32_t kBorderStyle = 0x00800000;
inline constexpr std::uint32_t kScrollBarStyles = 0x00300000;
inline constexpr std::uint32_t kChildStyles = 0x44000000;  // child, clip siblings
inline constexpr std::uint32_t kClipSiblingsStyle = 0x04000000;
inline constexpr std::uint32_t kPopupStyle = 0x80000000;
inline constexpr std::uint32_t kClipChildrenStyle = 0x02000000;
inline constexpr std::uint32_t kContextHelpExStyle = 0x400;
inline constexpr std::uint32_t kClientEdgeExStyle = 0x200;
inline constexpr std::uint32_t kModalFrameExStyle = 0x101;
inline constexpr std::uint32_t kToolWindowExStyle = 0x180;
inline constexpr std::uint32_t kDialogModalFrameExStyle = 0x1;

// What the style rules read of a window record.
struct WindowShape {
  std::uint8_t type = 0;       // options byte 25
  std::int16_t menu_rows = 0;  // fixed word 13
  std::int16_t title_rows = 0;
  bool parent_frame = false;  // fixed word 18 non-zero
  std::uint8_t flags36 = 0;
};

std::uint32_t window_style_for_type(const WindowShape& shape);
bool is_resizable_style(std::uint32_t style, const WindowShape& shape);

// Style, extended style and class of a new window before its parent is chosen.
struct WindowStyles {
  std::uint32_t style = 0;
  std::uint32_t ex_style = 0;
  bool splitter_class = false;
};
WindowStyles initial_window_styles(const WindowShape& shape);
// The additions once the parent is chosen: owned windows are children of their owner, unowned
// bordered or plain ones pop-ups, captioned ones a dialog frame (tool window for 'f'). Owned
// windows clip their siblings unless told otherwise.
WindowStyles final_window_styles(WindowStyles styles, const WindowShape& shape, bool owned, bool clip_siblings);
// The extended style AdjustWindowRectEx uses for a style (0: plain AdjustWindowRect).
std::uint32_t adjust_ex_style(std::uint32_t style, std::uint8_t type);

// Cells that a bar of that many pixels costs, rounded up: its pixels in whole cells of the
// sub-units, one more when those cells turned back into pixels by the slots miss the bar.
std::int32_t columns_for_pixels(const CellMetrics& cell, const CellConversionSlots& slots, std::int32_t pixels);
std::int32_t rows_for_pixels(const CellMetrics& cell, const CellConversionSlots& slots, std::int32_t pixels);

// Where a window's row and column put it, in pixels; the centring pairs (-9999 and -9998)
// put it at 0, 0, for the centring itself is done on the window's size.
struct PixelPoint {
  std::int32_t x = 0, y = 0;
};
PixelPoint window_origin(std::int16_t row, std::int16_t column, bool pixel_positions);

// A window's client area from its record, before the frame is added.
struct ClientPlan {
  bool centre_on_screen = false;
  bool centre_in_owner = false;
  bool horizontal_bar = false;
  bool vertical_bar = false;
  std::int32_t left = 0, top = 0, width = 0, height = 0;  // client pixels, bars included
};
struct SizeRequest {
  std::int16_t visible_columns = 0, visible_rows = 0, panel_columns = 0, panel_rows = 0;
  std::int16_t row = 0, column = 0;
  std::uint8_t scroll_mode = 0;
  bool resizable = false;
  bool bars_allowed = true;  // options byte 32 without 0x04 and 0x08
  bool pixel_positions = false;
  bool keep_horizontal = false;  // a re-size whose width in columns is unchanged: no new bar
  std::int32_t bar_height = 17, bar_width = 17;  // SM_CYHSCROLL, SM_CXVSCROLL
};
ClientPlan plan_client_area(const SizeRequest& request, const CellMetrics& cell, const CellConversionSlots& slots);

// The visible cells a client area of that size shows (rounded up).
std::int16_t visible_columns_of(const CellMetrics& cell, std::int32_t width);
std::int16_t visible_rows_of(const CellMetrics& cell, std::int32_t height);

// A rectangle of cells of the panel (row, column, and a size in tenths of a cell) in client
// pixels, by the slots.
struct PixelRect {
  std::int32_t left = 0, top = 0, width = 0, height = 0;
};
PixelRect cell_rect(const CellConversionSlots& slots, std::int32_t row, std::int32_t column, std::int32_t width_tenths,
                    std::int32_t height_tenths);

}  // namespace wdx
