// Field texts as they land on a real panel window under Wine: placed at the cells the metrics
// give, aligned by the extent the runtime measures, inset by their frame, with a highlighted
// run, rich text with its commands, and the invalidated rectangles.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/model/font_item.h"
#include "runtime/model/font_record.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/caret.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/field_text.h"
#include "runtime/window/field_text_state.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"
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
constexpr std::uint8_t kGreyColour = 5;  // white on grey
constexpr std::int16_t kPixels = 'i';

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom just outside
  bool empty() const { return right <= left || bottom <= top; }
};

// The pixels of a rectangle that differ from a colour, as their bounding box.
Box ink_of(const Picture& picture, COLORREF background, const Box& within) {
  Box ink{within.right, within.bottom, within.left, within.top};
  for (int y = within.top; y < within.bottom; ++y) {
    for (int x = within.left; x < within.right; ++x) {
      if (picture.at(x, y) == background) continue;
      ink.left = std::min(ink.left, x);
      ink.top = std::min(ink.top, y);
      ink.right = std::max(ink.right, x + 1);
      ink.bottom = std::max(ink.bottom, y + 1);
    }
  }
  return ink;
}

class FieldText : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("TEXTS", 60, 16, "Texts");
    ASSERT_NE(window_, nullptr);
    apply_font(0);
    grey_ = colour_rgb(kGreyColour, 'b');
  }
  void TearDown() override {
    set_text_alignment(0);
    set_highlight_run(nullptr);
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // The client area in one colour, with no paint pending to wipe what is drawn next.
  void prefill(COLORREF colour) { test::fill_client(window_, colour); }
  // The extent of a text in the current font, measured apart from the runtime's drawing.
  SIZE extent(const std::wstring& text) {
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
    return size;
  }
  // The cell rectangle of a row, column and size in tenths.
  Box cells(int row, int column, int width, int height) {
    const CellConversionSlots& slots = cell_conversions();
    const int x = slots.columns(column), y = slots.rows(row);
    return Box{x, y, x + slots.tenth_columns(width), y + slots.tenth_rows(height)};
  }
  HWND window_ = nullptr;
  COLORREF grey_ = 0;
};

TEST_F(FieldText, TextsLandInTheirCellsAsTheirAlignmentSays) {
  const std::string text = "Aligned";
  const Box cell = cells(3, 10, 300, 10);
  const int width = extent(L"Aligned").cx;
  ASSERT_GT(width, 0);
  ASSERT_LT(width, cell.right - cell.left - 20);
  struct Case {
    TextAlignment alignment;
    int expected_left;  // where the measured extent starts
  };
  const int room = cell.right - cell.left;
  const std::vector<Case> cases = {{0, cell.left},
                                   {kAlignRight, cell.right - width},
                                   {kAlignCentre, cell.left + (room - width) / 2},
                                   {kAlignCentreBoth, cell.left + (room - width) / 2}};
  for (const Case& k : cases) {
    prefill(RGB(10, 200, 30));
    set_text_alignment(k.alignment);
    // Trailing blanks do not count for an aligned text.
    draw_field_text(3, 10, 300, 10, (text + "   ").c_str(), kGreyColour, static_cast<std::int16_t>(text.size() + 3), 0);
    set_text_alignment(0);
    const Picture picture(window_);
    const std::string name = std::string("text_align_") + (k.alignment != 0 ? static_cast<char>(k.alignment) : '0');
    picture.save(name);
    // The opaque background covers exactly the cell.
    EXPECT_EQ(hex(picture.at(cell.left, cell.top)), hex(grey_)) << name;
    EXPECT_EQ(hex(picture.at(cell.right - 1, cell.bottom - 1)), hex(grey_)) << name;
    EXPECT_EQ(hex(picture.at(cell.left - 1, cell.top)), hex(RGB(10, 200, 30))) << name;
    EXPECT_EQ(hex(picture.at(cell.right, cell.top)), hex(RGB(10, 200, 30))) << name;
    const Box ink = ink_of(picture, grey_, cell);
    ASSERT_FALSE(ink.empty()) << name;
    // The glyphs lie inside the measured extent (a side bearing may leave a pixel or two).
    EXPECT_GE(ink.left, k.expected_left) << name;
    EXPECT_LE(ink.left, k.expected_left + 3) << name;
    EXPECT_LE(ink.right, k.expected_left + width + 1) << name;
    EXPECT_GE(ink.right, k.expected_left + width - 3) << name;
  }
}

