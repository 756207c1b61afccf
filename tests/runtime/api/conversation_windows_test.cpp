// Whole conversations under the window system, driven as a user drives them: converse-panel
// through the dispatcher on a panel of three entry fields bound to the caller's record, with a
// driver thread typing, tabbing, clicking and ending. Each test checks what the program gets
// back: the ending key, the field it ended in and the record that holds what was typed.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/config/config_state.h"
#include "runtime/converse/converse_split.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/edit_popup_menu.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

constexpr std::int16_t kConverse = 4, kTerminate = 16, kConversePanel = 19,
                       kDisplayField = 58, kSetCursor = 84, kSendKeys = 85;
constexpr std::int16_t kFieldLength = 10;
constexpr std::size_t kRecordLength = 3 * kFieldLength;
constexpr std::uint8_t kFieldColour = 5;  // white on grey

// Enter, Escape, F1 with override, F2 to F10 and the page keys end.
const std::string kControlKeys = test::key_list({13, 27, -315, 316, 317, 318, 319, 320, 321, 322, 323, 324, 329, 337});

using test::ConverseRequest;

std::string field_data(const ConverseRequest& request, int n) {
  return request.record().substr(static_cast<std::size_t>(kFieldLength * (n - 1)), kFieldLength);
}

std::string padded(const std::string& text) { return text + std::string(kFieldLength - text.size(), ' '); }

// Three entry fields of ten characters at rows 2, 4 and 6, column 4, bound to the record at
// offsets 0, 10 and 20; their tab order is as given (tab_positions[n - 1] for field n).
struct Field {
  std::int16_t tab_position = 0;
  char protection = ' ';
};

class Conversation : public test::ConversationTest {
 protected:
  void open(const std::vector<Field>& fields = {{1}, {2}, {3}}, const std::string& panel_name = "CONV",
            const std::string& control_keys = kControlKeys) {
    test::ConversationWindow window;
    window.name = panel_name;
    window.title = "Conversation";
    window.cursor_keys = test::kCursorKeys;
    window.control_keys = control_keys;
    window_ = test::open_conversation_window(window);
    ASSERT_NE(window_, nullptr);
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const auto n = static_cast<std::int16_t>(i + 1);
      ASSERT_NO_FATAL_FAILURE(test::put_field(entry(n, fields[i].tab_position, fields[i].protection)));
    }
    test::set_program_length(kRecordLength);
    panel_name_ = panel_name;
    test::settle_shown_windows();
  }
  static test::FieldDef entry(std::int16_t n, std::int16_t tab_position, char protection) {
    test::FieldDef f;
    f.number = n;
    f.row = static_cast<std::int16_t>(2 * n);
    f.column = 4;
    f.width = kFieldLength * 10;
    f.maximum_length = kFieldLength;
    f.program_length = kFieldLength;
    f.tab_position = tab_position;
    f.named("FIELD" + std::to_string(n));
    f.protection(protection);
    f.attributes[field_attributes::ColourId::offset] = kFieldColour;
    f.base_words = {{14, static_cast<std::int16_t>(kFieldLength * (n - 1))}};
    return f;
  }
  ConverseRequest request() { return ConverseRequest::panel(panel_name_, kRecordLength); }

  // Runs the request through the dispatcher while the driver plays the user; the answer.
  static std::int16_t converse(std::int16_t code, ConverseRequest& request, UserDriver& user) {
    return test::converse_while(user, code, request.block());
  }

  // A client point inside field n.
  static POINT inside_field(int n) {
    const CellMetrics cell = current_cell_metrics();
    return {columns_to_pixels(cell, 5), rows_to_pixels(cell, 2 * n) + rows_to_pixels(cell, 1) / 2};
  }
  static RECT field_box(int n) {
    const CellMetrics cell = current_cell_metrics();
    const int left = columns_to_pixels(cell, 4), top = rows_to_pixels(cell, 2 * n);
    return {left, top, left + tenth_columns_to_pixels(cell, kFieldLength * 10), top + tenth_rows_to_pixels(cell, 10)};
  }

  HWND window_ = nullptr;
  std::string panel_name_;
};

