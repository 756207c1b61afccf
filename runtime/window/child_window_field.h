// The field a picture, splitter-field or subclassed control window belongs to: its panel window's
// context is pushed and the panel among that window's panels whose field holds the child's
// handle is made current, with the field.
#pragma once

#include <windows.h>

#include <cstdint>

namespace wdx {

// The field number, with the panel and field current (0: none). The context stays pushed while
// the holder lives and is popped by it. With an event, a child of another window than the
// current one counts only when that window may take the conversation over (enter_event_window).
enum class ChildEvent : bool { no, yes };
class ChildWindowField {
 public:
  ChildWindowField(HWND child, ChildEvent event);
  ~ChildWindowField();
  ChildWindowField(const ChildWindowField&) = delete;
  ChildWindowField& operator=(const ChildWindowField&) = delete;
  std::int16_t number() const { return number_; }
  bool other_window() const { return other_window_; }

 private:
  bool pushed_ = false;
  bool other_window_ = false;
  std::int16_t number_ = 0;
};

// Finds the field of a child of the current window among the window's panels; 0 none.
std::int16_t select_field_of_child(HWND child);

}  // namespace wdx
