// Field texts drawn on the shared device context of the current panel window.
#include <windows.h>

#include <algorithm>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/font_item.h"
#include "runtime/model/font_record.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/combo_height_probe.h"
#include "runtime/window/field_text.h"
#include "runtime/window/field_text_device.h"
#include "runtime/window/field_text_layout.h"
#include "runtime/window/gradient_fill.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fx = window_fixed;

// paint() keeps this colour off its direct path, so its background goes through the brush instead.
constexpr std::uint8_t kHollowColour = 10;

// The shared device context for the length of one operation.
class SharedDc : public SharedDcHold {
 public:
  HDC get() const { return static_cast<HDC>(SharedDcHold::get()); }
};

// Subtracted from a row before conversion, which makes positions relative to the window's first
// row. Without a fixed record positions are used as they come.
std::int32_t first_row() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return fixed != nullptr ? fx::FirstRow::get(fixed) : 0;
}

std::int32_t first_column() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return fixed != nullptr ? fx::FirstColumn::get(fixed) : 0;
}

// A stored height of 0 or less counts as missing, because the default text height is found by
// dividing by this value.
std::int32_t cell_height_pixels() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return fixed != nullptr && fx::CellHeight::get(fixed) > 0 ? fx::CellHeight::get(fixed) : fx::kDefaultCellHeight;
}

// Options byte 26: the window paints its own background.
bool window_paints_background() {
  const std::uint8_t* options = runtime_context().window.options;
  return options != nullptr && window_options::Redisplay::get(options) != 0;
}

RECT rect_of(const FrameRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }

// The text attributes a field text sets, given back as found: cheaper on a window's device
// context than saving and restoring the whole of it.
class KeptTextAttributes {
 public:
  // Must be built before the first attribute is changed and destroyed while the device context is
  // still held; draw() keeps one in its own scope for that reason.
  explicit KeptTextAttributes(HDC dc)
      : dc_(dc), font_(GetCurrentObject(dc, OBJ_FONT)), extra_(GetTextCharacterExtra(dc)), text_(GetTextColor(dc)),
        back_(GetBkColor(dc)), mode_(GetBkMode(dc)) {}
  ~KeptTextAttributes() {
    if (GetCurrentObject(dc_, OBJ_FONT) != font_) SelectObject(dc_, font_);
    SetTextCharacterExtra(dc_, extra_);
    SetTextColor(dc_, text_);
    SetBkColor(dc_, back_);
    SetBkMode(dc_, mode_);
  }
  KeptTextAttributes(const KeptTextAttributes&) = delete;
  KeptTextAttributes& operator=(const KeptTextAttributes&) = delete;

 private:
  HDC dc_;
  HGDIOBJ font_;
  int extra_;
  COLORREF text_, back_;
  int mode_;
};

// Also true for edges that have crossed, which insets or a highlight can cause in a small field.
bool is_empty(const FrameRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The field's cell rectangle in pixels, before the frame insets.
FrameRect text_cell_rect(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                         std::uint8_t letter) {
  // Pixel fields skip the window's first row and column as well as the cell conversion. The row is
  // the y and the column the x.
  if (letter == kPixelLetter) return FrameRect{column, row, column + width, row + height};
  const CellConversionSlots& slots = cell_conversions();
  FrameRect cell;
  cell.left = slots.columns(column - first_column());
  cell.top = slots.rows(row - first_row());
  // Sizes use the tenth conversions while positions use whole cells, so a height of 15 stands for
  // one and a half rows.
  cell.right = cell.left + slots.tenth_columns(width);
  cell.bottom = cell.top + slots.tenth_rows(height);
  return cell;
}

// The cell of a field of no height of its own stands as high as the native entries when ?ALN
// measured the combo box.
FrameRect field_cell_rect(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                          std::uint8_t letter) {
  // Remembered before the default replaces the 0, since only a field without a height of its own
  // may take the probed one.
  const bool own_height = height != 0;
  if (!own_height) height = default_text_height(letter, cell_height_pixels());
  FrameRect cell = text_cell_rect(row, column, width, height, letter);
  if (!own_height && letter != kPixelLetter) {
    if (const auto probed = probed_text_height(letter, combo_height(), current_3d_level())) {
      cell.bottom = cell.top + *probed;
    }
  }
  return cell;
}

}  // namespace

