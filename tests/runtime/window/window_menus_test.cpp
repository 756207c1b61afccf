// Window menus as the window system shows them: the popup menu of a popup-menu window opened
// from a stored menu, where it opens, what its choice (or none) leaves for the conversation,
// the menu bar drawn again after a change, and the popup menu going with its window.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/model/menu_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::dispatch;
using namespace test::menus;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kCloseWindow = 12, kTerminate = 16, kPutMenu = 17,
                       kLoadMenu = 25, kWriteMenu = 26, kGetWindow = 34, kGetMenu = 38, kPutMenuItem = 46, kSetParentWindow = 117;
// The same offset serves both ways: for reading records out of the window pool and for patching
// the blocks that open a window.
constexpr std::size_t kFixed = window_record::kFixedOffset;

// Four items, the third a separator: kind 'l' with an empty label. A popup counts all four, a menu
// bar three. The number 11 of the first item is what a choice later leaves in event_field, and "~"
// in a label reaches Windows as "&".
std::vector<Item> popup_items() {
  return {{11, 0, 0, 'x', ' ', "~Open"}, {12, 0, 0, 'x', ' ', "~Save"}, {13, 0, 0, 'l', ' ', ""},
          {14, 0, 0, 'x', ' ', "E~xit"}};
}

// The defaults mean row 0, column 0 and no owner named, so a test that gives no place gets exactly
// that.
struct Place {
  std::int16_t row = 0, column = 0, owner = 0;
};

// Null when the pool has no record of that name. The handle is kept in two halves; the high one is
// widened before the shift, because shifting a 32-bit value by 32 is undefined.
HWND window_of(const std::string& name) {
  const auto bytes = test::name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + kFixed;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

// Reads the menu handle from the window's record, not from Windows. GetMenu gives null for a
// popup-menu window or one inside a foreign parent, while the record still holds their menu; tests
// compare the two to tell a menu bar from a menu that is merely kept.
HMENU menu_of(const std::string& name) {
  const auto bytes = test::name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + kFixed;
  return reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(window_fixed::MenuHandleLow::get(fixed)) |
                                 (static_cast<std::uintptr_t>(window_fixed::MenuHandleHigh::get(fixed)) << 32));
}

// Goes by position, so separators count. The buffer starts zeroed: a separator or a missing item
// gives an empty string.
std::string label_at(HMENU menu, int position) {
  char text[64] = {};
  GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
  return text;
}

