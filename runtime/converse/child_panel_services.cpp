/*
 * Does the bookkeeping that lets a container panel be conversed together with the child panels its
 * sub-window fields name. One search finds the field that holds a child, and can descend into
 * subpanels drawn into the same window. The current window, panel, group and field are shared with
 * the rest of the runtime, so a method that wanders keeps its place first and returns to it. The
 * child-panel state holds the container window, the opened windows and the popup levels, while
 * focus crossings are handed on through the converse wait state.
 */
#include "runtime/converse/child_panel_services.h"

#include <array>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/choice_marks.h"
#include "runtime/converse/control_display.h"
#include "runtime/converse/picture_display.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/subwindow_fields.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_named_panels.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/event_window.h"
#include "runtime/window/panel_resize.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace op = window_options;

constexpr std::uint8_t kContainerConversedPlain = 4;  // panel options byte 38
constexpr std::uint8_t kDrawnIntoWindow = 'n';        // field usage
constexpr std::uint8_t kBroughtForward = 't';
constexpr std::uint8_t kSizeChildrenToFit = 0x04;  // panel options byte 66
constexpr std::uint8_t kBitmapRadioButton = 3;     // attributes byte 30 of a picture
// Subpanels drawn into a window may hold subpanels in turn; a cycle of them ends here.
constexpr int kSubpanelDepth = 8;

ChildPanelState& state() { return converse_state().child_panels; }

ChildName8 current_panel_name() {
  ChildName8 name{};
  name.fill(' ');
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block != nullptr) std::memcpy(name.data(), panel_block::Name::at(panel.block), name.size());
  return name;
}

std::int16_t current_field_number() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}

// The window, panel and field current now, to come back to.
struct KeptPlace {
  std::int16_t window = 0;
  ChildName8 panel{};
  bool had_panel = false;
  std::int16_t field = 0;
};

// Keeps names and numbers instead of pointers, so the place can be found again after a panel block
// has moved.
KeptPlace keep_place() {
  KeptPlace kept;
  kept.window = current_window_id();
  kept.had_panel = runtime_context().panel.block != nullptr;
  kept.panel = current_panel_name();
  kept.field = current_field_number();
  return kept;
}

// Goes from window to panel to field, as each step depends on the one before. If the panel cannot
// be selected, the current panel is cleared and the field is not tried, since its number would
// belong to another panel.
void return_to(const KeptPlace& kept) {
  if (kept.window != 0) select_window_by_id(kept.window);
  if (!kept.had_panel || select_panel_by_name(kept.panel.data()) != 0) {
    clear_current_panel();
    return;
  }
  if (kept.field == 0 || select_field(kept.field) != 0) clear_current_field();
}

// Copies the numbers out of the image so that a caller may select other panels while it loops.
// Each takes two bytes, so an area of 6 bytes gives 3 fields; without a panel image the list is
// empty.
std::vector<std::int16_t> fields_in_order() {
  std::vector<std::int16_t> numbers;
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return numbers;
  const std::uint32_t start = area_start(ImageArea::field_order);
  const std::uint32_t count = area_size(ImageArea::field_order) / 2;
  for (std::uint32_t i = 0; i < count; ++i) numbers.push_back(get_i16le(panel.block + start + 2 * i));
  return numbers;
}

bool current_field_is_subwindow() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 && get<fa::ControlKind>(place.definition.s2) == field_kind::kSubWindow;
}

std::uint8_t current_field_usage() { return get<fa::Usage>(current_field_place().definition.s2); }

// The child the current field's value names; false for no value or blanks.
bool named_child(ChildName8& name) {
  name.fill(' ');
  if (field_value_as_name(name.data()) == 0) return false;
  for (const std::uint8_t c : name) {
    if (c != ' ' && c != 0) return true;
  }
  return false;
}

bool names_equal(const std::uint8_t* a, const std::uint8_t* b) { return std::memcmp(a, b, 8) == 0; }

