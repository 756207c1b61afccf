// The conversation on a container panel: it passes between the container and the child panels
// its sub-window fields show as the user tabs or clicks from one to another, or chooses one by
// its key or by a menu item with that key as accelerator; opens and closes popup children;
// keeps the selector buttons of the children marked; moves splitter children to where they
// were dragged; and tells the program of windows entered, left, opened and closed when their
// panels ask for it. Each pass converses the window now current with the plain loop.
//
// Decisions where the text leaves room:
// - A popup child asked for while 19 are open is refused, as a popup that cannot be opened is;
//   a window opened while the queue of opened windows holds 50 is not told of.
// - A popup child's window is owned by the window it was opened from, so its events belong to
//   the conversation.
// - A key answered on a splitter's pass without conversing (a pending one) goes on as a key:
//   no cursor of that pass says where the splitter went.
// - The window switched to gets no check-mode round of its own before its conversation: that
//   round takes the keys typed meanwhile and drops them when it times out, and the next pass
//   places the cursor as the round would.
#include <algorithm>
#include <cstring>

#include "runtime/api/converse_requests.h"
#include "runtime/common/converse_block.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/child_panel_services.h"
#include "runtime/converse/converse_split.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/panel_resize.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

namespace {

namespace cn = converse_names;
namespace cd = converse_data;
namespace fa = field_attributes;
namespace fb = field_base;
namespace fx = window_fixed;
namespace op = window_options;
namespace po = panel_options;

enum class Mode { none, entered, left };

constexpr std::int16_t kWindowSwitchKey = -3;
constexpr std::int16_t kFieldExitKey = -4;
constexpr std::int16_t kCloseKey = -5;
constexpr std::int16_t kMenuCommandKey = -6;
constexpr std::int16_t kHelpRequestKey = -15;
constexpr std::int16_t kWindowOpenedKey = -26;
constexpr std::int16_t kPopupClosedKey = -27;
constexpr std::int16_t kChildEnteredKey = -28;
constexpr std::int16_t kChildLeftKey = -29;
constexpr std::int16_t kEnter = 13;
constexpr std::int16_t kEscape = 27;
constexpr std::uint8_t kFieldHelp = 112;
constexpr std::uint8_t kPanelHelp = 111;
constexpr std::uint8_t kNestedSet = 'y';
constexpr std::uint8_t kReturnOnExit = 'a';
constexpr std::uint8_t kReturnOnExitOrSelect = 'o';
constexpr std::uint8_t kReturnIfModified = 'm';
constexpr std::uint8_t kEveryKeyEnds = '1';  // names byte 102
constexpr std::uint8_t kVerticalSplitter = 'v';
constexpr std::uint8_t kHorizontalSplitter = 'h';

ChildPanelState& s() { return child_panel_conversation(); }
ConverseArea names() { return runtime_context().converse.names_area(); }
ConverseArea data() { return runtime_context().converse.data_area(); }

bool names_reach(std::size_t end) { return names().reaches(end); }
std::uint8_t names_byte(std::size_t offset) { return names_reach(offset + 1) ? names().at[offset] : 0; }
void set_names_byte(std::size_t offset, std::uint8_t value) {
  if (names_reach(offset + 1)) names().at[offset] = value;
}
void put_name(std::size_t offset, const std::uint8_t* name8) {
  if (names_reach(offset + 8)) std::memcpy(names().at + offset, name8, 8);
}
void zero_name(std::size_t offset) {
  if (names_reach(offset + 8)) std::memset(names().at + offset, 0, 8);
}
bool is_zero(const ChildName8& name) {
  for (const std::uint8_t c : name) {
    if (c != 0) return false;
  }
  return true;
}
ChildName8 name_at(const std::uint8_t* at) {
  ChildName8 name{};
  std::memcpy(name.data(), at, name.size());
  return name;
}

template <typename Word>
std::int16_t w() {
  return data().get<Word>();
}
template <typename Word>
void set_w(std::int16_t value) {
  data().put<Word>(value);
}

int activate_named(const ChildName8& name) {
  ChildName8 copy = name;
  return activate_window_by_name(copy.data());
}

int focus_named(const std::uint8_t* name8) {
  std::uint8_t block[name_block::kSize] = {};
  std::memcpy(name_block::Name::at(block), name8, kWindowNameSize);
  return handle_set_focus(block);
}

ChildName8 current_window_name() {
  ChildName8 name{};
  name.fill(' ');
  const CurrentWindow& window = runtime_context().window;
  if (window.options != nullptr) std::memcpy(name.data(), window.options + op::Name::offset, name.size());
  return name;
}

ChildName8 current_window_panel() {
  ChildName8 name{};
  name.fill(' ');
  const CurrentWindow& window = runtime_context().window;
  if (window.options != nullptr) std::memcpy(name.data(), window.options + op::PanelName::offset, name.size());
  return name;
}

std::uint8_t current_flags69() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  return po::Flags69::get(panel.block + panel.options);
}

