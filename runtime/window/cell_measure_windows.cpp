/*
 * Measures fonts and the screen through the one shared device context kept in the window layer
 * state. The measuring functions acquire that context, read from it and hand the answer of the
 * acquire back to the release. hold_desktop_dc puts the desktop's context in the same slot for a
 * longer stretch, and a true answer from it must be paired with release_desktop_dc.
 */
#include <windows.h>

#include "runtime/model/fonts_colours.h"
#include "runtime/window/cell_measure.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/stock_fonts.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

bool measure_stock_cell_font(int n, StockFontMeasure& out) {
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc == nullptr) return false;
  select_stock_font(static_cast<std::int16_t>(-n), dc);
  // The current font as drawing selects it: no extra spacing for a stock font.
  if (current_font().handle != 0) {
    SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
  }
  SetTextCharacterExtra(dc, 0);
  TEXTMETRICA metrics{};
  SIZE digits{};
  // Both figures land in locals, so the context can be given back before they are copied out; out
  // stays untouched when either reading fails.
  const bool measured = GetTextMetricsA(dc, &metrics) != 0 && GetTextExtentPoint32A(dc, "0123456789", 10, &digits) != 0;
  release_window_dc(took);
  if (!measured) return false;
  out.height = metrics.tmHeight;
  out.external_leading = metrics.tmExternalLeading;
  out.average_width = metrics.tmAveCharWidth;
  out.digits_extent = digits.cx;
  return true;
}

void screen_resolution(std::int32_t& width, std::int32_t& height) {
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  width = dc != nullptr ? GetDeviceCaps(dc, HORZRES) : 0;
  height = dc != nullptr ? GetDeviceCaps(dc, VERTRES) : 0;
  release_window_dc(took);
}

bool hold_desktop_dc() {
  PanelWindowState& state = window_layer_state().panel_windows;
  // A context already held stays in place, and false keeps the caller from releasing what it did
  // not take.
  if (state.shared_dc != nullptr) return false;
  HDC dc = GetDC(nullptr);
  if (dc == nullptr) return false;
  state.shared_dc = dc;
  state.shared_dc_window = nullptr;
  return true;
}

void release_desktop_dc() { release_window_dc(1); }

bool three_d_library_loaded() { return window_layer_state().panel_windows.system_library != nullptr; }

}  // namespace wdx
