/*
 * Shows the child panel that a field's value names, and moves the conversation into it when the
 * user enters the field. Both paths remember the parent, make the child's window or panel current
 * in the shared runtime context, work there, and then put the parent back. Showing is recursive,
 * since a displayed child goes on to display its own child panels; the chain of names in the
 * converse layer state bounds that recursion. Entry does not open windows, so a child with its own
 * window must have been shown first. It leaves its outcome in the converse wait state, the ending
 * key and the returned action.
 */
#include "runtime/converse/subwindow_fields.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/key_translation.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_named_panels.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

using Name8 = std::array<std::uint8_t, kWindowNameSize>;

constexpr std::uint8_t kDrawnIntoWindow = 'n';
constexpr std::uint8_t kShownOnly = 'p';
constexpr std::uint16_t kPanelSwitchAction = converse_action::kEnds | converse_action::kWindowSwitch;

SubWindowChain& chain() { return converse_layer_state().sub_windows; }

Name8 current_panel_name() {
  Name8 name{};
  name.fill(' ');
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block != nullptr) std::memcpy(name.data(), panel_block::Name::at(panel.block), name.size());
  return name;
}

// Only the first depth names count; entries past that are left over from links already gone. The
// comparison covers the whole fixed-size name, padding included.
bool on_chain(const Name8& name) {
  const SubWindowChain& shown = chain();
  return std::any_of(shown.names.begin(), shown.names.begin() + shown.depth,
                     [&](const Name8& held) { return held == name; });
}

// The parent's place on the chain for as long as its child panels are shown.
class ChainLink {
 public:
  // A full chain leaves pushed_ false, and the caller then shows nothing, so the nesting can go no
  // deeper than the names array is long.
  explicit ChainLink(const Name8& name) {
    SubWindowChain& shown = chain();
    if (shown.depth < shown.names.size()) {
      shown.names[shown.depth++] = name;
      pushed_ = true;
    }
  }
  // Takes off only what this object put on. Links are locals of nested calls, so the last name on
  // the chain is this one's. A copy would lower the depth twice, hence the deleted copy
  // operations.
  ~ChainLink() {
    if (pushed_) --chain().depth;
  }
  ChainLink(const ChainLink&) = delete;
  ChainLink& operator=(const ChainLink&) = delete;
  bool pushed() const { return pushed_; }

 private:
  bool pushed_ = false;
};

// The name the current field's value gives, false when it names nothing (no value or blanks).
bool child_name(Name8& name) {
  if (field_value_as_name(name.data()) == 0) return false;
  return std::any_of(name.begin(), name.end(), [](std::uint8_t c) { return c != ' ' && c != 0; });
}

void set_protection(std::uint8_t letter) {
  const FieldPlace place = current_field_place();
  if (place.own.at != 0) put<fa::Protection>(place.definition.s2, letter);
}

// Null unless the panel has an image whose runtime area reaches at least to where slot 4 begins,
// so that slots 1 to 3 can be read and written without a further check.
std::uint8_t* runtime_slots() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return nullptr;
  if (panel.runtime_area + panel_runtime::pointer_slot_offset(4) > panel.runtime_end) return nullptr;
  return panel.block + panel.runtime_area;
}

// Must run while the parent panel is current. The slots stay zero when the low bit of the save
// mode is set, as with 1 or 3; -1 has that bit set too but is excepted, so there the parent's
// slots are passed on.
ChildDataSlots parent_data_slots() {
  ChildDataSlots slots;
  const std::int16_t save_mode = converse_state().save_mode;
  const std::uint8_t* area = runtime_slots();
  if (area == nullptr || (save_mode != -1 && (save_mode & 0x01) != 0)) return slots;
  for (int n = 1; n <= 3; ++n) slots.slot[n - 1] = get_u64le(area + panel_runtime::pointer_slot_offset(n));
  return slots;
}

