/*
 * Takes the current field off the screen, shows it again in its plain or focus colour, and moves
 * the default style between push buttons. The field's place comes from the runtime context, its
 * position and size become a pixel rectangle, and the drawing is left to the field and item
 * displays. What is on screen is remembered in the field's state byte, whose shown bit decides
 * whether hiding has work to do. Calls into the displays may change the current field or its
 * record, so places and state bytes are fetched again after them. The int entry points return 0
 * even when they did nothing.
 */
#include <cstring>

#include "runtime/model/field_display.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

// Bit 0x80 of the data type byte: the field is being taken off the screen, which the field
// display leaves undrawn.
constexpr std::uint8_t kLeavingScreen = 0x80;
// Picture fields with a data type of 11 or more and no control are left alone by hide_field: their
// area is not invalidated.
constexpr std::uint8_t kLargestPlainPictureType = 10;
constexpr std::uint8_t kDesignerPanelColour = 4;  // panel options byte 38 of the work panel

// strchr also finds the terminating zero of the list, so without the first test a border byte of 0
// would count as a member of every list.
bool one_of(std::uint8_t letter, const char* letters) { return letter != 0 && std::strchr(letters, letter) != nullptr; }

// Position counts in whole cells with the panel's origin added; width and height count in tenths
// of a cell.
struct FieldCells {
  std::int32_t row = 0, column = 0, width = 0, height = 0;
};

// An occurrence has its own row and column but takes its size from its master, hence the two
// records. The panel block and the field must be present; callers test both first.
FieldCells current_field_cells(const FieldPlace& place) {
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  return {get<fb::Row>(place.own.s1) + panel_fixed::OriginRow::get(fixed),
          get<fb::Column>(place.own.s1) + panel_fixed::OriginColumn::get(fixed), get<fb::Width>(place.definition.s1),
          get<fb::Height>(place.definition.s1)};
}

// The handle is split: the low part lies in the field's own base, the high part in the defining
// record's attributes. Either part being nonzero counts as a control.
bool has_control(const FieldPlace& place) {
  return get<fb::HandleLow>(place.own.s1) != 0 || get<fa::HandleHigh>(place.definition.s2) != 0;
}

// Runs the work with the leaving-screen bit set on the field's data type.
template <typename Work>
void while_leaving_screen(const FieldPlace& place, Work work) {
  // The whole byte is kept and put back, not just the bit cleared, so a type that already carried
  // the bit keeps it.
  const std::uint8_t type = get<fa::DataType>(place.definition.s2);
  put<fa::DataType>(place.definition.s2, static_cast<std::uint8_t>(type | kLeavingScreen));
  work();
  // The work may move records or change the current field's place, so the type is written back
  // through a fresh place and not through the old pointers.
  const FieldPlace again = current_field_place();
  if (again.definition.at != 0) put<fa::DataType>(again.definition.s2, type);
}

}  // namespace

// Turns a field's cells into pixels. The position is in whole cells and the size in tenths: with
// cells 8 wide and 16 high, row 2, column 3, width 50 and height 10 give top 32, left 24, width 40
// and height 16.
FieldArea field_area(std::int32_t row, std::int32_t column, std::int32_t width_tenths, std::int32_t height_tenths,
                     std::uint8_t border, std::int32_t cell_width, std::int32_t cell_height,
                     std::int32_t combo_height) {
  if (cell_width <= 0) cell_width = window_fixed::kDefaultCellWidth;
  if (cell_height <= 0) cell_height = window_fixed::kDefaultCellHeight;
  FieldArea area;
  area.top = row * cell_height;
  area.left = column * cell_width;
  // A height of 0 means a default of about 24 pixels for the borders l, L, a and f and 16 for the
  // others, whatever the cell height: 240 / 20 is 12 tenths, which gives 24 pixels again. Both
  // divisions round down, so a cell height of 18 gives 8 tenths and 14 pixels.
  const std::int32_t tenths = height_tenths != 0 ? height_tenths : (one_of(border, "lLaf") ? 240 : 160) / cell_height;
  area.height = tenths * cell_height / 10;
  area.width = width_tenths * cell_width / 10;
  // These borders lie outside the cells: 2 pixels more at the top and left, and 3 at the bottom
  // and right, since the 5 added to the size includes the 2 the origin moved back.
  if (one_of(border, "3trs")) {
    area.top -= 2;
    area.left -= 2;
    area.width += 5;
    area.height += 5;
    if (border == 't' && combo_height != 0) area.height += 5;
  }
  return area;
}

// Needs a window as well as a panel, because the cell size comes from the window's fixed part;
// without either, or without a current field, nothing is invalidated.
int invalidate_field_area() {
  const FieldPlace place = current_field_place();
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (runtime_context().panel.block == nullptr || place.own.at == 0 || fixed == nullptr) return 0;
  const FieldCells cells = current_field_cells(place);
  const FieldArea area =
      field_area(cells.row, cells.column, cells.width, cells.height, get<fa::BorderType>(place.definition.s2),
                 window_fixed::CellWidth::get(fixed), window_fixed::CellHeight::get(fixed), measured_combo_height());
  invalidate_field_rect(area.top, area.left, area.width, area.height);
  return 0;
}

