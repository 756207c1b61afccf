// The layout of the program data record of the current panel: each field that carries data
// gets its program offset and its callback number in field order, repeat groups are laid out
// as blocks of occurrences, the members of a field group share or follow each other, and with
// the caller's name tables fields of one name share one offset and one number. The program
// length and count are stored in the panel record. The editor runs it when it saves a panel,
// the copy-book generator before it writes a panel's data description.
//
// The name tables are the caller's, of fixed sizes; this module keeps only their addresses
// (and never writes past those sizes).
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// The sizes of the caller's layout tables.
inline constexpr std::size_t kLayoutNameTableSize = 15000;  // names, each followed by a zero byte
inline constexpr std::size_t kLayoutNames = 500;            // entries of the other three tables

// Registers the tables (null names: names are not shared): the name table, per name the
// program offset plus 1 (u32), the callback number (u32) and the repeat row length (u16). 0.
int set_layout_tables(std::uint8_t* names, std::uint8_t* offsets, std::uint8_t* numbers, std::uint8_t* row_lengths);

// Lays out the data offsets from start and stores the program length. 0, or -1 when the
// running offset passed the largest signed 32-bit value.
int assign_data_offsets(std::uint32_t start);
// Gives the callback numbers from start and stores the program count. 0.
int assign_callback_numbers(std::uint32_t start);

// For the current field: 1 when its name already has an offset (the field then has it), else
// 0 after the name was given this offset. growth receives the bytes the record grew by.
int share_data_offset(std::uint32_t offset, std::uint32_t& growth);
int share_callback_number(std::uint32_t number, std::uint32_t& growth);
// n = 0: the row length stored for the current field's name; n > 0: the current repeat
// group's row length stored for the last n names of the table.
std::uint32_t repeat_row_length(std::size_t n);

}  // namespace wdx
