/*
 * Measures captions and picks or paints the looks of buttons with GDI. The measuring borrows the
 * panel window's device context for one call, and the greyed picture is composed in a memory
 * bitmap before it reaches the target. Nothing is kept between calls: what was selected is put
 * back and what was made is deleted before the return.
 */
#include "runtime/window/button_looks_windows.h"

#include <algorithm>
#include <string>

#include "runtime/model/fonts_colours.h"
#include "runtime/window/choice_control_facts.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

constexpr std::size_t kMostMeasured = 500;
constexpr int kPressed = 2;

}  // namespace

int caption_extent(const char* text, std::size_t length) {
  if (text == nullptr || length == 0) return 0;
  HWND panel = static_cast<HWND>(current_window_handle());
  HDC dc = GetDC(panel);
  if (dc == nullptr) return 0;
  HGDIOBJ previous = nullptr;
  if (current_font().handle != 0) {
    previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
  }
  std::wstring wide(kMostMeasured, L'\0');
  // A UTF-8 byte gives at most one UTF-16 unit, so 500 source bytes fit the 500 places of the wide
  // buffer.
  const int source = static_cast<int>(std::min(length, kMostMeasured));
  const int n = MultiByteToWideChar(utf8_controls() ? CP_UTF8 : CP_ACP, 0, text, source, wide.data(),
                                    static_cast<int>(kMostMeasured));
  SIZE extent{};
  if (n > 0) GetTextExtentPointW(dc, wide.data(), n, &extent);
  if (previous != nullptr) SelectObject(dc, previous);
  ReleaseDC(panel, dc);
  return extent.cx;
}

int button_pressed_state(int state, HWND window) {
  return state == 0 && window != nullptr && GetCapture() == window ? kPressed : state;
}

int draw_disabled_bitmap(HDC target, HDC source, int x, int y, int source_width, int source_height, int source_x,
                         int width, int height, bool stretch) {
  const int drawn_width = stretch ? width : source_width;
  const int drawn_height = stretch ? height : source_height;
  static const WORD kCheckerboard[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, kCheckerboard);
  HBRUSH brush = pattern != nullptr ? CreatePatternBrush(pattern) : nullptr;
  HDC memory = CreateCompatibleDC(target);
  HBITMAP picture = CreateCompatibleBitmap(target, drawn_width, drawn_height);
  const bool made = pattern != nullptr && brush != nullptr && memory != nullptr && picture != nullptr;
  if (made) {
    HGDIOBJ previous_picture = SelectObject(memory, picture);
    HGDIOBJ previous_memory_brush = SelectObject(memory, brush);
    // Clear pattern bits paint in the text colour and set bits in the background colour. A new
    // memory context has black on white, so the AND below keeps the picture at the set bits and
    // leaves black at the rest.
    PatBlt(memory, 0, 0, drawn_width, drawn_height, PATCOPY);
    if (stretch) {
      StretchBlt(memory, 0, 0, drawn_width, drawn_height, source, source_x, 0, source_width, source_height, SRCAND);
    } else {
      BitBlt(memory, 0, 0, drawn_width, drawn_height, source, source_x, 0, SRCAND);
    }
    const COLORREF text = SetTextColor(target, GetSysColor(COLOR_GRAYTEXT));
    const COLORREF background = SetBkColor(target, RGB(0, 0, 0));
    const int mode = SetBkMode(target, OPAQUE);
    HGDIOBJ previous_brush = SelectObject(target, brush);
    // Here the clear bits paint grey and the set bits black. With x and y 0, the OR that follows
    // keeps the grey and fills the black with picture pixels.
    PatBlt(target, x, y, drawn_width, drawn_height, PATCOPY);
    BitBlt(target, x, y, drawn_width, drawn_height, memory, 0, 0, SRCPAINT);
    SelectObject(target, previous_brush);
    SetBkMode(target, mode);
    SetBkColor(target, background);
    SetTextColor(target, text);
    // GDI objects must be out of a device context before they are deleted, so the brush and the
    // picture leave first.
    SelectObject(memory, previous_memory_brush);
    SelectObject(memory, previous_picture);
  }
  if (picture != nullptr) DeleteObject(picture);
  if (memory != nullptr) DeleteDC(memory);
  if (brush != nullptr) DeleteObject(brush);
  if (pattern != nullptr) DeleteObject(pattern);
  return made ? 1 : 0;
}

}  // namespace wdx