FrameRect field_text_area(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height,
                          std::int16_t flags) {
  // Uses the same cell and insets as FieldTextDrawing::place(), so the area matches the rectangle
  // a drawing starts from, before any highlight narrows it.
  if (width == 0) return {};
  const std::uint8_t letter = frame_letter_of(flags);
  return inset_text_rect(field_cell_rect(row, column, width, height, letter), text_insets(letter, current_3d_level()));
}

std::uint8_t window_colour_of(std::uint8_t colour) {
  if (colour != kWindowColour) return colour;
  const std::uint8_t* options = runtime_context().window.options;
  // Without window options colour 4 itself comes back, so callers must cope with an unresolved 4.
  return options != nullptr ? window_options::ColourId::get(options) : colour;
}

std::wstring widen_text(const char* text, std::size_t length, std::size_t most) {
  if (text == nullptr || length == 0) return {};
  const UINT code_page = (charset_mode() & 32) != 0 ? CP_UTF8 : CP_ACP;
  const int count = static_cast<int>(std::min<std::size_t>(length, 0x7FFFFFFF));
  // The first call only counts and the second fills. With an explicit length no terminator is
  // needed or added, and zeros inside the text are converted like other characters.
  const int wide = MultiByteToWideChar(code_page, 0, text, count, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring out(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(code_page, 0, text, count, out.data(), wide);
  // Cut after the conversion, so the limit counts wide characters and not source bytes.
  if (out.size() > most) out.resize(most);
  return out;
}

void select_current_font(void* dc_handle) {
  HDC dc = static_cast<HDC>(dc_handle);
  const CurrentFont& font = current_font();
  const HGDIOBJ handle = reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(font.handle));
  // A handle of 0 leaves the font already selected in place, and an unchanged font is not selected
  // again.
  if (font.handle != 0 && GetCurrentObject(dc, OBJ_FONT) != handle) SelectObject(dc, handle);
  // A spacing word of 2050 sets 2 whole pixels here; the remaining 50 is left to build_advances().
  SetTextCharacterExtra(dc, current_extra_spacing() / 1000);
}

std::int16_t current_extra_spacing() {
  const std::uint8_t* record = current_font().record;
  return record != nullptr ? font_record_word(record, font_fixed::ExtraSpacing::offset) : 0;
}

bool build_advances(void* dc_handle, const wchar_t* text, std::size_t length, std::vector<INT>& advances,
                    std::int32_t* carry) {
  const std::int16_t extra = current_extra_spacing();
  // Whole-pixel spacing such as 2000 needs no array, because the device context's character extra
  // already covers it.
  if (extra % 1000 == 0 || length == 0 || length > kMostSpacedText) return false;
  HDC dc = static_cast<HDC>(dc_handle);
  advances.assign(length, 0);
  GCP_RESULTSW results{};
  results.lStructSize = sizeof results;
  results.lpDx = advances.data();
  results.nGlyphs = static_cast<UINT>(length);
  // Measured without the character extra spacing, whose whole pixels are then added here: not
  // every window system counts them in the placement.
  const int whole = GetTextCharacterExtra(dc);
  SetTextCharacterExtra(dc, 0);
  const DWORD placed = GetCharacterPlacementW(dc, text, static_cast<int>(length), 0, &results, 0);
  // Put back before the result is checked, so a failed placement leaves the device context as it
  // was found.
  SetTextCharacterExtra(dc, whole);
  if (placed == 0) return false;
  std::vector<std::int32_t> spread(advances.begin(), advances.end());
  // With a word of 2050 a character measured at 8 becomes 10, and every fifth one becomes 11 in
  // the next step.
  for (std::int32_t& advance : spread) advance += extra / 1000;
  // A refusal leaves only the measured widths in advances, so callers must go by the return value
  // and not by the contents. A negative fraction ends here.
  if (!spread_extra_pixels(spread.data(), length, extra, carry)) return false;
  std::copy(spread.begin(), spread.end(), advances.begin());
  return true;
}

// Measures with the font already selected in the shared device context; it does not select the
// current font itself.
bool spread_extra_spacing(const wchar_t* text, std::size_t length, std::vector<int>& advances, std::int32_t* carry) {
  SharedDc dc;
  return dc.get() != nullptr && build_advances(dc.get(), text, length, advances, carry);
}

SIZE text_extent(HDC dc, const wchar_t* text, std::size_t length) {
  SIZE size{};
  if (length > 0) GetTextExtentPoint32W(dc, text, static_cast<int>(length), &size);
  return size;
}

// Trims through the caller's pointer and length, even without an alignment, so the caller must
// draw the trimmed text for the offset to fit. A width of 100 and an extent of 60 give 40 for
// right and 20 for centred, before the shift is added.
std::int32_t alignment_offset(const wchar_t** text, std::size_t* length, std::int32_t width) {
  trim_blanks_wide(*text, *length);
  const TextAlignment alignment = text_alignment();
  SharedDc dc;
  const std::int32_t extent = dc.get() != nullptr ? text_extent(dc.get(), *text, *length).cx : 0;
  std::int32_t offset = aligned_text_x(alignment, width, extent);
  if (alignment != 0) offset += field_text_state().aligned_shift;
  return offset;
}

// The extent height of \"a\" stands for one line of the selected font. A height of 40 and a line
// of 16 give 12; a line taller than the space gives a negative offset.
std::int32_t vertical_centre_offset(std::int32_t height) {
  SharedDc dc;
  const std::int32_t a = dc.get() != nullptr ? text_extent(dc.get(), L"a", 1).cy : 0;
  return (height - a) / 2;
}

int fill_rect_with_colour(const FrameRect& rect, std::uint8_t colour) {
  SharedDc shared;
  HDC dc = shared.get();
  if (dc == nullptr || is_empty(rect)) return 0;
  const RECT r = rect_of(rect);
  // The colours come from the resolved colour, but the brush is asked for under colour 4 itself.
  // The text and background colours stay set on the device context afterwards.
  if (colour == kWindowColour) {
    const std::uint8_t own = window_colour_of(colour);
    SetTextColor(dc, colour_rgb(own, 'f'));
    SetBkColor(dc, colour_rgb(own, 'b'));
    FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colour_brush(kWindowColour, 'b'))));
    return 0;
  }
  if (colour_background_style(colour, 'b') == 'g') {
    // The window's own painting already supplies this background, so the gradient is not laid over
    // it again.
    if (window_paints_background() && colour == window_colour_of(kWindowColour)) return 0;
    fill_gradient_in(dc, rect, colour, 0);
    return 0;
  }
  const GdiHandle brush = colour_brush(colour, 'b');
  // A null brush would paint nothing, so the call is skipped and the area keeps what it shows.
  if (brush != null_brush()) FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(brush)));
  return 0;
}

