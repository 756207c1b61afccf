// The runtime's own child windows under Wine: a picture with a window of its own pressed,
// released, left and double-clicked as the user would with the mouse (the messages sent to it,
// as the window system delivers them), its pressed and greyed looks, the hover tip shown after
// ?HIN, and a splitter dragged as an inverted frame that gives the lock on its parent back
// however the drag ends.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/config/config_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/hover.h"
#include "runtime/window/mouse_cursor.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"
#include "runtime/window/theme_library.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/bmp_files.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/style_sheet_option.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::hex;

namespace ck = converse_key;
namespace fa = field_attributes;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kTerminate = 16;
constexpr COLORREF kGround = RGB(10, 200, 200);
constexpr COLORREF kLeft = RGB(200, 30, 40);
constexpr COLORREF kRight = RGB(30, 40, 210);
constexpr std::int16_t kPictureKey = 316;  // F2
constexpr std::uint8_t kEdgeColour = 9;

std::uint32_t rgb_of(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

void pump_for(DWORD milliseconds) {
  const DWORD end = GetTickCount() + milliseconds;
  MSG message;
  while (static_cast<LONG>(end - GetTickCount()) > 0) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    Sleep(5);
  }
}

// Serves only the timers of a window until the condition holds, 3 seconds at most: a pointer
// moved by the desktop meanwhile would end the hover the test plays.
template <typename Condition>
bool serve_timers_until(HWND window, Condition done) {
  MSG message;
  for (int i = 0; i < 300 && !done(); ++i) {
    while (PeekMessageA(&message, window, WM_TIMER, WM_TIMER, PM_REMOVE)) DispatchMessageA(&message);
    Sleep(10);
  }
  return done();
}

LPARAM at(int x, int y) { return MAKELPARAM(x, y); }

class PictureProcedures : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    converse_wait_state() = ConverseWaitState{};
    window_layer_state().hover = HoverState{};
    window_layer_state().pressed_picture = PressedPictureState{};
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    path_ = std::string(temp) + "wdxpicproc" + std::to_string(GetCurrentProcessId()) + ".bmp";
    test::BmpSpec spec;
    spec.width = 8;
    spec.height = 4;
    spec.pixel = [](int x, int) { return x < 4 ? rgb_of(kLeft) : rgb_of(kRight); };
    ASSERT_TRUE(test::write_file(path_, test::bmp_file(spec)));
    window_ = test::open_shown_panel("PICPROC", 40, 12, "Picture windows");
    ASSERT_NE(window_, nullptr);
    test::fill_client(window_, kGround);
    free_picture_cache();
    picture_cache().slot_count = 0;
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    test::dispatch(kTerminate, none);
    DeleteFileA(path_.c_str());
    test::FreshRuntime::TearDown();
  }

  // A picture of 10 by 4 cells at row 1, column 2 in a window of its own, stretched.
  test::FieldDef picture_field(std::uint8_t kind = 0) {
    test::FieldDef field;
    field.number = 1;
    field.row = 1;
    field.column = 2;
    field.width = 100;
    field.height = 40;
    field.item_length = 200;
    field.maximum_length = 200;
    field.program_length = 0;
    field.named("PICTURE").kind('i');
    field.attributes[fa::DataType::offset] = kind;
    field.attributes[fa::SpecialFormat::offset] = 'f';
    field.attributes[fa::Usage::offset] = 'w';
    field.texts[2] = "PICTURE " + path_;
    field.base_words = {{field_base::HelpKey::offset, kPictureKey}};
    return field;
  }
  // Puts the field and displays the panel: the picture gets its window. The window, or null.
  HWND show(const test::FieldDef& field) {
    std::vector<std::uint8_t> block = test::field_put_block(field);
    EXPECT_EQ(test::dispatch(test::kPutField, block), 0);
    std::vector<std::uint8_t> none(2, 0);
    EXPECT_EQ(test::dispatch(kDisplayPanel, none), 0);
    pump_for(50);
    HWND picture = GetDlgItem(window_, 1000 + field.number);
    if (picture != nullptr) UpdateWindow(picture);
    return picture;
  }

  std::string path_;
  HWND window_ = nullptr;
};

TEST_F(PictureProcedures, APictureWithAWindowOfItsOwnIsDrawnInIt) {
  HWND picture = show(picture_field());
  ASSERT_NE(picture, nullptr);
  char name[32] = {};
  GetClassNameA(picture, name, sizeof name);
  EXPECT_EQ(std::string(name), window_class_name(WindowClass::Icon));
  const test::WindowPicture shot(picture);
  shot.save("picture_window");
  ASSERT_GT(shot.width(), 8);
  EXPECT_EQ(shot.at(1, 1), kLeft) << hex(shot.at(1, 1));
  EXPECT_EQ(shot.at(shot.width() - 2, shot.height() - 2), kRight) << hex(shot.at(shot.width() - 2, shot.height() - 2));
  // Displayed again, the field keeps its one window.
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0);
  int windows = 0;
  for (HWND child = GetWindow(window_, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) ++windows;
  EXPECT_EQ(windows, 1);
}

// The mouse on a picture, step by step: the key its release leaves.
struct MouseCase {
  const char* what;
  std::vector<std::pair<UINT, LPARAM>> messages;
  std::int16_t key;
};