// What the queue holds is served, as the converse wait would serve it; bounded.
void serve_queue() {
  MSG message;
  // The bound matters because a window that leaves its update region invalid gets WM_PAINT again
  // and again, and the queue would then never run empty.
  for (int round = 0; round < 200 && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++round) {
    // A quit message is taken out and dropped, so it cannot end a later message loop on this
    // thread.
    if (message.message == WM_QUIT) continue;
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

// A watcher thread finds each popup menu of this process ("#32768") as it opens, notes where
// it stands and what it holds, and closes it: choosing the first item with the keyboard, with
// Escape, or with WM_CANCELMODE to the window that owns it. A menu that does not close within
// two seconds is cancelled, and the watcher says so.
enum class MenuAction { choose_first, escape, cancel_mode };

// Filled in before the menu is told to close. If the menu window gives no menu handle, items stays
// 0 and the label empty, which a test sees as a mismatch.
struct SeenMenu {
  RECT rect{};
  int items = 0;
  std::string first_label;
};

// A second thread is needed because an open popup menu runs its own message loop on the thread
// that called display, which returns only after the menu has closed. Create the watcher before
// that call; otherwise nothing closes the menu.
class PopupMenuWatcher {
 public:
  // The thread starts in the body, when every member it reads is already initialized.
  PopupMenuWatcher(MenuAction action, HWND owner) : action_(action), owner_(owner) {
    thread_ = std::thread([this] { run(); });
  }
  // The flag comes first, or the join would wait forever. The join is required: the thread uses
  // the members, and destroying a std::thread that is still joinable terminates the process.
  ~PopupMenuWatcher() {
    stop_ = true;
    thread_.join();
  }
  // The thread holds a pointer to this object, so the object must stay where it was made.
  PopupMenuWatcher(const PopupMenuWatcher&) = delete;
  PopupMenuWatcher& operator=(const PopupMenuWatcher&) = delete;

  // Hands out a copy made under the lock, since the watcher thread may append while the test looks
  // at the result.
  std::vector<SeenMenu> seen() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return seen_;
  }
  bool forced() const { return forced_; }

 private:
  // Returning TRUE goes on to the next window, FALSE ends the enumeration at the first match.
  // Menus of other processes are passed over, so they are neither counted nor closed. A class name
  // cut off at 15 characters still cannot equal the six-character one sought.
  static BOOL CALLBACK find_menu(HWND window, LPARAM found) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
    char class_name[16] = {};
    GetClassNameA(window, class_name, sizeof class_name);
    if (std::strcmp(class_name, "#32768") != 0) return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }

  // The owner belongs to the test's thread, so the message is handled only when that thread's menu
  // loop gets to it. The timeout keeps the watcher from hanging for good if it does not.
  void cancel() {
    DWORD_PTR ignored = 0;
    SendMessageTimeoutA(owner_, WM_CANCELMODE, 0, 0, SMTO_NORMAL, 1000, &ignored);
  }

  // Keys are posted, not sent: the menu's loop takes its keyboard input from the message queue.
  // Down selects the first item and Return then chooses it, so the order of the two posts matters.
  void act(HWND menu) {
    switch (action_) {
      case MenuAction::choose_first:
        PostMessageA(menu, WM_KEYDOWN, VK_DOWN, 0);
        PostMessageA(menu, WM_KEYDOWN, VK_RETURN, 0);
        break;
      case MenuAction::escape:
        PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        break;
      case MenuAction::cancel_mode:
        cancel();
        break;
    }
  }

  void run() {
    HWND last = nullptr;
    auto acted_at = std::chrono::steady_clock::now();
    while (!stop_) {
      // Reset in each round, because the enumeration leaves it untouched when no menu is up.
      HWND found = nullptr;
      EnumWindows(find_menu, reinterpret_cast<LPARAM>(&found));
      // A menu stays visible for several rounds of 10 ms; comparing with the last handle records
      // it and acts on it once.
      if (found != nullptr && found != last) {
        SeenMenu menu;
        GetWindowRect(found, &menu.rect);
        DWORD_PTR answer = 0;
        // Asks the menu window for the menu it shows. On a timeout the answer stays 0 and the
        // menu's contents are not read.
        SendMessageTimeoutA(found, MN_GETHMENU, 0, 0, SMTO_NORMAL, 1000, &answer);
        HMENU handle = reinterpret_cast<HMENU>(answer);
        if (handle != nullptr) {
          menu.items = GetMenuItemCount(handle);
          menu.first_label = label_at(handle, 0);
        }
        {
          // The entry is stored before act closes the menu. By the time display returns, seen()
          // therefore already contains the menu, and tests can check the count at once without
          // waiting.
          std::lock_guard<std::mutex> lock(mutex_);
          seen_.push_back(menu);
        }
        act(found);
        last = found;
        acted_at = std::chrono::steady_clock::now();
      } else if (found != nullptr && std::chrono::steady_clock::now() - acted_at > std::chrono::seconds(2)) {
        // The first attempt did not close the menu. Both other ways are tried, and the clock
        // restarts, so a stubborn menu gets a new attempt about every two seconds instead of
        // blocking the test run.
        forced_ = true;
        cancel();
        PostMessageA(found, WM_KEYDOWN, VK_ESCAPE, 0);
        acted_at = std::chrono::steady_clock::now();
      } else if (found == nullptr) {
        // Windows may reuse a window handle. Forgetting the old one while no menu is up lets a
        // later menu with the same handle count as new.
        last = nullptr;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  // This and the owner are set before the thread starts and not changed afterwards, so the thread
  // reads them without the lock.
  MenuAction action_;
  HWND owner_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> forced_{false};
  mutable std::mutex mutex_;
  std::vector<SeenMenu> seen_;
  std::thread thread_;
};

// Every test starts with POPMENU stored in a fresh library, the window that made it closed again,
// and the wait state at its defaults.
class WindowMenus : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    ASSERT_EQ(test::create_library(dir_.file("menus.pan")), 0);
    // The popup's menu is stored in the library, as an application's menus are.
    open("MAKER", 'y', 1);
    // The menu is put into the window just opened, written from there to the library, and survives
    // the closing of that window. The library must exist before the write.
    std::vector<std::uint8_t> put = menu_block_of("POPMENU", popup_items());
    ASSERT_EQ(dispatch(kPutMenu, put), 0);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kWriteMenu, none), 0);
    ASSERT_EQ(dispatch(kCloseWindow, none), 0);
    cells() = ConverseWaitState{};
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    // The result is not checked, because a test may already have terminated the runtime itself.
    dispatch(kTerminate, none);
    // Messages left over from the destroyed windows are used up here, since the next test runs on
    // the same thread and queue.
    serve_queue();
    cells() = ConverseWaitState{};
    test::reset_panel_libraries();
    test::FreshRuntime::TearDown();
  }

  static ConverseWaitState& cells() { return converse_wait_state(); }

  // Row, column, title rows and menu rows are patched into the finished block. As used here,
  // menu_rows is 1 for a menu bar, 0 for none at first, and -1 together with show 'm' for a
  // popup-menu window.
  void open(const std::string& name, char show, std::int16_t menu_rows, const Place& place = {}) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = 40;
    spec.rows = 10;
    spec.show = show;
    spec.owner = place.owner;
    spec.title = name;
    std::vector<std::uint8_t> block = test::window_block(spec);
    put_i16le(block.data() + kFixed + window_fixed::Row::offset, place.row);
    put_i16le(block.data() + kFixed + window_fixed::Column::offset, place.column);
    put_i16le(block.data() + kFixed + window_fixed::TitleRows::offset, 1);
    put_i16le(block.data() + kFixed + window_fixed::MenuRows::offset, menu_rows);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0) << name;
  }
  // A popup-menu window with the stored menu loaded.
  void open_popup(const std::string& name, const Place& place = {}) {
    // The load block names only the menu, not a window, so it must directly follow the opening
    // that makes the new window current.
    open(name, 'm', -1, place);
    std::vector<std::uint8_t> load = test::name_block("POPMENU");
    ASSERT_EQ(dispatch(kLoadMenu, load), 0);
  }
  void display() {
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  }
  void close(const std::string& name) {
    // The close block is two zero bytes and names no window. Checking the name first stops the
    // helper before it closes something when the expected window is not there.
    ASSERT_NE(find_window_by_name(test::name8(name).data()), 0) << name;
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  }
  std::uint8_t changed_byte() {
    // Reading the byte does not count as showing the menu: after a 1 is read here, the next
    // display still opens the menu. The check is an EXPECT because ASSERT cannot be used in a
    // function that returns a value.
    std::vector<std::uint8_t> block = menu_block_of("", {}, 10 * kItemSize, false);
    EXPECT_EQ(dispatch(kGetMenu, block), 0);
    return changed_byte_of(block);
  }

  // Destroyed with the fixture, after TearDown, so the directory object outlives the reset of the
  // panel libraries.
  test::LibraryDirectory dir_;
};

