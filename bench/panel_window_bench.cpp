// Timing of a panel window's life through the runtime: open-window, load-panel and
// display-panel of a 200-field panel, close-window; against the plain window-system calls
// that make the same windows (a top-level window and an EDIT control per field) and destroy
// them, in the same run. The windows are hidden on both sides, so no display server round
// trip of mapping a window is measured. Prints both times per round and their ratio
// (target: at most 1.3).
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/entry/runtime_start.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace {

constexpr int kFields = 200;
constexpr int kRounds = 20;
constexpr int kPasses = 5;
constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kCloseWindow = 12, kTerminate = 16,
                       kAddMemoryPanel = 128;
constexpr int kCellWidth = 8, kCellHeight = 16;

double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "panel_window_bench: %s\n", what);
  std::exit(1);
}

std::int16_t call(std::int16_t code, std::uint8_t* block) {
  std::uint8_t code_block[2];
  wdx::put_i16le(code_block, code);
  return wdx::api_dispatch(code_block, block);
}

wdx::test::FieldSpec field_at(int n) {
  wdx::test::FieldSpec field;
  field.number = static_cast<std::int16_t>(n + 1);
  field.row = static_cast<std::int16_t>(n / 4);
  field.column = static_cast<std::int16_t>((n % 4) * 20);
  field.width = 150;
  return field;
}

std::vector<std::uint8_t> memory_panel() {
  wdx::test::PanelSpec spec;
  spec.name = "BENCH";
  spec.width = 80;
  spec.height = 50;
  for (int n = 0; n < kFields; ++n) spec.fields.push_back(field_at(n));
  const std::vector<std::uint8_t> image = wdx::test::panel_image(spec);
  std::vector<std::uint8_t> list = wdx::test::memory_list({{"BENCH", image}});
  return list;
}

std::vector<std::uint8_t> window_block() {
  std::vector<std::uint8_t> block(180, 0);
  wdx::put_u16le(block.data() + 2, 10);
  wdx::put_u16le(block.data() + 4, 50);
  wdx::put_u16le(block.data() + 6, 38);
  wdx::put_u16le(block.data() + 8, 80);
  std::uint8_t* fixed = block.data() + 12;
  wdx::put_i16le(fixed + 8, 80);
  wdx::put_i16le(fixed + 10, 50);
  wdx::put_i16le(fixed + 26, 1);  // a menu row: an overlapped window
  wdx::put_i16le(fixed + 32, kCellWidth);
  wdx::put_i16le(fixed + 34, kCellHeight);
  std::uint8_t* options = block.data() + 62;
  std::memcpy(options, "BENCHWIN", 8);
  std::memset(options + 8, ' ', 16);
  options[29] = 'x';  // hidden
  return block;
}

// The panel is supplied in memory for each window, as a program that keeps its panels in
// memory does.
void runtime_round(const std::vector<std::uint8_t>& window, const std::vector<std::uint8_t>& panel) {
  std::vector<std::uint8_t> open = window;
  if (call(kOpenWindow, open.data()) != 0) fail("open-window refused");
  std::vector<std::uint8_t> list = panel;
  if (call(kAddMemoryPanel, list.data()) != 0) fail("add-memory-panel refused");
  std::uint8_t load[10] = {};
  std::memcpy(load + 2, "BENCH   ", 8);
  if (const int answer = call(kLoadPanel, load); answer != 0) {
    std::fprintf(stderr, "load-panel answered %d\n", answer);
    fail("load-panel refused");
  }
  std::uint8_t none[2] = {};
  if (call(kDisplayPanel, none) != 0) fail("display-panel refused");
  if (call(kCloseWindow, none) != 0) fail("close-window refused");
}

LRESULT CALLBACK plain_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcA(window, message, wparam, lparam);
}

void plain_round(HINSTANCE instance) {
  RECT rect{0, 0, 80 * kCellWidth, 50 * kCellHeight};
  AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, TRUE, 0);
  HWND window = CreateWindowExA(0, "WDXBENCHPLAIN", "", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                instance, nullptr);
  if (window == nullptr) fail("plain window refused");
  HMENU menu = CreateMenu();
  SetMenu(window, menu);
  ShowScrollBar(window, SB_BOTH, FALSE);
  MoveWindow(window, 0, 0, rect.right - rect.left, rect.bottom - rect.top, TRUE);
  for (int n = 0; n < kFields; ++n) {
    const wdx::test::FieldSpec field = field_at(n);
    // The fields are system entries: the runtime makes them as EDIT controls in a font.
    HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, field.column * kCellWidth,
                                field.row * kCellHeight, field.width * kCellWidth / 10, kCellHeight, window,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(1001 + n)), instance, nullptr);
    SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  }
  UpdateWindow(window);
  SetMenu(window, nullptr);
  DestroyMenu(menu);
  DestroyWindow(window);
}

}  // namespace

int main() {
  wdx::install_runtime_layers();
  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA plain{};
  plain.style = CS_DBLCLKS;
  plain.lpfnWndProc = plain_procedure;
  plain.hInstance = instance;
  plain.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  plain.lpszClassName = "WDXBENCHPLAIN";
  if (RegisterClassA(&plain) == 0) fail("plain class refused");
  const std::vector<std::uint8_t> panel = memory_panel();
  const std::vector<std::uint8_t> window = window_block();
  runtime_round(window, panel);
  plain_round(instance);

  double best_runtime = 1e300;
  double best_plain = 1e300;
  for (int pass = 0; pass < kPasses; ++pass) {
    double start = now_us();
    for (int round = 0; round < kRounds; ++round) runtime_round(window, panel);
    best_runtime = std::min(best_runtime, (now_us() - start) / kRounds);
    start = now_us();
    for (int round = 0; round < kRounds; ++round) plain_round(instance);
    best_plain = std::min(best_plain, (now_us() - start) / kRounds);
  }
  std::uint8_t none[2] = {};
  call(kTerminate, none);
  std::printf("panel window with %d fields: runtime %.0f us, plain calls %.0f us, ratio %.2f (target <= 1.30)\n",
              kFields, best_runtime, best_plain, best_runtime / best_plain);
  return 0;
}