// Works in two ways. With a key, the first sub-window field with that help key decides, and its
// child's name is written to name8. With key 0, name8 is the input and the field naming that child
// is sought, while children drawn into the window are noted for a deeper search. A hit returns 1
// and leaves the field current, which callers rely on.
int search_current_panel(std::int16_t key, std::uint8_t* name8, std::vector<ChildName8>& noted) {
  for (const std::int16_t number : fields_in_order()) {
    if (select_field(number) != 0 || !current_field_is_subwindow()) continue;
    ChildName8 value{};
    const bool names = named_child(value);
    if (key != 0) {
      if (get<fb::HelpKey>(current_field_place().own.s1) != key) continue;
      // The key has been matched, so the search ends here although the field names no child.
      if (!names) return 0;
      std::memcpy(name8, value.data(), value.size());
      return 1;
    }
    if (names && names_equal(value.data(), name8)) return 1;
    if (names && current_field_usage() == kDrawnIntoWindow) noted.push_back(value);
  }
  clear_current_field();
  return 0;
}

// Looks in the current panel, then in the panel of the given window, then in the noted subpanels.
// On success the window, panel and field found stay current; on failure the starting place is
// restored.
int find_child_field_at(std::int16_t key, std::uint8_t* name8, std::int16_t window, int depth) {
  const KeptPlace kept = keep_place();
  std::vector<ChildName8> noted;
  if (search_current_panel(key, name8, noted) != 0) return 1;
  if (window != 0 && current_window_id() != window && select_window_by_id(window) == 0) {
    char panel[8];
    current_window_panel_name(panel);
    if (select_panel_by_name(reinterpret_cast<const std::uint8_t*>(panel)) == 0 &&
        search_current_panel(key, name8, noted) != 0) {
      return 1;
    }
    return_to(kept);
  }
  if (depth < kSubpanelDepth) {
    for (const ChildName8& subpanel : noted) {
      if (get_or_load_panel(subpanel.data()) != kPanelDone) continue;
      // Subpanels are noted only in a search by name, hence key 0. Passing the current window
      // makes the deeper level skip the window step.
      if (find_child_field_at(0, name8, current_window_id(), depth + 1) != 0) return 1;
    }
  }
  return_to(kept);
  return 0;
}

std::uint8_t* program_data() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return nullptr;
  const std::uint8_t* area = panel.block + panel.runtime_area;
  return reinterpret_cast<std::uint8_t*>(
      static_cast<std::uintptr_t>(get_u64le(area + panel_runtime::pointer_slot_offset(1))));
}

// The window of the container is the current one or owns it (not through a parent's frame).
std::int16_t owner_of_current_window() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  if (fixed == nullptr || window_fixed::ParentFrame::get(fixed) != 0) return 0;
  return window_fixed::Owner::get(fixed);
}

// A subpanel drawn into the window that no Tab stops in is passed over.
bool subpanel_has_no_tab_entries() {
  // A subpanel that is unnamed or cannot be loaded counts as having no Tab entries, so a focus
  // move does not stop on it.
  ChildName8 sub{};
  if (!named_child(sub)) return true;
  const KeptPlace here = keep_place();
  const bool empty = get_or_load_panel(sub.data()) != kPanelDone || area_size(ImageArea::tab_order) == 0;
  return_to(here);
  return empty;
}

// The name is used once by reselect_window_panel, which prefers it to the panel of the window.
void remember_panel_name() {
  const ChildName8 name = current_panel_name();
  std::memcpy(window_pool_state().last_panel, name.data(), name.size());
}

// The first bitmap radio button of the current panel with the key code is drawn selected,
// unless it is marked already.
void select_selector_icon(std::int16_t key) {
  // The help key pairs a child's sub-window field with its button: both carry the same code. 0
  // means the field has none, and would otherwise match buttons without a key. The last field
  // selected stays current, so the caller restores the place.
  if (key == 0) return;
  for (const std::int16_t number : fields_in_order()) {
    if (select_field(number) != 0) continue;
    const FieldPlace place = current_field_place();
    if (get<fa::ControlKind>(place.definition.s2) != field_kind::kPicture ||
        get<fa::DataType>(place.definition.s2) != kBitmapRadioButton || get<fb::HelpKey>(place.own.s1) != key) {
      continue;
    }
    if (current_item_marked() == 0) show_icon_picture(0);
    return;
  }
}

// The panel the window shows made current; false when it has none loaded.
bool select_window_panel() {
  char panel[8];
  current_window_panel_name(panel);
  return select_panel_by_name(reinterpret_cast<const std::uint8_t*>(panel)) == 0;
}