bool hook_registered() { return file_request_hook().registered; }

void activate_container() { activate_named(s().container_window_name); }

// The panel of the name made current, in this window or in the window that has it; then its
// window takes the focus.
bool make_named_panel_current(const std::uint8_t* name) {
  if (select_panel_by_name(name) != 0) {
    std::uint8_t* found = find_panel_of_any_window(name);
    if (found == nullptr || panel_block::Owner::get(found) <= 0) return false;
    if (select_window_by_id(panel_block::Owner::get(found)) != 0) return false;
    if (select_panel_by_name(name) != 0) return false;
  }
  const ChildName8 window = current_window_name();
  focus_named(window.data());
  return select_panel_by_name(name) == 0;
}

struct DataSlots {
  std::uint64_t slot[3] = {};
};
DataSlots current_data_slots() {
  DataSlots slots;
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return slots;
  for (int n = 1; n <= 3; ++n) {
    slots.slot[n - 1] = get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(n));
  }
  return slots;
}
void give_data_slots(const DataSlots& slots) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return;
  for (int n = 1; n <= 3; ++n) {
    put_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(n), slots.slot[n - 1]);
  }
}

int open_panel_supplied(const ChildName8& name, std::int16_t owner) {
  if (open_panel_window(name.data(), nullptr, owner, 0) == 0) return 1;
  char text[kWindowNameSize + 1] = {};
  std::memcpy(text, name.data(), name.size());
  for (char& c : text) {
    if (c == ' ') c = 0;
  }
  if (open_file_with_request_hook(text, sizeof text, kChildPanelQueryMode) != 0) return 0;
  select_window_by_id(owner);
  return open_panel_window(name.data(), nullptr, owner, 0) == 0 ? 1 : 0;
}

// Answer 1 when the popup's window was opened.
int open_child_popup(const ChildName8& name, std::int16_t holder, std::int16_t field, std::uint8_t* block) {
  int opened = 0;
  if (ChildPopupLevel* level = s().push_popup(holder, field)) {
    const DataSlots slots = current_data_slots();
    opened = open_panel_supplied(name, holder);
    if (opened != 0) {
      // The level may have moved no further: the stack is a fixed array.
      level->popup_window = current_window_id();
      give_data_slots(slots);
      show_panel();
      if (get_program_length() != 0) keep_popup_data(*level, 1);
    } else {
      s().pop_popup();
      select_window_by_id(holder);
    }
  }
  // Opening a window lets go of the caller's converse block.
  split_converse_block(block);
  set_w<cd::StartField>(0);
  set_w<cd::StartFieldNumber>(0);
  set_w<cd::StartTabPosition>(0);
  if (std::uint8_t* start = names().bytes<cn::StartFieldName>()) std::memset(start, 0, cn::StartFieldName::size);
  return opened;
}

void focus_child_holder() {
  const std::int16_t id = s().first_opened_window();
  s().drop_first_opened_window();
  const std::uint8_t* record = window_record_by_id(id);
  if (record == nullptr) return;
  const ChildName8 name = name_at(record + window_record::kOptionsOffset + op::Name::offset);
  focus_named(name.data());
  if (id == s().container_window) {
    zero_name(cn::ChildPanel::offset);
    s().current_child_panel = {};
  } else {
    put_name(cn::ChildPanel::offset, name.data());
    s().current_child_panel = name;
  }
  s().pending_child_key = kWindowOpenedKey;
}

void note_child_return_flags() {
  ChildPanelState& state = s();
  state.child_exit_flags = (state.child_option_byte & po::kReturnOnWindowExit) != 0 ? child_return_flags::kPanelAsked : 0;
  state.child_entry_flags = (current_flags69() & po::kReturnOnWindowEntry) != 0 ? child_return_flags::kPanelAsked : 0;
  if (hook_registered()) {
    state.child_exit_flags |= child_return_flags::kHookAsked;
    state.child_entry_flags |= child_return_flags::kHookAsked;
  }
}

