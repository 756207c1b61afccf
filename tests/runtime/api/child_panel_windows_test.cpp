// A container panel whose sub-window field holds a child panel in a window of its own, conversed
// through the dispatcher while a driver plays the user: Tab moves from the container's field into
// the child, what is typed there lands in the child's part of the caller's record, and Tab,
// Shift+Tab or a field typed full brings the conversation back to the container's field after or
// before the holder; Enter there ends the conversation with the container's name. A child chosen
// by its holder's key opens as a popup that Escape cancels and Enter keeps.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/child_panel_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kConversePanel = 19, kAddMemoryPanel = 128;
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
    images_ = {image_of(container, panel_options::kContainerPanel), image_of(child, 0, 's')};
    lists_ = {test::memory_list({{"CONT", images_[0]}}), test::memory_list({{"CHILD", images_[1]}})};
    for (std::vector<std::uint8_t>& list : lists_) ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);

    test::WindowSpec window;
    window.name = "CONT";
    window.columns = 50;
    window.rows = 14;
    window.title = "Container";
    window.show = 0;
    std::vector<std::uint8_t> open = test::window_block(window);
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
  constexpr std::int16_t kF3 = 317;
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

}  // namespace
}  // namespace wdx
