// The message boxes as the user sees them: the boxes of message-box (48) with their caption,
// text, buttons and default button, answered from a watcher thread, and the runtime's own
// failure boxes and "$" questions, whose Yes ends the program.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/config/product.h"
#include "runtime/memory/user_alerts.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

constexpr std::int16_t kOpenFile = 1, kMessageBox = 48;  // function codes

// One box as the watcher thread found it, with the '&' marks of its texts taken out.
struct ShownBox {
  std::string caption, text;
  std::vector<std::string> buttons;
  std::string default_button;
};

// Windows asks a window of the same process for its text with a message, so the thread showing the
// box must be running its message loop, as a message box does.
std::string text_of(HWND window) {
  char text[8192] = {};
  GetWindowTextA(window, text, sizeof text);
  std::string plain;
  // An '&' only marks the access key: "&Yes" is compared as "Yes".
  for (const char* c = text; *c != 0; ++c) {
    if (*c != '&') plain += *c;
  }
  return plain;
}

BOOL CALLBACK find_box(HWND window, LPARAM found) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char class_name[16] = {};
  GetClassNameA(window, class_name, sizeof class_name);
  // "#32770" is the window class of dialogs, which message boxes share. The process check keeps
  // out boxes of other programs and of tests running at the same time. TRUE goes on to the next
  // window, FALSE ends the search with the handle stored.
  if (process != GetCurrentProcessId() || !IsWindowVisible(window) || std::strcmp(class_name, "#32770") != 0) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

