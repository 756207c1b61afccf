// Static items as the window layer paints, erases and measures them: what reaches the line and
// text drawing, the rectangle an erase invalidates, and the sizes measured for items stored
// with a width of 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/line_texts.h"
#include "runtime/window/static_item_display.h"
#include "runtime/window/text_measures.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;
using test::StaticDef;

// Checks static items by what they hand on rather than by pixels: recorders take the place of the
// line drawing and the window view. An item is stored through dispatch, find_static makes it
// current, and paint_static or erase_static then fills texts_.drawn or view_.rects, which are
// compared with a table. The panel's origin and options are written into its block after the item
// is stored and before it is painted or erased. Measured sizes are read from the get answer and
// compared with the text measuring functions, whose pixel arithmetic has a test of its own.
struct Drawn {
  std::int16_t row, column, width, height;
  std::string text;
  std::uint8_t colour;
  std::int16_t length, flags;
  bool operator==(const Drawn&) const = default;
};

// Lets the test library print a readable value when a comparison fails. The colour is widened to
// int because a std::uint8_t would be printed as a character.
std::ostream& operator<<(std::ostream& out, const Drawn& d) {
  return out << "{" << d.row << "," << d.column << " " << d.width << "x" << d.height << " '" << d.text << "' colour "
             << int{d.colour} << " length " << d.length << " flags " << d.flags << "}";
}

class RecordingLineTexts final : public LineTexts {
 public:
  int draw_line_text(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height, const char* text,
                     std::uint8_t colour, std::int16_t length, std::int16_t flags) override {
    // The text is copied into a std::string, so the record does not depend on the caller's buffer
    // after the call. Length and flags are kept just as passed, including a length of -1.
    drawn.push_back(Drawn{row, column, width, height, text, colour, length, flags});
    return 0;
  }
  std::vector<Drawn> drawn;
};

// One invalidate call in pixels, with the kind byte the current item had at that moment.
struct Invalidated {
  std::int32_t top, left, width, height;
  std::uint8_t kind_meanwhile;
  bool operator==(const Invalidated&) const = default;
};

class RecordingView final : public WindowView {
 public:
  int invalidate_field_rect(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height) override {
    // The record has to be read during the call: the erase bit is set only while the rectangle is
    // invalidated and is gone once erase_static returns.
    const std::uint8_t* record = runtime_context().panel.block + runtime_context().static_item.record;
    rects.push_back(Invalidated{top, left, width, height, record[2 + 10 + 12 + 1]});
    return 0;
  }
  std::vector<Invalidated> rects;
};

class StaticPainting : public test::ItemPanel {
 protected:
  void SetUp() override {
    test::ItemPanel::SetUp();
    // The earlier implementations are kept because the recorders are members of this fixture and
    // end with it; TearDown must put the old pointers back before that.
    saved_texts_ = installed<LineTexts>();
    saved_view_ = installed<WindowView>();
    install<LineTexts>(texts_);
    install<WindowView>(view_);
  }
  void TearDown() override {
    // Assigned to the slot itself, so a null pointer saved in SetUp is restored too. It happens
    // before the base teardown, which then no longer reaches the recorders.
    installed<LineTexts>() = saved_texts_;
    installed<WindowView>() = saved_view_;
    test::ItemPanel::TearDown();
  }
  void put_static(const StaticDef& item) {
    std::vector<std::uint8_t> block = test::static_put_block(item);
    ASSERT_EQ(dispatch(test::kPutStatic, block), 0);
  }
  // The address is taken from the context on each call and never kept across a dispatch.
  std::uint8_t* panel_fixed_part() { return runtime_context().panel.block + runtime_context().panel.fixed; }
  std::uint8_t* panel_options_part() { return runtime_context().panel.block + runtime_context().panel.options; }
  std::vector<std::uint8_t> get_static(std::int16_t id) {
    std::vector<std::uint8_t> block = test::static_get_block(id, 0, 0);
    // EXPECT and not ASSERT, since the fatal form can only be used in functions that return void.
    EXPECT_EQ(dispatch(test::kGetStatic, block), 0);
    return block;
  }
  RecordingLineTexts texts_;
  RecordingView view_;
  LineTexts* saved_texts_ = nullptr;
  WindowView* saved_view_ = nullptr;
};