TEST_F(FieldText, CentredBothWaysMovesTheTextDownByHalfTheRoomLeft) {
  const Box cell = cells(4, 10, 300, 30);
  prefill(RGB(10, 200, 30));
  draw_field_text(4, 10, 300, 30, "Middle", kGreyColour, 6, 0);
  const Box top = ink_of(Picture(window_), grey_, cell);
  prefill(RGB(10, 200, 30));
  set_text_alignment(kAlignCentreBoth);
  draw_field_text(4, 10, 300, 30, "Middle", kGreyColour, 6, 0);
  const Picture picture(window_);
  picture.save("text_align_v_tall");
  const Box middle = ink_of(picture, grey_, cell);
  const int expected = (cell.bottom - cell.top - extent(L"a").cy) / 2;
  EXPECT_EQ(middle.top - top.top, expected);
}

TEST_F(FieldText, FrameStyleLAtLevelTwoStartsTheTextThreePixelsRightAndDown) {
  runtime_context().window.options[window_options::Flags32::offset] |= 0x01;  // the 3D look
  ASSERT_EQ(current_3d_level(), 2);
  const Box cell = cells(4, 10, 300, 20);
  prefill(grey_);
  draw_field_text(4, 10, 300, 20, "Frame", kGreyColour, 5, 0);
  const Box plain = ink_of(Picture(window_), grey_, cell);
  prefill(grey_);
  draw_field_text(4, 10, 300, 20, "Frame", kGreyColour, 5, 'l');
  const Picture picture(window_);
  picture.save("text_frame_l");
  const Box framed = ink_of(picture, grey_, cell);
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(framed.left - plain.left, 3);
  EXPECT_EQ(framed.top - plain.top, 3);
  EXPECT_EQ(framed.right - framed.left, plain.right - plain.left);
}

TEST_F(FieldText, AOneCharacterTextIsDrawnWithABlankBehindIt) {
  // A highlight of the second character shows the blank the text is drawn with.
  const Box cell = cells(3, 10, 200, 10);
  const HighlightRun run{1, 1, 2};
  prefill(RGB(10, 200, 30));
  set_highlight_run(&run);
  draw_field_text(3, 10, 200, 10, "W", kGreyColour, 1, 0);
  set_highlight_run(nullptr);
  const Picture picture(window_);
  picture.save("text_one_character");
  const int w = extent(L"W").cx, blank = extent(L" ").cx;
  ASSERT_GT(blank, 0);
  const COLORREF highlight = colour_rgb(2, 'b');
  EXPECT_EQ(picture.count_not(highlight, cell.left + w, cell.top, cell.left + w + blank, cell.bottom), 0);
  // Only the run is drawn: the W's place keeps what was there.
  EXPECT_EQ(picture.count_not(RGB(10, 200, 30), cell.left, cell.top, cell.left + w, cell.bottom), 0);
  EXPECT_EQ(hex(picture.at(cell.left + w + blank, cell.top)), hex(RGB(10, 200, 30)));
}

