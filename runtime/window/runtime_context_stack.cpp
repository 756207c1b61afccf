/*
 * Saves the current window, panel, field and save mode on one shared, bounded stack, makes the
 * window with a given handle current, and later puts the saved state back. A push captures its
 * level before it walks the window records, because the walk changes the current window. Restoring
 * goes from window to panel to field, since each is looked up within the one before. The event
 * entry builds on push and leaves its level in place only when it answers 1, and the caller then
 * owes one pop.
 */
#include "runtime/window/runtime_context_stack.h"

#include <cstring>
#include <string_view>

#include "runtime/memory/object_area.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/window_event_hooks.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

// Converse names byte 98 is the one flag that is called the nested flag and the child-converse
// flag: set means 'y', so a block of zeros lets no other window take the conversation over.
constexpr std::size_t kNestedFlagByte = 98;
constexpr std::uint8_t kNestedFlagSet = 'y';
constexpr std::int16_t kSaveModeOtherWindow = 0x04;
constexpr std::int16_t kSaveModeIgnorePointers = 0x01;
constexpr char kFramePrefix[] = "$par";

std::vector<ContextLevel>& levels() { return window_layer_state().context_stack.levels; }

// The handle is stored as two halves: low 0x10 and high 0x1 give 0x100000010. A fixed part too
// short to hold the high half reads as 0, which means no window.
std::uint64_t handle_of(const std::uint8_t* fixed, std::uint16_t fixed_length) {
  if (fixed == nullptr || fixed_length < window_fixed::HandleHigh::end) return 0;
  return static_cast<std::uint64_t>(window_fixed::HandleLow::get(fixed)) |
         (static_cast<std::uint64_t>(window_fixed::HandleHigh::get(fixed)) << 32);
}

ContextLevel level_of_context() {
  const RuntimeContext& context = runtime_context();
  ContextLevel level;
  if (context.window.record != nullptr && context.window.options != nullptr) {
    level.any_window = true;
    std::memcpy(level.window_name, context.window.options + window_options::Name::offset, kWindowNameSize);
    // The name alone is not enough: a caller's block may bear the name of a pooled window, so the
    // record found by name must also be the current one. Otherwise the address is kept.
    level.pooled = window_record_by_name(level.window_name) == context.window.record;
    if (!level.pooled) level.block = context.window.record;
  }
  if (context.panel.block != nullptr) {
    level.has_panel = true;
    std::memcpy(level.panel_name, context.panel.block + panel_block::Name::offset, kWindowNameSize);
  }
  const FieldPlace field = current_field_place();
  if (field.own.at != 0) {
    level.field = get<field_base::Number>(field.own.s1);
    level.occurrence = get<field_base::Occurrence>(field.own.s1);
  }
  level.save_mode = converse_state().save_mode;
  return level;
}

void restore_panel(const ContextLevel& level) {
  // Clearing comes first, so a panel that can no longer be found leaves none current instead of
  // the one the message worked on.
  clear_current_panel();
  if (!level.has_panel) return;
  std::uint8_t* block = find_panel(level.panel_name);
  if (block == nullptr) {
    // A panel shared by the windows is found with no window current.
    const CurrentWindow window = runtime_context().window;
    select_window_record(nullptr);
    block = find_panel(level.panel_name);
    runtime_context().window = window;
  }
  if (block == nullptr) return;
  select_panel(block);
  // The field number is looked up in the panel just selected. If the field is gone, no field stays
  // current.
  if (level.field != 0 && select_field(level.field) != 0) clear_current_field();
}

// The name must be the prefix and four digits: "$par0012" is the frame of child 12, built up as 0,
// 0, 1, 12. A blank among the digits is no match. Eight bytes are read, so the name must have that
// many.
bool is_frame_of(const std::uint8_t* frame_name, std::int16_t child_id) {
  if (std::memcmp(frame_name, kFramePrefix, 4) != 0) return false;
  char digits[5] = {};
  std::memcpy(digits, frame_name + 4, 4);
  int id = 0;
  for (char c : std::string_view(digits, 4)) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  return id == child_id;
}

// The window current before the push and the one pushed for are a generated frame and its child.
bool frame_and_child(const ContextLevel& before) {
  if (!before.any_window || runtime_context().window.options == nullptr) return false;
  const std::uint8_t* now_name = runtime_context().window.options + window_options::Name::offset;
  // Pooled records may have moved since the level was taken, so the record is looked up by name
  // again.
  const std::uint8_t* before_record = before.pooled ? window_record_by_name(before.window_name) : before.block;
  if (before_record == nullptr) return false;
  return is_frame_of(before.window_name, current_window_id()) ||
         is_frame_of(now_name, window_record_id(before_record));
}

}  // namespace

std::uint64_t current_record_window() {
  const CurrentWindow& window = runtime_context().window;
  return handle_of(window.fixed, window.fixed_length);
}

std::size_t context_depth() { return levels().size(); }

int push_runtime_context(std::uint64_t window) {
  if (levels().size() >= kMostContextLevels) return 1;
  // After terminate a window left over has no record, and its messages make no new pool.
  if (object_area().base == nullptr) return 1;
  refresh_current_hwnd();
  ContextLevel level = level_of_context();
  // This must be compared before the walk below, which makes other records current.
  const bool other_window = window != current_record_window();
  levels().push_back(level);
  if ((level.save_mode & kSaveModeOtherWindow) != 0 && other_window) {
    // Only the live save mode gains the bit: 0x04 becomes 0x05 while the pushed level keeps 0x04,
    // so the pop takes it away again.
    converse_state().save_mode = static_cast<std::int16_t>(level.save_mode | kSaveModeIgnorePointers);
  }
  std::uint32_t bytes_left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, bytes_left); record != nullptr;
       record = next_window_record(record, bytes_left)) {
    // Handle 0 is excluded because a record without a handle reads as 0 too and would match.
    if (window != 0 && current_record_window() == window) {
      clear_current_field();
      return 0;
    }
  }
  // The walk has moved the current window, so the level is popped to restore it and nothing stays
  // pushed.
  pop_runtime_context();
  return 1;
}

ContextLevel capture_context_level() { return level_of_context(); }

void pop_runtime_context() {
  if (levels().empty()) return;
  // The level is copied because pop_back destroys the element, and restoring still needs it.
  const ContextLevel level = levels().back();
  levels().pop_back();
  restore_context_level(level);
}

void restore_context_level(const ContextLevel& level) {
  if (!level.any_window) {
    select_window_record(nullptr);
  } else {
    // A pooled window removed in the meantime is not found, and the null then selects no window,
    // as above.
    select_window_record(level.pooled ? window_record_by_name(level.window_name) : level.block);
  }
  refresh_current_hwnd();
  restore_panel(level);
  converse_state().save_mode = level.save_mode;
}

int enter_event_window(std::uint64_t window) {
  converse_wait_state().last_event_window = window;
  const std::uint8_t* names = runtime_context().converse.names;
  if (names == nullptr || names[kNestedFlagByte] != kNestedFlagSet) return 0;
  // Taken separately because after the push the current window is the event's, and frame_and_child
  // needs the one before. Any one of the three conditions keeps the push.
  const ContextLevel before = level_of_context();
  if (push_runtime_context(window) != 0) return 0;
  if (converse_child_mode() != 0 || frame_and_child(before) || in_child_converse_window() != 0) return 1;
  pop_runtime_context();
  return 0;
}

}  // namespace wdx
