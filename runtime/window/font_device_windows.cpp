/*
 * Measures fonts and texts on a real device context. with_font_device chooses the context, the
 * desktop's when there is no panel window and the shared one otherwise, and wraps it in a
 * GdiFontDevice for the length of the work. That object remembers the font and character spacing
 * it found and puts them back when it goes, so it has to end before its context is released.
 */
#include <windows.h>

#include <string>

#include "runtime/window/field_text_device.h"
#include "runtime/window/font_device.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/stock_fonts.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

constexpr std::size_t kMostMeasured = 32000;

HGDIOBJ to_object(GdiHandle value) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(value)); }

class GdiFontDevice final : public FontDevice {
 public:
  // SetTextCharacterExtra returns the former spacing, which the destructor needs. 0x80000000 is
  // its failure value and is not put back.
  explicit GdiFontDevice(HDC dc) : dc_(dc), extra_(SetTextCharacterExtra(dc, 0)) {}
  ~GdiFontDevice() override {
    deselect_font();
    if (extra_ != static_cast<int>(0x80000000)) SetTextCharacterExtra(dc_, extra_);
  }
  GdiFontDevice(const GdiFontDevice&) = delete;
  GdiFontDevice& operator=(const GdiFontDevice&) = delete;

  void select_font(GdiHandle font) override {
    HGDIOBJ before = SelectObject(dc_, to_object(font));
    // Only the first selection records what was there. If A and then B are selected over S, the
    // second call returns A, but original_ stays S.
    if (original_ == nullptr) original_ = before;
  }
  void deselect_font() override {
    // original_ is kept, so the destructor may repeat this after the caller has already
    // deselected.
    if (original_ != nullptr) SelectObject(dc_, original_);
  }
  FontTextMetrics text_metrics() override {
    TEXTMETRICA metrics{};
    if (GetTextMetricsA(dc_, &metrics) == 0) return {};
    return {metrics.tmHeight, metrics.tmAveCharWidth, metrics.tmMaxCharWidth, metrics.tmPitchAndFamily};
  }
  // Texts are measured widened as the text drawing widens them (from UTF-8 in its mode).
  std::int32_t text_extent(const char* text, int length) override {
    if (length <= 0) return 0;
    const std::wstring wide = widen_text(text, static_cast<std::size_t>(length), kMostMeasured);
    SIZE size{};
    // The count passed is that of the widened text, which can be smaller than length when several
    // UTF-8 bytes make one character. Empty or unmeasurable text answers 0.
    if (wide.empty() || GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()), &size) == 0) return 0;
    return size.cx;
  }
  std::int32_t wrapped_text_height(const char* text, int length, std::int32_t width) override {
    if (length <= 0) return 0;
    const std::wstring wide = widen_text(text, static_cast<std::size_t>(length), kMostMeasured);
    RECT rect{0, 0, width, 0};
    // DT_CALCRECT measures without drawing; the rectangle's width sets where lines break, and the
    // return value is the height.
    return DrawTextW(dc_, wide.data(), static_cast<int>(wide.size()), &rect, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  }
  bool selected_face_is(const char* face) override {
    char selected[LF_FACESIZE] = {};
    // This asks for the face of the font in the context rather than the one requested, so a
    // substitute shows up as a different name; case is ignored.
    if (GetTextFaceA(dc_, LF_FACESIZE, selected) == 0) return false;
    return lstrcmpiA(selected, face) == 0;
  }

 private:
  HDC dc_;
  int extra_;
  HGDIOBJ original_ = nullptr;
};

}  // namespace

void with_font_device(const std::function<void(FontDevice&)>& work) {
  if (window_layer_state().panel_windows.panel_window == nullptr) {
    HDC desktop = GetDC(nullptr);
    if (desktop == nullptr) return;
    {
      // The inner block ends the device before ReleaseDC, because its destructor still selects
      // into the context.
      GdiFontDevice device(desktop);
      work(device);
    }
    ReleaseDC(nullptr, desktop);
    return;
  }
  const int took = acquire_window_dc();
  HDC dc = static_cast<HDC>(shared_window_dc());
  if (dc != nullptr) {
    GdiFontDevice device(dc);
    work(device);
  }
  // Called even when the context was null, so each acquire is paired with a release; the device
  // above is gone by then.
  release_window_dc(took);
}

void select_stock_field_font(std::int16_t id) { select_stock_font(id, shared_window_dc()); }

}  // namespace wdx