BOOL CALLBACK add_button(HWND control, LPARAM box) {
  char class_name[16] = {};
  GetClassNameA(control, class_name, sizeof class_name);
  if (_stricmp(class_name, "Button") != 0) return TRUE;
  ShownBox& shown = *reinterpret_cast<ShownBox*>(box);
  shown.buttons.push_back(text_of(control));
  // The low four style bits hold the kind of button, and the default one has the kind
  // BS_DEFPUSHBUTTON. If no button has it, default_button stays empty.
  if ((GetWindowLongA(control, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON) shown.default_button = shown.buttons.back();
  return TRUE;
}

// Finds the first box of this process (for at most 20 s), records it and presses a button.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(int button) {
    // A message box holds up the thread that shows it until it is answered, so the search and the
    // press need a thread of their own. It must be running before the call that shows the box.
    thread_ = std::thread([this, button] {
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        HWND box = nullptr;
        EnumWindows(find_box, reinterpret_cast<LPARAM>(&box));
        if (box != nullptr) {
          ShownBox shown;
          shown.caption = text_of(box);
          shown.text = text_of(GetDlgItem(box, 0xFFFF));
          EnumChildWindows(box, add_button, reinterpret_cast<LPARAM>(&shown));
          {
            // The box is recorded before its button is pressed. The press lets the test thread go
            // on to shown(), which could otherwise find the list still empty.
            const std::lock_guard<std::mutex> lock(mutex_);
            shown_.push_back(shown);
          }
          // This is the message a click on the button sends to its dialog: the id in the low word,
          // BN_CLICKED in the high one. It is posted, so this thread does not wait while the box
          // closes.
          PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
          // One box is answered per object; a second one would stay open.
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    });
  }
  ~BoxAnswerer() {
    // When no box came, the flag ends the search at its next round instead of after 20 s. The join
    // must come before the members go, because the thread uses them.
    stop_ = true;
    thread_.join();
  }
  std::vector<ShownBox> shown() {
    // The watcher may still be running here, so the list is copied under the lock.
    const std::lock_guard<std::mutex> lock(mutex_);
    return shown_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<ShownBox> shown_;
  std::thread thread_;
};

// A message-box block: caption and lines of a width, the three letters, the answer byte '?'.
std::vector<std::uint8_t> box_request(std::uint16_t lines, const std::string& letters, const std::string& caption,
                                      const std::vector<std::string>& text, std::uint16_t width) {
  std::string variable = caption;
  for (const std::string& line : text) variable += (line + std::string(width, ' ')).substr(0, width);
  // The binary area starts at 2 + 12 = 14, the characters at 16 and the variable area at 20.
  std::vector<std::uint8_t> block(2 + 12 + 2 + 4 + variable.size(), 0);
  put_u16le(block.data() + 2, 12);
  put_u16le(block.data() + 4, 2);
  put_u16le(block.data() + 6, 4);
  put_u16le(block.data() + 8, static_cast<std::uint16_t>(variable.size()));
  put_u16le(block.data() + 10, static_cast<std::uint16_t>(caption.size()));
  put_u16le(block.data() + 12, width);
  put_u16le(block.data() + 14, lines);
  // The added blanks make sure that three bytes can be copied even when fewer letters are given.
  std::memcpy(block.data() + 16, (letters + "   ").data(), 3);
  // The answer is the fourth character byte. A '?' left there shows that no answer was stored.
  block[19] = '?';
  std::memcpy(block.data() + 20, variable.data(), variable.size());
  return block;
}

struct BoxCase {
  const char* letters;
  int pressed;
  std::vector<std::string> buttons;
  const char* default_button;
  char answer;
};

class MessageBoxRequests : public test::FreshRuntime, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxRequests, ShowTheirButtonsAndStoreTheAnswer) {
  const BoxCase& c = GetParam();
  std::vector<std::uint8_t> block = box_request(2, c.letters, "Order   ", {"Save the order?", "It is not saved"}, 20);
  std::vector<ShownBox> shown;
  {
    BoxAnswerer answerer(c.pressed);
    // The call returns only once the watcher has pressed the button, so the box is already
    // recorded when shown() is read.
    EXPECT_EQ(test::dispatch(kMessageBox, block), 0);
    shown = answerer.shown();
  }
  ASSERT_EQ(shown.size(), 1u) << c.letters;
  EXPECT_EQ(shown[0].caption, "Order");
  // Both lines were filled up to 20 characters in the block; the blanks must be gone from the box.
  EXPECT_EQ(shown[0].text, "Save the order?\rIt is not saved");
  EXPECT_EQ(shown[0].buttons, c.buttons) << c.letters;
  EXPECT_EQ(shown[0].default_button, c.default_button) << c.letters;
  EXPECT_EQ(block[19], c.answer) << c.letters;
}

// Each row gives the letters, the button to press, the buttons expected from left to right, the
// default one and the stored answer. In "i y" the second letter is blank, so the 'y' adds Cancel
// to a plain OK box.
INSTANTIATE_TEST_SUITE_P(
    Letters, MessageBoxRequests,
    ::testing::Values(BoxCase{"qny", IDCANCEL, {"Yes", "No", "Cancel"}, "No", 'c'},
                      BoxCase{"qn", IDNO, {"Yes", "No"}, "No", 'n'},
                      BoxCase{"by", IDYES, {"Yes", "No"}, "Yes", 'y'},
                      BoxCase{"sr", IDRETRY, {"Retry", "Cancel"}, "Retry", 'r'},
                      BoxCase{"i y", IDCANCEL, {"OK", "Cancel"}, "OK", 'c'},
                      BoxCase{"i", IDOK, {"OK"}, "OK", 'o'}));

class RuntimeBoxes : public test::FreshRuntime {};

TEST_F(RuntimeBoxes, ABeepOnlyRequestShowsNoBoxAndLeavesTheAnswer) {
  std::vector<std::uint8_t> block = box_request(65535, "qy", "Caption", {"text"}, 4);
  EXPECT_EQ(test::dispatch(kMessageBox, block), 0);  // a box would wait for an answer here
  EXPECT_EQ(block[19], '?');
}

TEST_F(RuntimeBoxes, AFailureBoxHasOnlyOk) {
  std::vector<ShownBox> shown;
  {
    BoxAnswerer answerer(IDOK);
    // This text has no "$" in front, so it is a plain notice and the call comes back after OK.
    show_message_box("Cell size must be 1 by 1", "Grid");
    shown = answerer.shown();
  }
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "Grid");
  EXPECT_EQ(shown[0].text, "Cell size must be 1 by 1");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(RuntimeBoxes, AFailedOpenFileAsksWithoutTheDollarsAndNoGoesOn) {
  dispatcher_state().error_report_mode = ErrorReportMode::open_failures;
  std::vector<ShownBox> shown;
  {
    BoxAnswerer answerer(IDNO);
    report_api_error(kOpenFile, 2);
    shown = answerer.shown();
  }
  // The mode is put back before the first ASSERT, which could leave the test early.
  dispatcher_state().error_report_mode = ErrorReportMode::none;
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, std::string(runtime_prefix()) + " error");
  EXPECT_EQ(shown[0].text, "open-file failed - abort?");
  EXPECT_EQ(shown[0].buttons, (std::vector<std::string>{"Yes", "No"}));
}

// Yes ends the whole process, so the question is asked in a child whose output and exit code the
// test below examines.
WDX_CHILD_SCENARIO(question_answered_yes) {
  test::MessageBoxWatcher watcher(IDYES, true);
  show_message_box("$converse-panel failed - abort?", "$WDX error");  // the caption as given
  // This is reached only if the question comes back; the test requires that the word is missing
  // from the output.
  std::printf("returned\n");
  return 0;
}

TEST_F(RuntimeBoxes, YesToARuntimeQuestionEndsTheProgram) {
  const test::ChildResult run = test::run_child("question_answered_yes");
  // The "$" is expected to be gone from the caption as well as from the text.
  EXPECT_NE(run.output.find("box: WDX error | converse-panel failed - abort?"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Your application will now be closed"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("returned"), std::string::npos) << run.output;
  EXPECT_NE(run.exit_code, 0);
}

}  // namespace
}  // namespace wdx
