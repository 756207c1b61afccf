// print-window (132) on the bench's PDF printer under Wine, the print dialog answered by a
// watcher thread. Each page printed is named on standard output ("printed-page: file width
// height colour"); tools/check-printed-pages.sh then checks that it is one page whose picture
// has the window's proportions and colour. A print that must print nothing is followed by a
// print that must: the queue prints in order, so when that page is there an earlier one would
// have been too.
#include <windows.h>
#include <winspool.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "runtime/model/window_pool.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/print_screen.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

using test::dispatch;
using test::window_of;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kSetCurrentPanel = 18, kTerminate = 16, kPrintWindow = 132;
constexpr COLORREF kPrintedRed = RGB(255, 0, 0);
constexpr COLORREF kCurrentBlue = RGB(0, 0, 255);
constexpr unsigned kPageWaitMs = 120000;

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

// The bench's folder of printed PDFs, as Wine sees the Unix folder.
std::string printed_folder() {
  std::string folder = "Z:" + environment("WDX_TEST_PRINTED");
  std::replace(folder.begin(), folder.end(), '/', '\\');
  return folder;
}

std::set<std::string> printed_files() {
  std::set<std::string> files;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((printed_folder() + "\\*.pdf").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return files;
  do files.insert(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return files;
}

// A PDF is written out when its trailer is there.
bool complete_pdf(const std::string& name) {
  std::ifstream file(printed_folder() + "\\" + name, std::ios::binary | std::ios::ate);
  const std::streamoff size = file.tellg();
  if (!file || size <= 0) return false;
  const std::streamoff tail = std::min<std::streamoff>(size, 64);
  std::string bytes(static_cast<std::size_t>(tail), '\0');
  file.seekg(size - tail);
  file.read(bytes.data(), tail);
  const std::size_t end = bytes.find_last_not_of("\r\n ");
  return end != std::string::npos && end >= 4 && bytes.compare(end - 4, 5, "%%EOF") == 0;
}

// Waiting with windows that answer: a program that sends a message to every window (as other
// tests running beside this one do) would wait for them otherwise.
void pump_messages_for(unsigned milliseconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  for (auto now = std::chrono::steady_clock::now(); now < until; now = std::chrono::steady_clock::now()) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - now).count();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
}

// The PDFs that appeared since `before`, once the first of them is complete (or the wait ran out).
std::vector<std::string> wait_for_new_pages(const std::set<std::string>& before) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kPageWaitMs);
  std::vector<std::string> fresh;
  while (std::chrono::steady_clock::now() < deadline) {
    fresh.clear();
    for (const std::string& file : printed_files()) {
      if (!before.count(file)) fresh.push_back(file);
    }
    if (!fresh.empty() && std::all_of(fresh.begin(), fresh.end(), complete_pdf)) return fresh;
    pump_messages_for(200);
  }
  return fresh;
}

// "-" for no colour to check.
std::string colour_text(COLORREF colour) {
  if (colour == CLR_INVALID) return "-";
  char text[8];
  std::snprintf(text, sizeof text, "%02x%02x%02x", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return text;
}

void report_page(const std::string& file, long width, long height, COLORREF colour) {
  std::printf("printed-page: %s %ld %ld %s\n", file.c_str(), width, height, colour_text(colour).c_str());
  std::fflush(stdout);
}

void report_page(const std::string& file, HWND window, COLORREF colour) {
  RECT bounds{};
  GetWindowRect(window, &bounds);
  report_page(file, bounds.right - bounds.left, bounds.bottom - bounds.top, colour);
}

std::vector<std::string> printer_names() {
  DWORD needed = 0, count = 0;
  EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  std::vector<std::string> names;
  if (needed == 0 || !EnumPrintersA(PRINTER_ENUM_LOCAL, nullptr, 2, buffer.data(), needed, &needed, &count)) {
    return names;
  }
  const auto* printers = reinterpret_cast<const PRINTER_INFO_2A*>(buffer.data());
  for (DWORD i = 0; i < count; ++i) names.emplace_back(printers[i].pPrinterName);
  return names;
}

class PrintWindow : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    const std::string queue = environment("WDX_TEST_PRINTER");
    ASSERT_FALSE(queue.empty()) << "the bench's printer is not running (tools/testbench.sh printer)";
    const std::vector<std::string> names = printer_names();
    ASSERT_NE(std::find(names.begin(), names.end(), queue), names.end()) << "Wine does not list " << queue;
    char standard[256] = {};
    DWORD size = sizeof standard;
    ASSERT_TRUE(GetDefaultPrinterA(standard, &size));
    ASSERT_EQ(std::string(standard), queue) << "Wine's default printer";
    // Far apart, so that the dialog (centred on the current window) covers neither the other.
    printed_ = open("PRINTED", 60, 10, 640, 560, kPrintedRed);
    current_ = open("CURRENT", 12, 16, 0, 0, kCurrentBlue);
    current_id_ = current_window_id();
    ASSERT_NE(printed_, nullptr);
    ASSERT_NE(current_, nullptr);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // A shown window at a screen place, its client area filled with one colour; it is current.
  HWND open(const std::string& name, std::int16_t columns, std::int16_t rows, int x, int y, COLORREF colour) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = columns;
    spec.rows = rows;
    spec.show = 0;
    spec.title = name;
    std::vector<std::uint8_t> block = test::window_block(spec);
    if (dispatch(kOpenWindow, block) != 0) return nullptr;
    HWND window = window_of(name);
    if (window == nullptr) return nullptr;
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    test::PanelSpec panel;
    panel.name = name;
    panel.width = columns;
    panel.height = rows;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    std::vector<std::uint8_t> select = test::name_block(name);
    if (dispatch(kPutPanel, put) != 0 || dispatch(kSetCurrentPanel, select) != 0) return nullptr;
    show_panel();  // shown now, so that printing does not paint it again over the colour
    fill(window, colour);
    return window;
  }
  static void fill(HWND window, COLORREF colour) {
    UpdateWindow(window);
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
  }
  std::int16_t print_window(const std::string& name) {
    std::vector<std::uint8_t> block = test::name_block(name);
    return dispatch(kPrintWindow, block);
  }
  HWND printed_ = nullptr, current_ = nullptr;
  std::int16_t current_id_ = 0;
};

