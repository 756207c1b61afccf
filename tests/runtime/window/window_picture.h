// What a test sees of a real window: the window of a record by name, and its client area as
// pixels read back through a DIB (saved as a BMP when WDX_TEST_SHOTS names a folder).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace wdx::test {

// The window handle that a window record of that name holds, or null.
HWND window_of(const std::string& name);

class WindowPicture {
 public:
  explicit WindowPicture(HWND window);
  int width() const { return width_; }
  int height() const { return height_; }
  // CLR_INVALID outside the picture.
  COLORREF at(int x, int y) const;
  // Counts the pixels of a rectangle (clipped to the picture) that differ from a colour.
  int count_not(COLORREF colour, int left, int top, int right, int bottom) const;
  void save(const std::string& name) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint32_t> pixels_;
};

std::string hex(COLORREF colour);

}  // namespace wdx::test
