// Entry field values as they land on a real panel window under Wine: display-panel shows each
// field's program data or initial value in its cells, a greyed field is drawn again in the
// greyed colour, a hidden field is not drawn, the field being edited is drawn in its focus
// colour, and a put-field changes one field while the others keep their text.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/converse/field_value_display.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_text_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;
using test::hex;
using Picture = test::WindowPicture;

constexpr std::int16_t kDisplayPanel = 3, kSetDataPointer = 13, kTerminate = 16;
constexpr COLORREF kPrefill = RGB(10, 200, 30);  // no colour of the runtime is this
constexpr std::uint8_t kFieldColour = 5;          // white on grey
constexpr std::uint8_t kFocusColour = 1;          // the window text on the window colour
constexpr std::int16_t kFieldColumns = 20;

COLORREF rgb_of(std::uint32_t value) { return static_cast<COLORREF>(value & 0xFFFFFF); }

struct Box {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// Where the cells put a field of the fixture: row n, column 4, 20 columns, one row.
Box field_box(int row) {
  const CellMetrics cell = current_cell_metrics();
  Box box;
  box.left = columns_to_pixels(cell, 4);
  box.top = rows_to_pixels(cell, row);
  box.right = box.left + tenth_columns_to_pixels(cell, kFieldColumns * 10);
  box.bottom = box.top + tenth_rows_to_pixels(cell, 10);
  return box;
}

class FieldValueWindows : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("VALUES", 40, 12, "Values");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  // A regular entry field at row n (rows 2, 4, 6 ...; program offset 10 (n / 2 - 1), 10 bytes)
  // with an initial value.
  test::FieldDef entry(std::int16_t n, const std::string& value, char protection = ' ') {
    test::FieldDef f;
    f.number = n;
    f.row = n;
    f.column = 4;
    f.width = kFieldColumns * 10;
    f.maximum_length = 10;
    f.program_length = 10;
    f.named("FIELD" + std::to_string(n));
    f.protection(protection);
    f.attributes[field_attributes::ColourId::offset] = kFieldColour;
    f.texts[field_text::kValue] = value;
    f.base_words = {{14, static_cast<std::int16_t>(10 * (n / 2 - 1))}};
    return f;
  }
  void put(const test::FieldDef& f) {
    std::vector<std::uint8_t> block = test::field_put_block(f);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << "field " << f.number;
  }
  // The client area in the prefill colour, with no paint pending to wipe what is drawn next.
  void prefill() { test::fill_client(window_, kPrefill); }
  void display() {
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  }
  // Pixels of a box that are not its colour, and of the band of one cell around it that are not
  // the panel's background (as the top left corner of the window shows it).
  static int inked(const Picture& picture, const Box& box, COLORREF background) {
    return picture.count_not(background, box.left, box.top, box.right, box.bottom);
  }
  static int spilled(const Picture& picture, const Box& box) {
    const CellMetrics cell = current_cell_metrics();
    const int w = columns_to_pixels(cell, 1), h = rows_to_pixels(cell, 1);
    const COLORREF panel = picture.at(1, 1);
    return picture.count_not(panel, box.left - w, box.top - h, box.right + w, box.top) +
           picture.count_not(panel, box.left - w, box.bottom, box.right + w, box.bottom + h) +
           picture.count_not(panel, box.left - w, box.top, box.left, box.bottom) +
           picture.count_not(panel, box.right, box.top, box.right + w, box.bottom);
  }
  HWND window_ = nullptr;
};

TEST_F(FieldValueWindows, DisplayPanelShowsEachEntryFieldsProgramDataOrInitialValueInItsCells) {
  put(entry(2, "Initial"));
  put(entry(4, "Other"));
  put(entry(6, ""));
  put(entry(8, "Unused"));
  std::string data = "Smith     " + std::string(10, ' ') + std::string(10, ' ');
  std::vector<std::uint8_t> record(data.begin(), data.end());
  record[10] = 0;  // field 4's data is empty: it receives its initial value
  record.resize(30);
  ASSERT_EQ(dispatch(kSetDataPointer, record.data()), 0);
  // Field 8 lies beyond the record the panel's program length states: its initial value shows.
  panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed, 30);
  prefill();
  display();
  const Picture picture(window_);
  picture.save("field_values_display");
  const COLORREF fore = rgb_of(colour_rgb(kFieldColour, 'f')), back = rgb_of(colour_rgb(kFieldColour, 'b'));
  ASSERT_NE(hex(fore), hex(back));
  ASSERT_NE(hex(picture.at(1, 1)), hex(back)) << "the panel's background tells the fields apart";
  EXPECT_EQ(std::string(record.begin() + 10, record.begin() + 20), "Other     ");
  for (const int row : {2, 4, 8}) {
    const Box box = field_box(row);
    EXPECT_GT(picture.count_not(back, box.left, box.top, box.right, box.bottom), 0) << "text of row " << row;
    EXPECT_EQ(hex(picture.at(box.right - 2, box.top + 1)), hex(back)) << "the field's background, row " << row;
    // Ten characters in a field of twenty columns: its right half is blank.
    EXPECT_EQ(picture.count_not(back, (box.left + box.right) / 2, box.top, box.right, box.bottom), 0) << row;
    EXPECT_EQ(spilled(picture, box), 0) << "nothing drawn around row " << row;
  }
  const Box blank = field_box(6);
  EXPECT_EQ(inked(picture, blank, back), 0) << "blank data and no initial value: no text";
  // The data's own text, not the initial value: "Smith" is narrower than "Initial".
  const Box first = field_box(2);
  int rightmost = first.left;
  for (int x = first.left; x < first.right; ++x) {
    if (picture.count_not(back, x, first.top, x + 1, first.bottom) != 0) rightmost = x;
  }
  const Box other = field_box(8);
  int rightmost_unused = other.left;
  for (int x = other.left; x < other.right; ++x) {
    if (picture.count_not(back, x, other.top, x + 1, other.bottom) != 0) rightmost_unused = x;
  }
  EXPECT_LT(rightmost - first.left, rightmost_unused - other.left) << "\"Smith\" against \"Unused\"";
}

