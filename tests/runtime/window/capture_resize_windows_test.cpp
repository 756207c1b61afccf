// The mouse capture and the sizing of a real panel window, what the earlier tests leave out:
// clicks under capture (a split capture's release gives -14, a held capture's click comes into
// the zone), the caret a paint under capture destroys, the drag hook told of clicks, the zone
// armed again after a resize, a window that follows its size minimized from its maximized size
// and back, and the view scrolled on the panel thread when another thread asks for it.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/common/installed.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/hover_state.h"
#include "runtime/window/item_drag_hook.h"
#include "runtime/window/panel_mouse_capture.h"
#include "runtime/window/panel_resize.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;
using test::UserDriver;
namespace fx = window_fixed;
namespace cd = converse_data;
namespace cn = converse_names;

// The function numbers handed to dispatch, which takes the request block as its second argument.
constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kTerminate = 16, kSetCurrentPanel = 18,
                       kConversePanel = 19;
constexpr std::int16_t kColumns = 40, kRows = 12, kFieldLength = 8;
// Places of two option bytes counted from the start of a window block, for options that open()
// sets after the block has been built.
constexpr std::size_t kTypeInBlock = window_record::kOptionsOffset + window_options::WindowType::offset;
constexpr std::size_t kFlags36InBlock = window_record::kOptionsOffset + window_options::Flags36::offset;

