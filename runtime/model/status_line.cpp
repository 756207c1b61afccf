/*
 * Chooses the message text for a field and passes it to the installed status line.
 * show_field_status_text goes on only when the panel's message length is negative and the field is
 * new or forced; it notes the field number in the panel's fixed part before it looks for the text.
 * A field without a text falls back to the panel's own. Text merely points at bytes it does not
 * own.
 */
#include "runtime/model/status_line.h"

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

struct Text {
  const char* bytes = nullptr;
  std::size_t length = 0;
};

// The current field's message text; empty when its texts do not hold it.
Text field_message_text() {
  const std::string_view text = current_field_text(field_text::kMessage);
  return {text.data(), text.size()};
}

Text panel_message_text() {
  const CurrentPanel& panel = runtime_context().panel;
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  std::size_t start = 0;
  // The texts lie back to back, so the start is the sum of the lengths before it: 4 and 6 give 10.
  for (std::size_t i = 0; i < kPanelMessageText; ++i) start += view.text_length(i);
  const std::size_t length = view.text_length(kPanelMessageText);
  if (start + length > view.texts_length) return {};
  return {reinterpret_cast<const char*>(view.texts + start), length};
}

// The message text of a field number, else the panel's.
Text message_text_of(std::int16_t field) {
  if (field > 0) {
    // select_field changes the current field, so it is restored whether or not the selection
    // worked.
    const CurrentField kept = runtime_context().field;
    Text text;
    if (select_field(field) == 0) text = field_message_text();
    runtime_context().field = kept;
    if (text.length != 0) return text;
  }
  return panel_message_text();
}

}  // namespace

void show_field_status_text(int force, std::int16_t field) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return;
  std::uint8_t* fixed = panel.block + panel.fixed;
  if (panel_fixed::MessageLength::get(fixed) >= 0) return;
  if (force == 0 && panel_fixed::MessageField::get(fixed) == field) return;
  panel_fixed::MessageField::put(fixed, field);
  const Text text = message_text_of(field);
  status_bar_text(1, text.bytes, text.length);
}

}  // namespace wdx