TEST_F(FieldText, AHighlightRunIsDrawnAloneInItsColourAndCutToTheText) {
  const Box cell = cells(3, 10, 300, 10);
  const int before = extent(L"one ").cx, run_width = extent(L"two").cx, all = extent(L"one two").cx;
  struct Case {
    HighlightRun run;
    int left, right;  // where the highlight colour lies
  };
  const std::vector<Case> cases = {
      {{4, 3, 2}, cell.left + before, cell.left + before + run_width},
      // A run past the text's end covers what is there and no more.
      {{4, 400, 2}, cell.left + before, cell.left + all},
  };
  const COLORREF highlight = colour_rgb(2, 'b');
  for (const Case& k : cases) {
    prefill(RGB(10, 200, 30));
    set_highlight_run(&k.run);
    draw_field_text(3, 10, 300, 10, "one two", kGreyColour, 7, 0);
    set_highlight_run(nullptr);
    const Picture picture(window_);
    picture.save("text_highlight_" + std::to_string(k.run.length));
    // The run's background is the highlight's; its glyphs are in the highlight's text colour.
    EXPECT_EQ(hex(picture.at(k.left, cell.top)), hex(highlight));
    EXPECT_EQ(hex(picture.at(k.right - 1, cell.bottom - 1)), hex(highlight));
    EXPECT_EQ(hex(picture.at(k.right, cell.top)), hex(RGB(10, 200, 30)));
    EXPECT_EQ(hex(picture.at(k.left - 1, cell.top)), hex(RGB(10, 200, 30)));
    EXPECT_GT(picture.count_not(highlight, k.left, cell.top, k.right, cell.bottom), 0);
  }
  // A run that starts past the text draws nothing.
  prefill(RGB(10, 200, 30));
  const HighlightRun outside{200, 5, 2};
  set_highlight_run(&outside);
  draw_field_text(3, 10, 300, 10, "one two", kGreyColour, 7, 0);
  set_highlight_run(nullptr);
  EXPECT_EQ(Picture(window_).count_not(RGB(10, 200, 30), cell.left, cell.top, cell.right, cell.bottom), 0);
}

TEST_F(FieldText, RichTextCommandsBreakLinesAndEscapeTheEscapeCharacter) {
  const COLORREF white = colour_rgb(1, 'b');
  const Box area = cells(2, 5, 400, 40);
  const int line = extent(L"x").cy;
  const auto draw_rich = [&](const std::string& text) {
    prefill(white);
    draw_field_text(2, 5, 400, 40, text.c_str(), 1, static_cast<std::int16_t>(text.size()), 128 + 256);
    return Picture(window_);
  };
  const auto draw_plain_at = [&](const std::string& text, int x, int y) {
    draw_field_text(static_cast<std::int16_t>(y), static_cast<std::int16_t>(x), 400, 40, text.c_str(), 1,
                    static_cast<std::int16_t>(text.size()), kPixels);
  };
  // "\n" between two words: the second word one line of "x" lower at the left edge.
  const Picture two_lines = draw_rich("one\\ntwo");
  two_lines.save("text_rich_new_line");
  prefill(white);
  draw_plain_at("one", area.left, area.top);
  draw_plain_at("two", area.left, area.top + line);
  const Picture expected_lines(window_);
  EXPECT_EQ(two_lines.count_not(white, area.left, area.top, area.right, area.bottom),
            expected_lines.count_not(white, area.left, area.top, area.right, area.bottom));
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) ASSERT_EQ(two_lines.at(x, y), expected_lines.at(x, y)) << x << "," << y;
  }
  // Two backslashes draw one.
  const Picture backslash = draw_rich("a\\\\b");
  prefill(white);
  draw_plain_at("a\\b", area.left, area.top);
  const Picture one_backslash(window_);
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) ASSERT_EQ(backslash.at(x, y), one_backslash.at(x, y)) << x << "," << y;
  }
  // "\s#" makes the number sign the escape character: "#n" breaks the line, a backslash is text.
  const Picture changed = draw_rich("\\s#one#ntwo");
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) ASSERT_EQ(changed.at(x, y), two_lines.at(x, y)) << x << "," << y;
  }
  const Picture kept = draw_rich("\\s#a\\b");
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) ASSERT_EQ(kept.at(x, y), one_backslash.at(x, y)) << x << "," << y;
  }
}

