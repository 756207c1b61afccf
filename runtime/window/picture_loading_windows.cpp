// Bitmap files made into the picture cache's bitmaps, and the palettes they are shown with on a
// palette display.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/panelfile/os_files.h"
#include "runtime/window/bmp_reader.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_control_records.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/picture_palette.h"
#include "runtime/window/picture_sources.h"
#include "runtime/window/shared_dc.h"

namespace wdx {

namespace {

constexpr std::uint16_t kReadPiece = 32768;
constexpr std::uint8_t kDrawnFrame = 'd';

// A palette of 256 entries from colours picked by the caller.
template <typename ColourOf>
HPALETTE make_palette(ColourOf colour_of) {
  // LOGPALETTE declares room for a single entry, so this struct repeats its two leading words and
  // makes room for all 256; the order of its members must stay as it is for the cast below to
  // hold.
  struct {
    WORD version;
    WORD entries;
    PALETTEENTRY colours[kPaletteEntries];
  } logical{0x300, kPaletteEntries, {}};
  for (int i = 0; i < kPaletteEntries; ++i) {
    const PaletteColour c = colour_of(i);
    logical.colours[i] = PALETTEENTRY{c.red, c.green, c.blue, 0};
  }
  return CreatePalette(reinterpret_cast<const LOGPALETTE*>(&logical));
}

// Made on the first call and kept in the cache, so later calls return the same handle whatever dc
// they pass, with the system colours as they were then. If creation fails the cache stays 0 and
// the next call tries again.
HPALETTE shared_palette(HDC dc) {
  PictureCacheState& cache = picture_cache();
  if (cache.shared_palette == 0) {
    PALETTEENTRY system[kSystemPaletteEntries]{};
    GetSystemPaletteEntries(dc, 0, kSystemPaletteEntries, system);
    std::array<PaletteColour, kSystemPaletteEntries> first{};
    for (int i = 0; i < kSystemPaletteEntries; ++i) first[i] = {system[i].peRed, system[i].peGreen, system[i].peBlue};
    const auto colours = shared_palette_colours(first);
    cache.shared_palette = reinterpret_cast<std::uintptr_t>(make_palette([&](int i) { return colours[i]; }));
  }
  return reinterpret_cast<HPALETTE>(cache.shared_palette);
}

// 1 when a palette applies: the bitmap's own (kinds other than 0 with 8 bits), else the shared one.
int make_picture_palette(std::uint8_t kind, const BmpLayout& layout, PictureSlot& slot, HDC dc) {
  if (!palette_display(picture_cache().device_colours)) return 0;
  if (kind != 0 && layout.bit_count == 8) {
    HPALETTE own = make_palette([&](int i) {
      // Colour table entries hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7:
      // 0x336699 gives 0x33, 0x66, 0x99.
      const std::uint32_t c = layout.colours[static_cast<std::size_t>(i)];
      return PaletteColour{static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8),
                           static_cast<std::uint8_t>(c)};
    });
    // The slot owns this palette until delete_picture_objects. The result is 1 even when creation
    // failed, which is why the caller tests slot.palette as well.
    slot.palette = reinterpret_cast<std::uintptr_t>(own);
    return 1;
  }
  shared_palette(dc);
  return 1;
}

// The whole file read in pieces, as much as its size field and its real length allow; empty
// when it is no bitmap file or claims what it does not hold.
std::vector<std::uint8_t> read_bitmap_file(int file) {
  std::vector<std::uint8_t> bytes(bmp_file_header::kSize);
  if (read_file_handle(file, bytes.data(), static_cast<std::uint16_t>(bytes.size())) != bytes.size()) return {};
  if (bytes[0] != 'B' || bytes[1] != 'M') return {};
  // Seeking to the end yields the real length, against which the header's claim is checked; the
  // second seek returns to just behind the header already read.
  const std::uint32_t end = seek_file_handle(file, 0, 2);
  if (end == 0xFFFFFFFF || seek_file_handle(file, bmp_file_header::kSize, 0) != bmp_file_header::kSize) return {};
  const std::size_t wanted = bmp_bytes_to_read(bytes.data(), end);
  if (wanted == 0) return {};
  bytes.resize(wanted);
  // The read call takes a 16-bit count, hence the pieces: 70000 remaining bytes are asked for as
  // 32768, 32768 and 4464. A short read only moves on by what came, while a read of nothing before
  // the wanted end refuses the file.
  for (std::size_t at = bmp_file_header::kSize; at < wanted;) {
    const auto piece = static_cast<std::uint16_t>(std::min<std::size_t>(kReadPiece, wanted - at));
    const std::uint16_t got = read_file_handle(file, bytes.data() + at, piece);
    if (got == 0) return {};
    at += got;
  }
  return bytes;
}

// The header and colour table GDI is given: made here from what was checked, never the file's.
struct CheckedBitmapInfo {
  BITMAPINFOHEADER header;
  // Holds the three channel masks instead of colours when the header says BI_BITFIELDS, since GDI
  // looks for them directly behind the header.
  RGBQUAD colours[256];
};

void fill_bitmap_info(const BmpLayout& layout, CheckedBitmapInfo& info) {
  std::memset(&info, 0, sizeof info);
  info.header.biSize = sizeof info.header;
  info.header.biWidth = layout.width;
  // Passed on with its sign, because GDI reads a negative height as rows stored top-down; the slot
  // is given rows() instead.
  info.header.biHeight = layout.height;
  info.header.biPlanes = 1;
  info.header.biBitCount = layout.bit_count;
  info.header.biCompression = layout.compression == bmp_info_header::kBitFields ? BI_BITFIELDS : BI_RGB;
  if (layout.compression == bmp_info_header::kBitFields) {
    std::memcpy(info.colours, layout.masks.data(), sizeof(std::uint32_t) * 3);
  } else if (layout.colour_count > 0) {
    // The copy relies on colour_count being at most 256, the room in info.colours.
    info.header.biClrUsed = layout.colour_count;
    std::memcpy(info.colours, layout.colours.data(), sizeof(std::uint32_t) * layout.colour_count);
  }
}

std::uint32_t bmp_colour_of(COLORREF colour) {
  return bmp_colour(GetRValue(colour), GetGValue(colour), GetBValue(colour));
}

// The replacement of a mapped background: white on the transparent colour, else the colour's
// own background.
std::uint32_t background_replacement(std::int16_t colour) {
  if (colour_is_hollow(colour, 'b')) return bmp_colour(255, 255, 255);
  return bmp_colour_of(colour_rgb(colour, 'b'));
}

// Per-pixel alpha must survive whatever the screen's depth: such pictures stay device-independent.
HBITMAP make_bitmap(HDC dc, const CheckedBitmapInfo& info, const std::uint8_t* pixels, std::size_t pixel_bytes,
                    bool keeps_alpha) {
  const auto* as_info = reinterpret_cast<const BITMAPINFO*>(&info);
  if (!keeps_alpha) return CreateDIBitmap(dc, &info.header, CBM_INIT, pixels, as_info, DIB_RGB_COLORS);
  void* bits = nullptr;
  // GDI allocates the pixel memory itself and hands back its address in bits, so the pixels are
  // copied in afterwards rather than passed to the call.
  HBITMAP bitmap = CreateDIBSection(dc, as_info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap != nullptr && bits != nullptr) std::memcpy(bits, pixels, pixel_bytes);
  return bitmap;
}

}  // namespace

