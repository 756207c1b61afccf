// Field controls coloured through WM_CTLCOLOR* of a real panel window under Wine: the colour a
// built-in id gives is seen where the control paints, the answer is a real brush, and the
// cache's objects do not pile up over many displays.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kClearWindow = 11, kTerminate = 16,
                       kAddMemoryPanel = 128;
constexpr int kColouredIdBase = 6000;
constexpr std::uint8_t kWhiteOnGrey = 5;

HWND window_of(const std::string& name) {
  const auto bytes = test::name8(name);
  const std::uint8_t* record = window_record_by_name(bytes.data());
  if (record == nullptr) return nullptr;
  const std::uint8_t* fixed = record + window_record::kFixedOffset;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_fixed::HandleLow::get(fixed)) |
                                (static_cast<std::uintptr_t>(window_fixed::HandleHigh::get(fixed)) << 32));
}

// The colour at a client point of a window as it paints itself into a bitmap.
COLORREF painted_colour(HWND window, int x, int y) {
  RECT client;
  GetClientRect(window, &client);
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
  HGDIOBJ old = SelectObject(memory, bitmap);
  PrintWindow(window, memory, PW_CLIENTONLY);
  const COLORREF colour = GetPixel(memory, x, y);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return colour;
}

DWORD gdi_objects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

class ControlColours : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "W";
    spec.columns = 40;
    spec.rows = 10;
    spec.show = 0;
    spec.title = "Colours";
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    test::PanelSpec panel;
    panel.name = "COLOURS";
    for (std::int16_t n = 1; n <= 2; ++n) {
      test::FieldSpec field;
      field.number = n;
      field.row = static_cast<std::int16_t>(2 * n);
      field.column = 2;
      field.width = 200;
      panel.fields.push_back(field);
    }
    image_ = test::panel_image(panel);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    EXPECT_EQ(live_colour_objects(), 0u);
    test::FreshRuntime::TearDown();
  }
  // Loading takes the panel handed over in memory: it is handed over for every display.
  void display() {
    std::vector<std::uint8_t> list = test::memory_list({{"COLOURS", image_}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
    std::vector<std::uint8_t> name = test::name_block("COLOURS");
    ASSERT_EQ(dispatch(kLoadPanel, name), 0);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  }
  // Field n's attributes in the current panel.
  std::uint8_t* attributes_of(std::int16_t n) {
    EXPECT_EQ(select_field(n), 0);
    return runtime_context().panel.block + runtime_context().field.attributes;
  }
  // A native edit control standing for field n's control, of the coloured identifier range.
  HWND give_control(std::int16_t n, std::uint8_t colour) {
    HWND parent = window_of("W");
    HWND edit = CreateWindowExA(0, "EDIT", "text", WS_CHILD | WS_VISIBLE, 10, 40 * n, 160, 24, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kColouredIdBase + n)), nullptr, nullptr);
    std::uint8_t* attributes = attributes_of(n);
    field_attributes::ColourId::put(attributes, colour);
    const auto value = reinterpret_cast<std::uintptr_t>(edit);
    field_base::HandleLow::put(runtime_context().panel.block + runtime_context().field.own_base,
                               static_cast<std::uint32_t>(value));
    field_attributes::HandleHigh::put(attributes, static_cast<std::uint32_t>(value >> 32));
    clear_current_field();
    return edit;
  }
  std::vector<std::uint8_t> image_;
  LRESULT ask_colours(HWND control, HDC dc) {
    return SendMessageA(GetParent(control), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                        reinterpret_cast<LPARAM>(control));
  }
};

TEST_F(ControlColours, ABuiltInColourIsAnsweredAsARealBrushWithItsTextAndBackground) {
  display();
  HWND edit = give_control(1, kWhiteOnGrey);
  HDC dc = GetDC(edit);
  const LRESULT answer = ask_colours(edit, dc);
  ASSERT_NE(answer, 0);
  EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(answer)), static_cast<DWORD>(OBJ_BRUSH));
  EXPECT_EQ(GetTextColor(dc), RGB(255, 255, 255));
  EXPECT_EQ(GetBkColor(dc), RGB(128, 128, 128));
  LOGBRUSH brush{};
  GetObjectA(reinterpret_cast<HGDIOBJ>(answer), sizeof brush, &brush);
  EXPECT_EQ(brush.lbColor, RGB(128, 128, 128));
  ReleaseDC(edit, dc);
}

TEST_F(ControlColours, TheControlPaintsInTheColourOfItsField) {
  display();
  HWND edit = give_control(1, kWhiteOnGrey);
  HWND plain = give_control(2, 0);
  // The edit's right part has no text: its background shows there.
  EXPECT_EQ(painted_colour(edit, 150, 12), RGB(128, 128, 128));
  EXPECT_EQ(painted_colour(plain, 150, 12), GetSysColor(COLOR_WINDOW));
}

// Colour 10's background is the hollow brush: the controls that can draw over their parent take
// it with a transparent background; an entry, a list box and a combo box are left to their
// default colours.
TEST_F(ControlColours, TheHollowBrushOfColourTenGoesOnlyToControlsThatCanBeTransparent) {
  struct Case {
    std::uint8_t kind;
    std::uint8_t flags52;
    bool hollow;
  };
  const Case cases[] = {{'e', 0, false}, {'e', 0x08, true}, {'l', 0, false}, {'o', 0, false},
                        {'c', 0, true},  {'r', 0, true},    {'p', 0, true}};
  display();
  HWND edit = give_control(1, 10);
  const LRESULT hollow = reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
  for (const Case& c : cases) {
    std::uint8_t* attributes = attributes_of(1);
    field_attributes::ControlKind::put(attributes, c.kind);
    field_attributes::Flags52::put(attributes, c.flags52);
    clear_current_field();
    HDC dc = GetDC(edit);
    SetBkMode(dc, OPAQUE);
    const LRESULT answer = ask_colours(edit, dc);
    EXPECT_EQ(answer == hollow, c.hollow) << c.kind << int{c.flags52};
    if (c.hollow) {
      EXPECT_EQ(GetBkMode(dc), TRANSPARENT) << c.kind;
    }
    EXPECT_TRUE(answer == 0 || GetObjectType(reinterpret_cast<HGDIOBJ>(answer)) == OBJ_BRUSH) << c.kind;
    ReleaseDC(edit, dc);
  }
}

