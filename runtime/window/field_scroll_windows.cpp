// WM_HSCROLL and WM_VSCROLL of a panel window: a scroll-bar field's own value, a display-only
// bar that scrolls its repeat group, a spin entry's arrows, and the window's own bars, each
// turned into what the conversation waits for.
#include <windows.h>
#include <commctrl.h>

#include <cstring>

#include "runtime/common/converse_block.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/scroll_conversation.h"
#include "runtime/window/scroll_notifications.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_message_handlers.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace ck = converse_key;

// Turns a scroll message into a change of the conversation's state. on_scroll finds the source and
// action, enters the window's context when another window sent the message, and then scrolls the
// window view or a repeat group, or sets a bar field's value. The outcome is left in the shared
// wait state, as the next field and the key. Entering, selecting and scrolling all work on the
// current context, so a guard gives it back at the end.
constexpr std::int16_t kSpaceKey = 32;
constexpr std::uint8_t kKeepField = 's';

struct ScrollField {
  std::int16_t number = 0;
  std::int16_t repeat_group = 0;
};

// All zeros when there is no current field, so callers can test the number against 0. The number
// comes from the field's own record, the group from its definition.
ScrollField current_scroll_field() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return {};
  return {get<fb::Number>(place.own.s1), get<fb::RepeatGroupId>(place.definition.s1)};
}

std::uint8_t scroll_mode() {
  const std::uint8_t* options = runtime_context().window.options;
  return options != nullptr ? window_options::ScrollMode::get(options) : 0;
}

bool ncs_option() {
  const char* ncs = get_option("?NCS");
  return ncs != nullptr && option_number(ncs) != 0;
}

bool panel_has_repeat_group() { return area_size(ImageArea::repeat_groups) != 0; }

std::int16_t first_field_in_order() {
  // An order area shorter than one 16-bit number holds no field, and 0 says so.
  if (area_size(ImageArea::field_order) < 2) return 0;
  std::int16_t number = 0;
  std::memcpy(&number, runtime_context().panel.block + area_start(ImageArea::field_order), sizeof number);
  return number;
}

// The rows of the current repeat group scroll; afterwards the conversation goes to the
// group's first enterable member, or stays on its field.
void scroll_group(std::uint8_t action, std::int16_t value, bool vertical, bool other_group, std::int16_t previous) {
  ConverseWaitState& cells = converse_wait_state();
  scroll_conversation().scroll_repeat_group(action, value, 0);
  // A next field already set stands; the choice below only fills the gap.
  if (cells.next_field != 0) return;
  // Only a sideways scroll inside the field's own group keeps the field: previous 7 gives next
  // field 7, and previous 0 leaves it at 0.
  if (vertical || other_group) {
    cells.next_field = first_enterable_repeat_field();
  } else if (previous > 0) {
    cells.next_field = previous;
  }
}

void scroll_window_bar(std::uint8_t action, std::int16_t value, bool vertical, bool switched,
                       std::int16_t previous) {
  ConverseWaitState& cells = converse_wait_state();
  if (vertical && scroll_mode() == window_options::kScrollRepeat && panel_has_repeat_group()) {
    // The window scrolls by the rows of its panel's first repeat group.
    if (next_repeat_group(area_size(ImageArea::repeat_groups), 0) != 0) {
      scroll_group(action, value, true, previous <= 0 || current_scroll_field().repeat_group == 0, previous);
    }
    // Returns even when no group was found, so in this mode the vertical bar does not move the
    // window view.
    return;
  }
  scroll_conversation().scroll_window_view(action, value);
  std::int16_t field = previous;
  // After a switch there is no previous field of this panel, so its first field in field order is
  // selected; a failed selection counts as no field.
  if (switched) {
    field = first_field_in_order();
    if (field != 0 && select_field(field) != 0) field = 0;
  }
  // A page change must keep its key, which the end of this function would overwrite.
  if (cells.key == ck::kPageChange) return;
  const std::uint8_t* options = runtime_context().window.options;
  const bool field_mode = options != nullptr && window_options::NoField::get(options) == 0;
  if (field_mode && field > 0) {
    cells.next_field = 0;
    // Either the field is kept through the cursor-show letter, or a field that is visible after
    // the scroll is looked for.
    if (scroll_mode() != window_options::kScrollRepeat && ncs_option()) {
      runtime_context().converse.names_area().put<converse_names::CursorShow>(kKeepField);
    } else {
      scroll_conversation().find_first_visible_field();
    }
    return;
  }
  cells.key = ck::kNextField;
}

