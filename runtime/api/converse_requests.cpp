// converse and converse-panel. Every step that may have run another conversation in between
// (the engine's round, a help panel, a child or parent conversation) splits the caller's block
// again before it touches it, because a nested converse points the converse pointers elsewhere.
//
// Decisions where the text leaves room:
// - A save mode not yet read (-1) counts as no save mode: none of its bits is in force.
// - converse_loop without a current window answers 1, as a window without a panel does.
// - The menu converse-panel loads is looked for in the window that holds menus (the owner of
//   a child part), and only when that window names no menu and has no owner of its own.
#include "runtime/api/converse_requests.h"

#include <cstring>

#include "runtime/api/converse_user_areas.h"
#include "runtime/api/help_panel.h"
#include "runtime/common/converse_block.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/option_cache.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/converse_loop.h"
#include "runtime/converse/converse_split.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/parent_frames.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/help_viewer.h"
#include "runtime/window/mouse_capture_request.h"

namespace wdx {

namespace {

namespace cn = converse_names;
namespace cd = converse_data;
namespace co = converse_options;
namespace fx = window_fixed;
namespace op = window_options;

// The endings of a conversation round that this loop serves itself.
constexpr std::uint8_t kSwitchWindow = 107;
constexpr std::uint8_t kMenuCommand = 108;
constexpr std::uint8_t kPanelHelp = 111;
constexpr std::uint8_t kFieldHelp = 112;
// Counts as a help key only together with ending 108; the same value under another ending means
// nothing to the loop.
constexpr std::int16_t kHelpMenuValue = 998;
constexpr std::int16_t kEndedByTimeOut = -1;

constexpr std::int16_t kSaveModeIgnorePointers = 0x01;
constexpr std::int16_t kSaveModeInForce = 0x04;
constexpr std::int16_t kNoJumpBackToSame = 0x02;    // "?NOJ"
constexpr std::uint8_t kChildConverseSet = 'y';
constexpr std::uint8_t kContainerConversedPlain = 4;  // panel options byte 38 of a container
constexpr std::uint8_t kFieldHelpPanel = 0x01;       // field attributes byte 38
// Field help on this kind looks at the field the conversation ended in, not the current one.
constexpr std::uint8_t kHelpFromEndField = field_kind::kPushButton;
constexpr std::size_t kHelpTextSize = 80;
constexpr char kFramePrefix[] = "$par";

ConverseArea names_area() { return runtime_context().converse.names_area(); }
ConverseArea data_area() { return runtime_context().converse.data_area(); }

// The test for -1 has to come first: as a 16-bit value -1 has every bit set, so the mask alone
// would report the mode as in force.
bool save_mode_in_force() {
  const std::int16_t mode = converse_state().save_mode;
  return mode != -1 && (mode & kSaveModeInForce) != 0;
}

// The block's panel name, or null when the names area does not start with one.
const std::uint8_t* named_panel() {
  // The result points into the names area, and a first byte of zero or a blank both read as no
  // name. Callers that go on to load, open or focus something copy the name out first.
  const std::uint8_t* name = names_area().bytes<cn::PanelName>();
  return name != nullptr && name[0] > ' ' ? name : nullptr;
}

bool names_child_panel() {
  const ConverseArea names = names_area();
  return names.reaches(cn::ChildPanel::offset + 1) && names.at[cn::ChildPanel::offset] > ' ';
}

std::uint8_t* window_name() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr ? window.options + op::Name::offset : nullptr;
}

void copy_window_panel_into_names() {
  if (std::uint8_t* name = names_area().bytes<cn::PanelName>()) {
    char panel[kPanelNameSize];
    current_window_panel_name(panel);
    std::memcpy(name, panel, kPanelNameSize);
  }
}

bool is_parent_pseudo_window() {
  // Four bytes are compared, so the terminating zero of the prefix stays out and whatever follows
  // "$par" in the name does not matter.
  const std::uint8_t* name = window_name();
  return name != nullptr && std::memcmp(name, kFramePrefix, 4) == 0;
}

const std::uint8_t* current_panel_options() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image ? panel.block + panel.options : nullptr;
}