// The driver against the runtime's own wait, before any conversation: each key comes back as
// the wait's key, with the modifiers the driver held seen by the key translation (F10 comes as
// a system key: Alt+F10's code without ?F10).
TEST_F(Conversation, TheDriversKeysReachTheRuntimesWaitAsTheKeyboardSendsThem) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest conversation = request();
  split_converse_block(conversation.block());
  SetFocus(window_);
  struct Pressed {
    UINT key;
    unsigned modifiers;
    std::int16_t expected;
  };
  const Pressed keys[] = {{VK_F3, 0, 317},        {VK_TAB, test::kShift, 271}, {VK_TAB, 0, 9},
                          {VK_RETURN, 0, 13},     {VK_F10, 0, 369},            {VK_NEXT, 0, 337},
                          {VK_LEFT, 0, 331}};
  for (const Pressed& pressed : keys) {
    UserDriver user;
    user.key(pressed.key, pressed.modifiers);
    user.start();
    EXPECT_EQ(wait_for_terminating_event(), pressed.expected) << "key " << pressed.key;
    EXPECT_TRUE(user.finish()) << user.failure();
  }
  UserDriver user;
  user.type("a");
  user.start();
  EXPECT_EQ(wait_for_terminating_event(), 'a');
  EXPECT_TRUE(user.finish()) << user.failure();
}

// ---------------------------------------------------------------------------------------
// The keys that end a conversation, each after "1234" was typed into the first field (where
// every key ends, nothing can be typed first).
struct EndingCase {
  const char* name;
  UINT key;
  std::int16_t ending;  // ConverseData word 0
  bool text_taken;      // false: an override ending drops what was typed
  const char* typed = "1234";
  char wait_mode = 0;
  bool all_keys_panel_option = false;
  std::string control_keys = kControlKeys;
};

std::ostream& operator<<(std::ostream& out, const EndingCase& c) { return out << c.name; }

class EndingKeys : public Conversation, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(EndingKeys, ConversePanelAnswersTheEndingKeyAndTheRecordHoldsWhatWasTyped) {
  const EndingCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(open({{1}, {2}, {3}}, "CONV", c.control_keys));
  if (c.all_keys_panel_option) {
    const CurrentPanel& panel = runtime_context().panel;
    view_panel_record(panel.block + panel.record).options[71] |= 0x10;
  }
  ConverseRequest conversation = request();
  conversation.set_name_byte(converse_names::WaitMode::offset, static_cast<std::uint8_t>(c.wait_mode));
  UserDriver user;
  user.type(c.typed).key(c.key);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), c.ending);
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 1);
  EXPECT_EQ(field_data(conversation, 1), padded(c.text_taken ? c.typed : ""));
  EXPECT_EQ(field_data(conversation, 2), padded(""));
}

INSTANTIATE_TEST_SUITE_P(
    EveryEnding, EndingKeys,
    ::testing::Values(EndingCase{"Enter", VK_RETURN, 13, true}, EndingCase{"Escape", VK_ESCAPE, 27, true},
                      EndingCase{"F1WithOverride", VK_F1, 315, false}, EndingCase{"F2", VK_F2, 316, true},
                      EndingCase{"F3", VK_F3, 317, true}, EndingCase{"F4", VK_F4, 318, true},
                      EndingCase{"F5", VK_F5, 319, true}, EndingCase{"F6", VK_F6, 320, true},
                      EndingCase{"F7", VK_F7, 321, true}, EndingCase{"F8", VK_F8, 322, true},
                      EndingCase{"F9", VK_F9, 323, true},
                      // F10 comes as a system key, which is translated as Alt+F10 (without ?F10).
                      EndingCase{"F10AsSystemKey", VK_F10, 369, true, "1234", 0, false, kControlKeys + test::key_list({369})},
                      EndingCase{"PageUp", VK_PRIOR, 329, true}, EndingCase{"PageDown", VK_NEXT, 337, true},
                      // Any-key mode: a key that is no control key ends too.
                      EndingCase{"AnyKeyModeF11", VK_F11, 389, true, "", '1'},
                      // The panel option that makes every key a control key.
                      EndingCase{"AllKeysOptionF12", VK_F12, 390, true, "", 0, true},
                      // A first control key 513 on a panel name of at most four characters.
                      EndingCase{"FirstEntry513F11", VK_F11, 389, true, "", 0, false, test::key_list({513})}),
    [](const ::testing::TestParamInfo<EndingCase>& ending) { return std::string(ending.param.name); });

