// The members of the current field group: their walk, their marks, the first that takes entry,
// the end of the group's run of tab stops and the member that takes a mnemonic.
#include <algorithm>
#include <cctype>

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/key_translation.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/field_groups.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace ca = converse_action;

constexpr std::uint8_t kBitmapRadio = 3;  // data type of a picture that is a radio button
// Compared with a picture's usage attribute, not its data type; a match takes the shorter path in
// redraw_bitmap_radio.
constexpr std::uint8_t kWindowedIcon = 'w';

// Gives 0 when no panel or no group is current, and the walks below take 0 as "no group" and stop
// before reading any member.
std::int16_t current_group_id() {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.group.record == 0) return 0;
  return get<group_fixed::Id>(record_place(context.group.record).s1);
}

std::int16_t own_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : std::int16_t{0};
}

// Occurrences 0 and 1 both mean the plain one, so both sides of a comparison pass through here: a
// field stored with 0 matches a caller asking for 1.
std::int16_t plain_occurrence(std::int16_t occurrence) { return occurrence == 0 ? std::int16_t{1} : occurrence; }

// Reads the current field, so a member has to be selected successfully before this is asked about
// it.
bool display_only() { return get_entry_protection() == static_cast<char>(fa::kDisplayOnly); }

// The current field, kept across a walk that selects others.
class KeptField {
 public:
  KeptField() : field_(runtime_context().field) {}
  // Restoring in the destructor covers every way out of the scope, including continue and early
  // return. The whole CurrentField is put back directly, without another select_field.
  ~KeptField() { runtime_context().field = field_; }
  KeptField(const KeptField&) = delete;
  KeptField& operator=(const KeptField&) = delete;

 private:
  CurrentField field_;
};

// A bitmap radio button shows its new mark only when drawn whole.
void redraw_bitmap_radio(const FieldPlace& place) {
  if (get<fa::Usage>(place.definition.s2) == kWindowedIcon) {
    repaint_control();
    return;
  }
  CurrentPanel& panel = runtime_context().panel;
  // The panel's display state is borrowed for one update and put back afterwards; without that,
  // later drawing on this panel would also see the draw-whole state.
  const std::uint8_t kept = panel_options::DisplayState::get(panel.block + panel.options);
  panel_options::DisplayState::put(panel.block + panel.options, panel_options::kDrawWhole);
  update_field_control();
  // The place is worked out again from the context, so the byte goes back into the block that is
  // current after the update.
  const CurrentPanel& after = runtime_context().panel;
  panel_options::DisplayState::put(after.block + after.options, kept);
}

}  // namespace

std::vector<std::int16_t> occurrence_members(std::int16_t occurrence) {
  std::vector<std::int16_t> members;
  const std::int16_t group = current_group_id();
  const std::uint32_t count = group_member_count();
  const std::uint32_t first = field_record_of(first_group_member());
  const CurrentPanel& panel = runtime_context().panel;
  // The offset below is unsigned, so a first record before the fields area would wrap to a huge
  // value; such a record gives an empty list instead.
  if (group == 0 || count == 0 || first < panel.fields) return members;
  const std::int16_t wanted = plain_occurrence(occurrence);
  // Two things end the walk: the group's member count is reached, or a record length of 0 marks
  // the end of the area. Records of other groups or occurrences may lie between members and are
  // stepped over.
  for (std::uint32_t offset = first - panel.fields, length = 0;
       members.size() < count && (length = area_record_length(ImageArea::fields, offset)) != 0; offset += length) {
    const FieldPlace place = field_place_of(panel.fields + offset);
    if (get<fb::GroupId>(place.definition.s1) != group) continue;
    if (plain_occurrence(get<fb::Occurrence>(place.own.s1)) != wanted) continue;
    members.push_back(get<fb::Number>(place.own.s1));
  }
  return members;
}

std::int16_t unmark_other_group_members() {
  const FieldPlace start = current_field_place();
  if (start.own.at == 0) return 0;
  const std::int16_t occurrence = get<fb::Occurrence>(start.own.s1);
  std::int16_t last = 0;
  const KeptField kept;
  // The list is built once, before the first select_field, so changing the current field inside
  // the loop does not disturb the walk.
  for (const std::int16_t member : occurrence_members(occurrence)) {
    if (select_field(member) != 0 || field_item_marked() == 0) continue;
    set_item_marked(0, occurrence);
    // Fetched again for each member, since select_field has moved the current field away from
    // start.
    const FieldPlace place = current_field_place();
    const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
    if (kind == field_kind::kRadioButton) set_check_state(0, "");
    if (kind == field_kind::kPicture && get<fa::DataType>(place.definition.s2) == kBitmapRadio) {
      redraw_bitmap_radio(place);
    }
    last = member;
  }
  return last;
}

std::int16_t first_enterable_group_member() {
  const FieldPlace start = current_field_place();
  if (start.own.at == 0) return 0;
  // KeptField would not do here: a member that is found must stay current, and only the failing
  // path restores the start.
  const CurrentField starting = runtime_context().field;
  for (const std::int16_t member : occurrence_members(get<fb::Occurrence>(start.own.s1))) {
    if (select_field(member) == 0 && !display_only()) return member;
  }
  runtime_context().field = starting;
  return 0;
}

