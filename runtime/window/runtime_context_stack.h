// The runtime context saved around the work of a window procedure: a message may belong to
// another window than the current one, so the procedure saves the current window, panel, field
// and save mode, selects the message's window, works and restores them. A window record is kept
// by name, not by address: records move when another one is removed or grows while the message
// is served. Window handles are 64-bit values, so the stack is the same in the native build.
//
// The stack is bounded: a push beyond kMostContextLevels is refused like a window without a
// record (answer 1, nothing pushed), so nesting can never write past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wdx {

inline constexpr std::size_t kMostContextLevels = 32;

struct ContextLevel {
  bool any_window = false;
  bool pooled = false;                // false: a caller's block, kept by address
  std::uint8_t window_name[8] = {};
  std::uint8_t* block = nullptr;
  bool has_panel = false;
  std::uint8_t panel_name[8] = {};
  std::int16_t field = 0;  // 0 none
  std::int16_t occurrence = 0;
  std::int16_t save_mode = 0;
  bool operator==(const ContextLevel&) const = default;
};

struct ContextStack {
  std::vector<ContextLevel> levels;
  bool operator==(const ContextStack&) const = default;
};

// 0 when a window record with this handle exists (it is then current, no field current), 1 when
// none or the stack is full (nothing stays pushed).
int push_runtime_context(std::uint64_t window);
// Restores the level pushed last; nothing when the stack is empty.
void pop_runtime_context();
// 1 when an event of the window may switch the conversation to it (the context stays pushed for
// the caller to pop), 0 otherwise (nothing pushed). The window is remembered as the last event
// window either way.
int enter_event_window(std::uint64_t window);
std::size_t context_depth();

// The current window (by name), panel (by name), field and save mode, and their restoring.
ContextLevel capture_context_level();
void restore_context_level(const ContextLevel& level);

// The window handle of the current window record, 0 when none.
std::uint64_t current_record_window();

}  // namespace wdx