// ---------------------------------------------------------------------------------------
TEST_F(Conversation, TabAndShiftTabMoveAsTheTabOrderSays) {
  // Tab order: field 2, field 3, field 1. The conversation starts on the first in tab order.
  ASSERT_NO_FATAL_FAILURE(open({{3}, {1}, {2}}));
  ConverseRequest conversation = request();
  UserDriver user;
  user.type("b").key(VK_TAB).type("c").key(VK_TAB).type("a").key(VK_TAB).key(VK_TAB, test::kShift).key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), 13);
  EXPECT_EQ(field_data(conversation, 1), padded("a"));
  EXPECT_EQ(field_data(conversation, 2), padded("b"));
  EXPECT_EQ(field_data(conversation, 3), padded("c"));
  // Tab from field 1 wrapped to field 2, and Shift+Tab went back to field 1.
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 1);
  EXPECT_EQ(conversation.get<converse_data::EndTabPosition>(), 3);
}

TEST_F(Conversation, ArrowsGoToTheNearestFieldBelowAndAboveWithVerticalCursorMovement) {
  ASSERT_NO_FATAL_FAILURE(open({{3}, {2}, {1}}));
  const CurrentPanel& panel = runtime_context().panel;
  view_panel_record(panel.block + panel.record).options[20] = 'v';
  ConverseRequest conversation = request();
  conversation.set<converse_data::StartFieldNumber>(1);
  UserDriver user;
  user.type("x").key(VK_DOWN).type("y").key(VK_DOWN).key(VK_UP).key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(field_data(conversation, 1), padded("x"));
  EXPECT_EQ(field_data(conversation, 2), padded("y"));
  EXPECT_EQ(field_data(conversation, 3), padded(""));
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 2);
}

TEST_F(Conversation, TheConversationStartsInTheFieldTheBlockNames) {
  struct Start {
    const char* how;
    std::int16_t field_id, field_number, tab_position;
    std::string name;
    std::int16_t expected;
  };
  // Tab order 3, 1, 2 by field: field 2 is first in tab order.
  const Start starts[] = {
      {"by id", 3, 0, 0, "", 3},
      {"by tab position (over the field number)", 0, 1, 3, "", 1},
      {"by field number", 0, 3, 0, "", 3},
      {"by name", 0, 0, 0, "FIELD3", 3},
      {"none: first in tab order", 0, 0, 0, "", 2},
  };
  for (const Start& start : starts) {
    SCOPED_TRACE(start.how);
    ASSERT_NO_FATAL_FAILURE(open({{3}, {1}, {2}}));
    ConverseRequest conversation = request();
    conversation.set<converse_data::StartField>(start.field_id);
    conversation.set<converse_data::StartFieldNumber>(start.field_number);
    conversation.set<converse_data::StartTabPosition>(start.tab_position);
    if (!start.name.empty()) {
      std::uint8_t* name = conversation.names() + converse_names::StartFieldName::offset;
      std::memset(name, ' ', converse_names::StartFieldName::size);
      std::memcpy(name, start.name.data(), start.name.size());
    }
    UserDriver user;
    user.type("s").key(VK_RETURN);
    ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
    EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), start.expected);
    EXPECT_EQ(field_data(conversation, start.expected), padded("s"));
    TearDown();
    SetUp();
  }
}

TEST_F(Conversation, AProtectedFieldIsSkipped) {
  ASSERT_NO_FATAL_FAILURE(open({{1}, {2, 'y'}, {3}}));
  ConverseRequest conversation = request();
  UserDriver user;
  user.type("a").key(VK_TAB).type("c").key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(field_data(conversation, 1), padded("a"));
  EXPECT_EQ(field_data(conversation, 2), padded(""));
  EXPECT_EQ(field_data(conversation, 3), padded("c"));
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 3);
}

TEST_F(Conversation, AProtectedStartingFieldGivesWayToTheNextInTabOrder) {
  ASSERT_NO_FATAL_FAILURE(open({{1, 'y'}, {2}, {3}}));
  ConverseRequest conversation = request();
  conversation.set<converse_data::StartFieldNumber>(1);
  UserDriver user;
  user.type("b").key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 2);
  EXPECT_EQ(field_data(conversation, 2), padded("b"));
}