// Asks the application's file-request callback for the child panel, by the characters of the
// name before its first blank.
bool child_panel_supplied(const Name8& name) {
  // The extra byte stays zero, so a name that fills its whole size still ends in a NUL. With
  // blanks turned into NULs, "AB CD" is asked for as "AB".
  char text[kWindowNameSize + 1] = {};
  std::memcpy(text, name.data(), name.size());
  for (char& c : text) {
    if (c == ' ') c = 0;
  }
  return open_file_with_request_hook(text, sizeof text, kChildPanelQueryMode) == 0;
}

// The callback is asked only after a first attempt has failed, and one more attempt follows. The
// owner is selected again in between, so that both start from the parent window whatever the
// failed attempt left current.
bool open_child_window(const Name8& name, std::int16_t owner) {
  if (open_panel_window(name.data(), nullptr, owner, 0) == 0) return true;
  select_window_by_id(owner);
  return child_panel_supplied(name) && open_panel_window(name.data(), nullptr, owner, 0) == 0;
}

bool load_child_panel(const Name8& name) {
  if (get_or_load_panel(name.data()) == kPanelDone) return true;
  return child_panel_supplied(name) && get_or_load_panel(name.data()) == kPanelDone;
}

// The window, its panel and (optionally) field that were current, made current again.
struct Remembered {
  std::int16_t window = 0;
  Name8 panel{};
  std::int16_t field = 0;
};

Remembered remember() {
  Remembered kept;
  kept.window = current_window_id();
  kept.panel = current_panel_name();
  const FieldPlace place = current_field_place();
  if (place.own.at != 0) kept.field = get<fb::Number>(place.own.s1);
  return kept;
}

// The order matters: the window first, then its panel, then the field within that panel. The
// window's panel name is set again because a child drawn into the same window has put its own name
// there. With a field, its repeat group is selected too.
void restore(const Remembered& kept, bool with_field) {
  if (kept.window != 0) select_window_by_id(kept.window);
  get_or_load_panel(kept.panel.data());
  set_window_panel_name(kept.panel.data());
  if (!with_field || kept.field == 0 || select_field(kept.field) != 0) return;
  const FieldPlace place = current_field_place();
  const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
  if (group != 0) select_repeat_group(group);
}

void mark_shown(std::int16_t number) {
  if (std::uint8_t* state = field_state_byte(number)) *state |= panel_runtime::kShown;
}

// The first field of the current panel's tab order that takes entry, from its end when
// backwards; 0 when none does.
std::int16_t first_enterable_field(bool backwards) {
  // The tab order is a list of two-byte field numbers; with three entries, backwards visits
  // indexes 2, 1, 0. Protection is asked of the current field, so each candidate is selected
  // first, and the one found stays current.
  const std::uint32_t start = area_start(ImageArea::tab_order);
  const std::uint32_t count = area_size(ImageArea::tab_order) / 2;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t index = backwards ? count - 1 - i : i;
    const std::int16_t number = get_i16le(runtime_context().panel.block + start + 2 * index);
    if (select_field(number) == 0 && get_entry_protection() != field_attributes::kDisplayOnly) return number;
  }
  return 0;
}

// A pending next field means that the move result tells the direction; otherwise the last key
// does. The key is translated in a local copy, which leaves the stored one as it was.
bool moving_backwards() {
  const ConverseWaitState& wait = converse_wait_state();
  if (wait.next_field != 0) return get_child_move_result() != 0;
  const ConverseArea data = runtime_context().converse.data_area();
  std::int16_t key = data.get<converse_data::EndingKey>();
  return converse_action::code_of(translate_converse_key(key, KeyContext{})) == converse_action::kPreviousField;
}

}  // namespace

int show_named_child_panel(const ChildDataSlots& slots, int same_window) {
  // Expects the child to be current already. The slots are written before anything is displayed,
  // because the child's own sub-window fields read them from here when display_child_panels makes
  // this panel the parent of the next level.
  if (std::uint8_t* area = runtime_slots()) {
    for (int n = 1; n <= 3; ++n) put_u64le(area + panel_runtime::pointer_slot_offset(n), slots.slot[n - 1]);
  }
  if (same_window == 1) {
    const Name8 name = current_panel_name();
    set_window_panel_name(name.data());
    display_panel(name.data(), 0);
  } else {
    show_panel();
  }
  display_child_panels();
  return 0;
}