// Terminate deletes every object of the cache before it forgets them.
TEST_F(ControlColours, TerminateDeletesEveryObjectTheCacheMade) {
  display();
  HWND edit = give_control(1, kWhiteOnGrey);
  HDC dc = GetDC(edit);
  ASSERT_NE(ask_colours(edit, dc), 0);
  ReleaseDC(edit, dc);
  colour_brush(4, 'b');  // the dot pattern and its bitmap
  info_brush();
  const ColourObjectCache& cache = window_layer_state().colours;
  std::vector<HGDIOBJ> made = {reinterpret_cast<HGDIOBJ>(cache.pattern_bitmap),
                               reinterpret_cast<HGDIOBJ>(cache.info_brush)};
  for (const ColourCacheEntry& e : cache.entries) {
    for (GdiHandle object : {e.brush, e.pen}) {
      if (object != 0 && object != null_brush()) made.push_back(reinterpret_cast<HGDIOBJ>(object));
    }
  }
  ASSERT_GE(made.size(), 6u);
  for (HGDIOBJ object : made) ASSERT_NE(GetObjectType(object), 0u);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kTerminate, none), 0);
  for (HGDIOBJ object : made) EXPECT_EQ(GetObjectType(object), 0u);
  EXPECT_EQ(GetObjectType(GetStockObject(HOLLOW_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
}

// The control marked as showing the focus takes the panel's current-field colour instead.
TEST_F(ControlColours, TheMarkedFocusControlShowsThePanelsCurrentFieldColour) {
  display();
  HWND edit = give_control(1, kWhiteOnGrey);
  const CurrentPanel& panel = runtime_context().panel;
  panel_options::CurrentColour::put(panel.block + panel.options, 2);  // highlight text on highlight
  ASSERT_EQ(select_field(1), 0);
  mark_focus_control(true);
  clear_current_field();
  HDC dc = GetDC(edit);
  ASSERT_NE(ask_colours(edit, dc), 0);
  EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_HIGHLIGHTTEXT));
  mark_focus_control(false);
  ASSERT_NE(ask_colours(edit, dc), 0);
  EXPECT_EQ(GetBkColor(dc), RGB(128, 128, 128));
  ReleaseDC(edit, dc);
}

// A coloured identifier whose field has no control window is left to the default procedure:
// its answer is the system's brush, never a made-up value.
TEST_F(ControlColours, AFieldWithoutAControlWindowGetsTheDefaultAnswer) {
  display();
  attributes_of(2)[field_attributes::Protection::offset] = field_attributes::kDisplayOnly;
  clear_current_field();
  HWND stray = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, window_of("W"),
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(kColouredIdBase + 2)), nullptr, nullptr);
  HDC dc = GetDC(stray);
  const LRESULT answer = ask_colours(stray, dc);
  EXPECT_NE(answer, 1);
  if (answer != 0) {
    EXPECT_EQ(GetObjectType(reinterpret_cast<HGDIOBJ>(answer)), static_cast<DWORD>(OBJ_BRUSH));
  }
  ReleaseDC(stray, dc);
}

TEST_F(ControlColours, AThousandDisplaysAndClearsLeaveTheObjectCountsWhereTheyStarted) {
  display();
  HWND edit = give_control(1, kWhiteOnGrey);
  HDC dc = GetDC(edit);
  ask_colours(edit, dc);
  ReleaseDC(edit, dc);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kClearWindow, none), 0);
  const std::uint32_t cached = live_colour_objects();
  const DWORD system = gdi_objects();
  for (int cycle = 0; cycle < 1000; ++cycle) {
    display();
    edit = give_control(1, static_cast<std::uint8_t>(1 + cycle % 10));
    dc = GetDC(edit);
    ASSERT_NE(ask_colours(edit, dc), 0) << cycle;
    ReleaseDC(edit, dc);
    ASSERT_EQ(dispatch(kClearWindow, none), 0);
    if (cycle % 100 == 99) {
      std::vector<HGDIOBJ> made;
      for (const ColourCacheEntry& e : window_layer_state().colours.entries) {
        for (GdiHandle object : {e.brush, e.pen}) {
          if (object != 0 && object != null_brush()) made.push_back(reinterpret_cast<HGDIOBJ>(object));
        }
      }
      ASSERT_FALSE(made.empty());
      delete_all_colour_objects();
      ASSERT_EQ(live_colour_objects(), 0u);
      // Wine counts no GDI objects per process: each object must be gone from the system.
      for (HGDIOBJ object : made) EXPECT_EQ(GetObjectType(object), 0u);
    }
  }
  display();
  edit = give_control(1, kWhiteOnGrey);
  dc = GetDC(edit);
  ask_colours(edit, dc);
  ReleaseDC(edit, dc);
  ASSERT_EQ(dispatch(kClearWindow, none), 0);
  EXPECT_EQ(live_colour_objects(), cached);
  // Where the system counts GDI objects per process (Wine 8 does not), nothing was left behind.
  if (system != 0) {
    EXPECT_LE(gdi_objects(), system + 2);
  }
}

}  // namespace
}  // namespace wdx