TEST_F(PictureProcedures, APressGivesTheKeyOnlyWhenReleasedInside) {
  HWND picture = show(picture_field());
  ASSERT_NE(picture, nullptr);
  RECT client;
  GetClientRect(picture, &client);
  const LPARAM inside = at(5, 5), outside = at(client.right + 20, 5);
  const MouseCase cases[] = {
      {"click", {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, inside}}, kPictureKey},
      {"press, leave, release", {{WM_LBUTTONDOWN, inside}, {WM_MOUSEMOVE, outside}, {WM_LBUTTONUP, outside}}, 0},
      {"press, leave, come back, release",
       {{WM_LBUTTONDOWN, inside}, {WM_MOUSEMOVE, outside}, {WM_MOUSEMOVE, inside}, {WM_LBUTTONUP, inside}},
       kPictureKey},
      {"double click",
       {{WM_LBUTTONDOWN, inside}, {WM_LBUTTONUP, inside}, {WM_LBUTTONDBLCLK, inside}, {WM_LBUTTONUP, inside}},
       ck::kDoubleClick},
      {"release without a press", {{WM_LBUTTONUP, inside}}, 0},
  };
  for (const MouseCase& c : cases) {
    converse_wait_state() = ConverseWaitState{};
    for (const auto& [message, position] : c.messages) {
      const WPARAM keys = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
      SendMessageA(picture, message, message == WM_MOUSEMOVE ? keys : keys, position);
    }
    EXPECT_EQ(converse_wait_state().key, c.key) << c.what;
    EXPECT_NE(GetCapture(), picture) << c.what;
  }
}

TEST_F(PictureProcedures, ADisplayOnlyPictureReportsItsKeyAsAnEvent) {
  test::FieldDef field = picture_field();
  field.protection('y');
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  SendMessageA(picture, WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(converse_wait_state().key, ck::kProtectedButton);
  EXPECT_EQ(converse_wait_state().event_value, kPictureKey);
  EXPECT_EQ(converse_wait_state().event_field, 1);
}

TEST_F(PictureProcedures, ADisplayOnlyPictureOfAGroupSendsTheCursorToTheGroupsFirstEnterableMember) {
  // Fields 2 and 3 of the group come after the picture: 2 is display-only, so 3 is the first
  // the cursor may stop at.
  struct Case {
    const char* what;
    char second, third;
    std::int16_t next;  // 0: what the press left
  };
  const Case cases[] = {{"an enterable member", 'y', ' ', 3}, {"no enterable member", 'y', 'y', 0}};
  for (const Case& c : cases) {
    test::FieldDef field = picture_field();
    field.protection('y');
    field.group = 1;
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
    for (std::int16_t n = 2; n <= 3; ++n) {
      test::FieldDef entry;
      entry.number = n;
      entry.row = static_cast<std::int16_t>(6 + n);
      entry.column = 2;
      entry.named("MEMBER" + std::to_string(n)).kind('e');
      entry.group = 1;
      entry.protection(n == 2 ? c.second : c.third);
      block = test::field_put_block(entry);
      ASSERT_EQ(test::dispatch(test::kPutField, block), 0) << c.what;
    }
    test::GroupDef group;
    group.id = 1;
    group.row = 1;
    group.column = 1;
    group.width = 300;
    group.height = 100;
    group.members = {1, 2, 3};
    block = test::group_put_block(group);
    ASSERT_EQ(test::dispatch(test::kPutGroup, block), 0) << c.what;
    HWND picture = show(field);
    ASSERT_NE(picture, nullptr) << c.what;
    converse_wait_state() = ConverseWaitState{};
    SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    const std::int16_t pressed = converse_wait_state().next_field;
    SendMessageA(picture, WM_LBUTTONUP, 0, at(5, 5));
    EXPECT_EQ(converse_wait_state().key, ck::kProtectedButton) << c.what;
    EXPECT_EQ(converse_wait_state().next_field, c.next != 0 ? c.next : pressed) << c.what;
  }
}

TEST_F(PictureProcedures, AGreyedPictureTakesNoPressAndIsDrawnGrey) {
  test::FieldDef field = picture_field();
  field.protection('g');
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  const test::WindowPicture shot(picture);
  shot.save("picture_window_greyed");
  // The disabled look dithers the picture: a good share of each half is not its colour.
  const int half = shot.width() / 2, pixels = half * shot.height();
  EXPECT_GT(shot.count_not(kLeft, 0, 0, half, shot.height()), pixels / 4);
  EXPECT_GT(shot.count_not(kRight, half, 0, shot.width(), shot.height()), pixels / 4);
  SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  EXPECT_NE(GetCapture(), picture);
  SendMessageA(picture, WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(converse_wait_state().key, 0);
}

TEST_F(PictureProcedures, APictureButtonIsSunkenWhilePressedInsideAndRaisedOutside) {
  HWND picture = show(picture_field(2));
  ASSERT_NE(picture, nullptr);
  RECT client;
  GetClientRect(picture, &client);
  const COLORREF light = colour_rgb(kEdgeColour, 'f'), dark = colour_rgb(kEdgeColour, 'b');
  ASSERT_NE(light, dark);
  const test::WindowPicture raised(picture);
  raised.save("picture_button_raised");
  EXPECT_EQ(raised.at(0, 0), light) << hex(raised.at(0, 0));

  SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  const test::WindowPicture sunken(picture);
  sunken.save("picture_button_pressed");
  EXPECT_EQ(sunken.at(0, 0), dark) << hex(sunken.at(0, 0));
  EXPECT_EQ(sunken.at(client.right - 1, client.bottom - 1), light) << hex(sunken.at(client.right - 1, client.bottom - 1));

  SendMessageA(picture, WM_MOUSEMOVE, MK_LBUTTON, at(client.right + 20, 5));
  const test::WindowPicture left(picture);
  left.save("picture_button_left");
  EXPECT_EQ(left.at(0, 0), light) << hex(left.at(0, 0));
  SendMessageA(picture, WM_LBUTTONUP, 0, at(client.right + 20, 5));
  EXPECT_EQ(converse_wait_state().key, 0);
}

// A theme that paints every part it is asked for in one colour and notes the part's state.
constexpr COLORREF kThemed = RGB(250, 130, 20);
class PaintingThemes final : public ThemeLibrary {
 public:
  std::vector<int> states;
  void* open_theme(HWND, const wchar_t*) override { return this; }
  bool draw_background(void*, HDC dc, int, int state, const RECT& rect) override {
    states.push_back(state);
    HBRUSH brush = CreateSolidBrush(kThemed);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    return true;
  }
};

// A style 'd' button in a window of its own lies flat until it holds the mouse or the focus;
// then it has edges, or the theme's toolbar button where a theme draws one.
TEST_F(PictureProcedures, AFlatButtonShowsItsEdgesOrTheThemesButtonWhileItHoldsTheMouseOrTheFocus) {
  ASSERT_GT(window_system_major_version(), 4);
  enum class Hold { nothing, press, press_and_leave, focus };
  enum class Look { flat, raised, sunken, themed };
  constexpr int kHot = 2, kPressedState = 3;  // TS_HOT, TS_PRESSED
  struct Case {
    const char* what;
    bool theme, styles;
    Hold hold;
    Look look;
    int theme_state;  // 0: the theme is not asked
  };
  const Case cases[] = {
      {"idle", false, false, Hold::nothing, Look::flat, 0},
      {"pressed", false, false, Hold::press, Look::sunken, 0},
      {"pressed, the mouse gone", false, false, Hold::press_and_leave, Look::raised, 0},
      {"focused", false, false, Hold::focus, Look::raised, 0},
      {"themed, idle", true, false, Hold::nothing, Look::flat, 0},
      {"themed, pressed", true, false, Hold::press, Look::themed, kPressedState},
      {"themed, pressed, the mouse gone", true, false, Hold::press_and_leave, Look::themed, kHot},
      {"themed, focused without visual styles", true, false, Hold::focus, Look::raised, 0},
      {"themed, focused with visual styles", true, true, Hold::focus, Look::themed, kHot},
  };
  test::FieldDef field = picture_field(2);
  field.attributes[fa::BorderType::offset] = 'd';
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  RECT client;
  GetClientRect(picture, &client);
  SetFocus(picture);
  if (GetFocus() != picture) GTEST_SKIP() << "the picture's window takes no focus on this display";
  SetFocus(window_);
  const COLORREF light = colour_rgb(kEdgeColour, 'f'), dark = colour_rgb(kEdgeColour, 'b');
  PaintingThemes themes;
  ThemeLibrary no_theme;  // the desktop's own theme would draw too
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    themes.states.clear();
    install<ThemeLibrary>(c.theme ? themes : no_theme);
    config_state().options.table.visual_styles = c.styles;
    switch (c.hold) {
      case Hold::nothing: break;
      case Hold::press: SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5)); break;
      case Hold::press_and_leave:
        SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
        SendMessageA(picture, WM_MOUSEMOVE, MK_LBUTTON, at(client.right + 20, 5));
        break;
      case Hold::focus: SetFocus(picture); break;
    }
    InvalidateRect(picture, nullptr, TRUE);
    UpdateWindow(picture);
    const test::WindowPicture shot(picture);
    shot.save(std::string("picture_flat_") + std::to_string(&c - cases));
    // The top-left and bottom-right corners: light and dark raised, the other way round sunken.
    const COLORREF corner = shot.at(0, 0), opposite = shot.at(client.right - 1, client.bottom - 1);
    const COLORREF inside = shot.at(3, 3);
    switch (c.look) {
      case Look::flat:
        EXPECT_EQ(corner, inside) << hex(corner);
        EXPECT_EQ(opposite, inside) << hex(opposite);
        break;
      case Look::raised:
        EXPECT_EQ(corner, light) << hex(corner);
        EXPECT_EQ(opposite, dark) << hex(opposite);
        break;
      case Look::sunken:
        EXPECT_EQ(corner, dark) << hex(corner);
        EXPECT_EQ(opposite, light) << hex(opposite);
        break;
      case Look::themed:
        EXPECT_EQ(corner, kThemed) << hex(corner);
        EXPECT_EQ(opposite, kThemed) << hex(opposite);
        break;
    }
    if (c.theme_state != 0) {
      ASSERT_FALSE(themes.states.empty());
      EXPECT_EQ(themes.states.back(), c.theme_state);
    } else {
      EXPECT_TRUE(themes.states.empty());
    }
    if (c.hold == Hold::press || c.hold == Hold::press_and_leave) {
      SendMessageA(picture, WM_LBUTTONUP, 0, at(client.right + 20, 5));
    }
    SetFocus(window_);
    install_theme_library();
    config_state().options.table.visual_styles = false;
  }
}