// Follows each kind from its stored form to the one drawing call it makes. Texts arrive with
// trailing blanks cut and their real length, as "Hello   " does with 5; lines keep their blanks
// and pass -1. The last value depends on kind and flags: 'a' for aligned, 384 for multi-line
// special text, 27 for escape sequences, 1 for a 3D line. Item flags 0x06 hold both the special
// and the escape bit and give 27.
TEST_F(StaticPainting, EachKindReachesTheLineDrawingWithItsCellTextAndFlags) {
  struct Case {
    const char* what;
    StaticDef item;
    bool mnemonics;
    Drawn expected;  // row and column before the panel origin is added
  };
  // An item stored with colour 0 is expected to arrive with this resolved number and not with 0.
  const std::uint8_t panel_colour = static_cast<std::uint8_t>(font_index_of(0));
  const std::vector<Case> cases = {
      {"a text, trailing blanks cut", {1, 4, 6, 123, 0, 0, 5, 0, 0, 0, "Hello   "}, false,
       {4, 6, 123, 0, "Hello", 5, 5, 0}},
      {"no colour: the panel's", {1, 4, 6, 40, 0, 0, 0, 0, 0, 0, "Plain"}, false,
       {4, 6, 40, 0, "Plain", panel_colour, 5, 0}},
      {"aligned", {1, 1, 2, 80, 0, 0, 3, 'a', 'r', 0, "Right"}, false, {1, 2, 80, 0, "Right", 3, 5, 'a'}},
      {"multi-line special text", {1, 1, 2, 80, 30, 0, 3, 'm', 0, 0x04, "Two lines"}, false,
       {1, 2, 80, 30, "Two lines", 3, 9, 384}},
      {"escape sequences win", {1, 1, 2, 80, 0, 0, 3, 0, 0, 0x06, "Esc"}, false, {1, 2, 80, 0, "Esc", 3, 3, 27}},
      {"a 3D line from its first character", {1, 2, 3, 200, 0, 0, 2, 'l', 0, 0x01, "\xCD"}, false,
       {2, 3, 200, 0, "\xCD", 2, -1, 1}},
      {"a line of blanks is not trimmed", {1, 2, 3, 10, 0, 0, 2, 'l', 0, 0, "\xC5 "}, false,
       {2, 3, 10, 0, "\xC5 ", 2, -1, 0}},
      {"the mnemonic's tilde dropped", {1, 1, 2, 40, 0, 0, 1, 0, 0, 0, "~OK"}, true, {1, 2, 40, 0, "OK", 1, 2, 0}},
      {"a tilde alone stays", {1, 1, 2, 40, 0, 0, 1, 0, 0, 0, "~"}, true, {1, 2, 40, 0, "~", 1, 1, 0}},
      {"a tilde without the option stays", {1, 1, 2, 40, 0, 0, 1, 0, 0, 0, "~OK"}, false,
       {1, 2, 40, 0, "~OK", 1, 3, 0}},
  };
  for (const Case& k : cases) {
    put_static(k.item);
    // The origin is set for each case; with 2 and 3 the first text, stored at row 4, column 6,
    // must be drawn at row 6, column 9.
    panel_fixed::OriginRow::put(panel_fixed_part(), 2);
    panel_fixed::OriginColumn::put(panel_fixed_part(), 3);
    panel_options::Flags68::put(panel_options_part(), k.mnemonics ? 0x04 : 0);
    texts_.drawn.clear();
    ASSERT_NE(find_static(1, 0, 0, nullptr), 0u) << k.what;
    EXPECT_EQ(paint_static(), 0);
    Drawn expected = k.expected;
    expected.row = static_cast<std::int16_t>(expected.row + 2);
    expected.column = static_cast<std::int16_t>(expected.column + 3);
    // Comparing the whole vector also fails when nothing was drawn or when one paint made two
    // calls.
    EXPECT_EQ(texts_.drawn, std::vector<Drawn>{expected}) << k.what;
    // Each case reuses id 1, so the item is deleted before the next one is stored.
    std::vector<std::uint8_t> gone = test::static_get_block(1, 0, 0);
    ASSERT_EQ(dispatch(test::kDeleteStatic, gone), 0);
  }
}