// Handles the waiting messages, at most 1000 of them so that a window that keeps producing
// messages cannot hold a test up.
void pump() {
  MSG message;
  for (int i = 0; i < 1000 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++i) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A field of eight characters named after its number. Base word 14 places its data in the panel's
// record, one field behind the other: field 3 begins at 8 * (3 - 1) = 16. A record must therefore
// hold kFieldLength bytes for each number up to the highest used.
FieldDef entry(std::int16_t number, std::int16_t row, std::int16_t column, std::uint8_t anchor = 0) {
  FieldDef f;
  f.number = number;
  f.row = row;
  f.column = column;
  f.width = kFieldLength * 10;
  f.maximum_length = kFieldLength;
  f.program_length = kFieldLength;
  f.tab_position = number;
  f.attributes[50] = anchor;
  f.named("ENTRY" + std::to_string(number));
  f.base_words = {{14, static_cast<std::int16_t>(kFieldLength * (number - 1))}};
  return f;
}

// Opens one window named CAPT with a panel of the same name. A test calls open() and, where it
// wants the panel on the screen before a converse, show(). The helpers that read the window's
// record go through the runtime context, so CAPT has to be the selected record whenever they are
// used.
class CaptureAndResize : public test::FreshRuntime {
 protected:
  // A sizeable window (type 'r') of 40 x 12 cells showing a panel of that size; with
  // `follows` its anchored items follow its size.
  void open(bool follows, const std::vector<FieldDef>& fields, std::int16_t panel_rows = kRows) {
    test::WindowSpec spec;
    spec.name = "CAPT";
    spec.columns = kColumns;
    spec.rows = kRows;
    spec.show = 0;
    spec.title = "Capture";
    std::vector<std::uint8_t> block = test::window_block(spec);
    block[kTypeInBlock] = 'r';
    if (follows) block[kFlags36InBlock] = window_options::kAnchorExisting;
    // The panel's size is given apart from the window's: with 36 panel rows over 12 visible ones
    // there is something to scroll.
    fx::PanelColumns::put(block.data() + window_record::kFixedOffset, kColumns);
    fx::PanelRows::put(block.data() + window_record::kFixedOffset, panel_rows);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    window_ = test::window_of("CAPT");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "CAPT";
    panel.width = kColumns;
    panel.height = panel_rows;
    panel.texts[3] = std::string("\x0d\x00\x1b\x00", 4);  // Enter and Escape end
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    // Fields are put into the current panel, so it is chosen before the loop.
    std::vector<std::uint8_t> select = test::name_block("CAPT");
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
    for (const FieldDef& f : fields) {
      std::vector<std::uint8_t> field = test::field_put_block(f);
      ASSERT_EQ(dispatch(test::kPutField, field), 0) << "field " << f.number;
    }
    // The program's record is as long as the fields' data together, 24 bytes for three fields.
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(fields.size() * kFieldLength));
  }
  void show() {
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    pump();
    // Displaying and handling messages may leave another record selected, so CAPT is chosen again
    // for what follows.
    select_record();
  }
  void TearDown() override {
    // The hand-off is switched off first, so that the terminate call is not handed to a panel
    // thread.
    handoff_mode(0);
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  void select_record() { ASSERT_NE(find_window_by_name(reinterpret_cast<const std::uint8_t*>("CAPT    ")), 0); }
  // Reads from whichever window record is selected at the moment; call select_record() first when
  // messages have run in between.
  std::int16_t word(std::int16_t (*get)(const std::uint8_t*)) { return get(runtime_context().window.fixed); }
  std::uint8_t show_letter() { return window_options::ShowMode::get(runtime_context().window.options); }
  // Asks the runtime for the field as a program would, so the column is the one the last layout
  // left and not the one the field was put with.
  std::int16_t field_column(std::int16_t number) {
    std::vector<std::uint8_t> block = test::field_get_block(number);
    EXPECT_EQ(dispatch(test::kGetField, block), 0);
    return test::base_word(block, 12);
  }
  RECT client() const {
    RECT rect{};
    GetClientRect(window_, &rect);
    return rect;
  }
  // A held capture holds only while the pointer is over the zone, so tests that need one put the
  // pointer there first.
  void pointer_to_centre() const {
    const RECT rect = client();
    POINT centre{rect.right / 2, rect.bottom / 2};
    ClientToScreen(window_, &centre);
    SetCursorPos(centre.x, centre.y);
  }

  // A converse-panel block for CAPT with the record behind it.
  std::vector<std::uint8_t> converse_block(std::uint8_t mouse_request, std::uint8_t click_ends,
                                           std::int16_t mode_flags = 0) {
    // Room for three fields, whichever number a test puts on the panel.
    const std::size_t record = 3 * kFieldLength;
    const std::size_t head = 2 + converse_list::kConversePanelList;
    // The parts follow each other in a fixed order: a two-byte list length, the list of part
    // lengths, the data, the names, 6 bytes of position, 2 of options, and the record. The lengths
    // written below must match these sizes, since they are what tells where each part begins.
    std::vector<std::uint8_t> bytes(head + cd::kSize + cn::kSize + 6 + 2 + record, 0);
    std::uint8_t* block = bytes.data();
    converse_list::ListLength::put(block, converse_list::kConversePanelList);
    converse_list::DataLength::put(block, cd::kSize);
    converse_list::NamesLength::put(block, cn::kSize);
    converse_list::PositionLength::put(block, 6);
    converse_list::OptionsLength::put(block, 2);
    converse_list::UserArea1Length::put(block, static_cast<std::uint16_t>(record));
    cd::ModeFlags::put(block + head, mode_flags);
    std::uint8_t* names = block + head + cd::kSize;
    // The panel name fills eight places, blanks after CAPT.
    std::memset(names, ' ', 8);
    std::memcpy(names, "CAPT", 4);
    cn::MouseRequest::put(names, mouse_request);
    cn::ClickEnds::put(names, click_ends);
    // Options and record are blanked while the position bytes before them stay 0.
    std::memset(block + head + cd::kSize + cn::kSize + 6, ' ', 2 + record);
    return bytes;
  }
  // Reads a word of the data part, where the converse leaves its ending key and the place of the
  // click.
  static std::int16_t data_word(const std::vector<std::uint8_t>& block, std::int16_t (*get)(const std::uint8_t*)) {
    return get(block.data() + 2 + converse_list::kConversePanelList);
  }

  HWND window_ = nullptr;
};

std::vector<FieldDef> three_fields() { return {entry(1, 1, 2), entry(2, 4, 2), entry(3, 7, 2)}; }

TEST_F(CaptureAndResize, ASplitCapturesReleaseOnItsWindowGivesTheCaptureClick) {
  open(false, three_fields());
  std::vector<std::uint8_t> block = converse_block('x', 'y');
  const CellMetrics cell = current_cell_metrics();
  // On field 2, which the click does not go to.
  const LPARAM on_field_2 = MAKELPARAM(columns_to_pixels(cell, 3), rows_to_pixels(cell, 4) + 2);
  UserDriver user;
  int mode_seen = -1;
  user.run([&](HWND) {
    // Read inside the step, while the converse still waits; once it has returned, the capture may
    // be over.
    mode_seen = window_layer_state().mouse_capture.mode;
    // Posted and not sent, so that the converse's own message loop picks the click up after this
    // step has returned.
    PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, on_field_2);
    return PostMessageA(window_, WM_LBUTTONUP, 0, on_field_2) != 0;
  });
  // The driver starts before the converse because the dispatch below does not return until a step
  // has ended it.
  user.start();
  ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
  ASSERT_TRUE(user.finish()) << user.failure();
  EXPECT_EQ(mode_seen, capture_mode::kSplit);
  EXPECT_EQ(data_word(block, cd::EndingKey::get), converse_key::kCaptureClick);
}