// A container anchored to an existing window has its fields fitted to the window's size the
// first time its children are shown.
void anchor_to_window_once() {
  // kFieldsFitted in the panel's runtime area makes this happen once; both the panel and the
  // window must have the anchor option. The flag is set only after the fitting, through addresses
  // worked out anew.
  const RuntimeContext& context = runtime_context();
  const CurrentPanel& panel = context.panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0 || context.window.options == nullptr) return;
  const std::uint8_t* options = panel.block + panel.options;
  std::uint8_t* runtime = panel.block + panel.runtime_area;
  if ((panel_options::Flags68::get(options) & panel_options::kAnchorExistingWindow) == 0 ||
      (op::Flags36::get(context.window.options) & op::kAnchorExisting) == 0 ||
      (panel_runtime::Flags::get(runtime) & panel_runtime::kFieldsFitted) != 0) {
    return;
  }
  const std::uint8_t* fixed = panel.block + panel.fixed;
  adjust_fields_to_window_size(panel_fixed::Width::get(fixed), panel_fixed::Height::get(fixed));
  // The adjustment may have moved the panel's block.
  const CurrentPanel& after = runtime_context().panel;
  if (after.block == nullptr || after.runtime_end == 0) return;
  std::uint8_t* area = after.block + after.runtime_area;
  panel_runtime::Flags::put(area, static_cast<std::uint8_t>(panel_runtime::Flags::get(area) | panel_runtime::kFieldsFitted));
}

}  // namespace

ChildPanelState& child_panel_conversation() { return state(); }

bool current_panel_holds_children() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return false;
  const std::uint8_t* options = panel.block + panel.options;
  return (panel_options::Flags68::get(options) & panel_options::kContainerPanel) != 0 &&
         panel_options::ColourId::get(options) != kContainerConversedPlain;
}

int child_panel_state() { return state().container_window; }

void get_child_converse_panel(std::uint8_t* name8) {
  std::memcpy(name8, state().container_panel_name.data(), 8);
}

void get_child_converse_window(std::uint8_t* name8) {
  std::memcpy(name8, state().container_window_name.data(), 8);
}

// Leaves the popup levels in place; end_child_converse takes those off itself.
void clear_child_panel_state() {
  state().container_window = 0;
  state().empty_opened_windows();
}

int find_child_panel_field(std::int16_t key, std::uint8_t* name8, std::int16_t window) {
  return find_child_field_at(key, name8, window, 0);
}

// Climbs from the current window through its owners until a window's panel has a field naming the
// child, then marks the button with that field's key. The climb ends at the container window, an
// unknown window or an owner of 0.
void show_child_selector(const std::uint8_t* name8) {
  const KeptPlace kept = keep_place();
  // Marking the button makes its group current.
  const CurrentRecord group = runtime_context().group;
  const std::int16_t container = state().container_window;
  std::int16_t id = kept.window;
  // Owners could be made to point at each other; no chain is longer than the pool.
  for (std::size_t steps = 0; id > 0 && steps <= window_record_count(); ++steps) {
    const std::uint8_t* record = window_record_by_id(id);
    if (record == nullptr || select_window_by_id(id) != 0) break;
    const std::int16_t owner = window_fixed::Owner::get(record + window_record::kFixedOffset);
    ChildName8 name{};
    std::memcpy(name.data(), name8, name.size());
    std::vector<ChildName8> noted;
    if (select_window_panel() && search_current_panel(0, name.data(), noted) != 0) {
      select_selector_icon(get<fb::HelpKey>(current_field_place().own.s1));
      break;
    }
    if (id == container) break;
    id = owner;
  }
  return_to(kept);
  if (runtime_context().panel.block != nullptr) runtime_context().group = group;
}

// The popup's panel must be current. The saved part starts at the first field with program data
// and runs to the program length: with a start of 40 and a length of 200, 160 bytes are kept.
void keep_popup_data(ChildPopupLevel& level, int save) {
  if (save == 0 && !level.has_saved_data) return;
  std::uint8_t* data = program_data();
  const std::uint32_t length = get_program_length();
  std::int64_t start = -1;
  for (const std::int16_t number : fields_in_order()) {
    if (select_field(number) == 0 && get<fb::ProgramLength>(current_field_place().own.s1) != 0) {
      start = field_data_offset();
      break;
    }
  }
  clear_current_field();
  if (save == 0) {
    // Written back where it was taken from, however the record changed meanwhile.
    if (data != nullptr && start >= 0 && static_cast<std::uint64_t>(start) + level.saved_data.size() <= length) {
      std::memcpy(data + start, level.saved_data.data(), level.saved_data.size());
    }
    level.saved_data.clear();
    level.has_saved_data = false;
    return;
  }
  if (data == nullptr || start < 0 || static_cast<std::uint64_t>(start) >= length) return;
  // The record ends at the program length: a start inside it leaves less than that to copy.
  level.saved_data.assign(data + start, data + length);
  level.has_saved_data = true;
}

