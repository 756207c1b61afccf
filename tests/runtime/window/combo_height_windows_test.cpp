// ?ALN under Wine: the first window of a run measures a real drop-down list in the option's
// font, later windows do not measure again, and entries, combo boxes and list boxes take the
// measured height and their pixel shifts while push buttons stay where their cells put them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kTerminate = 16;
constexpr std::size_t kBorder = 72;
constexpr std::uint8_t kThreeDLook = 0x01;  // window options byte 32

HWND as_window(std::uint64_t value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

test::FieldDef field_of(std::int16_t number, char kind, std::int16_t row, std::uint8_t border) {
  test::FieldDef field;
  field.number = number;
  field.row = row;
  field.column = 2;
  field.width = 200;
  field.maximum_length = 20;
  field.program_length = 20;
  field.kind(kind);
  field.attributes[kBorder] = border;
  field.named("FIELD" + std::to_string(number));
  return field;
}

// The height of a drop-down list made here in the font of that id.
int drop_down_height(HWND parent, std::int16_t font) {
  apply_font(font);
  HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  SendMessageA(combo, WM_SETFONT, static_cast<WPARAM>(current_font().handle), FALSE);
  RECT rect{};
  GetWindowRect(combo, &rect);
  DestroyWindow(combo);
  return rect.bottom - rect.top;
}

// Where a control stands against its cells, with (P: the measured height) and without the probe.
struct Placement {
  const char* what;
  test::FieldDef field;
  int dx, dy;
  int height;           // -1: not checked (a combo box's own)
  bool from_probe;      // the height is P + height
  int plain_dy;         // without the probe: no shift but this
  int plain_height;     // -1: not checked
};

std::vector<Placement> placements() {
  test::FieldDef high = field_of(5, 'e', 9, 'l');
  high.height = 10;
  test::FieldDef combo = field_of(7, 'o', 13, 't');
  combo.item_length = 5;
  combo.height = 50;
  test::FieldDef list = field_of(8, 'l', 15, 't');
  list.item_length = 5;
  list.height = 30;
  return {
      {"lined entry", field_of(1, 'e', 1, 'l'), 0, 0, 0, true, 0, 24},
      {"thin entry", field_of(2, 'e', 3, 't'), 0, 0, -2, true, 0, 19},
      {"framed entry", field_of(3, 'e', 5, 'f'), 0, 0, 1, true, 0, 22},
      {"plain entry", field_of(4, 'e', 7, 0), 0, 0, 19, false, 0, 19},
      {"entry of its own height", high, 0, 0, 16, false, 0, 16},
      {"push button", field_of(6, 'p', 11, 'l'), 0, 0, 24, false, 0, 24},
      {"thin combo box", combo, -1, -2, -1, false, -1, -1},
      {"thin list box", list, 1, 1, 48, false, 1, 48},
  };
}

class ComboHeight : public test::FreshRuntime {
 protected:
  // The option as the run starts: null leaves it unset.
  void open(const char* aln) {
    test::set_option("ALN", aln);
    window_ = test::open_shown_panel("ALIGNED", 40, 20, "Aligned");
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::set_option("ALN", nullptr);
    test::FreshRuntime::TearDown();
  }
  // The field's control made as display makes it, and its cells' place.
  HWND make(const test::FieldDef& field, const std::string& value, ControlPlace& cells) {
    std::vector<std::uint8_t> block = test::field_put_block(field);
    EXPECT_EQ(dispatch(test::kPutField, block), 0) << field.number;
    EXPECT_EQ(select_field(field.number), 0);
    cells = field_control_place();
    display_field_control(value.data(), value.size());
    return as_window(current_control_handle());
  }
  // Each placement's control against its cells, with the probe's height when one was measured.
  void check_placements() {
    const int probed = combo_height();
    test::fill_client(window_, RGB(192, 192, 192));
    for (const Placement& c : placements()) {
      ControlPlace cells;
      HWND control = make(c.field, "Red  GreenBlue ", cells);
      ASSERT_NE(control, nullptr) << c.what;
      if (c.field.attributes[69] == 'e') put_edit_text(c.what, static_cast<int>(std::strlen(c.what)));
      const RECT placed = control_rect_on_parent(control);
      EXPECT_EQ(placed.left, cells.x + (probed != 0 ? c.dx : 0)) << c.what;
      EXPECT_EQ(placed.top, cells.y + (probed != 0 ? c.dy : c.plain_dy)) << c.what;
      const int height = probed != 0 ? (c.from_probe ? probed + c.height : c.height) : c.plain_height;
      if (height >= 0) {
        EXPECT_EQ(placed.bottom - placed.top, height) << c.what;
      }
    }
  }
  HWND window_ = nullptr;
};

TEST_F(ComboHeight, TheFirstWindowMeasuresADropDownListInTheOptionsFont) {
  open("-1");
  ASSERT_GT(combo_height(), 0);
  EXPECT_EQ(combo_height(), drop_down_height(window_, -1));
  // The frames and the model's field areas read the same height.
  EXPECT_EQ(frame_request_on_current_window(1, 2, 100, 0, 'l', 0, 0).combo_height, combo_height());
  EXPECT_EQ(measured_combo_height(), combo_height());
}

TEST_F(ComboHeight, NothingIsMeasuredWithoutTheOptionOrWithZero) {
  open("0");
  EXPECT_EQ(combo_height(), 0);
}

TEST_F(ComboHeight, ASecondWindowDoesNotMeasureAgain) {
  open("-1");
  ASSERT_GT(combo_height(), 0);
  // A height no combo box has: a second measuring would overwrite it.
  window_layer_state().panel_windows.combo_height = 777;
  test::WindowSpec spec;
  spec.name = "SECOND";
  spec.columns = 20;
  spec.rows = 5;
  spec.show = 0;
  std::vector<std::uint8_t> block = test::window_block(spec);
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  EXPECT_NE(test::window_of("SECOND"), nullptr);
  EXPECT_EQ(combo_height(), 777);
}

TEST_F(ComboHeight, ControlsTakeTheMeasuredHeightAndShifts) {
  open("-1");
  ASSERT_GT(combo_height(), 0);
  check_placements();
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  test::WindowPicture(window_).save("combo_height_probed");
}

TEST_F(ComboHeight, WithoutTheProbeControlsStandOnTheirCells) {
  open(nullptr);
  ASSERT_EQ(combo_height(), 0);
  check_placements();
  RedrawWindow(window_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  test::WindowPicture(window_).save("combo_height_plain");
}

TEST_F(ComboHeight, AFramedEntryOnA3DWindowSitsOnePixelUpAndLeft) {
  open("-1");
  const int probed = combo_height();
  ASSERT_GT(probed, 0);
  std::uint8_t* options = runtime_context().window.options;
  options[window_options::Flags32::offset] = static_cast<std::uint8_t>(options[window_options::Flags32::offset] | kThreeDLook);
  ASSERT_EQ(current_3d_level(), 2);
  ControlPlace cells;
  HWND entry = make(field_of(1, 'e', 1, 'l'), "Sunken", cells);
  ASSERT_NE(entry, nullptr);
  EXPECT_NE(GetWindowLongPtrA(entry, GWL_EXSTYLE) & WS_EX_CLIENTEDGE, 0);
  const RECT placed = control_rect_on_parent(entry);
  EXPECT_EQ(placed.left, cells.x - 1);
  EXPECT_EQ(placed.top, cells.y - 1);
  EXPECT_EQ(placed.bottom - placed.top, probed + 2);
}

}  // namespace
}  // namespace wdx
