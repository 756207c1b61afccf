// The members of a group that colours them while it is current ('c', 't', 'h'): shown in the
// group's current colour when the conversation enters it, in their own again when it leaves;
// a contiguous group ('t', 'h') fills its rectangle down to each member's last row with them.
#include "runtime/common/byte_layout.h"
#include "runtime/converse/field_groups.h"
#include "runtime/converse/panel_lookups.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_view.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/field_controls.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace gf = group_fixed;
namespace ga = group_attributes;

constexpr int kColourSlot = 2;  // the caller's override table, which would win over the lent colour

// Null when there is no panel block or its runtime end is 0, so callers test the answer before
// they read or write the eight bytes behind it.
std::uint8_t* colour_slot() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || panel.runtime_end == 0) return nullptr;
  return panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(kColourSlot);
}

// A missing window record and a height of zero or less both give the default, so the band
// arithmetic gets no height from the record that is not positive.
std::int16_t cell_height() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int16_t height = fixed != nullptr ? window_fixed::CellHeight::get(fixed) : std::int16_t{0};
  return height > 0 ? height : window_fixed::kDefaultCellHeight;
}

struct PanelOrigin {
  std::int16_t row = 0, column = 0;
};
// Reads the panel block without testing it; show_group_members returns early when the block is
// null, before this is reached.
PanelOrigin panel_origin() {
  const CurrentPanel& panel = runtime_context().panel;
  return {panel_fixed::OriginRow::get(panel.block + panel.fixed), panel_fixed::OriginColumn::get(panel.block + panel.fixed)};
}

// The rectangle a contiguous group fills, in rows of the window and tenths below its row.
struct Band {
  std::int16_t row = 0, column = 0, width = 0, first_height = 0;
  // Tenths filled so far below the row: where the next fill starts, and what it then adds its
  // height to.
  std::int16_t covered = 0;
};

// Expects the group's first member to be the current field. Occurrence 0 or 1 leaves the row
// alone; with pitch 2 and step 1, occurrence 3 moves it down 2 * 2 * 1 = 4 rows. A repeat group
// may be selected on the way, so the caller sets its own group again afterwards.
Band band_of_first_member(std::int16_t occurrence) {
  const RecordPlace group = record_place(runtime_context().group.record);
  const PanelOrigin origin = panel_origin();
  Band band;
  band.row = static_cast<std::int16_t>(get<gf::Row>(group.s1) + origin.row);
  band.column = static_cast<std::int16_t>(get<gf::Column>(group.s1) + origin.column);
  band.width = get<gf::Width>(group.s1);
  const FieldPlace first = current_field_place();
  GroupBandInput input;
  input.first_height = get<fb::Height>(first.definition.s1);
  input.cell_height = cell_height();
  const std::int16_t repeat_group = get<fb::RepeatGroupId>(first.definition.s1);
  if (repeat_group != 0 && select_repeat_group(repeat_group) == 0) {
    const RecordPlace repeat = record_place(runtime_context().repeat_group.record);
    input.in_repeat_group = true;
    input.row_gap = get<repeat_fixed::RowExtra>(repeat.s1);
    input.wide_type = (get<repeat_type::Flags>(repeat.s2) & repeat_type::kExtraInLines) != 0;
  }
  const GroupBandPitch pitch = group_band_pitch(input);
  band.first_height = pitch.height;
  if (occurrence > 1) band.row = static_cast<std::int16_t>(band.row + (occurrence - 1) * pitch.pitch * pitch.step);
  return band;
}

// A static box of the member's colour under the first member keeps that colour behind the
// group when it is left.
bool box_of_member_colour_under(std::uint8_t member_colour) {
  if (member_colour == 0) return false;
  const FieldPlace place = current_field_place();
  const PanelOrigin origin = panel_origin();
  // The lookup takes window positions, hence the origin added to the field's own row and column.
  // The static item's record is read only after a nonzero answer.
  if (find_static_at(static_cast<std::int16_t>(get<fb::Row>(place.own.s1) + origin.row),
                     static_cast<std::int16_t>(get<fb::Column>(place.own.s1) + origin.column), nullptr, nullptr) == 0) {
    return false;
  }
  const RecordPlace item = record_place(runtime_context().static_item.record);
  return get<static_type::ColourId>(item.s2) == member_colour;
}

