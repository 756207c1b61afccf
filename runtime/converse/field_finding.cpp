/*
 * Searches the current panel by making its fields current one after another and testing each
 * against a cell, the window's view or the cursor. The tests read the current field instead of
 * taking one as an argument, so a field must be selected before it is tested. Fields come in row
 * order, which lets the searches by row stop early. find_field_at leaves its hit current; the
 * other searches put back the field they started from and hand on an id or set the pending field.
 */
#include "runtime/converse/field_finding.h"

#include <algorithm>

#include "runtime/converse/converse_layer_state.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;

using CursorWrap = LeField<std::uint8_t, 25>;  // panel options: 'n' the up and down moves stay
constexpr std::uint8_t kNoWrap = 'n';
// Restart rows for a wrapped move: from kTop the search below begins at the first rows, from
// kBottom the search above ends at the last.
constexpr std::int16_t kTop = -9999, kBottom = 9999;

bool has_panel() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image;
}

// The field current on entry is current again on leaving.
class KeptField {
 public:
  KeptField() : saved_(runtime_context().field) {}
  ~KeptField() { runtime_context().field = saved_; }
  KeptField(const KeptField&) = delete;
  KeptField& operator=(const KeptField&) = delete;

 private:
  CurrentField saved_;
};

std::int16_t current_id() {
  const FieldPlace place = current_field_place();
  return place.own.at != 0 ? get<fb::Number>(place.own.s1) : 0;
}

// Walks the fields in field-area order (row, then column), each made current, while visit
// answers true.
template <typename Visit>
void walk_fields(Visit visit) {
  if (!has_panel()) return;
  const std::uint32_t fields = runtime_context().panel.fields;
  // A record length of 0 ends the area. The last field visited stays current, so callers must
  // restore the one they need.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    select_field_record(fields + offset);
    if (!visit(current_field_place())) return;
  }
}

bool enterable() { return get_entry_protection() != static_cast<char>(fa::kDisplayOnly); }

std::uint8_t cursor_wrap() {
  if (!has_panel()) return 0;
  const CurrentPanel& panel = runtime_context().panel;
  return CursorWrap::get(panel.block + panel.options);
}

// Keeps the remainder in 0 to divisor - 1 for negative values too: -3 by 8 gives 5, where % alone
// gives -3.
int floor_mod(int value, int divisor) { return ((value % divisor) + divisor) % divisor; }

struct Candidate {
  std::int16_t id = 0, row = 0;
};

// Takes the first enterable field of the nearest row below, then moves right while columns do not
// pass the cursor's. From column 20, fields at 3, 15 and 30 give the one at 15; fields at 30 and
// 40 give 30. The next enterable row ends the walk.
Candidate below(std::int16_t row, std::int16_t column) {
  Candidate found;
  walk_fields([&](const FieldPlace& place) {
    if (!enterable()) return true;
    const std::int16_t r = get<fb::Row>(place.own.s1);
    if (found.id != 0 && r > found.row) return false;
    if (r > row && (found.id == 0 || get<fb::Column>(place.own.s1) <= column)) {
      found = {get<fb::Number>(place.own.s1), r};
    }
    return true;
  });
  return found;
}

Candidate above(std::int16_t row, std::int16_t column) {
  Candidate found;
  walk_fields([&](const FieldPlace& place) {
    if (!enterable()) return true;
    const std::int16_t r = get<fb::Row>(place.own.s1);
    if (r >= row) return false;
    // Each later row still above the cursor replaces the find, so the nearest one wins; within a
    // row the column rule is that of below.
    if (found.id == 0 || r != found.row || get<fb::Column>(place.own.s1) <= column) {
      found = {get<fb::Number>(place.own.s1), r};
    }
    return true;
  });
  return found;
}

template <typename Search>
std::int16_t nearest(Search search, std::int16_t row, std::int16_t column, std::int16_t restart_row) {
  std::int16_t current = 0;
  Candidate found;
  {
    const KeptField kept;
    // Read before the search, which changes the current field; it is the answer when even the
    // wrapped search finds nothing.
    current = current_id();
    found = search(row, column);
    if (found.id == 0 && cursor_wrap() != kNoWrap) found = search(restart_row, column);
  }
  return found.id != 0 ? found.id : current;
}

}  // namespace

PanelGrid panel_grid() {
  PanelGrid grid;
  const RuntimeContext& context = runtime_context();
  if (has_panel()) {
    const std::uint8_t* fixed = context.panel.block + context.panel.fixed;
    grid.origin_row = panel_fixed::OriginRow::get(fixed);
    grid.origin_column = panel_fixed::OriginColumn::get(fixed);
  }
  if (context.window.fixed != nullptr) {
    // At least 1, because the callers divide by the cell size.
    grid.cell_width = std::max<std::int16_t>(1, window_fixed::CellWidth::get(context.window.fixed));
    grid.cell_height = std::max<std::int16_t>(1, window_fixed::CellHeight::get(context.window.fixed));
  }
  return grid;
}

