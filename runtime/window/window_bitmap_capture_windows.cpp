// A custom control painted into a memory bitmap made like the current window's device, and its
// pixels read back in that device's own format.
#include <windows.h>

#include <cstdint>

#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_bitmap_files.h"

namespace wdx {

// The control draws into an off-screen bitmap of its own window size, which GetDIBits then copies
// into `picture`. The result depends on reading the pixels back, not on what the entry returns. On
// false, `picture` may already be partly filled.
bool paint_control_picture(std::uint64_t control_value, CustomControlEntry entry, ControlPicture& picture) {
  HWND control = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(control_value));
  if (entry == nullptr || !IsWindow(control)) return false;
  RECT box;
  GetWindowRect(control, &box);
  const int width = box.right - box.left, height = box.bottom - box.top;
  if (width <= 0 || height <= 0) return false;
  HWND window = static_cast<HWND>(current_window_handle());
  HDC window_dc = GetDC(window);
  if (window_dc == nullptr) return false;
  HDC memory = CreateCompatibleDC(window_dc);
  // Made from the window's DC because a new memory DC holds a monochrome bitmap, and a bitmap
  // compatible with that would lose the colours.
  HBITMAP bitmap = CreateCompatibleBitmap(window_dc, width, height);
  bool painted = false;
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ before = SelectObject(memory, bitmap);
    // The entry receives the address of this variable, not the DC itself.
    HDC dc_cell = memory;
    entry(static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(control)), custom_control_code::kDraw, 0, 0, 0,
          0, 0, 0, static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(&dc_cell)));
    // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out before
    // reading.
    SelectObject(memory, before);
    // The zeros matter: a bit count of 0 makes the first GetDIBits fill in only the header. The
    // colour area leaves room for a table or masks behind it.
    picture.info.assign(capture_file::kInfoSize + capture_file::kColourAreaSize, 0);
    auto* info = reinterpret_cast<BITMAPINFO*>(picture.info.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // The first call fills the header in the device's format, the second the rows.
    if (GetDIBits(window_dc, bitmap, 0, static_cast<UINT>(height), nullptr, info, DIB_RGB_COLORS) != 0) {
      const std::uint32_t row = capture_row_bytes(info->bmiHeader.biWidth, info->bmiHeader.biBitCount);
      // A negative height marks a top-down bitmap, so its size is used for the row count. At 24
      // bits, 10 pixels take 32 bytes a row, and 5 rows take 160.
      const LONG rows = info->bmiHeader.biHeight < 0 ? -info->bmiHeader.biHeight : info->bmiHeader.biHeight;
      picture.rows.assign(static_cast<std::size_t>(row) * static_cast<std::size_t>(rows), 0);
      painted = row != 0 && GetDIBits(window_dc, bitmap, 0, static_cast<UINT>(rows), picture.rows.data(), info,
                                      DIB_RGB_COLORS) == rows;
    }
  }
  // Reached on success and failure alike, with a check for each object since either may not have
  // been created.
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  ReleaseDC(window, window_dc);
  return painted;
}

}  // namespace wdx
