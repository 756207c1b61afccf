// Windows of type 't' owned by one window: the pages of one tab control in that window, their
// tabs read back from the control, get-window's tab questions, closing pages, and a tab chosen
// with the mouse while another page converses.
#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_split.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/tab_page_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kCloseWindow = 12, kActivateWindow = 15,
                       kConversePanel = 19, kSetWindow = 33, kGetWindow = 34;
constexpr std::size_t kFixedAt = window_record::kFixedOffset, kOptionsAt = window_record::kOptionsOffset;

// Gives the eight blank-padded bytes by which window records are looked up. There is no
// terminator, and a text of more than eight characters is cut.
std::array<std::uint8_t, 8> name8(const std::string& text) {
  std::array<std::uint8_t, 8> name;
  name.fill(' ');
  std::memcpy(name.data(), text.data(), std::min<std::size_t>(8, text.size()));
  return name;
}

// A free 't' window of 60 x 16 cells, and 't' windows owned by it, each with a panel of one entry
// field.
class TabPages : public test::ConversationTest {
 protected:
  // Opens the window that the pages name as their owner. It has no tab control yet; the first page
  // opened in it brings one.
  void open_owner() {
    test::WindowSpec spec;
    spec.name = "OWNER";
    spec.columns = 60;
    spec.rows = 16;
    spec.title = "Tabbed";
    spec.show = 0;
    std::vector<std::uint8_t> block = test::window_block(spec);
    // A 't' window of no owner is a free window; holding pages it answers get-window's tab
    // question for a tab number.
    block[kOptionsAt + window_options::WindowType::offset] = window_options::kTabPageType;
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    // The id is looked up after the open because the pages refer to their owner by number. Zero
    // has to be ruled out here, since open_page takes an owner of 0 as "use owner_id_".
    owner_id_ = window_record_id(window_record_by_name(name8("OWNER").data()));
    ASSERT_NE(owner_id_, 0);
  }
  // Opens the window first, then puts its panel and the one field. An owner of 0 stands for the
  // fixture's own window; the manual tab tests pass the id of their tab window instead.
  void open_page(const std::string& name, const std::string& title, std::int16_t owner = 0) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = 40;
    spec.rows = 8;
    spec.title = title;
    spec.show = 0;
    spec.owner = owner != 0 ? owner : owner_id_;
    std::vector<std::uint8_t> block = test::window_block(spec);
    // Together with the owner set above, this type makes the window a page; the same type without
    // an owner gives a free window.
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
    test::FieldDef field;
    field.number = 1;
    field.row = 2;
    field.column = 4;
    field.maximum_length = 10;
    field.program_length = 10;
    field.tab_position = 1;
    field.named("FIELD");
    field.attributes[field_attributes::ColourId::offset] = 5;  // white on grey
    // The value is the page's title, so a saved picture shows which page is in front.
    field.texts[field_text::kValue] = title;
    std::vector<std::uint8_t> put_field = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, put_field), 0) << name;
  }
  // The first title ends in three blanks while its tab is expected to read "First", so these pages
  // also cover the trimming of labels. The windows are settled once, after the last page is open.
  void open_three_pages() {
    ASSERT_NO_FATAL_FAILURE(open_owner());
    ASSERT_NO_FATAL_FAILURE(open_page("PAGE1", "First   "));
    ASSERT_NO_FATAL_FAILURE(open_page("PAGE2", "Second"));
    ASSERT_NO_FATAL_FAILURE(open_page("PAGE3", "Third"));
    test::settle_shown_windows();
  }
  // Searches the direct children of OWNER by class and gives null if there is none. The control is
  // looked up anew on each call, because closing the last page destroys it and a later page makes
  // another.
  static HWND tabs() { return FindWindowExA(test::window_of("OWNER"), nullptr, WC_TABCONTROLA, nullptr); }
  // A tab as the control itself reports it. The defaulted comparison lets a whole list be checked
  // at once, order included.
  struct Tab {
    std::string label;
    HWND page = nullptr;
    bool operator==(const Tab&) const = default;
  };
  static std::vector<Tab> tabs_read_back() { return tabs_of(tabs()); }
  // Reads the tabs from left to right. A null control gives an empty list, so a missing control
  // compares as one without tabs.
  static std::vector<Tab> tabs_of(HWND control) {
    std::vector<Tab> seen;
    const int count = control == nullptr ? 0 : static_cast<int>(SendMessageA(control, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = {};
      TCITEMA item{};
      // Both parts have to be asked for in the mask: the text is copied into the local buffer, and
      // the item's parameter carries the window handle of the page.
      item.mask = TCIF_TEXT | TCIF_PARAM;
      item.pszText = text;
      // The size counts the terminator, so a label of up to 63 characters is read whole.
      item.cchTextMax = sizeof text;
      SendMessageA(control, TCM_GETITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
      seen.push_back({text, reinterpret_cast<HWND>(item.lParam)});
    }
    return seen;
  }
  // The close block holds two zero bytes and names no window: the close acts on the selected one,
  // so the selection has to come first. Settling afterwards lets the tabs be read back in their
  // new state.
  static void close(const std::string& name) {
    ASSERT_EQ(select_window_record(window_record_by_name(name8(name).data())), 0);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kCloseWindow, none), 0) << name;
    test::settle_shown_windows();
  }
  // get-window with the tab question: title rows -1, the tab number asked in the menu rows.
  static std::vector<std::uint8_t> tab_question(const std::string& name, std::int16_t tab_number) {
    std::vector<std::uint8_t> block = test::window_name_block(name);
    put_i16le(block.data() + kFixedAt + window_fixed::TitleRows::offset, -1);
    put_i16le(block.data() + kFixedAt + window_fixed::MenuRows::offset, tab_number);
    EXPECT_EQ(dispatch(kGetWindow, block), 0) << name;
    return block;
  }
  // The answer comes back in the menu rows, where the 0 was asked. Tabs count from 1 here, unlike
  // the control's own index, and 0 means the window has no tab.
  static std::int16_t reported_tab(const std::string& name) {
    const std::vector<std::uint8_t> block = tab_question(name, 0);
    return get_i16le(block.data() + kFixedAt + window_fixed::MenuRows::offset);
  }
  // Puts the question to the owner and not to a page. The answer is a window name of eight
  // blank-padded characters in the menu name field.
  static std::string page_of_tab(std::int16_t n) {
    const std::vector<std::uint8_t> block = tab_question("OWNER", n);
    return std::string(reinterpret_cast<const char*>(block.data() + kOptionsAt + window_options::MenuName::offset), 8);
  }
  // Reads the live record on each call, so the flag can be compared before and after pages are
  // opened or closed. The owner has to be open.
  static std::uint8_t owner_flags32() {
    const std::uint8_t* record = window_record_by_name(name8("OWNER").data());
    return window_options::Flags32::get(record + kOptionsAt);
  }

  std::int16_t owner_id_ = 0;
};

