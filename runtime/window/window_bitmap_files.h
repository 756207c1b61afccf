// Window bitmap files (save-window-bitmap): a field whose picture a custom control draws has no
// bitmap of its own, so a printed page would lose it. Each call captures the control of the field
// named by the call before into a bitmap file; a page start turns the captured fields into
// plain pictures naming their files, and a page end deletes the files of the oldest page.
//
// File names: "H", the series letter, the page in 3 digits, the field number in 3 digits and
// ".bmp"; the series marker "H" + letter + "000000.bmp" is an empty file that keeps the letter
// from another series.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/window/custom_control_entry.h"

namespace wdx {

inline constexpr std::size_t kCaptureNameSize = 13;  // 12 characters and the NUL
inline constexpr std::int32_t kMostCaptureNumber = 999;

// A capture file (little-endian): the file header, the 40-byte info header as the window system
// fills it for the captured bitmap, a 4096-byte colour table area, then the rows bottom-up.
namespace capture_file {
using Magic = ByteField<0, 2>;  // "BM"
using FileSize = LeField<std::uint32_t, 2>;
using Reserved = LeField<std::uint32_t, 6>;
using PixelOffset = LeField<std::uint32_t, 10>;
static_assert(fields_are_contiguous<Magic, FileSize, Reserved, PixelOffset>());
inline constexpr std::uint32_t kHeaderSize = PixelOffset::end;  // 14
inline constexpr std::uint32_t kInfoSize = 40;
inline constexpr std::uint32_t kColourAreaSize = 4096;
inline constexpr std::uint32_t kPixelsAt = kHeaderSize + kInfoSize + kColourAreaSize;
static_assert(kHeaderSize == 14 && kPixelsAt == 4150);
inline constexpr std::uint32_t kLargestWrite = 32768;
}  // namespace capture_file

// The info header's words that the capture reads (offsets within it).
namespace capture_info {
using Size = LeField<std::uint32_t, 0>;
using Width = LeField<std::int32_t, 4>;
using Height = LeField<std::int32_t, 8>;
using Planes = LeField<std::uint16_t, 12>;
using BitCount = LeField<std::uint16_t, 14>;
static_assert(fields_are_contiguous<Size, Width, Height, Planes, BitCount>());
}  // namespace capture_info

// The name of a field's capture file, false (nothing written) for a page or field beyond 999 or
// below 0, or a letter outside 'A' to 'Z'.
bool capture_file_name(std::uint8_t series, std::int32_t page, std::int32_t field, char (&name)[kCaptureNameSize]);
// The marker file of a series letter.
bool series_marker_name(std::uint8_t series, char (&name)[kCaptureNameSize]);
// The first letter from 'A' to 'Z' whose marker file is not there; 0 when every one is taken.
std::uint8_t free_series_letter(const std::function<bool(const char* marker)>& exists);
// The bytes of one pixel row: whole 32-bit words.
std::uint32_t capture_row_bytes(std::int32_t width, std::uint32_t bits_per_pixel);
// The file header of a capture of image_bytes pixel bytes.
void fill_capture_file_header(std::uint8_t* header, std::uint32_t image_bytes);

// What the window system made of a control asked to paint itself: the info header with the
// colour table area (kInfoSize + kColourAreaSize bytes) and the rows.
struct ControlPicture {
  std::vector<std::uint8_t> info;
  std::vector<std::uint8_t> rows;
};
// The control (a window handle) painted by the entry into a memory bitmap like the current
// window's device, and read back in that device's format; false when nothing was painted.
bool paint_control_picture(std::uint64_t control, CustomControlEntry entry, ControlPicture& picture);

// Function code 133: mode 0 captures the pending field and makes the current one pending, 1
// (and above 3) captures it and leaves none pending, 2 starts a page, 3 ends one (1 when the
// series ended or there was none).
int save_window_bitmap(std::int16_t mode);

}  // namespace wdx