// The result is 0 whatever happens; success shows only in slot.bitmap. The file is read and its
// layout checked before the slot is written, so a refused file leaves the slot as it was. Handles
// already in the slot are overwritten, not deleted, so it must be emptied with
// delete_picture_objects first.
int load_bitmap_file(std::int16_t slot_number, const PictureFieldFacts& facts) {
  PictureSlot& slot = picture_cache().slots[static_cast<std::size_t>(slot_number)];
  // One byte longer than the longest name and zero-filled, so the copied name is terminated even
  // at 256 characters.
  char name[kLongestPictureName + 1] = {};
  std::memcpy(name, slot.name_text(), slot.name_length);
  const int file = open_file_with_request_hook(name, sizeof name, 0);
  if (file < 0) return 0;
  std::vector<std::uint8_t> bytes = read_bitmap_file(file);
  close_file_handle(file);
  if (bytes.empty()) return 0;
  BmpLayout layout = read_bmp_layout(bytes.data(), bytes.size());
  if (!layout.sound()) return 0;

  SharedDcHold hold;
  HDC dc = static_cast<HDC>(hold.get());
  PictureCacheState& cache = picture_cache();
  // Asked once, while the cached count is still 0, and before make_picture_palette, which decides
  // by it.
  if (cache.device_colours == 0 && dc != nullptr) {
    cache.device_colours = static_cast<std::int16_t>(GetDeviceCaps(dc, NUMCOLORS));
  }
  slot.width = static_cast<std::int16_t>(layout.width);
  slot.height = static_cast<std::int16_t>(layout.rows());
  slot.bits = static_cast<std::uint8_t>(layout.bit_count);
  bool keeps_alpha = false;
  if (layout.bit_count == 32) {
    keeps_alpha = premultiply_alpha(layout, bytes.data());
    // Only the slot's record changes: layout.bit_count stays 32, so GDI still reads four bytes per
    // pixel.
    if (!keeps_alpha) slot.bits = 24;
  }
  // Has to come before the palette and the bitmap are made, as both are built from layout and
  // bytes.
  if (facts.frame_style == kDrawnFrame || (facts.flags38 & kMapBackground) != 0) {
    map_bitmap_background(layout, bytes.data(), background_replacement(field_colour_id()));
  }
  // The palette is realized before make_bitmap because CreateDIBitmap matches colours against the
  // palette selected in the device context. An own palette is realized for each such picture and
  // clears the shared flag; the shared one is realized only while neither flag is set.
  if (layout.bit_count > 4 && dc != nullptr && make_picture_palette(facts.kind, layout, slot, dc) != 0) {
    if (facts.kind == picture_kind::kOwnPalette && slot.palette != 0) {
      SelectPalette(dc, reinterpret_cast<HPALETTE>(slot.palette), FALSE);
      RealizePalette(dc);
      cache.own_palette_realized = true;
      cache.shared_palette_realized = false;
    } else if (!cache.own_palette_realized && !cache.shared_palette_realized) {
      SelectPalette(dc, reinterpret_cast<HPALETTE>(cache.shared_palette), FALSE);
      RealizePalette(dc);
      cache.shared_palette_realized = true;
    }
  }
  CheckedBitmapInfo info;
  fill_bitmap_info(layout, info);
  // Without a shared device context the screen's is borrowed, and only that borrowed one is
  // released below.
  HDC screen = dc != nullptr ? dc : GetDC(nullptr);
  HBITMAP bitmap = make_bitmap(screen, info, bytes.data() + layout.pixel_offset, layout.pixel_bytes, keeps_alpha);
  if (screen != dc) ReleaseDC(nullptr, screen);
  slot.bitmap = reinterpret_cast<std::uintptr_t>(bitmap);
  return 0;
}

void delete_picture_objects(PictureSlot& slot) {
  // The marker is no GDI handle and must not reach DeleteObject. Both fields are zeroed
  // afterwards, so a second call deletes nothing.
  if (slot.bitmap != 0 && slot.bitmap != kWindowImageMarker) DeleteObject(reinterpret_cast<HGDIOBJ>(slot.bitmap));
  if (slot.palette != 0) DeleteObject(reinterpret_cast<HGDIOBJ>(slot.palette));
  slot.bitmap = 0;
  slot.palette = 0;
}

bool current_control_holds_capture() {
  const std::uint64_t control = current_control_handle();
  // The test for 0 comes first because GetCapture returns null when no window has the capture,
  // which could otherwise match a missing control.
  return control != 0 && GetCapture() == as_window(control);
}

}  // namespace wdx
