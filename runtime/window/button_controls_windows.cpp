// Push buttons, check boxes and radio buttons: BUTTON controls made from the current field,
// their captions, the default-button look and the check state.
#include <windows.h>

#include <cstdint>
#include <vector>

#include "runtime/config/option_cache.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/button_captions.h"
#include "runtime/window/cell_measure.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/choice_control_facts.h"
#include "runtime/window/choice_control_plans.h"
#include "runtime/window/choice_controls_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_request_display.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

namespace cf = choice_flags;

namespace cs = control_style;
// The plans carry their style straight into window creation, so the build stops if one of these
// differs from its Windows namesake.
static_assert(cs::kChild == WS_CHILD && cs::kVisible == WS_VISIBLE && cs::kMultiLine == BS_MULTILINE);
static_assert(cs::kPushButton == BS_PUSHBUTTON && cs::kDefaultPushButton == BS_DEFPUSHBUTTON &&
              cs::kAutoCheckBox == BS_AUTOCHECKBOX && cs::kAutoRadioButton == BS_AUTORADIOBUTTON &&
              cs::kOwnerDraw == BS_OWNERDRAW && cs::kButtonTypeMask == BS_TYPEMASK);

constexpr int kWindowCaption = 1;
constexpr std::int16_t kSkipLeadingBlanks = 4;  // ?IBM
constexpr std::int32_t kSmallUnscaledWidth = 161;
constexpr std::size_t kMostWideButtonText = 2000;
constexpr std::uint16_t kNoConverseKey = 0xFFFF;

int row_pixels(std::int16_t tenths) { return cell_conversions().tenth_rows(tenths); }

// The caption of a check box or radio button, converted for the window system.
std::vector<char> check_caption(const char* caption, std::size_t length) {
  // Three bytes get 2 * 3 + 1 = 7 bytes of room; the conversion may fill 6 of them, so the NUL has
  // a place even if each byte is doubled.
  std::vector<char> text(hotkey_caption_room(length));
  const std::size_t n = convert_hotkey_markers(length, caption, text.data(), text.size() - 1, kWindowCaption);
  text[n] = 0;
  return text;
}

// shown points into the storage of the returned vector, which stays where it is when the vector is
// moved. The caller must keep the vector, unchanged in size, as long as it uses shown.
std::vector<char> push_caption(const char* caption, std::size_t length, const char*& shown) {
  std::vector<char> text(hotkey_caption_room(length));
  shown = button_caption_text(caption, length, text.data(), text.size());
  return text;
}

void set_caption(HWND control, const char* text) {
  if (utf8_controls()) {
    set_wide_control_text(control, text, kMostWideButtonText);
  } else {
    SetWindowTextA(control, text);
  }
}

bool three_d_controls() { return three_d_library_loaded() && get_3d_level() != 0; }

// Read as an unsigned word, so a key of -1 equals kNoConverseKey.
std::uint16_t converse_key_word() {
  const ConverseArea data = runtime_context().converse.data_area();
  return static_cast<std::uint16_t>(data.get<converse_data::EndingKey>());
}

}  // namespace

// Works in the order plan, caption, window, subclass, text. The result is 0 even when there is no
// field or the window could not be made.
int create_push_button(const char* caption, std::size_t length) {
  const ChoiceFieldFacts field = current_choice_field();
  if (!field.present) return 0;
  const ControlPlan plan =
      push_button_plan(field, get_field_protection(-1) == field_attributes::kHidden, cell_height_pixels());
  // A null caption counts as empty, so the loop below never reads through it.
  if (caption == nullptr) length = 0;
  // Without this option button_caption_text drops one leading blank and then one trailing blank: "
  // OK " gives " OK". With it the leading blanks are gone beforehand, so the trailing one stays:
  // "OK ".
  if ((charset_mode() & kSkipLeadingBlanks) != 0) {
    while (length > 0 && *caption == ' ') {
      ++caption;
      --length;
    }
  }
  const char* shown = "";
  const std::vector<char> text = push_caption(caption, length, shown);
  const ControlPlace place = field_control_place();
  // UTF-8 text is not passed at creation; the control starts empty and gets its caption as wide
  // text below.
  create_control_window("BUTTON", utf8_controls() ? "" : shown, plan.style, place.x, place.y, place.width,
                        row_pixels(plan.height), plan.id);
  HWND control = current_control_window();
  if (control == nullptr) return 0;
  subclass_current_control(SubclassSlot::button);
  if (utf8_controls()) set_wide_control_text(control, shown, kMostWideButtonText);
  UpdateWindow(control);
  return 0;
}

