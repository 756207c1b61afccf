// Frames as they land on a real panel window under Wine: each style's lines sampled where its
// cells put them, the focus frame, a group's border and title around its members, and erasing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/model/field_records.h"
#include "runtime/common/build_config.h"
#include "runtime/model/field_display.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/focus_frame.h"
#include "runtime/window/theme_library.h"
#include "runtime/window/theme_operations.h"
#include "runtime/window/visual_themes.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using test::hex;
using test::window_of;
using Picture = test::WindowPicture;

constexpr std::int16_t kTerminate = 16;
constexpr COLORREF kPrefill = RGB(10, 200, 30);  // no frame colour is this

// Where the cells of the window put an item, from the cell the runtime reports.
struct CellBox {
  int x = 0, y = 0, width = 0, height = 0;  // the cell rectangle
  int cell_width = 0, cell_height = 0;
  int mid_x() const { return x + width / 2; }
  int mid_y() const { return y + height / 2; }
};

CellBox cell_box(int row, int column, int width_tenths, int height_tenths) {
  const CellMetrics cell = current_cell_metrics();
  CellBox box;
  box.x = columns_to_pixels(cell, column);
  box.y = rows_to_pixels(cell, row);
  box.width = tenth_columns_to_pixels(cell, width_tenths);
  box.height = tenth_rows_to_pixels(cell, height_tenths);
  box.cell_width = columns_to_pixels(cell, 1);
  box.cell_height = rows_to_pixels(cell, 1);
  return box;
}

class FieldFrames : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("FRAMES", 50, 14, "Frames");
    ASSERT_NE(window_, nullptr);
    highlight_ = GetSysColor(COLOR_BTNHIGHLIGHT);
    shadow_ = GetSysColor(COLOR_BTNSHADOW);
    face_ = GetSysColor(COLOR_BTNFACE);
    // What the system's theme reports for edit frames; black where no theme opens.
    COLORREF themed = CLR_INVALID;
    theme_services(window_, nullptr, 0, 0, 0, 0, static_cast<int>(ThemeOperation::edit_border_colour),
                   reinterpret_cast<std::intptr_t>(&themed));
    themed_ = themed == CLR_INVALID ? black_ : themed;
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // The client area in the prefill colour, with no paint pending to wipe what is drawn next.
  void prefill() { test::fill_client(window_, kPrefill); }
  struct Probe {
    int x, y;
    COLORREF colour;
  };
  void expect_probes(const Picture& picture, const std::vector<Probe>& probes, const std::string& name) {
    for (const Probe& p : probes) {
      EXPECT_EQ(hex(picture.at(p.x, p.y)), hex(p.colour)) << name << " at " << p.x << "," << p.y;
    }
  }
  HWND window_ = nullptr;
  COLORREF highlight_ = 0, shadow_ = 0, face_ = 0, themed_ = 0;
  const COLORREF black_ = RGB(0, 0, 0), white_ = RGB(255, 255, 255), grey_ = RGB(128, 128, 128);
};