// The style sheet's look of a button in its own window follows the mouse: pressed the active
// rule, pressed with the mouse gone the hover rule.
TEST_F(PictureProcedures, AButtonInItsOwnWindowTakesTheStyleSheetsRuleForWhatTheMouseDoes) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const test::StyleSheetOption sheet(std::string(temp) + "wdxpicproc" + std::to_string(GetCurrentProcessId()) + ".css",
                                     ".lit { background-color: #20C040 }\n.lit:hover { background-color: #E0E020 }\n"
                                     ".lit:active { background-color: #4040E0 }\n");
  test::FieldDef field = picture_field(2);
  field.texts[field_text::kClass] = "lit";
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  RECT client;
  GetClientRect(picture, &client);
  const auto fill = [&](const char* name) {
    InvalidateRect(picture, nullptr, FALSE);
    UpdateWindow(picture);
    const test::WindowPicture shot(picture);
    shot.save(name);
    return shot.at(4, 4);
  };
  EXPECT_EQ(fill("picture_lit_idle"), RGB(0x20, 0xC0, 0x40));
  SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  EXPECT_EQ(fill("picture_lit_pressed"), RGB(0x40, 0x40, 0xE0));
  SendMessageA(picture, WM_MOUSEMOVE, MK_LBUTTON, at(client.right + 20, 5));
  EXPECT_EQ(fill("picture_lit_left"), RGB(0xE0, 0xE0, 0x20));
  SendMessageA(picture, WM_LBUTTONUP, 0, at(client.right + 20, 5));
}

