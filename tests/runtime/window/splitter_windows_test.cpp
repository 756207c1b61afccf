// A vertical splitter window dragged with the mouse under Wine: the inverted frame follows the
// pointer only across, the release ends the wait with -10, and a drag ended any other way (its
// capture released or taken, WM_CANCELMODE) gives the lock on its parent and the device
// context back without a key.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::hex;

constexpr std::int16_t kOpenWindow = 0, kTerminate = 16;
constexpr COLORREF kGround = RGB(10, 200, 200);
// 255 less each channel of kGround: 245, 55, 55. Inverting a second time gives the ground back, so
// a frame drawn by inversion can be erased the same way.
constexpr COLORREF kInverted = RGB(245, 55, 55);
constexpr std::int16_t kSplitterColumn = 10;

class SplitterDrag : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    converse_wait_state() = ConverseWaitState{};
    window_layer_state().splitter_drag = SplitterDragState{};
    parent_ = test::open_shown_panel("SPLPAR", 40, 12, "Panes");
    ASSERT_NE(parent_, nullptr);
    // Read before the splitter is opened, while the parent is still the current window; it becomes
    // the splitter's owner.
    const std::int16_t owner = current_window_id();
    test::WindowSpec spec;
    spec.name = "SPLIT";
    spec.columns = 1;
    spec.rows = 12;
    spec.show = 0;
    spec.owner = owner;
    std::vector<std::uint8_t> block = test::window_block(spec);
    // Type and column are written into the finished block, so both must be there before the
    // dispatch that opens the window.
    block[window_record::kOptionsOffset + window_options::WindowType::offset] = 'v';
    window_fixed::Column::put(block.data() + window_record::kFixedOffset, kSplitterColumn);
    ASSERT_EQ(test::dispatch(kOpenWindow, block), 0);
    splitter_ = test::window_of("SPLIT");
    ASSERT_NE(splitter_, nullptr);
    ASSERT_EQ(GetParent(splitter_), parent_);
    ShowWindow(splitter_, SW_SHOWNOACTIVATE);
    UpdateWindow(parent_);
    // Filled after the splitter is shown and the parent updated, so that their painting does not
    // wipe the colour the pixel checks compare with.
    test::fill_client(parent_, kGround);
    GetWindowRect(splitter_, &frame_);
    // The rectangle is converted as two points from screen to the parent's client coordinates, in
    // which the drag state and the pixel checks are expressed.
    MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&frame_), 2);
  }
  void TearDown() override {
    // One window at a time can be locked, so a lock left by a failed test would spoil the tests
    // after it.
    LockWindowUpdate(nullptr);
    std::vector<std::uint8_t> none(2, 0);
    test::dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // Another window may be locked: no lock is left.
  bool no_lock_left() {
    // LockWindowUpdate fails while another window holds the lock, so success here shows that the
    // drag gave its own back. The next call drops the lock this probe took.
    const bool locked = LockWindowUpdate(GetDesktopWindow()) != FALSE;
    LockWindowUpdate(nullptr);
    return locked;
  }

  HWND parent_ = nullptr;
  HWND splitter_ = nullptr;
  RECT frame_{};
};

TEST_F(SplitterDrag, TheFrameFollowsThePointerAcrossAndTheReleaseEndsTheWait) {
  // The grab is at x 1, so the move to x 31 below shifts the frame by 30. SendMessage returns
  // after the window procedure has run, so the state can be read at once.
  SendMessageA(splitter_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 20));
  ASSERT_EQ(GetCapture(), splitter_);
  // A reference, so the checks after the release see the live state.
  const SplitterDragState& drag = window_layer_state().splitter_drag;
  ASSERT_NE(drag.dc, 0u);
  // Down and across: only across counts for a vertical splitter.
  SendMessageA(splitter_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(31, 60));
  EXPECT_EQ(drag.left, frame_.left + 30);
  EXPECT_EQ(drag.right, frame_.right + 30);
  EXPECT_EQ(drag.top, frame_.top);
  EXPECT_EQ(drag.bottom, frame_.bottom);
  // GDI may batch drawing calls; the flush gets them carried out before the pixels are read.
  GdiFlush();
  const test::WindowPicture dragged(parent_);
  dragged.save("splitter_dragged");
  const int middle = (frame_.left + frame_.right) / 2 + 30;
  EXPECT_EQ(dragged.at(middle, 2), kInverted) << hex(dragged.at(middle, 2));
  EXPECT_EQ(dragged.at(middle, frame_.bottom - 2), kInverted) << hex(dragged.at(middle, frame_.bottom - 2));
  // The dragged frame's right edge is at right + 30, so this point lies 10 pixels beyond it and
  // must be untouched.
  EXPECT_EQ(dragged.at(frame_.right + 40, 2), kGround) << hex(dragged.at(frame_.right + 40, 2));

  SendMessageA(splitter_, WM_LBUTTONUP, 0, MAKELPARAM(31, 60));
  EXPECT_EQ(converse_wait_state().key, converse_key::kNextField);
  EXPECT_NE(GetCapture(), splitter_);
  EXPECT_EQ(drag.dc, 0u);
  EXPECT_TRUE(no_lock_left());
  GdiFlush();
  const test::WindowPicture released(parent_);
  released.save("splitter_released");
  EXPECT_EQ(released.at(middle, 2), kGround) << "the frame is erased: " << hex(released.at(middle, 2));
}

struct DragEnd {
  const char* what;
  std::function<void(HWND splitter, HWND parent)> end;
};

TEST_F(SplitterDrag, ADragEndedWithoutItsReleaseLeavesNoLockAndNoKey) {
  const DragEnd ends[] = {
      {"capture released", [](HWND, HWND) { ReleaseCapture(); }},
      {"capture taken", [](HWND, HWND parent) { SetCapture(parent); }},
      {"cancel mode", [](HWND splitter, HWND) { SendMessageA(splitter, WM_CANCELMODE, 0, 0); }},
  };
  // Losing the capture, whether released or taken, reaches the splitter as WM_CAPTURECHANGED; the
  // third case sends WM_CANCELMODE directly. The wait state is reset for each round, so a key from
  // one cannot show up in the next.
  for (const DragEnd& end : ends) {
    converse_wait_state() = ConverseWaitState{};
    SendMessageA(splitter_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 20));
    SendMessageA(splitter_, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(21, 20));
    // Without a drag under way, the check for a zero dc after the end would pass for nothing.
    ASSERT_NE(window_layer_state().splitter_drag.dc, 0u) << end.what;
    end.end(splitter_, parent_);
    EXPECT_EQ(window_layer_state().splitter_drag.dc, 0u) << end.what;
    EXPECT_TRUE(no_lock_left()) << end.what;
    EXPECT_NE(GetCapture(), splitter_) << end.what;
    // In the "capture taken" case the parent still holds the capture, which must not carry over
    // into the next round.
    ReleaseCapture();
    // The button-up that comes later is no splitter move.
    SendMessageA(splitter_, WM_LBUTTONUP, 0, MAKELPARAM(21, 20));
    EXPECT_EQ(converse_wait_state().key, 0) << end.what;
    GdiFlush();
    const test::WindowPicture after(parent_);
    // The pointer went from x 1 to x 21, so the frame last stood 20 pixels to the right.
    const int middle = (frame_.left + frame_.right) / 2 + 20;
    EXPECT_EQ(after.at(middle, 2), kGround) << end.what << ": the frame is erased " << hex(after.at(middle, 2));
  }
}

}  // namespace
}  // namespace wdx
