// A temporary file that belongs to this process alone: created under a unique name with
// exclusive access, out of other processes' reach, and gone when its slot is closed. Part
// of the file layer; the scratch file of swapped-out panel images lives in one.
#pragma once

namespace wdx {

// A new empty temporary file, open for reading and writing, entered into the file table:
// its slot, or -1 when none could be made or the table is full. Closing the slot
// (close_file_handle) deletes the file.
int create_private_temp_file();

}  // namespace wdx