bool is_container_panel() {
  const std::uint8_t* options = current_panel_options();
  return options != nullptr && (panel_options::Flags68::get(options) & panel_options::kContainerPanel) != 0;
}

// A container conversed through its children (not one whose byte 38 makes it a plain panel).
bool is_child_holding_container() {
  const std::uint8_t* options = current_panel_options();
  return options != nullptr && (panel_options::Flags68::get(options) & panel_options::kContainerPanel) != 0 &&
         panel_options::ColourId::get(options) != kContainerConversedPlain;
}

bool child_converse_of(const std::uint8_t* panel) {
  // All kPanelNameSize bytes are compared, padding included, so a name padded differently does not
  // match. Without child panel state there is no name to fetch and the answer is false.
  if (panel == nullptr || child_panel_state() == 0) return false;
  std::uint8_t child[kPanelNameSize];
  get_child_converse_panel(child);
  return std::memcmp(child, panel, kPanelNameSize) == 0;
}

// The text i of the current panel record, empty where its header does not reach.
struct TextRun {
  const char* at = nullptr;
  std::size_t length = 0;
};
TextRun panel_text(std::size_t i) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return {};
  // The texts lie end to end, so text i starts at the sum of the lengths before it. With lengths
  // 5, 0 and 12, text 2 starts at 5 and needs at least 17 bytes of texts; if fewer are there the
  // run is empty. The pointer leads into the panel block and holds only as long as that block
  // does.
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  if (view.header_length < panel_record::header_reaching_text(i)) return {};
  std::size_t at = 0;
  for (std::size_t k = 0; k < i; ++k) at += view.text_length(k);
  const std::size_t length = view.text_length(i);
  if (at + length > view.texts_length) return {};
  return {reinterpret_cast<const char*>(view.texts) + at, length};
}

TextRun current_field_text(std::size_t i) {
  const FieldPlace field = current_field_place();
  const RecordPlace& record = field.definition;
  // The same walk as in panel_text, but over the length words in the record header, with the texts
  // in section 3. The header check for text i also covers the words of the texts before it.
  if (record.at == 0 || record.header_length < field_header::header_reaching_text(i)) return {};
  std::size_t at = 0;
  for (std::size_t k = 0; k < i; ++k) at += header_word(record, field_header::kTextLengthWord + k);
  const std::size_t length = header_word(record, field_header::kTextLengthWord + i);
  if (at + length > record.s3.length) return {};
  return {reinterpret_cast<const char*>(section_bytes(record.s3)) + at, length};
}

int activate_by_name(const std::uint8_t* name) {
  // Callers pass window_name(), which points into the current window's own options, so the name is
  // copied before the activation can disturb its source.
  std::uint8_t copy[kWindowNameSize];
  std::memcpy(copy, name, kWindowNameSize);
  return activate_window_by_name(copy);
}

// As set-focus: the window of the name made current with its panel.
int focus_window_by_name(const std::uint8_t* name) {
  std::uint8_t block[name_block::kSize] = {};
  std::memcpy(name_block::Name::at(block), name, kWindowNameSize);
  return handle_set_focus(block);
}

// A handler of a name block (load-panel, load-menu) run for a name.
int run_with_name(std::int16_t (*handler)(std::uint8_t*), const std::uint8_t* name) {
  std::uint8_t block[name_block::kSize] = {};
  std::memcpy(name_block::Name::at(block), name, kPanelNameSize);
  return handler(block);
}

