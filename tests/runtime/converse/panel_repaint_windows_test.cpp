// A shown panel window painted again under Wine (uncovered, restored): the statics and entry
// fields the runtime draws itself come back as display-panel drew them, a greyed field in its
// grey pass and a hidden field not at all; a partial paint draws only inside what was
// invalidated, and no paint asks for another.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using test::hex;
using Picture = test::WindowPicture;

// Operation codes that dispatch takes as its first argument; a result of 0 is what the tests below
// expect of each checked call.
constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kSetCurrentPanel = 18, kTerminate = 16;
constexpr COLORREF kCover = RGB(10, 200, 30);  // what a covering window leaves; no colour of the runtime
constexpr std::uint8_t kFieldColour = 5;
constexpr std::uint8_t kInk = 1;

// Keeps the low 24 bits only, so a value with anything in its top byte can still be compared with
// a picture's pixels.
COLORREF rgb_of(std::uint32_t value) { return static_cast<COLORREF>(value & 0xFFFFFF); }

// The pixels of a rectangle that differ between two pictures.
int differing(const Picture& a, const Picture& b, const RECT& r) {
  // Right and bottom are excluded, as in a Windows RECT: {0, 0, 2, 1} compares two pixels, and an
  // empty rectangle gives 0.
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += a.at(x, y) != b.at(x, y) ? 1 : 0;
  }
  return n;
}

// Each test starts from a shown panel with two statics and four entry fields, already drawn by
// display-panel. The usual course is then a reference picture, cover(), an invalidation and
// UpdateWindow, and a second picture to compare with the first.
class PanelRepaint : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "REPAINT";
    spec.columns = 40;
    spec.rows = 12;
    spec.show = 0;
    spec.title = "Repaint";
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    window_ = test::window_of("REPAINT");
    ASSERT_NE(window_, nullptr);
    // Shown without taking the activation. UpdateWindow then sends the pending WM_PAINT at once,
    // so the first paint is over before the panel exists and everything seen later comes from
    // display-panel.
    ShowWindow(window_, SW_SHOWNOACTIVATE);
    UpdateWindow(window_);
    test::PanelSpec panel;
    panel.name = "REPAINT";
    panel.width = 40;
    panel.height = 12;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    std::vector<std::uint8_t> select = test::name_block("REPAINT");
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
    // A fatal assertion inside put_static or put_field ends only that helper, so the remaining
    // items are still put; gtest leaves out the test body once SetUp has recorded a fatal failure.
    put_static(test::StaticDef{1, 2, 1, 30, 10, 0, kInk, 0, 0, 0, "One"});
    put_static(test::StaticDef{2, 6, 1, 30, 10, 0, kInk, 0, 0, 0, "Two"});
    put_field(entry(2, "Plain"));
    put_field(entry(4, "Greyed", 'g'));
    put_field(entry(6, "Hidden", 'h'));
    put_field(entry(8, "Last"));
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    // An update region still pending here would let a later WM_PAINT draw the reference picture,
    // and the tests would compare one paint with another instead of with display-panel.
    ASSERT_FALSE(GetUpdateRect(window_, nullptr, FALSE)) << "display-panel left its window painted";
  }
  // The runtime is terminated before the base fixture takes down its own state; the answer is not
  // checked.
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  test::FieldDef entry(std::int16_t row, const std::string& value, char protection = ' ') {
    test::FieldDef f;
    f.number = row;
    f.row = row;
    f.column = 6;
    // Tenths of a cell: 200 is the 20 columns that field_rect measures.
    f.width = 200;
    f.maximum_length = 10;
    f.program_length = 10;
    // Word 14 places the fields' values end to end, 10 apart like their program length: rows 2, 4,
    // 6 and 8 give 0, 10, 20 and 30.
    f.base_words = {{14, static_cast<std::int16_t>(10 * (row / 2 - 1))}};
    f.named("FIELD" + std::to_string(row));
    f.protection(protection);
    f.attributes[field_attributes::ColourId::offset] = kFieldColour;
    f.texts[field_text::kValue] = value;
    return f;
  }
  void put_field(const test::FieldDef& f) {
    std::vector<std::uint8_t> block = test::field_put_block(f);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << "field " << f.number;
  }
  void put_static(const test::StaticDef& item) {
    std::vector<std::uint8_t> block = test::static_put_block(item);
    ASSERT_EQ(dispatch(test::kPutStatic, block), 0);
  }
  // Painted over through a device context of its own, as a window that covered it leaves it.
  void cover() {
    // Drawing through GetDC neither invalidates nor validates anything, so the cover stays until a
    // test invalidates the window itself.
    HDC dc = GetDC(window_);
    RECT client;
    GetClientRect(window_, &client);
    HBRUSH brush = CreateSolidBrush(kCover);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    ReleaseDC(window_, dc);
  }
  RECT client() const {
    RECT r;
    GetClientRect(window_, &r);
    return r;
  }
  // The pixel rectangle of the cells of row n, columns 6 to 26 (a field of the fixture).
  static RECT field_rect(int row) {
    // Measured with the cell size in force at the call, so the rectangle follows the font in use
    // instead of fixed pixel numbers.
    const CellMetrics cell = current_cell_metrics();
    const int left = columns_to_pixels(cell, 6), top = rows_to_pixels(cell, row);
    return RECT{left, top, left + columns_to_pixels(cell, 20), top + rows_to_pixels(cell, 1)};
  }
  HWND window_ = nullptr;
};