// The offset is in tenths of a row and moves the top down from the row's start. It is converted on
// its own and then added to the row's pixels.
int erase_field_rect(std::int16_t row, std::int16_t offset, std::int16_t column, std::int16_t width,
                     std::int16_t height, std::uint8_t colour) {
  const CellConversionSlots& slots = cell_conversions();
  const std::int32_t top = slots.rows(row - first_row()) + slots.tenth_rows(offset);
  const std::int32_t left = slots.columns(column - first_column());
  return fill_rect_with_colour(FrameRect{left, top, left + slots.tenth_columns(width), top + slots.tenth_rows(height)},
                               colour);
}

FrameRect panel_area_on_window(std::int16_t top, std::int16_t left, std::int16_t width, std::int16_t height) {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int32_t cell_width = fixed != nullptr ? fx::CellWidth::get(fixed) : fx::kDefaultCellWidth;
  const std::int32_t cell_height = fixed != nullptr ? fx::CellHeight::get(fixed) : fx::kDefaultCellHeight;
  const CellConversionSlots& slots = cell_conversions();
  return panel_pixels_on_window(top, left, width, height, cell_width, cell_height, current_cell_metrics(), first_row(),
                                first_column(), slots);
}

int erase_field_area(std::int16_t top, std::int16_t left, std::int16_t width, std::int16_t height,
                     std::uint8_t colour) {
  return fill_rect_with_colour(panel_area_on_window(top, left, width, height), colour);
}

