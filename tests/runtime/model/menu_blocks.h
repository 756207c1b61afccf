// Menu blocks of the tests: put-menu and get-menu blocks, item blocks, and their items read
// back, all in one item layout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace wdx::test::menus {

// The item layout of the tests: part 1 six bytes (command, parent, key), part 2 two letters,
// part 3 a 2-byte lead and a 12-byte text.
inline constexpr std::uint16_t kPart1 = 6, kPart2 = 2, kLead = 2, kText = 12, kPart3 = kLead + kText;
inline constexpr std::uint16_t kItemSize = kPart1 + kPart2 + kPart3;

struct Item {
  std::int16_t id = 0, parent = 0, key = 0;
  char type = 'x', state = ' ';
  std::string text;
  bool operator==(const Item&) const = default;
};

// An item named by its command id (and parent) alone.
Item only(std::int16_t id, std::int16_t parent = 0);

std::string blank_padded(const std::string& text, std::size_t n);

void write_item(std::uint8_t* at, const Item& item);
Item read_item(const std::uint8_t* at);

// A put-menu or get-menu block: [return code][nine header words][count][names][items].
std::vector<std::uint8_t> menu_block_of(const std::string& name, const std::vector<Item>& items,
                                     std::uint16_t items_room = 0, bool part_lengths = true);
// The first count items of a get-menu answer.
std::vector<Item> items_of(const std::vector<std::uint8_t>& block, std::size_t count);
// The changed byte of a get-menu answer's names.
std::uint8_t changed_byte_of(const std::vector<std::uint8_t>& block);

// An item block: [return code][L = 12][parts 1-3][lead][text], then the parts.
std::vector<std::uint8_t> item_block(const Item& item, std::uint16_t part1 = kPart1, std::uint16_t part2 = kPart2,
                                     std::uint16_t lead = kLead, std::uint16_t text = kText);

}  // namespace wdx::test::menus