// Compares the control's view (labels, handles, selection) with the windows themselves (parent,
// visibility, position), since either could be right while the other is not.
TEST_F(TabPages, ThreePagesAreThreeTabsOfOneControlInOpeningOrderTheLastSelectedAndOnTop) {
  ASSERT_NO_FATAL_FAILURE(open_three_pages());
  HWND owner = test::window_of("OWNER");
  ASSERT_NE(tabs(), nullptr);
  // Passing the control found as the start of the search asks for the next one after it; null
  // means there is no second.
  EXPECT_EQ(FindWindowExA(owner, tabs(), WC_TABCONTROLA, nullptr), nullptr) << "one tab control";
  const std::vector<Tab> expected = {{"First", test::window_of("PAGE1")},
                                     {"Second", test::window_of("PAGE2")},
                                     {"Third", test::window_of("PAGE3")}};
  EXPECT_EQ(tabs_read_back(), expected);
  // The handles on both sides of the comparison above come from a window lookup, so the null check
  // makes sure that the pages exist at all.
  for (const Tab& tab : expected) {
    EXPECT_EQ(GetParent(tab.page), owner) << tab.label;
    EXPECT_NE(tab.page, nullptr) << tab.label;
  }
  // The control counts from 0, so index 2 is the third tab.
  EXPECT_EQ(SendMessageA(tabs(), TCM_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(IsWindowVisible(test::window_of("PAGE3")));
  EXPECT_FALSE(IsWindowVisible(test::window_of("PAGE1"))) << "the pages before are hidden";
  EXPECT_NE(owner_flags32() & window_options::kOwnsTabControl, 0);

  // Each page lies on the tab control's display area.
  RECT area;
  // A window rectangle is in screen coordinates, and mapping its two corners turns it into the
  // owner's client coordinates. TCM_ADJUSTRECT with FALSE then shrinks the control's outer
  // rectangle to the area left for a page. The page below is mapped to the same coordinates, so
  // the edges compare directly.
  GetWindowRect(tabs(), &area);
  MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&area), 2);
  SendMessageA(tabs(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  RECT page;
  GetWindowRect(test::window_of("PAGE3"), &page);
  MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&page), 2);
  EXPECT_EQ(page.left, area.left);
  EXPECT_EQ(page.top, area.top);
  EXPECT_EQ(page.right, area.right);
  EXPECT_EQ(page.bottom, area.bottom);

  // The tab control and its page lie inside the owner.
  RECT client, control;
  // A client rectangle starts at 0, 0, so its right and bottom are the owner's inner width and
  // height.
  GetClientRect(owner, &client);
  GetWindowRect(tabs(), &control);
  MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&control), 2);
  EXPECT_LE(control.right, client.right);
  EXPECT_LE(control.bottom, client.bottom);

  // The panel is displayed and the windows are settled before the picture is taken, so that it
  // shows drawn contents.
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  test::settle_shown_windows();
  test::WindowPicture(owner).save("tab_pages_three");
}

