// A parent window on the window system: a panel with a toolbar opens inside a "$par" frame
// whose upper part shows the toolbar panel, its own window a child below it. A click on a
// toolbar button while the panel below converses ends that conversation with key -15 and the
// button's key; rescale-parent-window and reset-parent-window move the line between the two.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kDisplayPanel = 3, kConversePanel = 19, kGetWindow = 34, kSetFocus = 73, kRescaleParent = 75,
                       kActivateParent = 76, kActivateChild = 77, kResetParent = 79, kAddMemoryPanel = 128;
constexpr std::int16_t kToolbarHeight = 28;  // pixels: the frame's cells are 1 by 1
constexpr std::int16_t kSaveKey = 500;
constexpr std::int16_t kFieldLength = 10;
constexpr std::uint8_t kButtonColour = 5;
constexpr std::uint8_t kEntryColour = 5;  // white on grey

// What get-window answers of a window: fixed words and option bytes.
struct WindowFacts {
  std::vector<std::uint8_t> block;
  std::int16_t word(std::size_t offset) const { return get_i16le(block.data() + window_record::kFixedOffset + offset); }
  std::uint8_t option(std::size_t offset) const { return block[window_record::kOptionsOffset + offset]; }
  std::string name() const {
    return std::string(reinterpret_cast<const char*>(block.data() + window_record::kOptionsOffset), kWindowNameSize);
  }
};

WindowFacts window_facts(const std::string& name) {
  WindowFacts facts{test::window_name_block(name)};
  EXPECT_EQ(dispatch(kGetWindow, facts.block), 0) << name;
  return facts;
}

std::vector<std::uint8_t> no_block() { return std::vector<std::uint8_t>(2, 0); }

// A converse-panel block for a panel with a record of its own behind it; options as given.
test::ConverseRequest panel_request(const std::string& panel, const std::string& options, std::size_t record_length) {
  test::ConverseRequest request = test::ConverseRequest::panel(panel, record_length);
  request.set_options(options);
  return request;
}
std::string end_field_name(test::ConverseRequest& request) {
  return std::string(reinterpret_cast<const char*>(request.names() + converse_names::EndFieldName::offset), 8);
}

class ParentPseudoPanel : public test::ConversationTest {
 protected:

  // MAIN (40 by 12 cells, toolbar TOOLS) and TOOLS (320 by 28 pixels, the key 500 ends it) as
  // panels supplied in memory.
  void add_panels() {
    test::PanelSpec main;
    main.name = "MAIN";
    main.texts[1] = "Orders";
    main.texts[2] = test::key_list({331, 333, 328, 336, 9, 271});
    main.texts[3] = test::kControlKeys;
    std::vector<std::uint8_t> main_record = test::panel_record_bytes(main);
    std::memcpy(view_panel_record(main_record.data()).options + panel_options::ToolbarName::offset, "TOOLS   ", 8);
    test::PanelSpec tools;
    tools.name = "TOOLS";
    tools.width = 320;
    tools.height = kToolbarHeight;
    tools.texts[3] = test::key_list({kSaveKey});
    memory_panels_[0] = test::memory_list({{"MAIN", test::panel_image_with_record(main_record, main)}});
    memory_panels_[1] = test::memory_list({{"TOOLS", test::panel_image(tools)}});
    for (std::vector<std::uint8_t>& list : memory_panels_) ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
  }

  // The window of MAIN opened (converse-panel "yo"), the toolbar's button put into the frame
  // and two entries into MAIN, both shown.
  void open_main() {
    ASSERT_NO_FATAL_FAILURE(add_panels());
    test::ConverseRequest open = panel_request("MAIN", "yo", 2 * kFieldLength);
    ASSERT_EQ(dispatch(kConversePanel, open.block()), 0);
    ASSERT_EQ(test::current_window_name(), "MAIN");

    ASSERT_EQ(dispatch(kActivateParent, no_block().data()), 0);
    ASSERT_EQ(test::current_window_name(), "$par0001");
    test::FieldDef button;
    button.number = 1;
    button.row = 4;
    button.column = 8;
    button.width = 600;   // 60 pixels
    button.height = 200;  // 20 pixels
    button.maximum_length = 4;
    button.program_length = 0;
    button.tab_position = 1;
    button.named("SAVE").kind('p');
    button.texts[field_text::kValue] = "Save";
    button.attributes[field_attributes::ColourId::offset] = kButtonColour;
    button.base_words = {{field_base::HelpKey::offset, kSaveKey}};
    std::vector<std::uint8_t> put = test::field_put_block(button);
    ASSERT_EQ(dispatch(test::kPutField, put), 0);
    std::vector<std::uint8_t> none = no_block();
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);

