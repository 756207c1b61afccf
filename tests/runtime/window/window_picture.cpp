/*
 * Finds a runtime window by its record name and copies its client area into memory, so that tests
 * can examine colours after the window has changed or gone. The constructor takes the copy once,
 * through a memory bitmap, and at, count_not and save work from that copy alone. Pixels lie row by
 * row from the top, width_ to a row, each a 32-bit word with blue in its low byte.
 */
#include "tests/runtime/window/window_picture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/model/window_pool.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace wdx::test {

HWND window_of(const std::string& name) {
  const auto bytes = name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  // The record keeps the handle as two halves. Each is widened before use, because shifting a
  // 32-bit value by 32 is undefined.
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

WindowPicture::WindowPicture(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  width_ = client.right;
  height_ = client.bottom;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  HDC dc = GetDC(window);
  HDC memory = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, width_, height_);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width_, height_, dc, 0, 0, SRCCOPY);
  // GetDIBits requires that the bitmap is not selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width_;
  // A negative height asks for rows from the top down, which lets at() index by y directly.
  info.bmiHeader.biHeight = -height_;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(height_), pixels_.data(), &info, DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, dc);
}

COLORREF WindowPicture::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  const std::uint32_t bgr =
      pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
  // COLORREF keeps red in the low byte, the reverse of the stored word: 0x00FF8000 becomes
  // RGB(255, 128, 0), which is 0x000080FF.
  return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

int WindowPicture::count_not(COLORREF colour, int left, int top, int right, int bottom) const {
  int count = 0;
  // The right and bottom edges are exclusive, and a rectangle wholly outside the picture counts 0.
  for (int y = std::max(top, 0); y < std::min(bottom, height_); ++y) {
    for (int x = std::max(left, 0); x < std::min(right, width_); ++x) count += at(x, y) != colour ? 1 : 0;
  }
  return count;
}

void WindowPicture::save(const std::string& name) const {
  const char* folder = std::getenv("WDX_TEST_SHOTS");
  if (folder == nullptr || folder[0] == 0) return;
  BITMAPFILEHEADER file_header{};
  BITMAPINFOHEADER header{};
  header.biSize = sizeof header;
  header.biWidth = width_;
  header.biHeight = -height_;
  header.biPlanes = 1;
  header.biBitCount = 32;
  file_header.bfType = 0x4D42;
  file_header.bfOffBits = sizeof file_header + sizeof header;
  // Rows of 32-bit pixels need no padding, so the image takes exactly four bytes a pixel.
  file_header.bfSize = file_header.bfOffBits + static_cast<DWORD>(pixels_.size() * 4);
  const std::string path = std::string(folder) + "\\" + name + ".bmp";
  // Inverting ink inverts the unused fourth byte too, which viewers would read as alpha.
  std::vector<std::uint32_t> opaque(pixels_);
  for (std::uint32_t& pixel : opaque) pixel &= 0x00FFFFFFu;
  if (std::FILE* file = std::fopen(path.c_str(), "wb"); file != nullptr) {
    std::fwrite(&file_header, sizeof file_header, 1, file);
    std::fwrite(&header, sizeof header, 1, file);
    std::fwrite(opaque.data(), 4, opaque.size(), file);
    std::fclose(file);
  }
}

std::string hex(COLORREF colour) {
  char text[16];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

}  // namespace wdx::test
