// A container panel whose sub-window field holds a child panel in a window of its own, conversed
// through the dispatcher while a driver plays the user: Tab moves from the container's field into
// the child, what is typed there lands in the child's part of the caller's record, and Tab,
// Shift+Tab or a field typed full brings the conversation back to the container's field after or
// before the holder; Enter there ends the conversation with the container's name. A child chosen
// by its holder's key opens as a popup that Escape cancels and Enter keeps; a menu item with that
// key as its accelerator chooses the child as the key does. The selector button of the child
// entered is drawn selected, a splitter child dragged is moved in its owner, and a container
// anchored to its window is fitted to it once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/choice_marks.h"
#include "runtime/model/child_panel_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/picture_cache.h"
#include "tests/runtime/model/menu_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/runtime/window/bmp_files.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kPutMenu = 17, kConversePanel = 19,
                       kAddMemoryPanel = 128;
constexpr std::int16_t kFieldLength = 10;
constexpr std::size_t kRecordLength = 3 * kFieldLength;

const std::string kControlKeys = test::key_list({13, 27, -315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 329, 337});

test::FieldSpec entry(std::int16_t number, std::int16_t row, std::int16_t offset) {
  test::FieldSpec field;
  field.number = number;
  field.row = row;
  field.column = 4;
  field.kind = 0;
  field.name = "FIELD" + std::to_string(number);
  field.program_length = kFieldLength;
  field.given_offset = offset;
  return field;
}

// The record of a panel image whose fixed part and options carry what a PanelSpec does not describe.
std::vector<std::uint8_t> image_of(const test::PanelSpec& spec, std::uint8_t flags68, std::uint8_t window_type = 0) {
  std::vector<std::uint8_t> record = test::panel_record_bytes(spec);
  const std::size_t fixed_at = 2 + get_u16le(record.data() + 2);
  const std::size_t options_at = fixed_at + spec.fixed_length;
  panel_fixed::ProgramLength::put(record.data() + fixed_at, static_cast<std::int16_t>(kRecordLength));
  panel_options::Flags68::put(record.data() + options_at, flags68);
  panel_options::WindowType::put(record.data() + options_at, window_type);
  return test::panel_image_with_record(record, spec);
}

class ChildPanelConversation : public test::ConversationTest {
 protected:
  // What a test's fixture adds to the container and its window before they are made.
  std::vector<test::FieldSpec> more_fields_;
  std::vector<test::GroupSpec> groups_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> more_panels_;
  std::uint8_t container_flags68_ = panel_options::kContainerPanel;
  std::int16_t window_columns_ = 50;
  std::uint8_t window_flags32_ = 0, window_flags36_ = 0;

  void SetUp() override {
    test::FreshRuntime::SetUp();
    // The container: field 1 (offset 0), the sub-window field 2 showing CHILD, field 3 (offset 20).
    test::PanelSpec container;
    container.name = "CONT";
    container.width = 50;
    container.height = 14;
    container.texts[2] = test::kCursorKeys;
    container.texts[3] = kControlKeys;
    test::FieldSpec holder;
    holder.number = 2;
    holder.row = 4;
    holder.column = 4;
    holder.width = 300;
    holder.kind = field_kind::kSubWindow;
    holder.name = "HOLDER";
    holder.texts = {"", "", "CHILD"};
    container.fields = {entry(1, 2, 0), holder, entry(3, 11, 20)};
    container.fields.insert(container.fields.end(), more_fields_.begin(), more_fields_.end());
    container.groups = groups_;
    // The child: one field at offset 10 of the same record.
    test::PanelSpec child;
    child.name = "CHILD";
    child.width = 30;
    child.height = 4;
    // Over the holder field: rows of 4 pixels, columns of 2.
    child.origin_row = 16;
    child.origin_column = 16;
    child.texts[1] = "";
    child.texts[2] = test::kCursorKeys;
    child.texts[3] = kControlKeys;
    child.fields = {entry(1, 1, 10)};
    images_ = {image_of(container, container_flags68_), image_of(child, 0, 's')};
    lists_ = {test::memory_list({{"CONT", images_[0]}}), test::memory_list({{"CHILD", images_[1]}})};
    for (const auto& [name, image] : more_panels_) lists_.push_back(test::memory_list({{name, image}}));
    for (std::vector<std::uint8_t>& list : lists_) ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);