void on_scroll(HWND window, WPARAM wparam, HWND control, char which) {
  const ScrollTarget target = scroll_target(control != nullptr, control != nullptr ? GetDlgCtrlID(control) : 0);
  if (target.source == ScrollSource::other) return;
  const unsigned code = LOWORD(wparam);
  const std::uint8_t action = scroll_action(code, which);
  // The high word holds a position for thumb actions only; others pass 0. It is read as signed, so
  // 0xFFFF arrives as -1.
  const std::int16_t value = is_thumb_action(action) ? static_cast<std::int16_t>(HIWORD(wparam)) : 0;

  ConverseWaitState& cells = converse_wait_state();
  const bool switched = window_value(window) != current_record_window();
  // Level and field are taken before another window's context is entered, since both describe the
  // current one.
  const ContextLevel before = capture_context_level();
  const ScrollField previous = current_scroll_field();
  if (switched) {
    // A result of 0 leaves without a pop; from here on each way out has to pop once.
    if (enter_event_window(window_value(window)) == 0) return;
    // Read after entering, so the scroll mode is that of the window whose bar moved.
    const bool own_bar_kept = target.source == ScrollSource::window_bar &&
                              scroll_mode() != window_options::kScrollRepeat && ncs_option();
    if (!own_bar_kept) cells.panel_switch = current_window_id();
    const std::uint8_t* options = runtime_context().window.options;
    if (options == nullptr || select_panel_by_name(options + window_options::PanelName::offset) != 0) {
      // The guard below does not exist yet, so this way out pops by hand.
      pop_runtime_context();
      return;
    }
  }
  // Covers all returns below. Without a switch nothing was pushed, but selecting fields and groups
  // moves the current ones, so the captured level is put back instead.
  struct Restore {
    bool pushed;
    const ContextLevel& level;
    ~Restore() {
      if (pushed) {
        pop_runtime_context();
      } else {
        restore_context_level(level);
      }
    }
  } restore{switched, before};

  // Tested before the action, so any scroll code counts. Text set by a program does not raise an
  // edit control's modify flag, so it is raised here for the arrows to count as an edit.
  if (target.source == ScrollSource::spin) {
    HWND buddy = reinterpret_cast<HWND>(SendMessageA(control, UDM_GETBUDDY, 0, 0));
    if (buddy != nullptr) SendMessageA(buddy, EM_SETMODIFY, TRUE, 0);
    return;
  }
  if (action == 0) return;
  if (target.source == ScrollSource::window_bar) {
    scroll_window_bar(action, value, which == 'v', switched, switched ? 0 : previous.number);
    return;
  }

  // Two panels of a window may number their fields alike: the handle tells whose bar it is.
  std::int16_t number = field_of_control_handle(window_value(control));
  // A handle that belongs to no known field falls back to the field taken from the control's id.
  if (number == 0) number = target.field;
  if (select_field(number) != 0) return;
  const std::uint8_t kind = get<fa::ControlKind>(current_field_place().definition.s2);
  if (kind != field_kind::kVerticalBar && kind != field_kind::kHorizontalBar) return;
  const ScrollField bar = current_scroll_field();
  if (get_entry_protection() == fa::kDisplayOnly) {
    if (bar.repeat_group == 0 || select_repeat_group(bar.repeat_group) != 0) return;
    // The bar's own value is not set here. A horizontal bar of group 2 used from a field of group
    // 2 returns to that field; from group 1 it leads to group 2's first enterable field.
    scroll_group(action, value, which == 'v', bar.repeat_group != previous.repeat_group, previous.number);
    return;
  }
  // A bar that is already the current field needs no move, so the next field is left as it was.
  if (number != previous.number) cells.next_field = number;
  scroll_conversation().set_scrollbar_value(action, value);
  cells.key = kSpaceKey;
}

}  // namespace

// The message carries the bar's handle, null for the window's own bars. It counts as handled even
// when on_scroll stopped early.
bool on_scroll_bar(HWND window, UINT message, WPARAM wparam, LPARAM lparam, LRESULT& answer) {
  on_scroll(window, wparam, reinterpret_cast<HWND>(lparam), message == WM_HSCROLL ? 'h' : 'v');
  answer = 0;
  return true;
}

}  // namespace wdx