TEST_F(FieldText, InvalidatingWithWidthMinusOneTakesTheWholeClientArea) {
  UpdateWindow(window_);
  ValidateRect(window_, nullptr);
  invalidate_field_rect(16, 8, 80, 32);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
  // The panel's own cell is the window's: the pixels as given, one more wide and high.
  EXPECT_EQ(update.left, 8);
  EXPECT_EQ(update.top, 16);
  EXPECT_EQ(update.right, 8 + 81);
  EXPECT_EQ(update.bottom, 16 + 33);
  ValidateRect(window_, nullptr);
  invalidate_field_rect(16, 8, -1, 32);
  RECT client{};
  GetClientRect(window_, &client);
  ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
  EXPECT_EQ(update.left, client.left);
  EXPECT_EQ(update.top, client.top);
  EXPECT_EQ(update.right, client.right);
  EXPECT_EQ(update.bottom, client.bottom);
  ValidateRect(window_, nullptr);
}

TEST_F(FieldText, ATransparentTextOutsideThePaintOnlyInvalidatesItsPlace) {
  const Box cell = cells(3, 10, 200, 10);
  std::uint8_t* options = runtime_context().window.options;
  // Options byte 26 clear: the panel's paint draws what lies behind the text, so the text waits
  // for it.
  options[window_options::Redisplay::offset] = 0;
  prefill(RGB(10, 200, 30));
  ValidateRect(window_, nullptr);
  draw_field_text(3, 10, 200, 10, "Hollow", 10, 6, 0);
  EXPECT_EQ(Picture(window_).count_not(RGB(10, 200, 30), cell.left, cell.top, cell.right, cell.bottom), 0);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(window_, &update, FALSE));
  EXPECT_EQ(update.left, cell.left);
  EXPECT_EQ(update.top, cell.top);
  EXPECT_EQ(update.right, cell.right);
  EXPECT_EQ(update.bottom, cell.bottom);
  ValidateRect(window_, nullptr);
  // Set: the text is drawn over what is there.
  options[window_options::Redisplay::offset] = 1;
  draw_field_text(3, 10, 200, 10, "Hollow", 10, 6, 0);
  const Picture picture(window_);
  picture.save("text_hollow");
  EXPECT_GT(picture.count_not(RGB(10, 200, 30), cell.left, cell.top, cell.right, cell.bottom), 0);
  EXPECT_EQ(hex(picture.at(cell.right - 1, cell.bottom - 1)), hex(RGB(10, 200, 30)));
  EXPECT_FALSE(GetUpdateRect(window_, &update, FALSE));
}

TEST_F(FieldText, ExtraSpacingWidensTheTextByItsWholeAndFractionalPixels) {
  std::uint8_t* record = current_font().record;
  ASSERT_NE(record, nullptr);
  const std::int16_t kept = font_record_word(record, font_fixed::ExtraSpacing::offset);
  const Box cell = cells(3, 10, 400, 10);
  const auto ink_width = [&](std::int16_t word) {
    set_font_record_word(record, font_fixed::ExtraSpacing::offset, word);
    prefill(RGB(10, 200, 30));
    draw_field_text(3, 10, 400, 10, "abcdef", kGreyColour, 6, 0);
    const Picture picture(window_);
    picture.save("text_spacing_" + std::to_string(word));
    const Box ink = ink_of(picture, grey_, cell);
    return ink.right - ink.left;
  };
  const int plain = ink_width(0);
  struct Case {
    std::int16_t word;
    int wider;  // the five advances before the last character
  };
  // 10: one pixel at every character; 1000: one whole pixel each; 5, a word no fitting makes:
  // two pixels each, the index before the text skipped.
  const std::vector<Case> cases = {{10, 5}, {1000, 5}, {1010, 10}, {20, 2}, {5, 10}};
  for (const Case& k : cases) EXPECT_EQ(ink_width(k.word) - plain, k.wider) << k.word;
  set_font_record_word(record, font_fixed::ExtraSpacing::offset, kept);
}

