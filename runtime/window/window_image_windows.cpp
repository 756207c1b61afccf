// The window image on Windows. The pixels go through a device-independent bitmap so that they
// can be stretched into any device context, a printer's included, which cannot copy from the
// screen.
#include <windows.h>

#include <cstring>
#include <vector>

#include "runtime/model/runtime_context.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/picture_aspect.h"
#include "runtime/window/print_state.h"
#include "runtime/window/printer_units.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_image.h"

namespace wdx {

namespace {

namespace op = window_options;

// Puts back the window that was current, also when it was a caller's block.
class CurrentWindowKeeper {
 public:
  CurrentWindowKeeper() : previous_(runtime_context().window), id_(current_window_id()) {}
  ~CurrentWindowKeeper() {
    if (previous_.record != nullptr && window_record_by_id(id_) == previous_.record) {
      select_window_by_id(id_);
    } else {
      runtime_context().window = previous_;
    }
  }
  CurrentWindowKeeper(const CurrentWindowKeeper&) = delete;
  CurrentWindowKeeper& operator=(const CurrentWindowKeeper&) = delete;

 private:
  CurrentWindow previous_;
  std::int16_t id_;
};

// A device context to copy from, with its size, given back when done.
struct ImageDevice {
  HDC dc = nullptr;
  HWND window = nullptr;  // null: a display context of its own
  int width = 0, height = 0;
  ~ImageDevice() {
    if (dc == nullptr) return;
    if (window != nullptr) {
      ReleaseDC(window, dc);
    } else {
      DeleteDC(dc);
    }
  }
};

bool open_desktop(ImageDevice& device) {
  device.dc = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
  if (device.dc == nullptr) return false;
  device.width = GetDeviceCaps(device.dc, HORZRES);
  device.height = GetDeviceCaps(device.dc, VERTRES);
  return true;
}

// The current window shown first when its panel is not: drawn for the screen, not into the
// device context of the caller.
void show_unless_shown() {
  const std::uint8_t* options = runtime_context().window.options;
  if (options == nullptr || op::DisplayState::get(options) == 2) return;
  const SharedDcSwap held = hold_shared_dc(nullptr);
  const std::int16_t mode = current_print_mode();
  set_print_mode(print_mode::kScreen);
  show_panel();
  set_print_mode(mode);
  restore_shared_dc(held);
}

bool open_named_window(const std::uint8_t* name, ImageDevice& device) {
  if (find_window_by_name(name) == 0) return false;
  show_unless_shown();
  HWND window = static_cast<HWND>(current_window_handle());
  if (window == nullptr || !IsWindow(window)) return false;
  RECT bounds{};
  GetWindowRect(window, &bounds);
  device.dc = GetWindowDC(window);
  if (device.dc == nullptr) return false;
  device.window = window;
  device.width = bounds.right - bounds.left;
  device.height = bounds.bottom - bounds.top;
  return true;
}

// The pixels of the device as a top-down DIB of 32 bits per pixel.
bool read_pixels(const ImageDevice& device, BITMAPINFO& info, std::vector<std::uint32_t>& pixels) {
  HDC memory = CreateCompatibleDC(device.dc);
  HBITMAP bitmap = CreateCompatibleBitmap(device.dc, device.width, device.height);
  bool read = false;
  if (memory != nullptr && bitmap != nullptr) {
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, device.width, device.height, device.dc, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    info = BITMAPINFO{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = device.width;
    info.bmiHeader.biHeight = -device.height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.assign(static_cast<std::size_t>(device.width) * static_cast<std::size_t>(device.height), 0);
    read = GetDIBits(memory, bitmap, 0, static_cast<UINT>(device.height), pixels.data(), &info, DIB_RGB_COLORS) != 0;
  }
  if (bitmap != nullptr) DeleteObject(bitmap);
  if (memory != nullptr) DeleteDC(memory);
  return read;
}

void size_rectangle(ImageRectangle& r, std::uint8_t sizing, int width, int height) {
  if (sizing == image_sizing::kPrinterSize) {
    r.right = r.left + printer_x(width);
    r.bottom = r.top + printer_y(height);
  } else if (sizing == image_sizing::kKeepAspect) {
    std::int16_t x = static_cast<std::int16_t>(r.left), y = static_cast<std::int16_t>(r.top);
    std::int16_t w = static_cast<std::int16_t>(r.right - r.left), h = static_cast<std::int16_t>(r.bottom - r.top);
    fit_to_aspect(width, height, x, y, w, h);
    r = ImageRectangle{x, y, x + w, y + h};
  }
}

}  // namespace

int draw_window_image(const std::uint8_t* name, ImageRectangle& rectangle, std::uint8_t sizing) {
  HDC target = static_cast<HDC>(shared_window_dc());
  const ImageSource source = image_source_of(name);
  const CurrentWindowKeeper keeper;
  ImageDevice device;
  const bool opened = source.desktop ? open_desktop(device) : open_named_window(source.window_name, device);
  if (!opened || device.width <= 0 || device.height <= 0) return 0;
  BITMAPINFO info{};
  std::vector<std::uint32_t> pixels;
  if (!read_pixels(device, info, pixels)) return 0;
  size_rectangle(rectangle, sizing, device.width, device.height);
  if (target == nullptr) return 0;
  StretchDIBits(target, rectangle.left, rectangle.top, rectangle.right - rectangle.left,
                rectangle.bottom - rectangle.top, 0, 0, device.width, device.height, pixels.data(), &info,
                DIB_RGB_COLORS, SRCCOPY);
  return 0;
}

}  // namespace wdx
