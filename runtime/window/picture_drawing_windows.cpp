#include <windows.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "runtime/config/option_cache.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/applied_styles.h"
#include "runtime/window/button_looks_windows.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_text.h"
#include "runtime/window/field_text_state.h"
#include "runtime/window/gradient_fill.h"
#include "runtime/window/picture_aspect.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"
#include "runtime/window/picture_sources.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/visual_themes.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

constexpr std::uint8_t kPlaceholderInk = 4;
constexpr std::uint8_t kEdgeColour = 9;
constexpr std::uint8_t kDesignerColour = 4;
constexpr std::int16_t kCaptionFlags = 0x1E9;  // pixels ('i'), several lines, escape commands
constexpr COLORREF kTransparentWhite = RGB(255, 255, 255);
constexpr int kThemeToolbarHot = 0, kThemeToolbarPressed = 1;

struct PixelRect {
  std::int32_t x = 0, y = 0, w = 0, h = 0;
};

bool printing() { return window_layer_state().print.mode == print_mode::kPrintingPanel; }

GdiHandle gdi_value(const void* handle) { return reinterpret_cast<std::uintptr_t>(handle); }

PixelRect field_pixels() {
  const ControlPlace place = field_control_place();
  return {place.x, place.y, place.width, place.height};
}

std::int16_t clamp16(std::int32_t value) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(value, -0x8000, 0x7FFF));
}

void fit_rect_to(PixelRect& r, std::int32_t pw, std::int32_t ph) {
  std::int16_t x = clamp16(r.x), y = clamp16(r.y), w = clamp16(r.w), h = clamp16(r.h);
  fit_to_aspect(pw, ph, x, y, w, h);
  r = {x, y, w, h};
}

// Whether the picture is stretched over the destination: the library build never scales by a
// design screen, so only 'f' and 'a' stretch plain pictures there.
bool stretches(const PictureFieldFacts& facts) {
  if (design_scaling_on()) return option_oic() != 0;
  return facts.kind <= picture_kind::kOwnPalette &&
         (facts.sizing == picture_sizing::kStretch || facts.sizing == picture_sizing::kKeepAspect);
}

// Sizing 'i': the field takes the picture's size, in tenths of a cell rounded up.
void size_field_to_picture(PixelRect& r, const PictureSlot& slot, bool stretch) {
  r.w = stretch ? design_scaled_x(slot.width) : slot.width;
  r.h = stretch ? design_scaled_y(slot.height) : slot.height;
  const CellMetrics cell = current_cell_metrics();
  const FieldPlace place = current_field_place();
  if (cell.width8 <= 0 || cell.height16 <= 0) return;
  put<fb::Width>(place.definition.s1, clamp16((r.w * 80 + cell.width8 - 1) / cell.width8));
  put<fb::Height>(place.definition.s1, clamp16((r.h * 160 + cell.height16 - 1) / cell.height16));
}

HPEN pen_of(std::uint8_t colour, char side) {
  return reinterpret_cast<HPEN>(static_cast<std::uintptr_t>(colour_pen(colour, side)));
}

void line3(HDC dc, POINT a, POINT b, POINT c) {
  const POINT points[3] = {a, b, c};
  Polyline(dc, points, 3);
}

// The raised (state 0) or sunken (1) edges of a picture button.
void draw_button_edges(HDC dc, const PixelRect& r, std::uint8_t state) {
  const std::int32_t x = r.x, y = r.y, w = r.w, h = r.h;
  HGDIOBJ kept = SelectObject(dc, pen_of(kEdgeColour, 'b'));
  if (state == 0) {
    line3(dc, {x, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y - 1});
    line3(dc, {x + 1, y + h - 2}, {x + w - 2, y + h - 2}, {x + w - 2, y});
    SelectObject(dc, pen_of(kEdgeColour, 'f'));
    line3(dc, {x, y + h - 2}, {x, y}, {x + w - 1, y});
  } else {
    line3(dc, {x, y + h - 1}, {x, y}, {x + w, y});
    line3(dc, {x + 1, y + h - 2}, {x + 1, y + 1}, {x + w - 1, y + 1});
    SelectObject(dc, pen_of(kEdgeColour, 'f'));
    line3(dc, {x + 1, y + h - 1}, {x + w - 1, y + h - 1}, {x + w - 1, y});
  }
  SelectObject(dc, kept);
}

