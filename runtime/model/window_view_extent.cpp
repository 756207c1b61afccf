/*
 * Turns the current window's raw record and the model's paging state into plain values for the
 * scroll rules, which then need not know the record's layout. Nothing is written back.
 */
#include "runtime/model/window_view_extent.h"

#include "runtime/model/model_state.h"
#include "runtime/model/paged_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace wf = window_fixed;

ViewExtent view_extent_of(const std::uint8_t* fixed) {
  ViewExtent view;
  if (fixed == nullptr) return view;
  view.visible_columns = wf::VisibleColumns::get(fixed);
  view.visible_rows = wf::VisibleRows::get(fixed);
  view.panel_columns = wf::PanelColumns::get(fixed);
  view.panel_rows = wf::PanelRows::get(fixed);
  view.first_column = wf::FirstColumn::get(fixed);
  view.first_row = wf::FirstRow::get(fixed);
  view.cell_width = wf::CellWidth::get(fixed);
  view.cell_height = wf::CellHeight::get(fixed);
  return view;
}

PageView current_page_view() {
  const PagedWindowState& paged = model_state().paged_window;
  const std::int16_t id = current_window_id();
  PageView view;
  // Id 0 is no window and must not match an unset paged window. Page and count are filled in
  // either way, so test paged first.
  view.paged = id != 0 && id == paged.window_id;
  view.page = paged.page;
  view.page_count = paged.page_count;
  return view;
}

}  // namespace wdx
