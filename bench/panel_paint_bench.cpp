// Timing of painting a panel of 200 static texts and 200 framed fields on a shown window: the
// runtime's repaint of a window (its background, then every panel drawn whole: statics, field
// frames and texts) against plain GDI calls that draw the same picture with the same fonts,
// pens and brushes (FillRect, ExtTextOut, Rectangle, Polyline), in the same run. Prints both
// times per repaint, their ratio (target: at most 1.5) and how many pixels the two pictures
// differ in, so that a plain side that draws less than the runtime shows at once.
// With WDX_TEST_SHOTS set both pictures are saved there (paint_runtime.bmp, paint_plain.bmp).
#include <windows.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/entry/runtime_start.h"
#include "runtime/model/builtin_colours.h"
#include "runtime/model/field_record.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/panel_window_services.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/runtime/window/window_picture.h"

namespace {

constexpr int kPairs = 200;  // a static text and a framed field each
// Seven pairs a row, a row apart, so that no frame overlaps another and the window fits a
// 1280 x 1024 screen.
constexpr int kPairsPerRow = 7, kPairColumns = 22;
constexpr int kColumns = 156, kRows = 58;
constexpr int kRounds = 20;
constexpr int kPasses = 5;
constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kCloseWindow = 12, kTerminate = 16,
                       kAddMemoryPanel = 128;
constexpr std::uint8_t kPanelColour = 8;  // the panel's background: button face
const char* const kPanelName = "PAINT";
const char* const kWindowName = "PAINTWIN";

double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "panel_paint_bench: %s\n", what);
  std::exit(1);
}

std::int16_t call(std::int16_t code, std::uint8_t* block) {
  std::uint8_t code_block[2];
  wdx::put_i16le(code_block, code);
  return wdx::api_dispatch(code_block, block);
}

// One pair of the picture: a static text and, right of it, a framed field with a value.
struct Pair {
  std::int16_t row = 0, static_column = 0, field_column = 0;
  std::uint8_t static_colour = 0, field_colour = 0, frame = 0;
  std::string label, value;
};

constexpr std::int16_t kFieldWidth = 100;  // tenths
// The list styles inset their text by 4 pixels: their fields are a row and a half high.
std::int16_t field_height(std::uint8_t frame) { return frame == 'f' ? 15 : 10; }
constexpr std::array<std::uint8_t, 6> kFrames = {'b', 'c', 'C', '3', 't', 'f'};
constexpr std::array<std::uint8_t, 4> kStaticColours = {1, 5, 7, 8};
constexpr std::array<std::uint8_t, 3> kFieldColours = {1, 7, 2};

std::vector<Pair> scene() {
  std::vector<Pair> pairs;
  for (int n = 0; n < kPairs; ++n) {
    Pair pair;
    pair.row = static_cast<std::int16_t>(1 + 2 * (n / kPairsPerRow));
    pair.static_column = static_cast<std::int16_t>(1 + (n % kPairsPerRow) * kPairColumns);
    pair.field_column = static_cast<std::int16_t>(pair.static_column + 10);
    pair.static_colour = kStaticColours[static_cast<std::size_t>(n) % kStaticColours.size()];
    pair.field_colour = kFieldColours[static_cast<std::size_t>(n) % kFieldColours.size()];
    pair.frame = kFrames[static_cast<std::size_t>(n) % kFrames.size()];
    char text[16];
    std::snprintf(text, sizeof text, "Label %03d", n + 1);
    pair.label = text;
    std::snprintf(text, sizeof text, "Value %03d", n + 1);
    pair.value = text;
    pairs.push_back(pair);
  }
  return pairs;
}