bool child_return_requested(std::int16_t holder) {
  const std::int16_t left = w<cd::EndField>();
  if (left == 0) return false;
  const std::int16_t window = current_window_id();
  const ChildName8 panel = current_window_panel();
  bool yes = false;
  if (select_window_by_id(holder) == 0) {
    const ChildName8 holder_panel = current_window_panel();
    if (select_panel_by_name(holder_panel.data()) == 0 && select_field(left) == 0) {
      const std::uint8_t control = get<fa::ProgramControl>(current_field_place().definition.s2);
      yes = control == kReturnOnExit || control == kReturnOnExitOrSelect ||
            (control == kReturnIfModified && field_entry_flag() != 0);
    }
  }
  select_window_by_id(window);
  select_panel_by_name(panel.data());
  if (yes) s().marked_child_panel = panel;
  return yes;
}

// The accelerator key of the item of the window's menu with the command id; 0 none. A part of
// a parent window has its menu in its owner.
std::int16_t menu_item_key(std::int16_t command_id) {
  switch_to_owner_window(1);
  const int index = find_window_menu_item(command_id);
  const std::int16_t key = index >= 0 ? current_menu_view().key(static_cast<std::uint32_t>(index)) : 0;
  switch_to_owner_window(0);
  return key;
}

bool current_window_is_splitter() {
  const std::uint8_t* options = runtime_context().window.options;
  if (options == nullptr) return false;
  const std::uint8_t type = op::WindowType::get(options);
  return type == kVerticalSplitter || type == kHorizontalSplitter;
}

bool is_blank(const ChildName8& name) {
  for (const std::uint8_t c : name) {
    if (c != ' ' && c != 0) return false;
  }
  return true;
}

// The window and its panel current, and its window handle the one laid out.
void relayout_window(std::int16_t id) {
  if (select_window_by_id(id) != 0) return;
  refresh_current_hwnd();
  const ChildName8 panel = current_window_panel();
  select_panel_by_name(panel.data());
  relayout_panel();
}

// The splitter that is the current window goes where the last conversation's cursor left it:
// its row ('h') or column ('v') position in its owner, which is laid out again; then the
// child name (blank: the container) is activated.
void move_splitter(const ChildName8& name) {
  const CurrentWindow& window = runtime_context().window;
  if (window.fixed != nullptr && window.options != nullptr) {
    const std::int16_t splitter = current_window_id();
    const bool across = op::WindowType::get(window.options) == kVerticalSplitter;
    const std::int32_t cursor = across ? w<cd::CursorColumn>() : w<cd::CursorRow>();
    const std::int32_t cell = across ? fx::CellWidth::get(window.fixed) : fx::CellHeight::get(window.fixed);
    const std::int16_t owner = fx::Owner::get(window.fixed);
    if (owner > 0 && select_window_by_id(owner) == 0) {
      const std::uint8_t* owner_fixed = runtime_context().window.fixed;
      const std::int32_t visible = across ? fx::VisibleColumns::get(owner_fixed) : fx::VisibleRows::get(owner_fixed);
      const std::int32_t owner_cell = across ? fx::CellWidth::get(owner_fixed) : fx::CellHeight::get(owner_fixed);
      const std::int32_t unit = std::max(1, across ? window_pos_unit_x() : window_pos_unit_y());
      const std::int32_t limit = std::max<std::int32_t>(0, (visible - 1) * owner_cell);
      const std::int32_t at = std::clamp<std::int32_t>(cursor * cell, 0, limit);
      const std::int16_t frame = fx::ParentFrame::get(owner_fixed);
      const std::int16_t frame_owner = fx::Owner::get(owner_fixed);
      if (std::uint8_t* record = window_record_by_id(splitter)) {
        std::uint8_t* fixed = record + window_record::kFixedOffset;
        const auto position = static_cast<std::int16_t>(at / unit);
        if (across) {
          fx::Column::put(fixed, position);
        } else {
          fx::Row::put(fixed, position);
        }
      }
      relayout_window(owner);
      if (frame != 0 && frame_owner > 0) relayout_window(frame_owner);
    }
  }
  if (names_reach(cn::ChildPanel::end)) put_name(cn::ChildPanel::offset, name.data());
  activate_named(is_blank(name) ? s().container_window_name : name);
  const ChildName8 panel = current_window_panel();
  put_name(cn::PanelName::offset, panel.data());
}

