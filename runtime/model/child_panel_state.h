// What a child-panel conversation keeps between its passes and between calls: the container
// whose conversation is active, the child conversed now, the popup children opened from it, the
// windows opened meanwhile that the program is to be told of, and the windows that show child
// panels. It lives in the converse requests' state, so the window layer can ask whether a
// window belongs to the conversation, and terminate resets it with that state.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wdx {

using ChildName8 = std::array<std::uint8_t, 8>;

// One popup child: where it was opened from, its window and the program data as it was then.
struct ChildPopupLevel {
  std::int16_t holder_window = 0;
  std::int16_t holder_field = 0;
  std::int16_t popup_window = 0;
  bool has_saved_data = false;
  std::vector<std::uint8_t> saved_data;
  bool operator==(const ChildPopupLevel&) const = default;
};

inline constexpr std::size_t kChildPopupLevels = 19;
inline constexpr std::size_t kOpenedWindowQueueSize = 50;
inline constexpr std::size_t kChildPanelWindowSlots = 20;

// child_exit_flags and child_entry_flags.
namespace child_return_flags {
inline constexpr std::uint8_t kPanelAsked = 0x01;  // the panel's own option asked for the return
inline constexpr std::uint8_t kHookAsked = 0x02;   // a file request hook is registered
}  // namespace child_return_flags

struct ChildPanelState {
  std::int16_t container_window = 0;  // 0: no child-panel conversation
  ChildName8 container_panel_name = {};
  ChildName8 container_window_name = {};
  std::int16_t container_owner_window = 0;  // the container's frame when it is a parent's part
  ChildName8 current_child_panel = {};      // all zero: the container itself
  ChildName8 marked_child_panel = {};
  std::int16_t pending_child_key = 0;
  std::uint8_t child_exit_flags = 0;
  std::uint8_t child_entry_flags = 0;
  std::uint8_t child_option_byte = 0;

  std::size_t popup_depth = 0;
  std::array<ChildPopupLevel, kChildPopupLevels> popups = {};

  std::size_t queued_windows = 0;
  std::array<std::int16_t, kOpenedWindowQueueSize> opened_windows = {};

  std::array<std::int16_t, kChildPanelWindowSlots> child_windows = {};
  std::int16_t child_display_depth = 0;
  std::int16_t child_move_backward = 0;
  bool crossing = false;  // a focus move across child panels is under way

  // A new popup level, or null when all levels are taken: the popup is then refused.
  ChildPopupLevel* push_popup(std::int16_t holder_window, std::int16_t holder_field) {
    if (popup_depth >= popups.size()) return nullptr;
    ChildPopupLevel& level = popups[popup_depth++];
    level = ChildPopupLevel{};
    level.holder_window = holder_window;
    level.holder_field = holder_field;
    return &level;
  }
  ChildPopupLevel* top_popup() { return popup_depth != 0 ? &popups[popup_depth - 1] : nullptr; }
  void pop_popup() {
    if (popup_depth == 0) return;
    popups[--popup_depth] = ChildPopupLevel{};
  }

  // False when the queue is full: that window is not told of.
  bool queue_opened_window(std::int16_t id) {
    if (queued_windows >= opened_windows.size()) return false;
    opened_windows[queued_windows++] = id;
    return true;
  }
  std::int16_t first_opened_window() const { return queued_windows != 0 ? opened_windows[0] : 0; }
  void drop_first_opened_window() {
    if (queued_windows == 0) return;
    for (std::size_t i = 1; i < queued_windows; ++i) opened_windows[i - 1] = opened_windows[i];
    opened_windows[--queued_windows] = 0;
  }
  void empty_opened_windows() {
    opened_windows = {};
    queued_windows = 0;
  }

  // A window id kept once; nothing when every slot is taken.
  void track_window(std::int16_t id) {
    std::int16_t* free_slot = nullptr;
    for (std::int16_t& slot : child_windows) {
      if (slot == id) return;
      if (slot == 0 && free_slot == nullptr) free_slot = &slot;
    }
    if (free_slot != nullptr) *free_slot = id;
  }
  void untrack_window(std::int16_t id) {
    for (std::int16_t& slot : child_windows) {
      if (slot == id) slot = 0;
    }
  }
  bool any_window_tracked() const {
    for (const std::int16_t slot : child_windows) {
      if (slot != 0) return true;
    }
    return false;
  }

  bool operator==(const ChildPanelState&) const = default;
};

}  // namespace wdx