TEST_F(FieldFrames, EachStyleDrawsItsLinesWhereTheCellsPutThem) {
  // A field at row 4, column 10, 20 columns by one row; the box letters reach half a cell out.
  const CellBox c = cell_box(4, 10, 200, 10);
  const int L = c.x + c.cell_width / 2 - c.cell_width, T = c.y + c.cell_height / 2 - c.cell_height;
  const int R = L + c.width + c.cell_width + 1, B = T + c.height + c.cell_height + 1;
  const int my = c.mid_y(), mx = c.mid_x();
  const int L3 = c.x - 2, T3 = c.y - 2, R3 = L3 + c.width + 5, B3 = T3 + c.height + 5;
  const int Rt = L3 + c.width + 4, Bt = T3 + c.height + 4;
  struct Case {
    std::uint8_t style, colour;
    std::vector<Probe> probes;
  };
  const std::vector<Case> cases = {
      // Outline only, in black, nothing filled.
      {'a', 0, {{L, my, black_}, {R - 1, my, black_}, {mx, T, black_}, {mx, B - 1, black_}, {L + 1, my, kPrefill},
                {L - 1, my, kPrefill}, {mx, my, kPrefill}}},
      // Raised: highlight top-left, shadow bottom-right.
      {'b', 0, {{L, my, highlight_}, {mx, T, highlight_}, {mx, B - 1, shadow_}, {R - 1, my, shadow_},
                {L + 1, my, kPrefill}, {mx, B, kPrefill}}},
      // Sunken and double.
      {'C', 0, {{L, my, shadow_}, {L + 1, my, shadow_}, {L + 2, my, kPrefill}, {mx, B - 1, highlight_},
                {mx, B - 2, highlight_}, {mx, B - 3, kPrefill}}},
      // The system 3D frame: shadow and black outside, highlight and face inside.
      {'P', 0, {{L, my, shadow_}, {L + 1, my, black_}, {mx, T + 1, black_}, {mx, B - 1, highlight_},
                {mx, B - 2, face_}, {R - 2, my, face_}, {L + 2, my, kPrefill}}},
      // Old 3D: a black outline two pixels out, grey and white inside it.
      {'3', 0, {{L3, my, black_}, {R3 - 1, my, black_}, {L3 + 1, my, grey_}, {mx, T3 + 1, grey_},
                {mx, B3 - 2, white_}, {R3 - 2, my, white_}, {L3 + 2, my, kPrefill}}},
      // Thin 3D: no outline, black and white edges.
      {'t', 0, {{L3, my, kPrefill}, {L3 + 1, my, black_}, {Rt - 2, my, white_}, {mx, Bt - 2, white_},
                {Rt - 1, my, kPrefill}}},
      // Flat: one pixel outside the cell, in the theme's frame colour.
      {'f', 0, {{c.x - 1, my, themed_}, {c.x + c.width, my, themed_}, {mx, c.y - 1, themed_}, {c.x, my, kPrefill}}},
      // Rounded in colour 5: white outline, filled grey, the corner left out.
      {'g', 5, {{mx, T, white_}, {mx, my, grey_}, {L, T, kPrefill}, {L, my, white_}}},
      // Engraved: a shadow outline pulled in at the right and bottom, highlight beside it.
      {'d', 0, {{L, my, shadow_}, {L + 1, my, highlight_}, {mx, B - 2, shadow_}, {mx, B - 1, highlight_},
                {R - 1, my, highlight_}, {R, my, kPrefill}}},
  };
  for (const Case& k : cases) {
    prefill();
    draw_field_frame(4, 10, 200, 10, k.style, 0, k.colour);
    const Picture picture(window_);
    const std::string name = std::string("frame_") + static_cast<char>(k.style);
    picture.save(name);
    expect_probes(picture, k.probes, name);
  }
}

// A theme that reports its edit frames in one colour.
class FrameColourTheme final : public ThemeLibrary {
 public:
  void* open_theme(HWND, const wchar_t*) override { return this; }
  bool theme_colour(void*, int, int, int, COLORREF& colour) override {
    ++asked;
    colour = RGB(200, 0, 100);
    return true;
  }
  int asked = 0;
};

TEST_F(FieldFrames, FlatFramesTakeTheThemesFrameColourAskedOnce) {
  FrameColourTheme theme;
  install<ThemeLibrary>(theme);
  const CellBox c = cell_box(4, 10, 200, 10);
  const std::uint32_t objects = live_colour_objects();
  for (int round = 0; round < 2; ++round) {
    prefill();
    draw_field_frame(4, 10, 200, 10, 'f', 0, 0);
    const Picture picture(window_);
    EXPECT_EQ(hex(picture.at(c.x - 1, c.mid_y())), hex(RGB(200, 0, 100))) << round;
  }
  EXPECT_EQ(theme.asked, 1);
  EXPECT_EQ(live_colour_objects(), objects + 1);
  std::vector<std::uint8_t> none(2, 0);
  dispatch(kTerminate, none);
  install_theme_library();
}