// No length comes with the caption, so current_caption_length supplies it; a null caption takes
// length 0 and converts to an empty text.
int create_check_radio_button(const char* caption) {
  if (printing_panel()) return 0;
  const ChoiceFieldFacts field = current_choice_field();
  if (!field.present) return 0;
  const ControlPlan plan = check_radio_plan(field, cell_height_pixels());
  const std::size_t length = caption != nullptr ? current_caption_length() : 0;
  const std::vector<char> text = check_caption(caption, length);
  const ControlPlace place = field_control_place();
  int width = place.width;
  const std::int32_t design_width = static_cast<std::int32_t>(field.width) * cell_width_pixels();
  // design_width counts tenths of a pixel. A field width of 20 with 8-pixel cells gives 160, under
  // the limit, so the control is 16 pixels wide; a width of 21 gives 168 and keeps the width of
  // the place.
  if (design_scaling_on() && length == 0 && design_width < kSmallUnscaledWidth) width = design_width / 10;
  create_control_window("BUTTON", utf8_controls() ? "" : text.data(), plan.style, place.x, place.y, width,
                        row_pixels(plan.height), plan.id);
  HWND control = current_control_window();
  if (control == nullptr) return 0;
  subclass_current_control(SubclassSlot::button);
  if (utf8_controls()) set_wide_control_text(control, text.data(), kMostWideButtonText);
  return 0;
}

int set_button_caption(const char* caption, std::size_t length) {
  HWND control = current_control_window();
  const ChoiceFieldFacts field = current_choice_field();
  if (control == nullptr || !field.present) return 0;
  if (caption == nullptr) length = 0;
  // Declared outside the branches because shown points into it until the caption is set.
  std::vector<char> text;
  const char* shown = "";
  if (field.kind == field_kind::kPushButton) {
    text = push_caption(caption, length, shown);
  } else {
    while (length > 0 && (caption[length - 1] == ' ' || caption[length - 1] == 0)) --length;
    text = check_caption(caption, length);
    shown = text.data();
  }
  if (three_d_controls() && GetFocus() == control) SetFocus(static_cast<HWND>(current_window_handle()));
  set_caption(control, shown);
  if (three_d_controls()) repaint_control();
  return 0;
}

int set_default_button_style(int on) {
  HWND control = current_control_window();
  if (control == nullptr) return 0;
  // The button type is a number in the low style bits, not a set of flags, so it is masked out and
  // compared as a whole.
  const LONG_PTR type = GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK;
  if (on != 0) {
    if (type != BS_DEFPUSHBUTTON) SendMessageA(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  } else if (converse_key_word() < kNoConverseKey) {
    // Reached for each key word but 0xFFFF, which leaves the default look in place.
    SendMessageA(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  UpdateWindow(control);
  return 0;
}

int set_check_state(int state, const char*) {
  // The printed box belongs to the print library's check-box callback, which no build binds
  // yet; the control is left alone while printing either way.
  if (printing_panel()) return 0;
  HWND control = current_control_window();
  const ChoiceFieldFacts field = current_choice_field();
  if (control == nullptr || !field.present) return 0;
  SendMessageA(control, BM_SETCHECK, static_cast<WPARAM>(state), 0);
  const std::uint8_t* state_byte = field_state_byte(field.number);
  // What follows is for a shown field with a non-zero colour; for others the work ends once the
  // check state is sent.
  if (field.colour == 0 || state_byte == nullptr || (*state_byte & cf::kShown) == 0) return 0;
  // The system redraws its own kinds of button on BM_SETCHECK; an owner-drawn one gets the repaint
  // or the hiding below.
  if ((GetWindowLongPtrA(control, GWL_STYLE) & BS_TYPEMASK) != BS_OWNERDRAW) return 0;
  if (!has_default_background(field.colour)) {
    repaint_control();
    return 0;
  }
  hide_transparent_control(control);
  return 0;
}

}  // namespace wdx