TEST_F(PanelRepaint, AnUncoveredWindowShowsItsStaticsAndFieldsAsDisplayPanelDrewThem) {
  const Picture displayed(window_);
  displayed.save("repaint_displayed");
  const COLORREF grey = rgb_of(colour_rgb(10, 'f'));
  const COLORREF field_back = rgb_of(colour_rgb(kFieldColour, 'b'));
  // Guards against an empty reference: two blank pictures would also compare equal. Pixel (1, 1)
  // serves as the panel's background here and in the hidden field's check.
  ASSERT_GT(displayed.count_not(displayed.at(1, 1), 0, 0, displayed.width(), displayed.height()), 0);
  for (const RECT& r : {field_rect(2), field_rect(8)}) {
    ASSERT_GT(displayed.count_not(field_back, r.left, r.top, r.right, r.bottom), 0) << "a field's text";
  }
  cover();
  // Proves that the cover reached every pixel; without it, a picture that never changed would pass
  // the comparison below.
  ASSERT_EQ(Picture(window_).count_not(kCover, 0, 0, displayed.width(), displayed.height()), 0);
  // UpdateWindow sends WM_PAINT directly, without the message queue, so the painting is finished
  // when the next picture is taken.
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
  const Picture repainted(window_);
  repainted.save("repaint_uncovered");
  EXPECT_EQ(differing(displayed, repainted, client()), 0);
  // Counts the pixels that are not the cover colour and expects all of them, so a single pixel
  // left covered fails.
  EXPECT_EQ(repainted.count_not(kCover, 0, 0, repainted.width(), repainted.height()),
            repainted.width() * repainted.height())
      << "nothing left uncovered";
  const RECT greyed = field_rect(4), hidden = field_rect(6);
  // The comparison with the first picture would also pass if both lacked the grey, so its pixels
  // are counted separately.
  int grey_pixels = 0;
  for (int y = greyed.top; y < greyed.bottom; ++y) {
    for (int x = greyed.left; x < greyed.right; ++x) grey_pixels += repainted.at(x, y) == grey ? 1 : 0;
  }
  EXPECT_GT(grey_pixels, 0) << "the greyed field in its grey pass";
  EXPECT_EQ(repainted.count_not(repainted.at(1, 1), hidden.left, hidden.top, hidden.right, hidden.bottom), 0)
      << "the hidden field stays undrawn";
  EXPECT_FALSE(GetUpdateRect(window_, nullptr, FALSE)) << "the paint asked for another";
  // Read after the paint: it must leave the window's display state at 2 and no redisplay
  // requested.
  const std::uint8_t* options = runtime_context().window.options;
  EXPECT_EQ(window_options::DisplayState::get(options), 2);
  EXPECT_EQ(window_options::Redisplay::get(options), 0);
}

TEST_F(PanelRepaint, APartialInvalidationRedrawsOnlyInsideIt) {
  const Picture displayed(window_);
  // A band over the first field and part of the greyed one, and one over the first static.
  const RECT first = field_rect(2), greyed = field_rect(4);
  // Both edges cut through drawn items: the first part starts 3 pixels inside the field of row 2
  // and ends 4 pixel lines into the greyed row 4. The second covers the columns left of the
  // fields, from 2 pixels above row 2.
  const RECT parts[] = {RECT{first.left + 3, first.top, first.right, greyed.top + 4},
                        RECT{0, first.top - 2, first.left, first.bottom}};
  for (const RECT& part : parts) {
    // Covered anew for each part, so what the first paint drew cannot count as drawn outside the
    // second.
    cover();
    InvalidateRect(window_, &part, TRUE);
    UpdateWindow(window_);
    const Picture repainted(window_);
    repainted.save("repaint_partial");
    EXPECT_EQ(differing(displayed, repainted, part), 0) << "inside " << part.left << "," << part.top;
    const RECT all = client();
    int outside_drawn = 0;
    for (int y = all.top; y < all.bottom; ++y) {
      for (int x = all.left; x < all.right; ++x) {
        const POINT at{x, y};
        // PtInRect leaves out the right and bottom edges just as differing() does, so no pixel is
        // tested both as inside and as outside.
        if (!PtInRect(&part, at)) outside_drawn += repainted.at(x, y) != kCover ? 1 : 0;
      }
    }
    EXPECT_EQ(outside_drawn, 0) << "outside " << part.left << "," << part.top;
    EXPECT_FALSE(GetUpdateRect(window_, nullptr, FALSE));
  }
}

}  // namespace
}  // namespace wdx
