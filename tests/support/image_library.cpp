// A stand-in for the optional image library, of the shape the runtime expects of one: a single
// entry "_wdximage" (operation, error flag, request record). The pictures it reads are text
// files "WDXPIC <width> <height> <rrggbb>": one colour over the whole picture. It counts the
// calls of each operation and keeps the error flag of each for the tests.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "runtime/window/image_library_request.h"

namespace {

namespace rq = wdx::image_request;

int calls[6] = {};
int error_flags[6] = {};

HBITMAP load_picture_file(const char* name, int& width, int& height) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return nullptr;
  char text[64] = {};
  const std::size_t got = std::fread(text, 1, sizeof text - 1, file);
  std::fclose(file);
  text[got] = '\0';
  unsigned colour = 0;
  if (std::sscanf(text, "WDXPIC %d %d %x", &width, &height, &colour) != 3 || width <= 0 || height <= 0 ||
      width > 4096 || height > 4096) {
    return nullptr;
  }
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HDC memory = CreateCompatibleDC(screen);
  HGDIOBJ kept = SelectObject(memory, bitmap);
  HBRUSH brush = CreateSolidBrush(RGB((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF));
  const RECT all{0, 0, width, height};
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  SelectObject(memory, kept);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return bitmap;
}

int draw(std::uint8_t* request, bool stretched) {
  HDC target = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(rq::DeviceContext::get(request)));
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(static_cast<std::uintptr_t>(rq::Bitmap::get(request)));
  if (target == nullptr || bitmap == nullptr) return 1;
  BITMAP facts{};
  GetObject(bitmap, sizeof facts, &facts);
  const int left = rq::Left::get(request), top = rq::Top::get(request);
  const int width = rq::Right::get(request) - left, height = rq::Bottom::get(request) - top;
  HDC memory = CreateCompatibleDC(target);
  HGDIOBJ kept = SelectObject(memory, bitmap);
  if (stretched) {
    StretchBlt(target, left, top, width, height, memory, 0, 0, facts.bmWidth, facts.bmHeight, SRCCOPY);
  } else {
    BitBlt(target, left, top, width < facts.bmWidth ? width : facts.bmWidth,
           height < facts.bmHeight ? height : facts.bmHeight, memory, 0, 0, SRCCOPY);
  }
  SelectObject(memory, kept);
  DeleteDC(memory);
  return 0;
}

}  // namespace

extern "C" __declspec(dllexport) int _wdximage(int operation, int error_flag, std::uint8_t* request) {
  if (request == nullptr || operation < 1 || operation > 5) return 1;
  ++calls[operation];
  error_flags[operation] = error_flag;
  switch (operation) {
    case rq::kLoad: {
      char name[rq::Name::size + 1] = {};
      std::memcpy(name, rq::Name::at(request), rq::Name::size);
      int width = 0, height = 0;
      HBITMAP bitmap = load_picture_file(name, width, height);
      if (bitmap == nullptr) return 1;
      rq::Bitmap::put(request, reinterpret_cast<std::uintptr_t>(bitmap));
      rq::Palette::put(request, 0);
      rq::Right::put(request, width);
      rq::Bottom::put(request, height);
      return 0;
    }
    case rq::kDraw:
      return draw(request, false);
    case rq::kDrawStretched:
    case rq::kDrawForPrinter:
      return draw(request, true);
    case rq::kFree:
      DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(rq::Bitmap::get(request))));
      return 0;
    default:
      return 1;
  }
}

// How often an operation was called since the library was loaded.
extern "C" __declspec(dllexport) int wdx_test_image_calls(int operation) {
  return operation >= 1 && operation <= 5 ? calls[operation] : 0;
}
// The error flag of the last call of an operation.
extern "C" __declspec(dllexport) int wdx_test_image_error_flag(int operation) {
  return operation >= 1 && operation <= 5 ? error_flags[operation] : -1;
}
