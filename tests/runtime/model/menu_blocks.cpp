/*
 * Packs menu items into the byte blocks that the menu functions take and unpacks their answers.
 * write_item and read_item mirror each other over one fixed layout of 6 + 2 + 14 = 22 bytes.
 * Whole-menu blocks keep their items from byte 40 on, where items_of looks for them, while a
 * single item's parts start at byte 14 and may have other lengths than the fixed layout.
 */
#include "tests/runtime/model/menu_blocks.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/byte_layout.h"

namespace wdx::test::menus {

Item only(std::int16_t id, std::int16_t parent) {
  Item item;
  item.id = id;
  item.parent = parent;
  return item;
}

std::string blank_padded(const std::string& text, std::size_t n) {
  std::string out = text.substr(0, n);
  out.resize(n, ' ');
  return out;
}

// Needs kItemSize writable bytes at the target. A text longer than 12 characters is cut.
void write_item(std::uint8_t* at, const Item& item) {
  put_i16le(at, item.id);
  put_i16le(at + 2, item.parent);
  put_i16le(at + 4, item.key);
  at[6] = static_cast<std::uint8_t>(item.type);
  at[7] = static_cast<std::uint8_t>(item.state);
  // The lead gets two visible letters, so a test can tell whether it was copied; read_item skips
  // them.
  at[8] = 'L';
  at[9] = 'D';
  const std::string text = blank_padded(item.text, kText);
  std::memcpy(at + 8 + kLead, text.data(), kText);
}

Item read_item(const std::uint8_t* at) {
  Item item;
  item.id = get_i16le(at);
  item.parent = get_i16le(at + 2);
  item.key = get_i16le(at + 4);
  item.type = static_cast<char>(at[6]);
  item.state = static_cast<char>(at[7]);
  item.text.assign(reinterpret_cast<const char*>(at + 8 + kLead), kText);
  while (!item.text.empty() && item.text.back() == ' ') item.text.pop_back();
  return item;
}

std::vector<std::uint8_t> menu_block_of(const std::string& name, const std::vector<Item>& items,
                                     std::uint16_t items_room, bool part_lengths) {
  // A given room replaces the computed length and must hold all the items, since the writing loop
  // does not test it.
  const std::uint16_t items_length = items_room != 0 ? items_room : static_cast<std::uint16_t>(items.size() * kItemSize);
  std::vector<std::uint8_t> block(2 + 18 + 2 + 18 + items_length, 0);
  const std::uint16_t header[9] = {18, 2, 18, items_length, kPart1, kPart2, kPart3, kLead, kText};
  // The first four words are written in any case; without part lengths the other five stay 0.
  for (std::size_t i = 0; i < 9; ++i) put_u16le(block.data() + 2 + 2 * i, part_lengths || i < 4 ? header[i] : 0);
  put_u16le(block.data() + 20, static_cast<std::uint16_t>(items.size()));
  const std::string padded = blank_padded(name, 8);
  std::memcpy(block.data() + 22, padded.data(), 8);
  for (std::size_t i = 0; i < items.size(); ++i) write_item(block.data() + 40 + i * kItemSize, items[i]);
  return block;
}

std::vector<Item> items_of(const std::vector<std::uint8_t>& block, std::size_t count) {
  std::vector<Item> items;
  // An item that would run past the block's end stops the loop, so a count larger than the block
  // is harmless.
  for (std::size_t i = 0; i < count && 40 + (i + 1) * kItemSize <= block.size(); ++i) {
    items.push_back(read_item(block.data() + 40 + i * kItemSize));
  }
  return items;
}

std::vector<std::uint8_t> item_block(const Item& item, std::uint16_t part1, std::uint16_t part2, std::uint16_t lead,
                                     std::uint16_t text) {
  const std::uint16_t part3 = static_cast<std::uint16_t>(lead + text);
  std::vector<std::uint8_t> block(2 + 12 + std::max<std::uint16_t>(part1, kPart1) + std::max<std::uint16_t>(part2, kPart2) + part3,
                                  0);
  const std::uint16_t header[6] = {12, part1, part2, part3, lead, text};
  for (std::size_t i = 0; i < 6; ++i) put_u16le(block.data() + 2 + 2 * i, header[i]);
  std::uint8_t* at = block.data() + 14;
  std::vector<std::uint8_t> full(kItemSize, 0);
  // The item is packed in the full layout first, then the front of each part is copied. Lengths 2,
  // 1, 0 and 3 give the id at 14, the type at 16 and three text characters at 17. The lead bytes
  // stay 0.
  write_item(full.data(), item);
  std::memcpy(at, full.data(), std::min<std::uint16_t>(part1, kPart1));
  std::memcpy(at + part1, full.data() + kPart1, std::min<std::uint16_t>(part2, kPart2));
  const std::string padded = blank_padded(item.text, text);
  std::memcpy(at + part1 + part2 + lead, padded.data(), text);
  block.resize(2 + 12 + part1 + part2 + part3);
  return block;
}

// Byte 30 follows the 8-byte name that starts at 22.
std::uint8_t changed_byte_of(const std::vector<std::uint8_t>& block) { return block.size() > 30 ? block[30] : 0; }

}  // namespace wdx::test::menus