struct PrintedCase {
  const char* what;
  std::vector<std::uint8_t> name;  // the 8 bytes of the block
  bool current_proportions;        // the page takes the current window's proportions
  bool coloured;                   // the page is mostly the printed window's colour
  bool no_current_window = false;  // then the screen's own proportions
};

void PrintTo(const PrintedCase& c, std::ostream* out) { *out << c.what; }

class PrintWindowPrinted : public PrintWindow, public testing::WithParamInterface<PrintedCase> {};

// A named window gives the picture its own proportions, not the current window's; the screen
// takes the current window's, or its own without one. A tall window spans the page's height
// instead of running off it.
TEST_P(PrintWindowPrinted, PrintsOnePageThroughTheDialog) {
  const PrintedCase& c = GetParam();
  const std::set<std::string> before = printed_files();
  std::vector<std::uint8_t> block(2, 0);
  block.insert(block.end(), c.name.begin(), c.name.end());
  if (c.no_current_window) {
    select_window_record(nullptr);
    current_id_ = 0;
  }
  std::vector<test::SeenBox> dialogs;
  {
    test::MessageBoxWatcher watcher(IDOK);
    EXPECT_EQ(dispatch(kPrintWindow, block), 0) << c.what;
    dialogs = watcher.seen();
  }
  ASSERT_EQ(dialogs.size(), 1u) << "the print dialog";
  const std::vector<std::string> pages = wait_for_new_pages(before);
  ASSERT_EQ(pages.size(), 1u) << "no complete PDF in " << printed_folder();
  EXPECT_EQ(pages[0].rfind("tq9m", 0), 0u) << pages[0];
  const COLORREF colour = c.coloured ? kPrintedRed : CLR_INVALID;
  if (c.no_current_window) {
    report_page(pages[0], GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), colour);
  } else {
    report_page(pages[0], c.current_proportions ? current_ : printed_, colour);
  }
  EXPECT_EQ(current_window_id(), current_id_) << "the current window stays current";
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

INSTANTIATE_TEST_SUITE_P(Cases, PrintWindowPrinted,
                         testing::Values(PrintedCase{"a named window", bytes_of("PRINTED "), false, true},
                                         PrintedCase{"a name ending at a NUL", bytes_of(std::string("PRINTED\0", 8)),
                                                     false, true},
                                         PrintedCase{"the screen", std::vector<std::uint8_t>(8, 0), true, false},
                                         PrintedCase{"the screen without a current window",
                                                     std::vector<std::uint8_t>(8, 0), false, false, true}));

struct NothingCase {
  const char* what;
  const char* name;
  int button;
  std::size_t dialogs;
};

void PrintTo(const NothingCase& c, std::ostream* out) { *out << c.what; }

class PrintWindowNothing : public PrintWindow, public testing::WithParamInterface<NothingCase> {};

TEST_P(PrintWindowNothing, PrintsNothingAndThePrinterPrintsWhatFollows) {
  const NothingCase& c = GetParam();
  const std::set<std::string> before = printed_files();
  {
    test::MessageBoxWatcher watcher(c.button);
    EXPECT_EQ(print_window(c.name), 0) << c.what;
    EXPECT_EQ(watcher.seen().size(), c.dialogs) << c.what;
  }
  {
    test::MessageBoxWatcher watcher(IDOK);
    EXPECT_EQ(print_current_window(), 0);
    ASSERT_EQ(watcher.seen().size(), 1u) << "the print dialog of the current window";
  }
  const std::vector<std::string> pages = wait_for_new_pages(before);
  ASSERT_EQ(pages.size(), 1u) << c.what;
  report_page(pages[0], current_, kCurrentBlue);
}

INSTANTIATE_TEST_SUITE_P(Cases, PrintWindowNothing,
                         testing::Values(NothingCase{"cancelled dialog", "PRINTED", IDCANCEL, 1},
                                         NothingCase{"a name no window has", "NOSUCH", IDOK, 0}));

}  // namespace
}  // namespace wdx
