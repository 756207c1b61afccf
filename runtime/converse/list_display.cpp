// The display of list boxes: the items the program lists, or the files, directories, drives,
// fonts, controls and text lines a list kind names, with the selection the program's data
// asks for.
//
// Decisions where the text leaves room:
// - The items handed to put_list_value are blank-padded to every item the selection can name,
//   so the control never reads past the items it was given.
// - A FILELIST or DIRLIST keeps the path it was filled from (a FILELIST's with its pattern),
//   cut to the item length; a DIRLIST's added backslash stays out of the program's data.
#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/control_calls.h"
#include "runtime/converse/control_display.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/converse/protection_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_text.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/property_access.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace oi = occurrence_item;

constexpr std::int16_t kAnyOccurrence = -1;  // a list box's one item, whatever it marks
constexpr std::size_t kDirectorySize = 256;
constexpr std::size_t kDriveItemSize = 16;

bool field_shown() {
  const std::uint8_t* state = field_state_byte(get<fb::Number>(current_field_place().own.s1));
  return state != nullptr && (*state & panel_runtime::kShown) != 0;
}

std::size_t trimmed_length(const char* text, std::size_t length) {
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == 0)) --length;
  return length;
}

// The items for put_list_value: every item up to the one selected, blank-padded, NUL-ended.
std::string items_for_selection(int selected, std::size_t count) {
  const std::size_t item_length = field_item_length();
  std::size_t length = 0;
  const char* items = list_items(length);
  std::string out(std::max(length, std::max<std::size_t>(static_cast<std::size_t>(selected), count) * item_length),
                  ' ');
  if (items != nullptr) std::memcpy(out.data(), items, length);
  return out;
}

void select_by_data() {
  const std::size_t count = field_item_length() != 0 ? static_cast<std::size_t>(std::max<std::int16_t>(
                                                           get<fb::MaximumLength>(current_field_place().definition.s1), 0)) /
                                                           field_item_length()
                                                     : 0;
  const int marked = current_item_marked();
  const int selected = sync_choice_selection(static_cast<int>(count), marked);
  if (selected != marked) {
    if (marked != 0) set_item_marked(0, static_cast<std::int16_t>(marked));
    if (selected != 0) set_item_marked(kMarkItem, static_cast<std::int16_t>(selected));
  }
  if (selected != marked || !field_shown()) {
    const std::string items = items_for_selection(selected, count);
    control_calls().put_list_value(items.c_str(), selected);
  }
}

// The list kinds filled by the window system: the program's data selects an item by its text.
void select_item_of_kind(int kind, const std::uint8_t* data) {
  if (kind == list_kind::kTextList && !field_shown()) control_calls().fill_textlist_from_file();
  if (data == nullptr || data[0] == 0 || data[0] == ' ') return;
  const std::size_t item_length = field_item_length();
  std::string text(item_length + 1, ' ');
  copy_item_text(std::min(field_program_length(), item_length), reinterpret_cast<const char*>(data), text.data());
  text[kind == list_kind::kTextList ? item_length : trimmed_length(text.data(), item_length)] = 0;
  if (kind == list_kind::kDriveList) {
    char drive[kDriveItemSize] = {};
    control_calls().format_drive_item(text.c_str(), std::strlen(text.c_str()), drive, sizeof drive);
    drive[sizeof drive - 1] = 0;
    text = drive;
  }
  control_calls().select_list_item_by_text(text.c_str());
}

// The current directory with its backslash, as a FILELIST or DIRLIST shows empty data.
std::string current_directory_path() {
  char directory[kDirectorySize] = {};
  get_current_directory(directory, sizeof directory);
  directory[sizeof directory - 1] = 0;
  std::string path = directory;
  if (path.empty() || path.back() != '\\') path += '\\';
  return path;
}

// The length of the directory path in a DIRLIST's text, which may change the text and data.
std::size_t directory_path_length(std::string& text, std::uint8_t* data) {
  const std::size_t end = trimmed_length(text.data(), text.size());
  if (end == 0) return 0;
  const std::size_t last = end - 1;
  if (text[last] != '\\') {
    if (end >= text.size()) text.push_back('\\');
    text[end] = '\\';
    return end + 1;
  }
  if (last > 0 && text[last - 1] == '\\') {
    text[last] = ' ';
    if (last < field_program_length()) data[last] = ' ';
    return last;
  }
  return end;
}

