// The conversation inside a field group (converse_field_group, converse_services.h): its
// members, the moves between them by the arrow keys, the marks of auto-select and single-select
// groups, the member that takes a mnemonic, and the colouring of the members while their group
// is current. Each works on the current field, whose group is the current group.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace wdx {

// The field numbers of the members of an occurrence (0 and 1 are one plain occurrence): the
// records of the fields area from the first listed member's on, in record order, that carry the
// current group's id and the occurrence, up to the group's member count.
std::vector<std::int16_t> occurrence_members(std::int16_t occurrence);

// Unmarks every member of the current field's occurrence; the number of the last one that was
// marked, 0 none.
std::int16_t unmark_other_group_members();
// The first member of the current field's occurrence that is not display-only, left current; 0
// when none, with the starting field current again.
std::int16_t first_enterable_group_member();
// From the current field, the last field of the run of tab stops that belong to the current
// group (0 when the current field is none of them); the field after the run is left current.
std::int16_t last_field_of_group_run();
// 1 when an enterable member of the current group has the key (upper-cased) as its mnemonic:
// it becomes the pending next field, the action a move to it and the pending key a press. The
// starting field stays current. 0 otherwise.
int select_group_member_by_accelerator(std::int16_t key, std::uint16_t& action);

// The member index an arrow reaches from index among count members, forward (right, down) or
// backward, wrapping, over the members that take no entry; index itself when none does within
// count steps (-1 when count is 0).
int arrow_member_index(int index, int count, bool forward, const std::function<bool(int)>& takes_entry);
// Whether the arrows move between the members: a field-class move of a group tabbed within
// ('n' or 'a') outside repeat groups, Up and Down only (codes 3 and 4), and not on a panel
// whose cursor moves by position ('v') when the group has no border.
bool arrow_stays_in_group(std::uint16_t action, std::uint8_t tab_within, bool in_repeat_group,
                          std::uint8_t cursor_movement, std::uint8_t border_type);

// The band of a group that colours contiguously ('t', 'h'): rows in tenths, from the band's row.
struct GroupBandInput {
  std::int16_t first_height = 0;  // the first member's height in tenths, 0 one row
  std::int16_t cell_height = 16;
  bool in_repeat_group = false;
  std::int16_t row_gap = -1;      // repeat-group word 7, negative none
  bool wide_type = false;         // the repeat group's type flag bit 0
};
struct GroupBandPitch {
  std::int16_t height = 0;  // the first member's height in tenths
  std::int16_t step = 1;    // rows per occurrence step
  std::int16_t pitch = 1;
};
GroupBandPitch group_band_pitch(const GroupBandInput& input);
// The tenths a later member fills below what is covered: the rows from the band's row to its
// own, and its height (0 one row).
std::int16_t member_band_height(std::int16_t rows_below_band, std::int16_t member_height, std::int16_t cell_height,
                                std::int16_t covered);

// Puts the group colouring in the model's place (group_conversation.h).
void install_group_colouring();

}  // namespace wdx
