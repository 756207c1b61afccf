// Decisions where the text leaves room:
// - A next font is made and selected before the one it replaces is deleted, so no deleted font
//   is ever selected; a font the system refuses ends the fitting with the last font made.
// - A fitting that the checks send to a given size (the fallback face at the cell, the
//   record's face again, a sample font two pixels lower) makes the font at that size without
//   the step's own one-pixel reductions.
// - The device gets its font back at the end: drawing selects the current font itself.
// - A record's face that the system does not have (it gives another) cannot prove that it
//   fits: the fallback face is taken at once, as for a face that fits at no size.
#include "runtime/window/cell_font_fitting.h"

#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/model/font_cache_state.h"
#include "runtime/model/font_item.h"
#include "runtime/model/font_record.h"
#include "runtime/model/font_sizing.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/window/cell_metrics.h"

namespace wdx {

namespace {

namespace ff = font_fixed;
namespace fs = font_style;

constexpr int kStepwiseSwitch = 0;     // ?FON: fit by height only, in the fallback faces
constexpr int kWiderSwitch = 1;        // ?FON: one pixel more of width
constexpr int kUnscaledXSwitch = 5;    // ?FON: "x" no wider than in the unscaled font
constexpr int kSampleSwitch = 6;       // ?FON: fit the ?STR sample, not the average width
constexpr int kFractionalSwitch = 7;   // ?FON: the sample's remainder in the extra spacing
constexpr std::int16_t kBoldCourierFlag = 4;  // ?IBM: the fixed fallback in bold
constexpr char kFixedFallback[] = "Courier New";
constexpr char kProportionalFallback[] = "Arial";
constexpr char kX[] = "x";

bool proportional(const FontTextMetrics& metrics) {
  return (metrics.pitch_and_family & kVariablePitchBit) != 0 && metrics.average_width != metrics.maximum_width;
}

// One fitting of the current font into its record's cell.
class CellFit {
 public:
  CellFit(FontDevice& device, int mode, const char* face, std::int16_t* x_width)
      : device_(device), record_(current_font().record), mode_(mode), face_(face), x_width_(x_width) {}

  void run() {
    cell_width_ = font_record_word(record_, ff::Width::offset);
    cell_height_ = font_record_word(record_, ff::Height::offset);
    sample_mode_ = font_record_word(record_, ff::Id::offset) != 0 && font_switch_on(kSampleSwitch);
    letters_ = style_letters(&sample_);
    target_ = sample_mode_ ? cell_width_ * letters_ : cell_width_;
    design_ = design_scaling_on();
    x_checked_ = design_ && font_switch_on(kUnscaledXSwitch);
    h_ = cell_height_;
    w_ = cell_width_ + (font_switch_on(kWiderSwitch) || sample_mode_ ? 1 : 0);
    set_font_record_word(record_, ff::ExtraSpacing::offset, 0);
    weight_ = mode_ == 1 ? control_weight()
                         : font_record_style(record_, fs::Bold::offset) == fs::kBold ? 700 : 400;
    selected_ = current_font().handle;
    device_.select_font(selected_);
    metrics_ = device_.text_metrics();
    if (font_switch_on(kStepwiseSwitch)) {
      fit_by_height();
    } else {
      fit_by_size();
    }
    finish();
  }

 private:
  static int control_weight() {
    const bool thin = !font_switch_on(kStepwiseSwitch) && window_system_major_version() >= 4 && get_3d_level() != 0;
    return thin ? 400 : 700;
  }

  bool pitch_fixed() const { return font_record_style(record_, fs::Pitch::offset) == fs::kFixedPitch; }
  void set_pitch(bool fixed) { set_font_record_style(record_, fs::Pitch::offset, fixed ? fs::kFixedPitch : 0); }
  std::int32_t extent(const char* text) { return device_.text_extent(text, static_cast<int>(std::strlen(text))); }
  std::int32_t sample_extent() { return device_.text_extent(sample_, letters_); }