// The character is underlined without being redrawn. Its x is the measured width of the text
// before it, so the font and spacing must be those the text was drawn with.
int underline_hotkey_char(std::int16_t row, std::int16_t column, std::size_t index, const char* text,
                          std::size_t length, std::uint8_t colour) {
  if (text == nullptr || index >= length) return 0;
  SharedDc shared;
  HDC dc = shared.get();
  if (dc == nullptr) return 0;
  const int saved = SaveDC(dc);
  select_current_font(dc);
  const std::wstring before = widen_text(text, index, kMostWideText);
  const std::wstring character = widen_text(text + index, 1, kMostWideText);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  const CellConversionSlots& slots = cell_conversions();
  const std::int32_t x = slots.columns(column - first_column()) + text_extent(dc, before.data(), before.size()).cx;
  // One pixel below the baseline: a row starting at 32 with an ascent of 13 puts the line at 46.
  const std::int32_t y = slots.rows(row - first_row()) + metrics.tmAscent + 1;
  const std::int32_t w = text_extent(dc, character.data(), character.size()).cx;
  SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(colour_pen(window_colour_of(colour), 'f'))));
  MoveToEx(dc, x, y, nullptr);
  // LineTo leaves out its end point, so the line covers exactly w pixels.
  LineTo(dc, x + w, y);
  // Gives back the font, spacing, pen and drawing position together.
  RestoreDC(dc, saved);
  return 0;
}

namespace {

// wide owns the characters, while text and length mark the part still to be drawn. Highlighting
// and trimming only narrow that part; changing wide afterwards would leave text pointing at old
// storage.
struct TextRun {
  std::wstring wide;
  const wchar_t* text = nullptr;
  std::size_t length = 0;
};

// Carries one drawing through place(), apply_highlight(), colours() and paint(), in that order.
// Each step adjusts the rectangle, offsets and run left by the one before. Highlight, turn and
// alignment add to the offsets, so a step must not be run twice.
class FieldTextDrawing {
 public:
  FieldTextDrawing(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height, std::uint8_t colour,
                   std::int16_t flags)
      : row_(row), column_(column), width_(width), height_(height), colour_(colour), flags_(flags),
        letter_(frame_letter_of(flags)) {}

  void draw(HDC dc, const char* text, std::int16_t length) {
    // A single character is drawn with a blank behind it.
    const char pair[2] = {text != nullptr && length == 1 ? text[0] : ' ', ' '};
    // A null text of length 1 becomes two blanks. pair lives until the function ends, so text may
    // point at it while it is widened.
    if (length == 1) {
      text = pair;
      length = 2;
    }
    // A length of 0 or less gives an empty run, but the drawing goes on, so the field's background
    // is still filled.
    run_.wide = widen_text(text, length > 0 ? static_cast<std::size_t>(length) : 0, kMostWideText);
    run_.text = run_.wide.data();
    run_.length = run_.wide.size();
    if (letter_ == kPrinterEscapeLetter && !is_runtime_library_build()) return;
    const KeptTextAttributes kept(dc);
    select_current_font(dc);
    place();
    // The highlight comes first because it may replace the colour that colours() resolves, and
    // because the turn is worked out from the narrowed run. Both measure with the font selected
    // above.
    if (apply_highlight(dc) && colours(dc)) paint(dc);
  }

 private:
  bool multi_line() const { return (flags_ & kMultiLineFlag) != 0; }
  bool rich() const { return multi_line() && (flags_ & kEscapeCommandsFlag) != 0; }

  void place() {
    // The cell's origin is kept apart from the inset rectangle because the text offsets count from
    // the cell.
    const FrameRect cell = field_cell_rect(row_, column_, width_, height_, letter_);
    origin_x_ = cell.left;
    origin_y_ = cell.top;
    const TextInsets insets = text_insets(letter_, current_3d_level());
    rect_ = inset_text_rect(cell, insets);
    x_offset_ = insets.text_x;
    y_offset_ = insets.text_y;
  }

  bool apply_highlight(HDC dc) {
    const FieldTextState& state = field_text_state();
    if (!state.highlighting) return true;
    const TextSpan span = highlight_span(state.highlight, run_.length);
    // With 8 pixels a character, a run of 3 from character 2 moves the text and the left edge by
    // 16 and leaves a rectangle at most 24 wide.
    std::int32_t before = static_cast<std::int32_t>(text_extent(dc, run_.text, span.first).cx);
    if (letter_ == 'l' || letter_ == 'L') ++before;
    x_offset_ += before;
    rect_.left += before;
    run_.text += span.first;
    run_.length = span.length;
    // An empty span makes the rectangle 0 wide, which colours() then refuses, so nothing is drawn.
    rect_.right = std::min<std::int32_t>(rect_.right, rect_.left + text_extent(dc, run_.text, run_.length).cx);
    // The text's vertical offset is taken off at both ends. A field too low for that ends up with
    // an empty rectangle and is not drawn.
    rect_.top += y_offset_;
    rect_.bottom -= y_offset_;
    colour_ = state.highlight.colour;
    return true;
  }