TEST_F(FieldText, AMnemonicIsUnderlinedBelowItsCharacterOnly) {
  prefill(RGB(10, 200, 30));
  draw_field_text(3, 10, 200, 10, "OK", 1, 2, 0);
  underline_hotkey_char(3, 10, 1, "OK", 2, 1);
  const Picture picture(window_);
  picture.save("text_mnemonic");
  const Box cell = cells(3, 10, 200, 10);
  HDC dc = GetDC(window_);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(window_, dc);
  const int y = cell.top + metrics.tmAscent + 1, o = extent(L"O").cx, k = extent(L"K").cx;
  const COLORREF ink = colour_rgb(1, 'f'), paper = colour_rgb(1, 'b');
  EXPECT_EQ(picture.count_not(ink, cell.left + o, y, cell.left + o + k, y + 1), 0);
  EXPECT_EQ(hex(picture.at(cell.left + o - 1, y)), hex(paper));
  EXPECT_EQ(hex(picture.at(cell.left + o + k, y)), hex(paper));
  EXPECT_EQ(picture.count_not(paper, cell.left + o, y + 1, cell.left + o + k, y + 2), 0);
}

TEST_F(FieldText, ColourFourFillsWithTheWindowsColourInItsDotPattern) {
  prefill(RGB(10, 200, 30));
  erase_field_rect(3, 5, 10, 80, 10, 4);
  const Picture picture(window_);
  picture.save("text_erase_dots");
  const CellConversionSlots& slots = cell_conversions();
  const Box area{slots.columns(10), slots.rows(3) + slots.tenth_rows(5), 0, 0};
  const int w = slots.tenth_columns(80), h = slots.tenth_rows(10);
  ASSERT_EQ(w % 8, 0);
  ASSERT_EQ(h % 8, 0);
  const std::uint8_t own = window_options::ColourId::get(runtime_context().window.options);
  const COLORREF dot = colour_rgb(own, 'f'), paper = colour_rgb(own, 'b');
  ASSERT_NE(dot, paper);
  int dots = 0, papers = 0;
  for (int y = area.top; y < area.top + h; ++y) {
    for (int x = area.left; x < area.left + w; ++x) {
      dots += picture.at(x, y) == dot ? 1 : 0;
      papers += picture.at(x, y) == paper ? 1 : 0;
    }
  }
  EXPECT_EQ(dots, w * h / 64);
  EXPECT_EQ(dots + papers, w * h);
  EXPECT_EQ(hex(picture.at(area.left - 1, area.top)), hex(RGB(10, 200, 30)));
  EXPECT_EQ(hex(picture.at(area.left, area.top - 1)), hex(RGB(10, 200, 30)));
}

// The model reaches the same fill through its item display (a repeat group's rows erased).
TEST_F(FieldText, TheModelsEraseFillsWhatTheWindowsEraseFills) {
  prefill(RGB(10, 200, 30));
  erase_field_rect(3, 5, 10, 80, 10, 5);
  const Picture direct(window_);
  prefill(RGB(10, 200, 30));
  item_display().erase_field_rect(3, 5, 10, 80, 10, 5);
  const Picture through_model(window_);
  EXPECT_GT(direct.count_not(RGB(10, 200, 30), 0, 0, direct.width(), direct.height()), 0);
  for (int y = 0; y < direct.height(); ++y) {
    for (int x = 0; x < direct.width(); ++x) ASSERT_EQ(through_model.at(x, y), direct.at(x, y)) << x << "," << y;
  }
}

POINT caret_position() {
  POINT at{-100, -100};
  GetCaretPos(&at);
  return at;
}

