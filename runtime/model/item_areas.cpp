// Room, sizes and record views of the item areas of the current panel image.
#include "runtime/model/item_areas.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "runtime/memory/memory_blocks.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"

namespace wdx {

namespace {

namespace pb = panel_block;
namespace ih = panel_image_header;

// Keeps the areas of the current panel's memory block consistent while bytes are inserted, removed
// or read. The block, the offsets and the sizes come from the shared runtime context, and
// positions are byte offsets from the block's start. An insertion opens zeroed room first and then
// records the larger size, and a removal closes the room before recording the smaller one.
// Recording an area size also selects the panel again so that the context follows the headers.
// Growing or shrinking can replace the block, so pointers into it must be fetched again
// afterwards, while offsets in front of the change still hold.
constexpr std::uint32_t kShortSizeLimit = 0xFFFF;
// The largest amount given back in one call, since the step is passed as a signed 16-bit number.
constexpr std::int16_t kShrinkStep = 32767;

// The end of what the block holds: bookkeeping, image and run-time area.
std::uint32_t used_end(const std::uint8_t* block) {
  const std::uint32_t used = pb::kImageOffset + pb::ImageLength::get(block) + pb::RuntimeSize::get(block);
  // Capping at the block length keeps the callers' unsigned subtraction of this result from that
  // length from wrapping.
  return std::min(used, pb::BlockLength::get(block));
}

// The 16-bit size word of an area in the image header, or null for the fields area.
std::uint32_t size_word_offset(ImageArea area) {
  switch (area) {
    case ImageArea::statics: return ih::StaticsSize::offset;
    case ImageArea::offset_table: return ih::OffsetTableSize::offset;
    case ImageArea::field_order: return ih::FieldOrderSize::offset;
    case ImageArea::tab_order: return ih::TabOrderSize::offset;
    case ImageArea::repeat_groups: return ih::RepeatGroupsSize::offset;
    case ImageArea::groups: return ih::GroupsSize::offset;
    case ImageArea::fields: break;
  }
  // Not a usable offset for the fields area: change_area_size handles that area before it asks for
  // a size word.
  return 0;
}

// Frees spare room when it has become larger than what the block holds.
void release_spare_room() {
  CurrentPanel& panel = runtime_context().panel;
  std::uint8_t* block = panel.block;
  const std::uint32_t used = used_end(block);
  std::uint32_t spare = pb::BlockLength::get(block) - used;
  // Spare room has to exceed both the used bytes and 65534 before any is freed, so small deletions
  // do not resize the block.
  if (spare <= std::max<std::uint32_t>(used, 2 * static_cast<std::uint32_t>(kShrinkStep))) return;
  // Shrinks until a quarter of the used size is left spare. With 40000 used and 100000 spare, the
  // steps are 32767, 32767 and 24466, which leaves 10000.
  while (spare > used / 4) {
    const auto step = static_cast<std::int16_t>(std::min<std::uint32_t>(spare - used / 4, kShrinkStep));
    std::uint8_t* shrunk = shrink_block(block, step);
    if (shrunk == nullptr) return;
    block = shrunk;
    // Stored after every step, so the context holds the current block even if a later step fails
    // and ends the loop.
    panel.block = shrunk;
    spare -= static_cast<std::uint32_t>(step);
  }
}

}  // namespace

std::uint32_t area_start(ImageArea area) {
  const CurrentPanel& panel = runtime_context().panel;
  switch (area) {
    case ImageArea::statics: return panel.statics;
    case ImageArea::fields: return panel.fields;
    case ImageArea::offset_table: return panel.offset_table;
    case ImageArea::field_order: return panel.field_order;
    case ImageArea::tab_order: return panel.tab_order;
    case ImageArea::repeat_groups: return panel.repeat_groups;
    case ImageArea::groups: return panel.groups;
  }
  return 0;
}

std::uint32_t area_size(ImageArea area) {
  const CurrentPanel& panel = runtime_context().panel;
  switch (area) {
    case ImageArea::statics: return panel.statics_size;
    case ImageArea::fields: return panel.fields_size;
    case ImageArea::offset_table: return panel.offset_table_size;
    case ImageArea::field_order: return panel.field_order_size;
    case ImageArea::tab_order: return panel.tab_order_size;
    case ImageArea::repeat_groups: return panel.repeat_groups_size;
    case ImageArea::groups: return panel.groups_size;
  }
  return 0;
}

// Checks the limits without changing anything. Neither change_area_size nor grow_record_part
// repeats the check, so it belongs before an insertion.
bool area_can_grow(ImageArea area, std::uint32_t n) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return false;
  const std::uint8_t* image = panel.block + pb::kImageOffset;
  // The image total, the block length and every offset of the context are 32-bit.
  const std::uint64_t total = std::uint64_t{ih::TotalLength::get(image)} + n + pb::BlockLength::get(panel.block);
  if (total > std::numeric_limits<std::int32_t>::max()) return false;
  if (area == ImageArea::fields) return true;
  // These areas have a 16-bit size word in the image header: at 65000 bytes, 535 more fit and 536
  // do not.
  return std::uint64_t{area_size(area)} + n <= kShortSizeLimit;
}