// Disabled: a click on a panel reaches no field until the panel window's mouse handling comes
// (the click is taken as no event and the typing stays in the first field).
TEST_F(Conversation, AClickOnAnotherFieldMovesTheConversationThere) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest conversation = request();
  const POINT third = inside_field(3);
  UserDriver user;
  user.type("a").click(window_, third.x, third.y).type("c").key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(field_data(conversation, 1), padded("a"));
  EXPECT_EQ(field_data(conversation, 3).substr(0, 1), "c");
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 3);
}

// Clicks after "a" was typed into the first field, then "b" and Enter: what the program gets.
struct ClickCase {
  const char* name;
  std::vector<Field> fields;
  std::uint8_t click_ends;  // ConverseNames byte 100
  POINT at;                 // client pixels, from the cells of the 8 x 16 window
  UserDriver::Click click;
  std::int16_t key;         // ending key
  std::int16_t field;       // ending field
  std::string first;        // field 1's data
  std::string second;       // field 2's data
};

TEST_F(Conversation, ClicksOnThePanelGiveTheProgramWhatTheyStandFor) {
  const std::vector<Field> plain = {{1}, {2}, {3}};
  const std::vector<Field> second_protected = {{1}, {2, 'y'}, {3}};
  const POINT second_field{5 * 8, 4 * 16 + 8}, nowhere{30 * 8, 10 * 16 + 8};
  const ClickCase cases[] = {
      {"a display-only field does not take the conversation", second_protected, 0, second_field,
       UserDriver::Click::kLeft, 13, 1, "ab", ""},
      {"a click on no field leaves the conversation where it is", plain, 0, nowhere, UserDriver::Click::kLeft, 13, 1,
       "ab", ""},
      {"a click on another field moves there", plain, 0, second_field, UserDriver::Click::kLeft, 13, 2, "a", "b"},
      {"a double click stands for Enter", plain, 0, nowhere, UserDriver::Click::kDouble, 13, 1, "a", ""},
      {"a right click the conversation does not ask for changes nothing", plain, 0, second_field,
       UserDriver::Click::kRight, 13, 1, "ab", ""},
      {"a right click the conversation asks for ends it on the field clicked", plain, 'r', second_field,
       UserDriver::Click::kRight, -11, 2, "a", ""},
  };
  for (const ClickCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(open(c.fields));
    ConverseRequest conversation = request();
    conversation.set_name_byte(converse_names::ClickEnds::offset, c.click_ends);
    UserDriver user;
    user.type("a").click(window_, c.at.x, c.at.y, c.click);
    if (c.key == 13 && c.click != UserDriver::Click::kDouble) user.type("b").key(VK_RETURN);
    ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
    EXPECT_EQ(conversation.get<converse_data::EndingKey>(), c.key);
    EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), c.field);
    EXPECT_EQ(field_data(conversation, 1), padded(c.first));
    EXPECT_EQ(field_data(conversation, 2), padded(c.second));
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
  }
}

// The button messages as the panel window takes them: an up counts only after its down, and
// the up after a double click stands for Enter.
TEST_F(Conversation, AButtonUpCountsOnlyAfterItsButtonDown) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseWaitState& cells = converse_wait_state();
  const LPARAM nowhere = MAKELPARAM(30 * 8, 10 * 16 + 8);
  struct Case {
    const char* name;
    std::vector<UINT> messages;
    std::int16_t key;
  };
  const Case cases[] = {
      {"an up whose down went elsewhere", {WM_LBUTTONUP}, 0},
      {"a click", {WM_LBUTTONDOWN, WM_LBUTTONUP}, -10},
      {"the second up of a double click", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}, -12},
      {"a second up", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONUP}, 0},
  };
  for (const Case& c : cases) {
    for (const UINT message : c.messages) {
      cells.key = 0;
      SendMessageA(window_, message, 0, nowhere);
    }
    EXPECT_EQ(cells.key, c.key) << c.name;
  }
}

// A right click the conversation returns on reports the cell under the mouse.
TEST_F(Conversation, ARightClickReportsTheCellUnderTheMouse) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest conversation = request();
  conversation.set_name_byte(converse_names::ClickEnds::offset, 'o');
  const CellMetrics cell = current_cell_metrics();
  UserDriver user;
  user.click(window_, columns_to_pixels(cell, 7) + 2, rows_to_pixels(cell, 6) + 3, UserDriver::Click::kRight);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), -11);
  EXPECT_EQ(conversation.get<converse_data::FieldRow>(), 6);
  EXPECT_EQ(conversation.get<converse_data::FieldColumn>(), 7);
}

