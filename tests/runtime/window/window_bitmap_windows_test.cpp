// save-window-bitmap on a real window: a custom control's own painting, asked of a stand-in for
// a library entry, written as a capture file that is a bitmap of the control's pixels; the
// series letter that marker files leave, and no capture when every letter is taken.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/window_bitmap_files.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

// Runs the capture of custom controls on a real window and reads the written files back pixel by
// pixel. The fixture opens a window with two custom-control fields, gives each a STATIC child
// window, and registers painting_entry as the library entry that draws them. Selecting field 1 and
// then field 2 with save(0) makes the second call ask that entry to paint the first control, and
// its pixels go into a file of the current series. The entries record their calls in globals,
// which SetUp clears.
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kTerminate = 16, kSaveWindowBitmap = 133;
constexpr int kControlWidth = 101, kControlHeight = 30;
constexpr COLORREF kLeftColour = RGB(200, 30, 40), kRightColour = RGB(20, 60, 210);

// The entry is a plain function with no room for a context, so it reports the controls it painted
// here.
std::vector<std::intptr_t> g_drawn_controls;

// A custom control that paints its left half in one colour and its right half in another.
std::intptr_t painting_entry(std::intptr_t control, std::intptr_t code, std::intptr_t, std::intptr_t, std::intptr_t,
                             std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t dc_cell) {
  // The last argument is the address of a cell holding the device context, not the context itself,
  // so it is checked for 0 before it is read. Other codes are answered with 0 and do nothing.
  if (code != custom_control_code::kDraw || dc_cell == 0) return 0;
  g_drawn_controls.push_back(control);
  HDC dc = *reinterpret_cast<HDC*>(dc_cell);
  RECT box;
  GetClientRect(reinterpret_cast<HWND>(control), &box);
  RECT left = box, right = box;
  // Both halves meet at the same column, which for a width of 101 is 50: columns 0 to 49 are left,
  // 50 to 100 right.
  left.right = right.left = box.right / 2;
  HBRUSH one = CreateSolidBrush(kLeftColour), other = CreateSolidBrush(kRightColour);
  FillRect(dc, &left, one);
  FillRect(dc, &right, other);
  DeleteObject(one);
  DeleteObject(other);
  return 0;
}

// Another library's entry, which knows no control of the others: it only counts its drawings.
int g_other_drawings = 0;
std::intptr_t other_entry(std::intptr_t, std::intptr_t code, std::intptr_t, std::intptr_t, std::intptr_t,
                          std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) {
  if (code == custom_control_code::kDraw) ++g_other_drawings;
  return 0;
}

// A pixel of a capture file, from its header's format (24 or 32 bits, rows bottom-up).
struct CaptureFile {
  std::vector<std::uint8_t> bytes;
  // The info header follows the 14-byte file header; width, height and bit count lie at offsets 4,
  // 8 and 14 within it. None of these readers checks the size, so a test must first make sure the
  // file is long enough.
  std::int32_t width() const { return get_i32le(bytes.data() + 14 + 4); }
  std::int32_t height() const { return get_i32le(bytes.data() + 14 + 8); }
  std::uint16_t bits() const { return get_u16le(bytes.data() + 14 + 14); }
  COLORREF at(int x, int y) const {
    const std::uint32_t row = capture_row_bytes(width(), bits());
    // Rows are stored from the bottom up and each is padded to four bytes. In a 24-bit file 101 by
    // 30, pixel (1, 1) lies in stored row 28, at 4150 + 28 * 304 + 3 = 12665.
    const std::size_t at = 4150 + static_cast<std::size_t>(height() - 1 - y) * row + static_cast<std::size_t>(x) * (bits() / 8);
    // A pixel is stored as blue, green, red, so the bytes are taken in reverse for RGB.
    return RGB(bytes[at + 2], bytes[at + 1], bytes[at]);
  }
};