// Asks in both directions: from a page to its number, and from a number to its page.
TEST_F(TabPages, GetWindowReportsAPagesTabNumberAndTheWindowOfATab) {
  ASSERT_NO_FATAL_FAILURE(open_three_pages());
  EXPECT_EQ(reported_tab("PAGE1"), 1);
  EXPECT_EQ(reported_tab("PAGE2"), 2);
  EXPECT_EQ(reported_tab("PAGE3"), 3);
  EXPECT_EQ(page_of_tab(1), "PAGE1   ");
  EXPECT_EQ(page_of_tab(3), "PAGE3   ");
  // Tab n - 1 beyond the tabs names no window: the owner's own menu name (none) stays.
  EXPECT_EQ(page_of_tab(4), "        ");
  EXPECT_EQ(page_of_tab(200), "        ");
}

// Changes the title through get-window and set-window and expects the existing tab to be
// relabelled: still three tabs, with the same page behind the second.
TEST_F(TabPages, ANewTitleOfAPageIsItsTabsLabel) {
  ASSERT_NO_FATAL_FAILURE(open_three_pages());
  std::vector<std::uint8_t> block = test::window_name_block("PAGE2");
  // The block is filled from the window first, so that set-window gets back the present values of
  // everything but the title.
  ASSERT_EQ(dispatch(kGetWindow, block), 0);
  const std::string title = "Renamed   ";
  // The whole title field is blanked before the copy, so no letters of the old title stay behind
  // the new one. The length put is 10 with the three closing blanks, while the label read back is
  // "Renamed" without them.
  std::memset(block.data() + window_record::kTitleOffset, ' ', 80);
  std::memcpy(block.data() + window_record::kTitleOffset, title.data(), title.size());
  put_u16le(block.data() + window_record::TitleLength::offset, static_cast<std::uint16_t>(title.size()));
  ASSERT_EQ(dispatch(kSetWindow, block), 0);
  EXPECT_EQ(tabs_read_back()[1], (Tab{"Renamed", test::window_of("PAGE2")}));
  EXPECT_EQ(tabs_read_back().size(), 3u);
}