  FontRequest base_request(std::int32_t height, std::int32_t width) const {
    FontRequest request;
    request.height = height;
    request.width = width;
    request.escapement = font_escapement(record_);
    request.weight = weight_;
    request.italic = font_record_style(record_, fs::Italic::offset) == fs::kYes;
    request.underline = font_record_style(record_, fs::Underline::offset) == fs::kYes;
    request.strike_out = font_record_style(record_, fs::StrikeOut::offset) == fs::kYes;
    return request;
  }

  static void set_face(FontRequest& request, const char* face) {
    std::strncpy(request.face, face, kFontFaceMax);
    request.face[kFontFaceMax] = 0;
  }

  // Selects a new font in place of the selected one; false when the system refused it.
  bool replace_selected(const FontRequest& request) {
    const GdiHandle made = create_gdi_font(request);
    if (made == 0) return false;
    device_.select_font(made);
    // The stock font of a control font's first round is never deleted (nor is any stock font).
    if (!(first_round_ && mode_ == 1)) delete_gdi_font(selected_);
    selected_ = made;
    metrics_ = device_.text_metrics();
    if (mode_ == 1) mark_record_font_created(record_);
    first_round_ = false;
    return true;
  }

  // ?FON switch 0: the fallback faces, lower by a pixel each round, until height and average
  // width fit.
  void fit_by_height() {
    while (h_ >= 2) {
      std::int32_t height = metrics_.height;
      if (first_round_) {
        set_pitch(metrics_.average_width == metrics_.maximum_width);
        if (design_ && height < cell_height_ - 1) height = cell_height_ + 1;
      }
      if (height <= cell_height_ && metrics_.average_width <= cell_width_) return;
      FontRequest request = base_request(h_, 0);
      set_face(request, pitch_fixed() ? kFixedFallback : kProportionalFallback);
      if (!replace_selected(request)) return;
      --h_;
    }
  }

  FontRequest next_request(bool fallback) const {
    FontRequest request = base_request(h_, w_);
    if (fallback) {
      const bool fixed = pitch_fixed();
      set_face(request, fixed ? kFixedFallback : kProportionalFallback);
      if (fixed && (charset_mode() & kBoldCourierFlag) != 0) request.weight = 700;
      request.character_set = 1;
    } else if (face_ != nullptr && face_[0] != 0) {
      set_face(request, face_);
      const std::uint8_t set = font_record_style(record_, fs::CharacterSet::offset);
      request.character_set = set != 0 ? set : 1;
    }
    return request;
  }

  void fit_by_size() {
    set_pitch(!proportional(metrics_));
    std::int32_t height = metrics_.height;
    std::int32_t average = metrics_.average_width;
    if (design_ && height < cell_height_ - 1) {
      height = cell_height_ + 1;
      average = cell_width_ + 1;
      if (mode_ == 0) {
        ++h_;
        ++w_;
      }
    }
    const std::int32_t allowed_x = x_width_ != nullptr ? *x_width_ : cell_width_;
    int attempt = mode_ == 1 ? 1 : 0;
    std::int32_t h0 = 0, w0 = 0;
    bool h0_kept = false;
    if (mode_ == 0 && face_ != nullptr && face_[0] != 0 && !device_.selected_face_is(face_)) {
      attempt = 1;
      h_ = cell_height_;
      w_ = cell_width_;
      if (!replace_selected(next_request(true))) return;
      height = metrics_.height;
      average = metrics_.average_width;
    }
    for (;;) {
      const std::int32_t measured = sample_mode_ ? sample_extent() : average;
      const bool x_too_wide = x_checked_ && extent(kX) > allowed_x;
      const bool too_small = h_ < 2 || w_ < 2;
      const bool fits = !too_small && height <= cell_height_ && measured <= target_ && !x_too_wide;
      bool fallback = mode_ == 1 || attempt == 1;
      if (!fits && !too_small) {
        if (height > cell_height_) --h_;
        if (measured > target_ || x_too_wide) --w_;
      } else if (first_round_ || font_record_style(record_, fs::CharacterSet::offset) != 0 ||
                 (sample_mode_ && h_ > 1 && w_ > 1)) {
        // The sample is too narrow for its cell by a letter's pixel or more: a lower font.
        if (!sample_mode_ || attempt != 0 || target_ - measured < letters_) return;
        if (h_ <= 2 * cell_width_) return;
        if (!h0_kept) {
          h0 = h_;
          h0_kept = true;
        }
        h_ -= 2;
        w_ = cell_width_;
        fallback = false;
      } else {
        ++attempt;
        if (attempt == 1) {
          h0 = sample_mode_ ? h_ : metrics_.height;
          w0 = sample_mode_ ? w_ : metrics_.average_width;
          if (pitch_fixed() && proportional(metrics_)) h0 = w0 = 0;
          h_ = cell_height_;
          w_ = cell_width_;
          fallback = true;
        } else if (attempt == 2 && mode_ == 0 && w_ <= w0) {
          const bool keep_fallback = (w_ == w0 && h_ > h0) ||
                                     (sample_mode_ ? w0 == 1 || h0 == 1 : w0 > cell_width_ || h0 > cell_height_);
          if (keep_fallback) return;
          h_ = h0;
          w_ = w0;
          fallback = false;
        } else {
          return;
        }
      }
      if (!replace_selected(next_request(fallback))) return;
      height = metrics_.height;
      average = metrics_.average_width;
    }
  }