TEST_F(FieldFrames, AGradientColourFillsFromItsStartColourToItsSecond) {
  // Colour 253 is the built-in gradient of the library build, an unknown store colour (drawn as
  // colour 1, solid) in the static build.
  const CellBox c = cell_box(4, 10, 200, 10);
  prefill();
  draw_field_frame(4, 10, 200, 10, 0, 0, 253);
  const Picture picture(window_);
  picture.save("frame_gradient");
  const COLORREF left = picture.at(c.x, c.mid_y()), right = picture.at(c.x + c.width - 1, c.mid_y());
  const auto close_to = [](COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= 8 && std::abs(GetGValue(a) - GetGValue(b)) <= 8 &&
           std::abs(GetBValue(a) - GetBValue(b)) <= 8;
  };
  if (is_runtime_library_build()) {
    EXPECT_TRUE(close_to(left, RGB(183, 211, 252))) << hex(left);
    EXPECT_TRUE(close_to(right, RGB(240, 240, 255))) << hex(right);
  } else {
    EXPECT_EQ(hex(left), hex(colour_rgb(253, 'b')));
    EXPECT_EQ(hex(right), hex(colour_rgb(253, 'b')));
  }
  EXPECT_EQ(hex(picture.at(c.x - 1, c.mid_y())), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(c.x + c.width, c.mid_y())), hex(kPrefill));
}

TEST_F(FieldFrames, StyleZeroWithAnEraseStyleOnlyInvalidatesTheOldFrame) {
  const CellBox c = cell_box(4, 10, 200, 10);
  const int L = c.x + c.cell_width / 2 - c.cell_width, T = c.y + c.cell_height / 2 - c.cell_height;
  const int R = L + c.width + c.cell_width + 1, B = T + c.height + c.cell_height + 1;
  prefill();
  draw_field_frame(4, 10, 200, 10, 'b', 0, 0);
  ASSERT_EQ(hex(Picture(window_).at(L, c.mid_y())), hex(highlight_));
  RECT pending{};
  ASSERT_FALSE(GetUpdateRect(window_, &pending, FALSE));
  draw_field_frame(4, 10, 200, 10, 0, 'b', 0);
  // The panel's paint draws what lies there now; the erase itself draws nothing.
  ASSERT_TRUE(GetUpdateRect(window_, &pending, FALSE));
  EXPECT_EQ(pending.left, L);
  EXPECT_EQ(pending.top, T);
  EXPECT_EQ(pending.right, R);
  EXPECT_EQ(pending.bottom, B);
  EXPECT_EQ(hex(Picture(window_).at(L, c.mid_y())), hex(highlight_));
  ValidateRect(window_, nullptr);
}

TEST_F(FieldFrames, AGroupFrameGoesAroundItsMembersWithItsTitle) {
  for (const std::int16_t number : {std::int16_t{1}, std::int16_t{2}}) {
    test::FieldDef field;
    field.number = number;
    field.row = static_cast<std::int16_t>(3 + number);
    field.column = 8;
    field.width = 150;
    field.named("MEMBER" + std::to_string(number));
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0);
  }
  test::GroupDef group;
  group.id = 1;
  group.row = 4;
  group.column = 6;
  group.width = 250;
  group.height = 20;
  group.members = {1, 2};
  group.title = "Address";
  group.border_type = 'b';
  std::vector<std::uint8_t> put = test::group_put_block(group);
  ASSERT_EQ(dispatch(test::kPutGroup, put), 0);
  prefill();
  ASSERT_EQ(find_group(1), 0);
  draw_group_frame();
  const Picture picture(window_);
  picture.save("group_frame");

  const CellBox g = cell_box(4, 6, 250, 20);
  const int L = g.x + g.cell_width / 2 - g.cell_width, T = g.y + g.cell_height / 2 - g.cell_height;
  const int R = L + g.width + g.cell_width + 1, B = T + g.height + g.cell_height + 1;
  const CellBox first = cell_box(4, 8, 150, 10), second = cell_box(5, 8, 150, 10);
  // The raised edge lies outside both members.
  EXPECT_LT(L, first.x);
  EXPECT_GT(R - 1, first.x + first.width);
  EXPECT_LT(T, first.y);
  EXPECT_GT(B - 1, second.y + second.height);
  EXPECT_EQ(hex(picture.at(L, g.mid_y())), hex(highlight_));
  EXPECT_EQ(hex(picture.at(R - 1, g.mid_y())), hex(shadow_));
  EXPECT_EQ(hex(picture.at(L + 20, B - 1)), hex(shadow_));
  // Over a box frame the title sits in the group's first row, 8 pixels in from the corner, on
  // the panel's background colour; the top line runs on above it.
  const int title_left = L + 8;
  EXPECT_EQ(hex(picture.at(title_left, g.y + 1)), hex(colour_rgb(0, 'b')));
  EXPECT_EQ(hex(picture.at(title_left - 1, g.y + 1)), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(title_left, T)), hex(highlight_));
}

