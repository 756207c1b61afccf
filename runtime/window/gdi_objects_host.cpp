// The graphics seam of the native build, which has no graphics system: fonts are counted
// stand-in handles that remember their arguments, stock fonts are fixed values, and the
// system colours are those of a classic Windows scheme.
#include <array>
#include <map>
#include <mutex>

#include "runtime/window/gdi_objects.h"
#include "runtime/window/window_layer_parts.h"

namespace wdx {

namespace {

struct StandInFonts {
  std::mutex lock;
  GdiHandle next = 0x10000;
  std::map<GdiHandle, FontRequest> live;
};

StandInFonts& stand_in_fonts() {
  static StandInFonts fonts;
  return fonts;
}

constexpr GdiHandle kStockBase = 0x100;

}  // namespace

GdiHandle GdiObjects::create_gdi_font(const FontRequest& request) {
  StandInFonts& fonts = stand_in_fonts();
  const std::lock_guard<std::mutex> guard(fonts.lock);
  const GdiHandle handle = fonts.next;
  fonts.next += 4;
  FontRequest kept = request;
  kept.face[kFontFaceMax] = 0;
  fonts.live.emplace(handle, kept);
  return handle;
}

void GdiObjects::delete_gdi_font(GdiHandle font) {
  StandInFonts& fonts = stand_in_fonts();
  const std::lock_guard<std::mutex> guard(fonts.lock);
  fonts.live.erase(font);
}

std::size_t live_gdi_font_count() {
  StandInFonts& fonts = stand_in_fonts();
  const std::lock_guard<std::mutex> guard(fonts.lock);
  return fonts.live.size();
}

bool describe_gdi_font(GdiHandle font, FontRequest& out) {
  StandInFonts& fonts = stand_in_fonts();
  const std::lock_guard<std::mutex> guard(fonts.lock);
  const auto found = fonts.live.find(font);
  if (found == fonts.live.end()) return false;
  out = found->second;
  return true;
}

GdiHandle GdiObjects::stock_gdi_font(StockFont font) { return kStockBase + static_cast<GdiHandle>(font); }

int GdiObjects::window_system_major_version() { return 6; }

std::uint32_t GdiObjects::system_colour_rgb(int index) {
  // COLOR_SCROLLBAR (0) to COLOR_INFOBK (24).
  static constexpr std::array<std::uint32_t, 25> kColours = {
      0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000, 0x000000, 0x000000,
      0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xFF9933, 0xFFFFFF, 0xF0F0F0, 0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000,
      0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000, 0xE1FFFF};
  return index >= 0 && index < static_cast<int>(kColours.size()) ? kColours[static_cast<std::size_t>(index)] : 0;
}

// The colour objects carry their kind and colour in the value, so nothing is kept for them.
namespace {
constexpr GdiHandle kSolidBrush = GdiHandle{1} << 32, kSolidPen = GdiHandle{2} << 32,
                    kPatternBitmap = GdiHandle{3} << 32, kPatternBrush = GdiHandle{4} << 32,
                    kHollowBrush = GdiHandle{5} << 32;
}  // namespace

GdiHandle create_solid_brush(std::uint32_t rgb) { return kSolidBrush | rgb; }
GdiHandle create_solid_pen(std::uint32_t rgb) { return kSolidPen | rgb; }
GdiHandle create_dot_pattern_bitmap() { return kPatternBitmap; }
GdiHandle create_pattern_brush(GdiHandle bitmap) { return bitmap == 0 ? 0 : kPatternBrush; }
void delete_colour_object(GdiHandle) {}
GdiHandle hollow_brush_handle() { return kHollowBrush; }
std::uint32_t nearest_colour(GdiHandle, std::uint32_t rgb) { return rgb; }
void align_brush_origin(GdiHandle, GdiHandle, int, int) {}
bool theme_frame_colour(GdiHandle, std::uint32_t&) { return false; }

void install_gdi_objects() {
  static GdiObjects objects;
  install<GraphicsObjects>(objects);
}

}  // namespace wdx
