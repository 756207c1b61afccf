// Repeat groups whose rows come from a text data file named in their definition: the one data
// file open for the whole runtime, and the visible rows of a group read from it into the
// group's row-buffer item (repeat_row_buffer.h). Only the visible rows and the file offsets of
// their lines are held; a scroll by a few rows keeps the rows still visible and reads only the
// new lines. load_virtual_rows itself is declared in repeat_data.h.
#pragma once

#include <cstdint>
#include <string>

namespace wdx {

// The data file open for the groups (one at a time). Each opening gets a new number, so that
// a group whose file was replaced by another group's sees it even when the file slot is the
// same.
struct VirtualRowsState {
  int file_slot = -1;
  std::uint32_t opening = 0;
  bool operator==(const VirtualRowsState&) const = default;
};

// Opens a rows file as a repeat group does: for shared reading along ?DIR, asking the
// application's file-request callback once when it cannot. The file slot, or -1.
int open_row_file(const std::string& name);
// Opens the data file of the current repeat group for shared reading along ?DIR (asking the
// application's file-request callback once when it cannot), closing the one open before. The
// file slot, or -1.
int open_virtual_rows_file();
// The rows of the data-file buffer item with the key, or null.
std::uint8_t* virtual_rows_data(std::int16_t key);

// The largest data-file group: its buffer item must fit the run-time item list.
bool virtual_rows_fit(std::int32_t visible_rows, std::int32_t row_length);

}  // namespace wdx
