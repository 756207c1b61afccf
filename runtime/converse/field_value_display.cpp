// Field value display: show_field_value dispatches by the field's control kind; regular entry
// fields are painted by the runtime on the panel window, after their protection is brought up
// to date.
//
// Decisions where the text leaves room:
// - show_field_value takes the value's length with the first visible character: what lies
//   beyond the length shows as blanks, so a short value never reads past its end.
// - A field that became hidden has its area invalidated, which erases its frame and text.
// - No occurrence carries an edit mark yet, so a field that refreshes only on change is
//   always drawn.
#include "runtime/converse/field_value_display.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/entry_paint_plan.h"
#include "runtime/converse/protection_state.h"
#include "runtime/model/field_clipboard.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_text_shift.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/codepage.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/field_text.h"
#include "runtime/window/field_text_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace po = panel_options;
namespace rf = repeat_fixed;

constexpr std::uint8_t kWorkPanelColour = 4;         // panel options byte 38 on the designer's work panel
constexpr std::uint8_t kSystemColourCustoms = 0x20;  // panel options byte 30
constexpr std::uint8_t kCheckHiddenField = 0x20;     // panel options byte 66
constexpr std::uint8_t kMnemonics = 0x40;            // panel options byte 66

struct KindRoutine {
  std::uint8_t kind;
  ValueRoutine routine;
};

constexpr std::array<KindRoutine, 11> kKindRoutines = {{
    {field_kind::kNone, ValueRoutine::entry_field},
    {field_kind::kSystemEntry, ValueRoutine::system_entry},
    {field_kind::kPushButton, ValueRoutine::push_button},
    {field_kind::kRadioButton, ValueRoutine::check_or_radio},
    {field_kind::kCheckBox, ValueRoutine::check_or_radio},
    {field_kind::kListBox, ValueRoutine::list_box},
    {field_kind::kComboBox, ValueRoutine::combo_box},
    {field_kind::kPicture, ValueRoutine::icon},
    {field_kind::kVerticalBar, ValueRoutine::scrollbar},
    {field_kind::kHorizontalBar, ValueRoutine::scrollbar},
    // Sub-window fields show their child panels, except on the designer's work panel.
    {field_kind::kSubWindow, ValueRoutine::none},
}};

const CurrentPanel& panel() { return runtime_context().panel; }
const std::uint8_t* panel_options_part() { return panel().block + panel().options; }

// The field's cells on the panel's grid (the panel origin added) and its size in tenths.
struct FieldCells {
  std::int16_t row = 0, column = 0, width = 0, height = 0;
};

FieldCells cells_of(const FieldPlace& place) {
  const std::uint8_t* fixed = panel().block + panel().fixed;
  return {static_cast<std::int16_t>(get<fb::Row>(place.own.s1) + panel_fixed::OriginRow::get(fixed)),
          static_cast<std::int16_t>(get<fb::Column>(place.own.s1) + panel_fixed::OriginColumn::get(fixed)),
          get<fb::Width>(place.definition.s1), get<fb::Height>(place.definition.s1)};
}

void draw_text_pass(const FieldCells& cells, const std::string& text, std::uint8_t colour, std::int16_t style) {
  const auto length = static_cast<std::int16_t>(std::min<std::size_t>(text.size(), 32767));
  draw_field_text(cells.row, cells.column, cells.width, cells.height, text.data(), colour, length, style);
}

EntryPaintInput entry_paint_input(const FieldPlace& place, const ShownValue& value, std::uint8_t state) {
  const SectionPlace& attributes = place.definition.s2;
  const std::uint8_t* options = panel_options_part();
  EntryPaintInput in;
  in.border_type = get<fa::BorderType>(attributes);
  in.border_colour = get<fa::BorderColour>(attributes);
  in.flags38 = get<fa::Flags38>(attributes);
  in.flags48 = get<fa::Flags48>(attributes);
  in.flags51 = get<fa::Flags51>(attributes);
  in.usage = get<fa::Usage>(attributes);
  in.protection = get<fa::Protection>(attributes);
  in.maximum_length = get<fb::MaximumLength>(place.definition.s1);
  in.check_hidden = (po::Flags66::get(options) & kCheckHiddenField) != 0;
  in.mnemonics = (po::Flags66::get(options) & kMnemonics) != 0;
  in.system_colour_customs = (po::Flags30::get(options) & kSystemColourCustoms) != 0;
  in.display_state = po::DisplayState::get(options) != 0;
  in.program_data = get_program_length() != 0;
  in.shown = (state & panel_runtime::kShown) != 0;
  in.colour = value.colour;
  in.text = value.text;
  in.length = value.text != nullptr ? value.length : 0;
  in.first_visible = value.first_visible;
  in.limit = value.limit;
  return in;
}