TEST_F(TabPages, ATabWindowWithoutATabReportsNoTabNotTheFirst) {
  ASSERT_NO_FATAL_FAILURE(open_owner());
  // A 't' window of no owner is a window of its own.
  test::WindowSpec spec;
  spec.name = "LONELY";
  spec.title = "Alone";
  spec.show = 0;
  std::vector<std::uint8_t> block = test::window_block(spec);
  block[kOptionsAt + window_options::WindowType::offset] = window_options::kTabPageType;
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  // 0 is the answer for no tab; the first tab would be 1.
  EXPECT_EQ(reported_tab("LONELY"), 0);
  EXPECT_EQ(tabs(), nullptr);
}

// Closes the pages one by one and checks the tabs, the numbers and the owner's flag on the way
// down to none, then that the owner can start again.
TEST_F(TabPages, ClosingTheMiddlePageRemovesItsTabAndClosingTheLastRemovesTheControl) {
  ASSERT_NO_FATAL_FAILURE(open_three_pages());
  ASSERT_NO_FATAL_FAILURE(close("PAGE2"));
  const std::vector<Tab> left = {{"First", test::window_of("PAGE1")}, {"Third", test::window_of("PAGE3")}};
  EXPECT_EQ(tabs_read_back(), left);
  // The numbers follow the position in the control: with the second tab gone, the third page moves
  // from 3 to 2.
  EXPECT_EQ(reported_tab("PAGE3"), 2);
  ASSERT_NO_FATAL_FAILURE(close("PAGE3"));
  EXPECT_EQ(tabs_read_back(), (std::vector<Tab>{{"First", test::window_of("PAGE1")}}));
  ASSERT_NO_FATAL_FAILURE(close("PAGE1"));
  EXPECT_EQ(tabs(), nullptr);
  // The flag goes together with the control; left set, the record would claim a control that no
  // longer exists.
  EXPECT_EQ(owner_flags32() & window_options::kOwnsTabControl, 0);
  // A new page makes a new tab control.
  ASSERT_NO_FATAL_FAILURE(open_page("PAGE4", "Fourth"));
  EXPECT_EQ(tabs_read_back(), (std::vector<Tab>{{"Fourth", test::window_of("PAGE4")}}));
}

// A 't' window whose panel asks for manual tabs is itself the tab control, at its own place in
// its owner; the 't' windows it owns are its pages.
class ManualTabs : public TabPages {
 protected:
  // In cells, not pixels. The test below expects the control at these numbers times 2 across and 4
  // down.
  static constexpr std::int16_t kRow = 2, kColumn = 6;
  // The order matters: the panel is put and marked for manual tabs first, because the window names
  // that panel when it is opened and becomes the tab control by that mark.
  void open_manual_window() {
    ASSERT_NO_FATAL_FAILURE(open_owner());
    test::PanelSpec panel;
    panel.name = "MANUAL";
    panel.width = 44;
    panel.height = 10;
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
    // The panel just put is the current one, and the option is written straight into its block at
    // the place where its options begin.
    const CurrentPanel& current = runtime_context().panel;
    panel_options::TabOptions::put(current.block + current.options, tab_flag::kManualTabs);
    test::WindowSpec spec;
    spec.name = "MANUAL";
    spec.panel = "MANUAL";
    spec.columns = 44;
    spec.rows = 10;
    spec.title = "Manual";
    spec.show = 0;
    // The tab window is itself owned by OWNER, while its pages are opened later with manual_id_ as
    // their owner.
    spec.owner = owner_id_;
    std::vector<std::uint8_t> block = test::window_block(spec);
    block[kOptionsAt + window_options::WindowType::offset] = window_options::kTabPageType;
    put_i16le(block.data() + kFixedAt + window_fixed::Row::offset, kRow);
    put_i16le(block.data() + kFixedAt + window_fixed::Column::offset, kColumn);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    manual_id_ = window_record_id(window_record_by_name(name8("MANUAL").data()));
    ASSERT_NE(manual_id_, 0);
  }
  // A window that is not open gives 0, the same as one without flags.
  static std::uint8_t flags32_of(const std::string& name) {
    const std::uint8_t* record = window_record_by_name(name8(name).data());
    return record == nullptr ? 0 : window_options::Flags32::get(record + kOptionsAt);
  }
  std::int16_t manual_id_ = 0;
};

