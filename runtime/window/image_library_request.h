// The record the runtime hands the optional image library for each operation, in the caller's
// memory, little-endian; handles are 64-bit.
//
//   0 name (256, NUL-terminated) | 256 bitmap | 264 device context | 272 left, top, right,
//   bottom (i32; a load answers the width and height in right and bottom) | 288 two zeros |
//   296 visible width | 300 visible height | 304 palette | 312 window
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx::image_request {

using Name = ByteField<0, 256>;
using Bitmap = LeField<std::uint64_t, 256>;
using DeviceContext = LeField<std::uint64_t, 264>;
using Left = LeField<std::int32_t, 272>;
using Top = LeField<std::int32_t, 276>;
using Right = LeField<std::int32_t, 280>;
using Bottom = LeField<std::int32_t, 284>;
using Zeros = ByteField<288, 8>;
using VisibleWidth = LeField<std::int32_t, 296>;
using VisibleHeight = LeField<std::int32_t, 300>;
using Palette = LeField<std::uint64_t, 304>;
using Window = LeField<std::uint64_t, 312>;
inline constexpr std::size_t kSize = 320;
static_assert(Window::end == kSize);

// The operations of the library's entry (operation, error flag, request).
inline constexpr int kLoad = 1;
inline constexpr int kDraw = 2;
inline constexpr int kFree = 3;
inline constexpr int kDrawStretched = 4;
inline constexpr int kDrawForPrinter = 5;

// The entry's name and the library's file name, whose "???" is the product prefix.
inline constexpr const char* kEntryName = "_wdximage";
inline constexpr const char* kLibraryTemplate = "???IMA64.DLL";

using Entry = int (*)(int operation, int error_flag, std::uint8_t* request);

}  // namespace wdx::image_request
