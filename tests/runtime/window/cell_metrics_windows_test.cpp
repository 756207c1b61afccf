// The cell of a window measured from a stock font and scaled from a design screen, as the
// window system shows it: the expectations come from the same stock fonts and screen measured
// here, never from a font's known size.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/common/byte_layout.h"
#include "runtime/config/config_state.h"
#include "runtime/model/font_item.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kTerminate = 16, kGetWindow = 34;
constexpr std::size_t kFixed = 12, kOptions = 62;

struct Measured {
  int height = 0, leading = 0, average = 0, digits = 0;
};

// The stock font measured in a screen device context as a caller would.
Measured measure(int stock) {
  HDC dc = GetDC(nullptr);
  HGDIOBJ before = SelectObject(dc, GetStockObject(stock));
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SIZE digits{};
  GetTextExtentPoint32A(dc, "0123456789", 10, &digits);
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  return {metrics.tmHeight, metrics.tmExternalLeading, metrics.tmAveCharWidth, digits.cx};
}

HWND window_of(const std::string& name) {
  const auto bytes = test::name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

// The design screen is the process's: each test starts as a fresh process would.
void forget_the_process_cells() {
  window_layer_state().cell_metrics = CellMetricsState{};
  config_state().options = OptionCacheState{};
}

class CellMetricsWindows : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    forget_the_process_cells();
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::set_option("OWD", "");
    test::set_option("OHT", "");
    forget_the_process_cells();
    test::FreshRuntime::TearDown();
  }
  // A hidden captioned window of 60 x 5 cells of 8 x 16 with a cell font and its shifts (wide
  // enough for any cell to pass the least width of a captioned window).
  std::int16_t open(const std::string& name, std::uint8_t cell_font, std::uint8_t width_shift,
                    std::uint8_t height_shift) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = 60;
    spec.rows = 5;
    spec.show = 'x';
    spec.title = "Cells";
    std::vector<std::uint8_t> block = test::window_block(spec);
    put_i16le(block.data() + kFixed + 24, 1);  // title rows: a caption, no sizing frame nor bars
    put_i16le(block.data() + kFixed + 32, 8);
    put_i16le(block.data() + kFixed + 34, 16);
    block[kOptions + 33] = cell_font;
    block[kOptions + 34] = width_shift;
    block[kOptions + 35] = height_shift;
    return dispatch(kOpenWindow, block);
  }
  // Words 19 and 20 of the window's record as get-window reports them.
  std::pair<int, int> sub_units(const std::string& name) {
    std::vector<std::uint8_t> block = test::window_name_block(name);
    EXPECT_EQ(dispatch(kGetWindow, block), 0);
    return {get_u16le(block.data() + kFixed + 38), get_u16le(block.data() + kFixed + 40)};
  }
  static SIZE client_of(const std::string& name) {
    RECT client{};
    GetClientRect(window_of(name), &client);
    return {client.right, client.bottom};
  }
};

struct StockCase {
  std::uint8_t cell_font;
  int stock;
  std::uint8_t width_shift, height_shift;
};

TEST_F(CellMetricsWindows, TheCellIsMeasuredFromTheStockFontAndShifted) {
  const StockCase cases[] = {{3, SYSTEM_FONT, 0, 0},
                             {3, SYSTEM_FONT, 1, 0},
                             {5, ANSI_VAR_FONT, 0, 1},
                             {6, OEM_FIXED_FONT, 0, 0},
                             {7, SYSTEM_FIXED_FONT, 2, 2}};
  int index = 0;
  for (const StockCase& c : cases) {
    const std::string name = "CELL" + std::to_string(index++);
    ASSERT_EQ(open(name, c.cell_font, c.width_shift, c.height_shift), 0) << name;
    const Measured font = measure(c.stock);
    const int width8 = (std::max(font.digits / 10, font.average) * 8) >> c.width_shift;
    const int height16 = ((font.height + font.leading) * 16) >> c.height_shift;
    const std::pair<int, int> cell = sub_units(name);
    EXPECT_EQ(cell.first, width8) << name;
    EXPECT_EQ(cell.second, height16) << name;
    // The client area is the visible cells of the measured cell.
    const SIZE client = client_of(name);
    EXPECT_EQ(client.cx, (60 * width8) >> 3) << name;
    EXPECT_EQ(client.cy, (5 * height16) >> 4) << name;
  }
}

