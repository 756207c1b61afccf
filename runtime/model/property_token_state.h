// What the long-value tokens remember: the side blocks the live tokens name, and where the
// check values go on.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "runtime/model/property_access.h"

namespace wdx {

inline constexpr std::size_t kSideBlocks = 64;

struct SideBlock {
  std::unique_ptr<std::uint8_t[]> bytes;
  std::uint32_t length = 0;
  std::uint64_t check = 0;  // 0: the place is free
  bool operator==(const SideBlock&) const = default;
};

struct TokenState {
  std::array<SideBlock, kSideBlocks> blocks;
  std::size_t next = 0;  // where the search for a place begins: the oldest block when all are used
  int remembered = -1;   // the block last decoded, released by kTokenRelease
  std::uint64_t sequence = 0;
  std::array<std::uint8_t, kLongValueTokenLength> token{};
  bool operator==(const TokenState&) const = default;
};

}  // namespace wdx
