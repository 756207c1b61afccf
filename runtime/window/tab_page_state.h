// What the tab pages keep for the process: the tab flags (the ?TAB digit, read once, with the
// tab options of every page's panel or-ed in), the Tab-key focus state and the procedure a
// manual tab control had before it was subclassed.
#pragma once

#include <cstdint>

namespace wdx {

namespace tab_flag {
inline constexpr std::uint8_t kFocusToTabs = 0x01;
inline constexpr std::uint8_t kMultiLine = 0x02;
inline constexpr std::uint8_t kVertical = 0x04;
inline constexpr std::uint8_t kBottomOrRight = 0x08;
inline constexpr std::uint8_t kOldStyle = 0x10;
inline constexpr std::uint8_t kManualTabs = 0x20;
}  // namespace tab_flag

// The Tab key and the tab control: 0 normal, 1 the next Tab goes to the tab control, 2 the tab
// control holds the focus, 3 the focus is leaving it.
namespace tab_focus {
inline constexpr std::uint8_t kNormal = 0;
inline constexpr std::uint8_t kToTabs = 1;
inline constexpr std::uint8_t kOnTabs = 2;
inline constexpr std::uint8_t kLeaving = 3;
}  // namespace tab_focus

struct TabPageState {
  bool option_read = false;
  std::uint8_t flags = 0;
  std::uint8_t focus = tab_focus::kNormal;
  std::uint64_t kept_procedure = 0;  // of the first manual tab control subclassed
  // Once a manual tab control exists its pages overlap their siblings on purpose: child panel
  // windows are made without clip-siblings from then on.
  bool children_unclipped = false;
  bool operator==(const TabPageState&) const = default;
};

// The next focus state and the answer of tab_focus_state for a page that may send the focus
// into its tab control: entering is the forward move past the last field.
struct TabFocusStep {
  std::uint8_t state = tab_focus::kNormal;
  int answer = 0;
};
TabFocusStep tab_focus_step(std::uint8_t state, bool entering, bool tabs_hold_focus);

// Where the focus goes when a converse step ends on a page whose Tab asked for its tab control:
// the request (1) gives the tab control the focus and becomes 2; 2 keeps it there while the tab
// control holds it. Any other case clears the request and leaves the focus to the field.
struct TabControlTake {
  std::uint8_t state = tab_focus::kNormal;
  bool focus_tabs = false;  // the tab control is to get the focus now
  bool handled = false;     // the field's control or the panel is not to take it
};
TabControlTake take_focus_for_tabs(std::uint8_t state, bool on_page, bool tabs_hold_focus);

}  // namespace wdx
