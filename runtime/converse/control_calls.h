// What the display routines of the native kinds ask of the window layer, behind one interface
// so that their decisions are seen call by call without windows. The defaults are the window
// layer's own operations; tests install a recorder in their place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/installed.h"
#include "runtime/model/item_display.h"
#include "runtime/model/text_list_file.h"
#include "runtime/window/field_control_show.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_frames.h"

namespace wdx {

class ControlCalls {
 public:
  virtual ~ControlCalls() = default;

  virtual int draw_field_frame(std::uint16_t row, std::uint16_t column, std::uint16_t width, std::int16_t height,
                               std::uint8_t style, std::uint8_t erase_style, std::uint8_t colour) {
    return wdx::draw_field_frame(row, column, width, height, style, erase_style, colour);
  }
  virtual int show_enable_control(int mode) { return wdx::show_enable_control(mode); }
  virtual int redraw_control() { return wdx::redraw_control(); }
  virtual int put_edit_text(const char* value, int length) { return wdx::put_edit_text(value, length); }
  virtual int scroll_edit_to_char(std::int16_t position) { return wdx::scroll_edit_to_char(position); }
  virtual int set_check_state(int state, const char* caption) { return wdx::set_check_state(state, caption); }
  virtual int put_list_value(const char* value, int n) { return wdx::put_list_value(value, n); }
  virtual int select_list_item_by_text(const char* text) { return wdx::select_list_item_by_text(text); }
  virtual std::size_t format_drive_item(const char* value, std::size_t length, char* target, std::size_t capacity) {
    return wdx::format_drive_item(value, length, target, capacity);
  }
  virtual int fill_directory_list(const char* path, std::size_t length, int mode) {
    return wdx::fill_directory_list(path, length, mode);
  }
  virtual int fill_textlist_from_file() { return wdx::fill_textlist_from_file(); }
  virtual std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind) {
    return wdx::get_list_selection(buffer, capacity, kind);
  }
  virtual int put_combo_value(const char* value, std::size_t length) { return wdx::put_combo_value(value, length); }
  virtual int set_scrollbar_position(int position, char which) { return wdx::set_scrollbar_position(position, which); }
  // The print preview's hook: 1 while check boxes and radio buttons are left unset on their
  // controls; no build of the runtime holds the preview's page-range panel yet.
  virtual int is_not_page_range_panel() { return 0; }
};

inline ControlCalls& control_calls() { return *installed<ControlCalls>(); }

}  // namespace wdx