// On the transparent colour a flat button shows the panel's ground, not what its window
// showed before.
TEST_F(PictureProcedures, AFlatButtonOnTheTransparentColourShowsThePanelsGround) {
  constexpr std::uint8_t kTransparentColour = 10;
  test::FieldDef field = picture_field(2);
  field.attributes[fa::BorderType::offset] = 'd';
  field.attributes[fa::ColourId::offset] = kTransparentColour;
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  // What the window showed before: its paint neither erases nor fills a transparent button.
  RECT client;
  GetClientRect(picture, &client);
  HDC dc = GetDC(picture);
  HBRUSH before = CreateSolidBrush(RGB(90, 20, 120));
  FillRect(dc, &client, before);
  DeleteObject(before);
  ReleaseDC(picture, dc);
  InvalidateRect(picture, nullptr, FALSE);
  UpdateWindow(picture);
  const test::WindowPicture shot(picture);
  shot.save("picture_flat_transparent");
  EXPECT_EQ(shot.at(3, 3), colour_rgb(window_options::ColourId::get(runtime_context().window.options), 'b'))
      << hex(shot.at(3, 3));
}

TEST_F(PictureProcedures, AWindowThatTakesTheCaptureEndsThePressWithoutAKey) {
  HWND picture = show(picture_field());
  ASSERT_NE(picture, nullptr);
  SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  ASSERT_EQ(GetCapture(), picture);
  SetCapture(window_);
  ReleaseCapture();
  SendMessageA(picture, WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(converse_wait_state().key, 0);
  EXPECT_EQ(window_layer_state().pressed_picture.window, 0u);
}

// The clip-children option of the window (window options byte 36) and the style it gives the
// panel window.
void clip_children(HWND window, bool on) {
  std::uint8_t* options = runtime_context().window.options;
  const std::uint8_t flags = window_options::Flags36::get(options);
  window_options::Flags36::put(options, static_cast<std::uint8_t>(on ? flags | window_options::kClipChildren
                                                                      : flags & ~window_options::kClipChildren));
  const LONG_PTR style = GetWindowLongPtrA(window, GWL_STYLE);
  SetWindowLongPtrA(window, GWL_STYLE, on ? style | WS_CLIPCHILDREN : style & ~static_cast<LONG_PTR>(WS_CLIPCHILDREN));
}

std::uint8_t* panel_options_part() { return runtime_context().panel.block + runtime_context().panel.options; }

bool hidden_for_repaint(std::int16_t number) {
  if (select_field(number) != 0) return false;
  return (get<fa::DataType>(current_field_place().definition.s2) & fa::kHiddenForRepaint) != 0;
}

constexpr std::uint8_t kTransparentColour = 10;

// Drawn while the converse engine brings the field up to date (not in the window's own paint),
// a picture with a window of its own draws nothing: a transparent one on a panel that clips its
// children is hidden while the panel is drawn anew over it and shown again when the panel has
// painted; other windows are only updated, and only on a panel of overlaid icons.
TEST_F(PictureProcedures, AWindowedPictureDrawnByTheEngineIsHiddenOrUpdatedButNotDrawn) {
  struct Case {
    const char* what;
    bool clips, transparent, drawn_anew, overlaid;
    bool area_elsewhere;  // a panel paint is under way over an area that misses the window
    bool hidden, updated;
  };
  const Case cases[] = {
      {"transparent, clipping, drawn anew", true, true, true, false, false, true, false},
      {"the same with overlaid icons", true, true, true, true, false, true, false},
      {"painted elsewhere", true, true, true, false, true, false, false},
      {"painted elsewhere, overlaid icons", true, true, true, true, true, false, true},
      {"not drawn anew", true, true, false, false, false, false, false},
      {"not clipping", false, true, true, false, false, false, false},
      {"opaque", true, false, true, false, false, false, false},
      {"opaque, overlaid icons", true, false, true, true, false, false, true},
  };
  std::int16_t number = 0;
  for (const Case& c : cases) {
    test::FieldDef field = picture_field();
    field.number = ++number;
    field.named("PICTURE" + std::to_string(number));
    field.row = number;
    field.height = 10;
    if (c.transparent) field.attributes[fa::ColourId::offset] = kTransparentColour;
    clip_children(window_, false);
    HWND picture = show(field);
    ASSERT_NE(picture, nullptr) << c.what;
    ASSERT_TRUE(IsWindowVisible(picture)) << c.what;
    clip_children(window_, c.clips);
    const std::uint8_t kept_state = panel_options::DisplayState::get(panel_options_part());
    const std::uint8_t kept_flags = panel_options::Flags30::get(panel_options_part());
    panel_options::DisplayState::put(panel_options_part(), c.drawn_anew ? 1 : 0);
    panel_options::Flags30::put(panel_options_part(),
                                c.overlaid ? kept_flags | panel_options::kOverlaidIcons : kept_flags);
    InvalidateRect(picture, nullptr, FALSE);
    RECT rect{};
    GetWindowRect(picture, &rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    const int elsewhere[4] = {rect.right + 10, rect.top, rect.right + 20, rect.bottom};
    if (c.area_elsewhere) set_repaint_area(elsewhere);
    ASSERT_EQ(select_field(number), 0);
    draw_picture_field(field.texts[2].data(), 0, field.texts[2].size());
    set_repaint_area(nullptr);
    panel_options::DisplayState::put(panel_options_part(), kept_state);
    panel_options::Flags30::put(panel_options_part(), kept_flags);
    EXPECT_EQ(IsWindowVisible(picture) == FALSE, c.hidden) << c.what;
    EXPECT_EQ(hidden_for_repaint(number), c.hidden) << c.what;
    if (!c.hidden) {
      EXPECT_EQ(GetUpdateRect(picture, nullptr, FALSE) == FALSE, c.updated) << c.what;
    } else {
      // The panel's paint beneath it brings it back.
      UpdateWindow(window_);
      EXPECT_TRUE(IsWindowVisible(picture)) << c.what;
      EXPECT_FALSE(hidden_for_repaint(number)) << c.what;
    }
    pump_for(20);
  }
  clip_children(window_, false);
}

// What the user sees of a transparent picture with a window of its own on a panel that clips
// its children when the panel is drawn anew over a coloured background: the panel's colour
// shows through the picture's white, not what the window held before.
TEST_F(PictureProcedures, ATransparentWindowedPictureShowsThePanelsColourThroughItsWhite) {
  test::BmpSpec spec;
  spec.width = 8;
  spec.height = 4;
  spec.pixel = [](int x, int) { return x < 4 ? rgb_of(kLeft) : 0xFFFFFFu; };
  ASSERT_TRUE(test::write_file(path_, test::bmp_file(spec)));
  constexpr std::uint8_t kPanelColour = 2;
  panel_options::ColourId::put(panel_options_part(), kPanelColour);
  clip_children(window_, true);
  test::FieldDef field = picture_field();
  field.attributes[fa::ColourId::offset] = kTransparentColour;
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  pump_for(50);
  // What the window held before: another colour than the panel's.
  HDC dc = GetDC(picture);
  RECT client;
  GetClientRect(picture, &client);
  HBRUSH stale = CreateSolidBrush(kGround);
  FillRect(dc, &client, stale);
  DeleteObject(stale);
  ReleaseDC(picture, dc);
  // The program shows the panel again, drawn whole, its pictures first.
  panel_options::DisplayState::put(panel_options_part(), 1);
  panel_options::Flags30::put(panel_options_part(), panel_options::kOverlaidIcons);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0);
  pump_for(50);
  EXPECT_TRUE(IsWindowVisible(picture));
  RECT rect = client;
  MapWindowPoints(picture, window_, reinterpret_cast<POINT*>(&rect), 2);
  const test::WindowPicture shot(window_);
  shot.save("picture_window_transparent");
  const COLORREF panel = shot.at(rect.right + 4, rect.top + 2);
  EXPECT_NE(panel, kGround);
  const int middle = (rect.top + rect.bottom) / 2;
  EXPECT_EQ(shot.at(rect.left + 2, middle), kLeft) << hex(shot.at(rect.left + 2, middle));
  EXPECT_EQ(shot.at(rect.right - 3, middle), panel) << hex(shot.at(rect.right - 3, middle));
  clip_children(window_, false);
}

// A flat transparent button in its own window: on a panel that clips its children nothing of the
// panel lies beneath it, so it is filled with the panel's colour; otherwise it leaves what is there.
TEST_F(PictureProcedures, AFlatTransparentButtonOnAPanelThatClipsItsChildrenTakesThePanelsColour) {
  constexpr std::uint8_t kPanelColour = 2;
  constexpr COLORREF kStale = RGB(90, 20, 120);
  panel_options::ColourId::put(panel_options_part(), kPanelColour);
  const struct {
    bool clips;
    COLORREF inside;
  } cases[] = {{true, colour_rgb(kPanelColour, 'b')}, {false, kStale}};
  std::int16_t number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clips ? "clipping" : "not clipping");
    test::FieldDef field = picture_field(2);
    field.number = ++number;
    field.named("FLAT" + std::to_string(number));
    field.row = static_cast<std::int16_t>(1 + 5 * (number - 1));
    field.attributes[fa::BorderType::offset] = 'l';
    field.attributes[fa::ColourId::offset] = kTransparentColour;
    clip_children(window_, c.clips);
    HWND picture = show(field);
    ASSERT_NE(picture, nullptr);
    RECT client;
    GetClientRect(picture, &client);
    HDC dc = GetDC(picture);
    HBRUSH stale = CreateSolidBrush(kStale);
    FillRect(dc, &client, stale);
    DeleteObject(stale);
    ReleaseDC(picture, dc);
    InvalidateRect(picture, nullptr, FALSE);
    UpdateWindow(picture);
    const test::WindowPicture shot(picture);
    shot.save(std::string("picture_flat_transparent_") + (c.clips ? "clipping" : "plain"));
    EXPECT_EQ(shot.at(3, 3), c.inside) << hex(shot.at(3, 3));
  }
  clip_children(window_, false);
}