std::int16_t last_field_of_group_run() {
  const std::int16_t group = current_group_id();
  // Each tab order entry is a 16-bit field number, hence half the area's size in bytes.
  const int tab_count = static_cast<int>(area_size(ImageArea::tab_order) / 2);
  // The index counts from 1, so 0 for an unlisted field becomes -1 and is refused below.
  int p = tab_order_index(own_number()) - 1;
  if (group == 0 || p < 0) return 0;
  std::int16_t last = 0;
  while (current_field_place().own.at != 0 && get<fb::GroupId>(current_field_place().definition.s1) == group) {
    last = own_number();
    // Empty slots of the list are stepped over; the walk ends with the list.
    std::int16_t next = 0;
    // With slots 5, 0, 7 and p at 0, the walk reads the empty slot 1, goes on to slot 2 and yields
    // 7.
    while (next == 0 && ++p < tab_count) {
      next = get_i16le(runtime_context().panel.block + area_start(ImageArea::tab_order) + 2 * static_cast<std::uint32_t>(p));
    }
    if (next == 0 || select_field(next) != 0) break;
  }
  return last;
}

// Answers the current field's own number when it has no group, its group cannot be found or no
// member takes entry. find_group comes first because the member search works on the current group.
std::int16_t group_member_changed() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::int16_t here = get<fb::Number>(place.own.s1);
  const std::int16_t group = get<fb::GroupId>(place.definition.s1);
  if (group == 0 || find_group(group) != 0) return here;
  const std::int16_t first = first_enterable_group_member();
  return first != 0 ? first : here;
}

int select_group_member_by_accelerator(std::int16_t key, std::uint16_t& action) {
  const std::int16_t group = current_group_id();
  // The range keeps toupper within its defined arguments and lets the result fit one byte. On each
  // return of 0 the action is left untouched.
  if (group == 0 || key <= 0 || key > 255) return 0;
  const std::uint8_t wanted = static_cast<std::uint8_t>(std::toupper(key));
  std::int16_t found = 0;
  {
    const KeptField kept;
    const std::uint32_t count = group_member_count();
    for (std::uint32_t i = 0; i < count && found == 0; ++i) {
      // Goes through the group's own member list, without the occurrence filter of
      // occurrence_members; the first match in that order wins.
      const std::int16_t member = group_member(i);
      if (select_field(member) != 0) continue;
      const std::uint8_t mnemonic = get<fa::Mnemonic>(current_field_place().definition.s2);
      if (mnemonic != 0 && std::toupper(mnemonic) == wanted && !display_only()) found = member;
    }
  }
  if (found == 0) return 0;
  ConverseWaitState& cells = converse_wait_state();
  cells.next_field = found;
  cells.key = key_events::kButtonPress;
  action = static_cast<std::uint16_t>(ca::kFieldClass | ca::kPendingField);
  return 1;
}

int arrow_member_index(int index, int count, bool forward, const std::function<bool(int)>& takes_entry) {
  if (count <= 0) return -1;
  // A current field missing from the list, or members that cannot be selected, must not keep
  // the search going: count steps reach every member once.
  int at = std::clamp(index, 0, count - 1);
  for (int step = 0; step < count; ++step) {
    // Adding count before subtracting keeps the backward step from going negative: from 0 of 3 it
    // gives (0 + 3 - 1) % 3 = 2. The starting member itself is tried last.
    at = forward ? (at + 1) % count : (at + count - 1) % count;
    if (takes_entry(at)) return at;
  }
  return index;
}

bool arrow_stays_in_group(std::uint16_t action, std::uint8_t tab_within, bool in_repeat_group,
                          std::uint8_t cursor_movement, std::uint8_t border_type) {
  if ((action & ca::kFieldClass) == 0 || in_repeat_group) return false;
  if (tab_within != 'n' && tab_within != 'a') return false;
  const std::uint8_t code = ca::code_of(action);
  if (code != ca::kUp && code != ca::kDown) return false;
  return !(cursor_movement == 'v' && border_type == 0);
}

GroupBandPitch group_band_pitch(const GroupBandInput& input) {
  // Both divisions below use this height, so 0 or a negative value becomes 1.
  const std::int16_t cell_height = std::max<std::int16_t>(input.cell_height, 1);
  GroupBandPitch band;
  band.height = input.first_height != 0 ? input.first_height : static_cast<std::int16_t>(160 / cell_height);
  band.step = input.first_height != 0 ? static_cast<std::int16_t>(input.first_height / 10)
                                      : static_cast<std::int16_t>(16 / cell_height);
  // Small heights divide down to 0 rows: a first height of 5 tenths, or a cell height of 32, still
  // steps by 1.
  band.step = std::max<std::int16_t>(band.step, 1);
  if (input.in_repeat_group && input.row_gap >= 0) {
    if (input.wide_type) {
      // With a step of 1 and a row gap of 2, the wide type gives pitch 1 and step 3, the other
      // type pitch 3 and step 1.
      band.pitch = 1;
      band.step = static_cast<std::int16_t>(band.step + input.row_gap);
    } else {
      band.pitch = static_cast<std::int16_t>(input.row_gap + 1);
    }
  } else {
    band.pitch = 1;
    // Taken off after the minimum was applied, so a one-row member ends with a step of 0 here.
    band.step = static_cast<std::int16_t>(band.step - 1);
  }
  return band;
}

std::int16_t member_band_height(std::int16_t rows_below_band, std::int16_t member_height, std::int16_t cell_height,
                                std::int16_t covered) {
  const std::int16_t own = member_height != 0 ? member_height : static_cast<std::int16_t>(160 / std::max<std::int16_t>(cell_height, 1));
  // Two rows below the band, with no height given, a cell height of 16 and 10 tenths covered: 20 +
  // 10 - 10 = 20. The result is negative when the band already reaches past the member's end.
  return static_cast<std::int16_t>(rows_below_band * 10 + own - covered);
}

}  // namespace wdx
