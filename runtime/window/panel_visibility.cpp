// A merged panel that was hidden or shown again takes its fields' windows with it.
#include <cstdint>

#include "runtime/model/child_panels.h"
#include "runtime/model/field_named_panels.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/field_control_show.h"
#include "runtime/window/panel_painting.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;

constexpr std::uint8_t kHideLetter = 'x';
constexpr std::uint8_t kNoChildPanel = 'n';
constexpr std::uint8_t kPanelOnly = 'p';
constexpr int kHiddenControl = 3;
constexpr int kNormalControl = 0;

// The handle is kept in two halves, one in the field's own base and one in its attributes; either
// being non-zero counts as a control.
bool field_has_control() {
  const RuntimeContext& context = runtime_context();
  return fb::HandleLow::get(context.panel.block + context.field.own_base) != 0 ||
         fa::HandleHigh::get(context.panel.block + context.field.attributes) != 0;
}

// The window a sub-window field names gets the hide letter, or its own show mode back.
void show_named_window(bool hidden) {
  std::uint8_t name[kWindowNameSize];
  if (field_value_as_name(name) == 0 || window_name_is_empty(name)) return;
  // Finding the window can change the current window record, which apply_show_mode works on. The
  // context is copied and put back so that the caller's walk goes on over its own panel's fields.
  const RuntimeContext saved = runtime_context();
  if (find_window_by_name(name) != 0) apply_show_mode(hidden ? kHideLetter : current_show_mode());
  runtime_context() = saved;
}

}  // namespace

int apply_current_panel_visibility() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  const PanelRecordView record = view_panel_record(panel.block + panel.record);
  // Options too short to hold the flag byte count as not hidden; the length test comes first so
  // the byte is not read past their end.
  const bool hidden = record.options_length >= panel_options::Flags69::end &&
                      (panel_options::Flags69::get(record.options) & panel_options::kHidden) != 0;
  // Each length leads to the next record: records of 40 and 60 bytes are read at offsets 0 and 40,
  // and a length of 0 ends the walk.
  for (std::uint32_t offset = 0;;) {
    const std::uint32_t length = field_record_at(runtime_context().panel.fields_size, offset);
    if (length == 0) break;
    offset += length;
    const RuntimeContext& context = runtime_context();
    const std::uint8_t* attributes = context.panel.block + context.field.attributes;
    const std::uint8_t usage = fa::Usage::get(attributes);
    // Usage 'n' or 'p' keeps a sub-window field off the by-name path; it is then treated like
    // other fields, and only if it has a control handle.
    if (fa::ControlKind::get(attributes) == field_kind::kSubWindow && usage != kNoChildPanel && usage != kPanelOnly) {
      show_named_window(hidden);
    } else if (field_has_control()) {
      show_enable_control(hidden ? kHiddenControl : kNormalControl);
    }
  }
  invalidate_field_rect(0, 0, -1, 0);
  set_child_panel_field_greyed(hidden ? 1 : 0);
  return 0;
}

}  // namespace wdx