TEST_F(FieldText, TheCaretSitsAfterTheTextBeforeItOrIsRefusedPastTheField) {
  CaretState& caret = converse_wait_state().caret;
  caret.phase = CaretPhase::create;
  const CellConversionSlots& slots = cell_conversions();
  const int x = slots.columns(10), bottom = slots.rows(3) + slots.rows(1) - 1;
  const std::string text = "abcdef";
  struct Case {
    std::int16_t index;
    int answer;
    int x;
  };
  const std::vector<Case> cases = {{0, 0, x}, {2, 0, x + extent(L"ab").cx}, {6, 0, x + extent(L"abcdef").cx},
                                   // Past the text: its end.
                                   {40, 0, x + extent(L"abcdef").cx}};
  for (const Case& k : cases) {
    EXPECT_EQ(place_caret(3, 10, k.index, text.data(), text.size(), 200, 'u'), k.answer) << k.index;
    const POINT at = caret_position();
    EXPECT_EQ(at.x, k.x) << k.index;
    EXPECT_EQ(at.y, bottom) << k.index;
    EXPECT_EQ(caret.phase, CaretPhase::placed);
  }
  // A field too narrow for the text before the caret: nothing is placed.
  const POINT before = caret_position();
  EXPECT_EQ(place_caret(5, 10, 6, text.data(), text.size(), 10, 'u'), 1);
  EXPECT_EQ(caret_position().x, before.x);
  EXPECT_EQ(caret_position().y, before.y);
  // 'n' places nothing and forgets where the caret was.
  EXPECT_EQ(place_caret(5, 10, 0, text.data(), text.size(), 200, 'n'), 0);
  EXPECT_EQ(caret.phase, CaretPhase::create);
  EXPECT_EQ(caret.y, -1);
}

TEST_F(FieldText, ARightAlignedTextWiderThanItsFieldKeepsTheCaretInside) {
  CaretState& caret = converse_wait_state().caret;
  caret.phase = CaretPhase::create;
  const std::string text = "A text far wider than its field";
  const int wide = extent(L"A text far wider than its field").cx;
  const Box cell = cells(3, 10, 100, 10);
  const int field = cell.right - cell.left;
  ASSERT_GT(wide, field);
  set_text_alignment(kAlignRight);
  // At the end the caret stays at the field's right edge.
  EXPECT_EQ(place_caret(3, 10, static_cast<std::int16_t>(text.size()), text.data(), text.size(), 100, 'u'), 0);
  EXPECT_EQ(caret_position().x, cell.right - caret.width);
  EXPECT_EQ(get_last_run_width(0), 0);
  // At the start the text is shifted right so the caret is at the field's left edge...
  EXPECT_EQ(place_caret(3, 10, 0, text.data(), text.size(), 100, 'u'), 0);
  EXPECT_EQ(caret_position().x, cell.left);
  EXPECT_EQ(get_last_run_width(0), wide - field);
  // ... and the text drawn after it starts there.
  prefill(RGB(10, 200, 30));
  draw_field_text(3, 10, 100, 10, text.data(), kGreyColour, static_cast<std::int16_t>(text.size()), 0);
  const Picture picture(window_);
  picture.save("text_caret_shifted");
  const Box ink = ink_of(picture, grey_, cell);
  EXPECT_GE(ink.left, cell.left);
  EXPECT_LE(ink.left, cell.left + 3);
  EXPECT_EQ(get_last_run_width(1), wide - field);
  EXPECT_EQ(get_last_run_width(0), 0);
}

TEST_F(FieldText, TheFocusMakesTheCaretAgainWhereItWasPlaced) {
  CaretState& caret = converse_wait_state().caret;
  caret.phase = CaretPhase::create;
  const std::string text = "abcdef";
  ASSERT_EQ(place_caret(3, 10, 3, text.data(), text.size(), 200, 'b'), 0);
  const POINT placed = caret_position();
  SetFocus(nullptr);
  EXPECT_EQ(caret.phase, CaretPhase::none);
  SetFocus(window_);
  ASSERT_EQ(GetFocus(), window_);
  EXPECT_EQ(caret.phase, CaretPhase::shown);
  EXPECT_EQ(caret_position().x, placed.x);
  EXPECT_EQ(caret_position().y, placed.y);
  // Forgotten, the focus makes it but does not show it.
  forget_caret_position();
  SetFocus(nullptr);
  SetFocus(window_);
  EXPECT_EQ(caret.phase, CaretPhase::create);
}

}  // namespace
}  // namespace wdx