// The named panel, found for this window or for any other one, made current in its window.
int find_or_load_panel(const std::uint8_t* name, const std::uint8_t* position) {
  bool in_use = select_panel_by_name(name) == 0;
  if (!in_use) {
    std::uint8_t* found = find_panel_of_any_window(name);
    // Another window's panel is taken over only when it has an owner, that window's show mode is 0
    // and the panel is a container. In all other cases in_use stays false and the panel is loaded
    // for the former window.
    if (found != nullptr && panel_block::Owner::get(found) > 0) {
      // By id: focusing raises a window in the pool, which moves the records.
      const std::int16_t former = current_window_id();
      if (select_window_by_id(panel_block::Owner::get(found)) == 0) {
        select_panel(found);
        set_panel_runtime_offsets(found);
        if (op::ShowMode::get(runtime_context().window.options) == 0 && is_container_panel()) {
          std::uint8_t owner_name[kWindowNameSize];
          std::memcpy(owner_name, window_name(), kWindowNameSize);
          // Focusing changes what is current, so the panel is selected by name once more, and only
          // success in both steps counts as found.
          in_use = focus_window_by_name(owner_name) == 0 && select_panel_by_name(name) == 0;
        }
      }
      if (!in_use) {
        // Undoes the visit to the other window before the load below, which would otherwise run
        // with that window and its panel current. Where there was no window before, or it cannot
        // be selected again, none is left current.
        if (former == 0 || select_window_by_id(former) != 0) select_window_record(nullptr);
        clear_current_panel();
      }
    }
  }
  if (!in_use) {
    if (run_with_name(handle_load_panel, name) != 0) return 1;
    if (position != nullptr && converse_position::Flag::get(position) != 0) move_panel_origin(position);
  }
  set_window_panel_name(name);
  return 0;
}

// 'x': the panel at the window's origin with its own title.
void reset_origin_and_title() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return;
  std::uint8_t* fixed = panel.block + panel.fixed;
  // The origin is cleared even for a panel without a title; the window then keeps the title it
  // has.
  panel_fixed::OriginRow::put(fixed, 0);
  panel_fixed::OriginColumn::put(fixed, 0);
  const TextRun title = panel_text(kPanelTitleText);
  if (title.length == 0) return;
  set_window_title(reinterpret_cast<const std::uint8_t*>(title.at), title.length);
  if (fx::ParentFrame::get(runtime_context().window.fixed) != 0) copy_title_to_parent();
}

void load_panel_menu() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return;
  const std::uint8_t* options = panel.block + panel.options;
  if (panel_fixed::MenuRows::get(panel.block + panel.fixed) == 0 ||
      window_name_is_empty(options + panel_options::MenuName::offset)) {
    return;
  }
  // The name is copied because the switch to the owner window below may change what is current,
  // while options points into this panel's block.
  std::uint8_t menu[kPanelNameSize];
  std::memcpy(menu, options + panel_options::MenuName::offset, kPanelNameSize);
  // The two switch calls form a pair: the condition is worked out in between, and the switch back
  // comes before the early return so that both outcomes leave the original window current.
  switch_to_owner_window(1);
  const CurrentWindow& window = runtime_context().window;
  const bool wanted = window.record != nullptr && window_name_is_empty(window.options + op::MenuName::offset) &&
                      fx::Owner::get(window.fixed) == 0;
  switch_to_owner_window(0);
  if (!wanted) return;
  run_with_name(handle_load_menu, menu);
}

// Hands the areas found in the block to the set-pointer handlers. An area that is absent leaves
// its pointer as it was.
void bind_user_areas(std::uint8_t* block) {
  const ConverseUserAreas areas = locate_user_areas(block);
  if (areas.areas[0] != nullptr) {
    // Assigning drops the other bits before the data pointer is set: 0x05 becomes 0x04.
    // converse_panel_request adds 0x01 again once the conversation is over.
    if (save_mode_in_force()) converse_state().save_mode = kSaveModeInForce;
    handle_set_data_pointer(areas.areas[0]);
  }
  if (areas.areas[1] != nullptr) handle_set_pointer_2(areas.areas[1]);
  if (areas.areas[2] != nullptr) handle_set_pointer_3(areas.areas[2]);
  if (areas.fourth != nullptr) handle_set_pointer_7(areas.fourth);
}

}  // namespace