// Follows the tab window from an empty control through two pages to a new size, checking at each
// stage that no other tab control appears.
TEST_F(ManualTabs, TheWindowIsTheControlAtItsPlaceAndItsPagesAreItsTabs) {
  ASSERT_NO_FATAL_FAILURE(open_manual_window());
  HWND control = test::window_of("MANUAL");
  HWND owner = test::window_of("OWNER");
  ASSERT_NE(control, nullptr);
  // The window's own class is the tab control class, so the handle of MANUAL can be sent tab
  // messages directly.
  char class_name[32] = {};
  GetClassNameA(control, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, WC_TABCONTROLA);
  EXPECT_EQ(GetParent(control), owner);
  RECT place;
  GetWindowRect(control, &place);
  MapWindowPoints(nullptr, owner, reinterpret_cast<POINT*>(&place), 2);
  // Column 6 times 2 is 12 and row 2 times 4 is 8, in the owner's client coordinates.
  EXPECT_EQ(place.left, kColumn * 2);
  EXPECT_EQ(place.top, kRow * 4);
  EXPECT_NE(flags32_of("MANUAL") & window_options::kOwnsTabControl, 0);
  EXPECT_EQ(SendMessageA(control, TCM_GETITEMCOUNT, 0, 0), 0) << "the tab window adds no tab";

  ASSERT_NO_FATAL_FAILURE(open_page("PAGE1", "First", manual_id_));
  ASSERT_NO_FATAL_FAILURE(open_page("PAGE2", "Second", manual_id_));
  test::settle_shown_windows();
  // Two places are searched: the children of the control, and its siblings after it in the owner.
  EXPECT_EQ(FindWindowExA(control, nullptr, WC_TABCONTROLA, nullptr), nullptr) << "no tab control inside";
  EXPECT_EQ(FindWindowExA(owner, control, WC_TABCONTROLA, nullptr), nullptr) << "no second one beside";
  const std::vector<Tab> expected = {{"First", test::window_of("PAGE1")}, {"Second", test::window_of("PAGE2")}};
  EXPECT_EQ(tabs_of(control), expected);
  EXPECT_EQ(SendMessageA(control, TCM_GETCURSEL, 0, 0), 1);

  // The page shown fills the control's display area.
  RECT area;
  // The pages are children of the control, so its client rectangle is already in the coordinates
  // they are compared in and needs no mapping.
  GetClientRect(control, &area);
  SendMessageA(control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  RECT page;
  HWND second = test::window_of("PAGE2");
  GetWindowRect(second, &page);
  MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&page), 2);
  EXPECT_EQ(GetParent(second), control);
  EXPECT_TRUE(IsWindowVisible(second));
  EXPECT_EQ(page.left, area.left);
  EXPECT_EQ(page.top, area.top);
  EXPECT_EQ(page.right, area.right);
  EXPECT_EQ(page.bottom, area.bottom);

  EXPECT_EQ(reported_tab("PAGE2"), 2);
  // page_of_tab asks OWNER, but here the tabs belong to MANUAL, so the question is put to that
  // window directly.
  const std::vector<std::uint8_t> block = tab_question("MANUAL", 1);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + kOptionsAt + window_options::MenuName::offset), 8),
            "PAGE1   ");

  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  test::settle_shown_windows();
  test::WindowPicture(owner).save("tab_pages_manual");

  // A new size of the control lays its pages out again.
  MoveWindow(control, kColumn * 2, kRow * 4, 300, 160, TRUE);
  // Both rectangles are read again after the move. The control's corner has not moved, so the
  // right and bottom edges are the ones that show the new size.
  GetClientRect(control, &area);
  SendMessageA(control, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  GetWindowRect(second, &page);
  MapWindowPoints(nullptr, control, reinterpret_cast<POINT*>(&page), 2);
  EXPECT_EQ(page.right, area.right);
  EXPECT_EQ(page.bottom, area.bottom);
}

