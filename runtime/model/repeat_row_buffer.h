// The two row-buffer slots of the panel's run-time area (RepeatRowBuffer) through which a
// repeat group shows rows it does not hold in the program's occurs table: a window of rows
// the program hands over (set-repeat-data) or the visible rows read from a data file. Each
// slot's words are entries of two-entry arrays in the run-time area (panel_image.h); the items
// that go with a slot live in the run-time item list behind the per-field state bytes:
//
// Program row window item (16 bytes):
//   0  u16 item length (16)   2  i16 key   4  u32 kind (2)
//   8  u32 base row: the absolute row of the slot's relative row 0   12  u32 total rows
//
// Data-file row buffer item (visible rows v, row length rl; v x (rl + 4) + 14 bytes, even):
//   0  u16 item length   2  i16 key   4  u8 end-of-file seen   5  u8 0
//   6  u32 the data file it reads (its file slot and the opening it came from)
//   10 u32 row offsets, v + 1: where each buffered row's line starts in the file, the last the
//      offset after the last buffered row
//   then the rows, v x rl bytes
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"
#include "runtime/model/panel_image.h"

namespace wdx {

namespace row_buffer {

inline constexpr int kSlots = 2;
inline constexpr std::uint16_t kNothingLoaded = 0xFFFF;
inline constexpr std::uint32_t kHighestFirstLoaded = 16000;  // a program window's relative first row
inline constexpr std::int32_t kMostRows = 32000;            // repeat-group word 5

// The special values of the slot pointers.
inline constexpr std::uint64_t kNoPointer = 0;
inline constexpr std::uint64_t kProgramAreas = 1;  // the program's own record and callback areas
inline constexpr std::uint64_t kLayerRows = 2;     // the application converse layer's rows

// Item keys of the slots. The cursor request is the item of pseudo field -1, so slot 1's item
// under key -1 would be taken for it (and it for the slot's): the slots' keys lie below -100.
constexpr std::int16_t item_key(int slot) { return static_cast<std::int16_t>(-100 - slot); }

namespace window_item {
using Length = LeField<std::uint16_t, 0>;
using Key = LeField<std::int16_t, 2>;
using Kind = LeField<std::uint32_t, 4>;
using BaseRow = LeField<std::uint32_t, 8>;
using TotalRows = LeField<std::uint32_t, 12>;
static_assert(fields_are_contiguous<Length, Key, Kind, BaseRow, TotalRows>());
inline constexpr std::uint32_t kSize = TotalRows::end;
inline constexpr std::uint32_t kProgramKind = 2;
static_assert(kSize == 16);
}  // namespace window_item

namespace file_item {
using Length = LeField<std::uint16_t, 0>;
using Key = LeField<std::int16_t, 2>;
using EndOfFile = LeField<std::uint8_t, 4>;
using Reserved = LeField<std::uint8_t, 5>;
using DataFile = LeField<std::uint32_t, 6>;
static_assert(fields_are_contiguous<Length, Key, EndOfFile, Reserved, DataFile>());
inline constexpr std::size_t kOffsets = DataFile::end;
static_assert(kOffsets == 10);
constexpr std::size_t rows_at(std::uint32_t visible) { return kOffsets + 4 * (std::size_t{visible} + 1); }
// The item's size, computed wide: a 16-bit size wraps for large groups.
constexpr std::uint64_t size_for(std::uint32_t visible, std::uint32_t row_length) {
  return (std::uint64_t{visible} * (std::uint64_t{row_length} + 4) + 14 + 1) & ~std::uint64_t{1};
}
static_assert(rows_at(10) + 10 * 6 == size_for(10, 6));
}  // namespace file_item

}  // namespace row_buffer

// The words of one slot (1 or 2) of the current panel's run-time area.
class RowBufferSlot {
 public:
  // An invalid view (valid() false) without a run-time area or for another slot number.
  explicit RowBufferSlot(int slot);
  bool valid() const { return area_ != nullptr; }
  int number() const { return slot_; }

  std::uint64_t row_pointer() const { return get_u64le(at(panel_runtime::kRowDataPointers, 8)); }
  std::uint64_t colour_pointer() const { return get_u64le(at(panel_runtime::kColourPointers, 8)); }
  std::uint64_t protection_pointer() const { return get_u64le(at(panel_runtime::kProtectionPointers, 8)); }
  std::uint16_t loaded_count() const { return get_u16le(at(panel_runtime::kLoadedRowCounts, 2)); }
  std::uint16_t first_loaded() const { return get_u16le(at(panel_runtime::kFirstLoadedRows, 2)); }
  std::uint32_t start_offset() const { return get_u32le(at(panel_runtime::kStartDataOffsets, 4)); }
  // The first member's callback index (program rows) or the owning group (data-file rows).
  std::uint32_t first_callback() const { return get_u32le(at(panel_runtime::kFirstCallbacks, 4)); }

  void set_row_pointer(std::uint64_t v) const { put_u64le(at(panel_runtime::kRowDataPointers, 8), v); }
  void set_colour_pointer(std::uint64_t v) const { put_u64le(at(panel_runtime::kColourPointers, 8), v); }
  void set_protection_pointer(std::uint64_t v) const { put_u64le(at(panel_runtime::kProtectionPointers, 8), v); }
  void set_loaded_count(std::uint16_t v) const { put_u16le(at(panel_runtime::kLoadedRowCounts, 2), v); }
  void set_first_loaded(std::uint16_t v) const { put_u16le(at(panel_runtime::kFirstLoadedRows, 2), v); }
  void set_start_offset(std::uint32_t v) const { put_u32le(at(panel_runtime::kStartDataOffsets, 4), v); }
  void set_first_callback(std::uint32_t v) const { put_u32le(at(panel_runtime::kFirstCallbacks, 4), v); }

  // Whether a row (relative to the slot's base row) is among the loaded ones.
  bool holds_row(std::int64_t row) const {
    const std::uint16_t first = first_loaded();
    return first != row_buffer::kNothingLoaded && row >= first && row < std::int64_t{first} + loaded_count();
  }

 private:
  std::uint8_t* at(std::size_t array, std::size_t entry_size) const {
    return area_ + array + entry_size * static_cast<std::size_t>(slot_ - 1);
  }
  std::uint8_t* area_ = nullptr;
  int slot_ = 0;
};

// The run-time items of the current panel ([u16 length][i16 key][data]) in the list behind the
// per-field state bytes. The item with the key, or null.
std::uint8_t* find_runtime_item(std::int16_t key);
// The item with the key, made when missing and grown when shorter than size, cleared to zeros
// with its length and key written. null (nothing changed) when the list cannot take it. The
// panel block may move.
std::uint8_t* create_runtime_item(std::int16_t key, std::uint32_t size);

}  // namespace wdx