// The records as put-static and put-field store them.
std::vector<std::uint8_t> static_record(std::int16_t id, const Pair& pair) {
  namespace sr = wdx::static_record;
  const std::size_t area = pair.label.size() + (pair.label.size() & 1u);
  // Built in an array: g++ cannot see that a vector's data is never null here.
  std::array<std::uint8_t, sr::kFixedRecordLength + 16> buffer{};
  if (area > buffer.size() - sr::kFixedRecordLength) fail("label too long");
  std::uint8_t* bytes = buffer.data();
  const std::size_t length = sr::kFixedRecordLength + area;
  sr::RecordLength::put(bytes, static_cast<std::uint16_t>(length));
  sr::HeaderLength::put(bytes, sr::kHeaderLength);
  sr::FixedLength::put(bytes, sr::kFixedLength);
  sr::TypeLength::put(bytes, sr::kTypeLength);
  sr::TextAreaLength::put(bytes, static_cast<std::uint16_t>(area));
  sr::TextLength::put(bytes, static_cast<std::uint16_t>(pair.label.size()));
  std::uint8_t* fixed = bytes + 2 + sr::kHeaderLength;
  wdx::static_fixed::Id::put(fixed, id);
  wdx::static_fixed::Row::put(fixed, pair.row);
  wdx::static_fixed::Column::put(fixed, pair.static_column);
  wdx::static_fixed::Width::put(fixed, static_cast<std::int16_t>(10 * pair.label.size()));
  std::uint8_t* type = fixed + sr::kFixedLength;
  wdx::static_type::ColourId::put(type, pair.static_colour);
  std::memcpy(bytes + sr::kFixedRecordLength, pair.label.data(), pair.label.size());
  return std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(length));
}

wdx::test::FieldSpec field_spec(std::int16_t number, const Pair& pair) {
  wdx::test::FieldSpec field;
  field.number = number;
  field.row = pair.row;
  field.column = pair.field_column;
  field.width = kFieldWidth;
  field.kind = 0;  // a regular entry field: drawn by the runtime
  field.texts = {"", "", pair.value};
  return field;
}

std::vector<std::uint8_t> memory_panel(const std::vector<Pair>& pairs) {
  wdx::test::PanelSpec spec;
  spec.name = kPanelName;
  spec.width = kColumns;
  spec.height = kRows;
  for (std::size_t n = 0; n < pairs.size(); ++n) {
    spec.statics.push_back(static_record(static_cast<std::int16_t>(n + 1), pairs[n]));
    spec.fields.push_back(field_spec(static_cast<std::int16_t>(n + 1), pairs[n]));
  }
  std::vector<std::uint8_t> image = wdx::test::panel_image(spec);
  // Frames, colours, heights and the panel's colour go where the stored layouts put them.
  const std::size_t record = 4 + 2 * wdx::get_u16le(image.data() + 2);
  const std::size_t options = record + 2 + wdx::get_u16le(image.data() + record + 2) +
                              wdx::get_u16le(image.data() + record + 4);
  wdx::panel_options::ColourId::put(image.data() + options, kPanelColour);
  std::size_t statics_size = wdx::get_u16le(image.data() + 4 + 2);
  std::size_t field_at = record + wdx::get_u16le(image.data() + record) + statics_size;
  for (const Pair& pair : pairs) {
    std::uint8_t* field = image.data() + field_at;
    std::uint8_t* base = field + 2 + wdx::field_header::HeaderLength::get(field);
    std::uint8_t* attributes = base + wdx::field_header::BaseLength::get(field);
    wdx::field_base::Height::put(base, field_height(pair.frame));
    wdx::field_base::MaximumLength::put(base, static_cast<std::int16_t>(pair.value.size()));
    wdx::field_attributes::ColourId::put(attributes, pair.field_colour);
    wdx::field_attributes::BorderType::put(attributes, pair.frame);
    field_at += wdx::field_header::RecordLength::get(field);
  }
  std::vector<std::uint8_t> list = wdx::test::memory_list({{kPanelName, image}});
  return list;
}

