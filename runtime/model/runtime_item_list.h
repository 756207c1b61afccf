#pragma once

#include <cstdint>

namespace wdx {

// The list of run-time items of the current panel, behind its per-field state bytes: its block
// offset and length, cut to the run-time area. at 0: the panel has no run-time area.
struct RuntimeItemList {
  std::uint32_t at = 0;
  std::uint32_t length = 0;
};
RuntimeItemList runtime_item_list();

// Opens n bytes at a block offset inside the list and counts them in the list, the run-time
// area and the block. false (nothing changed) when a 16-bit size would overflow or the block
// cannot grow. The panel block may move.
bool open_runtime_item_room(std::uint32_t position, std::uint32_t n);

}  // namespace wdx