TEST_F(StaticPainting, AnItemBeingErasedDrawsNothing) {
  put_static(StaticDef{1, 1, 1, 40, 0, 0, 1, 0, 0, 0, "Gone"});
  ASSERT_NE(find_static(1, 0, 0, nullptr), 0u);
  std::uint8_t* record = runtime_context().panel.block + runtime_context().static_item.record;
  // Sets the erase bit in the item's kind byte by hand, the state erase_static creates for the
  // length of its call. Painting must then skip the item.
  record[2 + 10 + 12 + 1] |= 0x80;
  texts_.drawn.clear();
  paint_static();
  EXPECT_TRUE(texts_.drawn.empty());
}

TEST_F(StaticPainting, EraseInvalidatesTheItemsCellsWithItsEraseBitSetMeanwhile) {
  const std::uint8_t* window = runtime_context().window.fixed;
  // A window without a cell size counts as 8 by 16 pixels, and the expected rectangles are worked
  // out from the same values.
  const int cw = window_fixed::CellWidth::get(window) > 0 ? window_fixed::CellWidth::get(window) : 8;
  const int ch = window_fixed::CellHeight::get(window) > 0 ? window_fixed::CellHeight::get(window) : 16;
  struct Case {
    const char* what;
    StaticDef item;
    // In cells of 8 by 16 the first text gives top 4 * 16 = 64, left 7 * 8 = 56 and width 123 * 8
    // / 10 = 98. Its height is 160 / 16 = 10 tenths, or 16 pixels; the aligned one has 240 / 16 =
    // 15 tenths, or 24 pixels. The line starts one pixel higher, at 63.
    Invalidated expected;
  };
  // Row 3, column 5 with the panel origin at 1, 2: cells 4 down and 7 across.
  const std::vector<Case> cases = {
      {"a text one row high", {1, 3, 5, 123, 0, 0, 1, 0, 0, 0, "Text"},
       {4 * ch, 7 * cw, 123 * cw / 10, (160 / ch) * ch / 10, 0x80}},
      {"an aligned text one and a half", {1, 3, 5, 50, 0, 0, 1, 'a', 0, 0, "Text"},
       {4 * ch, 7 * cw, 50 * cw / 10, (240 / ch) * ch / 10, 0x80 | 'a'}},
      {"a line a pixel higher", {1, 3, 5, 200, 0, 0, 1, 'l', 0, 0, "\xC4"},
       {4 * ch - 1, 7 * cw, 200 * cw / 10, (160 / ch) * ch / 10, 0x80 | 'l'}},
      {"a given height", {1, 3, 5, 30, 25, 0, 1, 'm', 0, 0, "Text"},
       {4 * ch, 7 * cw, 30 * cw / 10, 25 * ch / 10, 0x80 | 'm'}},
  };
  for (const Case& k : cases) {
    put_static(k.item);
    panel_fixed::OriginRow::put(panel_fixed_part(), 1);
    panel_fixed::OriginColumn::put(panel_fixed_part(), 2);
    view_.rects.clear();
    ASSERT_NE(find_static(1, 0, 0, nullptr), 0u);
    erase_static();
    EXPECT_EQ(view_.rects.size(), 1u) << k.what;
    // The size check above is not fatal, so this keeps a missing rectangle from being read.
    if (!view_.rects.empty()) {
      const Invalidated& got = view_.rects[0];
      EXPECT_EQ((std::vector<std::int32_t>{got.top, got.left, got.width, got.height, got.kind_meanwhile}),
                (std::vector<std::int32_t>{k.expected.top, k.expected.left, k.expected.width, k.expected.height,
                                           k.expected.kind_meanwhile}))
          << k.what;
    }
    // The kind is as stored again, and the item still current.
    const std::vector<std::uint8_t> answer = get_static(1);
    EXPECT_EQ(test::areas_of(answer).character[1], k.item.kind) << k.what;
    EXPECT_EQ(runtime_context().static_item.record != 0, true);
    std::vector<std::uint8_t> gone = test::static_get_block(1, 0, 0);
    ASSERT_EQ(dispatch(test::kDeleteStatic, gone), 0);
  }
}

