// The user driver against plain EDIT controls in a plain GetMessage loop: typed characters land
// in the focused control, keys reach it as the keyboard sends them (the loop's TranslateMessage
// makes their characters), a held Shift is seen by the control, a click moves the focus, and
// a loop that never ends is ended by the driver instead of hanging.
#include "tests/support/user_driver.h"

#include <gtest/gtest.h>

#include <string>

namespace wdx::test {
namespace {

class PlainEdits : public ::testing::Test {
 protected:
  void SetUp() override {
    top_ = CreateWindowExA(0, "STATIC", "plain", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(top_, nullptr);
    first_ = edit(10);
    second_ = edit(60);
    SetFocus(first_);
    settle();
  }
  // Wine activates a new window asynchronously; what that brings is handled before the test.
  void settle() {
    test::settle_shown_windows();
    SetFocus(first_);
  }
  void TearDown() override {
    if (IsWindow(top_)) DestroyWindow(top_);
  }
  HWND edit(int y) {
    return CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, y, 300, 24, top_,
                           nullptr, nullptr, nullptr);
  }
  static std::string text(HWND window) {
    char buffer[256] = {};
    GetWindowTextA(window, buffer, sizeof buffer);
    return buffer;
  }
  // The plain loop, until the driver has played every step (bounded by the driver).
  static void run_loop(UserDriver& driver) {
    driver.start();
    MSG message;
    while (!driver.done() && GetMessageA(&message, nullptr, 0, 0) > 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }

  HWND top_ = nullptr, first_ = nullptr, second_ = nullptr;
};

TEST_F(PlainEdits, TypedCharactersAndKeysLandInTheFocusedControl) {
  UserDriver driver;
  driver.type("12345").key(VK_BACK).key(VK_HOME).type("0").key(VK_END).type("9");
  run_loop(driver);
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(text(first_), "012349");
  EXPECT_EQ(text(second_), "");
}

TEST_F(PlainEdits, ShiftHeldByTheDriverIsSeenByTheControl) {
  // Shift+Left selects the last character, which the next one replaces; without the key state
  // the caret would only move and "x" would be inserted before the "c".
  UserDriver driver;
  driver.type("abc").key(VK_LEFT, kShift).type("x").key(VK_LEFT).type("y");
  run_loop(driver);
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(text(first_), "abyx");
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "the release of the key lets Shift go";
}

TEST_F(PlainEdits, AClickMovesTheFocusToTheControlUnderThePoint) {
  UserDriver driver;
  driver.type("one").click(top_, 20, 70).type("two");
  run_loop(driver);
  ASSERT_TRUE(driver.finish()) << driver.failure();
  EXPECT_EQ(text(first_), "one");
  EXPECT_EQ(text(second_), "two");
}

TEST_F(PlainEdits, AMessageBoxIsAnsweredWhileTheLoopWaitsInIt) {
  UserDriver driver;
  driver.answer_box(IDNO).type("after");
  driver.start();
  EXPECT_EQ(MessageBoxA(top_, "Go on?", "Driver", MB_YESNO | MB_TASKMODAL), IDNO);
  SetFocus(first_);
  MSG message;
  while (!driver.done() && GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  ASSERT_TRUE(driver.finish()) << driver.failure();
  ASSERT_EQ(driver.boxes().size(), 1u);
  EXPECT_EQ(driver.boxes()[0].text, "Go on?");
  EXPECT_EQ(text(first_), "after");
}

TEST_F(PlainEdits, ALoopThatDoesNotEndAfterTheLastStepIsEndedByTheDriver) {
  UserDriver driver(300);
  driver.type("x");
  driver.start();
  // This loop waits for a WM_QUIT that only the driver's rescue sends.
  MSG message;
  int rounds = 0;
  while (GetMessageA(&message, nullptr, 0, 0) > 0 && ++rounds < 1000000) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  EXPECT_FALSE(driver.finish());
  EXPECT_NE(driver.failure().find("did not end"), std::string::npos) << driver.failure();
}

}  // namespace
}  // namespace wdx::test
