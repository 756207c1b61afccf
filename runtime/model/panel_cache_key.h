// The key of a cache built for the current panel: the panel block it was built for. A cache
// whose key is not the current block is stale; the block moving (it grows in place of being
// copied) takes its caches along.
#pragma once

#include <cstdint>

namespace wdx {

struct PanelCacheKey {
  const std::uint8_t* block = nullptr;
  bool is(const std::uint8_t* current) const { return block != nullptr && block == current; }
  bool operator==(const PanelCacheKey&) const = default;
};

}  // namespace wdx
