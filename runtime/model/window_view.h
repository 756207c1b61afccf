// What the window pool asks of the window layer's view, painting and controls: scrolling the
// view and its scroll bars, fitting anchored fields to the window's size, invalidating a window
// area, showing or hiding a merged panel's controls, destroying the current field's native
// control, letting pending messages run, the tab-page questions and the conversion of sizes
// given in 1/100 inch. All work on the current
// window record, panel and field of the runtime context. The window layer installs its view at
// start-up; without it there is nothing to scroll, paint or ask.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class WindowView {
 public:
  virtual ~WindowView() = default;

  // Scrolls the window contents from the old first visible row and column to the record's. 0.
  virtual int scroll_panel(std::int16_t /*old_row*/, std::int16_t /*old_column*/) { return 0; }

  // Sets a scroll-bar thumb ('h' or 'v'); -1 computes the percentage from the view. 0.
  virtual int update_scroll_thumb(std::int16_t /*percent*/, char /*bar*/) { return 0; }

  // Keeps the view where it is: the automatic scroll to the cursor field does nothing.
  virtual void set_keep_view() {}

  // Invalidates a pixel rectangle of the current panel window; width -1: the whole client area.
  virtual int invalidate_field_rect(std::int32_t /*top*/, std::int32_t /*left*/, std::int32_t /*width*/, std::int32_t /*height*/) {
    return 0;
  }

  // Shows or hides the current panel's field controls after its hidden flag changed. 0.
  virtual int apply_panel_visibility() { return 0; }

  // Destroys the native control of the current field (and repaints its area). 0.
  virtual int destroy_field_control() { return 0; }

  // Takes the windows that display placed for the current panel's items off its window. 0.
  virtual int remove_panel_items() { return 0; }

  // Lets the messages that wait for the runtime's windows run.
  virtual void drain_messages() {}

  // The index of a page among its tab control's tabs, -1 when it has none; with both null the
  // current window is the page and its owner's window the tab control.
  virtual int tab_index_of_window(void* /*tab_control*/, void* /*page*/) { return -1; }

  // The window name (8 bytes) of the page of a tab.
  virtual void tab_panel_name(int /*index*/, std::uint8_t* /*name*/) {}

  // Moves and sizes the anchored fields of the current panel for the window's size, from the
  // columns and rows it had. 0.
  virtual int adjust_fields_to_window_size(std::int16_t /*old_columns*/, std::int16_t /*old_rows*/) { return 0; }

  // Sizes in 1/100 inch (16-bit words of the current record, either may be null) into cells.
  virtual int units_to_pixels_96(std::uint8_t* /*x_word*/, std::uint8_t* /*y_word*/) { return 0; }

  // The combo-box height the first window measured (?ALN), 0 when none was.
  virtual std::int32_t combo_height() { return 0; }
};

inline WindowView& window_view() { return *installed<WindowView>(); }

inline int scroll_panel(std::int16_t old_row, std::int16_t old_column) {
  return window_view().scroll_panel(old_row, old_column);
}
inline int update_scroll_thumb(std::int16_t percent, char bar) {
  return window_view().update_scroll_thumb(percent, bar);
}
inline void set_keep_view() { window_view().set_keep_view(); }
inline int invalidate_field_rect(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height) {
  return window_view().invalidate_field_rect(top, left, width, height);
}
inline int apply_panel_visibility() { return window_view().apply_panel_visibility(); }
inline int destroy_field_control() { return window_view().destroy_field_control(); }
inline int remove_panel_items() { return window_view().remove_panel_items(); }
inline void drain_messages() { window_view().drain_messages(); }
inline int tab_index_of_window(void* tab_control, void* page) {
  return window_view().tab_index_of_window(tab_control, page);
}
inline void tab_panel_name(int index, std::uint8_t* name) { window_view().tab_panel_name(index, name); }
inline std::int32_t measured_combo_height() { return window_view().combo_height(); }
inline int adjust_fields_to_window_size(std::int16_t old_columns, std::int16_t old_rows) {
  return window_view().adjust_fields_to_window_size(old_columns, old_rows);
}
inline int units_to_pixels_96(std::uint8_t* x_word, std::uint8_t* y_word) {
  return window_view().units_to_pixels_96(x_word, y_word);
}

}  // namespace wdx