// A field with a control has the control destroyed; one without has its area invalidated so that
// it is repainted without the field. A field whose shown bit is clear is left as it is.
int hide_field() {
  const FieldPlace place = current_field_place();
  if (runtime_context().panel.block == nullptr || place.own.at == 0) return 0;
  const std::uint8_t* state = field_state_byte(get<fb::Number>(place.own.s1));
  if (state == nullptr || (*state & panel_runtime::kShown) == 0) return 0;
  if (has_control(place)) {
    const std::uint8_t border = get<fa::BorderType>(place.definition.s2);
    // The frame of these two borders is erased separately, before the control goes.
    if (border == '3' || border == 't') {
      const FieldCells cells = current_field_cells(place);
      erase_field_frame(static_cast<std::uint16_t>(cells.row), static_cast<std::uint16_t>(cells.column),
                        static_cast<std::uint16_t>(cells.width), static_cast<std::int16_t>(cells.height),
                        border == '3' ? 'S' : 'T');
    }
    // The place is taken anew because the frame was erased in between.
    while_leaving_screen(current_field_place(), [] { destroy_field_control(); });
    return 0;
  }
  if (get<fa::ControlKind>(place.definition.s2) == field_kind::kPicture &&
      get<fa::DataType>(place.definition.s2) > kLargestPlainPictureType) {
    return 0;
  }
  while_leaving_screen(place, [] { invalidate_field_area(); });
  return 0;
}

namespace {

constexpr std::size_t kShownLimit = 500;

// A group whose rows are highlighted shows the edited field's row with it.
void show_highlighted_group(const FieldPlace& place) {
  // find_group answers 0 when it finds the group and makes it the current one, which is why the
  // group record is read only after this test.
  const std::int16_t group = get<fb::GroupId>(place.definition.s1);
  if (group == 0 || find_group(group) != 0) return;
  const CurrentRecord& record = runtime_context().group;
  const std::uint8_t select = group_attributes::SelectType::get(runtime_context().panel.block + record.section2);
  if (select == 'c' || select == 't' || select == 'h') show_group_members(1, get<fb::Occurrence>(place.own.s1));
}

}  // namespace

// Redraws the field being edited with its edited text, in the first colour that applies: the
// group's, then the field's focus colour, then its ordinary colour. A colour of 0 means none at
// each step.
int show_field_state() {
  std::size_t length = 0;
  const char* text = field_value_display().edited_text(length);
  const FieldPlace place = current_field_place();
  if (text == nullptr || runtime_context().panel.block == nullptr || place.own.at == 0) return 0;
  // Fields with a control kind are window-system controls, which show their own state.
  if (get<fa::ControlKind>(place.definition.s2) != 0) return 0;
  show_highlighted_group(place);
  // The group's colour, while its members show it, goes before the field's focus colour.
  std::int16_t focus = get<fb::GroupId>(place.definition.s1) != 0 ? group_colour_for_field() : 0;
  // The place is read again, since showing the group's members may have changed it.
  if (focus == 0) focus = get_focus_colour(get<fa::CurrentColour>(current_field_place().definition.s2));
  const std::int16_t colour = focus != 0 ? focus : field_colour(1);
  const char justify = field_justify_letter(1);
  if (focus != 0) {
    show_field_in_focus_colour(text, length, static_cast<std::uint8_t>(colour), kShownLimit, justify);
  } else {
    field_value_display().show_field_value(text, length, field_value_display().edited_first_visible(),
                                           static_cast<std::uint8_t>(colour), kShownLimit, justify);
  }
  return 0;
}