// What the button drawing leaves for the picture: where it goes and which part of the picture.
struct ButtonPicture {
  PixelRect destination;
  std::int32_t source_x = 0;
  std::int32_t source_width = 0;
  std::int32_t source_height = 0;
};

// A panel of colour 4 (the designer's) has its splitter fields drawn with it.
bool designers_panel() {
  const RuntimeContext& context = runtime_context();
  return context.panel.block != nullptr && context.panel.options != 0 &&
         panel_options::ColourId::get(context.panel.block + context.panel.options) == kDesignerColour;
}

std::uint8_t panel_background_colour() {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block != nullptr && context.panel.options != 0) {
    const std::uint8_t colour = panel_options::ColourId::get(context.panel.block + context.panel.options);
    if (colour != 0 && colour != kDesignerColour) return colour;
  }
  return context.window.options != nullptr ? window_options::ColourId::get(context.window.options) : 0;
}

// The clip of a device context narrowed to a region for one drawing, and given back after it.
class NarrowedClip {
 public:
  NarrowedClip(HDC dc, HRGN region) : dc_(dc), kept_(CreateRectRgn(0, 0, 0, 0)) {
    had_clip_ = kept_ != nullptr && GetClipRgn(dc, kept_) == 1;
    if (region != nullptr) ExtSelectClipRgn(dc, region, had_clip_ ? RGN_AND : RGN_COPY);
  }
  ~NarrowedClip() {
    SelectClipRgn(dc_, had_clip_ ? kept_ : nullptr);
    if (kept_ != nullptr) DeleteObject(kept_);
  }
  NarrowedClip(const NarrowedClip&) = delete;
  NarrowedClip& operator=(const NarrowedClip&) = delete;

 private:
  HDC dc_;
  HRGN kept_;
  bool had_clip_ = false;
};

// The corner radius of the rounded styles: the style sheet's pixels, else 50 pixels over the
// cell width, as tenths of a cell made pixels again.
std::int32_t rounded_radius() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int32_t cell = fixed != nullptr ? std::max<std::int32_t>(window_fixed::CellWidth::get(fixed), 1) : 8;
  const std::int32_t styled = apply_style("FX01", 0);
  const std::int32_t tenths = styled > 0 ? styled * 10 / cell : 50 / cell;
  return cell_conversions().tenth_columns(tenths);
}

// The style sheet's flags for a button's look: pressed (1), or hovered (2) while its own window
// holds the mouse.
int look_flags(std::uint8_t state, HWND control) { return button_pressed_state(state, control); }

// Fills the button: with the background of its class's rule (and of the disabled rule when
// greyed) where the sheet may set its look, else with its own colour; a transparent colour
// leaves what is beneath.
void fill_button(HDC dc, const FrameRect& area, std::uint8_t colour, bool sheet_look, int flags, bool greyed) {
  const RECT fill{area.left, area.top, area.right, area.bottom};
  if (sheet_look && apply_style("FC70", flags | kStyleBackground) != 0) {
    if (greyed) apply_style("FC70", flags | kStyleBackground | kStyleDisabled);
    FillRect(dc, &fill, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colour_brush(colour, 'b'))));
    apply_style(nullptr, 0);
    return;
  }
  GradientColours gradient;
  if (colour_gradient(colour, gradient)) {
    fill_gradient_in(dc, area, colour, 0);
  } else if (!colour_is_hollow(colour, 'b')) {
    FillRect(dc, &fill, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colour_brush(colour, 'b'))));
  }
}