std::vector<std::uint8_t> window_block() {
  std::vector<std::uint8_t> block(180, 0);
  wdx::put_u16le(block.data() + 2, 10);
  wdx::put_u16le(block.data() + 4, 50);
  wdx::put_u16le(block.data() + 6, 38);
  wdx::put_u16le(block.data() + 8, 80);
  std::uint8_t* fixed = block.data() + 12;
  wdx::put_i16le(fixed + 8, kColumns);
  wdx::put_i16le(fixed + 10, kRows);
  std::uint8_t* options = block.data() + 62;
  const auto name = wdx::test::name8(kWindowName);
  std::memcpy(options, name.data(), 8);
  const auto panel = wdx::test::name8(kPanelName);
  std::memcpy(options + 8, panel.data(), 8);
  std::memset(options + 16, ' ', 8);
  return block;
}

void open_and_display(const std::vector<std::uint8_t>& panel) {
  std::vector<std::uint8_t> open = window_block();
  if (call(kOpenWindow, open.data()) != 0) fail("open-window refused");
  std::vector<std::uint8_t> list = panel;
  if (call(kAddMemoryPanel, list.data()) != 0) fail("add-memory-panel refused");
  std::uint8_t load[10] = {};
  std::memcpy(load + 2, wdx::test::name8(kPanelName).data(), 8);
  if (call(kLoadPanel, load) != 0) fail("load-panel refused");
  std::uint8_t none[2] = {};
  if (call(kDisplayPanel, none) != 0) fail("display-panel refused");
}

// What a repaint of the window does: its background, then its panels drawn whole.
void runtime_round() {
  std::uint8_t* options = wdx::runtime_context().window.options;
  wdx::window_options::Redisplay::put(options, 1);
  wdx::activate_window(wdx::current_window_id());
}

// The plain program's objects, made once as the runtime's cache makes its own once.
struct PlainInk {
  HFONT font = nullptr;
  std::array<COLORREF, 11> foreground{}, background{};
  std::array<HBRUSH, 11> brush{};
  std::array<HPEN, 11> pen_foreground{}, pen_background{};
  HPEN theme_frame = nullptr;
};

COLORREF system(int index) { return GetSysColor(index); }

PlainInk make_ink(HFONT runtime_font, COLORREF theme_frame) {
  PlainInk ink;
  ink.theme_frame = CreatePen(PS_SOLID, 1, theme_frame);
  LOGFONTW logical{};
  GetObjectW(runtime_font, sizeof logical, &logical);
  ink.font = CreateFontIndirectW(&logical);
  // The built-in colours the scene and the frames use.
  const auto set = [&ink](int colour, COLORREF f, COLORREF b) {
    ink.foreground[colour] = f;
    ink.background[colour] = b;
    ink.brush[colour] = CreateSolidBrush(b);
    ink.pen_foreground[colour] = CreatePen(PS_SOLID, 1, f);
    ink.pen_background[colour] = CreatePen(PS_SOLID, 1, b);
  };
  set(1, system(COLOR_WINDOWTEXT), system(COLOR_WINDOW));
  set(2, system(COLOR_HIGHLIGHTTEXT), system(COLOR_HIGHLIGHT));
  set(4, RGB(0, 0, 0), RGB(0, 0, 0));
  set(5, RGB(255, 255, 255), RGB(128, 128, 128));
  set(7, system(COLOR_INFOTEXT), system(COLOR_INFOBK));
  set(8, system(COLOR_BTNTEXT), system(COLOR_BTNFACE));
  set(9, system(COLOR_BTNHIGHLIGHT), system(COLOR_BTNSHADOW));
  return ink;
}

void free_ink(PlainInk& ink) {
  DeleteObject(ink.font);
  DeleteObject(ink.theme_frame);
  for (std::size_t c = 0; c < ink.brush.size(); ++c) {
    if (ink.brush[c] != nullptr) DeleteObject(ink.brush[c]);
    if (ink.pen_foreground[c] != nullptr) DeleteObject(ink.pen_foreground[c]);
    if (ink.pen_background[c] != nullptr) DeleteObject(ink.pen_background[c]);
  }
}

