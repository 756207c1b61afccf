// The shape of every record inside a panel image and of every font and colour item: the put
// block of the matching operation with its return code replaced by the record length. The
// block's length list is the record header; its binary, character and variable areas are the
// record's sections 1, 2 and 3, each directly behind the one before. Records of an area follow
// each other without gaps; the walk here stops at the area's end and at any record that does
// not hold together, so a stored length can never lead outside the area or round in a circle.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// Parts of records and areas are kept at even lengths.
inline std::uint32_t round_up_even(std::uint32_t n) { return n + (n & 1u); }

struct SectionedRecord {
  using RecordLength = LeField<std::uint16_t, 0>;  // this word included
  using HeaderLength = LeField<std::uint16_t, 2>;  // H, this word included
  using Section1Length = LeField<std::uint16_t, 4>;
  using Section2Length = LeField<std::uint16_t, 6>;
  using Section3Length = LeField<std::uint16_t, 8>;
  static constexpr std::size_t kHeaderOffset = HeaderLength::offset;
  // The smallest record: its length and its header length, no sections.
  static constexpr std::uint32_t kMinimumLength = HeaderLength::end;
};
static_assert(fields_are_contiguous<SectionedRecord::RecordLength, SectionedRecord::HeaderLength,
                                    SectionedRecord::Section1Length, SectionedRecord::Section2Length,
                                    SectionedRecord::Section3Length>());

// Header word n of a record (word 0 is the header length), 0 when the header does not reach it.
inline std::uint16_t record_header_word(const std::uint8_t* record, std::size_t n) {
  const std::uint32_t header = SectionedRecord::HeaderLength::get(record);
  return 2 * n + 2 <= header ? get_u16le(record + SectionedRecord::kHeaderOffset + 2 * n) : 0;
}

// Where the parts of a record lie, as offsets from the record's start.
struct RecordSections {
  std::uint32_t header = 0;    // the header-length word
  std::uint32_t section1 = 0;
  std::uint32_t section2 = 0;
  std::uint32_t section3 = 0;
  std::uint16_t length1 = 0, length2 = 0, length3 = 0;  // 0 where the header does not reach
};

inline RecordSections record_sections(const std::uint8_t* record) {
  RecordSections parts;
  parts.header = static_cast<std::uint32_t>(SectionedRecord::kHeaderOffset);
  parts.length1 = record_header_word(record, 1);
  parts.length2 = record_header_word(record, 2);
  parts.length3 = record_header_word(record, 3);
  parts.section1 = parts.header + SectionedRecord::HeaderLength::get(record);
  parts.section2 = parts.section1 + parts.length1;
  parts.section3 = parts.section2 + parts.length2;
  return parts;
}

// Pointers to a record's header (the header-length word) and its three sections.
inline void split_record_sections(std::uint8_t* record, std::uint8_t** header, std::uint8_t** section1,
                                  std::uint8_t** section2, std::uint8_t** section3) {
  const RecordSections parts = record_sections(record);
  if (header != nullptr) *header = record + parts.header;
  if (section1 != nullptr) *section1 = record + parts.section1;
  if (section2 != nullptr) *section2 = record + parts.section2;
  if (section3 != nullptr) *section3 = record + parts.section3;
}

// Why the record that begins in room bytes cannot be used, or null: its length and header
// must fit in it, the header must hold its own length word, and the sections the header
// names must lie inside the record.
inline const char* check_sectioned_record(const std::uint8_t* record, std::uint32_t room) {
  if (room < SectionedRecord::kMinimumLength) return "record shorter than its length words";
  const std::uint32_t length = SectionedRecord::RecordLength::get(record);
  const std::uint32_t header = SectionedRecord::HeaderLength::get(record);
  if (length > room) return "record reaches past its area";
  if (header < 2) return "record header does not hold its own length";
  if (length < SectionedRecord::kHeaderOffset + header) return "record shorter than its header";
  const RecordSections parts = record_sections(record);
  if (parts.section3 + parts.length3 > length) return "record sections reach past the record";
  return nullptr;
}

// The length of the sound record at an offset of an area; 0 at the area's end or at a record
// that check_sectioned_record refuses. Walking an area: offset 0, then add each answer.
inline std::uint32_t record_length_at(const std::uint8_t* area, std::uint32_t size, std::uint32_t offset) {
  if (offset >= size) return 0;
  if (check_sectioned_record(area + offset, size - offset) != nullptr) return 0;
  return SectionedRecord::RecordLength::get(area + offset);
}

}  // namespace wdx