    test::WindowSpec window;
    window.name = "CONT";
    window.columns = window_columns_;
    window.rows = 14;
    window.title = "Container";
    window.show = 0;
    std::vector<std::uint8_t> open = test::window_block(window);
    open[window_record::kOptionsOffset + window_options::Flags32::offset] = window_flags32_;
    open[window_record::kOptionsOffset + window_options::Flags36::offset] = window_flags36_;
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
    window_ = test::window_of("CONT");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    std::vector<std::uint8_t> load = test::name_block("CONT");
    ASSERT_EQ(dispatch(kLoadPanel, load), 0);
    test::settle_shown_windows();
  }

  std::int16_t ending_key() { return request_.get<converse_data::EndingKey>(); }
  std::int16_t ending_field() { return request_.get<converse_data::EndField>(); }
  std::string panel_named() { return std::string(reinterpret_cast<const char*>(request_.names()), 8); }
  std::string field_data(int n) const { return request_.record().substr(kFieldLength * (n - 1), kFieldLength); }

  std::int16_t converse(UserDriver& user) {
    request_ = test::ConverseRequest::panel("CONT", kRecordLength);
    return test::converse_while(user, kConversePanel, request_.block());
  }

  HWND window_ = nullptr;
  std::vector<std::vector<std::uint8_t>> images_;
  std::vector<std::vector<std::uint8_t>> lists_;
  test::ConverseRequest request_;
};

constexpr std::int16_t kF3 = 317, kF4 = 318, kF11 = 389;

std::string padded(const std::string& text) { return text + std::string(kFieldLength - text.size(), ' '); }

