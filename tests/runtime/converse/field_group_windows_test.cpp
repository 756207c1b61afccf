// Field groups on a real panel window, played by a user driver: Tab and the arrows within and out
// of a group of three entry fields and of a group of radio buttons, the members' colours while
// the group holds the cursor and after it left, and the group's frame with its caption.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "tests/runtime/converse/loop_panel.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

namespace cd = converse_data;
namespace fa = field_attributes;
using test::UserDriver;

constexpr std::int16_t kDisplayPanel = 3;
constexpr std::uint8_t kMemberColour = 5;

// Field 1 at row 2; members 2, 3 and 4 at rows 4, 5 and 6 inside a framed group "Choices" of
// rows 3 to 7; field 5 at row 9.
class FieldGroupWindow : public test::LoopPanel {
 protected:
  void open_group(char kind, std::uint8_t tab_within, std::uint8_t select) {
    test::LoopPanelSpec spec;
    spec.fields.push_back(test::loop_field(1, 2, 5));
    for (std::int16_t n = 2; n <= 4; ++n) {
      test::FieldDef member = test::loop_field(n, static_cast<std::int16_t>(n + 2), 5);
      member.kind(kind);
      member.attributes[fa::ColourId::offset] = kMemberColour;
      if (kind == 'r') member.texts[field_text::kCaption] = "Choice " + std::to_string(n - 1);
      spec.fields.push_back(member);
    }
    spec.fields.push_back(test::loop_field(5, 9, 5));
    open(spec, 0);
    test::GroupDef group;
    group.id = 1;
    group.row = 3;
    group.column = 3;
    group.width = 250;
    group.height = 50;
    group.members = {2, 3, 4};
    group.title = "Choices";
    group.border_type = 'l';
    group.tab_within = tab_within;
    group.select = select;
    group_colour_ = distinct_colour();
    group.current_colour = group_colour_;
    std::vector<std::uint8_t> block = test::group_put_block(group);
    ASSERT_EQ(test::dispatch(test::kPutGroup, block), 0);
    window_ = test::window_of("LOOP");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0);
    test::settle_shown_windows();
  }
  // Wine shows a window asynchronously; what that brings is handled before the test looks.
  // Runs the conversation while the driver plays the user, then Escape ends it.
  void converse_with(UserDriver& user) {
    user.key(VK_ESCAPE);
    user.start();
    converse();
    EXPECT_TRUE(user.finish()) << user.failure();
    EXPECT_EQ(w<cd::EndingKey>(), test::kEscape);
  }
  // A point of the empty part of the field on a row (fields span columns 5 to 15).
  static POINT inside_field_on_row(int row) {
    const CellMetrics cell = current_cell_metrics();
    return {columns_to_pixels(cell, 12), rows_to_pixels(cell, row) + rows_to_pixels(cell, 1) / 2};
  }
  // A built-in colour whose background tells it from the members' and the panel's (white).
  static std::uint8_t distinct_colour() {
    for (std::uint8_t id = 1; id <= 10; ++id) {
      const COLORREF background = background_of(id);
      if (id != 4 && background != background_of(kMemberColour) && background != RGB(255, 255, 255)) return id;
    }
    return 0;
  }
  static std::vector<bool> marks() {
    std::vector<bool> marked;
    for (std::int16_t n = 2; n <= 4; ++n) marked.push_back(select_field(n) == 0 && field_item_marked() != 0);
    return marked;
  }
  static COLORREF background_of(std::uint8_t colour) {
    return static_cast<COLORREF>(colour_rgb(colour, 'b') & 0xFFFFFF);
  }
  HWND window_ = nullptr;
  std::uint8_t group_colour_ = 0;
};

TEST_F(FieldGroupWindow, TabAndTheArrowsMoveWithinAGroupOfEntriesAndOutOfIt) {
  ASSERT_NO_FATAL_FAILURE(open_group(0, 'n', 0));
  struct Case {
    const char* what;
    std::int16_t start;
    std::vector<std::pair<UINT, unsigned>> keys;
    std::int16_t ended_in;
  };
  const Case cases[] = {
      {"Tab into the group", 1, {{VK_TAB, 0}}, 2},
      {"down twice", 2, {{VK_DOWN, 0}, {VK_DOWN, 0}}, 4},
      {"down wraps to the first member", 4, {{VK_DOWN, 0}}, 2},
      {"up wraps to the last member", 2, {{VK_UP, 0}}, 4},
      {"Tab from the middle leaves after the group", 3, {{VK_TAB, 0}}, 5},
      {"Shift+Tab from the last leaves before the group", 4, {{VK_TAB, test::kShift}}, 1},
      {"Shift+Tab into the group lands on its first member", 5, {{VK_TAB, test::kShift}}, 2},
      {"Left at the start of a member goes to the one before", 3, {{VK_LEFT, 0}}, 2},
      {"Left at the start of the first member stays", 2, {{VK_LEFT, 0}}, 2},
      {"Right past the end of a member goes to the next", 3, std::vector<std::pair<UINT, unsigned>>(10, {VK_RIGHT, 0}), 4},
      {"Right past the end of the last member stays", 4, std::vector<std::pair<UINT, unsigned>>(10, {VK_RIGHT, 0}), 4},
  };
  for (const Case& c : cases) {
    set<cd::StartField>(c.start);
    UserDriver user;
    for (const auto& [key, modifiers] : c.keys) user.key(key, modifiers);
    converse_with(user);
    EXPECT_EQ(w<cd::EndField>(), c.ended_in) << c.what;
  }
}

