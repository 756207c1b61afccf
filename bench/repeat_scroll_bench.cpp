// Timing of a one-row scroll of a virtual repeat group on a shown window: a group of 20 visible
// rows reads its rows from a data file of 1,000, 10,000 and 100,000 lines, and each step is the
// vertical bar's line-down (scroll_repeat_group direction 4), which loads the rows and repaints
// them. Against plain GDI repainting the same 20 row texts on the same window with the same font
// (ExtTextOutA of each row, then the window updated), in the same run. Prints the cost per scroll
// for each file, the plain cost and their ratios; the scroll must not grow with the file's length.
// It also prints how many pixels the two pictures of the last rows differ in, so that a plain
// side that draws less than the runtime shows at once. With WDX_TEST_SHOTS set both are saved
// there (repeat_scroll_<lines>.bmp, repeat_scroll_plain_<lines>.bmp).
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/row_file.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/converse/repeat_conversation.h"
#include "runtime/entry/runtime_start.h"
#include "runtime/model/field_record.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_rows.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/virtual_rows.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace {

namespace cd = wdx::converse_data;

constexpr int kPasses = 5;
constexpr int kSteps = 900;  // within the 999 rows a file group counts before it grows
constexpr std::int16_t kVisible = 20, kLength = 10, kTop = 2, kLeft = 4;
constexpr std::uint8_t kFieldColour = 1;
constexpr std::int16_t kDisplayPanel = 3, kSetDataPointer = 13, kTerminate = 16;

double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "repeat_scroll_bench: %s\n", what);
  std::exit(1);
}

// A panel window with one member of kLength characters in a group of kVisible rows over the file.
struct ShownGroup {
  HWND window = nullptr;
  std::vector<std::uint8_t> record = std::vector<std::uint8_t>(kLength * kVisible, ' ');
  std::array<std::uint8_t, cd::kSize> converse{};
};

void show_group(ShownGroup& shown, const std::string& file) {
  shown.window = wdx::test::open_shown_panel("SCROLL", 40, kTop + kVisible + 2, "Scroll");
  if (shown.window == nullptr) fail("no window");
  wdx::test::FieldDef member;
  member.number = 1;
  member.row = kTop;
  member.column = kLeft;
  member.width = kLength * 10;
  member.maximum_length = kLength;
  member.program_length = kLength;
  member.named("LINE");
  member.attributes[wdx::field_attributes::ColourId::offset] = kFieldColour;
  std::vector<std::uint8_t> put = wdx::test::field_put_block(member);
  if (wdx::test::dispatch(wdx::test::kPutField, put) != 0) fail("put-field refused");
  // The marker, the name's length and the name, padded to even.
  std::string text = std::string(2, '\xFF') + static_cast<char>(file.size() & 0xFF) +
                     static_cast<char>(file.size() >> 8) + file;
  if (text.size() % 2 != 0) text += ' ';
  wdx::test::RepeatDef group{1, kTop, kLeft, kLength * 10, 10 * kVisible, kVisible, 0, 1, 0, 0, 0, {1}, {}};
  group.tail.assign(text.begin(), text.end());
  std::vector<std::uint8_t> block = wdx::test::repeat_put_block(group);
  if (wdx::test::dispatch(wdx::test::kPutRepeatGroup, block) != 0) fail("put-repeat-group refused");
  if (wdx::test::dispatch(kSetDataPointer, shown.record.data()) != 0) fail("set-data-pointer refused");
  // A group without a frame reads its file first when asked to, as after a put on a hidden panel.
  if (wdx::select_repeat_group(1) != 0 || wdx::load_virtual_rows() != 0) fail("the rows did not load");
  std::vector<std::uint8_t> none(2, 0);
  if (wdx::test::dispatch(kDisplayPanel, none) != 0) fail("display-panel refused");
  // The conversation's data, where a scroll keeps its working position.
  wdx::runtime_context().converse.data = shown.converse.data();
  wdx::runtime_context().converse.data_length = cd::kSize;
  if (wdx::select_repeat_group(1) != 0) fail("no group 1");
}

void scroll_to_top(ShownGroup& shown) {
  cd::FirstVisible::put(shown.converse.data(), 0);
  wdx::refresh_repeat_group_view();
}

// The rows of the buffer must be the file's lines from `first` on.
void check_rows(int first) {
  const std::uint8_t* rows = wdx::virtual_rows_data(wdx::row_buffer::item_key(1));
  if (rows == nullptr) fail("no rows loaded");
  for (int r = 0; r < kVisible; ++r) {
    char expected[16];
    std::snprintf(expected, sizeof expected, "%010d", first + r);
    if (std::memcmp(rows + r * kLength, expected, kLength) != 0) fail("wrong rows after the walk");
  }
}

double runtime_walk(ShownGroup& shown) {
  scroll_to_top(shown);
  const double start = now_us();
  for (int step = 1; step <= kSteps; ++step) wdx::scroll_repeat_group(wdx::repeat_scroll::kDown, 0, 0);
  GdiFlush();
  const double end = now_us();
  if (cd::FirstVisible::get(shown.converse.data()) != kSteps) {
    const wdx::SectionPlace words = wdx::record_place(wdx::runtime_context().repeat_group.record).s1;
    std::fprintf(stderr, "first visible %d, rows %d, visible %d\n", cd::FirstVisible::get(shown.converse.data()),
                 wdx::get<wdx::repeat_fixed::Rows>(words), wdx::get<wdx::repeat_fixed::VisibleRows>(words));
    fail("the scroll did not move one row a step");
  }
  check_rows(kSteps);
  return (end - start) / kSteps;
}