// Settles which panel is current after an event. A child window is activated by name; otherwise
// the panel named in the window's options is selected. A panel remembered during a focus crossing
// is applied last and so wins.
void reselect_window_panel() {
  const ConverseWaitState& cells = converse_wait_state();
  int child = select_event_window();
  // A switch the conversation made itself (into a child's window) comes with no event window.
  if (cells.last_event_window == 0 && cells.panel_switch != 0) select_window_by_id(cells.panel_switch);
  if (child == 0) child = in_child_converse_window();
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || window.options == nullptr) return;
  if (child == 0) {
    std::uint8_t panel[8];
    std::memcpy(panel, window.options + op::PanelName::offset, sizeof panel);
    if (!window_name_is_empty(panel) && select_panel_by_name(panel) == 0) set_window_panel_name(panel);
  } else {
    std::uint8_t name[8];
    std::memcpy(name, window.options + op::Name::offset, sizeof name);
    activate_window_by_name(name);
  }
  std::uint8_t* last = window_pool_state().last_panel;
  if (last[0] != 0 && !window_name_is_empty(last)) {
    if (select_panel_by_name(last) == 0) set_window_panel_name(last);
  }
  std::memset(last, 0, kWindowNameSize);
}

void ChildPanelServices::push_child_holder_window() {
  const CurrentPanel& panel = runtime_context().panel;
  const bool asks = panel.block != nullptr && panel.has_image &&
                    (panel_options::Flags69::get(panel.block + panel.options) & panel_options::kReturnOnWindowOpen) != 0;
  if (!asks && state().container_window == 0) return;
  // A full queue skips the window: the program is not told it was opened.
  state().queue_opened_window(current_window_id());
}

void ChildPanelServices::pop_child_holder_window() {
  // Only the top level can come off, and only when its own window is current; other windows leave
  // the stack as it is.
  const ChildPopupLevel* top = state().top_popup();
  if (top != nullptr && top->popup_window == current_window_id()) state().pop_popup();
}

// The sign chooses the action: 0 asks whether any window is tracked, a positive id is added, and a
// negative value removes the current window, whatever its number.
int ChildPanelServices::track_child_panel_window(std::int16_t id) {
  if (id == 0) return state().any_window_tracked() ? 1 : 0;
  if (id > 0) {
    state().track_window(id);
  } else {
    state().untrack_window(current_window_id());
  }
  return 0;
}

void ChildPanelServices::end_child_converse() {
  const std::int16_t window = current_window_id();
  // The test for 0 matters: with no window current and no conversation active, both sides would be
  // 0 and compare equal.
  if (window != 0 && window == state().container_window) {
    clear_child_panel_state();
    while (state().popup_depth != 0) state().pop_popup();
  }
  state().untrack_window(window);
}

// Shows the child of each sub-window field, returning to the container after each one because
// showing a child may change what is current. Bringing forward waits until the loop is done, when
// the other children have been shown.
void ChildPanelServices::display_child_panels() {
  if (!current_panel_holds_children()) return;
  ChildPanelState& s = state();
  ++s.child_display_depth;
  const KeptPlace kept = keep_place();
  bool any_shown = false;
  bool bring = false;
  ChildName8 brought{};
  for (const std::int16_t number : fields_in_order()) {
    if (select_field(number) != 0 || !current_field_is_subwindow()) continue;
    const std::uint8_t usage = current_field_usage();
    ChildName8 child{};
    const bool names = named_child(child);
    const bool shown = show_panel_named_by_field() == 1;
    any_shown = any_shown || shown;
    // Only the first shown child with usage 't' is brought forward; later ones are left as they
    // are.
    if (!bring && shown && names && usage == kBroughtForward) {
      bring = true;
      brought = child;
    }
    return_to(kept);
  }
  if (bring && activate_window_by_name(brought.data()) == 0) {
    show_child_selector(brought.data());
    std::uint8_t container[kWindowNameSize];
    const std::uint8_t* options = window_record_by_id(kept.window) != nullptr
                                      ? window_record_by_id(kept.window) + window_record::kOptionsOffset
                                      : nullptr;
    if (options != nullptr) {
      std::memcpy(container, options + op::Name::offset, sizeof container);
      activate_window_by_name(container);
    }
  }
  return_to(kept);
  const CurrentPanel& panel = runtime_context().panel;
  if (any_shown && panel.block != nullptr &&
      (panel_options::Flags66::get(panel.block + panel.options) & kSizeChildrenToFit) != 0) {
    relayout_panel();
  }
  anchor_to_window_once();
  --s.child_display_depth;
}