void polyline(HDC dc, HPEN pen, POINT a, POINT b, POINT c) {
  SelectObject(dc, pen);
  const POINT points[3] = {a, b, c};
  Polyline(dc, points, 3);
}

// Fills a frame's inside, one pixel in from its edges, in the field's background.
void fill_inside(HDC dc, const PlainInk& ink, std::uint8_t colour, int l, int t, int r, int b) {
  const RECT inside{l + 1, t + 1, r - 1, b - 1};
  FillRect(dc, &inside, ink.brush[colour]);
}

// The frame of a field in its colour whose cell rectangle is x, y, w, h, as its letter draws it.
void plain_frame(HDC dc, const PlainInk& ink, std::uint8_t frame, std::uint8_t colour, int x, int y, int w, int h,
                 int cw, int ch) {
  const HPEN highlight = ink.pen_foreground[9], shadow = ink.pen_background[9];
  switch (frame) {
    case 'b':
    case 'c':
    case 'C': {
      const int l = x + cw / 2 - cw, t = y + ch / 2 - ch, r = l + w + cw + 1, b = t + h + ch + 1;
      fill_inside(dc, ink, colour, l, t, r, b);
      const HPEN first = frame == 'b' ? highlight : shadow, second = frame == 'b' ? shadow : highlight;
      polyline(dc, first, {l, b - 2}, {l, t}, {r - 1, t});
      if (frame == 'C') polyline(dc, first, {l + 1, b - 3}, {l + 1, t + 1}, {r - 2, t + 1});
      polyline(dc, second, {l, b - 1}, {r - 1, b - 1}, {r - 1, t - 1});
      if (frame == 'C') polyline(dc, second, {l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t});
      break;
    }
    case '3': {
      const int l = x - 2, t = y - 2, r = l + w + 5, b = t + h + 5;
      SelectObject(dc, ink.brush[colour]);
      SelectObject(dc, ink.pen_foreground[4]);
      Rectangle(dc, l, t, r, b);
      polyline(dc, ink.pen_background[5], {l + 1, b - 2}, {l + 1, t + 1}, {r - 1, t + 1});
      polyline(dc, ink.pen_foreground[5], {l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t + 1});
      break;
    }
    case 't': {
      const int l = x - 2, t = y - 2, r = l + w + 4, b = t + h + 4;
      fill_inside(dc, ink, colour, l, t, r, b);
      polyline(dc, ink.pen_foreground[4], {l + 1, b - 2}, {l + 1, t + 1}, {r - 2, t + 1});
      polyline(dc, ink.pen_foreground[5], {l + 1, b - 2}, {r - 2, b - 2}, {r - 2, t});
      break;
    }
    case 'f':  // drawn as 'F', in the theme's frame colour
      SelectObject(dc, ink.brush[colour]);
      SelectObject(dc, ink.theme_frame);
      Rectangle(dc, x, y, x + w, y + h);
      break;
    default:
      break;
  }
}

// A single-line text in its rectangle, opaque in its colour; 'f' insets it as the list styles do.
void plain_text(HDC dc, const PlainInk& ink, const std::string& text, std::uint8_t colour, std::uint8_t frame, int x,
                int y, int w, int h) {
  RECT rect{x, y, x + w, y + h};
  int dx = 0, dy = 0;
  if (frame == 'f') {
    InflateRect(&rect, -1, -1);
    dx = 2;
    dy = 4;
  } else if (frame == '3') {
    rect.right += 1;
    rect.bottom += 1;
  }
  SetTextColor(dc, ink.foreground[colour]);
  SetBkColor(dc, ink.background[colour]);
  wchar_t wide[64];
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide, 64);
  ExtTextOutW(dc, x + dx, y + dy, ETO_CLIPPED | ETO_OPAQUE, &rect, wide, static_cast<UINT>(n), nullptr);
}

