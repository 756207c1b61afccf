// A group's title over its frame.
#include <windows.h>

#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr std::uint8_t kWindowColour = 4;

// The panel's colour, 4 standing for the window's.
std::uint8_t panel_colour() {
  const RuntimeContext& context = runtime_context();
  std::uint8_t colour = 0;
  if (context.panel.block != nullptr) colour = panel_options::ColourId::get(context.panel.block + context.panel.options);
  // Without window options the 4 itself stays; without a panel block the colour stays 0.
  if (colour == kWindowColour && context.window.options != nullptr) {
    colour = window_options::ColourId::get(context.window.options);
  }
  return colour;
}

}  // namespace

// Draws the title, or with letter 0 invalidates the place it occupied. Both paths measure and
// place the text the same way; for letter 0 the fallback letter stands in when the rectangle is
// worked out.
int draw_group_caption(std::int32_t row, std::int32_t column, const char* text, std::size_t length,
                       std::uint8_t letter, std::uint8_t fallback) {
  if (text == nullptr) return 0;
  // Blanks and NULs are padding at both ends: "  Totals " is measured and drawn as "Totals", and a
  // title of padding alone draws nothing.
  while (length > 0 && (*text == ' ' || *text == 0)) {
    ++text;
    --length;
  }
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == 0)) --length;
  if (length == 0) return 0;
  const int count = static_cast<int>(length > 32000 ? 32000 : length);
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc == nullptr) return 0;
  const int saved = SaveDC(dc);
  // The font must be selected before the text is measured, since the extent determines the
  // rectangle.
  const GdiHandle font = current_font().handle;
  if (font != 0) SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(font)));
  SIZE extent{};
  GetTextExtentPoint32A(dc, text, count, &extent);
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int32_t first_row = fixed != nullptr ? window_fixed::FirstRow::get(fixed) : 0;
  const std::int32_t first_column = fixed != nullptr ? window_fixed::FirstColumn::get(fixed) : 0;
  const FrameRect place = group_caption_rect(letter != 0 ? letter : fallback, row, column, first_row, first_column,
                                             extent.cx, extent.cy, cell_conversions());
  const RECT rect{place.left, place.top, place.right, place.bottom};
  if (letter == 0) {
    HWND window = static_cast<HWND>(window_layer_state().panel_windows.panel_window);
    // The null check matters: InvalidateRect with a null window would repaint every window. TRUE
    // has the background erased at the next paint.
    if (window != nullptr) InvalidateRect(window, &rect, TRUE);
  } else {
    const std::uint8_t colour = panel_colour();
    SetTextColor(dc, colour_rgb(colour, 'f'));
    SetBkColor(dc, colour_rgb(colour, 'b'));
    SetBkMode(dc, OPAQUE);
    // ETO_OPAQUE fills the whole rectangle with the background colour, covering the frame line
    // beneath, and ETO_CLIPPED keeps the text inside it.
    ExtTextOutA(dc, rect.left + 2, rect.top, ETO_OPAQUE | ETO_CLIPPED, &rect, text, static_cast<UINT>(count), nullptr);
  }
  // The context is shared, so the font, colours and background mode are put back before it is
  // released.
  RestoreDC(dc, saved);
  release_window_dc(took);
  return 0;
}

}  // namespace wdx
