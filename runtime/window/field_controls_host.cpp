// The native build's fields have no controls: nothing is made, shown or read back.
#include <cctype>

#include "runtime/window/field_controls.h"

namespace wdx {

// Answers the field control calls for a build that has no control windows, so callers need no
// special case of their own. The calls keep no state and answer fixed values, 0 in nearly all
// cases. The two case conversions are the exception: they really rewrite the caller's bytes.
int create_control_window(const char*, const char*, std::uint32_t, int, int, int, int, int) { return 0; }
int make_field_control(const char*, std::size_t) { return 0; }
int refresh_control() { return 0; }
int repaint_control() { return 0; }
int redraw_control() { return 0; }
int move_current_field_control(std::int16_t, std::int16_t) { return 0; }
int destroy_current_field_control() { return 0; }
int draw_control_focus_rect() { return 0; }
int erase_control_focus_rect() { return 0; }
int reshow_transparent_controls() { return 0; }
int subclass_current_control(SubclassSlot) { return 0; }
// 1 is the answer for no repaint under way, so a caller never holds back work for a paint that
// will not come.
int control_in_repaint_area() { return 1; }
int refresh_transparent_control() { return 0; }
std::uint64_t default_background_brush() { return 0; }
int note_radio_focus(std::uint64_t) { return 0; }

int create_edit_control() { return 0; }
int put_edit_text(const char*, int) { return 0; }
// The buffer stays as the caller left it; 0 says the value was not modified.
int get_edit_text(char*, std::size_t) { return 0; }
int set_edit_selection(std::int16_t, std::int16_t) { return 0; }
int get_edit_selection(std::int16_t& start, std::int16_t& length) {
  start = 0;
  length = 0;
  return 0;
}
int scroll_edit_to_char(std::int16_t) { return 0; }
std::size_t read_control_text(char*, std::size_t) { return 0; }

int uppercase_field_buffer(char* buffer, std::size_t length) {
  // A null buffer ends the loop before the first byte. The cast to unsigned char is needed because
  // toupper is undefined for negative values other than EOF.
  for (std::size_t i = 0; buffer != nullptr && i < length; ++i) {
    buffer[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(buffer[i])));
  }
  return 0;
}
int lowercase_field_buffer(char* buffer, std::size_t length) {
  for (std::size_t i = 0; buffer != nullptr && i < length; ++i) {
    buffer[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(buffer[i])));
  }
  return 0;
}

}  // namespace wdx
