// Input errors on a real panel window under Wine: the box comes task-modal with the message and
// its caption (from the ?MSG file when one is named), it is answered from the watcher, the field
// keeps its text, shown again from its first character, and the panel window keeps the focus.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/input_validation.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/window/cell_metrics.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kDisplayPanel = 3, kTerminate = 16;
constexpr std::uint16_t kTab = 0x205;
constexpr unsigned kBoxWaitMs = 5000;
// The library and static builds of this program run side by side in one folder.
constexpr const char* kMessageFile = WDX_LIBRARY_BUILD ? "wdx_input_errors_library.txt" : "wdx_input_errors_static.txt";

class InputErrorWindows : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    converse_layer_state() = ConverseLayerState{};
    config_state().options = OptionCacheState{};
    window_ = test::open_shown_panel("ERRORS", 40, 12, "Errors");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::set_option("MSG", "");
    std::remove(kMessageFile);
    converse_layer_state() = ConverseLayerState{};
    config_state().options = OptionCacheState{};
    test::FreshRuntime::TearDown();
  }
  // A regular entry field of ten characters at row 2.
  void put_field(char type, char required, char justify, char embedded_blanks = 0) {
    test::FieldDef f;
    f.number = 1;
    f.row = 2;
    f.column = 4;
    f.width = 200;
    f.maximum_length = 10;
    f.program_length = 10;
    f.named("AMOUNT");
    f.attributes[field_attributes::DataType::offset] = static_cast<std::uint8_t>(type);
    f.attributes[field_attributes::Required::offset] = static_cast<std::uint8_t>(required);
    f.attributes[field_attributes::Justify::offset] = static_cast<std::uint8_t>(justify);
    f.attributes[field_attributes::ImbeddedBlanks::offset] = static_cast<std::uint8_t>(embedded_blanks);
    std::vector<std::uint8_t> block = test::field_put_block(f);
    ASSERT_EQ(dispatch(test::kPutField, block), 0);
    ASSERT_EQ(select_field(1), 0);
  }
  int validate(std::string& text) {
    text.resize(500, ' ');
    std::uint16_t action = kTab;
    int column = -1, first = -1;
    return validate_field_input(text.data(), &action, &column, &first, 0);
  }
  HWND window_ = nullptr;
};

TEST_F(InputErrorWindows, ABlankRequiredFieldShowsTheBoxAndThePanelKeepsTheFocus) {
  put_field(0, 'y', 0);
  test::MessageBoxWatcher watcher(IDOK);
  std::string text;
  EXPECT_EQ(validate(text), -1);
  ASSERT_TRUE(watcher.wait_for(1, kBoxWaitMs));
  const std::vector<test::SeenBox> seen = watcher.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].caption, "Input error");
  EXPECT_EQ(seen[0].text, "Input is required");
  EXPECT_EQ(GetFocus(), window_);
  // Typed input passes without a box.
  text = "Smith";
  EXPECT_EQ(validate(text), 0);
  EXPECT_EQ(watcher.seen().size(), 1u);
}

TEST_F(InputErrorWindows, TheMessageFileGivesTheCaptionAndTheTexts) {
  {
    std::ofstream out(kMessageFile, std::ios::binary);
    out << "-Entry check\r\nDigits only\r\n\r\n\r\nMust be entered";
  }
  test::set_option("MSG", kMessageFile);
  put_field('n', 'y', 0);
  test::MessageBoxWatcher watcher(IDOK);
  // A typed letter in a numeric field, then the field left blank.
  EXPECT_EQ(check_typed_char_and_report('x', 0), 0);
  std::string text;
  EXPECT_EQ(validate(text), -1);
  ASSERT_TRUE(watcher.wait_for(2, kBoxWaitMs));
  const std::vector<test::SeenBox> seen = watcher.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].caption, "Entry check");
  EXPECT_EQ(seen[0].text, "Digits only");
  EXPECT_EQ(seen[1].caption, "Entry check");
  EXPECT_EQ(seen[1].text, "Must be entered");
  EXPECT_EQ(check_typed_char_and_report('7', 0), 1);
  EXPECT_EQ(watcher.seen().size(), 2u);
}

TEST_F(InputErrorWindows, AFailedJustifiedFieldIsShownAgainFromItsFirstCharacter) {
  put_field(0, 0, 'r', 'n');
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  ASSERT_EQ(select_field(1), 0);  // the display walked the fields
  test::MessageBoxWatcher watcher(IDOK);
  // Justified to the right first, then found with an embedded blank.
  std::string text = "  AB CD";
  EXPECT_EQ(validate(text), -1);
  ASSERT_TRUE(watcher.wait_for(1, kBoxWaitMs));
  EXPECT_EQ(watcher.seen()[0].text, "Input must not have embedded blanks");
  EXPECT_EQ(text.substr(0, 10), "AB CD     ");
  const test::WindowPicture picture(window_);
  picture.save("input_error_left_justified");
  // The text now stands in the field's left half: ten characters in twenty columns.
  const CellMetrics cell = current_cell_metrics();
  const int left = columns_to_pixels(cell, 4), top = rows_to_pixels(cell, 2);
  const int right = left + tenth_columns_to_pixels(cell, 200), bottom = top + tenth_rows_to_pixels(cell, 10);
  const COLORREF back = picture.at(1, 1);  // the field is drawn on the panel's background here
  const int middle = left + tenth_columns_to_pixels(cell, 50);  // behind "AB CD"
  EXPECT_GT(picture.count_not(back, left, top, middle, bottom), 0);
  EXPECT_EQ(picture.count_not(back, middle, top, right, bottom), 0);
}

}  // namespace
}  // namespace wdx
