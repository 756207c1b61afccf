// What the scroll notifications of a panel window ask of the converse engine: the value of a
// scroll-bar field, the view of the window and the rows of a repeat group. The converse engine
// installs its answers at start-up; without it nothing scrolls.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class ScrollConversation {
 public:
  virtual ~ScrollConversation() = default;
  // Applies a scroll action to the current scroll-bar field's value, control and data.
  virtual void set_scrollbar_value(std::uint8_t /*action*/, std::int16_t /*value*/) {}
  // Scrolls the current window's view.
  virtual void scroll_window_view(std::uint8_t /*action*/, std::int16_t /*value*/) {}
  // Scrolls the current repeat group.
  virtual void scroll_repeat_group(std::uint8_t /*action*/, std::int16_t /*value*/, int /*keep_edit*/) {}
  // The first field in the window's view becomes the pending next field.
  virtual void find_first_visible_field() {}
  // The automatic scroll to the cursor field does nothing in this round of the conversation.
  virtual void keep_view() {}
};

inline ScrollConversation& scroll_conversation() { return *installed<ScrollConversation>(); }

}  // namespace wdx