class WindowBitmapCapture : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    g_drawn_controls.clear();
    g_other_drawings = 0;
    window_layer_state().capture = CaptureState{};
    // Fields that name no library of their own are painted through the entry used last, so this
    // one line is enough for the tests that leave the library table empty.
    window_layer_state().custom_controls.last_used = &painting_entry;
    folder_ = std::filesystem::temp_directory_path() /
              ("wdxcapturew" + std::to_string(WDX_LIBRARY_BUILD) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::string config = std::string(runtime_prefix()) + "DIR=" + folder_.string();
    set_configuration_text(config.data(), config.size());

    test::WindowSpec window;
    window.name = "CAPTURE";
    window.columns = 40;
    window.rows = 10;
    window.show = 0;
    std::vector<std::uint8_t> open = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
    test::PanelSpec panel;
    panel.name = "CAPTURE";
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
    for (std::int16_t n = 1; n <= 2; ++n) {
      test::FieldDef f;
      f.number = n;
      f.row = static_cast<std::int16_t>(3 * n);
      f.column = 2;
      f.height = 20;
      f.named("CUSTOM" + std::to_string(n)).kind('i');
      f.attributes[field_attributes::DataType::offset] = 5;
      f.texts[field_text::kValue] = std::string(30, ' ');
      std::vector<std::uint8_t> block = test::field_put_block(f);
      ASSERT_EQ(dispatch(test::kPutField, block), 0);
      // The control the library would have made for the field.
      ASSERT_EQ(select_field(n), 0);
      // The children sit at y 40 and 80 and are 30 high, so they do not overlap, and their size is
      // what the file must report.
      ASSERT_EQ(create_control_window("STATIC", "", WS_CHILD | WS_VISIBLE, 10, 40 * n, kControlWidth, kControlHeight,
                                      1000 + n),
                0);
      ASSERT_NE(current_control_handle(), 0u);
    }
  }
  void TearDown() override {
    // The cells are emptied before the terminate call, so that closing the window does not run
    // with the test's entries still registered.
    window_layer_state().custom_controls = CustomControlCells{};
    window_layer_state().capture = CaptureState{};
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    set_configuration_text("", 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    test::FreshRuntime::TearDown();
  }
  static std::int16_t save(std::int16_t mode) {
    std::vector<std::uint8_t> block(2, 0);
    put_i16le(block.data(), mode);
    return dispatch(kSaveWindowBitmap, block);
  }
  // Field 1 made pending, then captured by the call that names field 2.
  static void capture_field_1() {
    ASSERT_EQ(select_field(1), 0);
    ASSERT_EQ(save(0), 0);
    ASSERT_EQ(select_field(2), 0);
    ASSERT_EQ(save(0), 0);
  }
  // Opening the stream for writing creates an empty file, which is enough for a series marker.
  void touch(const std::string& name) { std::ofstream(folder_ / name, std::ios::binary); }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
  CaptureFile read(const std::string& name) const {
    std::ifstream in(folder_ / name, std::ios::binary);
    return {std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {})};
  }
  std::size_t files() const {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder_), {}));
  }

  std::filesystem::path folder_;
};

TEST_F(WindowBitmapCapture, TheSecondCallWritesTheFirstFieldsControlAsABitmapFile) {
  ASSERT_EQ(select_field(1), 0);
  ASSERT_EQ(save(0), 0);
  EXPECT_EQ(files(), 0u) << "the first call only remembers its field";
  ASSERT_EQ(select_field(2), 0);
  ASSERT_EQ(save(0), 0);
  // Exactly one drawing shows that the second call painted only the pending field 1 and left field
  // 2 for later.
  ASSERT_EQ(g_drawn_controls.size(), 1u);
  ASSERT_TRUE(exists("HA000000.bmp")) << "the series marker";
  // The marker only reserves the letter by its name, so it has no content.
  EXPECT_EQ(std::filesystem::file_size(folder_ / "HA000000.bmp"), 0u);
  ASSERT_TRUE(exists("HA000001.bmp"));

  const CaptureFile file = read("HA000001.bmp");
  // The accessors below index straight into the bytes, so a shorter file has to stop the test
  // here.
  ASSERT_GE(file.bytes.size(), 4150u);
  EXPECT_EQ(std::memcmp(file.bytes.data(), "BM", 2), 0);
  EXPECT_EQ(get_u32le(file.bytes.data() + 10), 4150u);
  EXPECT_EQ(get_u32le(file.bytes.data() + 14), 40u);
  EXPECT_EQ(file.width(), kControlWidth);
  EXPECT_EQ(file.height(), kControlHeight);
  ASSERT_TRUE(file.bits() == 24 || file.bits() == 32) << file.bits();
  // With 24 bits the image takes 304 * 30 = 9120 bytes and the file 13270; with 32 bits it is 404
  // * 30 = 12120 and 16270. Which depth is used depends on the screen, so both are accepted.
  const std::size_t image = std::size_t{capture_row_bytes(kControlWidth, file.bits())} * kControlHeight;
  EXPECT_EQ(file.bytes.size(), 4150 + image);
  EXPECT_EQ(get_u32le(file.bytes.data() + 2), 4150 + image);
  struct Probe {
    int x, y;
    COLORREF colour;
  };
  // The points lie on both sides of column 50 and near the top and bottom. A wrong row length
  // would shift the colours further with each row, and swapped red and blue would show at once.
  for (const Probe& probe : {Probe{1, 1, kLeftColour}, Probe{40, kControlHeight - 2, kLeftColour},
                             Probe{60, 1, kRightColour}, Probe{kControlWidth - 1, kControlHeight - 1, kRightColour}}) {
    EXPECT_EQ(test::hex(file.at(probe.x, probe.y)), test::hex(probe.colour)) << probe.x << "," << probe.y;
  }

  // Mode 1 captures field 2 and leaves none pending.
  ASSERT_EQ(save(1), 0);
  EXPECT_TRUE(exists("HA000002.bmp"));
  EXPECT_EQ(window_layer_state().capture.pending_field, 0);
}