// A member of a repeat group whose rows are not loaded is left undrawn. The current field is put
// back after the repeat group is selected, because the refresh and the control repaint work on the
// current field.
void redraw_member() {
  const std::int16_t repeat_group = get<fb::RepeatGroupId>(current_field_place().definition.s1);
  if (repeat_group != 0) {
    const CurrentField member = runtime_context().field;
    const bool unloaded = select_repeat_group(repeat_group) == 0 && repeat_rows_loaded() == -1;
    runtime_context().field = member;
    if (unloaded) return;
  }
  refresh_field();
  if (current_control_handle() != 0) repaint_control();
}

class GroupColouring final : public GroupConversation {
 public:
  int show_group_members(int mode, std::int16_t occurrence) override;
};

// Mode 1 lends the group's colour to the members and mode 0 redraws them in their own. Mode 2
// redraws no member: it clears the active occurrence and, for a contiguous group, fills the
// rectangle.
int GroupColouring::show_group_members(int mode, std::int16_t occurrence) {
  RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || !context.panel.has_image || context.group.record == 0) return 0;
  const CurrentField caller = context.field;
  const CurrentRecord group_record = context.group;
  std::uint8_t colour = mode == 1 ? group_colour_for_field() : static_cast<std::uint8_t>(font_index_of(0));
  // With no group colour there is nothing to lend, so this leaves before the active occurrence or
  // any selection changes.
  if (mode == 1 && colour == 0) return 0;
  if (select_field(first_group_member()) != 0) {
    context.field = caller;
    return 0;
  }
  if (occurrence == 1) occurrence = 0;
  RecordPlace group = record_place(group_record.record);
  const std::uint8_t select = get<ga::SelectType>(group.s2);
  // Occurrences 0 and 1 both record 1 and occurrence 3 records 3; any mode but 1 records 0,
  // meaning none is active.
  put<ga::ActiveOccurrence>(group.s2, static_cast<std::uint8_t>(mode == 1 ? (occurrence == 0 ? 1 : occurrence) : 0));
  const bool contiguous = select == 't' || select == 'h';
  Band band;
  if (contiguous) band = band_of_first_member(occurrence);
  runtime_context().group = group_record;
  const PanelOrigin origin = panel_origin();
  bool colouring = mode == 1;
  bool first = true;

  for (const std::int16_t member : occurrence_members(occurrence)) {
    if (select_field(member) != 0) continue;
    FieldPlace place = current_field_place();
    const std::uint8_t own_colour = get<fa::ColourId>(place.definition.s2);
    if (contiguous) {
      std::int16_t height = 0;
      if (first) {
        // On leaving, a box of the first member's colour turns lending on again: the fills and the
        // later members then take that colour too, not just the first.
        if (mode == 0 && box_of_member_colour_under(own_colour)) {
          colour = own_colour;
          colouring = true;
        }
        height = band.first_height;
      } else {
        const std::int16_t rows_below = static_cast<std::int16_t>(get<fb::Row>(place.own.s1) + origin.row - band.row);
        // A member on the band's own row lies in the part the first fill covered, so it adds no
        // height.
        if (rows_below != 0) {
          height = member_band_height(rows_below, get<fb::Height>(place.definition.s1), cell_height(), band.covered);
        }
      }
      if (height > 0) {
        // The fill comes before the member is redrawn, which would otherwise be painted over, and
        // starts at the covered depth, so the strips filled earlier stay untouched.
        item_display().erase_field_rect(band.row, band.covered, band.column, band.width, height, colour);
        band.covered = static_cast<std::int16_t>(band.covered + height);
      }
      runtime_context().group = group_record;
    }
    first = false;
    std::uint8_t* slot = colour_slot();
    const std::uint64_t table = slot != nullptr ? get_u64le(slot) : 0;
    if (colouring) {
      // The colour is lent through the field's definition and the override table is unhooked for
      // the time of the redraw; both old values are kept for the restore below.
      put<fa::ColourId>(place.definition.s2, colour);
      if (slot != nullptr) put_u64le(slot, 0);
    }
    if (mode != 2) redraw_member();
    // The redraw can leave another field current, so the member is selected again and its record
    // and slot are looked up anew before the own colour and the table go back.
    if (colouring && select_field(member) == 0) {
      place = current_field_place();
      put<fa::ColourId>(place.definition.s2, own_colour);
      if ((slot = colour_slot()) != nullptr) put_u64le(slot, table);
    }
    runtime_context().group = group_record;
  }
  context.field = caller;
  runtime_context().group = group_record;
  return 0;
}

}  // namespace

void install_group_colouring() {
  // Static, because the installed object must outlive this call.
  static GroupColouring colouring;
  install<GroupConversation>(colouring);
}

}  // namespace wdx