// The letters drawn in a field, found as the user sees them: runs of columns with ink on the
// field's background.
std::vector<std::pair<int, int>> drawn_letters(HWND window, const RECT& box) {
  const test::WindowPicture picture(window);
  const COLORREF background = picture.at(box.right - 2, (box.top + box.bottom) / 2);
  std::vector<std::pair<int, int>> letters;
  bool inside = false;
  for (int x = box.left + 1; x < box.right - 1; ++x) {
    const bool ink = picture.count_not(background, x, box.top + 2, x + 1, box.bottom - 2) > 0;
    if (ink && !inside) letters.emplace_back(x, x);
    if (ink) letters.back().second = x;
    inside = ink;
  }
  return letters;
}

// A click inside the text of the current field puts the cursor on the character under it.
TEST_F(Conversation, AClickInsideTheFieldsTextPutsTheCursorOnTheCharacterUnderIt) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest conversation = request();
  // Blanks between the letters keep their ink apart in any font.
  std::memcpy(conversation.record_bytes(), "a b c d e", 9);
  {
    UserDriver user;  // shows the text, then ends
    user.key(VK_RETURN);
    ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  }
  const std::vector<std::pair<int, int>> letters = drawn_letters(window_, field_box(1));
  ASSERT_EQ(letters.size(), 5u) << "the five letters of the text";
  const int d_middle = (letters[3].first + letters[3].second + 1) / 2;
  const CellMetrics cell = current_cell_metrics();
  UserDriver user;
  user.key(VK_END).click(window_, d_middle, rows_to_pixels(cell, 2) + 8).type("X").key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(field_data(conversation, 1).substr(0, 7), "a b c X") << field_data(conversation, 1);
  EXPECT_EQ(conversation.get<converse_data::EndFieldNumber>(), 1);
}

TEST_F(Conversation, SendKeysQueuesKeysThatTheNextConversationTakes) {
  ASSERT_NO_FATAL_FAILURE(open());
  std::vector<std::uint8_t> keys = {0, 0, 4, 0};
  const std::string list = test::key_list({317, 13});
  keys.insert(keys.end(), list.begin(), list.end());
  ASSERT_EQ(dispatch(kSendKeys, keys), 0);
  // The first conversation takes F3, the second Enter, without a key from the user.
  for (const std::int16_t expected : {std::int16_t{317}, std::int16_t{13}}) {
    ConverseRequest conversation = request();
    UserDriver user;  // no steps: it only keeps a conversation that would not end from hanging
    ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
    EXPECT_EQ(conversation.get<converse_data::EndingKey>(), expected);
  }
}

TEST_F(Conversation, ATimeOutEndsTheConversationWithKeyMinusOneAndDropsTheTyping) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest conversation = request();
  conversation.set_name_byte(converse_names::WaitMode::offset, 'a');
  conversation.set_name_byte(converse_names::TimeOutSeconds::offset, 1);
  UserDriver user;
  user.type("12");
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), -1);
  EXPECT_EQ(field_data(conversation, 1), padded(""));
}

TEST_F(Conversation, ConverseWithoutAPanelChangeGoesOnWithTheCurrentPanel) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest first = request();
  {
    UserDriver user;
    user.type("one").key(VK_TAB).key(VK_RETURN);
    ASSERT_EQ(converse(kConversePanel, first, user), 0);
  }
  EXPECT_EQ(field_data(first, 1), padded("one"));
  // The second conversation names no panel and starts where the first left off (word 1).
  ConverseRequest again = ConverseRequest::plain();
  again.set<converse_data::StartField>(first.get<converse_data::StartField>());
  UserDriver user;
  user.type("two").key(VK_F2);
  ASSERT_EQ(converse(kConverse, again, user), 0);
  EXPECT_EQ(again.get<converse_data::EndingKey>(), 316);
  EXPECT_EQ(again.get<converse_data::EndFieldNumber>(), 2);
  EXPECT_EQ(field_data(first, 2), padded("two")) << "the record bound by converse-panel takes the typing";
}

// A display-field request for field n with the caller's data.
std::vector<std::uint8_t> display_field_block(std::int16_t n, const std::string& data) {
  test::FieldDef request;
  request.number = n;
  request.texts[2] = data;
  request.named("");
  return test::field_put_block(request);
}

