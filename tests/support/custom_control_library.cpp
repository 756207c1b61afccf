// A stand-in for a custom-control library, of the shape the runtime expects of one: a single
// entry "_wdxvbx" of nine arguments, the second the code. Its controls are child windows that
// fill themselves with one colour, given by the first six characters of the control's data as
// "rrggbb" hex; a 'd' after them asks the runtime to pass the data again for drawing. A control
// named "NONE..." is not made; one named "FOREIGN..." takes in another process's window. It
// counts its calls for the tests, answers requests and queries in ways a test can check, and
// counts its unloading in the environment, which outlives it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char kClassName[] = "WdxTestCustomControl";
constexpr char kUnloadCounter[] = "WDX_TEST_VBX_UNLOADS";
constexpr char kForeignWindow[] = "WDX_TEST_VBX_FOREIGN";
constexpr std::intptr_t kFirstId = 1000;
constexpr int kCountedCodes = 7;   // calls[-code] for codes 0 to -6
constexpr std::size_t kQueryNameSize = 30;
constexpr std::uint8_t kConsumingQuery = 99;  // a query word whose low byte is this is taken

HINSTANCE g_instance = nullptr;
bool g_registered = false;
int g_calls[kCountedCodes] = {};
int g_creations = 0;
std::uint8_t g_settings[5] = {};
std::intptr_t g_last_message = 0;
std::intptr_t g_last_instance = 0;

COLORREF colour_of(const char* data) {
  unsigned value = 0x808080;
  if (data != nullptr && std::strlen(data) >= 6) {
    char hex[7] = {};
    std::memcpy(hex, data, 6);
    value = static_cast<unsigned>(std::strtoul(hex, nullptr, 16));
  }
  return RGB((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
}

void fill(HWND window, HDC dc) {
  RECT client;
  GetClientRect(window, &client);
  HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(window, GWLP_USERDATA)));
  FillRect(dc, &client, brush);
  DeleteObject(brush);
}

LRESULT CALLBACK control_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      fill(window, dc);
      EndPaint(window, &paint);
      return 0;
    }
    default:
      return DefWindowProcA(window, message, wparam, lparam);
  }
}

bool register_class() {
  if (g_registered) return true;
  WNDCLASSA type{};
  type.lpfnWndProc = control_procedure;
  type.hInstance = g_instance;
  type.lpszClassName = kClassName;
  type.hCursor = LoadCursor(nullptr, IDC_ARROW);
  g_registered = RegisterClassA(&type) != 0;
  return g_registered;
}

// A control named "FOREIGN..." shows the window of another process whose handle the test puts
// in the environment, as a control that hosts another program would.
void take_in_foreign_window(HWND control, int width, int height) {
  char text[32] = {};
  const DWORD got = GetEnvironmentVariableA(kForeignWindow, text, sizeof text);
  if (got == 0 || got >= sizeof text) return;
  HWND foreign = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(text, nullptr, 16)));
  if (!IsWindow(foreign)) return;
  SetWindowLongPtrA(foreign, GWL_STYLE, WS_CHILD | WS_VISIBLE);
  SetParent(foreign, control);
  MoveWindow(foreign, 0, 0, width, height, TRUE);
}

std::intptr_t create(std::intptr_t id, HWND parent, int x, int y, int width, int height, const char* name,
                     const char* data, std::intptr_t* draw_flag) {
  if (name == nullptr || std::strncmp(name, "NONE", 4) == 0 || !register_class()) return 0;
  ++g_creations;
  const COLORREF colour = colour_of(data);
  if (draw_flag != nullptr && data != nullptr && std::strlen(data) > 6 && data[6] == 'd') *draw_flag = 1;
  HWND control = GetDlgItem(parent, static_cast<int>(id));
  if (control == nullptr) {
    control = CreateWindowExA(0, kClassName, name, WS_CHILD | WS_CLIPSIBLINGS, x, y, width, height, parent,
                              reinterpret_cast<HMENU>(id), g_instance, nullptr);
  }
  if (control == nullptr) return 0;
  SetWindowLongPtrA(control, GWLP_USERDATA, static_cast<LONG_PTR>(colour));
  if (std::strncmp(name, "FOREIGN", 7) == 0) take_in_foreign_window(control, width, height);
  InvalidateRect(control, nullptr, TRUE);
  return reinterpret_cast<std::intptr_t>(control);
}

// Request blocks are parameter blocks: the answer goes into word 0, read from binary word 1.
std::uint8_t* binary_area(std::uint8_t* block) {
  std::uint16_t list = 0;
  std::memcpy(&list, block + 2, 2);
  return block + 2 + list;
}