TEST_F(WindowMenus, APopupMenuWindowsMenuOpensAsARealPopupAndItsChoiceIsTheMenuEvent) {
  struct Case {
    const char* what;
    MenuAction action;
    std::int16_t key;
    std::int32_t event_field;
  };
  // A choice leaves key -6 and the item's number, here 11 for "~Open". Both ways of closing
  // without a choice leave key -5 and no item number.
  const Case cases[] = {{"the first item chosen", MenuAction::choose_first, -6, 11},
                        {"closed with Escape", MenuAction::escape, -5, 0},
                        {"closed by WM_CANCELMODE", MenuAction::cancel_mode, -5, 0}};
  for (const Case& c : cases) {
    open_popup("POPUP");
    HWND window = window_of("POPUP");
    ASSERT_NE(window, nullptr);
    // Its menu is no menu bar.
    EXPECT_EQ(GetMenu(window), nullptr);
    ASSERT_TRUE(IsMenu(menu_of("POPUP")));
    // Cleared in each round, or the key left by the previous case could make this one pass or fail
    // wrongly.
    cells() = ConverseWaitState{};
    {
      PopupMenuWatcher watcher(c.action, window);
      display();
      serve_queue();
      const std::vector<SeenMenu> seen = watcher.seen();
      ASSERT_EQ(seen.size(), 1u) << c.what;
      EXPECT_EQ(seen[0].items, 4) << c.what;  // the separator included, as in every popup
      EXPECT_EQ(seen[0].first_label, "&Open") << c.what;
      EXPECT_FALSE(watcher.forced()) << c.what;
    }
    EXPECT_EQ(cells().key, c.key) << c.what;
    EXPECT_EQ(cells().event_field, c.event_field) << c.what;
    close("POPUP");
  }
}