// Collects a keyword and a help panel name from the field or from the panel, then offers them in
// order: show_help with the keyword first, the help panel only if that answers 0. A time-out
// inside a help panel is passed on as the ending key of the caller's own conversation, which ends
// the loop.
int handle_help_key(std::uint8_t ending, std::uint8_t* block) {
  copy_window_panel_into_names();
  char text[kHelpTextSize];
  // Blank padding gives show_help a fixed width: a keyword of 12 characters is followed by 68
  // blanks, one of 100 is cut to its first 80.
  std::memset(text, ' ', sizeof text);
  int kind = -1;
  std::uint8_t help_panel[kPanelNameSize];
  std::memset(help_panel, ' ', sizeof help_panel);
  const auto take_text = [&](const TextRun& run) {
    std::memcpy(text, run.at, run.length < kHelpTextSize ? run.length : kHelpTextSize);
  };

  if (ending == kFieldHelp) {
    kind = 3;
    const FieldPlace former = current_field_place();
    const bool picture = former.own.at != 0 &&
                         get<field_attributes::ControlKind>(former.definition.s2) == kHelpFromEndField;
    // The selection moves to the end field only for this lookup. Both ways out of the branch put
    // the former field back, so the conversation goes on where it was.
    if (picture) select_field(data_area().get<cd::EndField>());
    const FieldPlace field = current_field_place();
    if (field.own.at != 0) {
      // The name is read only when section 2 reaches past its end; a shorter record leaves
      // help_panel blank, which later counts as no panel.
      if (const std::uint8_t* name = section_bytes(field.definition.s2);
          name != nullptr && field.definition.s2.reaches(field_attributes::HelpPanel::end)) {
        std::memcpy(help_panel, name + field_attributes::HelpPanel::offset, kPanelNameSize);
      }
      const TextRun keyword = current_field_text(field_text::kHelpKeyword);
      if (keyword.length != 0) {
        take_text(keyword);
      } else if (field.definition.s2.reaches(field_attributes::Name::end)) {
        take_text({reinterpret_cast<const char*>(section_bytes(field.definition.s2)), field_attributes::kNameLength});
      }
      const bool through_field = (get<field_attributes::Flags38>(field.definition.s2) & kFieldHelpPanel) != 0;
      if (through_field && !window_name_is_empty(help_panel)) {
        const std::int16_t key = show_help_for_field(help_panel, block);
        split_converse_block(block);
        // The field's panel has answered the key, so -1 makes the function return 0 below instead
        // of showing general help as well.
        kind = -1;
        if (key == kEndedByTimeOut) {
          data_area().put<cd::EndingKey>(kEndedByTimeOut);
          if (picture) select_field_record(former.own.at);
          return 1;
        }
      }
    }
    if (picture) select_field_record(former.own.at);
    if (kind < 0) return 0;
  } else {
    // Panel help, and the help menu command: kind 3 looks up the panel's keyword, kind 0 is used
    // when it has none and the text is all blanks.
    const TextRun keyword = panel_text(kPanelHelpKeywordText);
    kind = keyword.length != 0 ? 3 : 0;
    if (keyword.length != 0) take_text(keyword);
    if (const std::uint8_t* options = current_panel_options()) {
      std::memcpy(help_panel, options + panel_options::HelpPanel::offset, kPanelNameSize);
    }
  }

  // A non-zero answer settles the key, and the help panel is not tried.
  if (show_help(kind, text, sizeof text) != 0) return 0;
  if (!window_name_is_empty(help_panel)) {
    const std::int16_t key = show_help_by_name(help_panel);
    split_converse_block(block);
    if (key != kEndedByTimeOut) return 0;
    data_area().put<cd::EndingKey>(kEndedByTimeOut);
    return 1;
  }
  // Reached when neither help text nor help panel served the key. Only a window whose name starts
  // with "$par" ends the loop with it; elsewhere the conversation goes on.
  return is_parent_pseudo_window() ? 1 : 0;
}