  bool colours(HDC dc) {
    const std::uint8_t* record = current_font().record;
    const std::int32_t escapement = record != nullptr ? font_escapement(record) : 0;
    if (escapement != 0) {
      // The turn needs the extent of the run as it will be drawn, and it moves only the text, not
      // the rectangle that clips it.
      const FramePoint turn = rotation_offset(escapement, text_extent(dc, run_.text, run_.length).cy,
                                              rect_.right - rect_.left, rect_.bottom - rect_.top);
      x_offset_ += turn.x;
      y_offset_ += turn.y;
    }
    // Resolved before the background tests, so a window colour that is hollow or a gradient is
    // recognised as such.
    colour_ = window_colour_of(colour_);
    SetTextColor(dc, colour_rgb(colour_, 'f'));
    SetBkMode(dc, TRANSPARENT);
    hollow_ = colour_is_hollow(colour_, 'b');
    gradient_ = colour_background_style(colour_, 'b') == 'g';
    // Text on the transparent colour is left to the panel's paint, except in a picture window's
    // own paint: the panel's paint never reaches that window's caption.
    const bool own_paint = window_layer_state().pressed_picture.paint_depth > 0;
    if (hollow_ && !window_paints_background() && !field_text_state().in_panel_paint && !own_paint) {
      const RECT r = rect_of(rect_);
      HWND window = static_cast<HWND>(window_layer_state().panel_windows.panel_window);
      // TRUE has the background erased before the repaint; otherwise the old letters would stay
      // visible behind a transparent text.
      if (window != nullptr && !is_empty(rect_)) InvalidateRect(window, &r, TRUE);
      return false;
    }
    return !is_empty(rect_);
  }

  void align() {
    const TextAlignment alignment = text_alignment();
    if (alignment == 0) return;
    // The space runs from the text's start to the right edge, not across the whole rectangle: an
    // origin of 100, an offset of 2 and a right edge of 200 leave 98. The call also trims the run
    // in place.
    x_offset_ += alignment_offset(&run_.text, &run_.length, rect_.right - (origin_x_ + x_offset_));
    if (alignment == kAlignCentreBoth) y_offset_ += vertical_centre_offset(rect_.bottom - (origin_y_ + y_offset_));
  }

