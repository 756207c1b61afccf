// The loaded panel: the PanelBlock (a memory block with its own bookkeeping), the PanelImage
// inside it exactly as a library record stores it, and the PanelRuntimeArea behind the image.
// This module fixes those layouts in both image header forms, selects a panel (computing the
// current-panel offsets of the runtime context), widens old images and the program length and
// count, opens room inside a block, and checks a stored image before anything trusts it.
//
// An image: the PanelImageHeader, then eight areas, each directly behind the one before: the
// panel record, statics, fields, the field offset table, the field-order list, the tab-order
// list, repeat groups and groups. All numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/sectioned_record.h"

namespace wdx {

// PanelBlock: the memory block of one loaded panel.
namespace panel_block {
using BlockLength = LeField<std::uint32_t, 0>;  // the whole block, run-time area included
using Owner = LeField<std::int16_t, 4>;         // id of the window that loaded the panel
using Name = ByteField<6, 8>;                   // blank padded
using State = LeField<std::int16_t, 14>;
using ImageLength = LeField<std::uint32_t, 16>;  // 0 while the image is swapped out
using RuntimeSize = LeField<std::uint16_t, 20>;  // 0 until the run-time area is made
using Reserved = ByteField<22, 2>;
inline constexpr std::uint32_t kImageOffset = static_cast<std::uint32_t>(Reserved::end);
static_assert(fields_are_contiguous<BlockLength, Owner, Name, State, ImageLength, RuntimeSize, Reserved>());
static_assert(kImageOffset == 24);

inline constexpr std::int16_t kNoOwner = 0;
inline constexpr std::int16_t kInMemoryOwner = -3;
inline constexpr std::int16_t kMenuState = -1;     // the block holds a MenuBlock
inline constexpr std::int16_t kInMemoryState = -3;
}  // namespace panel_block

// The block of a panel supplied in memory: no image length, the image right behind the state.
namespace memory_panel_block {
using BlockLength = panel_block::BlockLength;
using Owner = panel_block::Owner;
using Name = panel_block::Name;
using State = panel_block::State;
inline constexpr std::uint32_t kImageOffset = static_cast<std::uint32_t>(State::end);
static_assert(kImageOffset == 16);
}  // namespace memory_panel_block

// PanelImageHeader, current form (k = 12, 28 bytes).
namespace panel_image_header {
using OldTotalLength = LeField<std::uint16_t, 0>;  // 0 in this form
using WordCount = LeField<std::uint16_t, 2>;       // k: the header is 4 + 2k bytes
using PanelRecordSize = LeField<std::uint16_t, 4>;
using StaticsSize = LeField<std::uint16_t, 6>;
using ShortFieldsSize = LeField<std::uint16_t, 8>;  // 0; non-zero: the fields area size
using OffsetTableSize = LeField<std::uint16_t, 10>;  // 4 bytes per entry
using FieldOrderSize = LeField<std::uint16_t, 12>;
using TabOrderSize = LeField<std::uint16_t, 14>;
using RepeatGroupsSize = LeField<std::uint16_t, 16>;
using GroupsSize = LeField<std::uint16_t, 18>;
using TotalLength = LeField<std::uint32_t, 20>;  // the whole image, header included
using FieldsSize = LeField<std::uint32_t, 24>;
inline constexpr std::uint32_t kSize = static_cast<std::uint32_t>(FieldsSize::end);
inline constexpr std::uint16_t kWordCount = 12;
inline constexpr std::uint32_t kTableEntrySize = 4;
static_assert(fields_are_contiguous<OldTotalLength, WordCount, PanelRecordSize, StaticsSize, ShortFieldsSize,
                                    OffsetTableSize, FieldOrderSize, TabOrderSize, RepeatGroupsSize, GroupsSize,
                                    TotalLength, FieldsSize>());
static_assert(kSize == 4 + 2 * kWordCount);
}  // namespace panel_image_header

// PanelImageHeader, old form (k = 8, 20 bytes): 16-bit total and fields size, 2-byte table entries.
namespace old_panel_image_header {
using TotalLength = LeField<std::uint16_t, 0>;
using WordCount = LeField<std::uint16_t, 2>;
using PanelRecordSize = LeField<std::uint16_t, 4>;
using StaticsSize = LeField<std::uint16_t, 6>;
using FieldsSize = LeField<std::uint16_t, 8>;
using OffsetTableSize = LeField<std::uint16_t, 10>;  // 2 bytes per entry
using FieldOrderSize = LeField<std::uint16_t, 12>;
using TabOrderSize = LeField<std::uint16_t, 14>;
using RepeatGroupsSize = LeField<std::uint16_t, 16>;
using GroupsSize = LeField<std::uint16_t, 18>;
inline constexpr std::uint32_t kSize = static_cast<std::uint32_t>(GroupsSize::end);
inline constexpr std::uint16_t kWordCount = 8;
inline constexpr std::uint32_t kTableEntrySize = 2;
static_assert(fields_are_contiguous<TotalLength, WordCount, PanelRecordSize, StaticsSize, FieldsSize,
                                    OffsetTableSize, FieldOrderSize, TabOrderSize, RepeatGroupsSize, GroupsSize>());
static_assert(kSize == 4 + 2 * kWordCount);
}  // namespace old_panel_image_header

// PanelRecord: the SectionedRecord at the start of the image. Section 1 is the fixed part,
// section 2 the options part, section 3 the texts.
namespace panel_record {
using RecordLength = LeField<std::uint16_t, 0>;
using HeaderLength = LeField<std::uint16_t, 2>;  // 18, 20, 22, 24 or 30
using FixedLength = LeField<std::uint16_t, 4>;   // 40, or 44 or 48 with the extension
using OptionsLength = LeField<std::uint16_t, 6>;  // 76
using TextsLength = LeField<std::uint16_t, 8>;
inline constexpr std::size_t kTextLengthWord = 4;  // header word of text 0's length; texts 0 to 7
inline constexpr std::size_t kTextCount = 8;
using Reserved = LeField<std::uint16_t, 26>;        // header word 12
using ExtensionMark = LeField<std::int16_t, 28>;    // header word 13: -1 with the extension
using ExtensionOffset = LeField<std::uint16_t, 30>;  // header word 14: 40
static_assert(fields_are_contiguous<RecordLength, HeaderLength, FixedLength, OptionsLength, TextsLength>());

inline constexpr std::uint16_t kShortestHeader = 18;  // texts 0 to 4 always present
inline constexpr std::uint16_t kLongHeader = 30;
inline constexpr std::uint16_t kShortFixed = 40;
inline constexpr std::uint16_t kFixedWithLength = 44;
inline constexpr std::uint16_t kFixedWithCount = 48;
inline constexpr std::uint16_t kOptionsLength = 76;
inline constexpr std::uint16_t kExtensionAt = 40;
// The header length from which text i has a length word.
inline constexpr std::uint16_t header_reaching_text(std::size_t i) {
  return static_cast<std::uint16_t>(2 * (kTextLengthWord + i) + 2);
}
static_assert(header_reaching_text(4) == kShortestHeader && header_reaching_text(7) == 24);
}  // namespace panel_record

// The panel record's fixed part (offsets within the section).
namespace panel_fixed {
using Width = LeField<std::int16_t, 0>;
using Height = LeField<std::int16_t, 2>;
using OriginRow = LeField<std::int16_t, 4>;
using OriginColumn = LeField<std::int16_t, 6>;
using FieldCount = LeField<std::int16_t, 8>;
using ProgramCount = LeField<std::int16_t, 10>;   // -1: ProgramCount32
using ProgramLength = LeField<std::int16_t, 12>;  // -1: ProgramLength32
using HelpKey = LeField<std::int16_t, 14>;
using OverrideKey = LeField<std::int16_t, 16>;
using MessageField = LeField<std::int16_t, 18>;
using TitleRows = LeField<std::int16_t, 20>;
using DefaultButton = LeField<std::int16_t, 22>;
using Reserved = LeField<std::int16_t, 24>;
using MenuRows = LeField<std::int16_t, 26>;
using TotalWidth = LeField<std::int16_t, 28>;
using TotalHeight = LeField<std::int16_t, 30>;
using MessageLength = LeField<std::int16_t, 32>;
using CellWidth = LeField<std::int16_t, 34>;
using CellHeight = LeField<std::int16_t, 36>;
using FontId = LeField<std::int16_t, 38>;
using ProgramLength32 = LeField<std::uint32_t, 40>;
using ProgramCount32 = LeField<std::uint32_t, 44>;
static_assert(fields_are_contiguous<Width, Height, OriginRow, OriginColumn, FieldCount, ProgramCount, ProgramLength,
                                    HelpKey, OverrideKey, MessageField, TitleRows, DefaultButton, Reserved, MenuRows,
                                    TotalWidth, TotalHeight, MessageLength, CellWidth, CellHeight, FontId,
                                    ProgramLength32, ProgramCount32>());
static_assert(FontId::end == panel_record::kShortFixed && ProgramCount32::end == panel_record::kFixedWithCount);
}  // namespace panel_fixed

// The panel record's options part (offsets within the section).
namespace panel_options {
using PanelName = ByteField<0, 8>;
using MenuName = ByteField<8, 8>;
using CurrentColour = LeField<std::uint8_t, 17>;
using AssumeDecimal = LeField<std::uint8_t, 23>;       // not 0: on
using FormatNumerics = LeField<std::uint8_t, 24>;      // 'n': no
using InitializeNumerics = LeField<std::uint8_t, 26>;  // 'n': no
using BackTabOverridesRequired = LeField<std::uint8_t, 27>;  // 'a', 'b' yes; 'c' no
using CellUnits = LeField<std::uint8_t, 28>;
using Flags30 = LeField<std::uint8_t, 30>;
using CellWidthDivision = LeField<std::uint8_t, 31>;
using CellHeightDivision = LeField<std::uint8_t, 32>;
using ColourId = LeField<std::uint8_t, 38>;
using DateFormat = LeField<std::uint8_t, 39>;
using HelpPanel = ByteField<40, 8>;
using TextOptions = LeField<std::uint8_t, 48>;
using ToolbarName = ByteField<57, 8>;
using MessageLineColour = LeField<std::uint8_t, 65>;  // colour id, 0 the default
using Flags66 = LeField<std::uint8_t, 66>;
using Flags67 = LeField<std::uint8_t, 67>;
using Flags68 = LeField<std::uint8_t, 68>;
using Flags69 = LeField<std::uint8_t, 69>;
using TabOptions = LeField<std::uint8_t, 70>;  // tab_flag bits of a tab page's panel
using Flags71 = LeField<std::uint8_t, 71>;
using WindowType = LeField<std::uint8_t, 74>;
using DisplayState = LeField<std::uint8_t, 75>;
static_assert(DisplayState::end == panel_record::kOptionsLength);

inline constexpr std::uint8_t kDrawWhole = 1;                   // DisplayState after load
inline constexpr std::uint8_t kRedrawShown = 2;                 // DisplayState by reload-panel
}  // namespace panel_options

// Texts of the panel record.
inline constexpr std::size_t kPanelDescriptionText = 0;
inline constexpr std::size_t kPanelTitleText = 1;
inline constexpr std::size_t kPanelMessageText = 5;
inline constexpr std::size_t kPanelHelpKeywordText = 7;

// PanelRuntimeArea: behind the image, run time only.
namespace panel_runtime {
using Size = LeField<std::uint16_t, 0>;
using Flags = LeField<std::uint8_t, 2>;  // kCursorRequestPending, kFieldsFitted
using Reserved = LeField<std::uint8_t, 3>;
inline constexpr std::size_t kPointerSlotOffset = Reserved::end;  // slot n at 4 + 8 (n - 1)
inline constexpr int kPointerSlots = 7;
inline constexpr std::size_t pointer_slot_offset(int slot) { return kPointerSlotOffset + 8 * static_cast<std::size_t>(slot - 1); }
// The two row-buffer slots of repeat groups, each word a two-entry array.
inline constexpr std::size_t kRowDataPointers = pointer_slot_offset(kPointerSlots + 1);  // 2 x u64
inline constexpr std::size_t kColourPointers = kRowDataPointers + 16;                       // 2 x u64
inline constexpr std::size_t kProtectionPointers = kColourPointers + 16;                    // 2 x u64
inline constexpr std::size_t kLoadedRowCounts = kProtectionPointers + 16;                   // 2 x u16
inline constexpr std::size_t kFirstLoadedRows = kLoadedRowCounts + 4;                       // 2 x u16
inline constexpr std::size_t kStartDataOffsets = kFirstLoadedRows + 4;                      // 2 x u32
inline constexpr std::size_t kFirstCallbacks = kStartDataOffsets + 8;                       // 2 x u32
using FieldCount = LeField<std::uint16_t, kFirstCallbacks + 8>;
using OccurrenceListLength = LeField<std::uint16_t, FieldCount::end>;
inline constexpr std::uint32_t kFixedSize = static_cast<std::uint32_t>(OccurrenceListLength::end);
static_assert(kRowDataPointers == 60 && kFixedSize == 136);
}  // namespace panel_runtime

// The field offset table entry of field n is entry n - 1: the record's offset in the fields
// area plus 1, 0 for a number without a field.

// The view of a record laid out as a panel record: a PanelRecord, or a put-panel or get-panel
// block whose return code stands in place of the record length.
struct PanelRecordView {
  std::uint8_t* base = nullptr;
  std::uint16_t header_length = 0;
  std::uint16_t fixed_length = 0;
  std::uint16_t options_length = 0;
  std::uint16_t texts_length = 0;
  std::uint8_t* fixed = nullptr;
  std::uint8_t* options = nullptr;
  std::uint8_t* texts = nullptr;
  // Length of text i, 0 where the header does not reach it.
  std::uint16_t text_length(std::size_t i) const { return record_header_word(base, panel_record::kTextLengthWord + i); }
};
PanelRecordView view_panel_record(std::uint8_t* record);

// The image length a header states: old form its u16 total, current form its u32 total.
std::uint32_t stated_image_length(const std::uint8_t* image, std::uint32_t room);

// Why a stored image of length bytes (either header form) cannot be loaded, or null: k is 8
// or at least 12; the areas lie inside the image and with the header sum to its length; the
// table entries have their form's size; the panel record fills its area and carries the
// header, fixed part and options that readers rely on; every record of the statics, fields,
// repeat-groups and groups areas holds together inside its area; every offset-table entry
// points at the start of a field record.
const char* check_panel_image(const std::uint8_t* image, std::uint32_t length);

// Makes the block current. A swapped-out block (image length 0) is made current without
// offsets. Answers 0.
int select_panel(std::uint8_t* block);
// Computes the panel record's offsets of the current image. 0.
int select_panel_record();
// The run-time area's offsets of the block (it must be the current one). 0.
int set_panel_runtime_offsets(std::uint8_t* block);

// Converts an old-form image (k < 12) to the current form; a current image is returned as it
// is. The answer is the block, which may have moved; null (the block untouched) when there is
// no memory for it.
std::uint8_t* extend_panel_header(std::uint8_t* block);

// Program length and count of the current panel (the 32-bit extension when the word is -1).
std::uint32_t get_program_length();
std::uint32_t get_program_count();
// 0, or 3 when the block could not grow for the extension.
int set_program_length(std::uint32_t value);
int set_program_count(std::uint32_t value);

// get-field-count: the entries of the current panel's tab-order list; 0 without a panel.
std::uint16_t current_tab_order_count();

// Room inside the current panel block: n zero bytes open at a block offset, the bytes
// behind it (the rest of the image and the run-time area) moving up. The block may move (the
// context follows); no length word and no offset is changed. false when it could not grow.
bool open_panel_gap(std::uint32_t position, std::uint32_t n);
// Widens a part of the current panel record by n zero bytes at the part's end: the header
// (word 0), fixed part (1), options (2) or texts (3). The part's length word, the record length,
// the image header's panel record size, the image total and the block's image length grow with
// it, and the panel is selected again. false (nothing changed) when the record would pass
// 65535 bytes or the block could not grow.
bool widen_panel_record_part(std::size_t part, std::uint32_t n);
// Raises the image total (u32 at header offset 20) and the block's image length.
void add_to_image_length(std::uint32_t n);

// Grows a block by n zero bytes at its end in one copy; the block (and the current panel, when
// it is that block) follows. false when it could not grow.
bool grow_panel_block(std::uint8_t*& block, std::uint32_t n);

// The current panel's block bytes at an offset (null when no panel is current).
std::uint8_t* panel_bytes(std::uint32_t offset);

}  // namespace wdx