// A width of 0 on storing means "measure it". A plain text gets only its width, a multi-line text
// also its height, and a width that was given stays as it is.
TEST_F(StaticPainting, AnItemStoredWithWidthZeroAnswersItsMeasuredSize) {
  put_static(StaticDef{1, 2, 2, 0, 0, 0, 1, 0, 0, 0, "Name:   "});
  const std::vector<std::uint8_t> text = get_static(1);
  const std::int16_t width = test::base_word(text, 6);
  EXPECT_GT(width, 10);
  EXPECT_EQ(width, text_width_in_columns("Name:", 5, 0));  // trailing blanks are not measured
  EXPECT_EQ(test::base_word(text, 8), 0);                  // a text keeps its one row

  const std::string words = "several words that wrap onto more lines than one";
  put_static(StaticDef{2, 4, 2, 0, 0, 0, 1, 'm', 0, 0, words});
  const std::vector<std::uint8_t> multi = get_static(2);
  const std::int16_t multi_width = test::base_word(multi, 6);
  EXPECT_EQ(multi_width, text_width_in_columns(words.c_str(), words.size(), 0));
  // The height depends on the width the text is wrapped to, so the expected value is computed with
  // the width just answered.
  EXPECT_EQ(test::base_word(multi, 8), text_height_in_rows(words.c_str(), words.size(), 0, multi_width));
  EXPECT_GE(test::base_word(multi, 8), 10);

  // A given size is kept.
  put_static(StaticDef{3, 6, 2, 70, 0, 0, 1, 'm', 0, 0, words});
  const std::vector<std::uint8_t> narrow = get_static(3);
  EXPECT_EQ(test::base_word(narrow, 6), 70);
  EXPECT_GT(test::base_word(narrow, 8), test::base_word(multi, 8));  // narrower: more lines
}

TEST_F(StaticPainting, AButtonCaptionIsMeasuredWithoutItsMnemonicMarker) {
  EXPECT_EQ(button_caption_columns("~Save", 5, 0), measure_text_columns("Save", 4, 0));
  // Shows that the tilde has a width of its own. If it had none, the check before would pass even
  // with the marker left in.
  EXPECT_NE(button_caption_columns("~Save", 5, 0), measure_text_columns("~Save", 5, 0));
  EXPECT_EQ(button_caption_columns("S~a~ve", 6, 0), measure_text_columns("Save", 4, 0));
}

// Needs no fixture, for the results depend on the arguments alone. The cell sizes come scaled, the
// width by 8 and the height by 16, so an 8 by 16 cell is 64 and 256. Columns are pixels * 80 /
// width8 + 1 and rows pixels * 160 / height16 + 1: 33 pixels at 256 give 10 + 1 and 20 + 1.
TEST(TextMeasures, PixelsBecomeTenthsOfTheCellPlusOne) {
  struct Case {
    std::int32_t pixels, width8, height16;
    std::int16_t columns, rows;
  };
  const std::vector<Case> cases = {
      {40, 64, 256, 51, 26},    // 40 px in an 8 px cell: 400 / 8 + 1
      {0, 64, 256, 1, 1},       // nothing measured still takes a tenth
      {40, 0, 0, 51, 26},       // a cell of 0 counts as 8 by 16
      {100, 80, 80, 101, 201},  // cells of 10 by 5 pixels
      {33, 256, 256, 11, 21},   // truncated before the 1 is added
  };
  for (const Case& k : cases) {
    EXPECT_EQ(pixels_to_tenth_columns(k.pixels, k.width8), k.columns) << k.pixels << " in " << k.width8;
    EXPECT_EQ(pixels_to_tenth_rows(k.pixels, k.height16), k.rows) << k.pixels << " in " << k.height16;
  }
}

}  // namespace
}  // namespace wdx
