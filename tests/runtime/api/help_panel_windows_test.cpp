// The help panel on real windows, driven as a user drives it: the built-in help window that
// lists the lines of the help name's text file, ended by Esc; and a field whose help panel is
// its input chooser, which takes the line picked with Enter and keeps its value on Esc.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/api/help_panel.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/test_support.h"
#include "tests/support/conversation_fixture.h"
#include "tests/support/user_driver.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kCloseWindow = 12, kTerminate = 16, kConversePanel = 19,
                       kWritePanel = 22;
constexpr std::int16_t kF1 = 315, kLength = 10;
constexpr std::uint8_t kHelpIsChooser = 0x01;  // attributes byte 38

const char* const kLines[] = {"Alpha line", "Bravo line", "Charlie", "Delta"};

// Other processes may own a window titled Help too, so each search resumes behind the last match
// until one is visible and belongs to this process. Null means none is showing, which the tests
// also use to see that the help has closed.
HWND help_window() {
  HWND found = nullptr;
  while ((found = FindWindowExA(nullptr, found, nullptr, "Help")) != nullptr) {
    DWORD process = 0;
    GetWindowThreadProcessId(found, &process);
    if (process == GetCurrentProcessId() && IsWindowVisible(found)) return found;
  }
  return nullptr;
}

class HelpPanel : public test::ConversationTest {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    GetCurrentDirectoryA(MAX_PATH, kept_directory_);
    SetCurrentDirectoryA(folder_.path().c_str());
    std::string text;
    for (const char* line : kLines) text += std::string(line) + "\r\n";
    // The extension is the runtime's prefix, which differs between the two builds, so the name is
    // put together at run time. The file is meant to be found through the current directory, which
    // is why that is switched first.
    folder_.write(std::string("HLPLIST.") + runtime_prefix(), text);
  }
  void TearDown() override {
    test::ConversationTest::TearDown();
    // Switched back only after the base class has finished, and before folder_ is destroyed with
    // the fixture, so the temporary directory is no longer current when it goes.
    SetCurrentDirectoryA(kept_directory_);
  }
  // A window "MAIN" with one entry field of ten characters whose help panel is HLPLIST (or the
  // name given); with chooser, the help panel is its input chooser. F1 is the field's help key.
  void open(bool chooser, const char* help_name = "HLPLIST ") {
    test::ConversationWindow window;
    window.name = "MAIN";
    window.columns = 40;
    window.rows = 10;
    window.title = "Orders";
    window.cursor_keys = test::kCursorKeys;
    main_ = test::open_conversation_window(window);
    ASSERT_NE(main_, nullptr);
    test::FieldDef field;
    field.number = 1;
    field.row = 2;
    field.column = 4;
    field.width = kLength * 10;
    field.maximum_length = kLength;
    field.program_length = kLength;
    field.tab_position = 1;
    field.named("ITEM");
    field.base_words.push_back({field_base::HelpKey::offset, kF1});
    // Copies exactly eight bytes without a terminator, so a shorter name must come padded with
    // blanks, as in "HLPLIST ".
    std::memcpy(field.attributes.data() + field_attributes::HelpPanel::offset, help_name, 8);
    if (chooser) field.attributes[field_attributes::Flags38::offset] = kHelpIsChooser;
    ASSERT_NO_FATAL_FAILURE(test::put_field(field));
    test::set_program_length(kLength);
  }
  // converse-panel of MAIN with the record behind it; the ending key.
  std::int16_t converse(std::string& record) {
    test::ConverseRequest request = test::ConverseRequest::panel("MAIN", kLength);
    request.set_record(record);
    dispatch(kConversePanel, request.block());
    record = request.record();
    return request.get<converse_data::EndingKey>();
  }
  test::TempDir folder_;
  char kept_directory_[MAX_PATH] = {};
  HWND main_ = nullptr;
};

TEST_F(HelpPanel, AHelpNameTheLibraryLacksShowsTheLinesOfItsFileInABuiltInWindowThatEscEnds) {
  open(false);
  bool seen = false;
  int inked_rows = 0;
  test::UserDriver user;
  user.run([&](HWND) {
        HWND window = help_window();
        if (window == nullptr) return false;
        RECT client{};
        GetClientRect(window, &client);
        const test::WindowPicture picture(window);
        picture.save("help_panel_builtin");
        // The background is sampled near the bottom right corner, well below the four lines of
        // text, so anything of another colour in a row counts as ink.
        const COLORREF back = picture.at(client.right - 30, client.bottom - 5);
        // The client area is taken as 15 rows high: with 300 pixels a row is 20, and the sixth row
        // looked at covers 100 to 119. Six rows are examined for four lines, so stray ink in the
        // two rows below would raise the count above 4.
        const int row_height = (client.bottom - client.top) / 15;
        for (int row = 0; row < 6; ++row) {
          if (picture.count_not(back, 0, row * row_height, client.right - 40, (row + 1) * row_height) != 0) ++inked_rows;
        }
        seen = true;
        return true;
      })
      .key(VK_ESCAPE);
  // The driver has to be started first, because the help call returns only once the window has
  // been ended, and the Esc that ends it comes from the driver.
  user.start();
  const std::uint8_t name[] = {'H', 'L', 'P', 'L', 'I', 'S', 'T', ' '};
  const std::int16_t key = show_help_by_name(name);
  EXPECT_TRUE(user.finish()) << user.failure();
  EXPECT_EQ(key, 27);
  EXPECT_TRUE(seen);
  EXPECT_EQ(inked_rows, 4) << "one row of ink for each of the file's four lines";
  EXPECT_EQ(help_window(), nullptr) << "the help window is closed";
}

