// List boxes: Enter or a chosen item takes the selection into the program data and marks the
// item; the lists named by their value (files, directories, fonts, drives ...) hand on the
// chosen path or name instead.
// Settled here: a directory or drive item may come bracketed ("[OLD]", "[-c-]") as the list
// shows it; a chosen text is cut to the field's Item length before it is compared or stored.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/converse_services.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/converse/key_translation.h"
#include "runtime/converse/native_field_parts.h"
#include "runtime/converse/native_input.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_display.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/text/codepage.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_focus.h"

namespace wdx {

namespace {

namespace ca = converse_action;

constexpr std::size_t kDriveLength = 2;
constexpr std::size_t kRootLength = 3;  // "C:\"

// Cuts trailing blanks and zero bytes; a text of nothing else becomes empty. The set is built with
// an explicit length of 2 because a plain C string would end at its zero byte.
std::string trimmed(const char* text, std::size_t length) {
  std::string s(text, length);
  const std::size_t end = s.find_last_not_of(std::string(" \0", 2));
  s.resize(end == std::string::npos ? 0 : end + 1);
  return s;
}

// "[-c-]" and "c:..." name the drive "c:"; anything else none.
std::string drive_of(const std::string& item) {
  if (item.size() >= 5 && item[0] == '[' && item[1] == '-' && item[3] == '-' && item[4] == ']') {
    return std::string{item[2], ':'};
  }
  if (item.size() >= kDriveLength && item[1] == ':' && std::isalpha(static_cast<unsigned char>(item[0])) != 0) {
    return item.substr(0, kDriveLength);
  }
  return {};
}

std::string unbracketed(const std::string& item) {
  if (item.size() >= 2 && item.front() == '[' && item.back() == ']') return item.substr(1, item.size() - 2);
  return item;
}

// The path the list was last filled from, kept in the field's value item.
std::string kept_path(const NativeField& field) {
  // An answer other than null is long enough for the value size, which for a list box is the Item
  // length plus 2, so reading Item length bytes stays inside the item.
  const std::uint8_t* item = find_occurrence_item(occurrence_item::kValueKind, field.occurrence);
  if (item == nullptr) return {};
  return trimmed(reinterpret_cast<const char*>(item), static_cast<std::size_t>(field.item_length));
}

std::string up_one_directory(std::string path) {
  // A root such as "C:\" is returned as it is. Otherwise the closing backslash goes first, so that
  // the search finds the one before the last name: "C:\A\B\" becomes "C:\A\B" and then "C:\A\".
  if (path.size() <= kRootLength && path.find('\\') != std::string::npos) return path;
  if (!path.empty() && path.back() == '\\') path.pop_back();
  const std::size_t slash = path.rfind('\\');
  if (slash == std::string::npos) {
    // With no backslash to cut at, as in an empty path or a bare "C:", the current directory
    // itself is moved up and read back, a change that outlasts this call.
    change_directory("..");
    char current[kNativeTextSize] = {};
    get_current_directory(current, sizeof current);
    return trimmed(current, std::strlen(current));
  }
  path.resize(std::max(slash + 1, kRootLength));
  return path;
}

std::string chosen_directory(std::string path, const std::string& item) {
  // The parent entry is tested first, with or without brackets, then a drive, which replaces the
  // path; another item is appended to it. From "C:\WORK\", "[OLD]" gives "C:\WORK\OLD\", "[..]"
  // gives "C:\" and "[-d-]" gives "d:\".
  if (item.rfind("..", 0) == 0 || unbracketed(item).rfind("..", 0) == 0) {
    path = up_one_directory(path);
  } else if (const std::string drive = drive_of(item); !drive.empty()) {
    path = drive;
  } else {
    path += unbracketed(item);
  }
  if (path.empty() || path.back() != '\\') path.push_back('\\');
  return path;
}

// The selection's text, cut to the Item length.
std::string selected_item(char* buffer, int kind, const NativeField& field) {
  std::size_t n = get_list_selection(buffer, kNativeTextSize, kind);
  // The count is held to the buffer size before the text is read by it. Trimming follows the Item
  // length cut because the cut can expose a blank: "AB CD" cut to 3 is "AB " and ends as "AB".
  n = std::min(n, kNativeTextSize);
  if (field.item_length > 0) n = std::min(n, static_cast<std::size_t>(field.item_length));
  return trimmed(buffer, n);
}

void take_plain_choice(const NativeField& field) {
  const int before = field_item_marked();
  // The old mark goes before the new choice is read, so an empty choice or one not found in the
  // list does not leave it standing.
  if (before > 0) set_item_marked(0, static_cast<std::int16_t>(before));
  char buffer[kNativeTextSize] = {};
  const std::string item = selected_item(buffer, list_kind::kItems, field);
  std::size_t room = 0;
  if (char* data = field_data_bytes(room)) {
    // No more than the Item length is blanked and filled: with 10 data bytes and an Item length of
    // 4, the last 6 keep their content. An Item length of 0 sets no such limit.
    const std::size_t limit = field.item_length > 0 ? std::min(room, static_cast<std::size_t>(field.item_length)) : room;
    std::memset(data, ' ', limit);
    const std::string shown = item.substr(0, limit);
    if (!shown.empty()) ansi_to_oem(shown.size(), shown.data(), data);
  }
  std::string padded = item;
  // The search gets the text filled with blanks to the Item length, so "RED" is looked up with two
  // blanks after it when that length is 5.
  if (padded.size() < static_cast<std::size_t>(field.item_length)) padded.resize(field.item_length, ' ');
  const int found = item.empty() ? 0 : find_list_item(padded.data(), padded.size());
  if (found > 0) set_item_marked(kMarkItem, static_cast<std::int16_t>(found));
}

}  // namespace

int apply_list_choice_by_kind(char* buffer, int kind) {
  const NativeField field = native_field();
  std::size_t room = 0;
  if (field_data_bytes(room) == nullptr) return 0;
  std::string path;
  if (kind == list_kind::kFileList || kind == list_kind::kDirectoryList) path = kept_path(field);
  if (kind == list_kind::kFileList && !path.empty() && path.back() != '\\') {
    // What follows the last backslash of the kept path is dropped so that the chosen name takes
    // its place: "C:\WORK\*.TXT" and "A.TXT" give "C:\WORK\A.TXT". Without a backslash the name
    // stands alone.
    const std::size_t slash = path.rfind('\\');
    path.resize(slash == std::string::npos ? 0 : slash + 1);
  }
  const std::string item = selected_item(buffer, kind, field);
  std::string chosen;
  switch (kind) {
    case list_kind::kDirectoryList:
      chosen = chosen_directory(path, item);
      break;
    case list_kind::kDriveList: {
      const std::string drive = drive_of(item);
      chosen = drive.empty() ? item.substr(0, std::min(item.size(), kDriveLength)) : drive;
      break;
    }
    case list_kind::kFileList:
      chosen = path + item;
      break;
    default:
      chosen = item;
      break;
  }
  write_program_text(chosen.data(), chosen.size(), room);
  return 0;
}

std::uint16_t input_list_box() {
  const NativeField field = native_field();
  bool modified = false;
  const PublishedInput published(modified);
  focus_current_control();
  std::size_t length = 0;
  const char* initial = field_initial_value(length);
  const int kind = list_box_kind(initial, length);
  const bool refused = refuses_input(field);

  std::uint16_t action = 0;
  for (;;) {
    action = read_field_event();
    const bool takes = ca::code_of(action) == ca::kButtonPress || last_field_key() == key_events::kEnter;
    // The choice is taken before the test for leaving, so an action that both chooses and leaves
    // still stores its item. A field that refuses input runs the same loop and can be left, but
    // takes no choice and stays unmodified.
    if (takes && !refused) {
      modified = true;
      if (kind != list_kind::kItems) {
        char buffer[kNativeTextSize] = {};
        apply_list_choice_by_kind(buffer, kind);
      } else {
        take_plain_choice(field);
      }
    }
    if ((action & (ca::kFieldClass | ca::kEnds)) != 0) break;
  }
  action = apply_field_exit_rule(action, modified);
  refresh_control();
  return action;
}

}  // namespace wdx