// The outline of the framed styles; 'l' and 'k' in their border colour (or the sheet's).
void draw_button_border(HDC dc, const PixelRect& r, std::uint8_t style, std::int32_t inset, std::int32_t extension,
                        std::int32_t radius, std::uint8_t state, int flags) {
  const FieldPlace place = current_field_place();
  HPEN pen = pen_of(kPlaceholderInk, 'f');
  bool forced = false;
  if (style == 'l' || style == 'k') {
    const std::uint8_t border = get<fa::BorderColour>(place.definition.s2);
    forced = (border == 0 || state == 1) && apply_style("FC49", flags) != 0;
    if (forced || border != 0) pen = pen_of(border, 'f');
  }
  HGDIOBJ kept_pen = SelectObject(dc, pen);
  HGDIOBJ kept_brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  const int left = r.x - inset, top = r.y - inset, right = r.x + r.w + inset, bottom = r.y + r.h + inset + extension;
  if (style == 'k') {
    RoundRect(dc, left, top, right, bottom, radius, radius);
  } else {
    Rectangle(dc, left, top, right, bottom);
  }
  SelectObject(dc, kept_brush);
  SelectObject(dc, kept_pen);
  if (forced) apply_style(nullptr, 0);
  if (style == 'r') {
    const COLORREF corner = colour_rgb(panel_background_colour(), 'b');
    SetPixel(dc, left - 1, top - 1, corner);
    SetPixel(dc, right, top - 1, corner);
    SetPixel(dc, left - 1, bottom, corner);
    SetPixel(dc, right, bottom, corner);
  }
}

// The edges of a button. A style 'd' button in a window of its own looks flat until it holds
// the mouse or the focus, and then takes the theme's button where a theme draws one.
void draw_edges(HDC dc, const PixelRect& r, std::uint8_t style, std::uint8_t state, HWND control) {
  const bool own_window = style == 'd' && control != nullptr;
  const bool captured = own_window && GetCapture() == control;
  const bool focused = own_window && GetFocus() == control;
  if (own_window && window_system_major_version() > 4 && (captured || (focused && visual_styles_on() != 0)) &&
      theme_services(control, dc, r.x, r.y, r.w, r.h, state == 1 ? kThemeToolbarPressed : kThemeToolbarHot, 0) != 0) {
    return;
  }
  if (colour_is_hollow(field_colour_id(), 'b')) {
    const RECT area{r.x, r.y, r.x + r.w, r.y + r.h};
    const GdiHandle ground = colour_brush(panel_background_colour(), 'b');
    FillRect(dc, &area, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(ground)));
  }
  if (state == 0 && own_window && !captured && !focused) return;
  draw_button_edges(dc, r, state);
}

