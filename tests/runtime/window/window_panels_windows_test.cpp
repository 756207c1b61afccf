// A window showing two panels under Wine: a notification of the second panel's control while
// the first converses, and a click on the second panel's field. The static build reads ?NOJ
// (here 6: bit values 2 and 4) and traces both to the second panel; the library build keeps
// ?NOJ at 0, drops the notification (it is no field's of the conversing panel) and takes the
// click as a click on no field.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <atomic>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_keys.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_split.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kPutPanel = 5, kTerminate = 16, kSetCurrentPanel = 18;
constexpr std::size_t kProgramControl = 57;
constexpr std::size_t kHelpKeyOffset = 34;  // base word 17
constexpr std::int16_t kHelpKey = 315;      // F1
constexpr std::int16_t kValueChosen = -2, kClick = -10;

test::FieldDef field_of(std::int16_t number, char kind, std::int16_t row) {
  test::FieldDef field;
  field.number = number;
  field.row = row;
  field.column = 2;
  field.width = 150;
  if (kind != 0) field.kind(kind);
  field.named("FIELD" + std::to_string(number));
  return field;
}

std::string current_panel_name() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return {};
  return std::string(reinterpret_cast<const char*>(panel.block + panel_block::Name::offset), 8);
}

class WindowPanels : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    // The option table is read at the first window of the process: the same for every test.
    test::set_option("NOJ", "6");
    window_ = test::open_shown_panel("TWOPAN", 40, 12, "Two panels");
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(option_noj(), kLibraryBuild ? 0 : 6);
    // The second panel: a check box and a display-only custom entry that selects, with a help key.
    test::PanelSpec second;
    second.name = "SECOND";
    std::vector<std::uint8_t> put = test::put_panel_block(second);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    select("SECOND");
    check_ = make(field_of(1, 'c', 5), "1");
    ASSERT_NE(check_, nullptr);
    test::FieldDef keyed = field_of(2, 0, 8);
    keyed.protection('y');
    keyed.attributes[kProgramControl] = 's';
    keyed.base_words.push_back({kHelpKeyOffset, kHelpKey});
    put_field(keyed);
    // The first panel converses, its second entry current: its first has the check box's id.
    select("TWOPAN  ");
    entry_ = make(field_of(1, 'e', 1), "Entry");
    ASSERT_NE(entry_, nullptr);
    current_ = make(field_of(2, 'e', 3), "Current");
    ASSERT_NE(current_, nullptr);
    ASSERT_EQ(select_field(2), 0);
    converse_wait_state() = ConverseWaitState{};
  }
  void TearDown() override {
    converse_wait_state() = ConverseWaitState{};
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::set_option("NOJ", nullptr);
    test::FreshRuntime::TearDown();
  }
  void select(const std::string& name) {
    std::vector<std::uint8_t> block = test::name_block(name);
    ASSERT_EQ(dispatch(kSetCurrentPanel, block), 0) << name;
  }
  void put_field(const test::FieldDef& field) {
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << field.number;
  }
  HWND make(const test::FieldDef& field, const std::string& value) {
    put_field(field);
    EXPECT_EQ(select_field(field.number), 0);
    display_field_control(value.data(), value.size());
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_control_handle()));
  }
  // The conversing panel and its field are current again afterwards.
  void expect_context_kept() {
    EXPECT_EQ(current_panel_name(), "TWOPAN  ");
    const FieldPlace place = current_field_place();
    ASSERT_NE(place.own.at, 0u);
    EXPECT_EQ(get<field_base::Number>(place.own.s1), 2);
  }
  HWND window_ = nullptr, check_ = nullptr, entry_ = nullptr, current_ = nullptr;
};

TEST_F(WindowPanels, TheSecondPanelsControlReachesItsOwnField) {
  // Both panels' field 1 have the same control id: only the handle tells them apart.
  ASSERT_EQ(GetDlgCtrlID(check_) % 1000, GetDlgCtrlID(entry_) % 1000);
  std::memset(window_pool_state().last_panel, 0, sizeof window_pool_state().last_panel);
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(check_), BN_CLICKED), reinterpret_cast<LPARAM>(check_));
  const ConverseWaitState& cells = converse_wait_state();
  if (kLibraryBuild) {
    EXPECT_EQ(cells.key, 0);
    EXPECT_EQ(cells.next_field, 0);
    EXPECT_EQ(cells.panel_switch, 0);
  } else {
    EXPECT_EQ(cells.key, kValueChosen);
    EXPECT_EQ(cells.next_field, 1);
    EXPECT_EQ(cells.panel_switch, current_window_id());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(window_pool_state().last_panel), 8), "SECOND  ");
  }
  expect_context_kept();
}

TEST_F(WindowPanels, TheConversingPanelsOwnControlIsNotSearched) {
  SendMessageA(window_, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(current_), EN_SETFOCUS), reinterpret_cast<LPARAM>(current_));
  const ConverseWaitState& cells = converse_wait_state();
  EXPECT_EQ(cells.panel_switch, 0);
  EXPECT_EQ(cells.next_field, 0);
  expect_context_kept();
}