bool reserve_panel_room(std::uint32_t n) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return false;
  const std::uint32_t used = used_end(panel.block);
  const std::uint32_t spare = pb::BlockLength::get(panel.block) - used;
  if (spare >= n) return true;
  // Grows by at least half the used size so that repeated small insertions do not each enlarge the
  // block. With 1000 used, 20 spare and 100 wanted, 80 are missing but 500 are added.
  const std::uint32_t growth = std::max(n - spare, used / 2);
  std::uint8_t* block = panel.block;
  if (!grow_panel_block(block, growth)) return false;
  // The context takes the new pointer on success; after a failure it keeps the one it had.
  panel.block = block;
  return true;
}

bool open_panel_room(std::uint32_t position, std::uint32_t n) {
  const PanelRoom room{position, n};
  return open_panel_rooms(&room, 1);
}

// Positions refer to the block before any room is opened and must be in ascending order; equal
// positions are allowed. All checks and the reservation come before the first move, so a false
// result leaves the contents in place. The recorded sizes stay unchanged, and the caller must
// update them before opening more room, or the next call would take the end of the data too low.
bool open_panel_rooms(const PanelRoom* rooms, std::size_t count) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return false;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < count; ++i) total += rooms[i].n;
  if (total == 0) return true;
  const std::uint32_t used = used_end(panel.block);
  for (std::size_t i = 0; i < count; ++i) {
    if (rooms[i].position > used || (i > 0 && rooms[i].position < rooms[i - 1].position)) return false;
  }
  if (total > std::numeric_limits<std::uint32_t>::max() || !reserve_panel_room(static_cast<std::uint32_t>(total))) {
    return false;
  }
  // From the last room back: the bytes behind each room move up by the rooms up to it, so each
  // byte moves once.
  std::uint8_t* block = panel.block;
  // With 100 bytes used and rooms of 4 at 40 and 2 at 60, bytes 60 to 99 move up by 6 and bytes 40
  // to 59 by 4. The zeroed rooms are then at 40 and 64.
  auto shift = static_cast<std::uint32_t>(total);
  std::uint32_t end = used;
  for (std::size_t i = count; i-- > 0;) {
    const PanelRoom& room = rooms[i];
    std::memmove(block + room.position + shift, block + room.position, end - room.position);
    shift -= room.n;
    std::memset(block + room.position + shift, 0, room.n);
    end = room.position;
  }
  return true;
}

// The range must lie within the used bytes, otherwise nothing happens. The recorded sizes still
// count the n bytes afterwards, now zeros at the end, until the caller lowers them.
void close_panel_room(std::uint32_t position, std::uint32_t n) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || n == 0) return;
  const std::uint32_t used = used_end(panel.block);
  // Comparing n with the remainder avoids the overflow that position + n could have.
  if (position > used || n > used - position) return;
  std::uint8_t* block = panel.block;
  std::memmove(block + position, block + position + n, used - position - n);
  std::memset(block + used - n, 0, n);
}