TEST_F(FieldValueWindows, ANumericFieldShowsItsProgramDataThroughItsEditMask) {
  test::FieldDef amount = entry(2, "");
  amount.program_length = 8;
  amount.attributes[field_attributes::DataType::offset] = 'n';
  amount.texts[field_text::kFormat] = "ZZZ,ZZ9.99";
  put(amount);
  put(entry(4, ""));
  // 123.45 as the amount's data, and the same text as it stands in a field without a mask.
  const std::string data = std::string("00012345") + "  " + "123.45    ";
  std::vector<std::uint8_t> record(data.begin(), data.end());
  ASSERT_EQ(dispatch(kSetDataPointer, record.data()), 0);
  prefill();
  display();
  const Picture picture(window_);
  picture.save("field_values_masked_number");
  const COLORREF back = rgb_of(colour_rgb(kFieldColour, 'b'));
  const auto leftmost_ink = [&](const Box& box) {
    for (int x = box.left; x < box.right; ++x) {
      if (picture.count_not(back, x, box.top, x + 1, box.bottom) != 0) return x - box.left;
    }
    return -1;
  };
  const Box masked = field_box(2), plain = field_box(4);
  // "    123.45": the same glyphs as the plain "123.45", moved right by the suppressed places.
  EXPECT_EQ(picture.count_not(back, masked.left, masked.top, masked.right, masked.bottom),
            picture.count_not(back, plain.left, plain.top, plain.right, plain.bottom));
  EXPECT_GT(leftmost_ink(masked), leftmost_ink(plain));
  EXPECT_GE(leftmost_ink(plain), 0);
  EXPECT_EQ(std::string(record.begin(), record.end()), data) << "the program's data stays as it is";
}

TEST_F(FieldValueWindows, AGreyedFieldIsDrawnAgainInTheGreyedColourAndAHiddenFieldNotAtAll) {
  put(entry(2, "Greyed", 'g'));
  put(entry(4, "Hidden", 'h'));
  put(entry(6, "Plain"));
  prefill();
  // The greyed pass has a transparent background, which the panel's own paint draws.
  set_in_panel_paint(true);
  display();
  set_in_panel_paint(false);
  const Picture picture(window_);
  picture.save("field_values_protection");
  const COLORREF grey = rgb_of(colour_rgb(10, 'f'));
  const COLORREF fore = rgb_of(colour_rgb(kFieldColour, 'f'));
  ASSERT_NE(hex(grey), hex(fore));
  const Box greyed = field_box(2), hidden = field_box(4), plain = field_box(6);
  int grey_pixels = 0, plain_grey = 0;
  for (int y = greyed.top; y < greyed.bottom; ++y) {
    for (int x = greyed.left; x < greyed.right; ++x) grey_pixels += picture.at(x, y) == grey ? 1 : 0;
  }
  for (int y = plain.top; y < plain.bottom; ++y) {
    for (int x = plain.left; x < plain.right; ++x) plain_grey += picture.at(x, y) == grey ? 1 : 0;
  }
  EXPECT_GT(grey_pixels, 0) << "the greyed text in " << hex(grey);
  EXPECT_EQ(plain_grey, 0);
  EXPECT_EQ(picture.count_not(picture.at(1, 1), hidden.left, hidden.top, hidden.right, hidden.bottom), 0);
  EXPECT_EQ(spilled(picture, hidden), 0);
  EXPECT_EQ(*field_state_byte(4) & 0xE0, 0xC0) << "hidden shown in the state byte";
  EXPECT_EQ(*field_state_byte(2) & 0xE0, 0x40) << "greyed";
}

// The converse engine's display with the text of a field being edited.
class EditedText final : public FieldValueDisplay {
 public:
  explicit EditedText(FieldValueDisplay& engine) : engine_(engine) {}
  int show_field_value(const char* text, std::size_t length, std::size_t first, std::uint8_t colour,
                       std::size_t limit, char justify) override {
    return engine_.show_field_value(text, length, first, colour, limit, justify);
  }
  const char* edited_text(std::size_t& length) override {
    length = std::strlen("Typed");
    return "Typed";
  }

