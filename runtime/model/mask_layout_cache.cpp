/*
 * Looks an edit mask up in a hashed table in the model state before expanding it. The slot comes
 * from a 32-bit FNV-1a hash over the mask bytes and field facts, and a full comparison then
 * decides whether the entry answers. A miss expands the mask and normally overwrites the slot, so
 * masks that share one displace each other.
 */
#include "runtime/model/mask_layout_cache.h"

#include <algorithm>
#include <cstring>

#include "runtime/model/model_state.h"

namespace wdx {

namespace {

std::uint8_t packed_facts(const MaskField& field) {
  return static_cast<std::uint8_t>((field.special ? 1 : 0) | (field.multiline ? 2 : 0) | (field.separate_sign ? 4 : 0));
}

std::size_t slot_of(const char* mask, std::size_t length, const MaskField& field) {
  std::uint32_t hash = 2166136261u;
  for (std::size_t i = 0; i < length; ++i) hash = (hash ^ static_cast<std::uint8_t>(mask[i])) * 16777619u;
  hash = (hash ^ field.type ^ (static_cast<std::uint32_t>(field.date_format) << 8) ^
          (static_cast<std::uint32_t>(packed_facts(field)) << 16)) * 16777619u;
  return hash % kMaskCacheEntries;
}

// An empty entry has text length 0 and cannot match, because the caller sends lengths from 1 to 48
// only; that bound also keeps memcmp inside the entry's text.
bool matches(const MaskCacheEntry& entry, const char* mask, std::size_t length, const MaskField& field) {
  return entry.text_length == length && entry.type == field.type && entry.date_format == field.date_format &&
         entry.facts == packed_facts(field) && std::memcmp(entry.text, mask, length) == 0;
}

}  // namespace

std::size_t expand_mask_layout_cached(const MaskField& field, const char* mask, std::size_t length, char* expanded,
                                      std::size_t expanded_size, MaskLayout& layout) {
  if (mask == nullptr || length == 0 || length > kCachedMaskText) {
    return expand_mask_layout(field, mask, length, expanded, expanded_size, layout);
  }
  MaskCacheEntry& entry = model_state().edit_masks.layouts.entries[slot_of(mask, length, field)];
  if (matches(entry, mask, length, field)) {
    layout = entry.layout;
    if (expanded != nullptr) std::memcpy(expanded, entry.expanded, std::min(layout.mask_length, expanded_size));
    return layout.mask_length;
  }
  // Expanded into a full-size local buffer, so the entry receives the whole text even when the
  // caller's buffer is short or absent.
  char text[kExpandedMaskSize];
  const std::size_t out = expand_mask_layout(field, mask, length, text, sizeof text, layout);
  if (expanded != nullptr) std::memcpy(expanded, text, std::min(out, expanded_size));
  // An expansion over 160 characters does not fit; the slot then keeps its earlier entry, whose
  // key still belongs to its contents.
  if (out <= kCachedMaskExpanded) {
    entry.text_length = static_cast<std::uint8_t>(length);
    std::memcpy(entry.text, mask, length);
    entry.type = field.type;
    entry.date_format = field.date_format;
    entry.facts = packed_facts(field);
    entry.layout = layout;
    std::memcpy(entry.expanded, text, out);
  }
  return out;
}

}  // namespace wdx