    ASSERT_EQ(dispatch(kActivateChild, no_block().data()), 0);
    ASSERT_EQ(test::current_window_name(), "MAIN");
    for (std::int16_t n = 1; n <= 2; ++n) {
      test::FieldDef entry;
      entry.number = n;
      entry.row = static_cast<std::int16_t>(2 * n);
      entry.column = 4;
      entry.width = kFieldLength * 10;
      entry.maximum_length = kFieldLength;
      entry.program_length = kFieldLength;
      entry.tab_position = n;
      entry.named("ENTRY" + std::to_string(n));
      entry.attributes[field_attributes::ColourId::offset] = kEntryColour;
      entry.base_words = {{14, static_cast<std::int16_t>(kFieldLength * (n - 1))}};
      std::vector<std::uint8_t> field = test::field_put_block(entry);
      ASSERT_EQ(dispatch(test::kPutField, field), 0);
    }
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(2 * kFieldLength));
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    frame_ = test::window_of("$par0001");
    child_ = test::window_of("MAIN");
    ASSERT_NE(frame_, nullptr);
    ASSERT_NE(child_, nullptr);
    ShowWindow(frame_, SW_SHOWNOACTIVATE);
    test::settle_shown_windows();
  }

  // Where the child window's client area and the button lie in the frame's client area.
  RECT child_in_frame() const {
    RECT rect{};
    GetWindowRect(child_, &rect);
    MapWindowPoints(HWND_DESKTOP, frame_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  HWND button_window() const { return FindWindowExA(frame_, nullptr, "BUTTON", nullptr); }

  std::vector<std::uint8_t> memory_panels_[2];
  HWND frame_ = nullptr;
  HWND child_ = nullptr;
};

// The pair as the panel's toolbar makes it: the frame "$par0" with the child's id, 1 by 1
// pixel cells and the toolbar's 28 rows added; the child owned by it, 7 rows of 4 pixels down.
TEST_F(ParentPseudoPanel, APanelWithAToolbarOpensInAFrameWhoseUpperPartHoldsTheToolbar) {
  ASSERT_NO_FATAL_FAILURE(add_panels());
  test::ConverseRequest open = panel_request("MAIN", "yo", 0);
  ASSERT_EQ(dispatch(kConversePanel, open.block()), 0);
  const WindowFacts child = window_facts("MAIN");
  const WindowFacts frame = window_facts("$par0001");
  EXPECT_EQ(frame.name(), "$par0001");
  EXPECT_EQ(child.word(window_fixed::Id::offset), 1);
  EXPECT_EQ(child.word(window_fixed::Owner::offset), frame.word(window_fixed::Id::offset));
  EXPECT_EQ(child.word(window_fixed::ParentFrame::offset), kToolbarHeight);
  EXPECT_EQ(child.word(window_fixed::Row::offset), kToolbarHeight / 4);
  EXPECT_EQ(child.option(window_options::WindowType::offset), 'n');
  EXPECT_EQ(frame.word(window_fixed::CellWidth::offset), 1);
  EXPECT_EQ(frame.word(window_fixed::CellHeight::offset), 1);
  EXPECT_EQ(frame.word(window_fixed::ParentFrame::offset), 0);
  EXPECT_EQ(frame.word(window_fixed::VisibleRows::offset),
            child.word(window_fixed::VisibleRows::offset) * child.word(window_fixed::CellHeight::offset) + kToolbarHeight);
  EXPECT_EQ(frame.option(window_options::ScrollMode::offset), 'n');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(frame.block.data() + window_record::kOptionsOffset + 8), 8),
            "TOOLS   ");
  // The frame is the top-level window, the child sits inside it.
  HWND frame_window = test::window_of("$par0001");
  HWND child_window = test::window_of("MAIN");
  ASSERT_NE(frame_window, nullptr);
  ASSERT_NE(child_window, nullptr);
  EXPECT_EQ(GetParent(child_window), frame_window);
  EXPECT_NE(GetWindowLongPtrA(child_window, GWL_STYLE) & WS_CHILD, 0);
}

