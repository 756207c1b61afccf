// The window requests that hold for every window: activating a window with its panels,
// showing a displayed panel, redrawing its menu, clearing a window, and the foreign parent.
//
// Decisions where the text leaves room:
// - show_panel displays the window's panels (activate_window) also on the first show, as the
//   first paint would, so that a display-panel places the items without waiting for a paint.
// - set-parent-window: a null block or a null handle in it leaves the windows to the host.
#include <array>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/child_conversation_window.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace op = window_options;
using Name = std::array<std::uint8_t, kWindowNameSize>;

constexpr std::uint8_t kFieldChangedMark = 0x80;  // options byte 28: a value changed since the last activation

// The panels loaded for a window, in the order of their blocks.
std::vector<Name> panels_of_window(std::int16_t id) {
  std::vector<Name> names;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (panel_block::BlockLength::get(block) < panel_block::kImageOffset) continue;
    if (panel_block::Owner::get(block) != id || panel_block::State::get(block) < 0) continue;
    Name name;
    panel_block::Name::get(block, name.data());
    names.push_back(name);
  }
  return names;
}

PanelWindowState& state() { return window_layer_state().panel_windows; }

constexpr std::int32_t kCustomEventKept = 255;  // the event value of a custom-control key that outlives a first display

// ?IBM 4 and ?KBF "2" leave typed-ahead keys to the conversation.
bool keys_kept_across_display() { return (charset_mode() & 4) != 0 || kbf_queue_mode() != 0; }

}  // namespace

int activate_window(std::int16_t id) {
  if (select_window_by_id(id) != 0) return 0;
  const bool redisplay = op::Redisplay::get(runtime_context().window.options) != 0;
  const int drawing = begin_panel_drawing();
  if (redisplay) fill_panel_background();
  show_window_menu();
  select_window_by_id(id);
  std::uint8_t* options = runtime_context().window.options;
  op::Flags28::put(options, static_cast<std::uint8_t>(op::Flags28::get(options) & ~kFieldChangedMark));
  Name own;
  std::memcpy(own.data(), options + op::PanelName::offset, kWindowNameSize);
  if (redisplay) {
    for (const Name& name : panels_of_window(id)) {
      display_panel(name.data(), 1);
      select_window_by_id(id);
    }
    op::Redisplay::put(runtime_context().window.options, 0);
  } else if (!window_name_is_empty(own.data())) {
    display_panel(own.data(), 0);
    select_window_by_id(id);
  }
  end_panel_drawing(drawing);
  // The window's own panel stays the current one.
  if (!window_name_is_empty(own.data())) select_panel_by_name(own.data());
  return 0;
}

int show_panel() {
  if (hand_off_to_panel_thread([](PanelThreadForwarders& to) { to.show_panel_on_panel_thread(); })) return 0;
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || current_show_mode() == op::kNoOsWindow) return 0;
  const std::uint8_t shown_before = op::DisplayState::get(window.options);
  if (shown_before == 0 || op::Redisplay::get(window.options) != 0) op::Redisplay::put(window.options, 2);
  if (shown_before == 0) reveal_panel_window();
  activate_window(current_window_id());
  op::DisplayState::put(runtime_context().window.options, 2);
  const bool first_display = shown_before != 2;
  update_panel_window(first_display);
  ConverseWaitState& waiting = converse_wait_state();
  if (waiting.panel_switch == 0 && waiting.key != converse_key::kPageChange) {
    clear_current_field();
    if (!keys_kept_across_display()) drain_messages();
  }
  // A key left from before the panel was first shown would end its first conversation at once.
  if (first_display && !keys_kept_across_display()) {
    ConverseWaitState& cells = converse_wait_state();
    if (cells.key != converse_key::kCustomEvent || cells.event_value != kCustomEventKept) cells.key = 0;
    cells.panel_switch = 0;
    cells.next_field = 0;
  }
  return 0;
}

int activate_panel() {
  if (hand_off_to_panel_thread([](PanelThreadForwarders& to) { to.activate_panel_on_panel_thread(); })) return 0;
  return activate_panel_window();
}

int clear_window() {
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr) return 1;
  const std::int16_t id = current_window_id();
  close_owned_windows();
  for (const Name& name : panels_of_window(id)) {
    remove_panel_controls(name.data());
    release_panel_by_name(name.data());
    select_window_by_id(id);
  }
  clear_panel_items();
  std::uint8_t* options = runtime_context().window.options;
  op::Redisplay::put(options, 1);
  std::memset(options + op::PanelName::offset, ' ', kWindowNameSize);
  if (op::DisplayState::get(options) == 2) op::DisplayState::put(options, 1);
  clear_current_panel();
  return 0;
}

std::int16_t handle_clear_window(std::uint8_t*) {
  forget_converse_data();
  return static_cast<std::int16_t>(clear_window());
}

std::int16_t handle_set_parent_window(std::uint8_t* block) {
  void* parent = nullptr;
  if (block != nullptr) std::memcpy(&parent, block, sizeof parent);
  set_parent_window(parent);
  return -1;
}

void set_parent_window(void* parent) {
  if (parent != nullptr) {
    state().foreign_parent = parent;
  } else {
    state().host_owns_windows = true;
  }
}

void forget_foreign_parent_window() {
  state().foreign_parent = nullptr;
  state().host_owns_windows = false;
}

}  // namespace wdx