TEST_F(WindowPanels, AClickOnNoFieldFindsTheOtherPanelsHelpKeyField) {
  // Row 8, column 2 of the window's cells: the second panel's keyed field, no field of the first.
  const LPARAM at = MAKELPARAM(2 * 8 + 4, 8 * 16 + 8);
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window_, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(converse_wait_state().key, kLibraryBuild ? kClick : kHelpKey);
  expect_context_kept();
}

TEST_F(WindowPanels, AClickOnNoFieldOfAnyPanelStaysAClick) {
  const LPARAM at = MAKELPARAM(30 * 8, 11 * 16 + 4);
  SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(window_, WM_LBUTTONUP, 0, at);
  EXPECT_EQ(converse_wait_state().key, kClick);
  expect_context_kept();
}

// A shown popup menu of this process (the other build's tests may show theirs meanwhile).
HWND own_menu_window() {
  HWND found = nullptr;
  EnumWindows(
      [](HWND window, LPARAM out) {
        char name[16] = {};
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
        if (GetClassNameA(window, name, sizeof name) == 0 || std::strcmp(name, "#32768") != 0) return TRUE;
        *reinterpret_cast<HWND*>(out) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// Right clicks come while a conversation runs: its block is there.
class RightClicks : public WindowPanels {
 protected:
  void SetUp() override {
    WindowPanels::SetUp();
    block_.assign(2 + converse_list::kConverseList + converse_data::kSize + converse_names::kSize, 0);
    converse_list::ListLength::put(block_.data(), converse_list::kConverseList);
    converse_list::DataLength::put(block_.data(), converse_data::kSize);
    converse_list::NamesLength::put(block_.data(), converse_names::kSize);
    ASSERT_EQ(split_converse_block(block_.data()), 0);
  }
  void TearDown() override {
    split_converse_block(nullptr);
    WindowPanels::TearDown();
  }
  // Right-clicks the point; whether an edit menu came up (it is closed at once).
  bool right_click_opens_menu(LPARAM at) {
    std::atomic<bool> stop{false}, seen{false};
    std::thread closer([&] {
      for (int round = 0; round < 300 && !stop; ++round) {
        if (HWND menu = own_menu_window(); menu != nullptr) {
          seen = true;
          PostMessageA(menu, WM_KEYDOWN, VK_ESCAPE, 0);
        }
        Sleep(10);
      }
    });
    SendMessageA(window_, WM_RBUTTONUP, 0, at);
    // The menu, when there is one, has ended by now; give the closer a moment to have seen it.
    for (int round = 0; round < 20 && !seen; ++round) Sleep(10);
    stop = true;
    closer.join();
    return seen;
  }
  std::vector<std::uint8_t> block_;
};

// Row 8, column 2: the second panel's custom entry; no field of the conversing panel.
constexpr LPARAM kOnSecondPanelsEntry = MAKELPARAM(2 * 8 + 4, 8 * 16 + 8);

TEST_F(RightClicks, OnNoFieldTheOtherPanelsEntryGetsTheEditMenu) {
  window_layer_state().panel_mouse.right_click_mode = 'y';
  EXPECT_TRUE(right_click_opens_menu(kOnSecondPanelsEntry));
  EXPECT_EQ(converse_wait_state().key, 0) << "the menu is the answer, not a key";
  expect_context_kept();
}

TEST_F(RightClicks, UnderACaptureThatHoldsThePointerNoFieldIsLookedUp) {
  window_layer_state().panel_mouse.right_click_mode = 'y';
  MouseCaptureState& capture = window_layer_state().mouse_capture;
  capture.mode = capture_mode::kSplit;
  capture.zone = CaptureZone{0, 0, 400, 300};
  EXPECT_FALSE(right_click_opens_menu(kOnSecondPanelsEntry));
  capture = MouseCaptureState{};
  expect_context_kept();
}

TEST_F(RightClicks, ASplitCaptureIgnoresRightClicksOutsideItsZone) {
  // The conversation takes right clicks itself.
  window_layer_state().panel_mouse.right_click_mode = 'n';
  block_[2 + converse_list::kConverseList + converse_data::kSize + converse_names::ClickEnds::offset] = 'r';
  MouseCaptureState& capture = window_layer_state().mouse_capture;
  capture.mode = capture_mode::kSplit;
  capture.zone = CaptureZone{0, 0, 100, 50};
  SendMessageA(window_, WM_RBUTTONUP, 0, MAKELPARAM(150, 10));
  EXPECT_EQ(converse_wait_state().key, 0);
  SendMessageA(window_, WM_RBUTTONUP, 0, MAKELPARAM(50, 10));
  EXPECT_EQ(converse_wait_state().key, converse_key::kRightClick);
  capture = MouseCaptureState{};
}

}  // namespace
}  // namespace wdx