int ChildPanelServices::set_child_panel_field_greyed(int hidden) {
  ChildPanelState& s = state();
  if (s.container_window == 0) return 0;
  const KeptPlace kept = keep_place();
  ChildName8 name = current_panel_name();
  if (find_child_panel_field(0, name.data(), s.container_window) != 0) {
    const SectionPlace& attributes = current_field_place().definition.s2;
    const std::uint8_t protection = get<fa::Protection>(attributes);
    // A display-only field keeps its protection both ways. Showing resets only a greyed field to
    // 0, so another protection is not lost.
    if (hidden != 0 && protection != fa::kDisplayOnly) put<fa::Protection>(attributes, fa::kGreyed);
    if (hidden == 0 && protection == fa::kGreyed) put<fa::Protection>(attributes, 0);
  }
  return_to(kept);
  return 0;
}

// Moves the focus out of a child into the panel that holds it, past the holder field, forwards or
// backwards. 1 means that such a field was found and the switch was set; the caller's place is
// restored either way.
int ChildPanelServices::move_focus_across_child(int backwards) {
  ChildPanelState& s = state();
  if (s.container_window == 0) return 0;
  // A tab move in the panel reached below may end here again: one crossing at a time.
  if (s.crossing) return 0;
  s.crossing = true;
  const KeptPlace kept = keep_place();
  const ChildName8 child = current_panel_name();
  const std::int16_t window = kept.window;
  int answer = 0;
  bool found = false;
  if (window == s.container_window) {
    std::vector<ChildName8> noted;
    ChildName8 name = child;
    found = search_current_panel(0, name.data(), noted) != 0;
  } else if (const std::int16_t owner = owner_of_current_window(); owner != 0 && select_window_by_id(owner) == 0) {
    char panel[8];
    current_window_panel_name(panel);
    std::vector<ChildName8> noted;
    ChildName8 name = child;
    found = select_panel_by_name(reinterpret_cast<const std::uint8_t*>(panel)) == 0 &&
            search_current_panel(0, name.data(), noted) != 0;
  }
  if (found && get_entry_protection() != static_cast<char>(fa::kDisplayOnly)) {
    ConverseWaitState& cells = converse_wait_state();
    // Names the holder's window as the one to go to; reselect_window_panel uses it when no event
    // window is recorded.
    cells.panel_switch = current_window_id();
    s.child_move_backward = static_cast<std::int16_t>(backwards != 0 ? 1 : 0);
    const std::int16_t start = current_field_number();
    std::int16_t at = start;
    bool stopped_early = false;
    // Steps over drawn-in subpanels without Tab entries: from field 5, past such a subpanel at 6,
    // to field 7, which goes to next_field. The bound is one step more than the number of fields,
    // so a loop in the tab order ends.
    for (std::size_t steps = 0; steps <= fields_in_order().size(); ++steps) {
      if (select_field(at) == 0 && current_field_usage() == kDrawnIntoWindow) remember_panel_name();
      const std::int16_t next = backwards != 0 ? previous_tab_field(at) : next_tab_field(at);
      // A target already in next_field takes precedence. Coming back to the start or not moving at
      // all means there is no other field to go to. In these cases next_field is not written here.
      if (cells.next_field != 0 || next == start || next == at) {
        stopped_early = true;
        break;
      }
      at = next;
      if (select_field(at) != 0) break;
      const bool subpanel_without_tabs = current_field_is_subwindow() && current_field_usage() == kDrawnIntoWindow &&
                                         subpanel_has_no_tab_entries();
      if (!subpanel_without_tabs) break;
    }
    if (!stopped_early) cells.next_field = at;
    answer = 1;
  }
  return_to(kept);
  s.crossing = false;
  return answer;
}

// Gives the direction of the last crossing that found a holder: 1 backwards, 0 forwards.
int ChildPanelServices::get_child_move_result() { return state().child_move_backward; }

}  // namespace wdx