TEST_F(ParentPseudoPanel, TheToolbarIsDrawnAboveTheChildWindow) {
  ASSERT_NO_FATAL_FAILURE(open_main());
  const RECT child = child_in_frame();
  EXPECT_EQ(child.top, kToolbarHeight);
  EXPECT_EQ(child.left, 0);
  HWND button = button_window();
  ASSERT_NE(button, nullptr);
  RECT button_rect{};
  GetWindowRect(button, &button_rect);
  MapWindowPoints(HWND_DESKTOP, frame_, reinterpret_cast<POINT*>(&button_rect), 2);
  EXPECT_EQ(button_rect.top, 4);
  EXPECT_EQ(button_rect.left, 8);
  EXPECT_LE(button_rect.bottom, child.top);
  char caption[8] = {};
  GetWindowTextA(button, caption, sizeof caption);
  EXPECT_STREQ(caption, "Save");
  RedrawWindow(frame_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  const test::WindowPicture picture(frame_);
  picture.save("parent_pseudo_panel");
  EXPECT_GE(picture.height(), child.bottom);
  const test::WindowPicture below(child_);
  below.save("parent_pseudo_panel_child");
}

// The click ends the conversation below with -15 and the toolbar key in w9; w1 still names
// the field the panel was on, w5 and names 38-67 the button.
TEST_F(ParentPseudoPanel, AClickOnAToolbarButtonEndsTheChildsConversationWithItsKey) {
  ASSERT_NO_FATAL_FAILURE(open_main());
  test::ConverseRequest conversation = panel_request("MAIN", "  ", 2 * kFieldLength);
  test::UserDriver user;
  user.type("ab").key(VK_TAB).type("cd").click(frame_, 20, 12);
  const std::int16_t answer = test::converse_while(user, kConversePanel, conversation.block());
  ASSERT_EQ(answer, 0);
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), -15);
  EXPECT_EQ(conversation.get<converse_data::EndingValue>(), kSaveKey);
  EXPECT_EQ(conversation.get<converse_data::StartField>(), 2);
  EXPECT_EQ(conversation.get<converse_data::EndField>(), 1);
  EXPECT_EQ(end_field_name(conversation), "SAVE    ");
  EXPECT_EQ(test::current_window_name(), "MAIN");
}

TEST_F(ParentPseudoPanel, RescaleMovesTheLineAndResetEmptiesTheUpperPart) {
  ASSERT_NO_FATAL_FAILURE(open_main());
  const std::int16_t frame_rows = window_facts("$par0001").word(window_fixed::VisibleRows::offset);
  test::WindowSpec rescale;
  rescale.name = "MAIN";
  rescale.columns = 0;
  rescale.rows = 40;
  std::vector<std::uint8_t> block = test::window_block(rescale);
  ASSERT_EQ(dispatch(kRescaleParent, block), 0);
  EXPECT_EQ(window_facts("MAIN").word(window_fixed::ParentFrame::offset), 40);
  EXPECT_EQ(window_facts("MAIN").word(window_fixed::Row::offset), 10);
  EXPECT_EQ(window_facts("$par0001").word(window_fixed::VisibleRows::offset), frame_rows + 40 - kToolbarHeight);
  test::settle_shown_windows();
  EXPECT_EQ(child_in_frame().top, 40);

  std::vector<std::uint8_t> focus = test::name_block("MAIN");
  ASSERT_EQ(dispatch(kSetFocus, focus), 0);
  ASSERT_EQ(dispatch(kResetParent, no_block().data()), 0);
  EXPECT_EQ(window_facts("MAIN").word(window_fixed::ParentFrame::offset), -1);
  EXPECT_EQ(window_facts("MAIN").word(window_fixed::Row::offset), 0);
  EXPECT_EQ(window_facts("$par0001").word(window_fixed::VisibleRows::offset), frame_rows - kToolbarHeight);
  test::settle_shown_windows();
  EXPECT_EQ(child_in_frame().top, 0);
  EXPECT_EQ(button_window(), nullptr);
  // Nothing is left above the window: switching up and resetting again are refused.
  EXPECT_EQ(dispatch(kActivateParent, no_block().data()), 1);
  EXPECT_EQ(dispatch(kResetParent, no_block().data()), 1);
  EXPECT_EQ(test::current_window_name(), "MAIN");
}

}  // namespace
}  // namespace wdx
