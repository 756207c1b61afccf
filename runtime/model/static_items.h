// The static items of the current panel: StaticRecords (static_record.h) in its statics area,
// in row-then-column order. This module defines, reads, finds and deletes them (put-static,
// get-static, get-next-static, delete-static); their painting belongs to the window layer.
// The current static item is part of the runtime context.
#pragma once

#include <cstdint>

namespace wdx {

// The record length at an offset of the statics area (0 at its end or at a record that does
// not hold together), the record made current.
std::uint32_t next_static(std::uint32_t area_size, std::uint32_t offset);
// Makes the record (a block offset) the current static item.
void select_static_record(std::uint32_t record);
// The first record whose id bits equal a non-zero id, or with id 0 the first at the row and
// column; its length with it current, or 0. With a position asked for, the walk stops (0) at
// the first record after the row and column; position receives the offset in the area of the
// match, of that record, or the area's end.
std::uint32_t find_static(std::int16_t id, std::int16_t row, std::int16_t column, std::uint32_t* position);

// put-static: 0, or 1 for a block whose lengths do not fit a static record (a list shorter
// than 8 bytes or longer than 10, a fixed part of more than 12 bytes, a type part of more than
// 4, a text length beyond the text area) or when the statics area cannot take it.
int set_static_definition(std::uint8_t* block);
// get-static and get-next-static: 0, or 1 when there is no such static.
int get_static_definition(std::uint8_t* block);
// delete-static: 0, or 1 when there is no such static.
int delete_static(std::uint8_t* block);

}  // namespace wdx