TEST_F(FieldGroupWindow, TheArrowsMoveTheMarkOfAnAutoSelectGroupOfRadioButtons) {
  ASSERT_NO_FATAL_FAILURE(open_group('r', 'a', 'a'));
  set<cd::StartField>(2);
  UserDriver user;
  user.key(VK_RIGHT).key(VK_RIGHT);
  converse_with(user);
  EXPECT_EQ(w<cd::EndField>(), 4);
  // The buttons draw themselves (owner-drawn in the members' colour): the marks are the model's.
  EXPECT_EQ(marks(), (std::vector<bool>{false, false, true}));
  test::WindowPicture(window_).save("field_group_radio_buttons");

  // Down from the last wraps to the first, which takes the mark.
  set<cd::StartField>(4);
  UserDriver again;
  again.key(VK_DOWN);
  converse_with(again);
  EXPECT_EQ(w<cd::EndField>(), 2);
  EXPECT_EQ(marks(), (std::vector<bool>{true, false, false}));
}

TEST_F(FieldGroupWindow, TheMembersShowTheGroupColourWhileItHoldsTheCursorAndTheirOwnAfter) {
  ASSERT_NO_FATAL_FAILURE(open_group(0, 'n', 'c'));
  const COLORREF own = background_of(kMemberColour), group = background_of(group_colour_);
  ASSERT_NE(own, group) << "the colours must differ to be told apart";
  const test::WindowPicture before(window_);
  const POINT second = inside_field_on_row(4), fourth = inside_field_on_row(6), outside = inside_field_on_row(9);
  EXPECT_EQ(before.at(second.x, second.y), own) << test::hex(before.at(second.x, second.y));

  set<cd::StartField>(1);
  UserDriver user;
  user.key(VK_TAB).key(VK_DOWN);
  COLORREF inside_second = CLR_INVALID, inside_fourth = CLR_INVALID, field_outside = CLR_INVALID;
  HWND window = window_;
  user.run([&, window](HWND) {
    const test::WindowPicture picture(window);
    picture.save("field_group_current");
    inside_second = picture.at(second.x, second.y);
    inside_fourth = picture.at(fourth.x, fourth.y);
    field_outside = picture.at(outside.x, outside.y);
    return true;
  });
  converse_with(user);
  EXPECT_EQ(w<cd::EndField>(), 3);
  EXPECT_EQ(inside_second, group) << test::hex(inside_second);
  EXPECT_EQ(inside_fourth, group) << test::hex(inside_fourth);
  EXPECT_NE(field_outside, group) << "a field outside the group keeps its colour";

  const test::WindowPicture after(window_);
  after.save("field_group_left");
  EXPECT_EQ(after.at(second.x, second.y), own) << test::hex(after.at(second.x, second.y));
  EXPECT_EQ(after.at(fourth.x, fourth.y), own) << test::hex(after.at(fourth.x, fourth.y));
}

TEST_F(FieldGroupWindow, TheGroupsFrameAndCaptionAreDrawnAroundItsMembers) {
  ASSERT_NO_FATAL_FAILURE(open_group(0, 'n', 0));
  const test::WindowPicture picture(window_);
  picture.save("field_group_frame");
  const CellMetrics cell = current_cell_metrics();
  const int cell_width = columns_to_pixels(cell, 1), cell_height = rows_to_pixels(cell, 1);
  const int left = columns_to_pixels(cell, 3), top = rows_to_pixels(cell, 3);
  const int right = left + tenth_columns_to_pixels(cell, 250), bottom = top + tenth_rows_to_pixels(cell, 50);
  const COLORREF panel = picture.at(columns_to_pixels(cell, 40), rows_to_pixels(cell, 15));
  // The frame's sides run down the rows between the members, within half a cell outside the box.
  EXPECT_GT(picture.count_not(panel, left - cell_width / 2 - 1, top + cell_height, left + 1, bottom - cell_height),
            cell_height)
      << "left side";
  EXPECT_GT(picture.count_not(panel, right - 1, top + cell_height, right + cell_width / 2 + 1, bottom - cell_height),
            cell_height)
      << "right side";
  // The caption is ink on the top edge near the left; the middle of the members' empty rows
  // right of them has none.
  EXPECT_GT(picture.count_not(panel, left + cell_width, top - cell_height / 2, left + 10 * cell_width, top + cell_height / 2), 0)
      << "caption";
  EXPECT_EQ(picture.count_not(panel, columns_to_pixels(cell, 20), rows_to_pixels(cell, 4), columns_to_pixels(cell, 26),
                              rows_to_pixels(cell, 6)),
            0)
      << "inside the frame right of the members";
}

}  // namespace
}  // namespace wdx