TEST_F(ChildPanelConversation, TypingInTheChildLandsInItsDataAndTheKeysThatLeaveItGoBackToTheContainer) {
  struct Case {
    const char* name;
    std::string typed;      // in the child's field
    UINT leave_key;         // 0: the field filled to its end leaves it
    unsigned modifiers;
    std::int16_t field_reached;
    std::string field_1, field_3;
  };
  // Forward the container's field after the holder is reached, backward the one before it.
  const Case cases[] = {{"tab", "child", VK_TAB, test::kNoModifier, 3, "ab", "last"},
                        {"shift tab", "child", VK_TAB, test::kShift, 1, "last", ""},
                        {"field filled", "abcdefghij", 0, test::kNoModifier, 3, "ab", "last"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDriver user;
    user.type("ab").key(VK_TAB).type(c.typed);
    if (c.leave_key != 0) user.key(c.leave_key, c.modifiers);
    user.type("last").key(VK_RETURN);
    ASSERT_EQ(converse(user), 0);
    EXPECT_EQ(ending_key(), 13);
    EXPECT_EQ(ending_field(), c.field_reached);
    EXPECT_EQ(panel_named(), "CONT    ");
    EXPECT_EQ(field_data(1), padded(c.field_1));
    EXPECT_EQ(field_data(2), padded(c.typed));
    EXPECT_EQ(field_data(3), padded(c.field_3));
    EXPECT_NE(test::window_of("CHILD"), nullptr);
  }
}

TEST_F(ChildPanelConversation, TheChildIsShownInsideItsContainer) {
  UserDriver user;
  user.type("ab").key(VK_TAB).type("child").run([this](HWND) {
    test::WindowPicture picture(window_);
    picture.save("child_panel_in_container");
    HWND child = test::window_of("CHILD");
    if (child == nullptr || GetParent(child) != window_) return false;
    RECT inside{}, outside{};
    GetWindowRect(child, &inside);
    GetWindowRect(window_, &outside);
    return inside.left >= outside.left && inside.right <= outside.right && inside.top >= outside.top &&
           inside.bottom <= outside.bottom;
  }).key(VK_ESCAPE);
  ASSERT_EQ(converse(user), 0);
  EXPECT_EQ(ending_key(), 27);
  EXPECT_EQ(field_data(2), padded("child"));
}

// A child with no window of its own, chosen by the key code of its holder field (F3), opens as a
// popup with a copy of the program data: Escape puts the data back as it was, Enter keeps what
// was typed; either way the conversation goes on in the container.
TEST_F(ChildPanelConversation, APopupChildChosenByItsKeyIsCancelledWithEscapeAndKeptWithEnter) {
  ASSERT_EQ(select_field(2), 0);
  put<field_base::HelpKey>(current_field_place().own.s1, kF3);
  put<field_attributes::Usage>(current_field_place().definition.s2, 'p');
  struct Case {
    const char* name;
    UINT close_key;
    std::string child_data;
  };
  const Case cases[] = {{"escape", VK_ESCAPE, ""}, {"enter", VK_RETURN, "pop"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDriver user;
    user.type("ab").key(VK_F3).type("pop").key(c.close_key).run([](HWND) {
      return test::window_of("CHILD") == nullptr && converse_state().child_panels.popup_depth == 0;
    }).type("z").key(VK_RETURN);
    ASSERT_EQ(converse(user), 0);
    EXPECT_EQ(ending_key(), 13);
    EXPECT_EQ(panel_named(), "CONT    ");
    EXPECT_EQ(field_data(2), padded(c.child_data));
  }
}

// A menu item whose accelerator is the key code of the holder field selects the child as that
// key would: chosen from the menu, or by its accelerator typed, the conversation goes on in the
// child instead of returning the menu command.
TEST_F(ChildPanelConversation, AMenuItemWhoseAcceleratorIsAHoldersKeyActivatesThatChild) {
  ASSERT_EQ(select_field(2), 0);
  put<field_base::HelpKey>(current_field_place().own.s1, kF11);
  constexpr std::int16_t kItem = 41;
  std::vector<std::uint8_t> menu = test::menus::menu_block_of("CMENU", {{kItem, 0, kF11, 'x', ' ', "Child"}});
  ASSERT_EQ(dispatch(kPutMenu, menu), 0);
  struct Case {
    const char* name;
    bool typed;
  };
  const Case cases[] = {{"chosen from the menu", false}, {"its accelerator typed", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UserDriver user;
    user.type("ab");
    if (c.typed) {
      user.key(VK_F11);
    } else {
      user.run([this](HWND) { return PostMessageA(window_, WM_COMMAND, MAKEWPARAM(kItem, 0), 0) != FALSE; });
    }
    user.type("m").key(VK_ESCAPE);
    ASSERT_EQ(converse(user), 0);
    EXPECT_EQ(ending_key(), 27);
    EXPECT_EQ(field_data(1), padded("ab"));
    EXPECT_EQ(field_data(2), padded("m"));
  }
}

// Two bitmap radio buttons of one group select the children of the keys F3 and F4; the second
// is marked. Tabbing into the child of F3 marks its button and unmarks the other.
class ChildSelectors : public ChildPanelConversation {
 protected:
  ChildSelectors() {
    more_fields_ = {selector(4, 12), selector(5, 13)};
    test::GroupSpec group;
    group.id = 1;
    group.row = 12;
    group.column = 4;
    group.width = 60;
    group.height = 20;
    group.mode = 's';
    group.members = {4, 5};
    groups_ = {group};
  }
  void SetUp() override {
    char folder[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, folder);
    for (int n = 0; n < 2; ++n) {
      test::BmpSpec bmp;
      bmp.width = 8;
      bmp.height = 4;
      const std::uint32_t colour = n == 0 ? 0xC81E28u : 0x1E28D2u;
      bmp.pixel = [colour](int, int) { return colour; };
      files_[n] = std::string(folder) + "\\" + names_[n];
      ASSERT_TRUE(test::write_file(files_[n], test::bmp_file(bmp)));
    }
    more_fields_[0].texts = {"", "", std::string(8, ' ') + names_[0]};
    more_fields_[1].texts = {"", "", std::string(8, ' ') + names_[1]};
    ChildPanelConversation::SetUp();
    // As a fresh process has it: the picture cache is sized at its first search.
    free_picture_cache();
    picture_cache().slot_count = 0;
    ASSERT_EQ(select_field(2), 0);
    put<field_base::HelpKey>(current_field_place().own.s1, kF3);
    for (const auto& [number, key] : {std::pair<std::int16_t, std::int16_t>{4, kF3}, {5, kF4}}) {
      ASSERT_EQ(select_field(number), 0);
      put<field_attributes::DataType>(current_field_place().definition.s2, kBitmapRadio);
      put<field_attributes::Usage>(current_field_place().definition.s2, 'w');
      put<field_base::Height>(current_field_place().own.s1, 10);
      put<field_base::HelpKey>(current_field_place().own.s1, key);
    }
    ASSERT_EQ(select_field(5), 0);
    set_item_marked(kMarkItem, 0);
  }
  void TearDown() override {
    ChildPanelConversation::TearDown();
    for (const std::string& file : files_) DeleteFileA(file.c_str());
  }

  static test::FieldSpec selector(std::int16_t number, std::int16_t row) {
    test::FieldSpec field;
    field.number = number;
    field.row = row;
    field.column = 4;
    field.width = 60;
    field.kind = field_kind::kPicture;
    field.name = "SELECT" + std::to_string(number);
    field.group = 1;
    return field;
  }
  // A button drawn set is sunken: its top left edge is darker than its bottom right one.
  bool drawn_sunken(const test::WindowPicture& picture, std::int16_t number) const {
    HWND icon = GetDlgItem(window_, kFirstControlId + number);
    if (icon == nullptr) return false;
    RECT place{};
    GetWindowRect(icon, &place);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    const auto light = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    return light(picture.at(place.left, place.top)) < light(picture.at(place.right - 1, place.bottom - 1));
  }
  bool marked(std::int16_t number) {
    EXPECT_NE(find_window_by_name(test::name8("CONT").data()), 0);
    EXPECT_EQ(select_panel_by_name(test::name8("CONT").data()), 0);
    EXPECT_EQ(select_field(number), 0);
    return current_item_marked() != 0;
  }

  static constexpr std::uint8_t kBitmapRadio = 3;
  static constexpr int kFirstControlId = 1000;
  // A value without an item length names a picture of up to 12 characters.
  const std::string names_[2] = {"wdxsela.bmp", "wdxselb.bmp"};
  std::string files_[2];
};

TEST_F(ChildSelectors, TheSelectorOfTheChildEnteredIsMarkedAndTheOtherUnmarked) {
  std::vector<bool> before, after;
  const auto look = [this](std::vector<bool>& sunken, const char* shot) {
    return [this, &sunken, shot](HWND) {
      test::WindowPicture picture(window_);
      picture.save(shot);
      sunken = {drawn_sunken(picture, 4), drawn_sunken(picture, 5)};
      return true;
    };
  };
  UserDriver user;
  user.run(look(before, "child_selector_before")).type("ab").key(VK_TAB);
  user.run(look(after, "child_selector_marked")).key(VK_ESCAPE);
  ASSERT_EQ(converse(user), 0);
  EXPECT_EQ(ending_key(), 27);
  EXPECT_EQ(before, (std::vector<bool>{false, true}));
  EXPECT_EQ(after, (std::vector<bool>{true, false}));
  EXPECT_TRUE(marked(4));
  EXPECT_FALSE(marked(5));
}

// A child brought forward when its container is displayed (usage 't') has its selector marked.
TEST_F(ChildSelectors, TheSelectorOfAChildBroughtForwardIsMarkedWhenTheContainerIsShown) {
  ASSERT_EQ(select_field(2), 0);
  put<field_attributes::Usage>(current_field_place().definition.s2, 't');
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  EXPECT_NE(test::window_of("CHILD"), nullptr);
  EXPECT_TRUE(marked(4));
  EXPECT_FALSE(marked(5));
}

// A horizontal splitter child of a window that holds panes, dragged 40 pixels down, has its
// row position where the cursor of its conversation left it, and its owner is laid out again:
// the splitter's window is there. A click into the container goes on there.
class SplitterChild : public ChildPanelConversation {
 protected:
  SplitterChild() {
    test::FieldSpec holder;
    holder.number = 4;
    holder.row = 12;
    holder.column = 0;
    holder.width = 500;
    holder.kind = field_kind::kSubWindow;
    holder.name = "SPLITTER";
    holder.texts = {"", "", "SPLIT"};
    more_fields_ = {holder};
    test::PanelSpec splitter;
    splitter.name = "SPLIT";
    splitter.width = 50;
    splitter.height = 1;
    splitter.origin_row = kStartRow;
    splitter.origin_column = 0;
    splitter.texts[2] = test::kCursorKeys;
    splitter.texts[3] = kControlKeys;
    more_panels_ = {{"SPLIT", image_of(splitter, 0, 'h')}};
    window_flags32_ = kHoldsPanes;
  }

  static constexpr std::int16_t kStartRow = 24;  // in window rows
  static constexpr int kRowUnit = 4;             // pixels of a window row
  static constexpr int kCellHeight = 16;
  static constexpr std::uint8_t kHoldsPanes = 0x04;
};

TEST_F(SplitterChild, ASplitterDraggedTakesItsNewRowAndItsOwnerIsLaidOutAgain) {
  request_ = test::ConverseRequest::panel("CONT", kRecordLength);
  std::memcpy(request_.names() + converse_names::ChildPanel::offset, "SPLIT   ", 8);
  UserDriver user;
  int top_before = -1;
  user.run([this, &top_before](HWND) {
    HWND splitter = test::window_of("SPLIT");
    if (splitter == nullptr) return false;
    RECT place{};
    GetWindowRect(splitter, &place);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    top_before = place.top;
    PostMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 0));
    PostMessageA(splitter, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 40));
    PostMessageA(splitter, WM_LBUTTONUP, 0, MAKELPARAM(5, 40));
    return true;
  });
  user.run([this](HWND) {
    test::WindowPicture picture(window_);
    picture.save("splitter_child_moved");
    return true;
  });
  user.click(window_, 4 * 8 + 1, 2 * 16 + 8).type("z").key(VK_ESCAPE);
  ASSERT_EQ(test::converse_while(user, kConversePanel, request_.block()), 0);
  EXPECT_EQ(ending_key(), 27);
  EXPECT_EQ(field_data(1), padded("z"));

  ASSERT_NE(find_window_by_name(test::name8("SPLIT").data()), 0);
  const std::int16_t row = window_fixed::Row::get(runtime_context().window.fixed);
  const int dropped = top_before + 40;
  EXPECT_NE(row, kStartRow);
  EXPECT_LE(row * kRowUnit, dropped);
  EXPECT_GT(row * kRowUnit, dropped - kCellHeight) << "the cell the frame was dropped in";
  HWND splitter = test::window_of("SPLIT");
  ASSERT_NE(splitter, nullptr);
  RECT place{};
  GetWindowRect(splitter, &place);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
  EXPECT_EQ(place.top, row * kRowUnit);
}

// A container anchored to its window, which is ten columns wider than the panel, moves its
// right-anchored field by the ten columns the first time it is displayed, and not again.
class AnchoredContainer : public ChildPanelConversation {
 protected:
  AnchoredContainer() {
    container_flags68_ = panel_options::kContainerPanel | panel_options::kAnchorExistingWindow;
    window_columns_ = 60;
    window_flags36_ = window_options::kAnchorExisting;
  }
};

TEST_F(AnchoredContainer, ItsFieldsAreFittedToTheWindowOnce) {
  ASSERT_EQ(select_field(3), 0);
  put<field_attributes::Anchor>(current_field_place().definition.s2, 0x05);
  const std::int16_t column = get<field_base::Column>(current_field_place().own.s1);
  for (int display = 1; display <= 2; ++display) {
    SCOPED_TRACE(display);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    ASSERT_EQ(select_panel_by_name(test::name8("CONT").data()), 0);
    ASSERT_EQ(select_field(3), 0);
    EXPECT_EQ(get<field_base::Column>(current_field_place().own.s1), column + 10);
  }
}

}  // namespace
}  // namespace wdx
