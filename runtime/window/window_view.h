// What the window pool asks of the window layer's view, painting and controls: scrolling the
// view and its scroll bars, invalidating a window area, showing or hiding a merged panel's
// controls, destroying the current field's native control, letting pending messages run, the
// tab-page questions and the conversion of sizes given in 1/100 inch. All work on the current
// window record, panel and field of the runtime context.
#pragma once

#include <cstdint>

namespace wdx {

// Scrolls the window contents from the old first visible row and column to the record's. 0.
int scroll_panel(std::int16_t old_row, std::int16_t old_column);
// Sets a scroll-bar thumb ('h' or 'v'); -1 computes the percentage from the view. 0.
int update_scroll_thumb(std::int16_t percent, char bar);
// Keeps the view where it is: the automatic scroll to the cursor field does nothing.
void set_keep_view();
// Invalidates a pixel rectangle of the current panel window; width -1: the whole client area.
int invalidate_field_rect(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height);
// Shows or hides the current panel's field controls after its hidden flag changed. 0.
int apply_panel_visibility();
// Destroys the native control of the current field (and repaints its area). 0.
int destroy_field_control();
// Lets the messages that wait for the runtime's windows run.
void drain_messages();
// The index of a page among its tab control's tabs, 0 when not found; with both null the
// current window is the page and its owner's window the tab control.
int tab_index_of_window(void* tab_control, void* page);
// The window name (8 bytes) of the page of a tab.
void tab_panel_name(int index, std::uint8_t* name);
// Sizes in 1/100 inch (16-bit words of the current record, either may be null) into cells.
int units_to_pixels_96(std::uint8_t* x_word, std::uint8_t* y_word);

}  // namespace wdx
