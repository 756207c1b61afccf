// Bounded access to a font record: a font item of the fonts list, a control-font record, a
// stock-font record or the descriptor item, all of the FontItem shape (font_item.h). A word or
// byte that the record's sections do not reach reads as 0 and is not written, so a short
// record from a file or from caller memory is never read or written past its end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/graphics_objects.h"

namespace wdx {

// Where a record's sections lie (offsets from the record), cut so nothing lies past the record.
struct FontRecordParts {
  std::uint32_t fixed = 0, style = 0, face = 0;
  std::uint32_t fixed_length = 0, style_length = 0, face_length = 0;
};
FontRecordParts font_record_parts(const std::uint8_t* record);

// Section-1 words and section-2 bytes by their offsets (font_fixed, font_style).
std::int16_t font_record_word(const std::uint8_t* record, std::size_t offset);
void set_font_record_word(std::uint8_t* record, std::size_t offset, std::int16_t value);
std::uint8_t font_record_style(const std::uint8_t* record, std::size_t offset);
void set_font_record_style(std::uint8_t* record, std::size_t offset, std::uint8_t value);
// The face name without trailing blanks and zeros, cut to kFontFaceMax and zero-terminated;
// answers its length (0: none).
int font_record_face(const std::uint8_t* record, char (&face)[kFontFaceMax + 1]);
// Stores a font handle as its two halves.
void store_record_font_handle(std::uint8_t* record, GdiHandle handle);
// The escapement for a font creation in tenths of a degree (0 when section 1 is too short).
std::int32_t font_escapement(const std::uint8_t* record);

// Lays out an empty record of size bytes with an 8-byte header and the given section lengths.
void lay_out_font_record(std::uint8_t* record, std::size_t size, std::uint16_t fixed, std::uint16_t style,
                         std::uint16_t face);
// A control-font record whose section 3 is 1 byte long holds a stock font; the fitting marks
// one that it made a font for by giving it 2, so that only those fonts are deleted.
inline constexpr std::uint16_t kStockFaceLength = 1;
inline constexpr std::uint16_t kCreatedFaceLength = 2;
bool record_holds_stock_font(const std::uint8_t* record);
void mark_record_font_created(std::uint8_t* record);

}  // namespace wdx
