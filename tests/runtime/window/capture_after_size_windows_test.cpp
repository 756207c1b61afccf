// A window the runtime sizes itself (its size messages are not the runtime's then) while a mouse
// capture runs in it: the capture's zone is its new client area.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/mouse_capture_state.h"
#include "runtime/window/panel_mouse_capture.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
namespace fx = window_fixed;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kTerminate = 16;

// Handles what is waiting and returns once the queue is empty. The limit of 1000 messages keeps a
// window that goes on producing them from holding the test up for ever.
void pump() {
  MSG message;
  for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

class CaptureAfterSize : public test::FreshRuntime {
 protected:
  // The window is opened, then given its panel, then displayed. It is shown without being
  // activated, and the messages this causes are handled before a test looks at its size.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "SIZED";
    spec.columns = 40;
    spec.rows = 12;
    spec.show = 0;
    spec.title = "Sized";
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    window_ = test::window_of("SIZED");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "SIZED";
    panel.width = 40;
    panel.height = 12;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    pump();
    select_record();
  }
  void TearDown() override {
    // The capture ends while its window still exists; the terminate call comes after it.
    panel_mouse_capture(capture_mode::kNone, 0);
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // Names in the window records are eight characters padded with blanks, hence the three blanks
  // after SIZED. The search also makes the record the current one, which grow() relies on when it
  // writes through the runtime context.
  static void select_record() { ASSERT_NE(find_window_by_name(reinterpret_cast<const std::uint8_t*>("SIZED   ")), 0); }
  CaptureZone client_zone() const {
    RECT rect{};
    GetClientRect(window_, &rect);
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    return {0, 0, rect.right, rect.bottom};
  }
  // The runtime sizes the window to more visible cells.
  void grow() {
    select_record();
    std::uint8_t* fixed = runtime_context().window.fixed;
    // The new size, 46 x 15 cells after 40 x 12, is written into the record first;
    // size_panel_window then takes it from there.
    fx::VisibleColumns::put(fixed, static_cast<std::int16_t>(fx::VisibleColumns::get(fixed) + 6));
    fx::VisibleRows::put(fixed, static_cast<std::int16_t>(fx::VisibleRows::get(fixed) + 3));
    ASSERT_EQ(size_panel_window(1), 0);
    pump();
  }
  CaptureZone zone() const { return window_layer_state().mouse_capture.zone; }

  HWND window_ = nullptr;
};

TEST_F(CaptureAfterSize, ACaptureRunningInTheWindowTakesItsNewClientArea) {
  // The pointer may stand anywhere: a capture it is outside of runs on, released.
  ASSERT_EQ(panel_mouse_capture(capture_mode::kHeld, 0), 0);
  ASSERT_NE(window_layer_state().mouse_capture.mode, capture_mode::kNone);
  const CaptureZone before = zone();
  ASSERT_EQ(before, client_zone());
  grow();
  // Without real growth the old zone would equal the new one and the check below would prove
  // nothing.
  ASSERT_GT(client_zone().width, before.width);
  EXPECT_EQ(zone(), client_zone());
}

TEST_F(CaptureAfterSize, AnEndedCaptureKeepsItsZone) {
  ASSERT_EQ(panel_mouse_capture(capture_mode::kHeld, 0), 0);
  select_record();
  ASSERT_EQ(panel_mouse_capture(capture_mode::kNone, 0), 0);
  // Taken after the capture has ended, so that only the sizing lies between the two readings of
  // the zone.
  const CaptureZone before = zone();
  grow();
  ASSERT_GT(client_zone().width, before.width);
  EXPECT_EQ(zone(), before);
}

}  // namespace
}  // namespace wdx