  void finish() {
    if (sample_mode_) {
      set_font_record_word(record_, ff::ExtraSpacing::offset,
                           sample_extra_spacing(target_, sample_extent(), letters_, font_switch_on(kFractionalSwitch)));
    }
    const std::int32_t x_extent = extent(kX);
    current_font().handle = selected_;
    if (x_width_ != nullptr && !design_) {
      *x_width_ = static_cast<std::int16_t>(x_extent);
      device_.deselect_font();
      delete_gdi_font(selected_);
      current_font().handle = 0;
    }
    if (option_ocw() != 0 && x_extent < cell_width_) {
      set_font_record_word(record_, ff::ExtraSpacing::offset, cell_extra_spacing(cell_width_, x_extent));
    }
    if (mode_ == 1) {
      set_font_record_word(record_, ff::Width::offset, static_cast<std::int16_t>(metrics_.average_width));
      set_font_record_word(record_, ff::Height::offset, static_cast<std::int16_t>(metrics_.height));
    }
  }

  FontDevice& device_;
  std::uint8_t* record_;
  int mode_;
  const char* face_;
  std::int16_t* x_width_;
  std::int32_t cell_width_ = 0, cell_height_ = 0, target_ = 0;
  const char* sample_ = "";
  int letters_ = 0;
  bool sample_mode_ = false, design_ = false, x_checked_ = false;
  std::int32_t h_ = 0, w_ = 0;
  int weight_ = 400;
  GdiHandle selected_ = 0;
  bool first_round_ = true;
  FontTextMetrics metrics_;
};

}  // namespace

int fit_font_on_device(FontDevice& device, int mode, const char* face, std::int16_t* x_width) {
  if (current_font().record == nullptr || current_font().handle == 0) return 0;
  CellFit(device, mode, face, x_width).run();
  return 0;
}

FontDesignScreen WindowFontFitting::font_design_screen() {
  if (!design_scaling_on()) return {};
  const DesignScreen& design = design_screen();
  return {design.screen_width, design.design_width, design.screen_height, design.design_height};
}

int WindowFontFitting::exchange_design_width(std::int32_t* width) { return swap_design_width(width); }

int WindowFontFitting::fit_font_to_cell(int mode, const char* face, std::int16_t* x_width) {
  if (current_font().record == nullptr || current_font().handle == 0) return 0;
  with_font_device([&](FontDevice& device) { fit_font_on_device(device, mode, face, x_width); });
  return 0;
}

int WindowFontFitting::select_field_font(std::int16_t id) {
  select_stock_field_font(id);
  return 0;
}

void install_font_fitting() {
  static WindowFontFitting fitting;
  install<FontFitting>(fitting);
}

}  // namespace wdx