constexpr std::uint8_t kNoFrameDrawn = 0x40;  // attributes byte 38: printer escape field

// The frames of shown fields drawn after this one reach into its cells where their rows or
// columns meet; what its text filled of them is drawn again.
void restore_later_frames(std::uint32_t record, const FrameRect& filled) {
  const CurrentPanel& p = panel();
  if (filled.right <= filled.left || record < p.fields) return;
  const CurrentField saved = runtime_context().field;
  std::uint32_t offset = record - p.fields;
  const std::uint32_t own_length = field_record_at(p.fields_size, offset);
  for (offset += own_length; own_length != 0;) {
    const std::uint32_t length = field_record_at(p.fields_size, offset);
    if (length == 0) break;
    offset += length;
    const FieldPlace place = current_field_place();
    const SectionPlace& attributes = place.definition.s2;
    const std::uint8_t border = get<fa::BorderType>(attributes);
    if (border == 0 || border == 'a' || (get<fa::Flags38>(attributes) & kNoFrameDrawn) != 0) continue;
    if (get<fa::ControlKind>(attributes) != field_kind::kNone) continue;
    const std::uint8_t* state = field_state_byte(get<fb::Number>(place.own.s1));
    if (state == nullptr || (*state & panel_runtime::kShown) == 0) continue;
    const std::uint8_t border_colour = get<fa::BorderColour>(attributes);
    const std::uint8_t colour = border == 'L' && border_colour != 0 ? border_colour : get<fa::ColourId>(attributes);
    const FieldCells cells = cells_of(place);
    const FrameRect kept = field_text_area(cells.row, cells.column, cells.width, cells.height, border);
    restore_frame_lines(frame_request_on_current_window(cells.row, cells.column, cells.width, cells.height,
                                                        border == 'f' ? 'F' : border, 0, colour),
                        filled, kept);
  }
  runtime_context().field = saved;
}

// A group of one field scrolled sideways is that field: the group takes the first visible
// character as its horizontal position, and its other rows follow.
void follow_with_single_field_group(std::size_t first_visible) {
  const RecordPlace group = field_repeat_group_place();
  if (group.at == 0 || get<rf::MemberCount>(group.s1) != 1 || !field_group_scrolls_horizontally()) return;
  const auto position = static_cast<std::int16_t>(std::min<std::size_t>(first_visible, 32767));
  if (get<rf::HorizontalPosition>(group.s1) == position) return;
  const CurrentField field = runtime_context().field;
  const CurrentRecord kept_group = runtime_context().repeat_group;
  const std::int16_t id = get<rf::Id>(group.s1);
  put<rf::HorizontalPosition>(group.s1, position);
  runtime_context().converse.data_area().put<converse_data::HorizontalPosition>(position);
  if (select_repeat_group(id) == 0) redraw_repeat_group(2);
  runtime_context().field = field;
  runtime_context().repeat_group = kept_group;
}

int paint_subwindow_field(const ShownValue& value) {
  if (po::ColourId::get(panel_options_part()) != kWorkPanelColour) return 0;
  return paint_entry_field(value);
}

}  // namespace

ValueRoutine value_routine_for(std::uint8_t control_kind, bool work_panel) {
  if (control_kind == field_kind::kSubWindow && work_panel) return ValueRoutine::entry_field;
  for (const KindRoutine& entry : kKindRoutines) {
    if (entry.kind == control_kind) return entry.routine;
  }
  return ValueRoutine::none;
}

