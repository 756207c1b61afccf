// WM_COMMAND of a panel window: menu commands and the notifications of the field controls.
// Settled here: a notification of the current field itself sets only its key (a list selection
// answers -2, not -10); another field becomes the next field; a push button always sets the next
// field (negative when chosen by its key); a list box only entered while another field was
// current sends the conversation back to that one, which the converse engine then leaves
// properly; a check box or radio button pressed, or an entry or combo box clicked into, while
// another field was current becomes the next field (a press kept for its own input); a control
// that only lost the focus is never the next field (two fields would otherwise send the
// conversation to each other as their focus moves). A control that is not the field's of its
// id (another panel of the window has it) is traced to its panel with ?NOJ bit value 2 or while
// a child panel converses, and that panel then takes over as another window would (the panel
// switch, the panel's name remembered); otherwise the notification of a control that is not
// the field's own is dropped, while a field without a control of its own is taken by the id.
#include <windows.h>

#include <cstring>

#include "runtime/common/installed.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/click_conversation.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_event_hooks.h"
#include "runtime/window/window_message_handlers.h"
#include "runtime/window/window_panel_search.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace ck = converse_key;

constexpr unsigned kFirstFieldId = 1001;
constexpr std::uint8_t kSelectOnEndOk = 0x02;       // attributes 51: a combo reports on CBN_SELENDOK
constexpr std::uint8_t kDropDownEvent = 0x08;       // attributes 48: the drop-down is an event
constexpr std::uint8_t kProtected = 'y', kGreyed = 'g';
constexpr std::uint8_t kCustomControlNumber = 5;
constexpr int kMarkedByControl = 0x800;
constexpr std::int16_t kSearchWindowPanels = 0x02;  // ?NOJ

bool notification_accepted(unsigned notification) {
  switch (notification) {
    case 0: case EN_SETFOCUS: case EN_KILLFOCUS: case EN_UPDATE: case EN_HSCROLL:
    case 1: case 2: case 3: case 4: case 5: case 7: case 8: case 9:
      return true;
    default:
      return false;
  }
}

struct FieldEvent {
  std::int16_t number = 0;
  std::uint8_t kind = 0;
  std::uint8_t protection = 0;
  std::uint8_t flags48 = 0, flags51 = 0;
  std::uint8_t kind_number = 0;
  std::int16_t button_key = 0;
  bool entered = false;
  bool left = false;  // the notification tells only that the control lost the focus
};

FieldEvent current_field_event() {
  const FieldPlace place = current_field_place();
  const SectionPlace& attributes = place.definition.s2;
  FieldEvent event;
  event.number = get<fb::Number>(place.own.s1);
  event.kind = get<fa::ControlKind>(attributes);
  event.protection = static_cast<std::uint8_t>(get_display_protection());
  event.flags48 = get<fa::Flags48>(attributes);
  event.flags51 = get<fa::Flags51>(attributes);
  event.kind_number = get<fa::DataType>(attributes);
  event.button_key = get<fb::HelpKey>(place.own.s1);
  return event;
}

void set_key(std::int16_t key) { converse_wait_state().key = key; }