int show_panel_named_by_field() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::int16_t number = get<fb::Number>(place.own.s1);
  const std::uint8_t usage = get<fa::Usage>(place.definition.s2);
  // Read before mark_shown sets the bit, as it separates the first showing from a later one. The
  // bit is set even when the field names no panel.
  const std::uint8_t* state = field_state_byte(number);
  const bool displayed = state != nullptr && (*state & panel_runtime::kShown) != 0;
  Name8 name{};
  const bool named = child_name(name);
  mark_shown(number);
  if (!named) return 0;
  const Remembered kept = remember();
  // A panel that is showing its child panels already is not shown again inside itself.
  if (on_chain(name) || name == kept.panel) return 0;
  const ChainLink link(kept.panel);
  if (!link.pushed()) return 0;
  const ChildDataSlots slots = parent_data_slots();
  int answer = 0;
  // The first showing may open a window or load a panel, with the callback's help, and answers 1.
  // Later showings only redisplay and answer 0: usage 'n' draws the panel again, the others need a
  // window that exists. Usage 'p' takes that second path even the first time, so it never opens a
  // window.
  if (usage != kShownOnly && !displayed) {
    if (usage != kDrawnIntoWindow) {
      if (open_child_window(name, kept.window)) {
        answer = 1;
        show_named_child_panel(slots, 0);
      }
    } else if (load_child_panel(name)) {
      answer = 1;
      show_named_child_panel(slots, 1);
    }
  } else if (usage == kDrawnIntoWindow) {
    if (get_or_load_panel(name.data()) == kPanelDone) show_named_child_panel(slots, 1);
  } else if (find_window_by_name(name.data()) != 0) {
    if (get_or_load_panel(name.data()) == kPanelDone) show_named_child_panel(slots, 0);
  }
  restore(kept, false);
  return answer;
}

std::uint16_t enter_subwindow_field() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::uint8_t usage = get<fa::Usage>(place.definition.s2);
  Name8 name{};
  if (usage == kShownOnly || !child_name(name)) {
    set_protection(field_attributes::kDisplayOnly);
    return 0;
  }
  const Remembered kept = remember();
  const bool child_there = usage == kDrawnIntoWindow ? get_or_load_panel(name.data()) == kPanelDone
                                                     : find_window_by_name(name.data()) != 0 &&
                                                           get_or_load_panel(name.data()) == kPanelDone;
  if (!child_there) {
    // The field has to be current again before its protection is set, since set_protection writes
    // to whichever field is current.
    restore(kept, true);
    set_protection(field_attributes::kDisplayOnly);
    return 0;
  }
  // The direction is worked out before next_field is cleared, because moving_backwards looks at
  // it. Once cleared, a nonzero next_field after move_focus_across_child shows that the focus
  // found a place.
  const bool backwards = moving_backwards();
  ConverseWaitState& wait = converse_wait_state();
  wait.next_field = 0;
  bool found = false;
  if (const std::int16_t first = first_enterable_field(backwards); first != 0) {
    found = true;
    // Only a backwards move names its target field; forwards, next_field stays 0. The window id is
    // taken before the parent is restored. A child drawn into the parent's window cannot be told
    // apart by that id, so its panel name is recorded as well.
    if (backwards) wait.next_field = first;
    wait.panel_switch = current_window_id();
    if (usage == kDrawnIntoWindow) {
      const Name8 child = current_panel_name();
      std::memcpy(window_pool_state().last_panel, child.data(), child.size());
    }
  } else {
    move_focus_across_child(backwards ? 1 : 0);
    found = wait.next_field != 0;
  }
  restore(kept, true);
  if (!found) {
    set_protection(field_attributes::kDisplayOnly);
    return 0;
  }
  const ConverseArea data = runtime_context().converse.data_area();
  data.put<converse_data::EndingKey>(converse_key::kPanelSwitch);
  return kPanelSwitchAction;
}

std::uint16_t input_subwindow_field() {
  // An answer of 0 leaves the sub-window field current, so the event is read for that field and
  // not for one in the child.
  const std::uint16_t action = enter_subwindow_field();
  return action != 0 ? action : read_field_event();
}

}  // namespace wdx
