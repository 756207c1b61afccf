/*
 * Brings a cell of the current panel into the window's view and puts the caret on it. The view is
 * the first row and first column kept in the window's fixed part: a scroll writes them there
 * first, then hands the old values to the panel scroll. Cell sizes, margins and the scroll step
 * decide how far the view goes, and the panel may be enlarged and its window resized on the way.
 * The result is the caret placement's answer, with a flag added when the view moved.
 */
#include "runtime/converse/cursor_view.h"

#include <algorithm>

#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"

namespace wdx {

namespace {

namespace wf = window_fixed;
namespace wo = window_options;
namespace fa = field_attributes;

using PanelCursorShow = LeField<std::uint8_t, 19>;  // panel options
constexpr int kMarginPixels = 32, kSmallestPixels = 96;
constexpr std::uint8_t kTabPage = 't';
constexpr std::uint8_t kViewScrolled = 's';
constexpr std::uint8_t kPositionUnitFlag = 0x80;  // window options byte 32: positions in pixels
constexpr int kMostResizes = 4;

std::uint8_t* window_fixed_part() { return runtime_context().window.fixed; }

std::uint8_t window_option(std::size_t offset) {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && offset < window.options_length ? window.options[offset] : 0;
}

// Held to at least 1 because these heights and widths are used as divisors below.
std::int16_t cell_height() { return std::max<std::int16_t>(1, wf::CellHeight::get(window_fixed_part())); }
std::int16_t cell_width() { return std::max<std::int16_t>(1, wf::CellWidth::get(window_fixed_part())); }

std::int16_t cached_number(std::int16_t& cell, const char* option) {
  // A negative cell means that the option has not been read yet. A missing option is stored as 0,
  // so it is not looked up again.
  if (cell < 0) {
    const char* value = get_option(option);
    cell = value != nullptr ? option_number(value) : 0;
  }
  return cell;
}
std::int16_t option_vts() { return cached_number(converse_layer_state().loop.vts, "?VTS"); }

std::uint8_t names_byte(std::size_t offset) {
  const ConverseArea names = runtime_context().converse.names_area();
  // A names area too short to hold the byte reads as 0, which the callers take as no letter given.
  return names.reaches(offset + 1) ? names.at[offset] : 0;
}

bool cursor_mode() { return window_option(wo::NoField::offset) != 0; }

// The caret of the cursor: the caller's letter, else the field's, else the panel's.
char caret_shape() {
  const std::uint8_t asked = names_byte(converse_names::CursorShow::offset);
  // Blank and 0 count as no choice. The letters s and x are not caret shapes here, so they fall
  // through to the field's own letter; s stops the scrolling in scroll_to_position instead.
  if (asked > ' ' && asked != kViewScrolled && asked != 'x') return static_cast<char>(asked);
  const FieldPlace place = current_field_place();
  if (place.own.at != 0) {
    const std::uint8_t own = get<fa::CursorShow>(place.definition.s2);
    if (own > ' ') return static_cast<char>(own);
  }
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block != nullptr && panel.has_image) {
    const std::uint8_t letter = PanelCursorShow::get(panel.block + panel.options);
    if (letter > ' ') return static_cast<char>(letter);
  }
  return 'y';
}

bool caret_wanted() {
  const FieldPlace place = current_field_place();
  // In cursor mode, or with no current field, the caret stands on a cell of the panel and is
  // always wanted. Otherwise the kind of the field's control decides.
  if (cursor_mode() || place.own.at == 0) return true;
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  return kind == field_kind::kNone || kind == field_kind::kPicture;
}

std::int16_t current_field_cells() {
  const FieldPlace place = current_field_place();
  // Widths are kept in tenths of a cell, so 125 gives 12 whole cells.
  return place.own.at != 0 ? static_cast<std::int16_t>(get<field_base::Width>(place.definition.s1) / 10) : 0;
}

struct View {
  std::int16_t first_row = 0, first_column = 0;
};
View view_now() { return {wf::FirstRow::get(window_fixed_part()), wf::FirstColumn::get(window_fixed_part())}; }
void set_view(const View& v) {
  wf::FirstRow::put(window_fixed_part(), v.first_row);
  wf::FirstColumn::put(window_fixed_part(), v.first_column);
}

// The owner of a window nested in it scrolls so that the cursor row stays in its view.
void owner_follows(std::int16_t row) {
  std::uint8_t* fixed = window_fixed_part();
  const std::int16_t owner = wf::Owner::get(fixed);
  if (owner == 0) return;
  const int unit = (window_option(wo::Flags32::offset) & kPositionUnitFlag) != 0 ? 1 : 4;
  // The row's height in the owner, in pixels: its distance from the top of the nested view plus
  // the nested window's own position. It must be worked out before the owner is selected, because
  // cell_height() then answers for the owner.
  const int y = (row - wf::FirstRow::get(fixed)) * cell_height() + wf::Row::get(fixed) * unit;
  // Selecting the owner's window and panel replaces the current ones, so the whole context is kept
  // and put back on every path from here on.
  const RuntimeContext saved = runtime_context();
  if (select_window_by_id(owner) == 0 && runtime_context().window.options != nullptr) {
    select_panel_by_name(wo::PanelName::at(runtime_context().window.options));
    std::uint8_t* owner_fixed = window_fixed_part();
    const std::int16_t first = wf::FirstRow::get(owner_fixed);
    const auto r = static_cast<std::int16_t>(y / cell_height());
    std::int16_t moved = first;
    if (r < first) {
      moved = r;
    } else {
      // With no ?VTS, a cell height of 20, 10 visible rows and first row 0, the step is 2. Row 12
      // then gives 12 + 2 - 0 - 10 = 4, and the view starts at row 4 with one row left below the
      // cursor.
      const int d = r + vertical_scroll_step(first) - first - wf::VisibleRows::get(owner_fixed);
      if (d > 0) moved = static_cast<std::int16_t>(first + d);
    }
    wf::FirstRow::put(owner_fixed, moved);
    scroll_panel(first, wf::FirstColumn::get(owner_fixed));
    update_scroll_thumb(-1, 'v');
  }
  runtime_context() = saved;
}

}  // namespace