ButtonPicture draw_picture_button(HDC dc, const PictureSlot& slot, PixelRect r, const char* value, std::size_t length,
                                  std::size_t name_end, std::uint8_t state, bool stretch,
                                  const PictureFieldFacts& facts, HWND control, std::optional<NarrowedClip>& clip) {
  const FieldPlace place = current_field_place();
  const int flags = look_flags(state, control);
  // The sheet sets the look of a button without colours of its own, and of every pressed one.
  const bool sheet_look = get<fa::ColourId>(place.definition.s2) == 0 || state == 1;
  std::uint8_t style = facts.frame_style;
  if (style == 0 || state == 1) {
    const std::int32_t sheet_style = apply_style("FC72", flags);
    if (sheet_style != 0) style = static_cast<std::uint8_t>(sheet_style);
  }
  if (style == 'p' || style == 'q') {
    style = static_cast<std::uint8_t>(style + 2);
    r = {r.x + 1, r.y + 1, r.w - 2, r.h - 2};
  }
  const bool flat = style == 'l' || style == 'n' || style == 'k' || style == 'm';
  const std::int32_t inset = flat ? 0 : 1;
  const std::int32_t extension = flat && (get<fa::Flags51>(place.definition.s2) & 1) != 0 ? 5 : 0;
  const bool rounded = style == 'm' || style == 'k';
  const std::int32_t radius = rounded ? rounded_radius() : 0;
  if (rounded) {
    HRGN region = CreateRoundRectRgn(r.x, r.y, r.x + r.w + 1, r.y + r.h + 1 + extension, radius, radius);
    clip.emplace(dc, region);
    if (region != nullptr) DeleteObject(region);
  }

  std::uint8_t colour = static_cast<std::uint8_t>(field_colour_id());
  const std::uint8_t focus = get<fa::CurrentColour>(place.definition.s2);
  const bool caption_only = facts.sizing == picture_sizing::kCaptionOnly;
  if (caption_only && state == 1 && focus != 0 && get<fa::Protection>(place.definition.s2) != 'p') colour = focus;
  // A panel that clips its children paints nothing beneath a button in its own window: a
  // transparent one is filled with the panel's colour, unless the panel is the designer's. Its
  // caption keeps the button's own ink.
  std::uint8_t fill = colour;
  if (control != nullptr && window_clips_children() && colour_is_hollow(colour, 'b') && !designers_panel()) {
    fill = panel_background_colour();
  }

  fill_button(dc, FrameRect{r.x, r.y, r.x + r.w, r.y + r.h + extension}, fill, sheet_look, flags, facts.greyed);
  if (style != 0 && style != 'd' && style != 'n' && style != 'm') {
    draw_button_border(dc, r, style, inset, extension, radius, state, flags);
  }
  if (!(style == 'd' && (facts.flags38 & kMapBackground) != 0) && !flat) draw_edges(dc, r, style, state, control);

  ButtonPicture picture;
  if (caption_only) {
    const std::int32_t shift = state == 1 && !flat ? 1 : 0;
    const std::int16_t font = get<fb::FontId>(place.definition.s1);
    if (!((font == 0 || state == 1) && apply_style("FN42", flags) != 0)) apply_font(font);
    const std::uint8_t justify = get<fa::Justify>(place.definition.s2);
    set_text_alignment(justify != 0 ? justify : kAlignCentreBoth);
    const bool focus_ink = state == 1 && focus != 0;
    const bool sheet_ink = !focus_ink && sheet_look && apply_style("FC70", flags) != 0;
    draw_field_text(clamp16(r.y + shift), clamp16(r.x + shift), clamp16(r.w), clamp16(r.h), value,
                    focus_ink ? focus : colour, static_cast<std::int16_t>(std::min<std::size_t>(length, 0x7FFF)),
                    kCaptionFlags);
    if (sheet_ink) apply_style(nullptr, 0);
    set_text_alignment(0);
    picture.destination = r;
    return picture;
  }
  const std::size_t text_end = std::min(length, facts.name_length);
  const StripFrame frame = name_end < text_end ? strip_frame_of(value + name_end, text_end - name_end) : StripFrame{};
  const std::int32_t frame_width = frame.width > 0 ? frame.width : std::min(slot.width, slot.height);
  picture.source_x = (frame.number - 1) * frame_width;
  picture.source_width = frame_width;
  picture.source_height = slot.height;
  PixelRect d = r;
  if (!stretch) {
    const std::int32_t gap = std::max(d.w - frame_width, 4);
    d.x += gap / 2;
    d.w -= gap;
    const std::int32_t vertical_gap = std::max(d.h - slot.height, 4);
    d.y += vertical_gap / 2;
    d.h -= vertical_gap;
    picture.source_width = d.w;
    picture.source_height = d.h;
  } else {
    const std::int32_t gap = std::max(d.w - design_scaled_x(frame_width), 4);
    d.x += gap / 2;
    d.w -= gap;
    const std::int32_t vertical_gap = std::max(d.h - design_scaled_y(slot.height), 4);
    d.y += vertical_gap / 2;
    d.h -= vertical_gap;
  }
  if (state == 1) {
    d.x += 1;
    d.y += 1;
  }
  picture.destination = d;
  return picture;
}

