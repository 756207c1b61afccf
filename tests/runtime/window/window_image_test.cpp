// The image of a real window under Wine copied into a memory device context as the shared one:
// its pixels land where the sizing puts the rectangle, a window not shown yet is shown first,
// and a name no window has draws nothing and leaves the current window as it was.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_image.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using test::hex;
using test::window_of;

// Draws the image of a real window into a bitmap in memory and compares the pixels. The fixture
// opens and measures the window IMAGE; draw() makes a MemoryCanvas the shared device context for
// one call, then restores the earlier one and returns the rectangle as the call left it. The
// sizing tests paint four coloured quadrants, record them with WindowPicture and look for the same
// pixels on the canvas. Canvas pixels not drawn on keep the colour kUntouched.
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kSetCurrentPanel = 18, kTerminate = 16;
constexpr COLORREF kUntouched = RGB(1, 2, 3);
const COLORREF kQuadrants[4] = {RGB(220, 20, 20), RGB(20, 180, 20), RGB(20, 20, 200), RGB(230, 200, 10)};

// A 32-bit memory device context of a given size, filled with one colour.
class MemoryCanvas {
 public:
  MemoryCanvas(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height stores the rows from the top down, and 32-bit rows need no padding, so
    // at() can index with y * width + x.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_), nullptr, 0);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(kUntouched);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~MemoryCanvas() {
    // The old bitmap goes back into the context first, because GDI does not delete a bitmap that
    // is still selected.
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  HDC dc() const { return dc_; }
  COLORREF at(int x, int y) const {
    // Outside the canvas the answer is a value that equals no RGB colour, so a misplaced image
    // counts as a difference instead of reading foreign memory.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // GDI may hold drawing calls back in a batch; they must be finished before the bitmap's memory
    // is read directly.
    GdiFlush();
    const std::uint32_t bgr = bits_[static_cast<std::size_t>(y) * width_ + x];
    // The bitmap keeps blue in the lowest byte while COLORREF keeps red there, hence the swap.
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
  }

 private:
  int width_, height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
  std::uint32_t* bits_ = nullptr;
};

class WindowImage : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = open("IMAGE", 40, 8);
    ASSERT_NE(window_, nullptr);
    RECT bounds{};
    GetWindowRect(window_, &bounds);
    width_ = bounds.right - bounds.left;
    height_ = bounds.bottom - bounds.top;
    POINT client{0, 0};
    ClientToScreen(window_, &client);
    // The image covers the whole window with its frame and title, so the client area starts at
    // this offset inside it.
    client_x_ = client.x - bounds.left;
    client_y_ = client.y - bounds.top;
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // Opens a window with a panel of the same name and size and makes that panel current. A null
  // result means that one of the steps failed. Each call changes the current window.
  HWND open(const std::string& name, std::int16_t columns, std::int16_t rows) {
    test::WindowSpec spec;
    spec.name = name;
    spec.columns = columns;
    spec.rows = rows;
    spec.show = 0;
    spec.title = name;
    std::vector<std::uint8_t> block = test::window_block(spec);
    if (dispatch(kOpenWindow, block) != 0) return nullptr;
    HWND window = window_of(name);
    if (window == nullptr) return nullptr;
    // This shows the window only on the Windows side and without taking the focus; the display
    // state in the record is not 2 yet, which the first test relies on.
    ShowWindow(window, SW_SHOWNOACTIVATE);
    test::PanelSpec panel;
    panel.name = name;
    panel.width = columns;
    panel.height = rows;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    std::vector<std::uint8_t> select = test::name_block(name);
    if (dispatch(kPutPanel, put) != 0 || dispatch(kSetCurrentPanel, select) != 0) return nullptr;
    return window;
  }
  // Four coloured quadrants over the client area, with no paint pending to wipe them.
  void paint_quadrants() {
    UpdateWindow(window_);
    RECT client;
    GetClientRect(window_, &client);
    HDC dc = GetDC(window_);
    for (int q = 0; q < 4; ++q) {
      // Multiplying before halving makes neighbouring parts share an edge and cover odd sizes: a
      // width of 101 splits into 0 to 50 and 50 to 101.
      RECT part{(q % 2) * client.right / 2, (q / 2) * client.bottom / 2, (q % 2 + 1) * client.right / 2,
                (q / 2 + 1) * client.bottom / 2};
      HBRUSH brush = CreateSolidBrush(kQuadrants[q]);
      FillRect(dc, &part, brush);
      DeleteObject(brush);
    }
    ReleaseDC(window_, dc);
  }
  // The name is padded to 8 bytes and closed with a full stop. The rectangle is a copy that the
  // call may change, and returning it lets a test see the size that was really used.
  ImageRectangle draw(MemoryCanvas& canvas, const std::string& name, ImageRectangle rectangle, std::uint8_t sizing) {
    std::string padded = name;
    padded.resize(8, ' ');
    padded += '.';
    const SharedDcSwap held = hold_shared_dc(canvas.dc());
    EXPECT_EQ(draw_window_image(reinterpret_cast<const std::uint8_t*>(padded.data()), rectangle, sizing), 0);
    // The shared context must be put back before the canvas is destroyed, or it would refer to a
    // deleted one.
    restore_shared_dc(held);
    return rectangle;
  }
  std::uint8_t display_state(const std::string& name) {
    return window_options::DisplayState::get(window_record_by_name(test::name8(name).data()) + window_record::kOptionsOffset);
  }
  HWND window_ = nullptr;
  int width_ = 0, height_ = 0, client_x_ = 0, client_y_ = 0;
};

