// Check boxes and radio buttons in a colour of their own are drawn by the runtime: the panel
// window's WM_DRAWITEM for the controls of ids 6000 + n.
#include <windows.h>

#include <algorithm>

#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/theme_operations.h"
#include "runtime/window/visual_themes.h"
#include "runtime/window/button_looks_windows.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

// Operation numbers passed to theme_services: whether themes are active, then the two glyphs.
constexpr int kThemesActive = 7, kThemeRadio = 5, kThemeCheck = 6;
// The largest side of a glyph in pixels; lower items get a glyph of their own height.
constexpr int kLargestGlyph = 16;
constexpr int kMostCaption = 99;

// Pops the context on every way out of draw_owner_button. It is made only after the push
// succeeded, so a failed push is not popped.
struct ContextLeave {
  ~ContextLeave() { pop_runtime_context(); }
};

// Draws the glyph at the left edge, themed when themes are active, else as a classic frame
// control. field_item_marked is given no field, so the panel and field must be selected before
// this is called.
void draw_glyph(HWND control, HDC dc, const RECT& item, std::uint8_t kind) {
  const int height = item.bottom - item.top;
  RECT box{item.left, item.top, item.left + height, item.bottom};
  if (height > kLargestGlyph) {
    // Centred in the height: an item from 10 to 34 is 24 high, so the box runs from 14 to 30.
    box.top = item.top + (height - kLargestGlyph) / 2;
    box.right = item.left + kLargestGlyph;
    box.bottom = box.top + kLargestGlyph;
  }
  const bool marked = field_item_marked() != 0;
  if (theme_services(control, dc, 0, 0, 0, 0, kThemesActive, 0) != 0) {
    theme_services(control, dc, box.left, box.top, box.right - box.left, box.bottom - box.top,
                   kind == field_kind::kRadioButton ? kThemeRadio : kThemeCheck, marked ? 1 : 0);
    return;
  }
  UINT state = kind == field_kind::kRadioButton ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
  if (marked) state |= DFCS_CHECKED;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);
}

}  // namespace

// Draws one button in the order context, panel, field, font, glyph, caption, focus. Each selection
// relies on the one before it, and if one fails nothing is drawn. The answer is 0 either way.
int draw_owner_button(HWND window, int id, const DRAWITEMSTRUCT& item) {
  if (push_runtime_context(window_value(window)) != 0) return 0;
  ContextLeave leave;
  const std::uint8_t* options = runtime_context().window.options;
  if (options == nullptr || select_panel_by_name(options + window_options::PanelName::offset) != 0) return 0;
  // With ids of 6000 + n, the control 6003 selects field 3.
  if (select_field(static_cast<std::int16_t>(id - kRuntimeColouredIdBase)) != 0) return 0;
  const FieldPlace place = current_field_place();
  apply_font(get<field_base::FontId>(place.definition.s1));
  // Stays null when no font was selected, and then nothing is put back at the end.
  HGDIOBJ previous_font = nullptr;
  if (current_font().handle != 0) {
    previous_font = SelectObject(item.hDC, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
  }
  const std::uint8_t kind = get<field_attributes::ControlKind>(place.definition.s2);
  RECT text_rect = item.rcItem;
  const int height = item.rcItem.bottom - item.rcItem.top;
  if (kind == field_kind::kCheckBox || kind == field_kind::kRadioButton) {
    draw_glyph(item.hwndItem, item.hDC, item.rcItem, kind);
    // The text starts past a square of the full item height, even where the glyph is smaller: left
    // 10 and height 24 give 35.
    text_rect.left = item.rcItem.left + height + 1;
  }
  char caption[kMostCaption + 1] = {};
  const int length = GetWindowTextA(item.hwndItem, caption, sizeof caption);
  bool focus_look = false;
  // A full draw shows the focus rectangle if the control has the focus. A change of focus alone
  // draws only the rectangle: DrawFocusRect inverts, so the same call shows it on gaining and
  // removes it on losing the focus.
  if ((item.itemAction & ODA_DRAWENTIRE) != 0) {
    SetBkMode(item.hDC, TRANSPARENT);
    DrawTextA(item.hDC, caption, length, &text_rect, DT_LEFT | DT_TOP);
    focus_look = (item.itemState & ODS_FOCUS) != 0;
  } else {
    focus_look = (item.itemAction & ODA_FOCUS) != 0;
  }
  if (focus_look) {
    SIZE extent{};
    GetTextExtentPoint32A(item.hDC, caption, length, &extent);
    // Must come out the same on both calls, or the second would not erase the first. The bottom is
    // held within the item.
    RECT focus{item.rcItem.left + height, text_rect.top, item.rcItem.left + height + extent.cx + 1,
               std::min<LONG>(text_rect.top + extent.cy, item.rcItem.bottom)};
    DrawFocusRect(item.hDC, &focus);
  }
  // The device context is lent by the system and has to go back with its own font.
  if (previous_font != nullptr) SelectObject(item.hDC, previous_font);
  return 0;
}

// Takes only buttons whose id lies strictly between the two bases; for others it answers false and
// leaves answer alone. The message counts as handled even when draw_owner_button could draw
// nothing.
bool draw_owner_drawn_button(HWND window, UINT, WPARAM wparam, LPARAM lparam, LRESULT& answer) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  const int id = static_cast<int>(wparam);
  if (item == nullptr || item->CtlType != ODT_BUTTON || id <= kRuntimeColouredIdBase || id >= kSpinIdBase) return false;
  draw_owner_button(window, id, *item);
  answer = TRUE;
  return true;
}

}  // namespace wdx