  void paint(HDC dc) {
    std::vector<INT> advances;
    bool spaced = false;
    // Only unaligned texts get an array. align() would trim an aligned run after the advances were
    // built, and they would no longer match its characters.
    if (current_extra_spacing() != 0 && !multi_line() && text_alignment() == 0) {
      spaced = build_advances(dc, run_.text, run_.length, advances, nullptr);
      // The advances already hold the whole pixels, which would otherwise count twice. The
      // destructor in draw() restores the setting.
      if (spaced) SetTextCharacterExtra(dc, 0);
    }
    const RECT r = rect_of(rect_);
    // The direct path fills and writes in one call, clipped to the rectangle. An option digit of 1
    // takes it normally, but inside static painting the cell reaches 2 and the longer path is
    // used.
    if (option_rgb() < 2 && colour_ != kHollowColour && !multi_line() && !gradient_ && letter_ != kPixelLetter) {
      align();
      UINT options = ETO_CLIPPED;
      // A hollow colour leaves out the opaque fill, so what lies behind the text stays visible.
      if (!hollow_) {
        SetBkColor(dc, colour_rgb(colour_, 'b'));
        options |= ETO_OPAQUE;
      }
      ExtTextOutW(dc, origin_x_ + x_offset_, origin_y_ + y_offset_, options, &r, run_.text,
                  static_cast<UINT>(run_.length), spaced ? advances.data() : nullptr);
      return;
    }
    // The brush origin and the clip region are given back with the rest of the context.
    const int saved = SaveDC(dc);
    const bool measuring = field_text_state().measuring;
    // Pixel fields are written over what is already there, and the measuring pass must leave no
    // mark on the window.
    if (letter_ != kPixelLetter && !measuring) {
      if (gradient_) {
        fill_gradient_in(dc, rect_, colour_, 0);
      } else if (!hollow_) {
        FillRect(dc, &r, reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(colour_brush(colour_, 'b'))));
      }
    }
    HRGN clip = CreateRectRgnIndirect(&r);
    // The device context takes a copy of the region, so this handle still belongs to the method
    // and is deleted at the end.
    SelectClipRgn(dc, clip);
    if (rich()) {
      paint_rich();
    } else if (multi_line()) {
      // The text starts at the inset edge or at its own offset, whichever lies further in.
      RECT text_rect{std::max<LONG>(r.left, origin_x_ + x_offset_), std::max<LONG>(r.top, origin_y_ + y_offset_),
                     r.right, r.bottom};
      UINT format = DT_WORDBREAK | DT_NOPREFIX;
      if (text_alignment() == kAlignRight) format |= DT_RIGHT;
      if (text_alignment() == kAlignCentre) format |= DT_CENTER;
      if (!measuring) DrawTextW(dc, run_.text, static_cast<int>(run_.length), &text_rect, format);
    } else {
      align();
      if (!measuring) {
        if (spaced) {
          ExtTextOutW(dc, origin_x_ + x_offset_, origin_y_ + y_offset_, 0, nullptr, run_.text,
                      static_cast<UINT>(run_.length), advances.data());
        } else {
          TextOutW(dc, origin_x_ + x_offset_, origin_y_ + y_offset_, run_.text, static_cast<int>(run_.length));
        }
      }
    }
    RestoreDC(dc, saved);
    DeleteObject(clip);
  }

  // The measuring pass uses the plain rectangle. The drawing pass then moves it by the extents
  // found, because a rich text is aligned as one block.
  void paint_rich() {
    FrameRect place = rect_;
    const FieldTextState& state = field_text_state();
    const TextAlignment alignment = text_alignment();
    if (!state.measuring && alignment != 0) {
      const std::int32_t width = place.right - place.left, height = place.bottom - place.top;
      if (alignment == kAlignCentre || alignment == kAlignCentreBoth) {
        // A width of 200 and a measured 80 move the left edge by 60 and leave a rectangle 81 wide;
        // right alignment moves it by 119.
        place.left += (width - state.measured_right) / 2;
        place.right = place.left + state.measured_right + 1;
      } else if (alignment == kAlignRight) {
        place.left += width - state.measured_right - 1;
      }
      // A height of 50 and a measured 20 move the text down by 15.
      if (alignment == kAlignCentreBoth) place.top += (height - state.measured_bottom) / 2;
    }
    draw_rich_text(run_.text, run_.length, place);
  }

  std::int16_t row_, column_, width_, height_;
  std::uint8_t colour_;
  std::int16_t flags_;
  std::uint8_t letter_;
  TextRun run_;
  FrameRect rect_;
  std::int32_t origin_x_ = 0, origin_y_ = 0, x_offset_ = 0, y_offset_ = 0;
  bool hollow_ = false, gradient_ = false;
};

}  // namespace

int draw_field_text(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height, const char* text,
                    std::uint8_t colour, std::int16_t length, std::int16_t flags) {
  if (width == 0) return 0;
  SharedDc dc;
  if (dc.get() == nullptr) return 0;
  FieldTextState& state = field_text_state();
  const bool rich = (flags & kMultiLineFlag) != 0 && (flags & kEscapeCommandsFlag) != 0;
  // An aligned rich text runs twice, first only to collect its extents. The flag keeps the inner
  // call from starting another measuring pass and must be cleared before the real drawing.
  if (rich && state.alignment != 0 && !state.measuring) {
    state.measuring = true;
    draw_field_text(row, column, width, height, text, colour, length, flags);
    state.measuring = false;
  }
  FieldTextDrawing(row, column, width, height, colour, flags).draw(dc.get(), text, length);
  // Only the outer call clears the extents. If the measuring pass did so, the drawing after it
  // would align with zeros.
  if (!state.measuring) {
    state.measured_right = 0;
    state.measured_bottom = 0;
  }
  return 0;
}

}  // namespace wdx
