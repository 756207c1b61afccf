// The caret placed in the current panel window.
#include <windows.h>

#include <string>

#include "runtime/common/converse_block.h"
#include "runtime/model/field_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/caret.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/field_text.h"
#include "runtime/window/field_text_device.h"
#include "runtime/window/field_text_layout.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/wait_mode.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace fx = window_fixed;

constexpr std::uint8_t kSecret = 's';

// Kept as a number because CaretState is declared without the Windows headers.
std::uint64_t handle_value(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// The conversation's wait mode keeps the focus where it is ('s', 'c', 'u', 'b'), or a next field
// takes it.
bool caret_takes_focus() {
  // A Tab on its way into the tab control of a page leaves the focus to the tabs.
  const std::uint8_t tabs = window_layer_state().tab_pages.focus;
  if (tabs == tab_focus::kToTabs || tabs == tab_focus::kOnTabs) return false;
  const ConverseArea names = runtime_context().converse.names_area();
  if (names.at != nullptr && !decide_wait_mode(names.get<converse_names::WaitMode>()).restore_focus) return false;
  return converse_wait_state().next_field == 0;
}

// What the current field says of its caret: whether there is one, its frame and protection.
struct CaretField {
  bool present = false;
  std::uint8_t frame = 0;
  bool secret = false;
};

// The null and zero tests come before the attributes are reached, since these lie at an offset in
// the panel block. When a test fails the field counts as absent, with frame 0 and no masking.
CaretField current_caret_field() {
  const RuntimeContext& context = runtime_context();
  CaretField field;
  const std::uint8_t* options = context.window.options;
  if (options == nullptr || window_options::NoField::get(options) != 0) return field;
  if (context.panel.block == nullptr || context.field.record == 0) return field;
  const std::uint8_t* attributes = context.panel.block + context.field.attributes;
  field.present = true;
  field.frame = field_attributes::BorderType::get(attributes);
  field.secret = field_attributes::Protection::get(attributes) == kSecret;
  return field;
}

SIZE extent_of(HDC dc, const wchar_t* text, std::size_t length) {
  SIZE size{};
  if (length > 0) GetTextExtentPoint32W(dc, text, static_cast<int>(length), &size);
  return size;
}

}  // namespace

int place_caret(std::int16_t row, std::int16_t column, std::int16_t index, const char* text, std::size_t length,
                std::int16_t width, char shape) {
  // Once the call is handed to the panel thread, its result does not come back, so the answer here
  // is 0 even if the caret falls outside the field there.
  if (hand_off_to_panel_thread([&](PanelThreadForwarders& to) {
        to.place_caret_on_panel_thread(row, column, index, text, length, width, shape);
      })) {
    return 0;
  }
  ConverseWaitState& cells = converse_wait_state();
  CaretState& caret = cells.caret;
  HWND window = static_cast<HWND>(window_layer_state().panel_windows.panel_window);
  if (shape == 'n') {
    if (caret.phase == CaretPhase::shown) HideCaret(window);
    // A caret in use is to be made again at the next placement; phase none stays none, so hiding
    // does not start a caret.
    if (caret.phase != CaretPhase::none) caret.phase = CaretPhase::create;
    caret.y = -1;
    return 0;
  }
  // x stays -1 if the call ends early, for want of a device context or because the caret falls
  // outside the field.
  caret.x = -1;
  if (window != nullptr && caret_takes_focus() && GetFocus() != window) SetFocus(window);
  if (text == nullptr) length = 0;

  const CaretField field = current_caret_field();
  const CellConversionSlots& slots = cell_conversions();
  CaretShape place;
  std::int32_t x = 0;
  {
    // The hold lasts for this block, so the shared device context is not held while the caret is
    // made or moved below.
    SharedDcHold hold;
    HDC dc = static_cast<HDC>(hold.get());
    if (dc == nullptr) return 0;
    const int saved = SaveDC(dc);
    select_current_font(dc);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    place = caret_shape(field.present, shape, metrics.tmHeight, field.frame, current_3d_level(), slots.rows(1));
    const bool aligned = text_alignment() != 0;
    // Before the first character of unaligned text x is 0 and nothing is measured; aligned text
    // needs its start worked out even there.
    if (index != 0 || aligned) {
      // The offset is taken off on both sides: 100 pixels with an offset of 2 leave 96.
      const std::int32_t field_width = slots.tenth_columns(width) - 2 * place.x_offset;
      std::size_t before = index > 0 ? static_cast<std::size_t>(index) : 0;
      const std::size_t count = caret_measure_count(field_width, extent_of(dc, L"0", 1).cx, before, length, aligned);
      std::wstring wide = widen_text(text, count, kMostCaretText);
      // A secret field is measured as asterisks, not by its real letters, so the extent is a plain
      // product: 3 characters of 8 pixels give 24.
      if (field.secret) wide.assign(wide.size(), L'*');
      before = std::min(before, wide.size());
      const std::int32_t before_extent = field.secret ? static_cast<std::int32_t>(before) * extent_of(dc, L"*", 1).cx
                                                      : extent_of(dc, wide.data(), before).cx;
      std::int32_t alignment_x = 0;
      if (aligned) {
        const wchar_t* trimmed = wide.data();
        std::size_t trimmed_length = wide.size();
        alignment_x = alignment_offset(&trimmed, &trimmed_length, field_width);
      }
      RestoreDC(dc, saved);
      const CaretX inside = caret_x_in_field(before_extent, aligned, alignment_x, field_width, place.width);
      if (!inside.inside) return 1;
      // Stored for get_last_run_width; a placement that needs no shift leaves the earlier value.
      if (inside.shifted) field_text_state().aligned_shift = inside.shift;
      x = inside.x;
    } else {
      RestoreDC(dc, saved);
    }
  }

  const std::uint8_t* fixed = runtime_context().window.fixed;
  const std::int32_t first_row = fixed != nullptr ? fx::FirstRow::get(fixed) : 0;
  const std::int32_t first_column = fixed != nullptr ? fx::FirstColumn::get(fixed) : 0;
  // Grid places count from the first row and column in view: column 12 with first column 2 lies 10
  // cells from the left.
  caret.x = slots.columns(column - first_column) + x + place.x_offset;
  caret.y = slots.rows(row - first_row) + place.y_offset;
  caret.window = handle_value(window);
  // Compared before the new size is stored, or a change would never be seen.
  const bool resized = caret.width != place.width || caret.height != place.height;
  caret.width = place.width;
  caret.height = place.height;
  if (caret.phase == CaretPhase::none || window == nullptr) return 0;
  if (resized || caret.phase == CaretPhase::create) {
    CreateCaret(window, nullptr, caret.width, caret.height);
    // CreateCaret replaces the old caret with a hidden one, so a shown caret must be shown again.
    if (caret.phase == CaretPhase::shown) ShowCaret(window);
  }
  if (caret.phase != CaretPhase::kept) {
    SetCaretPos(caret.x, caret.y);
    // Phase create becomes placed, still hidden; shown stays shown, and a kept caret is not moved
    // at all.
    if (caret.phase != CaretPhase::shown) caret.phase = CaretPhase::placed;
  }
  return 0;
}

int forget_caret_position() {
  converse_wait_state().caret.y = -1;
  return 0;
}

std::int16_t get_last_run_width(int reset) {
  std::int16_t& shift = field_text_state().aligned_shift;
  const std::int16_t value = shift;
  if (reset != 0) shift = 0;
  return value;
}

}  // namespace wdx
