// What the native field controls keep between calls: the current-control cell, the keyboard
// focus rectangle, the panel window a transparent control was hidden for, the flags that tell
// the WM_COMMAND handling to ignore the notifications the runtime causes itself, and the
// class procedures remembered by subclassing. Handles are plain values, so the state is the
// same in the native build.
#pragma once

#include <array>
#include <cstdint>

namespace wdx {

enum class ControlFocusRect : std::uint8_t { none = 0, drawn = 1, suspended = 2 };

struct FieldControlState {
  std::uint64_t current_control = 0;  // the cell every control operation acts on
  ControlFocusRect focus_rect = ControlFocusRect::none;
  std::uint64_t focus_rect_window = 0;         // the panel window it is drawn on
  std::array<std::int32_t, 4> focus_rect_area{};  // left, top, right, bottom
  std::uint64_t hidden_for_window = 0;  // the panel window to reshow transparent controls on
  bool repainting = false;              // a panel paint is under way over repaint_area
  std::array<std::int32_t, 4> repaint_area{};  // left, top, right, bottom
  bool setting_text = false;            // put_edit_text is sending the text
  bool scrolling = false;               // scroll_edit_to_char is scrolling
  bool wide_text = false;               // texts go to the controls as wide characters
  bool radio_focus = false;             // the next radio click notification is the focus's
  std::uint64_t synchronised_control = 0;
  bool edit_options_read = false;
  std::uint8_t edit_options = 0;  // ?EDT
  bool scroll_bar_width_read = false;
  bool scroll_bar_width = false;  // ?OSB begins with '1'
  bool operator==(const FieldControlState&) const = default;
};

// The class procedures of the first control subclassed per class (0 edit, 1 button, 2 list
// box, 3 combo box): the same for every later control of the class, so kept for the process.
struct ControlSubclassSlots {
  std::array<std::uint64_t, 4> procedures{};
  bool operator==(const ControlSubclassSlots&) const = default;
};

FieldControlState& field_control_state();

}  // namespace wdx
