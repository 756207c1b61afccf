// Record k of id n is -n - 3, with -8 sharing the record of -4; the record of -4 and -8 holds
// a bold variant of its stock font, the one stock-based font the runtime creates.
#include <windows.h>

#include <cstring>

#include "runtime/model/font_cache_state.h"
#include "runtime/model/font_item.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/window/stock_fonts.h"

namespace wdx {

namespace {

namespace fi = font_item;
namespace ff = font_fixed;
namespace fs = font_style;

constexpr int kBoldRecord = 1;
// Indexed by record number: id -6 is record 3 and takes OEM_FIXED_FONT.
constexpr int kStockByRecord[] = {SYSTEM_FONT, ANSI_VAR_FONT, ANSI_VAR_FONT, OEM_FIXED_FONT, SYSTEM_FIXED_FONT};

GdiHandle to_value(HGDIOBJ object) { return static_cast<GdiHandle>(reinterpret_cast<std::uintptr_t>(object)); }
HGDIOBJ to_object(GdiHandle value) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(value)); }

std::uint8_t* fixed_section(std::uint8_t* record) { return record + fi::kFixedOffset; }

GdiHandle record_handle(std::uint8_t* record) {
  const std::uint8_t* fixed = fixed_section(record);
  return static_cast<GdiHandle>(ff::HandleLow::get(fixed)) | (static_cast<GdiHandle>(ff::HandleHigh::get(fixed)) << 32);
}

// The bold variant of the font selected in the device context.
GdiHandle bold_variant(HDC dc, const TEXTMETRICA& metrics) {
  FontRequest request;
  request.height = metrics.tmHeight;
  request.width = metrics.tmAveCharWidth;
  request.weight = FW_BOLD;
  request.italic = metrics.tmItalic != 0;
  request.underline = metrics.tmUnderlined != 0;
  request.strike_out = metrics.tmStruckOut != 0;
  request.character_set = metrics.tmCharSet;
  // The face name comes from the device context, so build_record must call this before it selects
  // the earlier font again.
  GetTextFaceA(dc, static_cast<int>(sizeof request.face), request.face);
  request.face[kFontFaceMax] = 0;
  return create_gdi_font(request);
}

void build_record(std::uint8_t* record, int k, std::int16_t id, HDC dc) {
  std::memset(record, 0, kControlRecordSize);
  constexpr std::uint16_t kFaceLength = 1;  // a stock font: no face of its own
  constexpr auto kLength =
      static_cast<std::uint16_t>(2 + fi::kHeaderLength + fi::kFixedLength + fi::kStyleLength + kFaceLength);
  // A length other than 0 also marks the record as built; select_stock_font builds it only while
  // this field reads 0.
  fi::RecordLength::put(record, kLength);
  fi::HeaderLength::put(record, fi::kHeaderLength);
  fi::FixedLength::put(record, fi::kFixedLength);
  fi::StyleLength::put(record, fi::kStyleLength);
  fi::FaceLength::put(record, kFaceLength);
  HGDIOBJ stock = GetStockObject(kStockByRecord[k]);
  // The stock font is selected here for measuring, and the font it displaces is put back once the
  // bold variant has been made.
  HGDIOBJ before = SelectObject(dc, stock);
  // Zeroed so that a failed measurement leaves both widths 0, which then counts as fixed pitch.
  TEXTMETRICA metrics{};
  GetTextMetricsA(dc, &metrics);
  // The bit named fixed pitch is set for a variable-pitch font.
  const bool variable =
      metrics.tmAveCharWidth != metrics.tmMaxCharWidth && (metrics.tmPitchAndFamily & TMPF_FIXED_PITCH) != 0;
  std::uint8_t* style = record + fi::kFixedOffset + fi::kFixedLength;
  if (!variable) fs::Pitch::put(style, fs::kFixedPitch);
  std::uint8_t* fixed = fixed_section(record);
  ff::Id::put(fixed, id);
  ff::Width::put(fixed, static_cast<std::int16_t>(metrics.tmAveCharWidth));
  ff::Height::put(fixed, static_cast<std::int16_t>(metrics.tmHeight));
  GdiHandle font = to_value(stock);
  if (k == kBoldRecord) {
    GdiHandle& bold = stock_bold_font();
    // The stored handle is about to be overwritten, so the font it refers to is deleted first.
    delete_gdi_font(bold);
    bold = bold_variant(dc, metrics);
    // When no bold font could be created, the record keeps the plain stock font.
    if (bold != 0) font = bold;
  }
  SelectObject(dc, before);
  // The handle is stored as two 32-bit halves, which record_handle joins again.
  ff::HandleLow::put(fixed, static_cast<std::uint32_t>(font));
  ff::HandleHigh::put(fixed, static_cast<std::uint32_t>(font >> 32));
}

}  // namespace

int select_stock_font(std::int16_t id, void* dc_cell) {
  if (id == 0) {
    release_stock_font_records();
    return 1;
  }
  // An id outside the range leaves the current font record as it was.
  if (id < -8 || id > -3) return 1;
  // Id -3 gives 0 and -7 gives 4; -8 gives 5, one past the last record, and is turned into 1.
  int k = -id - 3;
  if (k == 5) k = kBoldRecord;
  std::uint8_t* record = stock_font_record(k);
  if (record == nullptr) return 1;
  HDC dc = static_cast<HDC>(dc_cell);
  if (fi::RecordLength::get(record) == 0) {
    // Without a device context the screen's is borrowed for the build and released afterwards. If
    // that fails too, the record stays empty and a later call tries again.
    HDC screen = dc != nullptr ? dc : GetDC(nullptr);
    if (screen == nullptr) return 1;
    build_record(record, k, id, screen);
    if (dc == nullptr) ReleaseDC(nullptr, screen);
  }
  CurrentFont& current = current_font();
  current.record = record;
  current.handle = record_handle(record);
  // The font stays selected in the caller's device context, and the one it displaces is not
  // reported back.
  if (dc != nullptr && current.handle != 0) SelectObject(dc, to_object(current.handle));
  return 1;
}

}  // namespace wdx