TEST_F(FieldFrames, ARepeatGroupFrameOfTheListStyleIsAHalfCellOutline) {
  test::FieldDef member;
  member.number = 1;
  member.row = 4;
  member.column = 8;
  member.width = 100;
  member.named("ROW");
  std::vector<std::uint8_t> field = test::field_put_block(member);
  ASSERT_EQ(dispatch(test::kPutField, field), 0);
  test::RepeatDef group;
  group.id = 1;
  group.row = 4;
  group.column = 6;
  group.width = 200;
  group.height = 30;
  group.rows = 3;
  group.style = 'l';
  group.members = {1};
  std::vector<std::uint8_t> put = test::repeat_put_block(group);
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, put), 0);
  prefill();
  ASSERT_EQ(select_repeat_group(1), 0);
  draw_repeat_group_frame();
  const Picture picture(window_);
  picture.save("repeat_group_frame");
  const CellBox g = cell_box(4, 6, 200, 30);
  const int L = g.x + g.cell_width / 2 - g.cell_width, T = g.y + g.cell_height / 2 - g.cell_height;
  const int B = T + g.height + g.cell_height + 1;
  // 'l' draws as 'R': black, or at 3D level 2 the sunken 'P' with its shadow outside.
  const COLORREF outer = current_3d_level() == 2 ? shadow_ : black_;
  EXPECT_EQ(hex(picture.at(L, g.mid_y())), hex(outer));
  EXPECT_EQ(hex(picture.at(g.mid_x(), T)), hex(outer));
  EXPECT_EQ(hex(picture.at(L - 1, g.mid_y())), hex(kPrefill));
  EXPECT_NE(hex(picture.at(g.mid_x(), B - 1)), hex(kPrefill));
  EXPECT_EQ(hex(picture.at(g.mid_x(), B)), hex(kPrefill));
}

TEST_F(FieldFrames, AtThreeDLevelTwoARepeatGroupFrameReachesToItsScrollBarField) {
  test::FieldDef member;
  member.number = 1;
  member.row = 4;
  member.column = 8;
  member.width = 100;
  member.named("ROW");
  std::vector<std::uint8_t> field = test::field_put_block(member);
  ASSERT_EQ(dispatch(test::kPutField, field), 0);
  test::FieldDef bar;
  bar.number = 2;
  bar.row = 4;
  bar.column = 32;
  bar.width = 20;
  bar.height = 30;
  bar.named("BAR");
  std::vector<std::uint8_t> bar_block = test::field_put_block(bar);
  ASSERT_EQ(dispatch(test::kPutField, bar_block), 0);
  test::RepeatDef group;
  group.id = 1;
  group.row = 4;
  group.column = 6;
  group.width = 200;
  group.height = 30;
  group.rows = 3;
  group.style = 'l';
  group.members = {1};
  std::vector<std::uint8_t> put = test::repeat_put_block(group);
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, put), 0);
  runtime_context().window.options[window_options::Flags32::offset] |= 0x01;  // the 3D look
  ASSERT_EQ(current_3d_level(), 2);
  ASSERT_EQ(select_repeat_group(1), 0);
  const CurrentPanel& panel = runtime_context().panel;
  repeat_fixed::VerticalBar::put(panel.block + runtime_context().repeat_group.section1, 2);
  prefill();
  const CurrentField before = runtime_context().field;
  draw_repeat_group_frame();
  const Picture picture(window_);
  picture.save("repeat_group_reach");
  const CellBox g = cell_box(4, 6, 200, 30), b = cell_box(4, 32, 20, 30);
  const int L = g.x + g.cell_width / 2 - g.cell_width;
  const int right = b.x + b.width + 2;
  // Sunken: shadow outside at the left, highlight and face inside at the right edge, which
  // lies just past the bar's right end.
  EXPECT_EQ(hex(picture.at(L, g.mid_y())), hex(shadow_));
  EXPECT_EQ(hex(picture.at(right - 1, g.mid_y())), hex(highlight_));
  EXPECT_EQ(hex(picture.at(right - 2, g.mid_y())), hex(face_));
  EXPECT_EQ(hex(picture.at(right, g.mid_y())), hex(kPrefill));
  // The bar was looked at, not left current.
  EXPECT_EQ(runtime_context().field, before);
}

