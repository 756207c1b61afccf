// The item areas of the current panel image (statics, fields, the field offset table, the
// field-order and tab-order lists, repeat groups, groups) as the item operations change them:
// room opened and closed inside the current panel block, the size words of the areas, the
// per-field state bytes of the run-time area, and bounded views of the records in an area.
//
// A panel is built item by item, so room is opened once per item: the block keeps spare room
// behind its run-time area (it grows by half its size when the room runs out), which makes
// building a panel of n items cost time linear in n instead of one block copy per item. The
// spare room is not part of the image; the block's length counts it, the image length does not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/common/byte_layout.h"

namespace wdx {

enum class ImageArea : std::uint8_t { statics, fields, offset_table, field_order, tab_order, repeat_groups, groups };

// Where an area of the current panel starts (a block offset) and its size in bytes.
std::uint32_t area_start(ImageArea area);
std::uint32_t area_size(ImageArea area);
// Whether the area's size word can take n more bytes (the fields area has a 32-bit size, the
// other areas 16-bit ones; the image total is 32-bit).
bool area_can_grow(ImageArea area, std::uint32_t n);

// Opens n zero bytes at a block offset of the current panel; the bytes behind it, up to the
// end of the run-time area, move up. The block may move (the context follows); no size word
// changes. false when the block could not grow.
bool open_panel_room(std::uint32_t position, std::uint32_t n);
// n zero bytes to open at a block offset of the current panel.
struct PanelRoom {
  std::uint32_t position = 0;
  std::uint32_t n = 0;
};
// Opens several rooms in one pass over the bytes behind the first, as open_panel_room would one
// after the other: the positions are block offsets before any opening, in ascending order. false
// (nothing moved) when they are out of order or past the end, or the block could not grow.
bool open_panel_rooms(const PanelRoom* rooms, std::size_t count);
// Makes sure the block has n bytes of spare room, so that the next openings of n bytes in all
// cannot fail. false when it could not grow.
bool reserve_panel_room(std::uint32_t n);
// Closes n bytes at a block offset; the bytes behind them move down and the freed bytes become
// spare room.
void close_panel_room(std::uint32_t position, std::uint32_t n);
// Adds delta to an area's size word, the image total and the block's image length, and selects
// the panel again (the area offsets follow). The caller has checked area_can_grow.
void change_area_size(ImageArea area, std::int32_t delta);

// The per-field state bytes of the run-time area: the byte of a field number, null when the
// panel has no run-time area or the number has no byte.
std::uint8_t* field_state_byte(std::int16_t number);
// Grows the state bytes so that the number has one (the count becomes the number, the bytes
// are kept at an even count). false when there is no run-time area or no room.
bool grow_field_state_bytes(std::int16_t number);

// A section of a record in the current panel block.
struct SectionPlace {
  std::uint32_t at = 0;  // block offset
  std::uint16_t length = 0;
  bool reaches(std::size_t end) const { return end <= length; }
};

// A record of an area, its header and sections as its header gives them. Only records that
// record_length_at accepted are viewed, so every section lies inside the record.
struct RecordPlace {
  std::uint32_t at = 0;  // block offset; 0: none
  std::uint16_t length = 0;
  std::uint16_t header_length = 0;
  SectionPlace s1, s2, s3;
};
RecordPlace record_place(std::uint32_t record);

// Header word n of a record, 0 where its header does not reach.
std::uint16_t header_word(const RecordPlace& record, std::size_t n);
void put_header_word(const RecordPlace& record, std::size_t n, std::uint16_t value);

// Bounded reads and writes of a section: outside the section a read answers 0 and a write is
// dropped.
std::int16_t section_word(const SectionPlace& section, std::size_t offset);
void put_section_word(const SectionPlace& section, std::size_t offset, std::int16_t value);
std::uint32_t section_u32(const SectionPlace& section, std::size_t offset);
void put_section_u32(const SectionPlace& section, std::size_t offset, std::uint32_t value);
std::uint8_t section_byte(const SectionPlace& section, std::size_t offset);
void put_section_byte(const SectionPlace& section, std::size_t offset, std::uint8_t value);
std::uint8_t* section_bytes(const SectionPlace& section);
// A named field of a layout in a section, read and written only when the section holds it.
template <typename Field>
typename Field::value_type get(const SectionPlace& section) {
  if (!section.reaches(Field::end)) return 0;
  return Field::get(section_bytes(section));
}
template <typename Field>
void put(const SectionPlace& section, typename Field::value_type value) {
  if (section.reaches(Field::end)) Field::put(section_bytes(section), value);
}

// The first N bytes of a section read once, for code that reads many of its fields in a row;
// each field answers as get<> on the section does (0 when the section does not reach its end).
template <std::size_t N>
class SectionSnapshot {
 public:
  explicit SectionSnapshot(const SectionPlace& section) : length_(section.length) {
    const std::size_t taken = length_ < N ? length_ : N;
    if (taken != 0) std::memcpy(bytes_, section_bytes(section), taken);
  }
  template <typename Field>
  typename Field::value_type get() const {
    static_assert(Field::end <= N);
    return Field::end <= length_ ? Field::get(bytes_) : typename Field::value_type{};
  }

 private:
  std::uint8_t bytes_[N] = {};
  std::size_t length_;
};

// Grows a part of the record at a block offset of an area by n zero bytes at the part's end:
// the header (0) or section 1, 2 or 3; the part's length word, the record length and the
// area's sizes follow. The caller has checked that the area and the record can take it and
// reserved the room.
void grow_record_part(ImageArea area, std::uint32_t record, std::size_t part, std::uint32_t n);

// The record of an area at an offset of the area (0 at its end or at a record that does not
// hold together) and its length; walking: offset 0, then add each length.
std::uint32_t area_record_length(ImageArea area, std::uint32_t offset);

// The lowest id from 1 to highest that no record of the area carries in the first word of its
// section 1, or 0 when all are taken. Ids out of that range (a file may hold them) take none.
std::int16_t lowest_free_id(ImageArea area, std::int16_t highest);

}  // namespace wdx
