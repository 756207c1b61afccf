// Whether a window takes part in the active child-panel conversation, the activation a wait
// comes back to after an event of another window, and the child windows a cleared container closes.
#include "runtime/window/child_conversation_window.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/model/converse_state.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

namespace {

namespace op = window_options;

constexpr char kFramePrefix[] = "$par";
constexpr std::uint8_t kContainerConversedPlain = 4;  // panel options byte 38
constexpr std::size_t kFrameDigits = 5;
constexpr std::size_t kFrameDigitCount = 3;

std::int16_t frame_child_number(const std::uint8_t* name) {
  std::int16_t id = 0;
  for (std::size_t i = kFrameDigits; i < kFrameDigits + kFrameDigitCount; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    id = static_cast<std::int16_t>(id * 10 + (name[i] - '0'));
  }
  return id;
}

// A parent's frame holds no panel of its own: its events belong to the window it frames.
void switch_from_frame() {
  const std::uint8_t* options = runtime_context().window.options;
  if (options == nullptr || std::memcmp(options + op::Name::offset, kFramePrefix, 4) != 0) return;
  if (!window_name_is_empty(options + op::PanelName::offset)) return;
  const std::int16_t child = frame_child_number(options + op::Name::offset);
  if (child == 0 || window_record_by_id(child) == nullptr) return;
  converse_wait_state().panel_switch = child;
  select_window_by_id(child);
}

}  // namespace

int in_child_converse_window() {
  switch_from_frame();
  const std::int16_t container = converse_state().child_panels.container_window;
  if (container == 0) return 0;
  std::int16_t id = current_window_id();
  // Owners could be made to point at each other; no chain is longer than the pool.
  for (std::size_t steps = 0; id != 0 && steps <= window_record_count(); ++steps) {
    if (id == container) return 1;
    const std::uint8_t* record = window_record_by_id(id);
    if (record == nullptr) return 0;
    id = window_fixed::Owner::get(record + window_record::kFixedOffset);
  }
  return 0;
}

void activate_current_panel() { activate_panel(); }

void close_owned_windows() {
  const std::uint8_t* window_options = runtime_context().window.options;
  if (window_options == nullptr) return;
  std::uint8_t own_panel[kWindowNameSize];
  std::memcpy(own_panel, window_options + op::PanelName::offset, sizeof own_panel);
  if (window_name_is_empty(own_panel) || select_panel_by_name(own_panel) != 0) return;
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return;
  const std::uint8_t* options = panel.block + panel.options;
  if ((panel_options::Flags68::get(options) & panel_options::kContainerPanel) == 0 ||
      panel_options::ColourId::get(options) == kContainerConversedPlain) {
    return;
  }
  const std::int16_t id = current_window_id();
  std::uint8_t panel_name[kWindowNameSize];
  std::memcpy(panel_name, panel_block::Name::at(panel.block), sizeof panel_name);
  std::vector<std::int16_t> owned;
  std::uint32_t bytes_left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, bytes_left); record != nullptr;
       record = next_window_record(record, bytes_left)) {
    const std::int16_t other = window_record_id(record);
    if (other != id && window_fixed::Owner::get(record + window_record::kFixedOffset) == id) owned.push_back(other);
  }
  for (const std::int16_t other : owned) {
    if (window_record_by_id(other) != nullptr) close_window_tree(other);
  }
  select_window_by_id(id);
  select_panel_by_name(panel_name);
}

}  // namespace wdx
