// What the mouse handling and the control notifications of panel windows ask of the converse
// engine: where it keeps the mouse for the conversation, which field lies under a click and
// which was right-clicked, whether a child panel is conversing, and the look of a picture
// pressed on the panel. The engine installs its answers at start-up; until then no field lies
// under a click.
#pragma once

#include <cstdint>

namespace wdx {

class ClickConversation {
 public:
  virtual ~ClickConversation() = default;
  // The mouse in pixels of the panel's whole content, for the conversation's mouse cells.
  virtual void set_mouse_position(std::int16_t, std::int16_t) {}
  // The field under a cell of the window grid (the panel origin included), matched strictly
  // by the mouse position; it is current then. 0 none (the current field stays).
  virtual std::int16_t find_field_at(std::int16_t, std::int16_t) { return 0; }
  virtual void set_right_click_field(std::int16_t) {}
  // The cells of that mouse position, which the hook library may change; null without them.
  virtual std::int16_t* mouse_y_cell() { return nullptr; }
  virtual std::int16_t* mouse_x_cell() { return nullptr; }
  // Non-zero while a child panel is conversing.
  virtual int child_panel_conversing() { return 0; }
  // Draws the current picture field pressed (1) or released (0) where it lies on the panel.
  virtual void show_icon_picture(int) {}
};

}  // namespace wdx