// 1 when another child (or the popup's holder) became the one conversed, 0 when the key goes
// to the program or means nothing here.
int handle_child_key(Mode& mode, std::uint8_t* block) {
  ChildPanelState& state = s();
  const std::int16_t w0 = w<cd::EndingKey>();
  std::int16_t key = w0;
  if (w0 == kCloseKey && state.popup_depth != 0) key = kEscape;
  if (w0 == kMenuCommandKey) key = menu_item_key(w<cd::EndingValue>());
  if (key < 1) return 0;
  bool moved = false;
  ChildName8 reached{};
  if (state.popup_depth != 0) {
    if (key != kEnter && key != kEscape) return 0;
    ChildPopupLevel level = *state.top_popup();
    const std::uint8_t flags69 = current_flags69();
    if (level.has_saved_data) {
      if (key == kEscape) {
        keep_popup_data(level, 0);
      } else {
        level.saved_data.clear();
      }
    }
    if (select_window_by_id(level.popup_window) == 0) handle_close_window(nullptr);
    split_converse_block(block);
    // A popup whose window was closed some other way leaves its level all the same.
    if (state.top_popup() != nullptr && state.top_popup()->popup_window == level.popup_window) state.pop_popup();
    select_window_by_id(level.holder_window);
    set_w<cd::StartField>(level.holder_field);
    reached = current_window_name();
    activate_named(reached);
    if ((flags69 & po::kReturnOnWindowClose) != 0) {
      set_w<cd::EndingValue>(w0);
      set_w<cd::EndingKey>(kPopupClosedKey);
    } else if (hook_registered()) {
      set_w<cd::EndingValue>(kPopupClosedKey);
      set_w<cd::EndingKey>(kPopupClosedKey);
    } else {
      moved = true;
    }
    const ChildName8 panel = current_window_panel();
    put_name(cn::PanelName::offset, panel.data());
  } else {
    const std::int16_t holder = current_window_id();
    const std::int16_t field = w<cd::EndField>();
    ChildName8 name{};
    name.fill(' ');
    if (find_child_panel_field(key, name.data(), state.container_window) == 0) return 0;
    if (activate_named(name) == 0) {
      mode = Mode::left;
    } else {
      select_window_by_id(holder);
      if (open_child_popup(name, holder, field, block) == 0) return 0;
    }
    moved = true;
    put_name(cn::PanelName::offset, name.data());
    reached = name;
  }
  if (current_window_id() == state.container_window) {
    state.current_child_panel = {};
  } else {
    state.current_child_panel = reached;
  }
  if (names_reach(cn::ChildPanel::end)) put_name(cn::ChildPanel::offset, state.current_child_panel.data());
  return moved ? 1 : 0;
}

// The selector button of the child that names 0-7 name.
void show_selector_of_named() {
  if (const std::uint8_t* named = names().bytes<cn::PanelName>()) {
    const ChildName8 name = name_at(named);
    show_child_selector(name.data());
  }
}

// What the current window is after a switch: the container, a child of it, or outside the
// conversation (false).
bool note_switched_window() {
  ChildPanelState& state = s();
  if (current_window_id() == state.container_window && current_window_panel() == state.container_panel_name) {
    state.current_child_panel = {};
    zero_name(cn::ChildPanel::offset);
    return true;
  }
  if (in_child_converse_window() == 0) {
    state.current_child_panel = {};
    zero_name(cn::ChildPanel::offset);
    return false;
  }
  if (const std::uint8_t* panel = names().bytes<cn::PanelName>()) {
    state.current_child_panel = name_at(panel);
    put_name(cn::ChildPanel::offset, panel);
  }
  return true;
}

struct KeptFieldWords {
  std::int16_t w5 = 0, w6 = 0, w7 = 0;
  std::uint8_t names38[cn::EndFieldName::size] = {};
};
KeptFieldWords keep_field_words() {
  KeptFieldWords kept;
  kept.w5 = w<cd::EndField>();
  kept.w6 = w<cd::EndFieldNumber>();
  kept.w7 = w<cd::EndTabPosition>();
  if (const std::uint8_t* at = names().bytes<cn::EndFieldName>()) std::memcpy(kept.names38, at, sizeof kept.names38);
  return kept;
}
void restore_field_words(const KeptFieldWords& kept) {
  set_w<cd::EndField>(kept.w5);
  set_w<cd::EndFieldNumber>(kept.w6);
  set_w<cd::EndTabPosition>(kept.w7);
  if (std::uint8_t* at = names().bytes<cn::EndFieldName>()) std::memcpy(at, kept.names38, sizeof kept.names38);
}