TEST_F(CaptureAndResize, AClickReleasedFarOutsideAHeldCaptureIsTakenAtTheNearestCellOfTheZone) {
  open(false, three_fields());
  show();
  pointer_to_centre();
  std::vector<std::uint8_t> block = converse_block('y', 'y', cd::kReportClickCell);
  const RECT area = client();
  // The cell size is taken before the converse, while the record show() selected is still the
  // current one.
  const std::int16_t cell_width = word(fx::CellWidth::get), cell_height = word(fx::CellHeight::get);
  UserDriver user;
  int mode_seen = -1;
  user.run([&](HWND) {
    mode_seen = window_layer_state().mouse_capture.mode;
    PostMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(area.right / 2, area.bottom / 2));
    return PostMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(area.right + 300, area.bottom + 200)) != 0;
  });
  user.start();
  ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
  ASSERT_TRUE(user.finish()) << user.failure();
  ASSERT_EQ(mode_seen, capture_mode::kHeld) << "the pointer stood inside the window when the capture was asked";
  EXPECT_EQ(data_word(block, cd::EndingKey::get), converse_key::kNextField);
  // The release is pulled back to the last pixel inside the zone, and cells count from 0. With a
  // client area 320 pixels wide and cells of 8, the column is (320 - 1) / 8 = 39.
  EXPECT_EQ(data_word(block, cd::FieldRow::get), (area.bottom - 1) / cell_height);
  EXPECT_EQ(data_word(block, cd::FieldColumn::get), (area.right - 1) / cell_width);
}

// The window procedure seen from outside: the caret's phase as each paint of the window left it.
class PaintWatch {
 public:
  // The object is made known before the procedure is exchanged, since the procedure reaches it
  // through the static pointer as soon as a message arrives. One watch can therefore exist at a
  // time.
  explicit PaintWatch(HWND window) : window_(window) {
    watch_ = this;
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintWatch::procedure)));
  }
  // The window gets its own procedure back before the pointer is cleared; the other way round, a
  // message in between would go through a null pointer. The window must still exist here.
  ~PaintWatch() {
    SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    watch_ = nullptr;
  }
  // A copy would put the window's procedure back a second time when it is destroyed.
  PaintWatch(const PaintWatch&) = delete;
  PaintWatch& operator=(const PaintWatch&) = delete;
  std::vector<CaretPhase> phases;

 private:
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // The window's own procedure runs first, so the phase recorded is the one its painting left
    // behind.
    const LRESULT result = CallWindowProcA(watch_->original_, window, message, wparam, lparam);
    if (message == WM_PAINT) watch_->phases.push_back(converse_wait_state().caret.phase);
    return result;
  }
  static inline PaintWatch* watch_ = nullptr;
  HWND window_;
  WNDPROC original_ = nullptr;
};

