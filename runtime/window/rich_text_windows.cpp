// Rich text laid out over the shared device context and drawn piece by piece.
#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/model/fonts_colours.h"
#include "runtime/window/applied_styles.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/field_text_device.h"
#include "runtime/window/field_text_layout.h"
#include "runtime/window/field_text_state.h"
#include "runtime/window/rich_text.h"
#include "runtime/window/shared_dc.h"

namespace wdx {

namespace {

// The limit applies in both text_width and draw: 999 characters may use an advance table, 1000 go
// to plain GDI spacing. The two tests must stay alike, or a piece would be drawn with other
// spacing than it was measured with.
constexpr std::size_t kMostSpacedWord = 1000;

HGDIOBJ gdi(GdiHandle handle) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle)); }

// The device the layout measures on and the pieces are drawn on: commands change its font,
// text colour and word background; the state at entry comes back for 0 and at the end.
class RichDevice final : public RichTextMeasure {
 public:
  // Only the pointer to the text is kept, so the text must outlive the device. The null brush
  // stands for no word background, which draw tests before filling.
  RichDevice(HDC dc, const wchar_t* text) : dc_(dc), text_(text), entry_font_(current_font()) {
    entry_colour_ = GetTextColor(dc);
    word_brush_ = null_brush();
  }
  // current_font() outlives this object, so a font command would leak into later drawing unless
  // both it and the selected font were put back here.
  ~RichDevice() override {
    current_font() = entry_font_;
    select_current_font(dc_);
    SetTextColor(dc_, entry_colour_);
  }
  RichDevice(const RichDevice&) = delete;
  RichDevice& operator=(const RichDevice&) = delete;

  void restart() {
    current_font() = entry_font_;
    select_current_font(dc_);
    SetTextColor(dc_, entry_colour_);
    word_brush_ = null_brush();
  }

  // The drawing loop replays the same commands that the layout can apply through RichTextMeasure,
  // so widths and output come from the same state. Number 0 means the state at entry, not a font
  // or colour numbered 0.
  void apply(const RichCommand& command) override {
    switch (command.kind) {
      case RichCommand::Kind::font:
        if (command.number == 0) {
          current_font() = entry_font_;
        } else {
          apply_font(command.number);
        }
        select_current_font(dc_);
        break;
      case RichCommand::Kind::colour:
        if (command.number == 0) {
          SetTextColor(dc_, entry_colour_);
          word_brush_ = null_brush();
        } else {
          const int colour = command.number;
          SetTextColor(dc_, colour_rgb(colour, 'f'));
          // One colour command sets both halves: the 'f' part becomes the text colour and the 'b'
          // part the background of the words that follow.
          word_brush_ = colour_brush(colour, 'b');
        }
        break;
      case RichCommand::Kind::style_class:
        apply_class(command);
        break;
    }
  }

  std::int32_t text_width(const wchar_t* text, std::size_t length) override {
    std::vector<int> advances;
    if (length < kMostSpacedWord && build_advances(dc_, text, length, advances, nullptr)) {
      std::int32_t width = 0;
      for (int a : advances) width += a;
      return width;
    }
    SIZE size{};
    GetTextExtentPoint32W(dc_, text, static_cast<int>(length), &size);
    return size.cx;
  }

  // The extent's height belongs to the selected font, not to the letter, so a single character is
  // enough.
  std::int32_t line_height() override {
    SIZE size{};
    GetTextExtentPoint32W(dc_, L"x", 1, &size);
    return size.cy;
  }

  void draw(const RichPiece& piece, std::int32_t x, std::int32_t y, std::int32_t height) {
    const wchar_t* text = text_ + piece.first;
    // The background covers the line's height, not the piece's own. At x 10, y 5 with width 30 and
    // height 20 it fills up to, but not including, 40 and 25.
    if (word_brush_ != null_brush()) {
      const RECT r{x, y, x + piece.width, y + height};
      FillRect(dc_, &r, static_cast<HBRUSH>(gdi(word_brush_)));
    }
    std::vector<int> advances;
    const bool spaced = piece.length < kMostSpacedWord && build_advances(dc_, text, piece.length, advances, nullptr);
    // The advances already hold the full distances, so the extra spacing is zeroed for this call
    // and the font is selected again afterwards.
    if (spaced) SetTextCharacterExtra(dc_, 0);
    ExtTextOutW(dc_, x, y, 0, nullptr, text, static_cast<UINT>(piece.length), spaced ? advances.data() : nullptr);
    if (spaced) select_current_font(dc_);
  }

 private:
  void apply_class(const RichCommand& command) {
    if (command.name_length == 0) {
      restart();
      return;
    }
    const std::wstring wide(text_ + command.name_first, command.name_length);
    std::string name;
    // Other characters become '?' one for one, so a name of five characters keeps five.
    for (wchar_t c : wide) name.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    // The three lookups are independent: a class may change the font and leave both colours alone.
    // Each result is fetched before the next apply_style call, and the closing call with null
    // comes last.
    if (apply_style("FN42", kStyleClassGiven, name) != 0) select_current_font(dc_);
    if (apply_style("FC70", kStyleClassGiven, name) != 0) SetTextColor(dc_, colour_rgb(0, 'f'));
    if (apply_style("FC70", kStyleClassGiven | kStyleBackground, name) != 0) word_brush_ = colour_brush(0, 'b');
    apply_style(nullptr, 0);
  }

  HDC dc_;
  const wchar_t* text_;
  CurrentFont entry_font_;
  COLORREF entry_colour_ = 0;
  GdiHandle word_brush_ = 0;
};

}  // namespace

int draw_rich_text(const wchar_t* text, std::size_t length, const FrameRect& rect) {
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc == nullptr || text == nullptr) {
    release_window_dc(took);
    return 0;
  }
  FieldTextState& state = field_text_state();
  const std::int32_t width = rect.right - rect.left;
  {
    // The inner block ends the device before release_window_dc, because its destructor still
    // selects a font and sets a colour on the context.
    RichDevice device(dc, text);
    const RichLayout layout = lay_out_rich_text(text, length, width, device);
    if (state.measuring) {
      // The maximum lets several measured texts add up to one extent: 120 followed by 80 stays
      // 120.
      state.measured_right = static_cast<std::int16_t>(std::max(state.measured_right, static_cast<std::int16_t>(layout.right)));
      state.measured_bottom = static_cast<std::int16_t>(std::max(state.measured_bottom, static_cast<std::int16_t>(layout.bottom)));
    } else {
      // The layout may leave the font and colours of the last command behind, so drawing starts
      // again from the entry state.
      device.restart();
      const TextAlignment alignment = text_alignment();
      for (const RichPiece& piece : layout.pieces) {
        if (piece.is_command) {
          device.apply(piece.command);
          continue;
        }
        const RichLine& line = layout.lines[piece.line];
        // The shift is worked out per line from where that line ends. With rect.left 10, a shift
        // of 20 and piece.x 5, the piece starts at 35.
        const std::int32_t shift = rich_line_shift(alignment, width, line.end);
        device.draw(piece, rect.left + shift + piece.x, rect.top + piece.y, line.height);
      }
    }
  }
  release_window_dc(took);
  return 0;
}

}  // namespace wdx