// The display state changes to 2 as a side effect of drawing, so asking for an image is enough to
// have a window's panel shown.
TEST_F(WindowImage, ShowsAWindowFirstWhenItsPanelIsNotShown) {
  ASSERT_NE(display_state("IMAGE"), 2);
  MemoryCanvas canvas(width_, height_);
  draw(canvas, "IMAGE", ImageRectangle{0, 0, width_, height_}, 0);
  EXPECT_EQ(display_state("IMAGE"), 2);
}

struct SizingCase {
  const char* what;
  std::uint8_t sizing;
};

void PrintTo(const SizingCase& c, std::ostream* out) { *out << c.what; }

class WindowImageSizing : public WindowImage, public testing::WithParamInterface<SizingCase> {};

// Every client pixel of the window is found again at its place in the drawn rectangle: 'i'
// keeps the image's own size (a memory context has the screen's resolution), 'a' fits a
// rectangle three times too tall to the image and centres it, others fill the rectangle given.
TEST_P(WindowImageSizing, ReproducesTheWindowsPixelsInTheRectangle) {
  const SizingCase& c = GetParam();
  ImageRectangle nowhere{};
  draw_window_image(reinterpret_cast<const std::uint8_t*>("IMAGE   ."), nowhere, 0);  // shows it first
  // The quadrants are painted after the window has been shown and before the picture is taken, so
  // the picture holds them and the second draw has no showing left to do.
  paint_quadrants();
  const test::WindowPicture picture(window_);
  ImageRectangle given{};
  ImageRectangle expected{};
  switch (c.sizing) {
    case 'i':
      // The rectangle is empty on purpose: with 'i' only its upper left corner counts, and the
      // size comes from the window.
      given = ImageRectangle{5, 7, 5, 7};
      expected = ImageRectangle{5, 7, 5 + width_, 7 + height_};
      break;
    case 'a':
      given = ImageRectangle{0, 0, width_, 3 * height_};
      // The full width fits at scale 1, so the image is height_ tall and 2 * height_ is left over;
      // half of it goes above, which puts the image between height_ and 2 * height_.
      expected = ImageRectangle{0, height_, width_, 2 * height_};
      break;
    default:
      given = ImageRectangle{3, 4, 3 + width_, 4 + height_};
      expected = given;
      break;
  }
  // The spare 10 pixels leave room for the offsets of up to 5 and 7 and for the probe just below
  // the drawn rectangle.
  MemoryCanvas canvas(width_ + 10, 3 * height_ + 10);
  const ImageRectangle answered = draw(canvas, "IMAGE", given, c.sizing);
  EXPECT_EQ(answered.left, expected.left) << c.what;
  EXPECT_EQ(answered.top, expected.top) << c.what;
  EXPECT_EQ(answered.right, expected.right) << c.what;
  EXPECT_EQ(answered.bottom, expected.bottom) << c.what;
  int differing = 0;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 0; x < picture.width(); ++x) {
      differing += canvas.at(expected.left + client_x_ + x, expected.top + client_y_ + y) != picture.at(x, y);
    }
  }
  EXPECT_EQ(differing, 0) << c.what;
  for (int q = 0; q < 4; ++q) {
    // These are the centres of the quadrants: a picture 100 wide is probed at 25 and 75. The check
    // guards against two pictures that agree only because neither shows the colours.
    const int x = (q % 2) * picture.width() / 2 + picture.width() / 4;
    const int y = (q / 2) * picture.height() / 2 + picture.height() / 4;
    EXPECT_EQ(hex(canvas.at(expected.left + client_x_ + x, expected.top + client_y_ + y)), hex(kQuadrants[q]))
        << c.what << " quadrant " << q;
  }
  // One pixel above and one below the rectangle must be untouched, which shows that the image did
  // not spill over its edges.
  EXPECT_EQ(hex(canvas.at(expected.left, expected.top - 1)), hex(kUntouched)) << c.what;
  EXPECT_EQ(hex(canvas.at(expected.left, expected.bottom)), hex(kUntouched)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Letters, WindowImageSizing,
                         testing::Values(SizingCase{"own size", 'i'}, SizingCase{"aspect", 'a'},
                                         SizingCase{"as given", 0}));

TEST_F(WindowImage, UnknownNameDrawsNothingAndTheCurrentWindowStays) {
  // OTHER becomes the current window here, so it can be told apart from IMAGE, whose image is
  // drawn later.
  ASSERT_NE(open("OTHER", 20, 5), nullptr);
  const std::int16_t other = current_window_id();
  MemoryCanvas canvas(width_, height_);
  const ImageRectangle given{0, 0, width_, height_};
  const ImageRectangle answered = draw(canvas, "NOSUCH", given, 'a');
  // Even with 'a', which may adjust the rectangle, an unknown name returns it as given.
  EXPECT_EQ(answered.right, given.right);
  EXPECT_EQ(answered.bottom, given.bottom);
  EXPECT_EQ(hex(canvas.at(width_ / 2, height_ / 2)), hex(kUntouched));
  EXPECT_EQ(current_window_id(), other);
  // A known name on the same canvas changes the same pixel, so the earlier check was able to fail.
  // IMAGE is drawn while OTHER is current, and OTHER is current again afterwards.
  draw(canvas, "IMAGE", given, 0);
  EXPECT_NE(hex(canvas.at(width_ / 2, height_ / 2)), hex(kUntouched));
  EXPECT_EQ(current_window_id(), other);
}

}  // namespace
}  // namespace wdx