// The length of the directory (with a pattern, the whole text) in a FILELIST's text.
std::size_t file_path_length(const std::string& text) {
  const std::size_t end = trimmed_length(text.data(), text.size());
  for (std::size_t i = end; i-- > 0;) {
    if (text[i] == '*' || text[i] == '?') return end;
    if (text[i] == '\\') return i + 1;
  }
  return 0;
}

// Whether the kept path already shows the found one.
bool kept_path_shows(const std::uint8_t* kept, const std::string& text, std::size_t found) {
  const std::size_t item_length = field_item_length();
  const auto* path = reinterpret_cast<const char*>(kept);
  std::size_t length = trimmed_length(path, item_length);
  if (found > 0 && found < length && text[found - 1] == '\\' && (path[found] == '*' || path[found] == '?')) {
    length = found;
  }
  return length == found && std::memcmp(path, text.data(), found) == 0;
}

void fill_from_path(int kind, const std::string& text, std::size_t found) {
  control_calls().fill_directory_list(text.c_str(), found, kind);
  if (std::uint8_t* kept = make_occurrence_item(oi::kValueKind, kAnyOccurrence)) {
    const std::size_t item_length = field_item_length();
    std::memset(kept, 0, item_length);
    std::memcpy(kept, text.data(), std::min(found, item_length));
  }
}

void fill_directory_kind(int kind, std::uint8_t* data) {
  const std::uint8_t* kept = find_occurrence_item(oi::kValueKind, kAnyOccurrence);
  const bool shown = field_shown();
  if (data == nullptr) {
    if (kept == nullptr || !shown) fill_from_path(kind, std::string(), 0);
    return;
  }
  const std::size_t program_length = field_program_length();
  std::string text;
  std::size_t found = 0;
  if (data[0] == 0 || data[0] == ' ') {
    text = current_directory_path();
    std::memset(data, ' ', program_length);
    ansi_to_oem(std::min(text.size(), program_length), text.data(), reinterpret_cast<char*>(data));
    found = text.size();
  } else {
    text.assign(program_length, ' ');
    oem_to_ansi(program_length, reinterpret_cast<const char*>(data), text.data());
    std::replace(text.begin(), text.end(), '/', '\\');
    found = kind == list_kind::kDirectoryList ? directory_path_length(text, data) : file_path_length(text);
  }
  if (kept != nullptr && shown && kept_path_shows(kept, text, found)) return;
  fill_from_path(kind, text, found);
}

}  // namespace

int fill_list_by_kind(int kind) {
  if (current_field_place().own.at == 0) return 0;
  std::uint8_t* data = field_program_data(field_program_length());
  if (kind == list_kind::kFileList || kind == list_kind::kDirectoryList) {
    fill_directory_kind(kind, data);
  } else if (kind >= list_kind::kFontList && kind <= list_kind::kTextList) {
    select_item_of_kind(kind, data);
  }
  return 0;
}

int sync_list_with_program_data() {
  if (current_field_place().own.at == 0) return 0;
  const std::size_t length = std::min(field_program_length(), field_item_length());
  std::uint8_t* data = field_program_data(length);
  if (data == nullptr) return 0;
  auto* target = reinterpret_cast<char*>(data);
  std::string text(std::max(length, field_item_length()) + 1, ' ');
  if (is_empty_data(data, length)) {
    const std::size_t got = std::min(control_calls().get_list_selection(text.data(), length, 0), length);
    std::fill(text.begin() + static_cast<std::ptrdiff_t>(got), text.end(), ' ');
    ansi_to_oem(length, text.data(), target);
    return 0;
  }
  oem_to_ansi(length, target, text.data());
  text.back() = 0;
  control_calls().put_list_value(text.c_str(), -1);
  return 0;
}

int show_list_box(const ShownValue&) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const bool shown = field_shown();
  int protection = kProtectionNormal;
  const bool protection_changed = update_protection_state(protection) != 0;
  const std::uint8_t letter = control_frame_letter(get<fa::BorderType>(place.definition.s2));
  if (letter != 0 && (panel_display_state() || !shown)) draw_control_frame(letter, false);
  std::size_t initial_length = 0;
  const char* initial = field_initial_value(initial_length);
  const int kind = list_box_kind(initial, initial_length);
  if (kind != list_kind::kItems) {
    fill_list_by_kind(kind);
  } else if (initial != nullptr &&
             is_live_token(reinterpret_cast<const std::uint8_t*>(initial), static_cast<std::uint32_t>(initial_length))) {
    sync_list_with_program_data();
  } else {
    select_by_data();
  }
  if (protection_changed) control_calls().show_enable_control(protection);
  if (!shown) control_calls().redraw_control();
  return 0;
}

}  // namespace wdx