TEST_F(WindowMenus, APopupMenuOpensAtItsWindowsPlaceInTheOwnersClientArea) {
  open("MAIN", 'x', 0, {10, 20, 0});
  HWND main = window_of("MAIN");
  ASSERT_NE(main, nullptr);
  // Taken while MAIN is still the current window; opening the popup changes that.
  const std::int16_t main_id = current_window_id();
  struct Case {
    const char* what;
    Place place;
    HWND owner;
  };
  const Case cases[] = {{"owned: in the owner's client area", {5, 10, main_id}, main},
                        {"no owner of its own: in the client area of the window that owns new ones", {20, 30, 0}, main}};
  for (const Case& c : cases) {
    open_popup("POPUP", c.place);
    cells() = ConverseWaitState{};
    PopupMenuWatcher watcher(MenuAction::escape, window_of("POPUP"));
    display();
    const std::vector<SeenMenu> seen = watcher.seen();
    ASSERT_EQ(seen.size(), 1u) << c.what;
    // Two pixels per column and four per row, from the owner's client origin: row 5, column 10
    // gives (20, 20), and row 20, column 30 gives (60, 80). ClientToScreen then adds where that
    // origin is on the screen.
    POINT expected{c.place.column * 2, c.place.row * 4};
    ClientToScreen(c.owner, &expected);
    EXPECT_EQ(seen[0].rect.left, expected.x) << c.what;
    EXPECT_EQ(seen[0].rect.top, expected.y) << c.what;
    close("POPUP");
  }
}

TEST_F(WindowMenus, AMenuClosedWithoutAChoiceLeavesAPendingKeyOrPanelSwitchAlone) {
  struct Case {
    std::int16_t key, panel_switch, expected;
  };
  // Closing with Escape writes -5 only when nothing is pending. Keys 13 and -1 stay as they are,
  // and with a panel switch of 3 waiting, the key stays 0.
  for (const Case& c : {Case{13, 0, 13}, Case{-1, 0, -1}, Case{0, 3, 0}}) {
    open_popup("POPUP");
    cells() = ConverseWaitState{};
    cells().key = c.key;
    cells().panel_switch = c.panel_switch;
    {
      PopupMenuWatcher watcher(MenuAction::escape, window_of("POPUP"));
      display();
      EXPECT_EQ(watcher.seen().size(), 1u);
    }
    EXPECT_EQ(cells().key, c.expected) << c.key << " " << c.panel_switch;
    EXPECT_EQ(cells().panel_switch, c.panel_switch);
    close("POPUP");
  }
}

TEST_F(WindowMenus, APopupMenuOpensOnlyWhenTheRuntimeChangedItSinceItLastOpened) {
  open_popup("POPUP");
  // One watcher spans all three calls of display, so its count shows which of them opened a menu.
  PopupMenuWatcher watcher(MenuAction::escape, window_of("POPUP"));
  display();
  EXPECT_EQ(changed_byte(), 0);
  cells() = ConverseWaitState{};
  display();
  // No wait is needed before this check: had the second call opened a menu, it would have been
  // recorded before display could return.
  EXPECT_EQ(watcher.seen().size(), 1u);
  EXPECT_EQ(cells().key, 0);
  // Gives item 11 a new label, which sets the changed byte and makes the next display open the
  // popup again.
  std::vector<std::uint8_t> change = item_block({11, 0, 0, 'x', ' ', "~Reopen"});
  ASSERT_EQ(dispatch(kPutMenuItem, change), 0);
  EXPECT_EQ(changed_byte(), 1);
  display();
  const std::vector<SeenMenu> seen = watcher.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].first_label, "&Reopen");
  EXPECT_EQ(cells().key, -5);
}