void select_picture_palette(HDC dc, const PictureSlot& slot, const PictureFieldFacts& facts) {
  PictureCacheState& cache = picture_cache();
  if (facts.kind == picture_kind::kOwnPalette && slot.palette != 0) {
    SelectPalette(dc, reinterpret_cast<HPALETTE>(slot.palette), FALSE);
    RealizePalette(dc);
    cache.own_palette_realized = true;
    cache.shared_palette_realized = false;
  } else if (cache.shared_palette != 0 && !cache.own_palette_realized && !cache.shared_palette_realized) {
    SelectPalette(dc, reinterpret_cast<HPALETTE>(cache.shared_palette), FALSE);
    RealizePalette(dc);
    cache.shared_palette_realized = true;
  }
}

// A picture shrunk by a stretched copy is averaged (halftone) rather than sampled, for as long as
// the copy takes.
class ShrinkMode {
 public:
  ShrinkMode(HDC dc, const PixelRect& d, std::int32_t sw, std::int32_t sh, bool stretch)
      : dc_(dc), shrinks_(stretch && (d.w < sw || d.h < sh)) {
    if (!shrinks_) return;
    kept_ = SetStretchBltMode(dc_, HALFTONE);
    SetBrushOrgEx(dc_, 0, 0, nullptr);
  }
  ~ShrinkMode() {
    if (shrinks_) SetStretchBltMode(dc_, kept_);
  }
  ShrinkMode(const ShrinkMode&) = delete;
  ShrinkMode& operator=(const ShrinkMode&) = delete;

 private:
  HDC dc_;
  bool shrinks_;
  int kept_ = 0;
};

void copy_picture(HDC dc, const PixelRect& d, HDC picture, std::int32_t sx, std::int32_t sw, std::int32_t sh,
                  bool stretch) {
  if (!stretch) {
    BitBlt(dc, d.x, d.y, d.w, d.h, picture, sx, 0, SRCCOPY);
    return;
  }
  const ShrinkMode mode(dc, d, sw, sh, stretch);
  StretchBlt(dc, d.x, d.y, d.w, d.h, picture, sx, 0, sw, sh, SRCCOPY);
}

// A picture with white left out: drawn first at the destination's size, then copied with white
// as the transparent colour.
void copy_picture_transparent(HDC dc, const PixelRect& d, HDC picture, std::int32_t sx, std::int32_t sw,
                              std::int32_t sh, bool stretch) {
  if (d.w <= 0 || d.h <= 0) return;
  HDC work = CreateCompatibleDC(dc);
  HBITMAP surface = CreateCompatibleBitmap(dc, d.w, d.h);
  if (work != nullptr && surface != nullptr) {
    HGDIOBJ kept = SelectObject(work, surface);
    copy_picture(work, {0, 0, d.w, d.h}, picture, sx, sw, sh, stretch);
    transparent_blit(gdi_value(dc), gdi_value(work), d.x, d.y, d.w, d.h, kTransparentWhite);
    SelectObject(work, kept);
  }
  if (surface != nullptr) DeleteObject(surface);
  if (work != nullptr) DeleteDC(work);
}

void draw_bitmap_picture(HDC dc, const PictureSlot& slot, const PixelRect& d, std::int32_t sx, std::int32_t sw,
                         std::int32_t sh, bool stretch, const PictureFieldFacts& facts, std::size_t offset) {
  if (d.w <= 0 || d.h <= 0) return;
  select_picture_palette(dc, slot, facts);
  PictureCacheState& cache = picture_cache();
  if (cache.memory_dc == 0) cache.memory_dc = reinterpret_cast<std::uintptr_t>(CreateCompatibleDC(nullptr));
  HDC picture = reinterpret_cast<HDC>(cache.memory_dc);
  if (picture == nullptr) return;
  HGDIOBJ kept = SelectObject(picture, reinterpret_cast<HGDIOBJ>(slot.bitmap));
  if (facts.greyed && option_gri() == 0 && offset == 0) {
    draw_disabled_bitmap(dc, picture, d.x, d.y, sw, sh, sx, d.w, d.h, stretch);
  } else if (slot.bits == 32) {
    const ShrinkMode mode(dc, d, sw, sh, stretch);
    alpha_blend(dc, d.x, d.y, d.w, d.h, picture, sx, 0, stretch ? sw : d.w, stretch ? sh : d.h);
  } else if (colour_is_hollow(field_colour_id(), 'b')) {
    copy_picture_transparent(dc, d, picture, sx, sw, sh, stretch);
  } else {
    copy_picture(dc, d, picture, sx, sw, sh, stretch);
  }
  SelectObject(picture, kept);
}