// Filled with the panel's colour on a panel that clips its children, a transparent caption-only
// button still writes its caption in its own ink.
TEST_F(PictureProcedures, ACaptionOnATransparentButtonOnAClippingPanelKeepsItsOwnInk) {
  constexpr std::uint8_t kPanelColour = 2;
  panel_options::ColourId::put(panel_options_part(), kPanelColour);
  const COLORREF own_ink = colour_rgb(kTransparentColour, 'f');
  const COLORREF panel_ink = colour_rgb(kPanelColour, 'f');
  ASSERT_NE(own_ink, panel_ink);
  ASSERT_NE(own_ink, colour_rgb(kPanelColour, 'b'));
  test::FieldDef field = picture_field(2);
  field.attributes[fa::SpecialFormat::offset] = 't';
  field.attributes[fa::BorderType::offset] = 'l';
  field.attributes[fa::ColourId::offset] = kTransparentColour;
  field.texts[2] = "MMMM";
  clip_children(window_, true);
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  InvalidateRect(picture, nullptr, FALSE);
  UpdateWindow(picture);
  const test::WindowPicture shot(picture);
  shot.save("picture_caption_clipping");
  const int area = shot.width() * shot.height();
  EXPECT_GT(area - shot.count_not(own_ink, 0, 0, shot.width(), shot.height()), 10);
  const int inner = (shot.width() - 4) * (shot.height() - 4);
  EXPECT_EQ(shot.count_not(panel_ink, 2, 2, shot.width() - 2, shot.height() - 2), inner) << "no panel ink";
  clip_children(window_, false);
}