TEST_F(WindowBitmapCapture, MarkerFilesOfAAndBMakeTheSeriesC) {
  touch("HA000000.bmp");
  touch("HB000000.bmp");
  // The helper's own assertions only leave the helper, so this wrapper is needed to stop the test
  // when one of them fails.
  ASSERT_NO_FATAL_FAILURE(capture_field_1());
  EXPECT_TRUE(exists("HC000000.bmp"));
  EXPECT_TRUE(exists("HC000001.bmp"));
  EXPECT_EQ(window_layer_state().capture.series, 'C');
}

// When no letter is free the call still moves the pending field on to 2, but it sets no series,
// creates no file and does not ask the control to paint.
TEST_F(WindowBitmapCapture, WithEveryLetterTakenNothingIsCaptured) {
  for (char letter = 'A'; letter <= 'Z'; ++letter) touch(std::string("H") + letter + "000000.bmp");
  ASSERT_NO_FATAL_FAILURE(capture_field_1());
  EXPECT_EQ(files(), 26u) << "no letter past Z, no file in a folder named by '\\'";
  EXPECT_EQ(window_layer_state().capture.series, 0);
  EXPECT_EQ(window_layer_state().capture.pending_field, 2);
  EXPECT_TRUE(g_drawn_controls.empty());
}

// The capture asks the library that made the control, not the one called last.
TEST_F(WindowBitmapCapture, EachControlIsPaintedByItsOwnLibrary) {
  CustomControlCells& cells = window_layer_state().custom_controls;
  // The first member is the number by which a field refers to its library; the loop below writes 1
  // into field 1 and 2 into field 2.
  cells.libraries[0] = CustomControlLibrary{1, {'O', 'N', 'E'}, &painting_entry};
  cells.libraries[1] = CustomControlLibrary{2, {'T', 'W', 'O'}, &other_entry};
  for (std::int16_t n = 1; n <= 2; ++n) {
    ASSERT_EQ(select_field(n), 0);
    put<field_attributes::CustomControlState>(current_field_place().definition.s2, static_cast<std::uint8_t>(n));
  }
  // The entry used last is deliberately the wrong one for field 1. If the capture fell back on it,
  // the other counter would rise and the file would lack the left colour.
  cells.last_used = &other_entry;
  ASSERT_NO_FATAL_FAILURE(capture_field_1());
  ASSERT_EQ(g_drawn_controls.size(), 1u);
  EXPECT_EQ(g_other_drawings, 0);
  ASSERT_TRUE(exists("HA000001.bmp"));
  EXPECT_EQ(test::hex(read("HA000001.bmp").at(1, 1)), test::hex(kLeftColour));
}

// Runs capture, page start and page end together. Field 1 has a file and turns into a picture;
// field 2 is still pending and keeps type 5. As only one page was started, the page end answers 1
// and takes the marker along.
TEST_F(WindowBitmapCapture, APageStartTurnsTheCapturedFieldIntoAPictureOfItsFile) {
  ASSERT_NO_FATAL_FAILURE(capture_field_1());
  ASSERT_EQ(save(2), 0);
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(get<field_attributes::DataType>(current_field_place().definition.s2), 0);
  ASSERT_EQ(select_field(2), 0);
  EXPECT_EQ(get<field_attributes::DataType>(current_field_place().definition.s2), 5) << "no file of field 2 yet";
  EXPECT_EQ(save(3), 1);
  EXPECT_FALSE(exists("HA000001.bmp"));
  EXPECT_FALSE(exists("HA000000.bmp"));
}

}  // namespace
}  // namespace wdx