int show_field_value(const ShownValue& value) {
  const FieldPlace place = current_field_place();
  if (panel().block == nullptr || !panel().has_image || place.own.at == 0) return 0;
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  const ValueRoutine routine = value_routine_for(kind, po::ColourId::get(panel_options_part()) == kWorkPanelColour);
  switch (routine) {
    case ValueRoutine::none:
      return 0;
    case ValueRoutine::entry_field:
      return kind == field_kind::kSubWindow ? paint_subwindow_field(value) : paint_entry_field(value);
    default:
      return show_control_value(routine, value);
  }
}

int show_field_text(const ShownValue& value) {
  const FieldPlace place = current_field_place();
  if (panel().block == nullptr || place.own.at == 0) return 0;
  if (get<fa::ControlKind>(place.definition.s2) != field_kind::kNone) return 0;
  follow_with_single_field_group(value.first_visible);
  return paint_entry_field(value);
}

int paint_entry_field(const ShownValue& value) {
  FieldPlace place = current_field_place();
  if (panel().block == nullptr || !panel().has_image || place.own.at == 0) return 0;
  const std::int16_t number = get<fb::Number>(place.own.s1);
  const std::uint8_t colour_before = get<fa::ColourId>(place.definition.s2);
  int kind = kProtectionNormal;
  const bool changed = update_protection_state(kind) != 0;
  place = current_field_place();
  std::uint8_t* state = field_state_byte(number);
  EntryPaintInput in = entry_paint_input(place, value, state != nullptr ? *state : 0);
  in.protection_kind = kind;
  in.protection_changed = changed;
  in.colour_before = colour_before;
  in.colour_after = get<fa::ColourId>(place.definition.s2);
  const EntryPaintPlan plan = plan_entry_paint(in);

  if (plan.erase_area) invalidate_field_area();
  if (plan.clear_shown && state != nullptr) *state = static_cast<std::uint8_t>(*state & ~panel_runtime::kShown);
  if (!plan.paint) return 0;
  const FieldCells cells = cells_of(place);
  if (plan.frame) {
    draw_field_frame(static_cast<std::uint16_t>(cells.row), static_cast<std::uint16_t>(cells.column),
                     static_cast<std::uint16_t>(cells.width), cells.height, plan.frame_letter, 0, plan.frame_colour);
  }
  if (!plan.draw_text) return 0;
  std::string text = plan.text;
  if (plan.from_program_code_page) oem_to_ansi(text.size(), text.data(), text.data());
  draw_text_pass(cells, text, plan.colour, plan.style);
  if (plan.grey_pass) draw_text_pass(cells, text, kGreyedColour, plan.style);
  if (plan.underline >= 0) {
    underline_hotkey_char(cells.row, cells.column, static_cast<std::size_t>(plan.underline), text.data(), text.size(),
                          plan.colour);
  }
  restore_later_frames(place.own.at, field_text_area(cells.row, cells.column, cells.width, cells.height, plan.style));
  return 0;
}

namespace {

// The model shows values through the converse engine.
class ConverseFieldValueDisplay final : public FieldValueDisplay {
 public:
  int show_field_value(const char* text, std::size_t length, std::size_t first_visible, std::uint8_t colour,
                       std::size_t limit, char justify) override {
    // While a clipboard copy collects, an entry field's text goes to it instead of the screen.
    if (collect_shown_field_text(text, length)) return 0;
    // The alignment word holds for this one display.
    set_text_alignment(static_cast<TextAlignment>(static_cast<std::uint8_t>(justify)));
    wdx::show_field_value(ShownValue{text, length, first_visible, colour, limit});
    set_text_alignment(0);
    return 0;
  }

  // The buffer of the running edit pass, so that a repaint or a paste shows what is typed.
  const char* edited_text(std::size_t& length) override {
    const EntryEditState& state = converse_layer_state().entry_edit;
    length = state.buffer != nullptr ? static_cast<std::size_t>(std::max(state.length, 0)) : 0;
    return state.buffer;
  }
  std::size_t edited_first_visible() override {
    const EntryEditState& state = converse_layer_state().entry_edit;
    return state.buffer != nullptr && state.first_visible != nullptr
               ? static_cast<std::size_t>(std::clamp(*state.first_visible, 0, std::max(state.length, 0)))
               : 0;
  }
};

}  // namespace

void install_field_value_display() {
  static ConverseFieldValueDisplay display;
  install<FieldValueDisplay>(display);
}

}  // namespace wdx
