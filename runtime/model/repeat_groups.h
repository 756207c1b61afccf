// The repeat groups of the current panel: RepeatGroupRecords (repeat_group_record.h) in its
// repeat-groups area, and their occurrences, short field records that borrow everything but
// their place, data offset and tab position from their member. This module defines, reads and
// deletes repeat groups (put-repeat-group, get-repeat-group, delete-repeat-group), lays the
// occurrences out and selects a group or one of its member occurrences; drawing the frame
// belongs to the window layer. The current repeat group is part of the runtime context.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// 0 with the group current, or -1 (no repeat group is then current).
int select_repeat_group(std::int16_t id);
// The record length at an offset of the repeat-groups area (0 at its end or at a record that
// does not hold together), the record made current.
std::uint32_t next_repeat_group(std::uint32_t area_size, std::uint32_t offset);
// The lowest id from 1 to 100 that no group of the panel uses; 0 when all are used.
std::int16_t lowest_free_repeat_group_id();

// put-repeat-group: 0, or 1 for a block whose lengths do not fit a repeat-group record (a list
// shorter than 8 bytes or longer than 10, a fixed part of more than 44 bytes, a type part of
// more than 34, a member list beyond the members section), for an id outside 0 to 100, for a
// 101st group, or when the panel cannot take it.
int set_repeat_group_definition(std::uint8_t* block);
// get-repeat-group: 0, or 1 when no group has the id (the block is left as it was).
int get_repeat_group_definition(std::uint8_t* block);
// delete-repeat-group: 0, or 1 when no group has the id.
int delete_repeat_group(std::uint8_t* block);

// 0 with the first field of the current group from its first member on that is field a, field
// b or an occurrence of field b with that occurrence (exact), or at least that occurrence and
// enterable (not exact); 1 when none.
int select_repeat_field_occurrence(std::int16_t a, std::int16_t b, std::int16_t occurrence, int exact);
// The members of the current group (as many as both its count and its list allow), and the
// field number of member i, 0 beyond them.
std::uint32_t repeat_group_member_count();
std::int16_t repeat_group_member(std::uint32_t i);
// The first enterable field of the current group in record order (and in view when the window
// scrolls by rows); else its first member.
std::int16_t first_enterable_repeat_field();
// The current repeat group takes its rows from a data file (its members section holds the
// marker).
bool current_repeat_group_reads_file();
// The initial value of the current field's occurrence from the group's initial-value tables,
// or null (length 0).
const char* repeat_initial_value(std::size_t& length);
// put-field for an occurrence field while a repeat group is current; the group stays current.
int define_occurrence_field(std::uint8_t* block);

}  // namespace wdx
