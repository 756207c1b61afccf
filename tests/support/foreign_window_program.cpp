// A program of the tests' own that shows one window for another process to take in: titled by
// its first argument, filled with one colour, and ready once the event its second argument names
// is set. It runs until it is ended.
#include <windows.h>

#include <cstdlib>

namespace {

constexpr char kClassName[] = "WdxForeignWindow";
constexpr COLORREF kInk = RGB(0xE0, 0x20, 0xE0);

LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      HBRUSH brush = CreateSolidBrush(kInk);
      FillRect(dc, &paint.rcPaint, brush);
      DeleteObject(brush);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  WNDCLASSA type{};
  type.lpfnWndProc = procedure;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = kClassName;
  if (RegisterClassA(&type) == 0) return 3;
  HWND window = CreateWindowExA(0, kClassName, argv[1], WS_POPUP, 0, 0, 100, 40, nullptr, nullptr,
                                type.hInstance, nullptr);
  // Hidden until taken in, so that it covers no other test's window meanwhile.
  if (window == nullptr) return 4;
  HANDLE ready = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
  if (ready != nullptr) {
    SetEvent(ready);
    CloseHandle(ready);
  }
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  return 0;
}