std::int16_t option_ncs() { return cached_number(converse_layer_state().loop.ncs, "?NCS"); }

std::int16_t vertical_scroll_margin() {
  const std::uint8_t* fixed = window_fixed_part();
  if (fixed == nullptr) return 0;
  // A view lower than about 96 pixels gets no margin, since the margin would take up too much of
  // it. With cells 16 high that means fewer than 6 rows; from 6 rows on, the margin is 32 / 16 =
  // 2.
  if (wf::VisibleRows::get(fixed) < kSmallestPixels / cell_height()) return 0;
  return static_cast<std::int16_t>(kMarginPixels / cell_height());
}

std::int16_t horizontal_scroll_margin() {
  const std::uint8_t* fixed = window_fixed_part();
  if (fixed == nullptr) return 0;
  if (wf::VisibleColumns::get(fixed) < kSmallestPixels / cell_width()) return 0;
  return static_cast<std::int16_t>(kMarginPixels / cell_width());
}

std::int16_t vertical_scroll_step(std::int16_t rows) {
  const std::int16_t vts = option_vts();
  if (vts != 0 && window_fixed_part() != nullptr) {
    // The option is in pixels and the result in rows, never more than the rows passed in: 48 with
    // cells 16 high gives 3, or 2 when rows is 2.
    return std::min<std::int16_t>(static_cast<std::int16_t>(vts / cell_height()), rows);
  }
  return static_cast<std::int16_t>(vertical_scroll_margin() + 1);
}

