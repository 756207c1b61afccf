// A word-wrap repeat group conversed on a real window, the user played by a driver thread: a
// field of three occurrences of ten characters bound to one record, its text flowing from one
// occurrence to the next as the user types and deletes, and a key that would lose text refused.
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
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

constexpr std::int16_t kConversePanel = 19;
constexpr std::int16_t kLine = 10, kRows = 3;
constexpr std::size_t kRecordLength = kLine * kRows;
constexpr std::size_t kRepeatTypeAt = 2 + 10 + 44;  // put-repeat-group block: the type part
constexpr std::uint8_t kWordWrap = 'w';

class TextFlowConversation : public test::ConversationTest {
 protected:
  void open() {
    test::ConversationWindow window;
    window.name = "FLOW";
    window.columns = 30;
    window.rows = 8;
    window.title = "Flow";
    window.cursor_keys = test::kCursorKeys;
    window_ = test::open_conversation_window(window);
    ASSERT_NE(window_, nullptr);
    test::FieldDef line;
    line.number = 1;
    line.row = 2;
    line.column = 4;
    line.width = kLine * 10;
    line.maximum_length = kLine;
    line.program_length = kLine;
    line.named("LINE");
    ASSERT_NO_FATAL_FAILURE(test::put_field(line));
    test::RepeatDef group;
    group.id = 1;
    group.row = 2;
    group.column = 4;
    group.width = kLine * 10;
    group.height = kRows * 10;
    group.rows = kRows;
    group.members = {1};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    block[kRepeatTypeAt + 1] = kWordWrap;
    ASSERT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    test::set_program_length(kRecordLength);
    test::settle_shown_windows();
  }

  // converse-panel over a record of the three lines; the record as the conversation leaves it.
  std::string converse(const std::string& lines, UserDriver& user, std::int16_t* ending_key = nullptr) {
    test::ConverseRequest request = test::ConverseRequest::panel("FLOW", kRecordLength);
    request.set_record(lines);
    test::converse_while(user, kConversePanel, request.block());
    if (ending_key != nullptr) *ending_key = request.get<converse_data::EndingKey>();
    return request.record();
  }

  HWND window_ = nullptr;
};

TEST_F(TextFlowConversation, TypingPastALinesEndGoesOnInTheNextOccurrence) {
  ASSERT_NO_FATAL_FAILURE(open());
  UserDriver user;
  user.key(VK_END).type("n!").key(VK_ESCAPE);
  std::int16_t key = 0;
  const std::string record = converse("abc wrapi ok                  ", user, &key);
  EXPECT_EQ(record, "abc       wrapin!ok           ");
  EXPECT_EQ(key, 27);
}

TEST_F(TextFlowConversation, DeletingPullsTheNextOccurrencesWordBack) {
  ASSERT_NO_FATAL_FAILURE(open());
  UserDriver user;
  user.key(VK_DELETE).key(VK_ESCAPE);
  const std::string record = converse("xabc      def       ghi       ", user);
  EXPECT_EQ(record, "abc def   ghi                 ");
}

TEST_F(TextFlowConversation, BackspaceAtALinesStartDeletesThePreviousLinesLastCharacterAndPullsTheLineUp) {
  ASSERT_NO_FATAL_FAILURE(open());
  UserDriver user;
  // The character typed next lands where the deleted one stood.
  user.key(VK_DOWN).key(VK_BACK).type("X").key(VK_ESCAPE);
  const std::string record = converse("abc def   ghi                 ", user);
  EXPECT_EQ(record, "abc deXghi                    ");
}

TEST_F(TextFlowConversation, BackspaceAtTheTextsStartDeletesNothing) {
  ASSERT_NO_FATAL_FAILURE(open());
  UserDriver user;
  user.key(VK_BACK).key(VK_ESCAPE);
  const std::string text = "abc def   ghi                 ";
  EXPECT_EQ(converse(text, user), text);
}

TEST_F(TextFlowConversation, AKeyThatWouldPushTextOffTheLastRowIsRefused) {
  ASSERT_NO_FATAL_FAILURE(open());
  const std::string full = "abc wrapi one two   three four";
  UserDriver user;
  user.key(VK_END).type("n").run([this](HWND) {
    const test::WindowPicture picture(window_);
    picture.save("text_flow_refused");
    return true;
  });
  user.key(VK_ESCAPE);
  EXPECT_EQ(converse(full, user), full);
}

}  // namespace
}  // namespace wdx