// The plain program: the same rows, font, colours and cells, drawn by hand.
struct PlainRows {
  HFONT font = nullptr;
  COLORREF text = 0, back = 0;
  std::array<RECT, kVisible> boxes{};
  std::vector<std::string> lines;  // every line the walk shows
};

PlainRows plain_rows() {
  PlainRows plain;
  wdx::apply_font(0);
  LOGFONTW logical{};
  GetObjectW(reinterpret_cast<HFONT>(static_cast<std::uintptr_t>(wdx::current_font().handle)), sizeof logical,
             &logical);
  plain.font = CreateFontIndirectW(&logical);
  plain.text = static_cast<COLORREF>(wdx::colour_rgb(kFieldColour, 'f') & 0xFFFFFF);
  plain.back = static_cast<COLORREF>(wdx::colour_rgb(kFieldColour, 'b') & 0xFFFFFF);
  const wdx::CellMetrics cell = wdx::current_cell_metrics();
  for (int r = 0; r < kVisible; ++r) {
    RECT& box = plain.boxes[static_cast<std::size_t>(r)];
    box.left = wdx::columns_to_pixels(cell, kLeft);
    box.top = wdx::rows_to_pixels(cell, kTop + r);
    box.right = box.left + wdx::tenth_columns_to_pixels(cell, kLength * 10);
    box.bottom = box.top + wdx::tenth_rows_to_pixels(cell, 10);
  }
  char line[16];
  for (int i = 0; i < kSteps + kVisible; ++i) {
    std::snprintf(line, sizeof line, "%010d", i);
    plain.lines.emplace_back(line);
  }
  return plain;
}

void plain_repaint(HWND window, const PlainRows& plain, int first) {
  HDC dc = GetDC(window);
  SelectObject(dc, plain.font);
  SetTextColor(dc, plain.text);
  SetBkColor(dc, plain.back);
  for (int r = 0; r < kVisible; ++r) {
    const RECT& box = plain.boxes[static_cast<std::size_t>(r)];
    const std::string& text = plain.lines[static_cast<std::size_t>(first + r)];
    ExtTextOutA(dc, box.left, box.top, ETO_CLIPPED | ETO_OPAQUE, &box, text.data(), static_cast<UINT>(text.size()),
                nullptr);
  }
  ReleaseDC(window, dc);
  UpdateWindow(window);
}

double plain_walk(HWND window, const PlainRows& plain) {
  const double start = now_us();
  for (int step = 1; step <= kSteps; ++step) plain_repaint(window, plain, step);
  GdiFlush();
  return (now_us() - start) / kSteps;
}

int differing_pixels(const wdx::test::WindowPicture& a, const wdx::test::WindowPicture& b) {
  int count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) count += a.at(x, y) != b.at(x, y) ? 1 : 0;
  }
  return count;
}

struct Figures {
  double scroll_us = 1e300, plain_us = 1e300;
  int differing = 0;
};

Figures run(int lines) {
  const std::string file = wdx::bench::write_row_file("wdxscroll", lines);
  if (file.empty()) fail("cannot write the data file");
  ShownGroup shown;
  show_group(shown, file);
  PlainRows plain = plain_rows();
  Figures best;
  for (int pass = 0; pass < kPasses; ++pass) {
    best.scroll_us = std::min(best.scroll_us, runtime_walk(shown));
    best.plain_us = std::min(best.plain_us, plain_walk(shown.window, plain));
  }
  scroll_to_top(shown);
  for (int step = 1; step <= kSteps; ++step) wdx::scroll_repeat_group(wdx::repeat_scroll::kDown, 0, 0);
  GdiFlush();
  const wdx::test::WindowPicture runtime_picture(shown.window);
  runtime_picture.save("repeat_scroll_" + std::to_string(lines));
  plain_repaint(shown.window, plain, kSteps);
  GdiFlush();
  const wdx::test::WindowPicture plain_picture(shown.window);
  plain_picture.save("repeat_scroll_plain_" + std::to_string(lines));
  best.differing = differing_pixels(runtime_picture, plain_picture);
  DeleteObject(plain.font);
  wdx::runtime_context().converse.data = nullptr;
  wdx::runtime_context().converse.data_length = 0;
  std::vector<std::uint8_t> none(2, 0);
  wdx::test::dispatch(kTerminate, none);
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return best;
}

}  // namespace

int main() {
  wdx::install_runtime_layers();
  std::printf("one-row scroll of %d visible rows, best of %d walks of %d steps\n", kVisible, kPasses, kSteps);
  std::printf("%-8s %12s %12s %8s %10s %10s\n", "lines", "scroll us", "plain us", "ratio", "vs 1,000", "px differ");
  double first_scroll = 0;
  for (const int lines : {1000, 10000, 100000}) {
    const Figures f = run(lines);
    if (first_scroll == 0) first_scroll = f.scroll_us;
    std::printf("%-8d %12.1f %12.1f %8.2f %10.2f %10d\n", lines, f.scroll_us, f.plain_us, f.scroll_us / f.plain_us,
                f.scroll_us / first_scroll, f.differing);
  }
  return 0;
}