// Runs one round after another until an ending comes that the loop does not serve itself. Window
// switches and help keys may lead to another round; any other ending returns 0 and leaves it to
// the caller.
int converse_loop(std::uint8_t* block) {
  split_converse_block(block);
  ConverseState& state = converse_state();
  if (runtime_context().window.record == nullptr || window_name() == nullptr) return 1;
  // The window is remembered by name in a local copy, because its record can move while other
  // windows are activated.
  std::uint8_t remembered[kWindowNameSize];
  std::memcpy(remembered, window_name(), kWindowNameSize);
  std::int16_t parent = 0;
  if (fx::ParentFrame::get(runtime_context().window.fixed) != 0) {
    parent = fx::Owner::get(runtime_context().window.fixed);
    // For a child part a switch to a window other than its parent must end the loop, so the
    // caller's setting is overwritten here. converse_window has kept the original and writes it
    // back after the outermost conversation.
    names_area().put<cn::WindowSwitchEnds>(kChildConverseSet);
  }
  // A pending switch survives only if it leads to this window's parent. With parent 12 a pending 7
  // is dropped, and a window without a parent frame drops any.
  if (state.pending_switch != parent) state.pending_switch = 0;

  for (;;) {
    // The panel is selected anew in each round, since a switch or a help panel may have left
    // another one current. After a switch that comes back, the names area holds the panel of the
    // window returned to.
    if (const std::uint8_t* name = named_panel()) {
      if (select_panel_by_name(name) != 0) {
        state.pending_switch = 0;
        return 1;
      }
      set_window_panel_name(name);
    } else {
      char panel[kPanelNameSize];
      current_window_panel_name(panel);
      if (runtime_context().panel.block == nullptr || window_name_is_empty(reinterpret_cast<std::uint8_t*>(panel))) {
        return 1;
      }
    }
    apply_mouse_capture_request();

    std::uint8_t ending = 0;
    // A switch left over from earlier takes the place of the engine's round and is treated like a
    // switch key. It is cleared before use, so the next round converses normally.
    if (state.pending_switch != 0) {
      const std::int16_t target = state.pending_switch;
      state.pending_switch = 0;
      if (select_window_by_id(target) == 0) activate_by_name(window_name());
      ending = kSwitchWindow;
    } else {
      // Only the low byte tells the kind of ending: an answer of 0x016F counts as 0x6F, which is
      // 111, panel help.
      ending = static_cast<std::uint8_t>(converse_panel() & 0xFF);
    }
    split_converse_block(block);

    if (ending == kSwitchWindow) {
      // A switch from a child part to its own parent converses the parent from here. A result of 0
      // means control came back to this window and the loop goes on; any other result becomes the
      // ending and goes through the help test below.
      if (parent != 0 && current_window_id() == parent) {
        if (state.child_converse == 0) activate_by_name(window_name());
        const int result = converse_parent_window(remembered, state.child_converse, block);
        split_converse_block(block);
        copy_window_panel_into_names();
        if (result == 0) continue;
        ending = static_cast<std::uint8_t>(result);
      } else {
        const bool same = window_name() != nullptr && std::memcmp(window_name(), remembered, kWindowNameSize) == 0;
        // The switch is reported to the caller when it asked for that, when this conversation is
        // nested, or when the option forbids a jump back to the same window. Otherwise the
        // remembered window is activated again and the user stays in it.
        if (state.child_converse != 0 || state.nesting > 1 || names_area().get<cn::WindowSwitchEnds>() != 0 ||
            ((option_noj() & kNoJumpBackToSame) != 0 && same)) {
          return 0;
        }
        activate_by_name(remembered);
        copy_window_panel_into_names();
        continue;
      }
    }
    const bool help = ending == kPanelHelp || ending == kFieldHelp ||
                      (ending == kMenuCommand && data_area().get<cd::EndingValue>() == kHelpMenuValue);
    if (!help) return 0;
    // An answer of 0 starts another round on the same window.
    if (handle_help_key(ending, block) != 0) return 0;
  }
}