bool inside_picture_window_paint() { return window_layer_state().pressed_picture.paint_depth > 0; }

// A frame drawn around the picture of a button kind takes a pixel on each side of its window.
std::int32_t own_window_border(const PictureFieldFacts& facts) {
  const std::uint8_t style = facts.frame_style;
  if (facts.kind < picture_kind::kFirstButton) return 0;
  return style == 0 || style == 'd' || style == 'n' || style == 'l' || style == 'm' || style == 'k' ? 0 : 1;
}

bool panel_drawn_anew() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.options != 0 && panel_options::DisplayState::get(panel.block + panel.options) != 0;
}

bool overlaid_icons() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.options != 0 &&
         (panel_options::Flags30::get(panel.block + panel.options) & panel_options::kOverlaidIcons) != 0;
}

// Outside its own paint the window is left to paint itself. A transparent one on a panel that
// clips its children shows whatever lay beneath when it last painted, so while the panel is
// drawn anew over it, it is hidden, and the end of the panel's paint shows it again.
void leave_to_own_paint(HWND child) {
  field_control_state().current_control = as_value(child);
  if (window_clips_children() && colour_is_hollow(field_colour_id(), 'b') && panel_drawn_anew() &&
      control_in_repaint_area() != 0) {
    hide_until_panel_paint(child);
    return;
  }
  if (overlaid_icons()) UpdateWindow(child);
}

// Entry style 'w': the field's own window is made on its first drawing, and paints the picture
// itself. True only inside that paint, with the rectangle moved to the window's origin.
bool own_window_draws(const PictureFieldFacts& facts, PixelRect& r) {
  const std::int32_t border = own_window_border(facts);
  HWND child = field_has_control(0) != 0 ? as_window(current_control_handle()) : nullptr;
  if (child == nullptr || IsWindow(child) == FALSE) {
    HWND parent = current_panel_window();
    const FieldPlace place = current_field_place();
    if (parent == nullptr || place.own.at == 0) return false;
    const std::int16_t number = get<fb::Number>(place.own.s1);
    const WindowClass kind = facts.kind == picture_kind::kSplitter ? WindowClass::SplitterField : WindowClass::Icon;
    child = CreateWindowExA(0, window_class_name(kind).c_str(), "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                            r.x - border, r.y - border, r.w + 2 * border, r.h + 2 * border, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(field_control_id(number, false))),
                            static_cast<HINSTANCE>(runtime_module_instance()), nullptr);
    field_control_state().current_control = as_value(child);
    field_has_control(1);
    if (std::uint8_t* state = field_state_byte(number); state != nullptr && child != nullptr) {
      *state = static_cast<std::uint8_t>(*state | panel_runtime::kShown);
    }
    if (child != nullptr) UpdateWindow(child);
    return false;
  }
  if (facts.kind == picture_kind::kSplitter && !designers_panel()) return false;
  if (!inside_picture_window_paint()) {
    leave_to_own_paint(child);
    return false;
  }
  r.x = border;
  r.y = border;
  return true;
}

// The field's own window, which the drawing runs inside the paint of; null for a picture
// drawn on the panel.
HWND own_control(const PictureFieldFacts& facts) {
  return facts.entry_style == 'w' && inside_picture_window_paint() ? as_window(current_control_handle()) : nullptr;
}

}  // namespace