// A help key pressed in the upper part of a parent window while a child was conversed: its
// field's or its panel's help; 1 when that ends the conversation.
int serve_help_of_child(std::uint8_t* block, std::int16_t kept_w5) {
  if (w<cd::EndingKey>() != kHelpRequestKey) return 0;
  const std::int16_t asked = w<cd::EndingValue>();
  int answer = 0;
  if (kept_w5 != 0 && select_field(kept_w5) == 0 && get<fb::HelpKey>(current_field_place().own.s1) == asked) {
    answer = handle_help_key(kFieldHelp, block);
  } else {
    const CurrentPanel& panel = runtime_context().panel;
    if (panel.block != nullptr && panel.has_image && panel_fixed::HelpKey::get(panel.block + panel.fixed) == asked) {
      answer = handle_help_key(kPanelHelp, block);
    }
  }
  split_converse_block(block);
  return answer;
}

// Steps 1 and 2 of a conversation: the container found and the conversation begun. False
// when the panel named holds no children.
bool begin_container_conversation() {
  ChildPanelState& state = s();
  state.current_child_panel = {};
  state.pending_child_key = 0;
  const std::uint8_t* named = names().bytes<cn::PanelName>();
  if (named == nullptr) return false;
  const ChildName8 name = name_at(named);
  if (!make_named_panel_current(name.data()) || !current_panel_holds_children()) return false;
  state.container_window = current_window_id();
  const std::uint8_t* fixed = runtime_context().window.fixed;
  state.container_owner_window = window_fixed::ParentFrame::get(fixed) != 0 ? window_fixed::Owner::get(fixed) : 0;
  state.container_panel_name = name;
  state.container_window_name = current_window_name();
  track_child_panel_window(state.container_window);
  if (names_byte(cn::ChildPanel::offset) != 0) {
    focus_named(names().bytes<cn::ChildPanel>());
  }
  return true;
}

// Step 4: the child the block names becomes the one conversed. False when it cannot be shown.
bool enter_named_child(Mode& mode, std::uint8_t* block) {
  ChildPanelState& state = s();
  const ChildName8 child = name_at(names().bytes<cn::ChildPanel>());
  if (activate_named(child) == 0) {
    mode = Mode::entered;
  } else {
    activate_container();
    if (find_panel(child.data()) != nullptr) mode = Mode::entered;
  }
  if (mode == Mode::none) {
    ChildName8 name = child;
    const ChildName8 container = state.container_panel_name;
    const bool found = select_window_by_id(state.container_window) == 0 &&
                       select_panel_by_name(container.data()) == 0 &&
                       find_child_panel_field(0, name.data(), state.container_window) != 0;
    const std::int16_t field = found ? get<fb::Number>(current_field_place().own.s1) : 0;
    if (!found || open_child_popup(child, state.container_window, field, block) == 0) {
      activate_container();
      state.current_child_panel = {};
      return false;
    }
  }
  state.current_child_panel = child;
  if (child == state.marked_child_panel) mode = Mode::left;
  state.child_exit_flags = 0;
  state.child_entry_flags = 0;
  put_name(cn::PanelName::offset, child.data());
  return true;
}

}  // namespace

