// The window layer's operations that the display of native-control fields asks for, recorded
// as one line each instead of done; with fields numbered, each line begins with the number of
// the field it was asked for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/converse/control_calls.h"

namespace wdx::test {

using Calls = std::vector<std::string>;

class RecordedCalls final : public ControlCalls {
 public:
  Calls calls;
  bool numbered = false;
  std::string selection;  // what get_list_selection reads

  int draw_field_frame(std::uint16_t row, std::uint16_t column, std::uint16_t width, std::int16_t height,
                       std::uint8_t style, std::uint8_t erase_style, std::uint8_t colour) override;
  int show_enable_control(int mode) override;
  int redraw_control() override;
  int put_edit_text(const char* value, int length) override;
  int scroll_edit_to_char(std::int16_t position) override;
  int set_check_state(int state, const char* caption) override;
  int put_list_value(const char* value, int n) override;
  int select_list_item_by_text(const char* text) override;
  std::size_t format_drive_item(const char* value, std::size_t length, char* target, std::size_t capacity) override;
  int fill_directory_list(const char* path, std::size_t length, int mode) override;
  int fill_textlist_from_file() override;
  std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind) override;
  int put_combo_value(const char* value, std::size_t length) override;
  int set_scrollbar_position(int position, char which) override;

 private:
  int note(const std::string& call);
};

}  // namespace wdx::test