int draw_picture_placeholder() {
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc == nullptr) return 0;
  PixelRect r = field_pixels();
  if (current_picture_facts().entry_style == 'w' && inside_picture_window_paint()) r.x = r.y = 0;
  const RuntimeContext& context = runtime_context();
  const std::uint8_t window_colour =
      context.window.options != nullptr ? window_options::ColourId::get(context.window.options) : 0;
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, colour_rgb(kPlaceholderInk, 'f'));
  if (hatch == nullptr) return 0;
  const COLORREF kept_background = SetBkColor(dc, colour_rgb(window_colour, 'b'));
  const int kept_mode = SetBkMode(dc, OPAQUE);
  const RECT area{r.x, r.y, r.x + r.w, r.y + r.h};
  FillRect(dc, &area, hatch);
  SetBkMode(dc, kept_mode);
  SetBkColor(dc, kept_background);
  DeleteObject(hatch);
  return 0;
}

void draw_picture_field(const char* value, std::uint8_t state, std::size_t length) {
  const PictureFieldFacts facts = current_picture_facts();
  if (!facts.field || facts.kind > picture_kind::kLastDrawn) return;
  if (value == nullptr) length = 0;
  SharedDcHold hold;
  HDC dc = static_cast<HDC>(hold.get());
  if (dc == nullptr) return;
  if (facts.kind == picture_kind::kCustomControl) {
    draw_custom_control_picture(value, length);
    return;
  }
  const std::int16_t count = picture_slot_count();
  std::int16_t slot = count;
  CachedPictureName found;
  const bool named = length > 0 && static_cast<unsigned char>(value[0]) > ' ' && facts.kind != picture_kind::kSplitter;
  if (named) {
    slot = find_cached_picture(value, length, found);
    if (slot >= count) {
      // Loaded once: a load that could not keep the name is drawn as no picture, not tried again.
      load_picture(value, length);
      slot = find_cached_picture(value, length, found);
    }
  }
  const bool caption_only = facts.sizing == picture_sizing::kCaptionOnly;
  static const PictureSlot kNoPicture{};
  const PictureSlot* picture =
      slot >= 0 && slot < count ? &picture_cache().slots[static_cast<std::size_t>(slot)] : &kNoPicture;
  const bool has_picture = picture->bitmap != 0 || caption_only;
  PixelRect r = field_pixels();
  if (facts.entry_style == 'w' && !printing() && !own_window_draws(facts, r)) return;
  if (!has_picture && !caption_only) {
    draw_picture_placeholder();
    return;
  }
  if (printing()) return;

  const bool stretch = stretches(facts);
  const bool plain = facts.kind <= picture_kind::kOwnPalette;
  if (plain && picture->bitmap != 0) {
    if (facts.sizing == picture_sizing::kFieldToPicture) size_field_to_picture(r, *picture, stretch);
    if (facts.sizing == picture_sizing::kKeepAspect) fit_rect_to(r, picture->width, picture->height);
  }
  if (!caption_only && external_picture_op(picture_op::kDraw, slot, -1, found.name) != 0) return;

  std::int32_t sx = 0, sw = picture->width, sh = picture->height;
  std::optional<NarrowedClip> clip;  // the rounded styles' corners, until the picture is drawn
  if (plain) {
    if (!stretch) {
      r.w = std::min(r.w, sw);
      r.h = std::min(r.h, sh);
      sw = r.w;
      sh = r.h;
    }
  } else {
    const ButtonPicture button = draw_picture_button(dc, *picture, r, value + found.offset, length - found.offset,
                                                     found.length, state, stretch, facts, own_control(facts), clip);
    r = button.destination;
    sx = button.source_x;
    sw = button.source_width;
    sh = button.source_height;
  }
  if (caption_only) return;
  draw_bitmap_picture(dc, *picture, r, sx, sw, sh, stretch, facts, found.offset);
}

}  // namespace wdx