TEST_F(CellMetricsWindows, TheBoldStockFontOfCellFontFourIsTheRuntimesOwn) {
  const std::size_t fonts_before = live_gdi_font_count();
  ASSERT_EQ(open("BOLD", 4, 0, 0), 0);
  // One bold variant, made once and kept for a second window.
  EXPECT_EQ(live_gdi_font_count(), fonts_before + 1);
  ASSERT_EQ(open("BOLD2", 8, 0, 0), 0);
  EXPECT_EQ(live_gdi_font_count(), fonts_before + 1);
  const std::pair<int, int> cell = sub_units("BOLD");
  EXPECT_EQ(sub_units("BOLD2"), cell);
  // The cell is that of the bold variant the stock-font record holds.
  const std::uint8_t* fixed = stock_font_record(1) + font_item::kFixedOffset;
  const auto bold = reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(font_fixed::HandleLow::get(fixed)) |
                                              (static_cast<std::uintptr_t>(font_fixed::HandleHigh::get(fixed)) << 32));
  LOGFONTA logical{};
  ASSERT_EQ(GetObjectA(bold, sizeof logical, &logical), static_cast<int>(sizeof logical));
  EXPECT_EQ(logical.lfWeight, FW_BOLD);
  HDC dc = GetDC(nullptr);
  HGDIOBJ before = SelectObject(dc, bold);
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  SIZE digits{};
  GetTextExtentPoint32A(dc, "0123456789", 10, &digits);
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  EXPECT_EQ(cell.first, std::max<int>(digits.cx / 10, metrics.tmAveCharWidth) * 8);
  EXPECT_EQ(cell.second, (metrics.tmHeight + metrics.tmExternalLeading) * 16);
  std::vector<std::uint8_t> none(2, 0);
  dispatch(kTerminate, none);
  EXPECT_EQ(live_gdi_font_count(), fonts_before) << "terminate deletes the bold variant";
}

TEST_F(CellMetricsWindows, ADesignScreenOfHalfTheScreenDoublesTheCellInTheStaticBuild) {
  HDC dc = GetDC(nullptr);
  const int screen_width = GetDeviceCaps(dc, HORZRES);
  const int screen_height = GetDeviceCaps(dc, VERTRES);
  ReleaseDC(nullptr, dc);
  test::set_option("OWD", std::to_string(screen_width / 2).c_str());
  test::set_option("OHT", std::to_string(screen_height / 2).c_str());
  ASSERT_EQ(open("DESIGN", 0, 0, 0), 0);
  const std::pair<int, int> cell = sub_units("DESIGN");
  const SIZE client = client_of("DESIGN");
  if (kLibraryBuild) {
    EXPECT_FALSE(design_scaling_on());
    EXPECT_EQ(cell, std::make_pair(64, 256));
    EXPECT_EQ(client.cx, 480);
    EXPECT_EQ(client.cy, 80);
    return;
  }
  ASSERT_TRUE(design_scaling_on());
  const int width8 = 64 * screen_width / (screen_width / 2);
  const int height16 = 256 * screen_height / (screen_height / 2);
  EXPECT_EQ(cell, std::make_pair(width8, height16));
  EXPECT_EQ(client.cx, (60 * width8) >> 3);
  EXPECT_EQ(client.cy, (5 * height16) >> 4);
}

TEST_F(CellMetricsWindows, ADesignOfTheScreensSizeScalesNothing) {
  HDC dc = GetDC(nullptr);
  test::set_option("OWD", std::to_string(GetDeviceCaps(dc, HORZRES)).c_str());
  test::set_option("OHT", std::to_string(GetDeviceCaps(dc, VERTRES)).c_str());
  ReleaseDC(nullptr, dc);
  ASSERT_EQ(open("SAME", 0, 0, 0), 0);
  EXPECT_FALSE(design_scaling_on());
  EXPECT_EQ(sub_units("SAME"), std::make_pair(64, 256));
  EXPECT_EQ(client_of("SAME").cx, 480);
}

}  // namespace
}  // namespace wdx