TEST_F(Conversation, DisplayFieldChangesOneFieldWhileTheOthersKeepTheirText) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest conversation = request();
  std::memcpy(conversation.record_bytes(), "first     second    third     ", kRecordLength);
  {
    UserDriver user;
    user.key(VK_RETURN);
    ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  }
  const test::WindowPicture before(window_);
  // The record changes under all three fields; only field 2 is shown again.
  std::memcpy(conversation.record_bytes(), "FIRST     SECOND    THIRD     ", kRecordLength);
  std::vector<std::uint8_t> block = display_field_block(2, "");
  ASSERT_EQ(dispatch(kDisplayField, block), 0);
  UpdateWindow(window_);
  const test::WindowPicture after(window_);
  after.save("conversation_display_field");
  const auto differing = [&](int n) {
    const RECT box = field_box(n);
    int count = 0;
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) count += before.at(x, y) != after.at(x, y) ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(differing(2), 0) << "field 2 shows SECOND";
  EXPECT_EQ(differing(1), 0) << "field 1 keeps first";
  EXPECT_EQ(differing(3), 0) << "field 3 keeps third";
  std::vector<std::uint8_t> missing = display_field_block(9, "");
  EXPECT_EQ(dispatch(kDisplayField, missing), 1);
}

// A set-cursor request: field n, characters start to start + length marked in a colour.
std::vector<std::uint8_t> set_cursor_block(std::int16_t n, std::int16_t start, std::int16_t length,
                                           std::uint8_t colour) {
  test::FieldDef request;
  request.number = n;
  request.named("");
  request.base_words = {{14, start}, {28, length}};
  request.program_length = length;
  request.attributes[70] = colour;
  return test::field_put_block(request);
}

// Disabled: the run set-cursor records is never handed to the field text drawing (nothing sets
// the highlight run), so the field is drawn without it.
TEST_F(Conversation, SetCursorMarksItsRunOfTheFieldWhileTheConversationShowsIt) {
  ASSERT_NO_FATAL_FAILURE(open());
  ConverseRequest conversation = request();
  std::memcpy(conversation.record_bytes(), "first     second    third     ", kRecordLength);
  constexpr std::uint8_t kMark = 4;
  std::vector<std::uint8_t> block = set_cursor_block(2, 0, 3, kMark);
  ASSERT_EQ(dispatch(kSetCursor, block), 0);
  std::vector<std::uint8_t> missing = set_cursor_block(9, 0, 3, kMark);
  EXPECT_EQ(dispatch(kSetCursor, missing), 1);
  UserDriver user;
  user.key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  const test::WindowPicture picture(window_);
  picture.save("conversation_set_cursor");
  const COLORREF mark = static_cast<COLORREF>(colour_rgb(kMark, 'b') & 0xFFFFFF);
  const RECT box = field_box(2);
  const CellMetrics cell = current_cell_metrics();
  const int run_right = box.left + columns_to_pixels(cell, 3);
  const int outside = picture.count_not(mark, run_right + 2, box.top, box.right, box.bottom);
  const int inside = picture.count_not(mark, box.left, box.top, run_right, box.bottom);
  const int area = (run_right - box.left) * (box.bottom - box.top);
  EXPECT_LT(inside, area) << "the run is in the mark's colour";
  EXPECT_EQ(outside, (box.right - run_right - 2) * (box.bottom - box.top)) << "the rest is not";
}

// ---------------------------------------------------------------------------------------
// The edit popup menu during a conversation. WM_APP on the panel window stands in for the
// right click of the mouse handling: it opens the menu for field wparam at a point inside it.
constexpr UINT kOpenPopup = WM_APP + 7;
WNDPROC panel_procedure = nullptr;

LRESULT CALLBACK popup_on_request(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kOpenPopup) {
    const CellMetrics cell = current_cell_metrics();
    const auto n = static_cast<std::int16_t>(wparam);
    edit_popup_menu(window, columns_to_pixels(cell, 5), rows_to_pixels(cell, 2 * n) + 2, n, 5);
    return 0;
  }
  return CallWindowProcA(panel_procedure, window, message, wparam, lparam);
}

struct MenuItem {
  std::string caption;
  bool greyed = false;
  bool operator==(const MenuItem&) const = default;
};

