// The scratch file of swapped-out panel images: one image at a time, kept in a temporary
// file of this process's own (private_temp_file.h), which no other process can read or
// replace and which is gone when it is deleted or the process ends. This module owns it.
#pragma once

#include <cstdint>

#include "runtime/panelfile/os_files.h"

namespace wdx {

struct ScratchFileState {
  int slot = kNoFileSlot;  // the open temporary file, -1 when there is none
  bool operator==(const ScratchFileState&) const = default;
};
ScratchFileState& scratch_file_state();

// Replaces the scratch file by one holding the length and the bytes; false (and no scratch
// file) when it cannot be written whole.
bool write_scratch_file(const std::uint8_t* data, std::uint32_t length);

// The stored length; with a buffer of at least that many bytes (room) also the bytes. 0
// when there is no scratch file, it does not hold what was stored, or the room is short.
std::uint32_t read_scratch_file(std::uint8_t* buffer, std::uint32_t room);

void delete_scratch_file();

}  // namespace wdx