TEST_F(CaptureAndResize, APaintUnderCaptureDestroysTheShownCaretUntilTheWaitMakesItAgain) {
  struct Case {
    std::uint8_t request;
    CaretPhase after_paint;
  };
  // The same steps with and without a capture: under capture the paint leaves the caret kept but
  // not shown, without one it stays shown.
  for (const Case& c : {Case{'y', CaretPhase::kept}, Case{0, CaretPhase::shown}}) {
    open(false, three_fields());
    show();
    pointer_to_centre();
    std::vector<std::uint8_t> block = converse_block(c.request, 0);
    std::vector<CaretPhase> phases;
    CaretPhase before = CaretPhase::none, later = CaretPhase::none;
    {
      // The watch lives in this inner block so that it is gone before the terminate call at the
      // end of the pass takes the window away.
      PaintWatch watch(window_);
      UserDriver user;
      user.run([&](HWND) {
        before = converse_wait_state().caret.phase;
        // Paints from before the invalidation are dropped, so the first recorded phase belongs to
        // the paint this step asks for.
        watch.phases.clear();
        return InvalidateRect(window_, nullptr, FALSE) != 0;
      });
      // The second step looks once the paint has run, when the wait has had its turn to make the
      // caret again.
      user.run([&](HWND) {
        phases = watch.phases;
        later = converse_wait_state().caret.phase;
        return true;
      });
      user.key(VK_ESCAPE);
      user.start();
      ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
      ASSERT_TRUE(user.finish()) << user.failure();
    }
    const std::string name = c.request != 0 ? "under capture" : "without capture";
    EXPECT_EQ(before, CaretPhase::shown) << name;
    ASSERT_FALSE(phases.empty()) << name;
    EXPECT_EQ(phases.front(), c.after_paint) << name;
    EXPECT_EQ(later, CaretPhase::shown) << name << ": the wait made the caret again";
    std::vector<std::uint8_t> none(2, 0);
    // The next pass opens a window of the same name, so this one has to be gone.
    dispatch(kTerminate, none);
  }
}

TEST_F(CaptureAndResize, TheCaretIsHiddenWhileTheViewScrollsAndShownAgainAfter) {
  // Three times as many panel rows as visible ones, so that a line down can move the view.
  open(false, three_fields(), 3 * kRows);
  std::vector<std::uint8_t> block = converse_block(0, 0);
  std::vector<CaretPhase> phases;
  CaretPhase before = CaretPhase::none, after = CaretPhase::none;
  std::int16_t first_row = -1;
  {
    PaintWatch watch(window_);
    UserDriver user;
    user.run([&](HWND) {
      before = converse_wait_state().caret.phase;
      watch.phases.clear();
      return PostMessageA(window_, WM_VSCROLL, SB_LINEDOWN, 0) != 0;
    });
    user.run([&](HWND) {
      phases = watch.phases;
      after = converse_wait_state().caret.phase;
      // The record is looked up by name, because this step runs inside the converse, where the
      // selected record is not the test's to choose.
      first_row = fx::FirstRow::get(window_record_by_name(reinterpret_cast<const std::uint8_t*>("CAPT    ")) +
                                    window_record::kFixedOffset);
      return true;
    });
    user.key(VK_ESCAPE);
    user.start();
    ASSERT_EQ(dispatch(kConversePanel, block.data()), 0);
    ASSERT_TRUE(user.finish()) << user.failure();
  }
  EXPECT_EQ(before, CaretPhase::shown);
  EXPECT_EQ(first_row, 1) << "the view scrolled";
  ASSERT_FALSE(phases.empty()) << "the scrolled contents were painted";
  // Here the caret is gone during the paint and waits to be created anew, unlike the kept one of a
  // paint under capture.
  EXPECT_EQ(phases.front(), CaretPhase::create) << "no caret while the scrolled contents are painted";
  EXPECT_EQ(after, CaretPhase::shown);
}

// Notes the events it is told of, in order, and does nothing with them.
class RecordingDrag final : public ItemDragHook {
 public:
  void track(int event) override { events.push_back(event); }
  std::vector<int> events;
};

TEST_F(CaptureAndResize, TheDragHookHearsOfEachClickReleasedOnThePanelSurface) {
  open(false, three_fields());
  show();
  RecordingDrag drag;
  // The hook installed before is remembered and put back below, since the recorder is a local
  // object and must not stay installed after the test.
  ItemDragHook* kept = installed<ItemDragHook>();
  install<ItemDragHook>(drag);
  // Four pixels in from the bottom-right corner, away from the fields, which stand at column 2 in
  // rows 1, 4 and 7.
  const LPARAM blank = MAKELPARAM(client().right - 4, client().bottom - 4);
  std::vector<std::int16_t> keys;
  // A click, then a double click as the window system sends it.
  for (const UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}) {
    // Cleared before each message, so the key read after a release comes from that release and not
    // from an earlier click.
    converse_wait_state().key = 0;
    // Sent, not posted: the window procedure has finished when the call returns, and the key can
    // be read at once.
    SendMessageA(window_, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, blank);
    if (message == WM_LBUTTONUP) keys.push_back(converse_wait_state().key);
  }
  installed<ItemDragHook>() = kept;
  EXPECT_EQ(keys, (std::vector<std::int16_t>{converse_key::kNextField, converse_key::kDoubleClick}));
  EXPECT_EQ(drag.events, (std::vector<int>{item_drag::kRelease, item_drag::kDoubleClickRelease}));
}

