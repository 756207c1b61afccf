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
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;
using test::UserDriver;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16, kConversePanel = 19;
constexpr std::int16_t kLine = 10, kRows = 3;
constexpr std::size_t kRecordLength = kLine * kRows;
constexpr std::size_t kRepeatTypeAt = 2 + 10 + 44;  // put-repeat-group block: the type part
constexpr std::uint8_t kWordWrap = 'w';

std::string key_list(std::initializer_list<std::int16_t> keys) {
  std::string bytes;
  for (const std::int16_t key : keys) {
    bytes.push_back(static_cast<char>(key & 0xFF));
    bytes.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return bytes;
}

class TextFlowConversation : public test::FreshRuntime {
 protected:
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }

  void open() {
    test::WindowSpec window;
    window.name = "FLOW";
    window.columns = 30;
    window.rows = 8;
    window.title = "Flow";
    window.show = 0;
    std::vector<std::uint8_t> open_block = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open_block), 0);
    window_ = test::window_of("FLOW");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = "FLOW";
    panel.width = 30;
    panel.height = 8;
    panel.texts[2] = key_list({331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335});
    panel.texts[3] = key_list({13, 27});
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
    test::FieldDef line;
    line.number = 1;
    line.row = 2;
    line.column = 4;
    line.width = kLine * 10;
    line.maximum_length = kLine;
    line.program_length = kLine;
    line.named("LINE");
    std::vector<std::uint8_t> field = test::field_put_block(line);
    ASSERT_EQ(dispatch(test::kPutField, field), 0);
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
    panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                    static_cast<std::int16_t>(kRecordLength));
    test::settle_shown_windows();
  }

  // converse-panel over a record of the three lines; the record as the conversation leaves it.
  std::string converse(const std::string& lines, UserDriver& user, std::int16_t* ending_key = nullptr) {
    const std::size_t head = 2 + converse_list::kConversePanelList;
    std::vector<std::uint8_t> bytes(head + converse_data::kSize + converse_names::kSize + 6 + 2 + kRecordLength, 0);
    std::uint8_t* block = bytes.data();
    converse_list::ListLength::put(block, converse_list::kConversePanelList);
    converse_list::DataLength::put(block, converse_data::kSize);
    converse_list::NamesLength::put(block, converse_names::kSize);
    converse_list::PositionLength::put(block, 6);
    converse_list::OptionsLength::put(block, 2);
    converse_list::UserArea1Length::put(block, static_cast<std::uint16_t>(kRecordLength));
    std::uint8_t* names = block + head + converse_data::kSize;
    std::memset(names, ' ', 8);
    std::memcpy(names, "FLOW", 4);
    const std::size_t record_at = head + converse_data::kSize + converse_names::kSize + 8;
    std::memset(block + record_at - 2, ' ', 2);
    std::memcpy(block + record_at, lines.data(), kRecordLength);
    user.start();
    dispatch(kConversePanel, block);
    EXPECT_TRUE(user.finish()) << user.failure();
    if (ending_key != nullptr) *ending_key = converse_data::EndingKey::get(block + head);
    return std::string(reinterpret_cast<const char*>(block + record_at), kRecordLength);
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