// A press of a transparent picture ended by another window taking the capture is undrawn as it
// was drawn: the panel is drawn beneath it again (hidden until then when the panel clips).
TEST_F(PictureProcedures, APressEndedByAnotherCaptureHasThePanelDrawnBeneathTheTransparentPicture) {
  const struct {
    bool clips;
  } cases[] = {{true}, {false}};
  std::int16_t number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clips ? "clipping" : "not clipping");
    test::FieldDef field = picture_field(2);
    field.number = ++number;
    field.named("TAKEN" + std::to_string(number));
    field.row = static_cast<std::int16_t>(1 + 5 * (number - 1));
    field.attributes[fa::ColourId::offset] = kTransparentColour;
    clip_children(window_, false);
    HWND picture = show(field);
    ASSERT_NE(picture, nullptr);
    clip_children(window_, c.clips);
    SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    pump_for(50);
    ASSERT_EQ(GetCapture(), picture);
    ASSERT_TRUE(IsWindowVisible(picture));
    ValidateRect(window_, nullptr);
    SetCapture(window_);
    EXPECT_EQ(IsWindowVisible(picture) == FALSE, c.clips);
    EXPECT_EQ(GetUpdateRect(window_, nullptr, FALSE) != FALSE, true);
    ReleaseCapture();
    pump_for(50);
    EXPECT_TRUE(IsWindowVisible(picture));
    EXPECT_EQ(window_layer_state().pressed_picture.window, 0u);
  }
  clip_children(window_, false);
}

// A transparent picture button pressed and let go: its picture moves a pixel and back, and the
// panel shows where it was, as the panel is drawn beneath it first: hidden until the panel has
// painted on a panel that clips its children, else through its area invalidated on the panel.
// An opaque one is drawn again in place.
TEST_F(PictureProcedures, APressedTransparentPictureHasThePanelDrawnBeneathItsNewLook) {
  // A square frame of 4 pixels: the left column red, the rest white (left out when transparent).
  test::BmpSpec spec;
  spec.width = 4;
  spec.height = 4;
  spec.pixel = [](int x, int) { return x == 0 ? rgb_of(kLeft) : 0xFFFFFFu; };
  ASSERT_TRUE(test::write_file(path_, test::bmp_file(spec)));
  panel_options::ColourId::put(panel_options_part(), 2);  // a blue panel
  struct Case {
    const char* what;
    bool clips, transparent;
    bool hidden;          // out of sight until the panel has painted
    bool panel_invalid;   // the panel has the window's area to paint
  };
  const Case cases[] = {
      {"transparent on a clipping panel", true, true, true, true},
      {"transparent", false, true, false, true},
      {"opaque", false, false, false, false},
  };
  std::int16_t number = 0;
  for (const Case& c : cases) {
    test::FieldDef field = picture_field(2);
    field.number = ++number;
    field.named("BUTTON" + std::to_string(number));
    field.row = static_cast<std::int16_t>(1 + 3 * (number - 1));
    field.height = 20;
    if (c.transparent) field.attributes[fa::ColourId::offset] = kTransparentColour;
    clip_children(window_, false);
    HWND picture = show(field);
    ASSERT_NE(picture, nullptr) << c.what;
    clip_children(window_, c.clips);
    InvalidateRect(window_, nullptr, FALSE);
    UpdateWindow(window_);
    pump_for(30);
    RECT client;
    GetClientRect(picture, &client);
    const int middle = client.bottom / 2;
    const test::WindowPicture up(picture);
    up.save(std::string("pressed_transparent_up_") + std::to_string(number));
    int red = -1;
    for (int x = 0; x < up.width() && red < 0; ++x) red = up.at(x, middle) == kLeft ? x : -1;
    ASSERT_GE(red, 0) << c.what;
    const COLORREF beneath = up.at(red + 1, middle);

    converse_wait_state() = ConverseWaitState{};
    SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
    EXPECT_EQ(IsWindowVisible(picture) == FALSE, c.hidden) << c.what;
    EXPECT_EQ(GetUpdateRect(window_, nullptr, FALSE) != FALSE, c.panel_invalid) << c.what;
    pump_for(50);
    EXPECT_TRUE(IsWindowVisible(picture)) << c.what;
    EXPECT_EQ(GetCapture(), picture) << c.what;
    const test::WindowPicture down(picture);
    down.save(std::string("pressed_transparent_down_") + std::to_string(number));
    EXPECT_EQ(down.at(red + 1, middle), kLeft) << c.what << " " << hex(down.at(red + 1, middle));
    // Where the picture was: the panel beneath, or an opaque button's own fill.
    EXPECT_NE(down.at(red, middle), kLeft) << c.what;
    if (c.transparent) EXPECT_EQ(down.at(red, middle), beneath) << c.what << " " << hex(down.at(red, middle));

    SendMessageA(picture, WM_LBUTTONUP, 0, at(5, 5));
    EXPECT_EQ(converse_wait_state().key, kPictureKey) << c.what;
    pump_for(50);
    const test::WindowPicture again(picture);
    EXPECT_EQ(again.at(red, middle), kLeft) << c.what << " " << hex(again.at(red, middle));
    EXPECT_EQ(again.at(red + 1, middle), beneath) << c.what << " " << hex(again.at(red + 1, middle));
  }
  clip_children(window_, false);
}

// Over a picture that asks for no cursor file of its own, the cursor is the one the style sheet
// names for the field's class.
TEST_F(PictureProcedures, APictureOfAClassWithAPointerCursorShowsTheHand) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string css = std::string(temp) + "wdxpiccss" + std::to_string(GetCurrentProcessId()) + ".css";
  const std::string sheet = ".link { cursor: pointer }\n";
  ASSERT_TRUE(test::write_file(css, std::vector<std::uint8_t>(sheet.begin(), sheet.end())));
  window_layer_state().style_sheet = StyleSheetState{};
  test::set_option("CSS", css.c_str());
  HCURSOR hand = LoadCursorA(nullptr, IDC_HAND);
  ASSERT_NE(hand, nullptr);
  struct Case {
    const char* style_class;
    bool hand;
  };
  std::int16_t number = 0;
  for (const Case& c : {Case{"link", true}, Case{"", false}, Case{"other", false}}) {
    test::FieldDef field = picture_field();
    field.number = ++number;
    field.named("PICTURE" + std::to_string(number));
    field.row = static_cast<std::int16_t>(1 + 3 * (number - 1));
    field.height = 20;
    field.texts[field_text::kClass] = c.style_class;
    HWND picture = show(field);
    ASSERT_NE(picture, nullptr) << c.style_class;
    window_layer_state().pressed_picture = PressedPictureState{};
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    SendMessageA(picture, WM_MOUSEMOVE, 0, at(5, 5));
    stop_hover(0);
    const auto kept = reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(window_layer_state().pressed_picture.cursor));
    EXPECT_EQ(kept, c.hand ? hand : nullptr) << c.style_class;
    SendMessageA(picture, WM_SETCURSOR, reinterpret_cast<WPARAM>(picture), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor() == hand, c.hand) << c.style_class;
  }
  test::set_option("CSS", nullptr);
  window_layer_state().style_sheet = StyleSheetState{};
  DeleteFileA(css.c_str());
}