TEST_F(CaptureAndResize, AnArmedZoneFollowsTheWindowsNewSizeAndAnUnarmedOneStays) {
  open(false, three_fields());
  show();
  pointer_to_centre();
  ASSERT_EQ(panel_mouse_capture(capture_mode::kHeld, 0), 0);
  const RECT before = client();
  ASSERT_EQ(window_layer_state().mouse_capture.zone, (CaptureZone{0, 0, before.right, before.bottom}));
  RECT frame{};
  GetWindowRect(window_, &frame);
  // The frame grows by 48 x 32 pixels from outside the runtime, as a user's drag of the border
  // would do it.
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left + 48, frame.bottom - frame.top + 32,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump();
  const RECT after = client();
  ASSERT_GT(after.right, before.right);
  EXPECT_EQ(window_layer_state().mouse_capture.zone, (CaptureZone{0, 0, after.right, after.bottom}));

  select_record();
  ASSERT_EQ(panel_mouse_capture(capture_mode::kNone, 0), 0);
  // Ending the capture alone is not enough for this half of the test: the zone counts as unarmed
  // when no window is noted for it.
  window_layer_state().mouse_capture.armed_window = 0;
  const CaptureZone left = window_layer_state().mouse_capture.zone;
  // Back to the first frame size, so a zone that still followed the window would change visibly.
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  pump();
  EXPECT_EQ(window_layer_state().mouse_capture.zone, left);
}

TEST_F(CaptureAndResize, APointerMovingOnThePanelOrASystemKeyEndsARunningHover) {
  open(false, three_fields());
  show();
  const struct {
    UINT message;
    WPARAM wparam;
  } ends[] = {{WM_MOUSEMOVE, 0}, {WM_SYSKEYDOWN, VK_MENU}};
  // Both messages go through the same steps, each with a new pair of windows, because ending the
  // hover destroys the tip.
  for (const auto& end : ends) {
    // A tracking hover over a window of its own, which holds the capture and shows a tip.
    HWND hovered = CreateWindowA("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, window_, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    HWND tip = CreateWindowA("STATIC", "tip", WS_POPUP, 0, 0, 40, 16, nullptr, nullptr, GetModuleHandleA(nullptr),
                             nullptr);
    ASSERT_NE(hovered, nullptr);
    ASSERT_NE(tip, nullptr);
    // A hover that is under way holds the mouse capture; ending it has to give the capture back,
    // which is checked below.
    SetCapture(hovered);
    // The state is written directly, so the test needs neither a real pointer over a control nor
    // the time a tip takes to appear.
    window_layer_state().hover = {HoverPhase::tracking, reinterpret_cast<std::uintptr_t>(hovered),
                                  reinterpret_cast<std::uintptr_t>(tip)};
    SendMessageA(window_, end.message, end.wparam, MAKELPARAM(client().right - 4, client().bottom - 4));
    EXPECT_EQ(window_layer_state().hover, HoverState{}) << "message " << end.message;
    EXPECT_FALSE(IsWindow(tip)) << "message " << end.message;
    EXPECT_NE(GetCapture(), hovered) << "message " << end.message;
    // Ending the hover destroys the tip but not the window it belonged to, so that one is removed
    // here.
    DestroyWindow(hovered);
  }
}

// An edit field on the right edge that moves with it: its column tells the size the items are
// laid out for.
constexpr std::int16_t kEdgeColumn = 30;
FieldDef edge_field() {
  FieldDef f = entry(1, 2, kEdgeColumn, 0x05);
  f.kind('e');
  f.texts[2] = "Edge";
  return f;
}