// The effect of a notification on the field's kind; the field is marked entered when the
// notification only brought the focus.
void apply_notification(FieldEvent& field, unsigned notification, HWND control, bool other_window) {
  ConverseWaitState& cells = converse_wait_state();
  const bool locked = field.protection == kProtected || field.protection == kGreyed;
  switch (field.kind) {
    case field_kind::kComboBox:
      if (locked) {
        if (notification == CBN_DROPDOWN && control != nullptr) PostMessageA(control, CB_SHOWDROPDOWN, FALSE, 0);
        break;
      }
      if (notification == CBN_SETFOCUS) field.entered = true;
      if (notification == CBN_KILLFOCUS) field.left = true;
      if ((notification == CBN_SELCHANGE && (field.flags51 & kSelectOnEndOk) == 0) ||
          (notification == CBN_SELENDOK && (field.flags51 & kSelectOnEndOk) != 0)) {
        set_key(ck::kValueChosen);
      }
      if (notification == CBN_DROPDOWN && (field.flags48 & kDropDownEvent) != 0) {
        set_key(ck::kCustomEvent);
        cells.event_field = -1;
        cells.event_value = 0;
      }
      break;
    case field_kind::kSystemEntry:
      if (locked) break;
      if (notification == EN_SETFOCUS) field.entered = true;
      if (notification == EN_KILLFOCUS) field.left = true;
      if (notification == EN_KILLFOCUS && control != nullptr) SendMessageA(control, WM_LBUTTONUP, 0, 0);
      break;
    case field_kind::kPicture:
      if (!locked && field.kind_number == kCustomControlNumber && notification == 0) field.entered = true;
      break;
    case field_kind::kListBox:
      if (locked) break;
      if (notification == LBN_SETFOCUS) field.entered = true;
      if (notification == LBN_KILLFOCUS) field.left = true;
      if (notification == LBN_SELCHANGE) set_key(ck::kValueChosen);
      if (notification == LBN_DBLCLK) set_key(ck::kDoubleClick);
      break;
    case field_kind::kRadioButton:
      // The click the window system sends with the focus a radio button was given is no press.
      if (notification == BN_CLICKED && take_radio_focus_mark()) break;
      [[fallthrough]];
    case field_kind::kCheckBox:
      if (!locked && notification == BN_CLICKED && cells.key == 0) set_key(ck::kValueChosen);
      break;
    case field_kind::kPushButton:
      if (field.protection != kProtected && field.protection != kGreyed) set_key(ck::kEnter);
      if (field.button_key != 0 && field.protection != kGreyed) {
        if (field.protection == kProtected) {
          set_key(ck::kProtectedButton);
          cells.event_value = field.button_key;
          cells.event_field = field.number;
          if (other_window) cells.panel_switch = current_window_id();
        } else {
          set_key(field.button_key);
        }
      }
      break;
    default:
      break;
  }
}

bool only_entered(const FieldEvent& field) {
  return field.entered || field.kind == field_kind::kCheckBox ||
         (field.kind == field_kind::kRadioButton && converse_wait_state().key == ck::kValueChosen);
}

// The user clicked another field's control: a check box or radio button keeps its press for
// its own input, an entry or combo box told of the click only by taking the focus. The
// conversation follows the click there.
bool follows_click(const FieldEvent& field) {
  return field.kind == field_kind::kCheckBox || field.kind == field_kind::kRadioButton ||
         field.kind == field_kind::kSystemEntry || field.kind == field_kind::kComboBox;
}

// A push button reports itself negative unless its key is one the panel or the control takes.
std::int16_t button_next_field(const FieldEvent& field, std::int16_t previous_key) {
  const CurrentPanel& panel = runtime_context().panel;
  const bool image = panel.block != nullptr && panel.has_image;
  const std::int16_t help_key = image ? panel_fixed::HelpKey::get(panel.block + panel.fixed) : 0;
  const std::int16_t override_key = image ? panel_fixed::OverrideKey::get(panel.block + panel.fixed) : 0;
  const std::int16_t key = field.button_key;
  const bool kept = key != 0 && (key == help_key || key == override_key || key == previous_key ||
                                 (map_key_to_control(key) & kMarkedByControl) != 0);
  return kept ? field.number : static_cast<std::int16_t>(-field.number);
}

// Whether a notification whose control is not the field's may be traced to the window's other
// panels.
bool searches_window_panels() {
  return (option_noj() & kSearchWindowPanels) != 0 || installed<ClickConversation>()->child_panel_conversing() != 0;
}

void remember_panel_name() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return;
  std::memcpy(window_pool_state().last_panel, panel.block + panel_block::Name::offset, kWindowNameSize);
}

}  // namespace

std::int16_t current_field_count() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  return panel_fixed::FieldCount::get(panel.block + panel.fixed);
}