int converse_with_child_panel(std::uint8_t* block) {
  split_converse_block(block);
  ChildPanelState& state = s();
  const std::uint8_t* named = names().bytes<cn::PanelName>();
  if (named == nullptr) return 1;
  if (std::memcmp(named, state.container_panel_name.data(), 8) != 0) state.container_window = 0;
  if (state.container_window == 0 && !begin_container_conversation()) return 1;

  const std::uint8_t kept98 = names_byte(cn::WindowSwitchEnds::offset);
  const std::uint8_t kept102 = names_byte(cn::WaitMode::offset);
  Mode mode = Mode::none;
  if (names_reach(cn::ChildPanel::offset + 1) && names_byte(cn::ChildPanel::offset) != 0 &&
      names_reach(cn::ChildPanel::end)) {
    if (!enter_named_child(mode, block)) return 1;
  } else {
    activate_container();
    state.current_child_panel = {};
  }
  state.marked_child_panel = {};

  for (;;) {
    split_converse_block(block);
    if (mode != Mode::none) {
      show_selector_of_named();
      if (mode == Mode::left) note_child_return_flags();
      mode = Mode::none;
    }
    if (state.child_exit_flags != 0) {
      if ((state.child_exit_flags & child_return_flags::kPanelAsked) == 0) set_w<cd::EndingValue>(kChildLeftKey);
      state.child_exit_flags = 0;
      set_w<cd::EndingKey>(kChildLeftKey);
      break;
    }
    if (state.child_entry_flags != 0) {
      if ((state.child_entry_flags & child_return_flags::kPanelAsked) == 0) set_w<cd::EndingValue>(kChildEnteredKey);
      state.child_entry_flags = 0;
      set_w<cd::EndingKey>(kChildEnteredKey);
      break;
    }
    set_names_byte(cn::WindowSwitchEnds::offset, state.popup_depth == 0 ? kNestedSet : 0);
    const bool splitter = current_window_is_splitter();
    const ChildName8 splitter_child = state.current_child_panel;
    if (splitter) set_names_byte(cn::WaitMode::offset, kEveryKeyEnds);
    const std::int16_t holder = current_window_id();
    if (names_reach(cn::LastChildPanel::end)) put_name(cn::LastChildPanel::offset, state.current_child_panel.data());
    state.child_option_byte = current_flags69();
    if (state.queued_windows != 0) focus_child_holder();

    const bool answered_pending = state.pending_child_key != 0;
    if (answered_pending) {
      const std::int16_t key = state.pending_child_key;
      state.pending_child_key = 0;
      set_w<cd::EndingKey>(key);
      if (key == kWindowOpenedKey && (current_flags69() & po::kReturnOnWindowOpen) == 0) {
        set_w<cd::EndingValue>(kWindowOpenedKey);
      }
    } else {
      const int answer = converse_loop(block);
      split_converse_block(block);
      if (answer != 0) return answer;
    }
    set_names_byte(cn::WaitMode::offset, kept102);
    if (splitter && !answered_pending && w<cd::EndingKey>() != kWindowSwitchKey) {
      move_splitter(splitter_child);
      continue;
    }

    const KeptFieldWords kept = keep_field_words();
    if (handle_child_key(mode, block) != 0) continue;
    if (w<cd::EndingKey>() != kWindowSwitchKey) break;

    if (state.container_owner_window != 0 && current_window_id() == state.container_owner_window) {
      const ChildName8 container = state.container_panel_name;
      if (converse_parent_window(container.data(), kNestedSet, block) == 0) {
        split_converse_block(block);
        set_w<cd::EndingKey>(0);
      }
      split_converse_block(block);
    }
    if (w<cd::EndingKey>() != kWindowSwitchKey) {
      if (!is_zero(state.current_child_panel)) {
        activate_named(state.current_child_panel);
        put_name(cn::PanelName::offset, state.current_child_panel.data());
        if (select_panel_by_name(state.current_child_panel.data()) == 0 && kept.w5 != 0 &&
            select_field(kept.w5) == 0) {
          set_w<cd::StartField>(kept.w5);
        }
        if (serve_help_of_child(block, kept.w5) != 0) break;
        if (w<cd::EndingKey>() == kHelpRequestKey) set_w<cd::EndingKey>(0);
      }
      if (names_reach(cn::ChildPanel::end)) put_name(cn::ChildPanel::offset, state.current_child_panel.data());
      state.pending_child_key = w<cd::EndingKey>();
      continue;
    }

    if (!note_switched_window()) break;

    mode = Mode::left;
    const bool stop = child_return_requested(holder);
    restore_field_words(kept);
    if (stop) {
      show_selector_of_named();
      note_child_return_flags();
      set_w<cd::EndingKey>(kFieldExitKey);
      break;
    }
  }

  if (w<cd::EndingKey>() == kWindowSwitchKey) {
    clear_child_panel_state();
  } else {
    put_name(cn::PanelName::offset, state.container_panel_name.data());
  }
  set_names_byte(cn::WindowSwitchEnds::offset, kept98);
  return 0;
}

}  // namespace wdx
