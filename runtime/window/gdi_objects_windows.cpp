// The graphics seam on Windows: GDI fonts and system colours.
#include <windows.h>

#include <cstring>
#include <mutex>
#include <unordered_set>

#include "runtime/window/gdi_objects.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/theme_operations.h"
#include "runtime/window/visual_themes.h"
#include "runtime/window/window_layer_parts.h"

namespace wdx {

namespace {

// The fonts this seam made, so that only they are ever deleted.
struct CreatedFonts {
  std::mutex lock;
  // Holds the handles CreateFontIndirectA gave out and that have not been deleted since.
  // Membership decides both whether a font may be deleted and whether it may be described.
  std::unordered_set<GdiHandle> live;
};

// A function-local static is built on the first call, with initialisation guarded by the language,
// so there is no dependence on the order in which globals are constructed.
CreatedFonts& created_fonts() {
  static CreatedFonts fonts;
  return fonts;
}

// The cast goes through uintptr_t so that the pointer converts at its own width. A null object
// becomes 0, which is how the creating functions here report failure.
GdiHandle to_value(HGDIOBJ object) { return static_cast<GdiHandle>(reinterpret_cast<std::uintptr_t>(object)); }
HGDIOBJ to_object(GdiHandle value) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(value)); }

}  // namespace

GdiHandle GdiObjects::create_gdi_font(const FontRequest& request) {
  LOGFONTA font{};
  font.lfHeight = request.height;
  font.lfWidth = request.width;
  font.lfEscapement = request.escapement;
  font.lfOrientation = request.orientation;
  font.lfWeight = request.weight;
  font.lfItalic = request.italic ? 1 : 0;
  font.lfUnderline = request.underline ? 1 : 0;
  font.lfStrikeOut = request.strike_out ? 1 : 0;
  font.lfCharSet = request.character_set;
  font.lfOutPrecision = request.output_precision;
  font.lfClipPrecision = request.clip_precision;
  font.lfQuality = request.quality;
  font.lfPitchAndFamily = request.pitch;
  // At most LF_FACESIZE - 1 bytes (31) are copied into the zeroed structure, so the name stays NUL
  // ended: a 40-character name keeps its first 31. strnlen also stops the read at that limit when
  // the name has no terminator.
  std::memcpy(font.lfFaceName, request.face, strnlen(request.face, LF_FACESIZE - 1));
  HFONT made = CreateFontIndirectA(&font);
  // A failed creation is answered with 0 and never recorded.
  if (made == nullptr) return 0;
  CreatedFonts& fonts = created_fonts();
  const std::lock_guard<std::mutex> guard(fonts.lock);
  fonts.live.insert(to_value(made));
  return to_value(made);
}

void GdiObjects::delete_gdi_font(GdiHandle font) {
  CreatedFonts& fonts = created_fonts();
  const std::lock_guard<std::mutex> guard(fonts.lock);
  // Handles not in the set stop here: 0, a stock font, or a font already deleted. The entry goes
  // before the object does, because the system may reuse the value straight after DeleteObject,
  // and a new font recorded under it must not lose its entry.
  if (fonts.live.erase(font) == 0) return;
  DeleteObject(to_object(font));
}

std::size_t live_gdi_font_count() {
  CreatedFonts& fonts = created_fonts();
  const std::lock_guard<std::mutex> guard(fonts.lock);
  return fonts.live.size();
}

bool describe_gdi_font(GdiHandle font, FontRequest& out) {
  {
    CreatedFonts& fonts = created_fonts();
    const std::lock_guard<std::mutex> guard(fonts.lock);
    // Stock fonts are not recorded, so they are answered with false like any unknown handle.
    if (fonts.live.count(font) == 0) return false;
  }
  LOGFONTA logical{};
  // GetObjectA answers the number of bytes it stored; anything but the whole structure counts as
  // failure, and out is still untouched then.
  if (GetObjectA(to_object(font), sizeof logical, &logical) != sizeof logical) return false;
  // Starting from a fresh request keeps bytes of a longer, earlier face name from surviving behind
  // the shorter one copied in below.
  out = FontRequest{};
  out.height = logical.lfHeight;
  out.width = logical.lfWidth;
  out.escapement = logical.lfEscapement;
  out.orientation = logical.lfOrientation;
  out.weight = logical.lfWeight;
  out.italic = logical.lfItalic != 0;
  out.underline = logical.lfUnderline != 0;
  out.strike_out = logical.lfStrikeOut != 0;
  out.character_set = logical.lfCharSet;
  out.output_precision = logical.lfOutPrecision;
  out.clip_precision = logical.lfClipPrecision;
  out.quality = logical.lfQuality;
  out.pitch = logical.lfPitchAndFamily;
  std::memcpy(out.face, logical.lfFaceName, strnlen(logical.lfFaceName, kFontFaceMax));
  return true;
}

