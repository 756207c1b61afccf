/*
 * Finds which field a child control belongs to by making its parent window's context current and
 * trying that window's panels in turn. The holder remembers whether its push succeeded and pops
 * just then, so nested holders must end in reverse order of creation.
 */
#include "runtime/window/child_window_field.h"

#include "runtime/model/field_records.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/runtime_context_stack.h"
#include "runtime/window/window_panel_search.h"

namespace wdx {

std::int16_t select_field_of_child(HWND child) {
  for (const PanelName& name : window_panels_last_loaded_first()) {
    if (select_panel_by_name(name.data()) != 0) continue;
    const std::int16_t number = field_of_control_handle(as_value(child));
    if (number != 0 && select_field(number) == 0) return number;
  }
  return 0;
}

ChildWindowField::ChildWindowField(HWND child, ChildEvent event) {
  HWND parent = GetParent(child);
  other_window_ = as_value(parent) != current_record_window();
  if (other_window_ && event == ChildEvent::yes) {
    // enter_event_window reports success as non-zero, push_runtime_context as 0, hence the
    // opposite tests.
    pushed_ = enter_event_window(as_value(parent)) != 0;
  } else {
    pushed_ = push_runtime_context(as_value(parent)) == 0;
  }
  if (pushed_) number_ = select_field_of_child(child);
}

ChildWindowField::~ChildWindowField() {
  if (pushed_) pop_runtime_context();
}

}  // namespace wdx