// The items of the popup menu on the screen, read from the driver's thread; empty when none is
// shown within a second.
std::vector<MenuItem> shown_menu_items(HWND& menu_window) {
  menu_window = nullptr;
  for (int round = 0; round < 100 && menu_window == nullptr; ++round) {
    HWND found = FindWindowA("#32768", nullptr);
    if (found != nullptr && IsWindowVisible(found)) menu_window = found;
    if (menu_window == nullptr) Sleep(10);
  }
  std::vector<MenuItem> items;
  if (menu_window == nullptr) return items;
  auto* menu = reinterpret_cast<HMENU>(SendMessageA(menu_window, MN_GETHMENU, 0, 0));
  for (int i = 0; menu != nullptr && i < GetMenuItemCount(menu); ++i) {
    char caption[64] = {};
    GetMenuStringA(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
    const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
    items.push_back({caption, (state & MF_GRAYED) != 0});
  }
  return items;
}

std::string clipboard_text() {
  std::string text;
  if (!OpenClipboard(nullptr)) return "(closed)";
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    if (const auto* bytes = static_cast<const char*>(GlobalLock(data))) {
      text = bytes;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void set_clipboard_text(const std::string& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  std::memcpy(GlobalLock(memory), text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  SetClipboardData(CF_TEXT, memory);
  CloseClipboard();
}

class PopupConversation : public Conversation {
 protected:
  void open_with_popup(const std::vector<Field>& fields) {
    ASSERT_NO_FATAL_FAILURE(open(fields));
    panel_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&popup_on_request)));
  }
  // Opens the menu on field n and reads its items (and the menu window) once it is shown.
  void popup_on(UserDriver& user, std::int16_t n, std::vector<MenuItem>& items, HWND& menu_window,
                const std::string& shot) {
    HWND window = window_;
    user.run([window, n](HWND) { return PostMessageA(window, kOpenPopup, static_cast<WPARAM>(n), 0) != FALSE; });
    user.run([&items, &menu_window, shot](HWND) {
      items = shown_menu_items(menu_window);
      if (menu_window != nullptr) test::WindowPicture(menu_window).save(shot);
      return !items.empty();
    });
  }
};

const std::vector<MenuItem> kEntryFieldMenu = {{"&Copy", false}, {"&Paste", false}};

TEST_F(PopupConversation, CopyFromOneFieldAndPasteIntoAnotherThroughThePopupMenu) {
  ASSERT_NO_FATAL_FAILURE(open_with_popup({{1}, {2}, {3}}));
  set_clipboard_text("before");
  ConverseRequest conversation = request();
  UserDriver user;
  std::vector<MenuItem> on_first, on_second;
  HWND menu_window = nullptr;
  user.type("HELLO");
  popup_on(user, 1, on_first, menu_window, "edit_popup_menu");
  user.type("c");  // the mnemonic of "&Copy"
  user.key(VK_TAB);
  popup_on(user, 2, on_second, menu_window, "edit_popup_menu_second");
  user.type("p");  // "&Paste"
  HWND window = window_;
  user.run([window](HWND) {
    test::WindowPicture(window).save("edit_popup_pasted");
    return true;
  });
  user.key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(on_first, kEntryFieldMenu);
  EXPECT_EQ(on_second, kEntryFieldMenu);
  EXPECT_EQ(clipboard_text(), padded("HELLO"));
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), 13);
  EXPECT_EQ(field_data(conversation, 1), padded("HELLO"));
  EXPECT_EQ(field_data(conversation, 2), padded("HELLO"));
}

