// The stored layout of a field: a FieldRecord in the fields area of a panel image, with its
// header (the length list of put-field and get-field), its base section, its FieldAttributes
// and its nine texts, and the short occurrence record of a repeated field. Every offset of a
// field record is named here once; the readers and writers of field records use these names.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/model/flag_bits.h"

namespace wdx {

// The record header (offsets from the record's start: the record length, then header word n
// at 2 + 2n). A put-field or get-field block has the same list with its return code in place
// of the record length.
namespace field_header {
using RecordLength = LeField<std::uint16_t, 0>;
using HeaderLength = LeField<std::uint16_t, 2>;      // word 0: 24 to 30, 4 for an occurrence
using BaseLength = LeField<std::uint16_t, 4>;        // word 1: 44, 48 or 52; 20 for an occurrence
using AttributesLength = LeField<std::uint16_t, 6>;  // word 2: 74
using TextsLength = LeField<std::uint16_t, 8>;       // word 3
using ExtensionMark = LeField<std::int16_t, 28>;     // word 13: -1 with the 32-bit extension
using ExtensionOffset = LeField<std::uint16_t, 30>;  // word 14: 44
static_assert(fields_are_contiguous<RecordLength, HeaderLength, BaseLength, AttributesLength, TextsLength>());

inline constexpr std::size_t kTextLengthWord = 4;  // header word of text 0's length
inline constexpr std::size_t kTextCount = 9;       // texts 0 to 8
inline constexpr std::size_t kExtensionMarkWord = 13;
inline constexpr std::size_t kExtensionOffsetWord = 14;
static_assert(ExtensionMark::offset == 2 + 2 * kExtensionMarkWord && ExtensionOffset::offset == 2 + 2 * kExtensionOffsetWord);

inline constexpr std::uint16_t kLongHeader = 30;      // with words 13 and 14
inline constexpr std::uint16_t kOccurrenceHeader = 4;  // header and base length only
inline constexpr std::uint16_t kAttributesLength = 74;
inline constexpr std::uint16_t kExtensionAt = 44;  // word 14: the first u32 of the extension

// The header length from which header word n exists.
inline constexpr std::uint16_t header_reaching_word(std::size_t n) { return static_cast<std::uint16_t>(2 * n + 2); }
// The header length from which text i has a length word.
inline constexpr std::uint16_t header_reaching_text(std::size_t i) { return header_reaching_word(kTextLengthWord + i); }
static_assert(header_reaching_text(5) == 20 && header_reaching_text(8) == 26);
static_assert(header_reaching_word(kExtensionOffsetWord) == kLongHeader);
}  // namespace field_header

// The base section (offsets within it).
namespace field_base {
using Number = LeField<std::int16_t, 0>;           // 1 and up
using HandleLow = LeField<std::uint32_t, 2>;       // native control handle, low half (run time)
using Occurrence = LeField<std::int16_t, 6>;       // 0 or 1 plain; 2 and up an occurrence
using Master = LeField<std::int16_t, 8>;           // master field of an occurrence
using Row = LeField<std::int16_t, 10>;
using Column = LeField<std::int16_t, 12>;
using DataOffset = LeField<std::int16_t, 14>;      // -1: DataOffset32
using OrderPosition = LeField<std::int16_t, 16>;   // 1-based place in the field-order list
using TabPosition = LeField<std::int16_t, 18>;     // 1-based place in the tab order, 0 none
using Callback = LeField<std::int16_t, 20>;        // -1: Callback32
using Width = LeField<std::int16_t, 22>;           // tenths of a column
using Height = LeField<std::int16_t, 24>;          // tenths of a row, 0 one row
using MaximumLength = LeField<std::int16_t, 26>;   // -1: from the edit mask when stored
using ProgramLength = LeField<std::int16_t, 28>;
using ItemLength = LeField<std::int16_t, 30>;      // list and combo box items
using Reserved32 = LeField<std::int16_t, 32>;
using HelpKey = LeField<std::int16_t, 34>;
using Reserved36 = LeField<std::int16_t, 36>;
using GroupId = LeField<std::int16_t, 38>;
using RepeatGroupId = LeField<std::int16_t, 40>;
using FontId = LeField<std::int16_t, 42>;
using DataOffset32 = LeField<std::uint32_t, 44>;   // base section of 48 bytes or more
using Callback32 = LeField<std::uint32_t, 48>;     // base section of 52 bytes
static_assert(fields_are_contiguous<Number, HandleLow, Occurrence, Master, Row, Column, DataOffset, OrderPosition,
                                    TabPosition, Callback, Width, Height, MaximumLength, ProgramLength, ItemLength,
                                    Reserved32, HelpKey, Reserved36, GroupId, RepeatGroupId, FontId, DataOffset32,
                                    Callback32>());

inline constexpr std::uint16_t kPlainLength = 44;
inline constexpr std::uint16_t kWithOffsetLength = 48;
inline constexpr std::uint16_t kWithCallbackLength = 52;
inline constexpr std::uint16_t kOccurrenceLength = 20;  // the own words 0 to 18 of an occurrence
static_assert(FontId::end == kPlainLength && DataOffset32::end == kWithOffsetLength &&
              Callback32::end == kWithCallbackLength && TabPosition::end == kOccurrenceLength);
static_assert(DataOffset32::offset == field_header::kExtensionAt);

inline constexpr std::int16_t kWideValue = -1;          // the value is in the extension
inline constexpr std::uint32_t kWordLimit = 32768;      // values from here on need the extension
inline constexpr std::int16_t kFirstOccurrence = 2;     // occurrence records from here on
}  // namespace field_base

// FieldAttributes: the attribute section (offsets within it). Letter options are blank or 0
// for their default.
namespace field_attributes {
using Name = ByteField<0, 30>;
using DataType = LeField<std::uint8_t, 30>;        // 0, 'n', 'd', 'c', 'x'; kinds of buttons and pictures
using Protection = LeField<std::uint8_t, 31>;      // ' ', 'p', 'y', 'g', 's', 'h'
using Decimals = LeField<std::uint8_t, 32>;
using HandleHigh = LeField<std::uint32_t, 33>;     // native control handle, high half (run time)
using InitializeNumeric = LeField<std::uint8_t, 37>;
using Flags38 = LeField<std::uint8_t, 38>;
using CustomControlState = LeField<std::uint8_t, 39>;
using HelpPanel = ByteField<40, 8>;
using Flags48 = LeField<std::uint8_t, 48>;
using BorderColour = LeField<std::uint8_t, 49>;
using Anchor = LeField<std::uint8_t, 50>;
using Flags51 = LeField<std::uint8_t, 51>;
using Flags52 = LeField<std::uint8_t, 52>;
using Reserved53 = ByteField<53, 3>;
using Required = LeField<std::uint8_t, 56>;
using ProgramControl = LeField<std::uint8_t, 57>;
using Justify = LeField<std::uint8_t, 58>;         // 'l', 'r', 'c', 's'
using FillCharacter = LeField<std::uint8_t, 59>;
using Reserved60 = LeField<std::uint8_t, 60>;
using SpecialFormat = LeField<std::uint8_t, 61>;
using Case = LeField<std::uint8_t, 62>;
using ImbeddedBlanks = LeField<std::uint8_t, 63>;
using CurrentColour = LeField<std::uint8_t, 64>;
using Usage = LeField<std::uint8_t, 65>;
using CursorShow = LeField<std::uint8_t, 66>;
using BlankFirst = LeField<std::uint8_t, 67>;
using BlankIfZero = LeField<std::uint8_t, 68>;
using ControlKind = LeField<std::uint8_t, 69>;     // FieldControlKind
using ColourId = LeField<std::uint8_t, 70>;
using Mnemonic = LeField<std::uint8_t, 71>;
using BorderType = LeField<std::uint8_t, 72>;
using DataFlags = LeField<std::uint8_t, 73>;
static_assert(fields_are_contiguous<Name, DataType, Protection, Decimals, HandleHigh, InitializeNumeric, Flags38,
                                    CustomControlState, HelpPanel, Flags48, BorderColour, Anchor, Flags51, Flags52,
                                    Reserved53, Required, ProgramControl, Justify, FillCharacter, Reserved60,
                                    SpecialFormat, Case, ImbeddedBlanks, CurrentColour, Usage, CursorShow, BlankFirst,
                                    BlankIfZero, ControlKind, ColourId, Mnemonic, BorderType, DataFlags>());
static_assert(DataFlags::end == field_header::kAttributesLength);

inline constexpr std::size_t kNameLength = Name::size;

inline constexpr std::uint8_t kDisplayOnly = 'y';
inline constexpr std::uint8_t kGreyed = 'g';
inline constexpr std::uint8_t kHidden = 'h';
}  // namespace field_attributes

// FieldControlKind: the letter of attributes byte 69.
namespace field_kind {
inline constexpr std::uint8_t kNone = 0;  // a regular entry field drawn by the runtime
inline constexpr std::uint8_t kSystemEntry = 'e';
inline constexpr std::uint8_t kPushButton = 'p';
inline constexpr std::uint8_t kCheckBox = 'c';
inline constexpr std::uint8_t kRadioButton = 'r';
inline constexpr std::uint8_t kListBox = 'l';
inline constexpr std::uint8_t kComboBox = 'o';
inline constexpr std::uint8_t kVerticalBar = 'v';
inline constexpr std::uint8_t kHorizontalBar = 'h';
inline constexpr std::uint8_t kPicture = 'i';
inline constexpr std::uint8_t kSubWindow = 'w';
}  // namespace field_kind

// The texts of a field, in order.
namespace field_text {
inline constexpr std::size_t kFormat = 0;  // the edit mask
inline constexpr std::size_t kCaption = 1;
inline constexpr std::size_t kValue = 2;   // the initial value
inline constexpr std::size_t kClass = 3;   // never converted
inline constexpr std::size_t kRange = 4;
inline constexpr std::size_t kValues = 5;  // discrete values
inline constexpr std::size_t kMessage = 6;
inline constexpr std::size_t kUserData = 7;    // returned unconverted
inline constexpr std::size_t kHelpKeyword = 8;  // returned unconverted
}  // namespace field_text

// The sizes of the records put-field makes: a plain record has the long header, the widest
// base and the attributes before its texts; an occurrence record is 26 bytes.
namespace field_record {
inline constexpr std::uint32_t kPlainFixedLength = 2 + field_header::kLongHeader + field_base::kWithCallbackLength +
                                                   field_header::kAttributesLength;
inline constexpr std::uint32_t kOccurrenceLength = 2 + field_header::kOccurrenceHeader + field_base::kOccurrenceLength;
static_assert(kPlainFixedLength == 158 && kOccurrenceLength == 26);
}  // namespace field_record

}  // namespace wdx