// Chooses between the child panel conversation and the plain loop, and keeps the state shared by
// nested calls. There must be no return between the increment and the decrement of nesting, or
// later conversations would count as nested.
int converse_window(std::uint8_t* block) {
  split_converse_block(block);
  names_area().put<cn::Modified>(0);
  ConverseState& state = converse_state();
  // Only the outermost call records the caller's wish; inner ones must not replace it, because
  // converse_loop may by then have written 'y' into the block.
  if (state.nesting == 0) state.child_converse = names_area().get<cn::WindowSwitchEnds>();
  ++state.nesting;

  int result = 0;
  const std::uint8_t* panel = named_panel();
  // The order matters: a child panel named in the block wins before the panel name is looked at.
  // After that, selecting the named panel makes it current, which the container test relies on; a
  // panel that cannot be selected still qualifies if it is the one of the running child
  // conversation.
  if (names_child_panel()) {
    result = converse_with_child_panel(block);
  } else if (panel != nullptr &&
             ((select_panel_by_name(panel) == 0 && is_child_holding_container()) || child_converse_of(panel))) {
    result = converse_with_child_panel(block);
  } else {
    // A plain conversation must not inherit the child panel state of an earlier one.
    clear_child_panel_state();
    result = converse_loop(block);
  }

  --state.nesting;
  split_converse_block(block);
  // Gives the caller back the value it passed in, which the loop overwrites for child parts.
  if (state.nesting == 0) names_area().put<cn::WindowSwitchEnds>(state.child_converse);
  if (save_mode_in_force() || state.converse_control_used) forget_converse_data();
  return result;
}

// Prepares in order: window and panel, menu, user areas, display; then it converses. A failure in
// opening, focusing or finding the panel returns 1 before the user areas are bound or anything is
// displayed here.
int converse_panel_request(std::uint8_t* block) {
  split_converse_block(block);
  const ConverseArea options = runtime_context().converse.options_area();
  // Both options are taken by value, because they are still needed after steps that may point the
  // converse areas elsewhere.
  const std::uint8_t open = options.get<co::Open>();
  const std::uint8_t display = options.get<co::Display>();
  const ConverseArea position_area = runtime_context().converse.position_area();
  // The position counts only when the area holds it completely and its flag is set; otherwise null
  // tells the callees to apply none.
  const std::uint8_t* position = position_area.reaches(converse_position::kSize) &&
                                         position_area.get<converse_position::Flag>() != 0
                                     ? position_area.at
                                     : nullptr;

  if (open == 'y') {
    const std::uint8_t* name = named_panel();
    if (name == nullptr) return 1;
    std::uint8_t panel[kPanelNameSize];
    std::memcpy(panel, name, kPanelNameSize);
    if (open_panel_window(panel, position, 0, 0) != 0) return 1;
    // With display 'o' the window is only opened: no user areas are bound and no conversation
    // runs.
    if (display == 'o') return 0;
    split_converse_block(block);
  } else {
    const std::uint8_t* name = named_panel();
    // When the block names the panel of the running child conversation, that child's window is
    // focused first so that the panel is found there. Any other panel, or none, ends the child
    // panel state.
    if (child_panel_state() != 0) {
      if (child_converse_of(name)) {
        std::uint8_t window[kWindowNameSize];
        get_child_converse_window(window);
        if (focus_window_by_name(window) != 0) return 1;
      } else {
        clear_child_panel_state();
      }
    }
    if (name != nullptr) {
      std::uint8_t panel[kPanelNameSize];
      std::memcpy(panel, name, kPanelNameSize);
      if (find_or_load_panel(panel, position) != 0) return 1;
    } else if (runtime_context().panel.block == nullptr) {
      return 1;
    }
    if (open == 'x') reset_origin_and_title();
    load_panel_menu();
  }

  // Binding comes before refresh and display, so both already run with the caller's new data
  // areas.
  bind_user_areas(block);
  const CurrentWindow& window = runtime_context().window;
  if (display == 't' || (window.record != nullptr && op::Redisplay::get(window.options) != 0)) {
    handle_refresh_parent_panels(nullptr);
  }
  // 'n' suppresses the display, except for a window opened by this request, which has not been
  // through this step yet.
  if (display != 'n' || open == 'y') handle_display_panel(nullptr);
  const int result = converse_window(block);
  // From 0x04 the mode becomes 0x05, which undoes the clearing in bind_user_areas and stays until
  // a later request brings a first user area.
  if (save_mode_in_force()) converse_state().save_mode |= kSaveModeIgnorePointers;
  return result;
}

std::int16_t handle_converse(std::uint8_t* block) { return static_cast<std::int16_t>(converse_window(block)); }
std::int16_t handle_converse_panel(std::uint8_t* block) {
  return static_cast<std::int16_t>(converse_panel_request(block));
}

}  // namespace wdx
