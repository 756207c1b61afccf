// What the mouse handling of panel windows keeps between messages: the buttons' down and
// double-click marks, the right-click mode (read once) and the wheel's remainder.
#pragma once

#include <cstdint>

namespace wdx {

struct PanelMouseState {
  bool button_down = false;        // a down or double click seen, no button-up yet
  bool double_click = false;       // the next left button-up is a double click's
  bool right_double_click = false;
  char right_click_mode = 0;       // 'y', 'r', 'n'; 0 not read yet
  std::int16_t wheel_remainder = 0;
  bool operator==(const PanelMouseState&) const = default;
};

}  // namespace wdx