void change_area_size(ImageArea area, std::int32_t delta) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return;
  std::uint8_t* image = panel.block + pb::kImageOffset;
  if (area == ImageArea::fields) {
    // The short fields size of the header is given up for the 32-bit one.
    ih::FieldsSize::put(image, static_cast<std::uint32_t>(static_cast<std::int64_t>(panel.fields_size) + delta));
    ih::ShortFieldsSize::put(image, 0);
  } else {
    std::uint8_t* word = image + size_word_offset(area);
    // The sum is cut to 16 bits, so a negative delta subtracts correctly, but growth past 65535
    // would wrap.
    put_u16le(word, static_cast<std::uint16_t>(get_u16le(word) + delta));
  }
  // The unsigned addition wraps for a negative delta: 1000 with a delta of -76 becomes 924.
  ih::TotalLength::put(image, static_cast<std::uint32_t>(ih::TotalLength::get(image) + static_cast<std::uint32_t>(delta)));
  pb::ImageLength::put(panel.block, static_cast<std::uint32_t>(pb::ImageLength::get(panel.block) + static_cast<std::uint32_t>(delta)));
  // Must follow the length updates, because the spare room is worked out from them, and precede
  // select_panel, which needs the final block pointer.
  if (delta < 0) release_spare_room();
  select_panel(panel.block);
}

// Field numbers start at 1, so field 1 has the first byte after the fixed part. The pointer is
// good until the block is next resized or its contents shift.
std::uint8_t* field_state_byte(std::int16_t number) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || panel.runtime_end == 0 || number < 1) return nullptr;
  std::uint8_t* area = panel.block + panel.runtime_area;
  if (number > panel_runtime::FieldCount::get(area)) return nullptr;
  return area + panel_runtime::kFixedSize + static_cast<std::uint32_t>(number - 1);
}

bool grow_field_state_bytes(std::int16_t number) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || panel.runtime_end == 0 || number < 1) return false;
  const std::uint16_t count = panel_runtime::FieldCount::get(panel.block + panel.runtime_area);
  if (number <= count) return true;
  // The state bytes take up an even size. Going from 5 fields to 6 adds no bytes and just raises
  // the count, while going from 5 to 8 adds 2.
  const std::uint32_t growth = round_up_even(static_cast<std::uint32_t>(number)) - round_up_even(count);
  const std::uint32_t size = pb::RuntimeSize::get(panel.block);
  if (size + growth > kShortSizeLimit) return false;
  if (!open_panel_room(panel.runtime_end, growth)) return false;
  // Fetched after the room is opened, which may have replaced the block.
  std::uint8_t* area = panel.block + panel.runtime_area;
  panel_runtime::FieldCount::put(area, static_cast<std::uint16_t>(number));
  panel_runtime::Size::put(area, static_cast<std::uint16_t>(panel_runtime::Size::get(area) + growth));
  pb::RuntimeSize::put(panel.block, static_cast<std::uint16_t>(size + growth));
  set_panel_runtime_offsets(panel.block);
  return true;
}

// Part 0 is the header and 1 to 3 are the sections; the new zero bytes go at the end of that part.
// The part's length word, the record length and the area size all rise by n, which keeps the walk
// from record to record intact.
void grow_record_part(ImageArea area, std::uint32_t record, std::size_t part, std::uint32_t n) {
  if (n == 0 || part > 3) return;
  const RecordPlace place = record_place(record);
  const std::uint32_t ends[4] = {place.s1.at, place.s2.at, place.s3.at, place.s3.at + place.s3.length};
  if (!open_panel_room(ends[part], n)) return;
  // The record's offset still holds because the room was opened behind its start, but the address
  // must be taken from the current block.
  std::uint8_t* at = runtime_context().panel.block + record;
  std::uint8_t* word = at + SectionedRecord::kHeaderOffset + 2 * part;
  put_u16le(word, static_cast<std::uint16_t>(get_u16le(word) + n));
  SectionedRecord::RecordLength::put(at, static_cast<std::uint16_t>(SectionedRecord::RecordLength::get(at) + n));
  change_area_size(area, static_cast<std::int32_t>(n));
}

