/*
 * Puts real windows behind window records for the window-layer tests. The fixture resets the
 * shared layer and converse state around a test; in between, open_real opens a record through
 * dispatch, creates a window, writes its handle into the record and makes that record current.
 * Windows made this way are kept in windows_, so that TearDown can destroy them and empty the
 * message queue before the state is reset again.
 */
#include "tests/runtime/window/panel_window_test_support.h"

#include <gtest/gtest.h>

#include "runtime/model/converse_state.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/panel_window_procedure.h"
#include "runtime/window/window_layer_state.h"

namespace wdx::test {

namespace {

constexpr std::int16_t kOpenWindow = 0;

// The static local registers on the first call and keeps the result, because RegisterClassA fails
// for a class name that is already registered. A failure is kept too and is not tried again.
bool register_class() {
  static const bool registered = [] {
    WNDCLASSA window_class{};
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = panel_window_procedure;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.lpszClassName = panel_test_class();
    return RegisterClassA(&window_class) != 0;
  }();
  return registered;
}

// Takes the messages of the whole thread, not of one window. WM_QUIT is dropped, so a quit posted
// during one test cannot end a message loop in the next.
void drain_queue() {
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) continue;
    DispatchMessageA(&message);
  }
}

}  // namespace

const char* panel_test_class() { return "WDXTESTPANEL"; }

bool register_panel_test_class() { return register_class(); }

HWND create_test_window(const std::string& title, bool visible) {
  return CreateWindowExA(0, panel_test_class(), title.c_str(), WS_OVERLAPPEDWINDOW | (visible ? WS_VISIBLE : 0), 10,
                         10, 200, 120, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

void attach_window(const std::string& record_name, HWND window) {
  const auto bytes = name8(record_name);
  // The record must exist already, since the offset is added without a null test; open_real opens
  // it first.
  std::uint8_t* fixed = window_record_by_name(bytes.data()) + window_record::kFixedOffset;
  const auto value = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
  // The handle is widened to 64 bits and stored in halves: 0x0000000100020304 goes in as
  // 0x00020304 low and 1 high.
  window_fixed::HandleLow::put(fixed, static_cast<std::uint32_t>(value));
  window_fixed::HandleHigh::put(fixed, static_cast<std::uint32_t>(value >> 32));
}

void PanelWindowTest::SetUp() {
  FreshRuntime::SetUp();
  ASSERT_TRUE(register_class());
  window_layer_state().context_stack = ContextStack{};
  window_layer_state().converse_wait = ConverseWaitState{};
  converse_state() = ConverseState{};
}

void PanelWindowTest::TearDown() {
  // The pointer leads into names_, which dies with the fixture, so the shared context must let go
  // of it here.
  runtime_context().converse.names = nullptr;
  runtime_context().converse.names_length = 0;
  for (HWND window : windows_) {
    // A test may have closed the window already, or its owner may have taken it down.
    if (IsWindow(window)) DestroyWindow(window);
  }
  drain_queue();
  window_layer_state().context_stack = ContextStack{};
  window_layer_state().converse_wait = ConverseWaitState{};
  FreshRuntime::TearDown();
}

HWND PanelWindowTest::open_real(const std::string& name, const std::string& panel, std::int16_t owner, bool visible) {
  WindowSpec spec;
  spec.name = name;
  spec.panel = panel;
  spec.owner = owner;
  std::vector<std::uint8_t> block = window_block(spec);
  EXPECT_EQ(dispatch(kOpenWindow, block), 0);
  HWND window = create_test_window(name, visible);
  EXPECT_NE(window, nullptr);
  windows_.push_back(window);
  attach_window(name, window);
  select(name);
  return window;
}

void PanelWindowTest::select(const std::string& name) {
  const auto bytes = name8(name);
  ASSERT_NE(find_window_by_name(bytes.data()), 0) << name;
}

void PanelWindowTest::bind_names(std::uint8_t wait_mode, std::uint8_t seconds, std::uint8_t nested) {
  // Calling again overwrites the same bytes. names_ must not be resized afterwards, because the
  // context keeps its data pointer.
  names_[102] = wait_mode;
  names_[105] = seconds;
  names_[98] = nested;
  runtime_context().converse.names = names_.data();
  runtime_context().converse.names_length = static_cast<std::uint16_t>(names_.size());
}

ConverseWaitState& PanelWindowTest::cells() { return window_layer_state().converse_wait; }

}  // namespace wdx::test