std::int16_t field_of_control_id(unsigned id) {
  const std::int16_t number = field_number_of_control_id(id);
  const std::int16_t count = current_field_count();
  return number > 0 && number <= count ? number : 0;
}

void on_command(HWND window, WPARAM wparam, LPARAM lparam) {
  const unsigned id = LOWORD(wparam);
  const unsigned notification = HIWORD(wparam);
  HWND control = reinterpret_cast<HWND>(lparam);
  if (!notification_accepted(notification)) return;
  // What the runtime does to its own entries is no user's doing.
  if ((notification == EN_HSCROLL && runtime_scrolls_edit()) || (notification == EN_UPDATE && runtime_sets_edit_text())) {
    return;
  }
  ConverseWaitState& cells = converse_wait_state();
  const bool other_window = window_value(window) != current_record_window();
  if (other_window) {
    if (enter_event_window(window_value(window)) == 0) return;
    std::uint8_t panel_name[kWindowNameSize];
    std::memcpy(panel_name, runtime_context().window.options + window_options::PanelName::offset, kWindowNameSize);
    select_panel_by_name(panel_name);
  }
  // Everything below pops what was pushed for another window.
  struct PopOnLeave {
    bool pushed;
    ~PopOnLeave() {
      if (pushed) pop_runtime_context();
    }
  } leave{other_window};

  if (id < kFirstFieldId || (notification == 0 && control == nullptr)) {
    cells.key = ck::kMenuCommand;
    cells.event_field = static_cast<std::int32_t>(id);
    // The conversation gives the program the item as an accelerator's: in the event value.
    cells.event_value = static_cast<std::int32_t>(id);
    return;
  }
  // On a panel of many fields an id names more than one field: the control's handle decides.
  std::int16_t number = field_of_control(id, window_value(control));
  if (number == 0) return;

  const FieldPlace before = current_field_place();
  const std::int16_t previous = before.own.at != 0 ? get<fb::Number>(before.own.s1) : -1;
  const std::int16_t previous_key = before.own.at != 0 ? get<fb::HelpKey>(before.own.s1) : 0;
  if (select_field(number) != 0) return;
  bool other_panel = false;
  if (control != nullptr && current_control_handle() != window_value(control)) {
    const bool own_control = current_control_handle() != 0;
    std::int16_t found = 0;
    if (searches_window_panels()) {
      // The context kept for the search is the one the message found.
      if (previous > 0) {
        select_field(previous);
      } else {
        clear_current_field();
      }
      if (!leave.pushed) {
        if (push_runtime_context(window_value(window)) != 0) return;
        leave.pushed = true;
      }
      found = select_control_field_on_window_panels(window_value(control));
    }
    if (found != 0) {
      number = found;
      other_panel = true;
    } else if (own_control || select_field(number) != 0) {
      // Another control than the field's own: no field of this panel is meant.
      return;
    }
  }
  const bool taken_over = other_window || other_panel;
  FieldEvent field = current_field_event();
  apply_notification(field, notification, control, taken_over);

  const bool another_field_current = previous > 0 && (previous != number || other_panel);
  if (field.kind == field_kind::kPushButton) {
    cells.next_field = button_next_field(field, previous_key);
  } else if (only_entered(field) && another_field_current && follows_click(field)) {
    cells.next_field = number;
  } else if (only_entered(field) && another_field_current) {
    // Never posted to no window: that would be a message of the thread, which no procedure sees.
    if (field.kind == field_kind::kListBox && control != nullptr) {
      PostMessageA(control, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    }
    cells.next_field = previous;
  } else if (only_entered(field) && previous <= 0) {
    if (cells.last_event_window == 0) cells.last_event_window = window_value(window);
  } else if (another_field_current && !field.left) {
    cells.next_field = number;
  }
  if (taken_over) {
    cells.panel_switch = current_window_id();
    cells.last_event_window = window_value(window);
    remember_panel_name();
  }
  if (previous > 0) {
    select_field(previous);
  } else {
    clear_current_field();
  }
}

}  // namespace wdx