void plain_round(HWND window, const PlainInk& ink, const std::vector<Pair>& pairs, const wdx::CellConversionSlots& s) {
  HDC dc = GetDC(window);
  RECT client;
  GetClientRect(window, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  RECT panel{0, 0, s.columns(kColumns) + 1, s.rows(kRows) + 1};
  FillRect(dc, &panel, ink.brush[kPanelColour]);
  SelectObject(dc, ink.font);
  SetBkMode(dc, TRANSPARENT);
  const int cw = s.columns(1), ch = s.rows(1);
  for (const Pair& pair : pairs) {
    plain_text(dc, ink, pair.label, pair.static_colour, 0, s.columns(pair.static_column), s.rows(pair.row),
               s.tenth_columns(static_cast<std::int32_t>(10 * pair.label.size())), s.tenth_rows(10));
  }
  for (const Pair& pair : pairs) {
    const int x = s.columns(pair.field_column), y = s.rows(pair.row);
    const int w = s.tenth_columns(kFieldWidth), h = s.tenth_rows(field_height(pair.frame));
    plain_frame(dc, ink, pair.frame, pair.field_colour, x, y, w, h, cw, ch);
    plain_text(dc, ink, pair.value, pair.field_colour, pair.frame, x, y, w, h);
  }
  ReleaseDC(window, dc);
}

int differing_pixels(const wdx::test::WindowPicture& a, const wdx::test::WindowPicture& b) {
  int count = 0;
  for (int y = 0; y < std::min(a.height(), b.height()); ++y) {
    for (int x = 0; x < std::min(a.width(), b.width()); ++x) count += a.at(x, y) != b.at(x, y) ? 1 : 0;
  }
  return count;
}

}  // namespace

int main() {
  wdx::install_runtime_layers();
  const std::vector<Pair> pairs = scene();
  open_and_display(memory_panel(pairs));
  HWND window = static_cast<HWND>(wdx::current_window_handle());
  if (window == nullptr) fail("no window");
  ShowWindow(window, SW_SHOWNOACTIVATE);
  UpdateWindow(window);

  runtime_round();
  GdiFlush();
  const wdx::test::WindowPicture runtime_picture(window);
  wdx::apply_font(0);
  // The colour the theme gives frames, as the runtime's pen for them has it.
  LOGPEN frame_pen{};
  GetObjectW(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(
                 wdx::theme_frame_pen(static_cast<wdx::GdiHandle>(reinterpret_cast<std::uintptr_t>(window))))),
             sizeof frame_pen, &frame_pen);
  PlainInk ink = make_ink(reinterpret_cast<HFONT>(static_cast<std::uintptr_t>(wdx::current_font().handle)),
                          frame_pen.lopnColor);
  const wdx::CellConversionSlots slots = wdx::cell_conversions();
  plain_round(window, ink, pairs, slots);
  GdiFlush();
  const wdx::test::WindowPicture plain_picture(window);
  runtime_picture.save("paint_runtime");
  plain_picture.save("paint_plain");

  double best_runtime = 1e300;
  double best_plain = 1e300;
  for (int pass = 0; pass < kPasses; ++pass) {
    double start = now_us();
    for (int round = 0; round < kRounds; ++round) runtime_round();
    GdiFlush();
    best_runtime = std::min(best_runtime, (now_us() - start) / kRounds);
    start = now_us();
    for (int round = 0; round < kRounds; ++round) plain_round(window, ink, pairs, slots);
    GdiFlush();
    best_plain = std::min(best_plain, (now_us() - start) / kRounds);
  }
  free_ink(ink);
  std::uint8_t none[2] = {};
  call(kCloseWindow, none);
  call(kTerminate, none);
  std::printf("painting %d statics and %d framed fields: runtime %.0f us, plain calls %.0f us, ratio %.2f (target <= 1.50)\n",
              kPairs, kPairs, best_runtime, best_plain, best_runtime / best_plain);
  std::printf("the two pictures differ in %d of %d pixels\n", differing_pixels(runtime_picture, plain_picture),
              runtime_picture.width() * runtime_picture.height());
  return 0;
}