// Gives block offsets instead of pointers, so a place survives a replaced block but not bytes
// inserted or removed in front of its sections. Offset 0 stands for no record.
RecordPlace record_place(std::uint32_t record) {
  RecordPlace place;
  const std::uint8_t* block = runtime_context().panel.block;
  if (block == nullptr || record == 0) return place;
  const RecordSections parts = record_sections(block + record);
  place.at = record;
  place.length = SectionedRecord::RecordLength::get(block + record);
  place.header_length = SectionedRecord::HeaderLength::get(block + record);
  place.s1 = SectionPlace{record + parts.section1, parts.length1};
  place.s2 = SectionPlace{record + parts.section2, parts.length2};
  place.s3 = SectionPlace{record + parts.section3, parts.length3};
  return place;
}

std::uint16_t header_word(const RecordPlace& record, std::size_t n) {
  // Word 0 is the header length itself. A 10-byte header reaches word 4, while word 5 would need
  // 12 bytes and reads as 0, which is how shorter, older records are handled.
  if (record.at == 0 || 2 * n + 2 > record.header_length) return 0;
  return get_u16le(runtime_context().panel.block + record.at + SectionedRecord::kHeaderOffset + 2 * n);
}

void put_header_word(const RecordPlace& record, std::size_t n, std::uint16_t value) {
  if (record.at == 0 || 2 * n + 2 > record.header_length) return;
  put_u16le(runtime_context().panel.block + record.at + SectionedRecord::kHeaderOffset + 2 * n, value);
}

std::uint8_t* section_bytes(const SectionPlace& section) { return runtime_context().panel.block + section.at; }

// A word beyond the section reads as 0, so a short section looks like one with zero values; the
// matching write is dropped instead of touching the bytes that follow.
std::int16_t section_word(const SectionPlace& section, std::size_t offset) {
  return section.reaches(offset + 2) ? get_i16le(section_bytes(section) + offset) : 0;
}

void put_section_word(const SectionPlace& section, std::size_t offset, std::int16_t value) {
  if (section.reaches(offset + 2)) put_i16le(section_bytes(section) + offset, value);
}

std::uint32_t section_u32(const SectionPlace& section, std::size_t offset) {
  return section.reaches(offset + 4) ? get_u32le(section_bytes(section) + offset) : 0;
}

void put_section_u32(const SectionPlace& section, std::size_t offset, std::uint32_t value) {
  if (section.reaches(offset + 4)) put_u32le(section_bytes(section) + offset, value);
}

std::uint8_t section_byte(const SectionPlace& section, std::size_t offset) {
  return section.reaches(offset + 1) ? section_bytes(section)[offset] : 0;
}

void put_section_byte(const SectionPlace& section, std::size_t offset, std::uint8_t value) {
  if (section.reaches(offset + 1)) section_bytes(section)[offset] = value;
}

std::uint32_t area_record_length(ImageArea area, std::uint32_t offset) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  return record_length_at(panel.block + area_start(area), area_size(area), offset);
}

// Takes the first word of section 1 as the id. Ids outside 1 to highest are ignored and duplicates
// mark the same entry; with 1, 2 and 4 present the result is 3.
std::int16_t lowest_free_id(ImageArea area, std::int16_t highest) {
  std::vector<bool> taken(static_cast<std::size_t>(std::max<std::int16_t>(highest, 0)) + 1, false);
  const std::uint32_t start = area_start(area);
  // The walk ends at the first length of 0, so ids behind such a record are not seen.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(area, offset)) != 0; offset += length) {
    const std::int16_t id = section_word(record_place(start + offset).s1, 0);
    if (id >= 1 && id <= highest) taken[static_cast<std::size_t>(id)] = true;
  }
  for (std::int16_t id = 1; id <= highest; ++id) {
    if (!taken[static_cast<std::size_t>(id)]) return id;
  }
  return 0;
}

}  // namespace wdx
