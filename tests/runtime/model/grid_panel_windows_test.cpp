// A grid panel laid out and shown on a real window: the header captions side by side at the
// top, the data row below them repeated as the grid's rows, and the splitters after each column.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/grid_layout.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kTerminate = 16;
constexpr std::size_t kWindowFixed = 12, kBlockFixed = 2 + 30, kBlockOptions = kBlockFixed + 48;
constexpr std::int16_t kWidth = 360, kHeight = 200;
constexpr std::uint8_t kGreyCell = 5;  // white on grey

class GridPanelWindow : public test::FreshRuntime {
 protected:
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  HWND open_grid(const std::string& settings) {
    test::WindowSpec window;
    window.name = "GRID";
    window.columns = kWidth;
    window.rows = kHeight;
    window.show = 0;
    window.title = "Grid";
    std::vector<std::uint8_t> open = test::window_block(window);
    put_i16le(open.data() + kWindowFixed + 32, 1);
    put_i16le(open.data() + kWindowFixed + 34, 1);
    if (dispatch(kOpenWindow, open) != 0) return nullptr;
    HWND handle = test::window_of("GRID");
    if (handle == nullptr) return nullptr;
    ShowWindow(handle, SW_SHOWNOACTIVATE);
    test::PanelSpec spec;
    spec.name = "GRID";
    spec.width = kWidth;
    spec.height = kHeight;
    spec.texts[6] = settings;
    std::vector<std::uint8_t> put = test::put_panel_block(spec);
    put_i16le(put.data() + kBlockFixed + 34, 1);
    put_i16le(put.data() + kBlockFixed + 36, 1);
    put[kBlockOptions + 69] = panel_options::kGridPanel;
    if (dispatch(kPutPanel, put) != 0) return nullptr;
    return handle;
  }
  // Data fields are grey cells, so that every row of the grid shows.
  void field(std::int16_t row, std::int16_t column, std::int16_t width, const std::string& value, char protection) {
    test::FieldDef f;
    f.row = row;
    f.column = column;
    f.width = width;
    f.maximum_length = static_cast<std::int16_t>(value.size());
    f.program_length = 0;
    f.texts[2] = value;
    f.protection(protection);
    if (protection != 'y') f.attributes[field_attributes::ColourId::offset] = kGreyCell;
    std::vector<std::uint8_t> block = test::field_put_block(f);
    ASSERT_EQ(dispatch(test::kPutField, block), 0);
  }
};

TEST_F(GridPanelWindow, HeadersDataRowsAndSplittersStandInColumns) {
  HWND window = open_grid("rc=4,dh=4");
  ASSERT_NE(window, nullptr);
  field(0, 0, 900, "Name", 'y');
  field(0, 100, 600, "Town", 'y');
  field(0, 200, 700, "Phone", 'y');
  field(40, 5, 300, "aaaa", ' ');
  field(40, 105, 300, "bbbb", ' ');
  field(40, 205, 300, "cccc", ' ');
  ASSERT_EQ(layout_grid(), 0);
  ASSERT_EQ(select_repeat_group(1), 0);
  const RecordPlace group = record_place(runtime_context().repeat_group.record);
  EXPECT_EQ(get<repeat_fixed::Rows>(group.s1), 4);

  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  UpdateWindow(window);
  MSG message;
  while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  const test::WindowPicture picture(window);
  picture.save("grid_panel");
  const COLORREF background = picture.at(picture.width() - 2, picture.height() - 2);
  // The columns are 90, 60 and 70 pixels wide with 2-pixel gaps; the header is 16 high and the
  // rows lie 16 + 4 apart from row 20 on.
  const int starts[] = {0, 92, 154};
  for (const int x : starts) {
    EXPECT_GT(picture.count_not(background, x, 0, x + 40, 16), 0) << "header at " << x;
    for (int row = 0; row < 4; ++row) {
      const int y = 20 + 20 * row;
      EXPECT_GT(picture.count_not(background, x, y, x + 40, y + 16), 0) << "row " << row << " at " << x;
    }
  }
  // Nothing is drawn right of the grid's last column.
  EXPECT_EQ(picture.count_not(background, 240, 20, kWidth - 20, 100), 0);
}

}  // namespace
}  // namespace wdx
