#include "runtime/window/window_panel_search.h"

#include <algorithm>

#include "runtime/model/field_records.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/field_controls.h"

namespace wdx {

std::vector<PanelName> window_panels_last_loaded_first() {
  std::vector<PanelName> names;
  PanelName name{};
  // Bounded by the block table: a walk that came back to a name would not end otherwise.
  for (int left = 500; left > 0 && next_panel_of_window(name.data()) == 1; --left) names.push_back(name);
  std::reverse(names.begin(), names.end());
  return names;
}

std::int16_t select_control_field_on_window_panels(std::uint64_t control) {
  if (control == 0) return 0;
  const CurrentPanel kept = runtime_context().panel;
  for (const PanelName& name : window_panels_last_loaded_first()) {
    if (select_panel_by_name(name.data()) != 0) continue;
    const std::int16_t number = field_of_control_handle(control);
    if (number != 0 && select_field(number) == 0) return number;
  }
  // Selecting moves no block: the panel that was current is where it was.
  runtime_context().panel = kept;
  clear_current_field();
  return 0;
}

}  // namespace wdx
