/*
 * Finds and makes the items of the run-time item list, and binds a slot view to the current
 * panel's run-time area. Lookup and creation share one walk that steps from item to item by the
 * stored lengths, so a wrong length word would hide each item after it. Creation can move the
 * panel block, so places are kept as offsets and turned into pointers last.
 */
#include "runtime/model/repeat_row_buffer.h"

#include <algorithm>
#include <cstring>

#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/runtime_item_list.h"

namespace wdx {

namespace {


constexpr std::uint32_t kLargestItem = 0x7FFF;  // the converse engine reads item lengths as signed
constexpr std::uint32_t kItemHeader = 4;

// The item length at an offset of the list, 0 where a walk stops (the end, or a length that is
// odd, shorter than the header or past the list).
std::uint32_t item_length_at(const std::uint8_t* items, std::uint32_t list_length, std::uint32_t offset) {
  if (offset >= list_length || list_length - offset < kItemHeader) return 0;
  const std::uint16_t length = get_u16le(items + offset);
  // The subtraction cannot wrap, because the check above has already left when offset reaches
  // list_length.
  if (length < kItemHeader || (length & 1) != 0 || length > list_length - offset) return 0;
  return length;
}

// Block offset of the item, 0 none.
std::uint32_t find_item(std::int16_t key) {
  const RuntimeItemList list = runtime_item_list();
  if (list.at == 0) return 0;
  const std::uint8_t* items = runtime_context().panel.block + list.at;
  for (std::uint32_t offset = 0, length = 0; (length = item_length_at(items, list.length, offset)) != 0;
       offset += length) {
    if (get_i16le(items + offset + 2) == key) return list.at + offset;
  }
  return 0;
}

}  // namespace

RowBufferSlot::RowBufferSlot(int slot) {
  const CurrentPanel& panel = runtime_context().panel;
  // Leaving early keeps area_ null, which is what valid() reports; the accessors do not test it.
  if ((slot != 1 && slot != 2) || panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return;
  area_ = panel.block + panel.runtime_area;
  slot_ = slot;
}

std::uint8_t* find_runtime_item(std::int16_t key) {
  const std::uint32_t at = find_item(key);
  return at != 0 ? runtime_context().panel.block + at : nullptr;
}

std::uint8_t* create_runtime_item(std::int16_t key, std::uint32_t size) {
  size = (std::max(size, kItemHeader) + 1) & ~std::uint32_t{1};
  if (size > kLargestItem || runtime_item_list().at == 0) return nullptr;
  std::uint32_t at = find_item(key);
  if (at != 0) {
    const std::uint32_t length = get_u16le(runtime_context().panel.block + at);
    if (length < size) {
      // The distance from the list start stays true when opening room moves the block or the list.
      const std::uint32_t in_list = at - runtime_item_list().at;
      if (!open_runtime_item_room(at + length, size - length)) return nullptr;
      at = runtime_item_list().at + in_list;
    }
  } else {
    const RuntimeItemList list = runtime_item_list();
    if (!open_runtime_item_room(list.at + list.length, size)) return nullptr;
    // The new item starts at the list's old length, read before the room was opened.
    at = runtime_item_list().at + list.length;
  }
  std::uint8_t* item = runtime_context().panel.block + at;
  // A longer item keeps its length, or the walk would miss the item behind it.
  const std::uint32_t length = std::max<std::uint32_t>(get_u16le(item), size);
  std::memset(item, 0, length);
  put_u16le(item, static_cast<std::uint16_t>(length));
  put_i16le(item + 2, key);
  return item;
}

}  // namespace wdx