// The hot spot of a cursor: which file it was loaded from.
int hot_spot_of(HCURSOR cursor) {
  ICONINFO info{};
  if (!GetIconInfo(cursor, &info)) return -1;
  DeleteObject(info.hbmMask);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  return static_cast<int>(info.xHotspot);
}

TEST_F(PictureProcedures, APictureThatAsksForACursorShowsTheLibrarysCursorFileElseTheUpArrow) {
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string base = std::string(temp) + "wdxpiccur" + std::to_string(GetCurrentProcessId()) + ".";
  const std::string library = base + "pan", cursor = base + "cur";
  const LibraryOpenRequest request = library_open_request(library.c_str(), library.size(), true, false);
  ASSERT_EQ(create_panel_library(request), 0);
  constexpr std::uint8_t kHotSpot = 6;
  test::FieldDef field = picture_field();
  field.attributes[fa::CurrentColour::offset] = 2;
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  HCURSOR up_arrow = LoadCursorA(nullptr, IDC_UPARROW);
  for (const bool with_file : {true, false}) {
    if (with_file) {
      ASSERT_TRUE(test::write_file(cursor, test::cursor_file(0x3C, kHotSpot)));
    }
    SendMessageA(picture, WM_MOUSEMOVE, 0, at(5, 5));
    stop_hover(0);
    const auto kept = reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(window_layer_state().pressed_picture.cursor));
    ASSERT_NE(kept, nullptr) << with_file;
    if (with_file) {
      EXPECT_NE(kept, up_arrow);
      EXPECT_EQ(hot_spot_of(kept), kHotSpot);
    } else {
      EXPECT_EQ(kept, up_arrow);
    }
    SendMessageA(picture, WM_SETCURSOR, reinterpret_cast<WPARAM>(picture), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), kept) << with_file;
    // The next run chooses again.
    DeleteFileA(cursor.c_str());
    release_mouse_cursors();
    window_layer_state().pressed_picture = PressedPictureState{};
  }
  close_panel_library();
  DeleteFileA(library.c_str());
}

// The tip window of the process that shows the text, null when none.
HWND shown_tip() { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window_layer_state().hover.tip)); }

TEST_F(PictureProcedures, TheHoverTipShowsTheMessageAfterTheHoverTimeAndGoesWhenThePointerLeaves) {
  test::set_option("HIN", "20");
  test::FieldDef field = picture_field();
  field.texts[6] = "Opens the customer's picture   ";
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  SetActiveWindow(window_);
  if (GetActiveWindow() != window_) GTEST_SKIP() << "no active window on this display";
  SendMessageA(picture, WM_MOUSEMOVE, 0, at(5, 5));
  EXPECT_EQ(GetCapture(), picture);
  EXPECT_EQ(shown_tip(), nullptr) << "before the hover time";
  ASSERT_TRUE(serve_timers_until(picture, [] { return shown_tip() != nullptr; }));
  HWND tip = shown_tip();
  EXPECT_TRUE(IsWindowVisible(tip));
  EXPECT_EQ(window_layer_state().hover.shown_text(), "Opens the customer's picture");
  char name[32] = {};
  GetClassNameA(tip, name, sizeof name);
  EXPECT_EQ(std::string(name), window_class_name(WindowClass::Icon));
  // Below the picture: the picture lies in the upper half of the screen.
  RECT tip_rect, picture_rect;
  GetWindowRect(tip, &tip_rect);
  GetWindowRect(picture, &picture_rect);
  EXPECT_EQ(tip_rect.top, picture_rect.bottom);
  UpdateWindow(tip);
  const test::WindowPicture tip_shot(tip);
  tip_shot.save("hover_tip");
  const COLORREF info = GetSysColor(COLOR_INFOBK);
  EXPECT_EQ(tip_shot.at(1, 1), info) << hex(tip_shot.at(1, 1));
  EXPECT_GT(tip_shot.count_not(info, 0, 0, tip_shot.width(), tip_shot.height()), 10) << "the text is drawn";

  SendMessageA(picture, WM_MOUSEMOVE, 0, at(picture_rect.right - picture_rect.left + 30, 5));
  EXPECT_EQ(shown_tip(), nullptr);
  EXPECT_FALSE(IsWindow(tip));
  EXPECT_NE(GetCapture(), picture);
}

TEST_F(PictureProcedures, APressEndsTheHoverBeforeItsTip) {
  test::set_option("HIN", "5000");
  test::FieldDef field = picture_field();
  field.texts[6] = "Never shown";
  HWND picture = show(field);
  ASSERT_NE(picture, nullptr);
  SetActiveWindow(window_);
  if (GetActiveWindow() != window_) GTEST_SKIP() << "no active window on this display";
  SendMessageA(picture, WM_MOUSEMOVE, 0, at(5, 5));
  ASSERT_EQ(window_layer_state().hover.phase, HoverPhase::tracking);
  SendMessageA(picture, WM_LBUTTONDOWN, MK_LBUTTON, at(5, 5));
  EXPECT_EQ(window_layer_state().hover.phase, HoverPhase::stopped);
  EXPECT_EQ(GetCapture(), picture) << "the press holds the capture now";
  SendMessageA(picture, WM_LBUTTONUP, 0, at(5, 5));
  EXPECT_EQ(converse_wait_state().key, kPictureKey);
  EXPECT_EQ(shown_tip(), nullptr);
}