// The first two arguments are the cell in panel rows and columns; width is in tenths of a cell.
// The early returns leave the caret unplaced as well as the view unmoved.
int scroll_to_position(std::int16_t row, std::int16_t column, std::int16_t offset, const char* text,
                       std::size_t length, std::int16_t width) {
  std::uint8_t* fixed = window_fixed_part();
  if (fixed == nullptr) return 0;
  if (wf::VisibleColumns::get(fixed) < 1 || wf::VisibleRows::get(fixed) < 1) return 0;
  if (converse_layer_state().engine.no_auto_scroll != 0) return 0;
  if (names_byte(converse_names::CursorShow::offset) == kViewScrolled) return 0;

  const View start = view_now();
  bool changed = false;
  // A panel that fits its window entirely has no reason to stay scrolled, so that direction goes
  // back to 0 before the cell is looked at.
  if (start.first_row > 0 && wf::PanelRows::get(fixed) <= wf::VisibleRows::get(fixed)) {
    wf::FirstRow::put(fixed, 0);
    changed = true;
  }
  if (start.first_column > 0 && wf::PanelColumns::get(fixed) <= wf::VisibleColumns::get(fixed)) {
    wf::FirstColumn::put(fixed, 0);
    changed = true;
  }
  char shape = 'n';
  int answer = 0;
  // Resizing the window can change how many rows and columns are visible, so the position is
  // worked out again after each resize, with a bound on the rounds.
  for (int round = 0; round < kMostResizes; ++round) {
    const std::int16_t visible_rows = wf::VisibleRows::get(fixed);
    const std::int16_t visible_columns = wf::VisibleColumns::get(fixed);
    const bool rows_fitted = wf::PanelRows::get(fixed) <= visible_rows;
    const bool columns_fitted = wf::PanelColumns::get(fixed) <= visible_columns;
    View v = view_now();

    const int rel = row - v.first_row;
    // Rows to keep in sight below the cell, so that the view moves before the last row is reached.
    // A panel that fits and cursor mode scroll only when the cell itself is outside.
    const int look = !rows_fitted && !cursor_mode() ? vertical_scroll_step(static_cast<std::int16_t>(rel)) : 0;
    if (rel < 0) {
      v.first_row = row;
      if (v.first_row > 0) v.first_row = static_cast<std::int16_t>(std::max(0, v.first_row - vertical_scroll_margin()));
      changed = true;
    } else if (rel + look >= visible_rows) {
      // With 10 visible rows, first row 0 and a step of 3, row 9 gives 0 + 9 - 10 + 3 = 2, which
      // leaves two rows below it.
      v.first_row = static_cast<std::int16_t>(v.first_row + rel - visible_rows +
                                              vertical_scroll_step(static_cast<std::int16_t>(rel)));
      changed = true;
    }
    const int relc = column - v.first_column;
    if (relc < 0) {
      v.first_column = column;
      if (v.first_column > 0) {
        v.first_column = static_cast<std::int16_t>(std::max(0, v.first_column - horizontal_scroll_margin()));
      }
      changed = true;
    } else if (relc >= visible_columns) {
      v.first_column = static_cast<std::int16_t>(v.first_column + relc - visible_columns + 1 + horizontal_scroll_margin());
      changed = true;
    }
    if (!cursor_mode() && current_field_place().own.at != 0) {
      const std::int16_t cells = current_field_cells();
      // A field narrower than the view is shown to its end: at column 30 with 15 cells, in a view
      // of columns 0 to 39, the view moves 5 further. A wider field could not be shown whole and
      // is left.
      const int excess = column + cells - (v.first_column + visible_columns);
      if (cells < visible_columns && excess > 0) v.first_column = static_cast<std::int16_t>(v.first_column + excess);
    }
    set_view(v);

    shape = caret_wanted() ? caret_shape() : 'n';
    int avail = std::min<int>((visible_columns - (column - v.first_column)) * 10, width);
    answer = place_converse_caret(row, column, offset, text, length, static_cast<std::int16_t>(avail), shape);
    // While the caret cannot be placed in the part of the field that is in sight, the view moves
    // one column and 10 tenths more become available. It ends at the latest when the full width is
    // reached.
    while (answer != 0 && avail < width) {
      avail += 10;
      wf::FirstColumn::put(fixed, static_cast<std::int16_t>(wf::FirstColumn::get(fixed) + 1));
      changed = true;
      answer = place_converse_caret(row, column, offset, text, length, static_cast<std::int16_t>(avail), shape);
    }
    if (!changed) break;
    if (window_option(wo::WindowType::offset) == kTabPage) {
      // A tab page does not scroll: with the starting view restored, the comparison after the loop
      // finds no move.
      set_view(start);
      break;
    }
    v = view_now();
    bool grew = false;
    // The panel must reach at least to the end of the view: first row 12 with 10 visible rows
    // raises a 20-row panel to 22. The window is resized only if the panel had fitted before and
    // the view has moved.
    if (v.first_row + visible_rows > wf::PanelRows::get(fixed)) {
      wf::PanelRows::put(fixed, static_cast<std::int16_t>(v.first_row + visible_rows));
      grew = grew || (rows_fitted && v.first_row != start.first_row);
    }
    if (v.first_column + visible_columns > wf::PanelColumns::get(fixed)) {
      wf::PanelColumns::put(fixed, static_cast<std::int16_t>(v.first_column + visible_columns));
      grew = grew || (columns_fitted && v.first_column != start.first_column);
    }
    if (!grew) break;
    // The window is sized with the starting view in place, and the new view is written afterwards.
    // The fixed part is fetched again in between because the old pointer may no longer be the
    // current one.
    set_view(start);
    size_panel_window(0);
    fixed = window_fixed_part();
    set_view(v);
  }

  const View end = view_now();
  if (end.first_row != start.first_row || end.first_column != start.first_column) {
    scroll_panel(start.first_row, start.first_column);
    // The caret was placed before the panel was scrolled, so it is placed again, now with the full
    // width, and this answer replaces the earlier one.
    if (shape != 'n') answer = place_converse_caret(row, column, offset, text, length, width, shape);
    if (end.first_row != start.first_row && wf::PanelRows::get(fixed) > wf::VisibleRows::get(fixed)) {
      update_scroll_thumb(-1, 'v');
    }
    if (end.first_column != start.first_column && wf::PanelColumns::get(fixed) > wf::VisibleColumns::get(fixed)) {
      update_scroll_thumb(-1, 'h');
    }
    answer |= kViewMoved;
  }
  if (option_ncs() != 0) owner_follows(row);
  return answer;
}

}  // namespace wdx