// The control lives as long as its window and not as long as its pages: it survives with no tabs
// and goes when MANUAL is closed.
TEST_F(ManualTabs, ClosingItsPagesKeepsTheControlAndClosingItLetsTheOwnerTakePagesAgain) {
  ASSERT_NO_FATAL_FAILURE(open_manual_window());
  ASSERT_NO_FATAL_FAILURE(open_page("PAGE1", "First", manual_id_));
  HWND control = test::window_of("MANUAL");
  ASSERT_NO_FATAL_FAILURE(close("PAGE1"));
  EXPECT_TRUE(IsWindow(control)) << "the control is the tab window's own window";
  EXPECT_EQ(SendMessageA(control, TCM_GETITEMCOUNT, 0, 0), 0);
  ASSERT_NO_FATAL_FAILURE(close("MANUAL"));
  EXPECT_FALSE(IsWindow(control));
  // The owner's flag has to be clear before the next page arrives, as that page is to get an
  // ordinary control again.
  EXPECT_EQ(owner_flags32() & window_options::kOwnsTabControl, 0);
  // A page of the owner now makes a tab control of the owner's again.
  ASSERT_NO_FATAL_FAILURE(open_page("PAGE2", "Second"));
  EXPECT_NE(test::window_of("PAGE2"), nullptr);
  EXPECT_EQ(tabs_read_back(), (std::vector<Tab>{{"Second", test::window_of("PAGE2")}}));
}

TEST_F(ManualTabs, ChildWindowsMadeAfterTheControlDoNotClipTheirSiblings) {
  ASSERT_NO_FATAL_FAILURE(open_owner());
  // Opens a plain window owned by OWNER, without the tab type, and returns its style bits. It
  // reads owner_id_ when called, so after the owner is opened anew it uses the new id.
  const auto child_style = [&](const std::string& name) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = 10;
    spec.rows = 3;
    spec.show = 0;
    spec.owner = owner_id_;
    std::vector<std::uint8_t> block = test::window_block(spec);
    EXPECT_EQ(dispatch(kOpenWindow, block), 0) << name;
    return static_cast<DWORD>(GetWindowLongPtrA(test::window_of(name), GWL_STYLE));
  };
  EXPECT_NE(child_style("BEFORE") & WS_CLIPSIBLINGS, 0u);
  // Both windows are closed because open_manual_window opens an OWNER of its own. The second child
  // is thus made in a fresh owner that already holds the tab control.
  ASSERT_NO_FATAL_FAILURE(close("BEFORE"));
  ASSERT_NO_FATAL_FAILURE(close("OWNER"));
  ASSERT_NO_FATAL_FAILURE(open_manual_window());
  EXPECT_EQ(child_style("AFTER") & WS_CLIPSIBLINGS, 0u);
}

