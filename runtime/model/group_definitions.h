// The field groups of the current panel: GroupRecords (group_record.h) in its groups area, in
// row-then-column order, and their members, the fields whose group id is the group's. This
// module defines, reads and deletes groups (put-group, get-group, get-next-group,
// delete-group), chooses free ids and links the members (their group id and their place in
// the tab order); drawing the border and title belongs to the window layer. The current group
// is part of the runtime context.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// 0 with the first group of that id current, or -1 (no group is then current).
int find_group(std::int16_t id);
// The record length at an offset of the groups area (0 at its end or at a record that does not
// hold together), the record made current.
std::uint32_t group_record_at(std::uint32_t area_size, std::uint32_t offset);
// Makes the record (a block offset) the current group.
void select_group_record(std::uint32_t record);
// The first listed member of the current group, 0 when it lists none.
std::int16_t first_group_member();
// The members the current group lists, and the field number of member i, 0 beyond them.
std::uint32_t group_member_count();
std::int16_t group_member(std::uint32_t i);
// The current group's title as stored (display code page), null with length 0 when the record
// has no title.
const char* current_group_title(std::size_t& length);
// The lowest id from 1 to 500 that no group of the panel has; 0 when all are taken.
std::int16_t lowest_free_group_id();

// put-group: 0, or 1 for a block whose lengths do not fit a group record (a list shorter than
// 8 bytes or longer than 12, a fixed part of more than 14 bytes, attributes of more than 48, a
// member list or title beyond the variable part), for id 0 when every id up to 500 is taken,
// or when the groups area cannot take it.
int set_group_definition(std::uint8_t* block);
// get-group and get-next-group: 0, or 1 when there is no such group.
int get_group_definition(std::uint8_t* block);
// delete-group: 0, or 1 when there is no such group.
int delete_group(std::uint8_t* block);

// For the current group: every member gets its group id, and the enterable members follow one
// another in the tab order.
void relink_group_members();
// Sets the group id of every existing member of the current group to 0.
void clear_group_member_links();

}  // namespace wdx