// Counts the frame recalculations that DrawMenuBar makes a window go through.
struct FrameChanges {
  // Static, because a Windows hook procedure is a plain function that gets no pointer to data of
  // its own.
  static inline HWND window = nullptr;
  static inline int count = 0;
  static LRESULT CALLBACK hook(int code, WPARAM wparam, LPARAM lparam) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lparam);
    // The code is tested first: the structure is read only for HC_ACTION, when lparam points to a
    // sent message.
    if (code == HC_ACTION && sent->hwnd == window && sent->message == WM_NCCALCSIZE) ++count;
    return CallNextHookEx(nullptr, code, wparam, lparam);
  }
};

TEST_F(WindowMenus, AChangedMenuBarIsDrawnAgainWhenItsWindowIsShownAndAnUnchangedOneIsNot) {
  open("MAIN", 'x', 1, {10, 20, 0});
  HWND window = window_of("MAIN");
  ASSERT_NE(window, nullptr);
  std::vector<std::uint8_t> load = test::name_block("POPMENU");
  ASSERT_EQ(dispatch(kLoadMenu, load), 0);
  HMENU bar = GetMenu(window);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, menu_of("MAIN"));
  display();
  // The first showing and its queued messages are finished before counting starts, so their frame
  // changes are not mistaken for a redraw of the menu bar.
  serve_queue();
  EXPECT_EQ(changed_byte(), 0);

  FrameChanges::window = window;
  FrameChanges::count = 0;
  HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, FrameChanges::hook, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  display();
  // Saved before the item is changed, since the counter is reset for the second measurement.
  const int unchanged = FrameChanges::count;
  std::vector<std::uint8_t> change = item_block({12, 0, 0, 'x', ' ', "Save ~all"});
  ASSERT_EQ(dispatch(kPutMenuItem, change), 0);
  EXPECT_EQ(changed_byte(), 1);
  // Reset after the change, so that only what display itself causes is counted.
  FrameChanges::count = 0;
  display();
  const int changed = FrameChanges::count;
  UnhookWindowsHookEx(hook);

  EXPECT_EQ(unchanged, 0);
  EXPECT_GE(changed, 1);
  EXPECT_EQ(changed_byte(), 0);
  // The change is made in the same menu; the window does not get a new one in its place.
  EXPECT_EQ(GetMenu(window), bar);
  EXPECT_EQ(menu_of("MAIN"), bar);
  // The separator of the top level stays out of a menu bar.
  EXPECT_EQ(GetMenuItemCount(bar), 3);
  EXPECT_EQ(label_at(bar, 1), "Save &all");
}

TEST_F(WindowMenus, AWindowInAnotherProgramsWindowKeepsItsMenuWithoutAMenuBar) {
  // A plain STATIC window without a record in the pool stands for the other program's window.
  // Windows opened under it become its children, and a child window cannot have a menu bar.
  HWND host = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 500, 400, nullptr, nullptr,
                              GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(host, nullptr);
  std::vector<std::uint8_t> slot(8, 0);
  std::memcpy(slot.data(), &host, sizeof host);
  ASSERT_EQ(dispatch(kSetParentWindow, slot), 0);
  // With menu rows the menu is made with the window; without, when the first menu is loaded.
  for (const std::int16_t menu_rows : {std::int16_t{1}, std::int16_t{0}}) {
    const std::string name = "IN" + std::to_string(menu_rows);
    open(name, 'x', menu_rows);
    HWND window = window_of(name);
    ASSERT_EQ(GetParent(window), host);
    std::vector<std::uint8_t> load = test::name_block("POPMENU");
    ASSERT_EQ(dispatch(kLoadMenu, load), 0);
    EXPECT_EQ(GetMenu(window), nullptr) << name;
    HMENU menu = menu_of(name);
    ASSERT_TRUE(IsMenu(menu)) << name;
    EXPECT_EQ(label_at(menu, 0), "&Open") << name;
    close(name);
    // Windows destroys a menu along with its window only if it is attached to it. This one is not,
    // so the runtime has to destroy it on closing.
    EXPECT_FALSE(IsMenu(menu)) << name;
  }
  DestroyWindow(host);
}