TEST_F(PopupConversation, ASecretFieldIsNotCopiedAndItsMenuGreysCopy) {
  ASSERT_NO_FATAL_FAILURE(open_with_popup({{1, 's'}, {2}, {3}}));
  set_clipboard_text("before");
  ConverseRequest conversation = request();
  UserDriver user;
  std::vector<MenuItem> items;
  HWND menu_window = nullptr;
  user.type("PIN42");
  popup_on(user, 1, items, menu_window, "edit_popup_menu_secret");
  user.type("c");
  // A greyed item keeps the menu open: Escape closes it.
  user.run([&menu_window](HWND focus) {
    if (menu_window != nullptr && IsWindowVisible(menu_window)) {
      PostMessageA(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    }
    return true;
  });
  user.key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  EXPECT_EQ(items, (std::vector<MenuItem>{{"&Copy", true}, {"&Paste", true}}));
  EXPECT_EQ(clipboard_text(), "before");
  EXPECT_EQ(field_data(conversation, 1), padded("PIN42"));
}

// With ?CUS bit value 1 a right click on an entry field opens its edit menu; Copy takes its text.
// The options and the right-click mode are read once per process: a test that sets one reads
// them again before and after.
void read_options_again() {
  config_state().options = OptionCacheState{};
  window_layer_state().panel_mouse.right_click_mode = 0;
}

TEST_F(Conversation, ARightClickOnAnEntryFieldOpensItsEditMenu) {
  test::set_option("CUS", "1");
  read_options_again();
  ASSERT_NO_FATAL_FAILURE(open({{1}, {2}, {3}}));
  set_clipboard_text("before");
  ConverseRequest conversation = request();
  UserDriver user;
  std::vector<MenuItem> items;
  HWND menu_window = nullptr;
  const RECT box = field_box(1);
  user.type("HELLO");
  user.click(window_, box.left + 4, (box.top + box.bottom) / 2, UserDriver::Click::kRight);
  user.run([&items, &menu_window](HWND) {
    items = shown_menu_items(menu_window);
    return !items.empty();
  });
  user.type("c");
  user.key(VK_RETURN);
  const std::int16_t answer = converse(kConversePanel, conversation, user);
  test::set_option("CUS", nullptr);
  read_options_again();
  ASSERT_EQ(answer, 0);
  ASSERT_FALSE(items.empty()) << "no menu was shown";
  EXPECT_NE(std::find(items.begin(), items.end(), MenuItem{"&Copy", false}), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), MenuItem{"Cu&t", false}), items.end()) << "?CUS offers Cut";
  EXPECT_EQ(clipboard_text(), padded("HELLO"));
  EXPECT_EQ(field_data(conversation, 1), padded("HELLO"));
}

// Native controls in a conversation as a user drives them: after the panel is shown the check
// box is a button control showing its data; Tab brings the conversation to it, Space turns it
// on, and Enter hands the record back with the check box's "on" value.
TEST_F(Conversation, ACheckBoxTurnedOnHandsItsOnValueBack) {
  ASSERT_NO_FATAL_FAILURE(open());
  test::FieldDef box;
  box.number = 4;
  box.row = 8;
  box.column = 4;
  box.width = 120;
  box.program_length = 1;
  box.maximum_length = 1;
  box.tab_position = 4;
  box.named("AGREE").kind('c');
  box.texts[field_text::kCaption] = "Agree";
  box.texts[field_text::kValues] = "YN";
  box.base_words = {{14, static_cast<std::int16_t>(kRecordLength)}};
  std::vector<std::uint8_t> block = test::field_put_block(box);
  ASSERT_EQ(dispatch(test::kPutField, block), 0);
  constexpr std::size_t kLength = kRecordLength + 1;
  panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                  static_cast<std::int16_t>(kLength));
  ConverseRequest conversation = ConverseRequest::panel(panel_name_, kLength);
  conversation.record_bytes()[kRecordLength] = 'N';
  UserDriver user;
  HWND window = window_;
  std::string class_name;
  LRESULT shown_state = -1;
  user.run([window, &class_name, &shown_state](HWND) {
    HWND control = FindWindowExA(window, nullptr, "Button", nullptr);
    if (control == nullptr) return false;
    char name[32] = {};
    GetClassNameA(control, name, sizeof name);
    class_name = name;
    shown_state = SendMessageA(control, BM_GETCHECK, 0, 0);
    return true;
  });
  user.key(VK_TAB).key(VK_TAB).key(VK_TAB).key(VK_SPACE);
  user.key(VK_RETURN);
  ASSERT_EQ(converse(kConversePanel, conversation, user), 0);
  test::WindowPicture(window_).save("conversation_check_box");
  EXPECT_EQ(class_name, "Button");
  EXPECT_EQ(shown_state, BST_UNCHECKED) << "the data's 'N' shows the box unchecked";
  EXPECT_EQ(conversation.get<converse_data::EndingKey>(), 13);
  EXPECT_EQ(conversation.record()[kRecordLength], 'Y');
}

}  // namespace
}  // namespace wdx
