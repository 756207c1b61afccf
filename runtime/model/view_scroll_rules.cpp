/*
 * Works out the result of one scroll action from plain values, with no state kept between calls.
 * scroll_view turns the action into a wanted row and column, brings them within the panel or turns
 * the page, then reports what moved and which thumb follows. A thumb percentage of -1 in its
 * answer is one that thumb_percent computes from a view.
 */
#include "runtime/model/view_scroll_rules.h"

#include <algorithm>

namespace wdx {

namespace {

namespace va = view_action;

constexpr int kStepPixelsAcross = 8, kStepPixelsDown = 16;

struct Moves {
  int rows = 0, columns = 0;
};

Moves relative_move(std::uint8_t action, const ViewExtent& view) {
  switch (action) {
    case va::kStepLeft: return {0, -column_step(view.cell_width)};
    case va::kStepRight: return {0, column_step(view.cell_width)};
    case va::kStepUp: return {-row_step(view.cell_height), 0};
    case va::kStepDown: return {row_step(view.cell_height), 0};
    case va::kPageUp: return {-view.visible_rows, 0};
    case va::kPageDown: return {view.visible_rows, 0};
    case va::kPageLeft: return {0, -view.visible_columns};
    case va::kPageRight: return {0, view.visible_columns};
    default: return {};
  }
}

}  // namespace

std::int16_t column_step(std::int16_t cell_width) {
  // The test for a width above 0 also guards the division. A width of 3 gives 8 / 3 = 2 columns.
  return static_cast<std::int16_t>(cell_width > 0 && cell_width < kStepPixelsAcross ? kStepPixelsAcross / cell_width : 1);
}

std::int16_t row_step(std::int16_t cell_height) {
  return static_cast<std::int16_t>(cell_height > 0 && cell_height < kStepPixelsDown ? kStepPixelsDown / cell_height : 1);
}

ViewScroll scroll_view(std::uint8_t action, std::int16_t value, const ViewExtent& view, const PageView& page) {
  ViewScroll out;
  out.page = page.page;
  int from_row = view.first_row;
  const int from_column = view.first_column;
  int row = view.first_row, column = view.first_column;
  int vertical_percent = -1, horizontal_percent = -1;
  const int last_row = view.panel_rows - view.visible_rows;
  const int last_column = view.panel_columns - view.visible_columns;

  const Moves move = relative_move(action, view);
  row += move.rows;
  column += move.columns;
  if (action == va::kVerticalPercent) {
    if (page.paged) {
      // With 5 pages, 50 gives 250 / 100 = page 2; 0 is raised to page 1.
      const int chosen = std::max(1, value * page.page_count / 100);
      if (chosen != page.page) {
        // Row and starting row are both set to 0 so that neither moving flag is set and the limits
        // below cannot turn a second page.
        row = 0;
        from_row = 0;
        out.page = static_cast<std::int16_t>(chosen);
        out.page_changed = true;
      }
      vertical_percent = value;
    } else {
      // vertical_percent stays -1 here, so the thumb follows the row reached: 50 with last_row 30
      // gives row 15.
      row = last_row * value / 100;
    }
  } else if (action == va::kHorizontalPercent) {
    column = last_column * value / 100;
    horizontal_percent = value;
  }

  // Past either end of a page the paged window turns the page instead, once the view stands
  // at that end already (or the page fits in the view).
  const bool page_fits = view.panel_rows <= view.visible_rows;
  // Taken before the row is limited. With 5 panel rows and 10 visible, last_row is -5, so row 0 is
  // first set to -5 and then back to 0; that must not count as a move up.
  const bool moving_down = row > from_row, moving_up = row < from_row;
  if (row > last_row) {
    row = last_row;
    // With last_row 30, a page down of 10 from row 28 stops at 30, and only the next one turns the
    // page.
    if (page.paged && moving_down && (row == from_row || page_fits) && page.page < page.page_count) {
      row = 0;
      out.page = static_cast<std::int16_t>(page.page + 1);
      out.page_changed = true;
    }
  }
  if (row < 0) {
    row = 0;
    if (page.paged && moving_up && (row == from_row || page_fits) && page.page >= 2) {
      out.page = static_cast<std::int16_t>(page.page - 1);
      out.page_changed = true;
      // Going back enters the earlier page at the bottom, so upward scrolling carries on from
      // there.
      row = page_fits ? 0 : last_row;
    }
  }
  // The inner max keeps the upper bound from falling below 0 when the panel is narrower than the
  // view, as std::clamp requires.
  column = std::clamp(column, 0, std::max(0, last_column));

  out.first_row = static_cast<std::int16_t>(row);
  out.first_column = static_cast<std::int16_t>(column);
  out.scrolled_from_row = static_cast<std::int16_t>(from_row);
  out.scrolled_from_column = static_cast<std::int16_t>(from_column);
  const bool row_changed = row != from_row, column_changed = column != from_column;
  if (!row_changed && !column_changed && vertical_percent < 0 && horizontal_percent < 0) return out;
  out.moved = !out.page_changed && (row_changed || column_changed);
  // A single thumb is reported, and the vertical one wins when the row changed or a vertical
  // percentage was kept.
  if (!row_changed && vertical_percent < 0) {
    if (column_changed || horizontal_percent >= 0) {
      out.thumb = ThumbUpdate::horizontal;
      out.thumb_percent = static_cast<std::int16_t>(horizontal_percent);
    }
  } else {
    out.thumb = ThumbUpdate::vertical;
    out.thumb_percent = static_cast<std::int16_t>(vertical_percent);
  }
  return out;
}

std::int16_t thumb_percent(char bar, std::int16_t percent, const ViewExtent& view, const PageView& page) {
  if (percent >= 0) return percent;
  if (bar == 'h') {
    const int room = view.panel_columns - view.visible_columns;
    return static_cast<std::int16_t>(room > 0 ? view.first_column * 100 / room : 0);
  }
  const bool more_pages = page.paged && page.page < page.page_count;
  // While more pages follow, the divisor is the whole page: row 30 of 40 gives 75. On the last
  // page with 10 visible it is 30 / 30, so the thumb can reach 100.
  const int rows = more_pages ? view.panel_rows : view.panel_rows - view.visible_rows;
  const int within_page = rows < 1 ? 0 : view.first_row * 100 / rows;
  if (!page.paged) return static_cast<std::int16_t>(within_page);
  // A page count not given yet counts as one page, not as a division by nothing.
  const int pages = std::max<int>(1, page.page_count);
  // Each page takes an equal share: page 2 of 4 at 50 within the page gives (100 + 50) / 4 = 37.
  return static_cast<std::int16_t>(((page.page - 1) * 100 + within_page) / pages);
}

}  // namespace wdx
