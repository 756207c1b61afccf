// converse-panel, converse and display-field on a real panel window under Wine, through the
// dispatcher: the panel shown and its areas bound with keys waiting for the window, and one
// field drawn again from the request's data while the others keep what they show.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using Picture = test::WindowPicture;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kConverse = 4, kPutPanel = 5, kTerminate = 16,
                       kConversePanel = 19, kDisplayField = 58;
constexpr std::size_t kData = 40, kNames = 122;

class ConverseOnWindow : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "TALK";
    spec.columns = 40;
    spec.rows = 10;
    spec.show = 0;
    spec.title = "Talk";
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    window_ = test::window_of("TALK");
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    test::PanelSpec panel;
    panel.name = "TALK";
    panel.width = 40;
    panel.height = 10;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    put_field(entry(1, 2, "First"));
    put_field(entry(2, 5, "Second"));
  }
  void TearDown() override {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  static test::FieldDef entry(std::int16_t number, std::int16_t row, const std::string& value) {
    test::FieldDef f;
    f.number = number;
    f.row = row;
    f.column = 4;
    f.width = 200;
    f.maximum_length = 10;
    f.program_length = 10;
    f.base_words = {{14, static_cast<std::int16_t>(10 * (number - 1))}};
    f.named("FIELD" + std::to_string(number));
    f.attributes[field_attributes::ColourId::offset] = 5;
    f.texts[field_text::kValue] = value;
    return f;
  }
  static void put_field(const test::FieldDef& f) {
    std::vector<std::uint8_t> block = test::field_put_block(f);
    ASSERT_EQ(dispatch(test::kPutField, block), 0);
  }
  // The pixel rectangle of a field of the fixture.
  static RECT field_rect(int row) {
    const CellMetrics cell = current_cell_metrics();
    const int left = columns_to_pixels(cell, 4), top = rows_to_pixels(cell, row);
    return RECT{left, top, left + columns_to_pixels(cell, 20), top + rows_to_pixels(cell, 1)};
  }
  static int differing(const Picture& a, const Picture& b, const RECT& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
    }
    return n;
  }
  void post_keys() {
    PostMessageA(window_, WM_KEYDOWN, VK_TAB, 0);
    PostMessageA(window_, WM_KEYDOWN, VK_RETURN, 0);
  }

  HWND window_ = nullptr;
};

// A converse-panel block: list 38, data, names, position, options, then a program area of 20.
std::vector<std::uint8_t> converse_panel_block(const char* options, std::uint16_t area_length) {
  constexpr std::uint16_t kList = 38;
  std::vector<std::uint8_t> block(2 + kList + kData + kNames + 6 + 2 + area_length, 0);
  const std::uint16_t words[] = {kList, kData, kNames, 6, 2, area_length, 0, 0, 0, 0};
  for (std::size_t i = 0; i < std::size(words); ++i) put_u16le(block.data() + 2 + 2 * i, words[i]);
  std::memcpy(block.data() + 2 + kList + kData, "TALK    ", 8);
  std::memcpy(block.data() + 2 + kList + kData + kNames + 6, options, 2);
  return block;
}

TEST_F(ConverseOnWindow, ConversePanelShowsThePanelAndBindsTheProgramArea) {
  std::vector<std::uint8_t> block = converse_panel_block("  ", 20);
  std::uint8_t* area = block.data() + block.size() - 20;
  std::memcpy(area, "Alpha     Beta      ", 20);
  post_keys();
  ASSERT_EQ(dispatch(kConversePanel, block), 0);
  const CurrentPanel& panel = runtime_context().panel;
  ASSERT_NE(panel.block, nullptr);
  EXPECT_EQ(get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(1)),
            reinterpret_cast<std::uintptr_t>(area));
  const Picture shown(window_);
  shown.save("converse_panel_shown");
  const RECT first = field_rect(2), second = field_rect(5);
  const COLORREF back = shown.at(1, 1);
  EXPECT_GT(shown.count_not(back, first.left, first.top, first.right, first.bottom), 0) << "the first field drawn";
  EXPECT_GT(shown.count_not(back, second.left, second.top, second.right, second.bottom), 0);
  // The names still name the panel the conversation ended on.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 2 + 38 + kData), 8), "TALK    ");

  // converse on the same panel, the keys still waiting for the window.
  std::vector<std::uint8_t> plain(8 + kData + kNames, 0);
  put_u16le(plain.data() + 2, 6);
  put_u16le(plain.data() + 4, kData);
  put_u16le(plain.data() + 6, kNames);
  std::memcpy(plain.data() + 8 + kData, "TALK    ", 8);
  EXPECT_EQ(dispatch(kConverse, plain), 0);
  EXPECT_TRUE(IsWindow(window_));
}

// A display-field request: field number, data as text 2, protection letter.
std::vector<std::uint8_t> display_request(std::int16_t number, const std::string& data) {
  test::FieldDef f;
  f.number = number;
  f.texts[field_text::kValue] = data;
  return test::field_put_block(f);
}

TEST_F(ConverseOnWindow, DisplayFieldChangesOneFieldAndShortDataIsIgnored) {
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  const Picture before(window_);
  before.save("display_field_before");
  const RECT first = field_rect(2), second = field_rect(5);

  std::vector<std::uint8_t> block = display_request(1, "WWWWWWWWWW");
  ASSERT_EQ(dispatch(kDisplayField, block), 0);
  UpdateWindow(window_);
  const Picture changed(window_);
  changed.save("display_field_changed");
  EXPECT_GT(differing(before, changed, first), 0) << "the field shows the request's data";
  EXPECT_EQ(differing(before, changed, second), 0) << "the other field keeps its text";

  // Shorter than the program length: drawn from the program's data, which it has none of, so
  // from the value the field kept of the request before.
  block = display_request(1, "QQ");
  ASSERT_EQ(dispatch(kDisplayField, block), 0);
  UpdateWindow(window_);
  const Picture again(window_);
  again.save("display_field_short");
  EXPECT_EQ(differing(changed, again, first), 0) << "the short data is not drawn";
  EXPECT_EQ(differing(before, again, second), 0);
}

}  // namespace
}  // namespace wdx
