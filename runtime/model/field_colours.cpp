// The colour ids a field is drawn with.
//
// Decisions where the text leaves room:
// - A save mode that keeps colours in the occurrence states (bit 0x01) shows the stored colour
//   whether or not the field has an override table.
// - The stored colour lies in the first byte behind the header of the occurrence's flag item.
#include "runtime/model/field_colours.h"

#include "runtime/common/byte_layout.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

constexpr int kFlagState = 4;                 // occurrence state kind, and the field's state bit
constexpr std::size_t kStoredColourAt = 2;    // behind the flags the state answers
constexpr std::int16_t kColoursInStates = 0x01;
constexpr int kColourSlot = 2;
// Passed to occurrence_override_data so that the lookup uses the occurrence that is current.
constexpr std::int16_t kCurrentOccurrence = -1;

// A save mode of -1 reads as 0. Left as it is, -1 has every bit set: field_colour would see the
// colours-in-states bit and look for stored colours.
std::int16_t save_mode() {
  const std::int16_t mode = converse_state().save_mode;
  return mode == -1 ? std::int16_t{0} : mode;
}

// The runtime area keeps the table's 64-bit address in a pointer slot. Null comes back without a
// panel block, image or runtime area, and also when the slot itself holds 0.
const std::uint8_t* colour_table() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return nullptr;
  const std::uint64_t address =
      get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(kColourSlot));
  return reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(address));
}

// Read from the field's own base and not its master's, so that each row of a repeat group finds
// its own state.
std::int16_t own_occurrence() {
  const RuntimeContext& context = runtime_context();
  return field_base::Occurrence::get(context.panel.block + context.field.own_base);
}

std::uint8_t stored_colour() {
  const RuntimeContext& context = runtime_context();
  const std::uint8_t* state = field_state_byte(field_base::Number::get(context.panel.block + context.field.own_base));
  // The field's state bit is tested first, so a field that never stored a colour costs no state
  // lookup. The answer 0 means that nothing is stored.
  if (state == nullptr || (*state & kFlagState) == 0) return 0;
  const std::uint8_t* flags = find_occurrence_state(kFlagState, own_occurrence());
  return flags != nullptr ? flags[kStoredColourAt] : std::uint8_t{0};
}

void store_colour(std::uint8_t colour) {
  std::uint8_t* flags = find_occurrence_state(kFlagState, own_occurrence());
  if (flags == nullptr) flags = make_occurrence_state(kFlagState, own_occurrence());
  if (flags == nullptr) return;
  flags[kStoredColourAt] = colour;
  const RuntimeContext& context = runtime_context();
  // stored_colour looks at this bit before anything else; a colour written without setting it
  // would not be found again.
  if (std::uint8_t* state = field_state_byte(field_base::Number::get(context.panel.block + context.field.own_base))) {
    *state = static_cast<std::uint8_t>(*state | kFlagState);
  }
}


const std::uint8_t* panel_options_part() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.options != 0 ? panel.block + panel.options : nullptr;
}

}  // namespace

// Falls through field, panel and window in that order, taking 0 at each step as "no colour named".
// With field 0, panel 0 and window 5 the answer is 5; with no options part at either level it is
// 0.
std::int16_t font_index_of(std::uint8_t colour) {
  if (colour != 0) return colour;
  if (const std::uint8_t* options = panel_options_part()) {
    const std::uint8_t panel_colour = panel_options::ColourId::get(options);
    if (panel_colour != 0) return panel_colour;
  }
  const std::uint8_t* window_options_part = runtime_context().window.options;
  return window_options_part != nullptr ? window_options::ColourId::get(window_options_part) : 0;
}

std::int16_t get_focus_colour(std::uint8_t colour) {
  // The option wins before the panel is looked at, so it also overrides a panel that has no
  // current colour.
  const std::int16_t forced = option_cco();
  if (forced != 0) return forced;
  const std::uint8_t* options = panel_options_part();
  if (options == nullptr) return colour;
  if ((panel_options::Flags30::get(options) & panel_options::kNoCurrentColour) != 0) return 0;
  return colour != 0 ? colour : panel_options::CurrentColour::get(options);
}

// Starts from the attribute colour and lets one other source replace it. With colours in the
// states, only the stored colour counts and the override table is not read; otherwise the table
// entry of the callback number does. A 0 from either source keeps the attribute colour.
std::int16_t field_colour(int resolve) {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.field.record == 0) return 0;
  std::uint8_t colour = field_attributes::ColourId::get(context.panel.block + context.field.attributes);
  const std::int16_t mode = save_mode();
  const std::uint32_t callback = field_callback_index();
  const std::uint8_t* table = colour_table();
  if ((mode & kColoursInStates) != 0) {
    if (const std::uint8_t stored = stored_colour()) colour = stored;
  } else if (callback != 0 && table != nullptr) {
    // Callback numbers count from 1, so number 5 reads from table byte 4; number 0 means the field
    // has no entry.
    const std::uint8_t override_colour = occurrence_override_data(table + callback - 1, 'a', kCurrentOccurrence);
    if (override_colour != 0) {
      colour = override_colour;
      // Reached only with bit 0x01 clear, so a save mode of 2, for example, shows the override and
      // also records it in the occurrence state.
      if (mode != 0) store_colour(override_colour);
    }
  }
  return resolve != 0 ? font_index_of(colour) : colour;
}

std::uint8_t group_current_colour(std::uint8_t select_type, std::uint8_t current_colour) {
  constexpr std::uint8_t kDefaultGroupColour = 2;
  if (select_type != 'c' && select_type != 't' && select_type != 'h') return 0;
  return current_colour != 0 ? current_colour : kDefaultGroupColour;
}

std::uint8_t group_colour_for_field() {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.field.record == 0 || context.group.record == 0) return 0;
  const FieldPlace place = current_field_place();
  // The group id comes from the defining record, since an occurrence leaves it to its master.
  const std::int16_t group = get<field_base::GroupId>(place.definition.s1);
  const RecordPlace record = record_place(context.group.record);
  // A current group other than the field's own would lend it a foreign colour, so the ids must
  // agree. A record too short to hold a select type colours nothing.
  if (group == 0 || !record.s1.reaches(group_fixed::Id::end) || get<group_fixed::Id>(record.s1) != group ||
      !record.s2.reaches(group_attributes::SelectType::end)) {
    return 0;
  }
  return group_current_colour(get<group_attributes::SelectType>(record.s2), get<group_attributes::CurrentColour>(record.s2));
}

}  // namespace wdx