// Shows the text with the field's record and state byte changed for the length of the display
// call, then puts both back.
int show_field_in_focus_colour(const char* text, std::size_t length, std::uint8_t colour, std::size_t limit,
                               char justify) {
  const FieldPlace place = current_field_place();
  if (runtime_context().panel.block == nullptr || place.own.at == 0) return 0;
  // Kept so that the shown bit goes back to the same field even if another is current after the
  // display.
  const std::int16_t number = get<fb::Number>(place.own.s1);
  const std::uint8_t border = get<fa::BorderType>(place.definition.s2);
  // A shown field with a line border is shown as not shown, so that its border is drawn again.
  // Only the shown bit is taken: lowering the byte of a field not shown yet would turn it into
  // 255, every protection bit with it.
  std::uint8_t* state = field_state_byte(number);
  const bool line_border = border == 'l' || border == 'L';
  const bool unshown = line_border && state != nullptr && (*state & panel_runtime::kShown) != 0;
  if (unshown) *state = static_cast<std::uint8_t>(*state & ~panel_runtime::kShown);
  const std::uint8_t own_colour = get<fa::ColourId>(place.definition.s2);
  // Only the field's own focus colour is lent to its record. A group colour that differs from it
  // is just passed on to the display, and the record keeps its colour.
  const bool lend_colour = colour == get_focus_colour(get<fa::CurrentColour>(place.definition.s2));
  if (lend_colour) put<fa::ColourId>(place.definition.s2, colour);
  // The text being edited shows from where its pass scrolled it.
  std::size_t edited_length = 0;
  // The pointers are compared, not the characters: a copy of the edited text is shown from its
  // first character.
  const bool edited = text != nullptr && text == field_value_display().edited_text(edited_length);
  field_value_display().show_field_value(text, length, edited ? field_value_display().edited_first_visible() : 0,
                                         colour, limit, justify);
  const FieldPlace after = current_field_place();
  if (lend_colour && after.own.at != 0) put<fa::ColourId>(after.definition.s2, own_colour);
  // The bit is set again only if it was cleared here, and through a newly fetched pointer, as the
  // earlier one may no longer be valid.
  if (unshown && (state = field_state_byte(number)) != nullptr) {
    *state = static_cast<std::uint8_t>(*state | panel_runtime::kShown);
  }
  return 0;
}

// Only the designer's work panel shows a sub-window field as itself; elsewhere the child panel
// it names is shown in its place.
int mark_subwindow_field_shown() {
  // Only sets the shown bit and draws nothing; hide_field will then treat the field as one on
  // screen.
  const CurrentPanel& panel = runtime_context().panel;
  const FieldPlace place = current_field_place();
  if (panel.block == nullptr || !panel.has_image || place.own.at == 0) return 0;
  if (panel_options::ColourId::get(panel.block + panel.options) != kDesignerPanelColour) return 0;
  if (std::uint8_t* state = field_state_byte(get<fb::Number>(place.own.s1))) {
    *state = static_cast<std::uint8_t>(*state | panel_runtime::kShown);
  }
  return 0;
}

namespace {

constexpr std::uint8_t kDefaultStyleShown = panel_runtime::kMarked;  // on the default push button's state
constexpr std::uint8_t kDefaultPushButton = 1;                       // data type of a push button

std::int16_t current_field_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : std::int16_t{0};
}

// The first push button of the panel in record order loses the default style unless it has
// the focus or is the default button; the current field stays current.
void reset_first_push_button_style(std::int16_t current, std::int16_t default_button) {
  // A copy, not a reference: select_field overwrites the context's current field, and the copy is
  // put back at the end.
  const CurrentField caller = runtime_context().field;
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    // Reads the record without selecting it, so the walk changes the current field only for the
    // one button that is restyled.
    const FieldPlace place = field_place_of(runtime_context().panel.fields + offset);
    if (get<fa::ControlKind>(place.definition.s2) != field_kind::kPushButton) continue;
    const std::int16_t number = get<fb::Number>(place.own.s1);
    if (number != current && number != default_button && select_field(number) == 0) {
      item_display().set_default_button_style(0);
    }
    // The walk ends at the first push button even when that one was exempt; later buttons keep
    // their style.
    break;
  }
  runtime_context().field = caller;
}

}  // namespace

// A nonzero flag gives the panel's default button the default style, 0 takes it away. The state
// bit records which was done last, so giving the style twice does nothing the second time.
int update_default_button(int flag) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  const std::int16_t default_button = panel_fixed::DefaultButton::get(panel.block + panel.fixed);
  const std::uint8_t* state = field_state_byte(default_button);
  if (default_button < 1 || state == nullptr) return 0;
  const bool styled = (*state & kDefaultStyleShown) != 0;
  // Read before select_field below makes the default button current; otherwise the field with the
  // focus would not be exempt from the reset.
  const std::int16_t current = current_field_number();
  if (flag != 0 && styled) return 0;
  if (flag == 0 && !styled) {
    // The default button does not have the style, so only the first push button is reset. Passing
    // 0, which is no field's number, means the default button is not exempt.
    reset_first_push_button_style(current, 0);
    return 0;
  }
  const CurrentField caller = runtime_context().field;
  if (select_field(default_button) == 0) {
    const FieldPlace place = current_field_place();
    // A default button number may belong to a field of another kind or type; then neither style
    // nor state bit changes.
    if (get<fa::ControlKind>(place.definition.s2) == field_kind::kPushButton &&
        get<fa::DataType>(place.definition.s2) == kDefaultPushButton) {
      item_display().set_default_button_style(flag);
      std::uint8_t* button = field_state_byte(default_button);
      if (flag != 0) {
        *button = static_cast<std::uint8_t>(*button | kDefaultStyleShown);
        // With the style now on the default button, the first push button gives it up, unless it
        // is that same button or has the focus.
        reset_first_push_button_style(current, default_button);
      } else {
        *button = static_cast<std::uint8_t>(*button & ~kDefaultStyleShown);
      }
    }
  }
  runtime_context().field = caller;
  return 0;
}

}  // namespace wdx
