// The choice a list box, check box or radio button shows, reconciled with what the program
// said: its callback bytes first, then its data.
//
// Decisions where the text leaves room:
// - "Nothing was selected" is read as: no callback byte said 'y' and no data of the program
//   decided (empty data takes the current choice's text); the current choice then stands and
//   its callback byte says so.
// - A list box's data takes at most the smaller of its program and item lengths, and an item
//   the initial value does not hold gives blanks.
#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/control_display.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

struct CallbackAnswer {
  int selected = 0;
  int said_yes = 0;  // the last choice whose byte is 'y', 0 none
};

CallbackAnswer read_callback_bytes(int count, int current) {
  CallbackAnswer answer{current, 0};
  for (int choice = 1; choice <= count; ++choice) {
    std::uint8_t* byte = choice_callback_byte(choice);
    if (byte == nullptr) break;
    if (*byte == 'y') {
      answer.selected = choice;
      answer.said_yes = choice;
    } else if (*byte == 'n') {
      if (answer.selected == choice) answer.selected = 0;
    } else {
      *byte = 'n';
    }
  }
  return answer;
}

// Item n (1-based) of the initial value into the data over length bytes, in the program's
// code page; blanks where the initial value holds no such item.
void write_initial_item(int n, std::uint8_t* data, std::size_t length) {
  auto* target = reinterpret_cast<char*>(data);
  std::memset(target, ' ', length);
  const std::size_t item_length = field_item_length();
  std::size_t items_length = 0;
  const char* items = field_initial_value(items_length);
  if (items == nullptr || n < 1 || item_length == 0) return;
  const std::size_t start = static_cast<std::size_t>(n - 1) * item_length;
  if (start >= items_length) return;
  ansi_to_oem(std::min({length, item_length, items_length - start}), items + start, target);
}

// For a list box: whether data the program gave decided the selection, which it may change;
// empty data takes the current item.
bool reconcile_list_data(const CallbackAnswer& callbacks, int& selected) {
  const std::size_t length = std::min(field_program_length(), field_item_length());
  std::uint8_t* data = field_program_data(length);
  if (data == nullptr) return false;
  if (callbacks.said_yes != 0) {
    write_initial_item(callbacks.said_yes, data, length);
    return true;
  }
  if (is_empty_data(data, length)) {
    write_initial_item(selected, data, length);
    return false;
  }
  std::string text(length, ' ');
  oem_to_ansi(length, reinterpret_cast<const char*>(data), text.data());
  selected = find_list_item(text.data(), text.size());
  return true;
}

// For a check box or radio button with a value list.
bool reconcile_choice_data(const CallbackAnswer& callbacks, int current, int& selected) {
  const std::size_t length = field_program_length();
  std::size_t list_length = 0;
  const char* list = field_value_list(list_length);
  std::uint8_t* data = list != nullptr ? field_program_data(length) : nullptr;
  if (data == nullptr) return false;
  auto* target = reinterpret_cast<char*>(data);
  const auto write_entry = [&](std::size_t from) {
    std::memset(target, ' ', length);
    if (from < list_length) ansi_to_oem(std::min(length, list_length - from), list + from, target);
  };
  const bool empty = is_empty_data(data, length);
  if (callbacks.said_yes == 0 && (!empty || current == 0)) {
    if (empty) {
      write_entry(list_length > length ? length : list_length);
      return false;
    }
    std::string shown(length, ' ');
    oem_to_ansi(length, target, shown.data());
    std::string on(length, ' ');
    std::memcpy(on.data(), list, std::min(length, list_length));
    selected = shown == on ? 1 : 0;
    return true;
  }
  write_entry(0);
  return !empty;
}

}  // namespace

int sync_choice_selection(int count, int current) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return current;
  const CallbackAnswer callbacks = read_callback_bytes(count, current);
  int selected = callbacks.selected;
  bool decided = callbacks.said_yes != 0;
  if (field_program_length() != 0) {
    const bool list = get<field_attributes::ControlKind>(place.definition.s2) == field_kind::kListBox;
    decided = (list ? reconcile_list_data(callbacks, selected) : reconcile_choice_data(callbacks, current, selected)) ||
              decided;
  }
  if (!decided && current != 0) {
    if (std::uint8_t* byte = choice_callback_byte(current)) *byte = 'y';
    selected = current;
  }
  return selected;
}

}  // namespace wdx