TEST_F(FieldFrames, TheFocusFrameInvertsAroundTheFieldAndTakesItselfAway) {
  test::FieldDef field;
  field.number = 1;
  field.row = 4;
  field.column = 10;
  field.width = 200;
  field.height = 10;
  field.named("FOCUS");
  std::vector<std::uint8_t> block = test::field_put_block(field);
  ASSERT_EQ(dispatch(test::kPutField, block), 0);
  ASSERT_EQ(select_field(1), 0);
  const CellBox c = cell_box(4, 10, 200, 10);
  const int left = c.x - 2, top = c.y - 2, right = left + c.width + 4, bottom = top + c.height + 4;
  prefill();
  toggle_field_focus_frame();
  const Picture on(window_);
  on.save("focus_frame");
  const COLORREF inverted = RGB(255 - GetRValue(kPrefill), 255 - GetGValue(kPrefill), 255 - GetBValue(kPrefill));
  // A pen 3 pixels wide centred on the outline.
  for (const Probe& p : std::vector<Probe>{{left, c.mid_y(), inverted}, {left - 1, c.mid_y(), inverted},
                                           {left + 1, c.mid_y(), inverted}, {left + 2, c.mid_y(), kPrefill},
                                           {c.mid_x(), top, inverted}, {right - 1, c.mid_y(), inverted},
                                           {c.mid_x(), bottom - 1, inverted}, {c.mid_x(), c.mid_y(), kPrefill}}) {
    EXPECT_EQ(hex(on.at(p.x, p.y)), hex(p.colour)) << p.x << "," << p.y;
  }
  EXPECT_EQ(window_layer_state().focus_frame.state, FocusFrameState::kDrawn);
  toggle_field_focus_frame();
  const Picture off(window_);
  EXPECT_EQ(hex(off.at(left, c.mid_y())), hex(kPrefill));
  EXPECT_EQ(hex(off.at(c.mid_x(), top)), hex(kPrefill));
  EXPECT_EQ(window_layer_state().focus_frame.state, 0);

  // Losing the focus takes the frame away and keeps it for the focus coming back.
  prefill();
  toggle_field_focus_frame();
  focus_frame_notice(window_, 0);
  EXPECT_EQ(hex(Picture(window_).at(left, c.mid_y())), hex(kPrefill));
  focus_frame_notice(window_, 1);
  EXPECT_EQ(hex(Picture(window_).at(left, c.mid_y())), hex(inverted));
  EXPECT_EQ(window_layer_state().focus_frame.state, FocusFrameState::kDrawn);
}

TEST_F(FieldFrames, HidingADisplayedFieldInvalidatesItsAreaAndANeverDisplayedOneNothing) {
  test::FieldDef field;
  field.number = 1;
  field.row = 4;
  field.column = 10;
  field.width = 200;
  field.named("HIDDEN");
  field.attributes[72] = 'a';  // one and a half rows at height 0
  std::vector<std::uint8_t> block = test::field_put_block(field);
  ASSERT_EQ(dispatch(test::kPutField, block), 0);
  ASSERT_EQ(select_field(1), 0);
  UpdateWindow(window_);
  RECT pending{};
  hide_field();
  EXPECT_FALSE(GetUpdateRect(window_, &pending, FALSE));

  std::uint8_t* state = field_state_byte(1);
  ASSERT_NE(state, nullptr);
  *state |= panel_runtime::kShown;
  hide_field();
  ASSERT_TRUE(GetUpdateRect(window_, &pending, FALSE));
  const CellBox c = cell_box(4, 10, 200, 15);
  EXPECT_EQ(pending.left, c.x);
  EXPECT_EQ(pending.top, c.y);
  EXPECT_EQ(pending.right, c.x + c.width + 1);
  EXPECT_EQ(pending.bottom, c.y + c.height + 1);
  // The state byte is the caller's to clear; the data type is the field's again.
  EXPECT_EQ(*field_state_byte(1) & panel_runtime::kShown, panel_runtime::kShown);
  ValidateRect(window_, nullptr);
}

}  // namespace
}  // namespace wdx
