// Property access by object letter: set-property and get-property read or change any bytes of
// the stored record of the current window, the current panel, a field, a static item, a group
// or a repeat group, named by section, offset and length, with an optional conversion between
// binary values and decimal or bit text. A change that alters a section's size, or that asks
// for redisplay, rebuilds the record and stores it through the object's own put operation.
//
// Texts too long for a request block are kept in side blocks of this module and stand in the
// record as a long-value token of the caller-visible format. A token names a side block by its
// place in the module's table and a check value; only a token that names a live side block
// with that check, length and first bytes is a token; any other text is plain text, wherever
// it came from (a file, a program, a released block).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

// The character area of a property request (16 characters).
namespace property_request {
using ObjectLetter = LeField<std::uint8_t, 0>;  // 'W', 'P', 'F', 'S', 'G', 'R'
using Section = LeField<std::uint8_t, 1>;       // 'L', 'N', 'C', 'V'
using TextLetter = LeField<std::uint8_t, 2>;    // 'A' the first text ...
using Offset = ByteField<3, 5>;                 // decimal digits
using Length = ByteField<8, 5>;
using Conversion = LeField<std::uint8_t, 13>;   // 'N', 'L', 'D', 'B', other: none
using Redisplay = LeField<std::uint8_t, 14>;    // 'R', 'C', other: none
using TextOperation = LeField<std::uint8_t, 15>;  // 'I', 'D', 'L', other: overwrite
inline constexpr std::size_t kSize = TextOperation::end;
static_assert(fields_are_contiguous<ObjectLetter, Section, TextLetter, Offset, Length, Conversion, Redisplay,
                                    TextOperation>());
static_assert(kSize == 16);
// A long value's length: the u32 at this byte of the length list (a list of 18 bytes or more).
inline constexpr std::size_t kLongValueLength = 14;
}  // namespace property_request

// Results.
inline constexpr int kPropertyDone = 0;
inline constexpr int kPropertyNoObject = 1;  // no such object, an unknown object or section letter
inline constexpr int kPropertyRefused = 2;   // the length list, a text the record lacks, bytes
                                             // outside the section, a record past 65535 bytes

// set-property (93): the editor's property window is asked first. get-property (121): for
// object 'P' the editor may hand out the panel settings it is editing.
int set_property(std::uint8_t* request);
int get_property(std::uint8_t* request);
// The access itself, set (true) or get.
int property_access(std::uint8_t* request, bool set);

// --- Long-value tokens ----------------------------------------------------------------------

// Token: bytes 0-99 the value's first 100 bytes (zero behind a shorter value), 100-101 "@=",
// 102-109 the u32 length as four hexadecimal pairs in memory order, 110-125 the side block's
// reference as eight hexadecimal pairs.
inline constexpr std::uint32_t kLongValueTokenLength = 126;
inline constexpr std::uint32_t kTokenPrefix = 100;

inline constexpr std::int32_t kTokenDecode = -1;   // a live token: the side block and its length
inline constexpr std::int32_t kTokenTest = -2;     // 1 for a live token
inline constexpr std::int32_t kTokenRelease = -3;  // frees the side block last decoded

// offset >= 0: the long value of `length` bytes at value + offset goes into a new side block;
// value becomes the token (in a buffer of this module) and length 126. 0, or 3 when there is
// no memory for it (nothing changed). The codes: 0 done (1 for kTokenTest on a live token),
// 1 when the text at value is no live token (value and length unchanged).
int store_variable_value(const std::uint8_t*& value, std::int32_t offset_or_code, std::uint32_t& length);
// True when the text of length bytes is a live token.
bool is_live_token(const std::uint8_t* text, std::uint32_t length);
// Frees every side block (every token becomes plain text).
void release_side_blocks();

}  // namespace wdx
