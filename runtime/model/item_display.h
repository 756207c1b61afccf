// What the panel items of the model ask of the window layer: painting and erasing static items
// and the frames of groups and repeat groups, filling an area in a colour, measuring the texts of static items, the native
// controls of changed fields, the list and edit controls that hold a field's contents and the
// tab-page focus cycling. All work on the current window, panel and item of the runtime
// context. The window layer installs its display at start-up; without it nothing is drawn,
// measured or read back.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

// The run of characters of a field drawn alone in a colour of its own.
struct TextRun {
  std::int16_t first = 0;
  std::uint16_t length = 0;
  std::uint8_t colour = 0;
};

class ItemDisplay {
 public:
  virtual ~ItemDisplay() = default;

  // Static items: draws the current one; invalidates its area while its kind carries the
  // erase bit (the repaint that follows draws whatever lies there now).
  virtual int paint_static() { return 0; }
  virtual void erase_static() {}
  // The width of a text in tenths of a column, and its height word-wrapped to a width
  // (tenths) in tenths of a row, in a font; 0 when it cannot be measured.
  virtual std::int16_t text_width_in_columns(const char*, std::size_t, std::int16_t) { return 0; }
  virtual std::int16_t text_height_in_rows(const char*, std::size_t, std::int16_t, std::int16_t) { return 0; }

  // The border and title of the current group, and the frame of the current repeat group.
  virtual int draw_group_frame() { return 0; }
  virtual int erase_group_frame() { return 0; }
  virtual int draw_repeat_group_frame() { return 0; }
  virtual int erase_repeat_group_frame() { return 0; }
  // Invalidates the frame a style draws around a row and column of the panel's grid (the panel
  // origin added) with a size in tenths. 0.
  virtual int erase_field_frame(std::uint16_t /*row*/, std::uint16_t /*column*/, std::uint16_t /*width*/,
                                std::int16_t /*height*/, std::uint8_t /*style*/) {
    return 0;
  }
  // Fills a rectangle of the current panel in a colour: its top a row plus an offset in tenths
  // of a row, its size in tenths. 0.
  virtual int erase_field_rect(std::int16_t /*row*/, std::int16_t /*offset*/, std::int16_t /*column*/,
                               std::int16_t /*width*/, std::int16_t /*height*/, std::uint8_t /*colour*/) {
    return 0;
  }

  // The native control of the current field: moved from its previous row and column to the
  // record's place; a combo box or list box filled again from a value. 0.
  virtual int move_field_control(std::int16_t /*previous_row*/, std::int16_t /*previous_column*/) { return 0; }
  virtual int refill_combo_list(const char*, std::size_t) { return 0; }
  virtual int fill_list_control(const char*, std::size_t) { return 0; }

  // The contents of the current field's control: the list item under the mouse, the selected
  // item or items (from the 1-based start item), the index of the last item read, the text of
  // an edit control; each answers the bytes written (at most capacity).
  virtual std::size_t get_list_item_at_cursor(char*, std::size_t) { return 0; }
  virtual std::size_t get_list_selection(char*, std::size_t, int /*kind*/) { return 0; }
  virtual std::size_t get_list_multi_selection(char*, std::size_t, int /*kind*/, std::int16_t /*first*/) { return 0; }
  virtual std::int16_t last_list_item_index() { return 0; }
  virtual std::size_t get_control_text(char*, std::size_t) { return 0; }
  // Copies the items of the current field's list or combo control to target (the caller's
  // memory behind its request block, capacity bytes) and answers their total length; 0
  // without such a control.
  virtual std::uint32_t get_control_items(std::uint8_t* /*target*/, std::uint32_t /*capacity*/) { return 0; }
  // Adds one item of a length to the current field's list box. 0.
  virtual int add_list_item(std::size_t /*length*/, const char* /*source*/) { return 0; }

  // The current field placed in the window at its cells (its window made when it has none;
  // how it looks comes with the field kinds). 0.
  virtual int place_field() { return 0; }
  // Makes the current field's native control by its control kind, showing a value. 0.
  virtual int display_field_control(const char*, std::size_t) { return 0; }
  // A new caption on the current field's button control; the default-button style put on (1)
  // or taken off (0) it. 0.
  virtual int set_button_caption(const char*, std::size_t) { return 0; }
  virtual int set_default_button_style(int /*on*/) { return 0; }

  // The run of a set-cursor request that the next field drawing shows in its colour; null: none.
  virtual void hand_text_run(const TextRun* /*run*/) {}

  // Tab-page focus cycling of a tab-page window: entering 1 when the Tab key is to move the
  // focus into the tab control, 2 or 3 while the tab control holds it, else 0.
  virtual int tab_focus_state(int /*entering*/) { return 0; }
};

inline ItemDisplay& item_display() { return *installed<ItemDisplay>(); }

inline int paint_static() { return item_display().paint_static(); }
inline void erase_static() { item_display().erase_static(); }
inline std::int16_t text_width_in_columns(const char* text, std::size_t length, std::int16_t font_id) {
  return item_display().text_width_in_columns(text, length, font_id);
}
inline std::int16_t text_height_in_rows(const char* text, std::size_t length, std::int16_t font_id,
                                        std::int16_t width) {
  return item_display().text_height_in_rows(text, length, font_id, width);
}
inline int draw_group_frame() { return item_display().draw_group_frame(); }
inline int erase_group_frame() { return item_display().erase_group_frame(); }
inline int draw_repeat_group_frame() { return item_display().draw_repeat_group_frame(); }
inline int erase_repeat_group_frame() { return item_display().erase_repeat_group_frame(); }
inline int erase_field_frame(std::uint16_t row, std::uint16_t column, std::uint16_t width, std::int16_t height,
                             std::uint8_t style) {
  return item_display().erase_field_frame(row, column, width, height, style);
}
inline int move_field_control(std::int16_t previous_row, std::int16_t previous_column) {
  return item_display().move_field_control(previous_row, previous_column);
}
inline int refill_combo_list(const char* value, std::size_t length) {
  return item_display().refill_combo_list(value, length);
}
inline int fill_list_control(const char* value, std::size_t length) {
  return item_display().fill_list_control(value, length);
}
inline std::size_t get_list_item_at_cursor(char* buffer, std::size_t capacity) {
  return item_display().get_list_item_at_cursor(buffer, capacity);
}
inline std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind) {
  return item_display().get_list_selection(buffer, capacity, kind);
}
inline std::size_t get_list_multi_selection(char* buffer, std::size_t capacity, int kind, std::int16_t first) {
  return item_display().get_list_multi_selection(buffer, capacity, kind, first);
}
inline std::int16_t last_list_item_index() { return item_display().last_list_item_index(); }
inline std::size_t get_control_text(char* buffer, std::size_t capacity) {
  return item_display().get_control_text(buffer, capacity);
}
inline std::uint32_t get_control_items(std::uint8_t* target, std::uint32_t capacity) {
  return item_display().get_control_items(target, capacity);
}
inline int add_list_item(std::size_t length, const char* source) { return item_display().add_list_item(length, source); }
inline int place_field() { return item_display().place_field(); }
inline int display_field_control(const char* value, std::size_t length) {
  return item_display().display_field_control(value, length);
}
inline int tab_focus_state(int entering) { return item_display().tab_focus_state(entering); }

}  // namespace wdx