void answer(std::uint8_t* block, std::int16_t value) { std::memcpy(block, &value, 2); }

std::intptr_t request(HWND control, std::intptr_t code, std::uint8_t* block) {
  if (block == nullptr) return 0;
  std::int16_t word1 = 0;
  std::memcpy(&word1, binary_area(block) + 2, 2);
  if (code == -2) {
    answer(block, static_cast<std::int16_t>(100 + word1));
    // A word 1 with bit 0x40 posts the panel a message for the runtime to drain.
    if ((word1 & 0x40) != 0 && control != nullptr) PostMessageA(GetParent(control), WM_NULL, 0, 0);
  } else {
    answer(block, static_cast<std::int16_t>(300 + g_creations));
  }
  return 0;
}

std::intptr_t draw(HWND control, const char* data, HDC* dc_cell) {
  if (data == nullptr) {
    // Asked to paint into a device context of the caller's (a capture).
    if (dc_cell != nullptr && *dc_cell != nullptr && IsWindow(control)) fill(control, *dc_cell);
    return 0;
  }
  if (!IsWindow(control)) return 0;
  SetWindowLongPtrA(control, GWLP_USERDATA, static_cast<LONG_PTR>(colour_of(data)));
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control);
  return 0;
}

std::intptr_t query(std::intptr_t query_word, char* name, std::uint16_t* key) {
  if (name != nullptr) {
    char text[kQueryNameSize + 1];
    std::snprintf(text, sizeof text, "VALUE %d", static_cast<int>(query_word));
    std::memset(name, ' ', kQueryNameSize);
    std::memcpy(name, text, std::strlen(text));
  }
  if (key != nullptr && *key != 0) *key = static_cast<std::uint16_t>(*key + 1000);
  return (query_word & 0xFF) == kConsumingQuery ? 1 : 0;
}

std::intptr_t unload() {
  char text[16] = {};
  const DWORD got = GetEnvironmentVariableA(kUnloadCounter, text, sizeof text);
  const int before = got > 0 && got < sizeof text ? std::atoi(text) : 0;
  std::snprintf(text, sizeof text, "%d", before + 1);
  SetEnvironmentVariableA(kUnloadCounter, text);
  if (g_registered) UnregisterClassA(kClassName, g_instance);
  g_registered = false;
  return g_creations;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) g_instance = instance;
  return TRUE;
}

extern "C" __declspec(dllexport) std::intptr_t _wdxvbx(std::intptr_t first, std::intptr_t code, std::intptr_t a3,
                                                        std::intptr_t a4, std::intptr_t a5, std::intptr_t a6,
                                                        std::intptr_t a7, std::intptr_t a8, std::intptr_t a9) {
  if (code >= kFirstId) {
    return create(code, reinterpret_cast<HWND>(first), static_cast<int>(a3), static_cast<int>(a4),
                  static_cast<int>(a5), static_cast<int>(a6), reinterpret_cast<const char*>(a7),
                  reinterpret_cast<const char*>(a8), reinterpret_cast<std::intptr_t*>(a9));
  }
  if (code > 0 || code < -6) return 0;
  ++g_calls[-code];
  switch (code) {
    case 0:
      return unload();
    case -1:
      g_last_instance = first;
      return 0;
    case -2:
    case -3:
      return request(reinterpret_cast<HWND>(first), code, reinterpret_cast<std::uint8_t*>(a8));
    case -4:
      return draw(reinterpret_cast<HWND>(first), reinterpret_cast<const char*>(a8), reinterpret_cast<HDC*>(a9));
    case -5:
      if (a7 != 0) {
        std::memcpy(g_settings, reinterpret_cast<const void*>(a7), sizeof g_settings);
      } else {
        g_last_message = a8;
      }
      return 0;
    case -6:
      return query(a3, reinterpret_cast<char*>(a8), reinterpret_cast<std::uint16_t*>(a9));
    default:
      return 0;
  }
}

// How often a code (0 to -6) was called since loading; 1 asks for the controls made.
extern "C" __declspec(dllexport) int wdx_test_vbx_calls(int code) {
  if (code == 1) return g_creations;
  return code <= 0 && code > -kCountedCodes ? g_calls[-code] : 0;
}
// The last settings record of a -5 call.
extern "C" __declspec(dllexport) void wdx_test_vbx_settings(std::uint8_t* out) {
  std::memcpy(out, g_settings, sizeof g_settings);
}
// The lParam of the last message 864 handed over, and the instance told at loading.
extern "C" __declspec(dllexport) std::intptr_t wdx_test_vbx_last_message() { return g_last_message; }
extern "C" __declspec(dllexport) std::intptr_t wdx_test_vbx_instance() { return g_last_instance; }
