// The layouts of menus: the menu record as a panel library stores it, the MenuBlock that holds
// a loaded one, its items, and the blocks of the menu function codes. All little-endian.
//
// A record: u16 stored length, u16 0xFFFF (no panel record has it), u16 inner length, the
// header of nine words, section 1 (the item count), section 2 (the name and the changed
// byte) and the items, each of the same size (part 1 + part 2 + part 3), in pre-order: a
// sub-menu item is followed by its descendants before its next sibling.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/model/panel_image.h"

namespace wdx {

// MenuBlock: the memory block of a loaded menu, its prefix the PanelBlock's first 16 bytes.
namespace menu_block {
using BlockLength = panel_block::BlockLength;
using Owner = panel_block::Owner;
using Name = panel_block::Name;
using State = panel_block::State;  // panel_block::kMenuState; -3 supplied in memory
inline constexpr std::uint32_t kRecordOffset = static_cast<std::uint32_t>(State::end);
static_assert(fields_are_contiguous<BlockLength, Owner, Name, State>());
static_assert(kRecordOffset == 16);
}  // namespace menu_block

// The record's lead (offsets from the record's start).
namespace menu_record {
using StoredLength = LeField<std::uint16_t, 0>;  // the record data length
using Marker = LeField<std::uint16_t, 2>;
using InnerLength = LeField<std::uint16_t, 4>;
inline constexpr std::uint32_t kHeaderOffset = static_cast<std::uint32_t>(InnerLength::end);
inline constexpr std::uint16_t kMarker = 0xFFFF;
// What put-menu adds to the items: the lead, header and sections, and 16 zero bytes behind
// the items (counted in both lengths).
inline constexpr std::uint32_t kTrailer = 16;
static_assert(fields_are_contiguous<StoredLength, Marker, InnerLength>());
}  // namespace menu_record

// The header: nine words (offsets from the header's start).
namespace menu_header {
using HeaderLength = LeField<std::uint16_t, 0>;  // 18
using CountLength = LeField<std::uint16_t, 2>;   // section 1: 2
using NamesLength = LeField<std::uint16_t, 4>;   // section 2: 18
using ItemsLength = LeField<std::uint16_t, 6>;
using Part1Length = LeField<std::uint16_t, 8>;
using Part2Length = LeField<std::uint16_t, 10>;
using Part3Length = LeField<std::uint16_t, 12>;
using LeadLength = LeField<std::uint16_t, 14>;  // the bytes of part 3 before the text
using TextLength = LeField<std::uint16_t, 16>;  // the text: the last bytes of part 3
inline constexpr std::uint16_t kSize = static_cast<std::uint16_t>(TextLength::end);
inline constexpr std::uint16_t kCountLength = 2;
inline constexpr std::uint16_t kNamesLength = 18;
static_assert(fields_are_contiguous<HeaderLength, CountLength, NamesLength, ItemsLength, Part1Length, Part2Length,
                                    Part3Length, LeadLength, TextLength>());
static_assert(kSize == 18);
}  // namespace menu_header

namespace menu_names {  // section 2
using Name = ByteField<0, 8>;
using Changed = LeField<std::uint8_t, 8>;  // 1 whenever the runtime defines or changes the menu
}  // namespace menu_names

namespace menu_item_words {  // part 1
using CommandId = LeField<std::int16_t, 0>;
using ParentId = LeField<std::int16_t, 2>;  // 0 for the top level
using Key = LeField<std::int16_t, 4>;       // a KeyCode, 0 none
static_assert(fields_are_contiguous<CommandId, ParentId, Key>());
}  // namespace menu_item_words

namespace menu_item_letters {  // part 2
using Type = LeField<std::uint8_t, 0>;
using State = LeField<std::uint8_t, 1>;  // read without its top bit
inline constexpr std::uint8_t kSubmenu = 's';
inline constexpr std::uint8_t kSeparator = 'l';
inline constexpr std::uint8_t kListedEnding = 'o';
inline constexpr std::uint8_t kChecked = 'c';
inline constexpr std::uint8_t kGrayed = 'g';
inline constexpr std::uint8_t kStateMask = 0x7F;
}  // namespace menu_item_letters

// The menu block of put-menu and get-menu is the record with its stored length, marker and
// inner length replaced by the return code: a parameter block whose length list is the
// header (list words 1 to 3 the section lengths, 4 to 8 the part lengths).
namespace menu_request {
inline constexpr std::size_t kHeaderOffset = 2;
inline constexpr std::size_t kFirstPartWord = 4;  // list word of part 1's length
}  // namespace menu_request

// The item block of put-, get-, insert- and delete-menu-item: a parameter block whose list
// words 1 to 3 are the lengths of parts 1 to 3 (its areas), word 4 the lead of part 3 and
// word 5 the text length.
namespace menu_item_request {
inline constexpr std::size_t kLeadWord = 4;
inline constexpr std::size_t kTextWord = 5;
}  // namespace menu_item_request

// Window options byte 28 bit 0: the window's menu has items with accelerator keys.
inline constexpr std::uint8_t kMenuHasKeys = 0x01;

}  // namespace wdx
