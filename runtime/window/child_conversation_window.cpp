// Whether a window takes part in the active child-panel conversation, and the activation a wait
// comes back to after an event of another window.
#include <cstdint>
#include <cstring>

#include "runtime/model/converse_state.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

namespace {

namespace op = window_options;

constexpr char kFramePrefix[] = "$par";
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

}  // namespace wdx