 private:
  FieldValueDisplay& engine_;
};

TEST_F(FieldValueWindows, TheFieldBeingEditedIsDrawnInItsFocusColour) {
  put(entry(2, "Value"));
  prefill();
  display();
  const Box box = field_box(2);
  const COLORREF focus_back = rgb_of(colour_rgb(kFocusColour, 'b'));
  const COLORREF focus_fore = rgb_of(colour_rgb(kFocusColour, 'f'));
  ASSERT_NE(hex(focus_back), hex(rgb_of(colour_rgb(kFieldColour, 'b'))));
  runtime_context().panel.block[runtime_context().panel.options + panel_options::CurrentColour::offset] = kFocusColour;
  FieldValueDisplay* engine = installed<FieldValueDisplay>();
  EditedText edited(*engine);
  install<FieldValueDisplay>(edited);
  ASSERT_EQ(select_field(2), 0);
  show_field_state();
  installed<FieldValueDisplay>() = engine;
  const Picture picture(window_);
  picture.save("field_values_focus");
  EXPECT_EQ(hex(picture.at(box.right - 2, box.top + 1)), hex(focus_back));
  EXPECT_GT(picture.count_not(focus_back, box.left, box.top, box.right, box.bottom), 0);
  int text_pixels = 0;
  for (int y = box.top; y < box.bottom; ++y) {
    for (int x = box.left; x < box.right; ++x) text_pixels += picture.at(x, y) == focus_fore ? 1 : 0;
  }
  EXPECT_GT(text_pixels, 0) << "the edited text in the focus colour's foreground";
  EXPECT_EQ(spilled(picture, box), 0);
  ASSERT_EQ(select_field(2), 0);
  EXPECT_EQ(wdx::get<field_attributes::ColourId>(current_field_place().definition.s2), kFieldColour);
}

TEST_F(FieldValueWindows, PutFieldChangesOneFieldWhileTheOthersKeepTheirText) {
  put(entry(2, "First"));
  put(entry(4, "Second"));
  put(entry(6, "Third"));
  prefill();
  display();
  const Picture before(window_);
  put(entry(4, "Changed!!"));
  display();
  const Picture after(window_);
  after.save("field_values_put_field");
  const auto same = [&](const Box& box) {
    for (int y = box.top; y < box.bottom; ++y) {
      for (int x = box.left; x < box.right; ++x) {
        if (before.at(x, y) != after.at(x, y)) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(same(field_box(2)));
  EXPECT_TRUE(same(field_box(6)));
  EXPECT_FALSE(same(field_box(4)));
  const COLORREF back = rgb_of(colour_rgb(kFieldColour, 'b'));
  EXPECT_GT(inked(after, field_box(4), back), 0);
}

// Framed fields on adjacent rows: each frame reaches into the cells of the row above and below.
// Redrawing one field the way the editor does leaves every pixel outside its own text as it was.
TEST_F(FieldValueWindows, RedrawingAFramedFieldLeavesItsNeighboursFramesWhole) {
  const std::vector<std::pair<std::int16_t, std::string>> fields = {{2, "10042"}, {3, "Name"}, {4, "0.00"}};
  for (const auto& [n, value] : fields) {
    test::FieldDef f = entry(n, value);
    f.base_words = {{14, static_cast<std::int16_t>(10 * (n - 2))}};
    f.attributes[field_attributes::BorderType::offset] = '3';
    put(f);
  }
  prefill();
  display();
  const Picture shown(window_);
  shown.save("field_values_framed_rows");
  const Box middle = field_box(3);
  const int x = (middle.left + middle.right) / 2;
  ASSERT_NE(hex(shown.at(x, middle.top - 2)), hex(shown.at(x, middle.top + 1))) << "a frame line above row 3";
  std::vector<COLORREF> last;
  for (int y = 0; y < shown.height(); ++y) {
    for (int xx = 0; xx < shown.width(); ++xx) last.push_back(shown.at(xx, y));
  }
  for (const auto& [n, value] : fields) {
    ASSERT_EQ(select_field(n), 0);
    const std::string typed = value + "7";
    show_field_text(ShownValue{typed.data(), typed.size(), 0, kFieldColour, 500});
    const Picture after(window_);
    after.save("field_values_framed_rows_" + std::to_string(n));
    // Only the field's text may change: its cells, less the two pixel rows at their bottom that
    // the frame of the row below takes (no glyph of these values reaches them).
    const Box own = field_box(n);
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
      for (int xx = 0; xx < after.width(); ++xx) {
        const bool inside = xx >= own.left && xx <= own.right && y >= own.top && y < own.bottom - 2;
        const COLORREF now = after.at(xx, y);
        if (!inside && now != last[static_cast<std::size_t>(y * after.width() + xx)]) ++changed;
        last[static_cast<std::size_t>(y * after.width() + xx)] = now;
      }
    }
    EXPECT_EQ(changed, 0) << "pixels outside field " << n << " changed by its redraw";
    EXPECT_GT(after.count_not(rgb_of(colour_rgb(kFieldColour, 'b')), own.left, own.top, own.right, own.bottom), 0);
  }
}

}  // namespace
}  // namespace wdx
