// The Tab key into a tab control and out of it under Wine: on a page whose tabs take the focus
// (?TAB 1), Tab past the last field gives the tab control the focus, the arrows there choose a
// tab, and Tab again brings the focus back to the page's first field.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kConversePanel = 19;
constexpr std::size_t kOptionsAt = window_record::kOptionsOffset;

// Window names are compared as eight blank-padded bytes without a terminator: "OWNER" becomes
// "OWNER" and three blanks, and a longer text is cut after its eighth byte.
std::array<std::uint8_t, 8> name8(const std::string& text) {
  std::array<std::uint8_t, 8> name;
  name.fill(' ');
  std::memcpy(name.data(), text.data(), std::min<std::size_t>(8, text.size()));
  return name;
}

// The TAB option and the tab page state outlive a single test, so the fixture sets both before a
// test and puts both back after it.
class TabKey : public test::ConversationTest {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::set_option("TAB", "1");
    window_layer_state().tab_pages = TabPageState{};
  }
  // The base class tears down first; the option and the state are cleared after it, so nothing
  // done during that teardown can leave a focus state for the next test.
  void TearDown() override {
    test::ConversationTest::TearDown();
    test::set_option("TAB", "");
    window_layer_state().tab_pages = TabPageState{};
  }
  // Has to run before open_page, which writes owner_id_ into the block of each page.
  void open_owner() {
    test::WindowSpec spec;
    spec.name = "OWNER";
    spec.columns = 60;
    spec.rows = 16;
    spec.title = "Tabbed";
    spec.show = 0;
    std::vector<std::uint8_t> block = test::window_block(spec);
    // The window type is written into the finished block at its place among the options, and has
    // to be there before dispatch opens the window.
    block[kOptionsAt + window_options::WindowType::offset] = window_options::kTabPageType;
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    owner_id_ = window_record_id(window_record_by_name(name8("OWNER").data()));
    ASSERT_NE(owner_id_, 0);
  }
  // A page with two entry fields.
  void open_page(const std::string& name) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = 40;
    spec.rows = 8;
    spec.title = name;
    spec.show = 0;
    spec.owner = owner_id_;
    std::vector<std::uint8_t> block = test::window_block(spec);
    block[kOptionsAt + window_options::WindowType::offset] = window_options::kTabPageType;
    ASSERT_EQ(dispatch(kOpenWindow, block), 0) << name;
    test::PanelSpec panel;
    panel.name = name;
    panel.width = 40;
    panel.height = 8;
    panel.texts[2] = test::key_list({331, 333, 328, 336, 9, 271});
    panel.texts[3] = test::kControlKeys;
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0) << name;
    // The fields lie on rows 2 and 4 with tab positions 1 and 2, so from the first field one Tab
    // reaches the last and a second one goes past it.
    for (std::int16_t n = 1; n <= 2; ++n) {
      test::FieldDef field;
      field.number = n;
      field.row = static_cast<std::int16_t>(2 * n);
      field.column = 4;
      field.maximum_length = 10;
      field.program_length = 10;
      field.tab_position = n;
      field.named("FIELD" + std::to_string(n));
      field.attributes[field_attributes::ColourId::offset] = 5;
      std::vector<std::uint8_t> put_field = test::field_put_block(field);
      ASSERT_EQ(dispatch(test::kPutField, put_field), 0) << name;
    }
  }
  // Looks only at direct children of the owner and gives null while the owner has no tab control.
  static HWND tabs() { return FindWindowExA(test::window_of("OWNER"), nullptr, WC_TABCONTROLA, nullptr); }

  std::int16_t owner_id_ = 0;
};

// Two pages are opened and the second converses, being the one opened last. Focus is checked by
// window handle, and the field the cursor came back to by the field number in the converse block.
TEST_F(TabKey, TabPastTheLastFieldGoesToTheTabsAndTabThereComesBack) {
  ASSERT_NO_FATAL_FAILURE(open_owner());
  ASSERT_NO_FATAL_FAILURE(open_page("PAGE1"));
  ASSERT_NO_FATAL_FAILURE(open_page("PAGE2"));
  test::settle_shown_windows();
  ASSERT_NE(tabs(), nullptr);
  EXPECT_EQ(GetWindowLongPtrA(tabs(), GWL_STYLE) & TCS_FOCUSNEVER, 0) << "the tabs may take the focus";
  test::ConverseRequest conversation = test::ConverseRequest::panel("PAGE2");
  HWND page = test::window_of("PAGE2");
  // Recorded while the conversation runs and compared after it, because by then the third Tab has
  // moved the focus away again.
  HWND focus_on_tabs = nullptr;
  test::UserDriver user;
  // The first Tab goes from field 1 to field 2, the second from field 2 to the tabs, the third
  // back to the page. The second run step checks that the page window has the focus before Enter
  // ends the conversation.
  user.key(VK_TAB)
      .key(VK_TAB)
      .run([&](HWND focus) {
        focus_on_tabs = focus;
        return true;
      })
      .key(VK_TAB)
      .run([&](HWND focus) { return focus == page; })
      .key(VK_RETURN);
  ASSERT_EQ(test::converse_while(user, kConversePanel, conversation.block()), 0);
  EXPECT_EQ(focus_on_tabs, tabs()) << "after Tab past the last field";
  // 13 is the code of Enter: the conversation ended by the last key of the script and not by one
  // of the Tabs.
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), 13);
  // Back on the first field: the cursor field word names it.
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 1);
  // The round trip leaves no request behind; a state other than kNormal would carry over into the
  // next Tab.
  EXPECT_EQ(window_layer_state().tab_pages.focus, tab_focus::kNormal);
}

}  // namespace
}  // namespace wdx