namespace wdx {
namespace {

// What a caller may have set on the shared device context before a drawing.
struct DcAttributes {
  HGDIOBJ font = nullptr, pen = nullptr, brush = nullptr;
  COLORREF text = 0, back = 0;
  int mode = 0, extra = 0;
  int origin_x = 0, origin_y = 0;
  int clip_left = 0, clip_top = 0, clip_right = 0, clip_bottom = 0;
  bool operator==(const DcAttributes&) const = default;
};

DcAttributes attributes_of(HDC dc) {
  DcAttributes a;
  a.font = GetCurrentObject(dc, OBJ_FONT);
  a.pen = GetCurrentObject(dc, OBJ_PEN);
  a.brush = GetCurrentObject(dc, OBJ_BRUSH);
  a.text = GetTextColor(dc);
  a.back = GetBkColor(dc);
  a.mode = GetBkMode(dc);
  a.extra = GetTextCharacterExtra(dc);
  POINT origin{};
  GetBrushOrgEx(dc, &origin);
  a.origin_x = origin.x;
  a.origin_y = origin.y;
  RECT clip{};
  GetClipBox(dc, &clip);
  a.clip_left = clip.left;
  a.clip_top = clip.top;
  a.clip_right = clip.right;
  a.clip_bottom = clip.bottom;
  return a;
}

TEST_F(FieldText, EachDrawingGivesTheSharedContextBackAsItFoundIt) {
  runtime_context().window.options[window_options::Redisplay::offset] = 1;
  UpdateWindow(window_);
  SharedDcHold hold;
  HDC dc = static_cast<HDC>(hold.get());
  ASSERT_NE(dc, nullptr);
  SelectObject(dc, GetStockObject(ANSI_FIXED_FONT));
  SelectObject(dc, GetStockObject(WHITE_PEN));
  SelectObject(dc, GetStockObject(GRAY_BRUSH));
  SetTextColor(dc, RGB(1, 2, 3));
  SetBkColor(dc, RGB(4, 5, 6));
  SetBkMode(dc, OPAQUE);
  SetTextCharacterExtra(dc, 3);
  SetBrushOrgEx(dc, 3, 5, nullptr);
  HRGN clip = CreateRectRgn(0, 0, 400, 200);
  SelectClipRgn(dc, clip);
  DeleteObject(clip);
  const DcAttributes before = attributes_of(dc);
  struct Case {
    const char* what;
    void (*draw)();
  };
  const std::vector<Case> cases = {
      {"plain text", [] { draw_field_text(3, 10, 200, 10, "Plain", kGreyColour, 5, 0); }},
      {"text in the dotted window colour", [] { draw_field_text(3, 10, 200, 10, "Dots", 4, 4, 0); }},
      {"multi-line text", [] { draw_field_text(5, 10, 200, 20, "two lines", 4, 9, 128); }},
      {"highlighted text", [] {
         const HighlightRun run{1, 2, 7};
         set_highlight_run(&run);
         draw_field_text(3, 10, 200, 10, "Highlighted", kGreyColour, 11, 0);
         set_highlight_run(nullptr);
       }},
      {"raised frame", [] { draw_field_frame(8, 10, 200, 10, 'b', 0, 7); }},
      {"list frame in the dotted colour", [] { draw_field_frame(10, 10, 200, 15, 'f', 0, 4); }},
  };
  for (const Case& c : cases) {
    c.draw();
    EXPECT_TRUE(attributes_of(dc) == before) << c.what;
  }
  SelectClipRgn(dc, nullptr);
}

}  // namespace
}  // namespace wdx