TEST_F(CaptureAndResize, AFollowingWindowMinimizedWhileMaximizedComesBackAtItsOwnSizeWithItsItems) {
  open(true, {edge_field()});
  show();
  ShowWindow(window_, SW_MAXIMIZE);
  pump();
  select_record();
  ASSERT_EQ(show_letter(), 'a');
  const std::int16_t maximized_columns = word(fx::VisibleColumns::get);
  ASSERT_GT(maximized_columns, kColumns) << "the window system maximized the window";
  // The field keeps its distance from the right edge: with 120 columns when maximized it stands at
  // 30 + 120 - 40 = 110.
  EXPECT_EQ(field_column(1), kEdgeColumn + maximized_columns - kColumns);

  ShowWindow(window_, SW_MINIMIZE);
  pump();
  select_record();
  EXPECT_TRUE(IsIconic(window_));
  // A minimized window shows no cells. The items are nevertheless not laid out for a width of 0
  // but for the size the window is to come back to.
  EXPECT_EQ(word(fx::VisibleColumns::get), 0);
  EXPECT_EQ(show_letter(), 'i');
  EXPECT_EQ(field_column(1), kEdgeColumn) << "laid out again for the restored size";

  ShowWindow(window_, SW_RESTORE);
  pump();
  select_record();
  // By itself the window system would bring back a window that was minimized while maximized in
  // its maximized form.
  EXPECT_FALSE(IsZoomed(window_)) << "restored to its own size, not maximized";
  EXPECT_EQ(word(fx::VisibleColumns::get), kColumns);
  EXPECT_EQ(word(fx::VisibleRows::get), kRows);
  EXPECT_EQ(show_letter(), 0);
  EXPECT_EQ(field_column(1), kEdgeColumn);
}

// The way past the normal size: nothing restores the window in between, so the layout has to go
// from the restored size's columns straight to the maximized ones.
TEST_F(CaptureAndResize, AFollowingWindowMaximizedStraightFromMinimizedLaysItsItemsOutForTheMaximizedSize) {
  open(true, {edge_field()});
  show();
  ShowWindow(window_, SW_MINIMIZE);
  pump();
  select_record();
  ASSERT_EQ(show_letter(), 'i');
  ShowWindow(window_, SW_MAXIMIZE);
  pump();
  select_record();
  EXPECT_TRUE(IsZoomed(window_));
  EXPECT_EQ(show_letter(), 'a');
  const std::int16_t maximized_columns = word(fx::VisibleColumns::get);
  ASSERT_GT(maximized_columns, kColumns);
  EXPECT_EQ(field_column(1), kEdgeColumn + maximized_columns - kColumns);
  pump();
  test::WindowPicture(window_).save("capture_resize_maximized_from_minimized");

  ShowWindow(window_, SW_RESTORE);
  pump();
  select_record();
  EXPECT_EQ(word(fx::VisibleColumns::get), kColumns);
  EXPECT_EQ(field_column(1), kEdgeColumn);
}

// The panel thread's side of the hand-off as the print library's own runtime would run it: the
// asking thread sends the call to a window of the panel thread and waits for it.
class SendingForwarders final : public PanelThreadForwarders {
 public:
  explicit SendingForwarders(HWND panel_thread_window) : window_(panel_thread_window) {}
  int scroll_panel_on_panel_thread(std::int16_t old_row, std::int16_t old_column) override {
    // SendMessage to another thread's window waits until that thread has run the procedure, and
    // hands its result back. A negative row or column survives the trip: -1 is widened with its
    // sign here and cut back to 16 bits in the procedure.
    return static_cast<int>(SendMessageA(window_, kScroll, static_cast<WPARAM>(old_row), old_column));
  }
  int relayout_panel_on_panel_thread() override { return static_cast<int>(SendMessageA(window_, kRelayout, 0, 0)); }

  static constexpr UINT kScroll = WM_APP + 1, kRelayout = WM_APP + 2;
  // The procedure is static and has no object to write to, so what it saw is kept in static
  // members; a test sets them back before use.
  static inline DWORD ran_on = 0;
  static inline int relayouts = 0;
  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kScroll) {
      ran_on = GetCurrentThreadId();
      // The same function the asking thread called, now run on the thread that owns the window,
      // where it does the scrolling itself.
      return scroll_panel(static_cast<std::int16_t>(wparam), static_cast<std::int16_t>(lparam));
    }
    if (message == kRelayout) {
      ++relayouts;
      return relayout_panel();
    }
    return DefWindowProcA(window, message, wparam, lparam);
  }

 private:
  HWND window_;
};