GdiHandle GdiObjects::stock_gdi_font(StockFont font) {
  // The starting value covers a StockFont outside the listed cases. Stock handles are shared by
  // the system and stay out of created_fonts, so delete_gdi_font ignores them.
  int which = SYSTEM_FONT;
  switch (font) {
    case StockFont::default_gui: which = DEFAULT_GUI_FONT; break;
    case StockFont::ansi_variable: which = ANSI_VAR_FONT; break;
    case StockFont::system: which = SYSTEM_FONT; break;
    case StockFont::ansi_fixed: which = ANSI_FIXED_FONT; break;
    case StockFont::system_fixed: which = SYSTEM_FIXED_FONT; break;
  }
  return to_value(GetStockObject(which));
}

// The lowest byte of GetVersion is the major version and the next one the minor: a low word of
// 0x0106 gives 6.
int GdiObjects::window_system_major_version() { return static_cast<int>(GetVersion() & 0xFF); }

std::uint32_t GdiObjects::system_colour_rgb(int index) { return static_cast<std::uint32_t>(GetSysColor(index)); }

GdiHandle create_solid_brush(std::uint32_t rgb) { return to_value(CreateSolidBrush(rgb)); }

GdiHandle create_solid_pen(std::uint32_t rgb) { return to_value(CreatePen(PS_SOLID, 1, rgb)); }

GdiHandle create_dot_pattern_bitmap() {
  // Rows of 16 bits; a set bit draws the background colour, the clear one the text colour.
  static constexpr WORD kRows[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};
  // CreateBitmap takes rows padded to 16 bits, which is why eight pixels occupy a whole WORD.
  return to_value(CreateBitmap(8, 8, 1, 1, kRows));
}

// The brush does not take over the bitmap; the caller still has to delete both.
GdiHandle create_pattern_brush(GdiHandle bitmap) {
  if (bitmap == 0) return 0;
  return to_value(CreatePatternBrush(static_cast<HBITMAP>(to_object(bitmap))));
}

// Unlike fonts, colour objects are not recorded: every handle but 0 goes straight to DeleteObject,
// so callers must pass only what they created and have already selected out of its context.
void delete_colour_object(GdiHandle object) {
  if (object != 0) DeleteObject(to_object(object));
}

GdiHandle hollow_brush_handle() { return to_value(GetStockObject(HOLLOW_BRUSH)); }

std::uint32_t nearest_colour(GdiHandle dc, std::uint32_t rgb) {
  if (dc != 0) return static_cast<std::uint32_t>(GetNearestColor(static_cast<HDC>(to_object(dc)), rgb));
  // Without a context the current window's is borrowed; for a null window GetDC gives the
  // screen's. If no context can be had, or no nearest colour found, the requested colour comes
  // back unchanged.
  HWND window = static_cast<HWND>(current_window_handle());
  HDC window_dc = GetDC(window);
  if (window_dc == nullptr) return rgb;
  const COLORREF nearest = GetNearestColor(window_dc, rgb);
  ReleaseDC(window, window_dc);
  return nearest == CLR_INVALID ? rgb : static_cast<std::uint32_t>(nearest);
}

// Keeps an 8 by 8 pattern in step with scrolled content. The pattern repeats every eight pixels,
// so the remainder is enough: a first_column of 19 gives an origin of -3. GDI applies the origin
// to the next brush selected, so the caller selects the brush after this call.
void align_brush_origin(GdiHandle dc, GdiHandle brush, int first_column, int first_row) {
  if (dc == 0 || brush == 0) return;
  UnrealizeObject(to_object(brush));
  // Set, not moved from the old origin: a second brush in the same context must not shift it again.
  SetBrushOrgEx(static_cast<HDC>(to_object(dc)), -(first_column % 8), -(first_row % 8), nullptr);
}

void install_gdi_objects() {
  static GdiObjects objects;
  install<GraphicsObjects>(objects);
}

}  // namespace wdx

namespace wdx {

// The address of the local colour travels as the last, integer argument, so the answer is written
// through it before the call returns. CLR_INVALID is put there first and marks "no answer"; rgb is
// then left as it was.
bool theme_frame_colour(GdiHandle window, std::uint32_t& rgb) {
  COLORREF colour = CLR_INVALID;
  theme_services(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)), nullptr, 0, 0, 0, 0,
                 static_cast<int>(ThemeOperation::edit_border_colour), reinterpret_cast<std::intptr_t>(&colour));
  if (colour == CLR_INVALID) return false;
  rgb = colour;
  return true;
}

}  // namespace wdx
