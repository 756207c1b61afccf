// Lookups on the current field that the converse engine answers for the runtime core: whether
// it is a multi-line entry, the list kind its value names, its place in the tab order, the
// field that holds its state and whether its cell is in view.
#include "runtime/model/field_lookups.h"

#include <cstring>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;

// The list kinds by the names their values begin with, in kind order from 1.
constexpr const char* kListKinds[] = {"FILELIST", "DIRLIST", "FONTLIST", "OCXLIST", "DRVLIST", "TEXTLIST"};

}  // namespace

int is_multiline_entry() { return is_multiline_entry(current_field_place()); }

int is_multiline_entry(const FieldPlace& place) {
  return is_multiline_usage(get<fa::ControlKind>(place.definition.s2), get<fa::Usage>(place.definition.s2)) ? 1 : 0;
}

bool is_multiline_usage(std::uint8_t control_kind, std::uint8_t usage) {
  if (control_kind != field_kind::kNone && control_kind != field_kind::kSystemEntry) return false;
  return usage == 'm' || usage == 's' || usage == 'h';
}

int list_box_kind(const char* value, std::size_t length) {
  if (value == nullptr) return 0;
  for (std::size_t kind = 0; kind < sizeof kListKinds / sizeof kListKinds[0]; ++kind) {
    const std::size_t name = std::strlen(kListKinds[kind]);
    if (length >= name && std::memcmp(value, kListKinds[kind], name) == 0) return static_cast<int>(kind + 1);
  }
  return 0;
}

int field_tab_position(std::int16_t field_number) { return tab_order_index(field_number); }

std::int16_t master_field_number() {
  const FieldPlace place = current_field_place();
  const std::int16_t master = get<fb::Master>(place.own.s1);
  if (get<fb::Occurrence>(place.own.s1) > 1 && master != 0) return master;
  return get<fb::Number>(place.own.s1);
}

int field_in_view() {
  const RuntimeContext& context = runtime_context();
  const std::uint8_t* window = context.window.fixed;
  const FieldPlace place = current_field_place();
  if (window == nullptr || place.own.at == 0 || !context.panel.has_image) return 0;
  const std::uint8_t* fixed = context.panel.block + context.panel.fixed;
  const int row = panel_fixed::OriginRow::get(fixed) + get<fb::Row>(place.own.s1);
  const int column = panel_fixed::OriginColumn::get(fixed) + get<fb::Column>(place.own.s1);
  const int first_row = window_fixed::FirstRow::get(window);
  const int first_column = window_fixed::FirstColumn::get(window);
  return row >= first_row && row < first_row + window_fixed::VisibleRows::get(window) && column >= first_column &&
                 column < first_column + window_fixed::VisibleColumns::get(window)
             ? 1
             : 0;
}

}  // namespace wdx