// A block that get-window filled carries the handles of that window, its menu's among them.
TEST_F(WindowMenus, AWindowOpenedFromAnotherWindowsBlockHasAMenuOfItsOwnAndLeavesTheOtherOneAlone) {
  open("FIRST", 0, 1);
  HWND first = window_of("FIRST");
  HMENU first_menu = GetMenu(first);
  ASSERT_NE(first_menu, nullptr);
  for (const std::int16_t menu_rows : {std::int16_t{1}, std::int16_t{0}}) {
    const std::string name = "COPY" + std::to_string(menu_rows);
    SCOPED_TRACE(name);
    std::vector<std::uint8_t> block = test::window_name_block("FIRST");
    // The block now holds FIRST's window and menu handles. Only the name and the menu rows are
    // replaced before it is used to open the copy, so the stale handles go in with it.
    ASSERT_EQ(dispatch(kGetWindow, block), 0);
    ASSERT_EQ(menu_of("FIRST"), first_menu);
    const auto bytes = test::name8(name);
    std::memcpy(block.data() + window_record::kOptionsOffset + window_options::Name::offset, bytes.data(), 8);
    put_i16le(block.data() + kFixed + window_fixed::MenuRows::offset, menu_rows);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    HWND copy = window_of(name);
    ASSERT_TRUE(IsWindow(copy));
    EXPECT_EQ(GetMenu(copy), menu_of(name));
    // With one menu row the copy has its own menu from the start. With none it must have null, not
    // FIRST's handle taken over from the block.
    EXPECT_EQ(menu_of(name) != nullptr, menu_rows != 0);
    std::vector<std::uint8_t> load = test::name_block("POPMENU");
    ASSERT_EQ(dispatch(kLoadMenu, load), 0);
    EXPECT_NE(menu_of(name), first_menu);
    close(name);
    // If the copy had adopted FIRST's handle, closing the copy would have destroyed this menu. Its
    // item count of 0 below also shows that the load went into the copy's menu.
    ASSERT_TRUE(IsMenu(first_menu));
    EXPECT_EQ(GetMenu(first), first_menu);
    EXPECT_EQ(GetMenuItemCount(first_menu), 0);
  }
}

TEST_F(WindowMenus, APopupMenuGoesWithItsWindowHoweverTheWindowGoes) {
  enum class How { close_window, destroyed_from_outside, terminate };
  // Termination comes last, since the other two cases need the runtime to go on for the next
  // round.
  for (const How how : {How::close_window, How::destroyed_from_outside, How::terminate}) {
    open_popup("POPUP");
    HWND window = window_of("POPUP");
    // Both handles are kept from before, because the record they come from is gone once the window
    // is.
    HMENU menu = menu_of("POPUP");
    ASSERT_TRUE(IsMenu(menu));
    std::vector<std::uint8_t> none(2, 0);
    switch (how) {
      case How::close_window:
        close("POPUP");
        break;
      case How::destroyed_from_outside:
        // Goes past the runtime's close call, yet the record and the menu must disappear just the
        // same. The popup's menu is not attached to the window, so Windows would not free it here.
        DestroyWindow(window);
        break;
      case How::terminate:
        ASSERT_EQ(dispatch(kTerminate, none), 0);
        break;
    }
    EXPECT_FALSE(IsWindow(window)) << static_cast<int>(how);
    EXPECT_EQ(window_record_by_name(test::name8("POPUP").data()), nullptr) << static_cast<int>(how);
    EXPECT_FALSE(IsMenu(menu)) << static_cast<int>(how);
  }
}

}  // namespace
}  // namespace wdx