int field_contains_cell(std::int16_t row, std::int16_t column, int precise) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const PanelGrid grid = panel_grid();
  const SectionPlace& attributes = place.definition.s2;
  const std::uint8_t kind = get<fa::ControlKind>(attributes);
  // Heights and widths count tenths of a cell. A height of 0 gets a default from pixels: with
  // cells 8 high, 160 / 8 gives 20 tenths, two cells. A combo box gets that default whatever its
  // stored height.
  int height = get<fb::Height>(place.definition.s1);
  if (kind == field_kind::kComboBox) {
    height = 160 / grid.cell_height;
  } else if (height == 0) {
    const bool tall = get<fa::BorderType>(attributes) == 'l' || kind == field_kind::kPushButton;
    height = (tall ? 240 : 160) / grid.cell_height;
  }
  const int width = get<fb::Width>(place.definition.s1);
  int row_fraction = 0, column_fraction = 0;
  if (precise != 0) {
    const ConverseEngineState& engine = converse_layer_state().engine;
    column_fraction = floor_mod(engine.mouse_x, grid.cell_width) * 10 / grid.cell_width;
    row_fraction = floor_mod(engine.mouse_y, grid.cell_height) * 10 / grid.cell_height;
  } else if (height >= 10) {
    // Without the mouse, a row counts only if the field reaches nearly to its bottom. With cells
    // 16 high the fraction is 9, so a height of 15 holds its first row (9 < 15) but not its second
    // (19). Heights under 10 keep fraction 0, or they could miss their own row.
    row_fraction = (grid.cell_height - 1) * 10 / grid.cell_height;
  }
  const int field_row = get<fb::Row>(place.own.s1);
  const int field_column = get<fb::Column>(place.own.s1);
  const bool inside = row >= field_row && (row - field_row) * 10 + row_fraction < height && column >= field_column &&
                      (column - field_column) * 10 + column_fraction < width;
  if (!inside) return 0;
  if (precise != 0 && get_field_protection(-1) == static_cast<char>(fa::kHidden)) return 0;
  return 1;
}

std::int16_t find_field_at(std::int16_t row, std::int16_t column, int precise) {
  if (!has_panel()) return 0;
  const PanelGrid grid = panel_grid();
  const auto cell_row = static_cast<std::int16_t>(row - grid.origin_row);
  const auto cell_column = static_cast<std::int16_t>(column - grid.origin_column);
  const CurrentPanel& panel = runtime_context().panel;
  const bool last_wins = (panel_options::Flags30::get(panel.block + panel.options) & panel_options::kOverlaidIcons) != 0;
  const CurrentField before = runtime_context().field;
  CurrentField hit{};
  std::int16_t found = 0;
  walk_fields([&](const FieldPlace& place) {
    if (get<fb::Row>(place.own.s1) > cell_row) return false;
    if (field_contains_cell(cell_row, cell_column, precise) == 0) return true;
    found = get<fb::Number>(place.own.s1);
    // The whole selection is kept, not just the number, because walking on would lose it when the
    // last hit wins.
    hit = runtime_context().field;
    return last_wins;
  });
  runtime_context().field = found != 0 ? hit : before;
  return found;
}

void find_first_visible_field() {
  if (!has_panel()) return;
  const KeptField kept;
  const RuntimeContext& context = runtime_context();
  const std::uint8_t* window = context.window.fixed;
  if (window == nullptr) return;
  const FieldPlace entry = current_field_place();
  std::int16_t chosen = 0;
  if (entry.own.at != 0 && enterable() && field_in_view() != 0) {
    const PanelGrid grid = panel_grid();
    const int right = grid.origin_column + get<fb::Column>(entry.own.s1) + get<fb::Width>(entry.definition.s1) / 10;
    // The right edge is checked only for the field current on entry. Origin 2, column 10 and width
    // 205 give 2 + 10 + 20 = 32, which fails against first column 1 plus 30 visible columns; the
    // walk below then chooses by field_in_view alone.
    if (right <= window_fixed::FirstColumn::get(window) + window_fixed::VisibleColumns::get(window)) {
      chosen = get<fb::Number>(entry.own.s1);
    }
  }
  if (chosen == 0) {
    walk_fields([&](const FieldPlace& place) {
      if (!enterable() || field_in_view() == 0) return true;
      chosen = get<fb::Number>(place.own.s1);
      return false;
    });
  }
  if (chosen != 0) converse_wait_state().next_field = chosen;
}

std::int16_t nearest_field_below(std::int16_t row, std::int16_t column) { return nearest(below, row, column, kTop); }

std::int16_t nearest_field_above(std::int16_t row, std::int16_t column) {
  return nearest(above, row, column, kBottom);
}

}  // namespace wdx