TEST_F(CaptureAndResize, AScrollAskedByAnotherThreadRunsOnThePanelThread) {
  FieldDef edit = entry(1, 4, 12);
  edit.kind('e');
  open(false, {edit});
  show();
  const CellMetrics cell = current_cell_metrics();
  ASSERT_EQ(select_field(1), 0);
  // The place of the control on the screen before anything moves; the later places are compared
  // with it.
  RECT before{};
  GetWindowRect(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_control_handle())), &before);
  select_record();

  WNDCLASSA type{};
  type.lpfnWndProc = &SendingForwarders::procedure;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "CaptureResizePanelThread";
  RegisterClassA(&type);
  // A window that only receives messages. It belongs to the thread that creates it, which makes
  // the test's own thread the panel thread.
  HWND panel_thread_window = CreateWindowA(type.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                           type.hInstance, nullptr);
  ASSERT_NE(panel_thread_window, nullptr);
  SendingForwarders forwarders(panel_thread_window);
  PanelThreadForwarders* kept = installed<PanelThreadForwarders>();
  install<PanelThreadForwarders>(forwarders);
  SendingForwarders::ran_on = 0;
  SendingForwarders::relayouts = 0;

  const auto control_place = [&] {
    // Asks for the field's control afresh each time and then selects the window record again,
    // since the lines after it read and write that record.
    EXPECT_EQ(select_field(1), 0);
    RECT place{};
    GetWindowRect(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_control_handle())), &place);
    select_record();
    return place;
  };
  // The asking thread's call, served by this thread until it is through.
  const auto asked_from_another_thread = [&](const std::function<void()>& call) {
    // Set by the asking thread and read by this one, hence atomic.
    std::atomic<bool> through{false};
    // Switched on before the thread starts, so that its call is already handed over.
    handoff_mode(1);
    std::thread caller([&] {
      call();
      through = true;
    });
    // This thread must go on handling messages while it waits: the asking thread stands still in
    // SendMessage until its call is served here. After five seconds without an end the loop gives
    // up.
    for (const DWORD end = GetTickCount() + 5000; !through && GetTickCount() < end;) {
      // The flag is set without a message that would wake this wait, so it lasts at most 50
      // milliseconds at a time.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      pump();
    }
    caller.join();
    handoff_mode(0);
    pump();
    return through.load();
  };

  // The new position is written into the record first; scroll_panel is then told the old one, (0,
  // 0), and moves the contents by the difference.
  fx::FirstColumn::put(runtime_context().window.fixed, 5);
  fx::FirstRow::put(runtime_context().window.fixed, 2);
  EXPECT_TRUE(asked_from_another_thread([] { scroll_panel(0, 0); }));
  EXPECT_EQ(SendingForwarders::ran_on, GetCurrentThreadId());
  const RECT scrolled = control_place();
  // The view moved 5 columns to the right and 2 rows down, so the control moved as far to the left
  // and up.
  EXPECT_EQ(before.left - scrolled.left, columns_to_pixels(cell, 5)) << "the contents scrolled";
  EXPECT_EQ(before.top - scrolled.top, rows_to_pixels(cell, 2));

  // Laid out again for the window's size, the view of a panel that fits comes back to its top.
  EXPECT_TRUE(asked_from_another_thread([] { relayout_panel(); }));
  // Exactly one, so the relayout went over to the panel thread and was not handed on again from
  // there.
  EXPECT_EQ(SendingForwarders::relayouts, 1);
  EXPECT_EQ(word(fx::FirstColumn::get), 0);
  EXPECT_EQ(word(fx::FirstRow::get), 0);
  const RECT back = control_place();
  EXPECT_EQ(back.left, before.left);
  EXPECT_EQ(back.top, before.top);

  // The forwarders are a local object that sends to the window destroyed next, so they are
  // replaced first. The class goes last, as it cannot be removed while a window of it exists.
  installed<PanelThreadForwarders>() = kept;
  DestroyWindow(panel_thread_window);
  UnregisterClassA(type.lpszClassName, type.hInstance);
}

}  // namespace
}  // namespace wdx
