// The expanded edit masks of recent fields, so that a conversation redrawing and parsing the
// same fields over and over expands each mask once. An entry is keyed on the mask's bytes and
// the field facts the expansion reads; masks too long for an entry are expanded every time.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/edit_mask.h"

namespace wdx {

inline constexpr std::size_t kCachedMaskText = 48;     // mask bytes kept as the key
inline constexpr std::size_t kCachedMaskExpanded = 160;
inline constexpr std::size_t kMaskCacheEntries = 16;

struct MaskCacheEntry {
  std::uint8_t text_length = 0;  // 0: the entry is empty
  char text[kCachedMaskText] = {};
  std::uint8_t facts = 0;        // special, type, multi-line, date format, separate sign packed
  std::uint8_t type = 0;
  std::uint8_t date_format = 0;
  MaskLayout layout;
  char expanded[kCachedMaskExpanded] = {};
  bool operator==(const MaskCacheEntry&) const = default;
};

struct MaskLayoutCache {
  MaskCacheEntry entries[kMaskCacheEntries];
  bool operator==(const MaskLayoutCache&) const = default;
};

// expand_mask_layout for the field, answered from the cache when the same mask and facts were
// expanded before; the answers are the plain expansion's.
std::size_t expand_mask_layout_cached(const MaskField& field, const char* mask, std::size_t length, char* expanded,
                                      std::size_t expanded_size, MaskLayout& layout);

}  // namespace wdx
