// The scratch file: a u32 length, then that many bytes of one panel image.
#include "runtime/panelfile/scratch_file.h"

#include <algorithm>

#include "runtime/common/byte_layout.h"
#include "runtime/panelfile/panelfile_state.h"
#include "runtime/panelfile/private_temp_file.h"

namespace wdx {

namespace {

using StoredLength = LeField<std::uint32_t, 0>;
constexpr std::uint32_t kDataOffset = StoredLength::end;
constexpr std::uint32_t kPieceSize = 0xFFFF;
constexpr int kFromEnd = 2;

// The direction follows read_into: null means write from write_from. A short transfer fails at
// once, and a count of 0 succeeds without touching the file.
bool move_pieces(int slot, std::uint8_t* read_into, const std::uint8_t* write_from, std::uint32_t count) {
  for (std::uint32_t done = 0; done < count;) {
    // A call's count is 16 bits wide, so 70000 bytes move as 65535 and then 4465.
    const auto piece = static_cast<std::uint16_t>(std::min(count - done, kPieceSize));
    const std::uint16_t moved = read_into != nullptr ? read_file_handle(slot, read_into + done, piece)
                                                     : write_file_handle(slot, write_from + done, piece);
    if (moved != piece) return false;
    done += piece;
  }
  return true;
}

}  // namespace

ScratchFileState& scratch_file_state() { return panelfile_state().scratch_file; }

bool write_scratch_file(const std::uint8_t* data, std::uint32_t length) {
  // The former image goes first, so every failure below leaves no scratch file.
  delete_scratch_file();
  if (data == nullptr && length > 0) return false;
  const int slot = create_private_temp_file();
  if (slot == kNoFileSlot) return false;
  std::uint8_t stored[kDataOffset];
  StoredLength::put(stored, length);
  if (write_file_handle(slot, stored, kDataOffset) != kDataOffset || !move_pieces(slot, nullptr, data, length)) {
    close_file_handle(slot);
    return false;
  }
  // Recorded only once length and data are written whole, so a reader never finds a partial image.
  scratch_file_state().slot = slot;
  return true;
}

std::uint32_t read_scratch_file(std::uint8_t* buffer, std::uint32_t room) {
  const int slot = scratch_file_state().slot;
  if (slot == kNoFileSlot) return 0;
  std::uint8_t stored[kDataOffset];
  if (seek_file_handle(slot, 0, 0) != 0 || read_file_handle(slot, stored, kDataOffset) != kDataOffset) return 0;
  const std::uint32_t length = StoredLength::get(stored);
  // The file must hold exactly what was stored.
  if (seek_file_handle(slot, 0, kFromEnd) != static_cast<std::uint64_t>(kDataOffset) + length) return 0;
  if (buffer == nullptr) return length;
  if (room < length || seek_file_handle(slot, kDataOffset, 0) != kDataOffset) return 0;
  // A failed read may leave part of the image in buffer, and a stored length of 0 answers like a
  // failure.
  return move_pieces(slot, buffer, nullptr, length) ? length : 0;
}

void delete_scratch_file() {
  ScratchFileState& scratch = scratch_file_state();
  if (scratch.slot == kNoFileSlot) return;
  close_file_handle(scratch.slot);
  // Forgetting the slot makes a repeated call harmless; otherwise it could close another file that
  // has since taken the slot.
  scratch.slot = kNoFileSlot;
}

}  // namespace wdx