TEST_F(HelpPanel, AHelpNameWithNeitherARecordNorAFileCannotOpenAndShowsNoWindow) {
  open(false);
  const std::vector<std::string> before = test::window_names();
  const std::uint8_t name[] = {'N', 'O', 'H', 'E', 'L', 'P', ' ', ' '};
  // Starts at -1 so that the 0 expected below proves the failed call has written the key.
  std::int16_t key = -1;
  EXPECT_EQ(show_help_panel(name, key), 2);
  EXPECT_EQ(key, 0);
  EXPECT_EQ(show_help_by_name(name), 0);
  EXPECT_EQ(help_window(), nullptr);
  EXPECT_EQ(test::window_names(), before) << "the conversing window stays, and no other was opened";
}

TEST_F(HelpPanel, TheInputChooserStoresTheLinePickedWithEnterAndEscKeepsTheField) {
  open(true);
  struct Case {
    UINT pick;
    std::string stored;
  };
  // One Down moves from the first line to the second, and "Bravo line" fills the ten characters
  // exactly. After Esc the old value must return with all its padding.
  const Case cases[] = {{VK_RETURN, "Bravo line"}, {VK_ESCAPE, "old       "}};
  for (const Case& c : cases) {
    std::string record = "old       ";
    test::UserDriver user;
    // The waits keep each key with its window: Down and the pick go out only once the help is
    // showing, and the last Enter only once it has gone, so it ends the conversation itself. That
    // is why the ending key is 13 even in the Esc case.
    user.key(VK_F1)
        .run([](HWND) { return help_window() != nullptr; })
        .key(VK_DOWN)
        .key(c.pick)
        .run([](HWND) { return help_window() == nullptr; })
        .key(VK_RETURN);
    user.start();
    const std::int16_t key = converse(record);
    EXPECT_TRUE(user.finish()) << user.failure();
    EXPECT_EQ(key, 13);
    EXPECT_EQ(record, c.stored);
  }
}

TEST_F(HelpPanel, F1OnAFieldWhoseHelpPanelTheLibraryHoldsConversesThatPanel) {
  // The help panel HLPREC, written into a library of the test's own: 60 by 5 with Esc to end.
  ASSERT_EQ(test::create_library(folder_.file("help.pan")), 0);
  // The panel is built in a window of its own, written to the library and its window closed, all
  // before MAIN is opened. By the time F1 is pressed no open window holds it.
  test::WindowSpec writer;
  writer.name = "WRITER";
  std::vector<std::uint8_t> writer_block = test::window_block(writer);
  ASSERT_EQ(dispatch(kOpenWindow, writer_block), 0);
  test::PanelSpec help;
  help.name = "HLPREC";
  help.width = 60;
  help.height = 5;
  help.texts[3] = test::key_list({27});
  std::vector<std::uint8_t> put_help = test::put_panel_block(help);
  ASSERT_EQ(dispatch(kPutPanel, put_help), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kWritePanel, none), 0);
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);

  open(false, "HLPREC  ");
  RECT shown{};
  test::UserDriver user;
  user.key(VK_F1)
      .run([&](HWND focus) {
        // The help is recognised by the focus having moved to a visible top-level window other
        // than MAIN. Its size is taken here, while it is still open, for the check after the
        // conversation.
        HWND root = GetAncestor(focus, GA_ROOT);
        if (root == main_ || !IsWindowVisible(root)) return false;
        GetClientRect(root, &shown);
        return true;
      })
      .key(VK_ESCAPE)
      .run([&](HWND focus) { return GetAncestor(focus, GA_ROOT) == main_; })
      .key(VK_RETURN);
  user.start();
  std::string record = "kept      ";
  const std::int16_t key = converse(record);
  EXPECT_TRUE(user.finish()) << user.failure();
  EXPECT_EQ(key, 13);
  EXPECT_EQ(record, "kept      ");
  // A client rectangle starts at 0,0, so right and bottom are its width and height. With character
  // cells of 8 by 16 pixels, 60 by 5 gives 480 by 80, and 480 exceeds 5 times 80.
  EXPECT_GT(shown.right, shown.bottom * 5) << "the help window has the library panel's 60 by 5 shape";
}

}  // namespace
}  // namespace wdx