// A tab clicked while the third page converses.
class TabClicks : public TabPages {
 protected:
  // The first eight bytes of the names hold the panel name, blank-padded and without a terminator,
  // hence the fixed length.
  static std::string panel_name(test::ConverseRequest& request) {
    return std::string(reinterpret_cast<const char*>(request.names()), 8);
  }
  static std::int16_t converse(test::ConverseRequest& request, test::UserDriver& user) {
    return test::converse_while(user, kConversePanel, request.block());
  }
  // The rectangle is in the control's client coordinates, the same ones the click on the control
  // takes. The index counts from 0, and a failed request is reported by the check.
  static POINT middle_of_tab(int index) {
    RECT tab{};
    EXPECT_NE(SendMessageA(tabs(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab)), 0);
    return {(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  }
};

// Calls the wait itself, without the conversation around it, so that the switch can be seen as its
// result and in the wait cells.
TEST_F(TabClicks, ClickingATabEndsTheWaitWithASwitchToThatPage) {
  ASSERT_NO_FATAL_FAILURE(open_three_pages());
  test::ConverseRequest conversation = test::ConverseRequest::panel("PAGE3");
  // As no converse request is dispatched here, the block is split and the focus is set by hand
  // before the wait.
  split_converse_block(conversation.block());
  SetFocus(test::window_of("PAGE3"));
  const POINT first = middle_of_tab(0);
  test::UserDriver user;
  user.click(tabs(), first.x, first.y);
  // The user has to be started before the wait, which does not return until an ending event comes.
  // The failure text is asked for after the user has finished.
  user.start();
  EXPECT_EQ(wait_for_terminating_event(), converse_key::kPanelSwitch);
  EXPECT_TRUE(user.finish()) << user.failure();
  ConverseWaitState& cells = converse_wait_state();
  // The chosen page is reported twice, by its record id and by its window handle.
  EXPECT_EQ(cells.panel_switch, window_record_id(window_record_by_name(name8("PAGE1").data())));
  EXPECT_EQ(cells.last_event_window, reinterpret_cast<std::uintptr_t>(test::window_of("PAGE1")));
  EXPECT_EQ(SendMessageA(tabs(), TCM_GETCURSEL, 0, 0), 0);

  // The program goes to the chosen page and converses it: it is the page on the screen.
  cells = ConverseWaitState{};
  // The click has selected the tab; activating the window makes the page current for the
  // conversation that follows.
  std::vector<std::uint8_t> activate = test::name_block("PAGE1");
  ASSERT_EQ(dispatch(kActivateWindow, activate), 0);
  test::ConverseRequest next = test::ConverseRequest::panel("PAGE1");
  test::UserDriver ending;
  ending.key(VK_RETURN);
  ASSERT_EQ(converse(next, ending), 0);
  EXPECT_EQ(next.get<converse_data::EndingKey>(), 13);
  // The selection stays on the first tab after the whole conversation, so conversing the page has
  // not gone back to PAGE3.
  EXPECT_EQ(SendMessageA(tabs(), TCM_GETCURSEL, 0, 0), 0);
  EXPECT_TRUE(IsWindowVisible(test::window_of("PAGE1")));
  EXPECT_FALSE(IsWindowVisible(test::window_of("PAGE3")));
  test::settle_shown_windows();
  test::WindowPicture(test::window_of("OWNER")).save("tab_pages_first_chosen");
}

// Here the click happens inside a full conversation. It does not end it: Enter does, and the page
// and the tab of PAGE3 are in front again afterwards.
TEST_F(TabClicks, WithoutTheSwitchEndingTheConversationGoesBackToItsPageAndTab) {
  ASSERT_NO_FATAL_FAILURE(open_three_pages());
  test::ConverseRequest conversation = test::ConverseRequest::panel("PAGE3");
  const POINT second = middle_of_tab(1);
  test::UserDriver user;
  // Clicking the second tab comes before Enter, so the ending key of 13 shows that the
  // conversation was still running after the click.
  user.click(tabs(), second.x, second.y).key(VK_RETURN);
  ASSERT_EQ(converse(conversation, user), 0);
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), 13);
  EXPECT_EQ(panel_name(conversation), "PAGE3   ");
  // Index 2 is the tab of PAGE3, although the click was on index 1.
  EXPECT_EQ(SendMessageA(tabs(), TCM_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(IsWindowVisible(test::window_of("PAGE3")));
  EXPECT_FALSE(IsWindowVisible(test::window_of("PAGE2")));
}

}  // namespace
}  // namespace wdx
