/*
 * Turns each request into a short text and appends it to calls, so a test can compare what was
 * asked for and in which order. The overrides build their text and leave the field number and the
 * storing to note(), whose 0 most of them return as their answer. Two give results of their own:
 * format_drive_item also fills the caller's buffer, and get_list_selection answers from selection
 * without recording anything.
 */
#include "tests/runtime/converse/recorded_control_calls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"

namespace wdx::test {

// The number is that of the field current at the time of the call, or 0 when there is none. With
// numbered set, a redraw for field 3 becomes "3: redraw", otherwise just "redraw".
int RecordedCalls::note(const std::string& call) {
  const FieldPlace place = current_field_place();
  const std::int16_t number = place.own.at != 0 ? get<field_base::Number>(place.own.s1) : 0;
  calls.push_back(numbered ? std::to_string(number) + ": " + call : call);
  return 0;
}

// A style of 0 means erasing, and erase_style is noted instead. Position, size and colour are left
// out of the line.
int RecordedCalls::draw_field_frame(std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::uint8_t style,
                                    std::uint8_t erase_style, std::uint8_t) {
  return note(style != 0 ? "frame " + std::string(1, static_cast<char>(style))
                         : "erase frame " + std::string(1, static_cast<char>(erase_style)));
}
int RecordedCalls::show_enable_control(int mode) { return note("enable " + std::to_string(mode)); }
int RecordedCalls::redraw_control() { return note("redraw"); }
// A negative length means text up to its NUL: "abc" with -1 gives "edit abc (text)", with 2 "edit
// ab".
int RecordedCalls::put_edit_text(const char* value, int length) {
  return note("edit " + (length < 0 ? std::string(value) : std::string(value, static_cast<std::size_t>(length))) +
              (length < 0 ? " (text)" : ""));
}
int RecordedCalls::scroll_edit_to_char(std::int16_t position) { return note("scroll " + std::to_string(position)); }
int RecordedCalls::set_check_state(int state, const char* caption) {
  return note("check " + std::to_string(state) + " " + caption);
}
// The value is noted only for n of -1.
int RecordedCalls::put_list_value(const char* value, int n) {
  return note("list " + std::to_string(n) + (n == -1 ? " " + std::string(value) : ""));
}
int RecordedCalls::select_list_item_by_text(const char* text) { return note("select '" + std::string(text) + "'"); }
// For "c:" it notes "drive c:", writes "[-c-]" and returns 5, the full length even where capacity
// cut the text.
std::size_t RecordedCalls::format_drive_item(const char* value, std::size_t length, char* target,
                                             std::size_t capacity) {
  note("drive " + std::string(value, length));
  const std::string item = "[-" + std::string(value, 1) + "-]";
  std::snprintf(target, capacity, "%s", item.c_str());
  return item.size();
}
int RecordedCalls::fill_directory_list(const char* path, std::size_t length, int mode) {
  return note("fill " + std::to_string(mode) + " '" + std::string(path, length) + "'");
}
int RecordedCalls::fill_textlist_from_file() { return note("textlist"); }
// Copies at most capacity bytes and adds no NUL, so the caller must go by the returned count.
std::size_t RecordedCalls::get_list_selection(char* buffer, std::size_t capacity, int) {
  const std::size_t n = std::min(capacity, selection.size());
  std::memcpy(buffer, selection.data(), n);
  return n;
}
int RecordedCalls::put_combo_value(const char* value, std::size_t length) {
  return note("combo '" + std::string(value, length) + "'");
}
int RecordedCalls::set_scrollbar_position(int position, char) { return note("bar " + std::to_string(position)); }

}  // namespace wdx::test