// A field of a native control kind at row 2 (field 1) or further down, shown on the panel.
test::FieldDef control_field(std::int16_t number, char kind, bool hinted) {
  test::FieldDef field;
  field.number = number;
  field.row = static_cast<std::int16_t>(2 + 3 * (number - 1));
  field.column = 2;
  field.width = 120;
  field.height = kind == 'l' || kind == 'o' ? 30 : 0;
  field.maximum_length = 10;
  field.program_length = 10;
  field.named("CONTROL" + std::to_string(number)).kind(kind);
  field.texts[2] = "Choice";
  field.texts[6] = "Saves the form";
  if (hinted) field.attributes[fa::Flags51::offset] = fa::kMessageAsHint;
  return field;
}

HWND control_of(std::int16_t number) {
  if (select_field(number) != 0) return nullptr;
  return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_control_handle()));
}

TEST_F(PictureProcedures, AControlThatShowsItsMessageAsAHintGetsTheTipToo) {
  test::set_option("HIN", "20");
  // Each kind's field takes the place of the one before, and its control the control's.
  for (const char kind : {'e', 'p', 'c', 'r', 'l', 'o'}) {
    std::vector<std::uint8_t> block = test::field_put_block(control_field(1, kind, true));
    ASSERT_EQ(test::dispatch(test::kPutField, block), 0) << kind;
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0) << kind;
    HWND control = control_of(1);
    ASSERT_NE(control, nullptr) << kind;
    SetActiveWindow(window_);
    if (GetActiveWindow() != window_) GTEST_SKIP() << "no active window on this display";
    SendMessageA(control, WM_MOUSEMOVE, 0, at(3, 3));
    EXPECT_NE(GetCapture(), control) << kind << ": a control keeps the capture as it is";
    ASSERT_EQ(window_layer_state().hover.phase, HoverPhase::tracking) << kind;
    ASSERT_TRUE(serve_timers_until(control, [] { return shown_tip() != nullptr; })) << kind;
    EXPECT_EQ(window_layer_state().hover.shown_text(), "Saves the form") << kind;
    SendMessageA(control, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(shown_tip(), nullptr) << kind;
    EXPECT_EQ(window_layer_state().hover.phase, HoverPhase::idle) << kind;
  }
}

TEST_F(PictureProcedures, AControlWithoutTheHintKeepsItsClassProcedure) {
  for (const char kind : {'e', 'p', 'c', 'l'}) {
    std::vector<std::uint8_t> block = test::field_put_block(control_field(1, kind, false));
    ASSERT_EQ(test::dispatch(test::kPutField, block), 0) << kind;
    block = test::field_put_block(control_field(2, kind, true));
    ASSERT_EQ(test::dispatch(test::kPutField, block), 0) << kind;
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0) << kind;
    HWND plain = control_of(1), hinted = control_of(2);
    ASSERT_NE(plain, nullptr) << kind;
    ASSERT_NE(hinted, nullptr) << kind;
    EXPECT_EQ(GetWindowLongPtrA(plain, GWLP_WNDPROC), GetClassLongPtrA(plain, GCLP_WNDPROC)) << kind;
    EXPECT_NE(GetWindowLongPtrA(hinted, GWLP_WNDPROC), GetClassLongPtrA(hinted, GCLP_WNDPROC)) << kind;
    SendMessageA(plain, WM_MOUSEMOVE, 0, at(3, 3));
    EXPECT_EQ(window_layer_state().hover.phase, HoverPhase::idle) << kind;
  }
}

// The first hinted control of the edit slot may be a windowed static: the entry boxes hinted
// after it are still entry boxes.
TEST_F(PictureProcedures, AHintedEntryBoxAfterAHintedWindowedStaticIsStillAnEntryBox) {
  window_layer_state().subclass_slots = ControlSubclassSlots{};
  test::FieldDef shown_text = control_field(1, 'e', true);
  shown_text.attributes[fa::Flags52::offset] = fa::kWindowedStatic;
  std::vector<std::uint8_t> block = test::field_put_block(shown_text);
  ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
  block = test::field_put_block(control_field(2, 'e', true));
  ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0);
  HWND text = control_of(1), entry = control_of(2);
  ASSERT_NE(text, nullptr);
  ASSERT_NE(entry, nullptr);
  char name[32] = {};
  GetClassNameA(text, name, sizeof name);
  ASSERT_EQ(std::string(name), window_class_name(WindowClass::Static));
  EXPECT_EQ(SendMessageA(entry, EM_GETLIMITTEXT, 0, 0), 10);
  SendMessageA(entry, EM_SETSEL, 0, -1);
  SendMessageA(entry, WM_CHAR, 'a', 1);
  char typed[16] = {};
  GetWindowTextA(entry, typed, sizeof typed);
  EXPECT_STREQ(typed, "a");
}

TEST_F(PictureProcedures, ASplitterFieldReleasedEndsTheWaitWithItsField) {
  test::FieldDef field = picture_field(picture_kind::kSplitter);
  field.texts[2].clear();
  field.protection('y');
  std::vector<std::uint8_t> block = test::field_put_block(field);
  ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
  // Drawn as the conversation draws a picture field: the splitter gets its window.
  ASSERT_EQ(select_field(1), 0);
  draw_picture_field(nullptr, 0, 0);
  HWND splitter = GetDlgItem(window_, 1001);
  ASSERT_NE(splitter, nullptr);
  char name[32] = {};
  GetClassNameA(splitter, name, sizeof name);
  EXPECT_EQ(std::string(name), window_class_name(WindowClass::SplitterField));
  SendMessageA(splitter, WM_LBUTTONDOWN, MK_LBUTTON, at(2, 2));
  EXPECT_EQ(GetCapture(), splitter);
  EXPECT_EQ(converse_wait_state().key, 0);
  SendMessageA(splitter, WM_LBUTTONUP, 0, at(12, 2));
  EXPECT_EQ(converse_wait_state().key, ck::kFrameReleased);
  EXPECT_EQ(converse_wait_state().event_field, 1);
  EXPECT_NE(GetCapture(), splitter);
}

}  // namespace
}  // namespace wdx
