/*
 * Reads and writes font records held as raw bytes, finding each section from the lengths the
 * record itself carries. The word, style, face and handle accessors go through font_record_parts,
 * which cuts the sections at the record's own length, so a missing field reads as 0 and a write to
 * it is dropped. lay_out_font_record sets those lengths and so has to run before the fields of a
 * new record are written.
 */
#include "runtime/model/font_record.h"

#include <algorithm>
#include <cstring>

#include "runtime/model/font_cache_state.h"
#include "runtime/model/font_item.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/text/conversions.h"

namespace wdx {

namespace fi = font_item;
namespace ff = font_fixed;

// With sections of 20, 6 and 2 bytes starting at 10, 30 and 36, a record length of 33 leaves 3
// style bytes and no face. A record of length 0 has no fields at all.
FontRecordParts font_record_parts(const std::uint8_t* record) {
  FontRecordParts parts;
  const RecordSections at = record_sections(record);
  const std::uint32_t length = SectionedRecord::RecordLength::get(record);
  const auto fit = [&](std::uint32_t offset, std::uint32_t wanted) {
    // Testing the offset first keeps the unsigned subtraction from wrapping round to a huge
    // length.
    return offset >= length ? 0 : std::min(wanted, length - offset);
  };
  parts.fixed = at.section1;
  parts.fixed_length = fit(at.section1, at.length1);
  parts.style = at.section2;
  parts.style_length = fit(at.section2, at.length2);
  parts.face = at.section3;
  parts.face_length = fit(at.section3, at.length3);
  return parts;
}

std::int16_t font_record_word(const std::uint8_t* record, std::size_t offset) {
  const FontRecordParts parts = font_record_parts(record);
  return offset + 2 <= parts.fixed_length ? get_i16le(record + parts.fixed + offset) : 0;
}

void set_font_record_word(std::uint8_t* record, std::size_t offset, std::int16_t value) {
  const FontRecordParts parts = font_record_parts(record);
  if (offset + 2 <= parts.fixed_length) put_i16le(record + parts.fixed + offset, value);
}

std::uint8_t font_record_style(const std::uint8_t* record, std::size_t offset) {
  const FontRecordParts parts = font_record_parts(record);
  return offset < parts.style_length ? record[parts.style + offset] : 0;
}

void set_font_record_style(std::uint8_t* record, std::size_t offset, std::uint8_t value) {
  const FontRecordParts parts = font_record_parts(record);
  if (offset < parts.style_length) record[parts.style + offset] = value;
}

int font_record_face(const std::uint8_t* record, char (&face)[kFontFaceMax + 1]) {
  // Zeros up front terminate the name at whatever length is copied.
  std::memset(face, 0, sizeof face);
  const FontRecordParts parts = font_record_parts(record);
  const int available = static_cast<int>(std::min<std::uint32_t>(parts.face_length, kFontFaceMax));
  const int length = trimmed_length(reinterpret_cast<const char*>(record + parts.face), available);
  if (length > 0) std::memcpy(face, record + parts.face, static_cast<std::size_t>(length));
  return length;
}

// A section 1 of 10 to 19 bytes takes the low half only, a shorter one neither.
void store_record_font_handle(std::uint8_t* record, GdiHandle handle) {
  const FontRecordParts parts = font_record_parts(record);
  std::uint8_t* fixed = record + parts.fixed;
  if (parts.fixed_length >= ff::HandleLow::end) ff::HandleLow::put(fixed, static_cast<std::uint32_t>(handle));
  if (parts.fixed_length >= ff::HandleHigh::end) ff::HandleHigh::put(fixed, static_cast<std::uint32_t>(handle >> 32));
}

// 90 degrees gives 900; the product is formed in 32 bits, so no 16-bit angle overflows it.
std::int32_t font_escapement(const std::uint8_t* record) {
  const FontRecordParts parts = font_record_parts(record);
  return parts.fixed_length >= ff::Escapement::end ? font_record_word(record, ff::Escapement::offset) * 10 : 0;
}

// The size has to cover the header and the sections: the stored length comes from the sections
// alone, and the accessors rely on it later.
void lay_out_font_record(std::uint8_t* record, std::size_t size, std::uint16_t fixed, std::uint16_t style,
                         std::uint16_t face) {
  std::memset(record, 0, size);
  const std::uint16_t length = static_cast<std::uint16_t>(2 + fi::kHeaderLength + fixed + style + face);
  fi::RecordLength::put(record, length);
  fi::HeaderLength::put(record, fi::kHeaderLength);
  fi::FixedLength::put(record, fixed);
  fi::StyleLength::put(record, style);
  fi::FaceLength::put(record, face);
}

bool record_holds_stock_font(const std::uint8_t* record) { return fi::FaceLength::get(record) == kStockFaceLength; }

void mark_record_font_created(std::uint8_t* record) {
  // A second call stops here, since the face length is 2 by then.
  if (!record_holds_stock_font(record)) return;
  // Only the control-font records hold stock fonts in a fitting, and they have room for it.
  const std::uint16_t length = fi::RecordLength::get(record);
  if (length >= kControlRecordSize) return;
  // Section 3 is the last one, so it grows in place: a record of length 37 gets a zero at index 37
  // and becomes 38 long.
  record[length] = 0;
  fi::RecordLength::put(record, static_cast<std::uint16_t>(length + 1));
  fi::FaceLength::put(record, kCreatedFaceLength);
}

}  // namespace wdx
