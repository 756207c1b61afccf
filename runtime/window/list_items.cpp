/*
 * Works on item texts in memory only, with no window calls. On the way into a list, a value is cut
 * into views, and runs of blanks are packed into TABs; on the way out, TABs are expanded and
 * bracketed names decoded in place. The views point into the caller's value, which must outlive
 * them. No state is kept between calls.
 */
#include "runtime/window/list_items.h"

#include <algorithm>
#include <cstring>

#include "runtime/window/field_controls.h"

namespace wdx {

namespace {

constexpr char kTab = '\t';

bool all_blank(const char* text, std::size_t length) {
  return std::all_of(text, text + length, [](char c) { return c == ' '; });
}

}  // namespace

std::size_t list_item_length(std::int16_t item_length, std::size_t value_length) {
  if (item_length > 0) return static_cast<std::size_t>(item_length);
  return value_length;
}

std::vector<ValueItem> value_items(const char* value, std::size_t length, std::size_t item_length) {
  std::vector<ValueItem> items;
  if (value == nullptr || length == 0 || item_length == 0) return items;
  std::size_t at = 0;
  for (; at + item_length <= length; at += item_length) items.push_back({value + at, item_length});
  // With item length 10, 23 bytes give two whole items and a piece of 3, which is dropped if
  // blank.
  if (at < length && !all_blank(value + at, length - at)) items.push_back({value + at, length - at});
  return items;
}

// A blank is compared with what was kept before it, so a TAB already made is not paired
// again: the reverse turns every TAB back into two blanks and gives the text it came from.
void tabs_from_blanks(char* text, std::size_t length) {
  std::size_t kept = 0;
  for (std::size_t at = 0; at < length; ++at) {
    // "a", three blanks and "b" become "a", TAB, blank, "b" and one filling blank: still 5 bytes.
    if (text[at] == ' ' && kept != 0 && text[kept - 1] == ' ') {
      text[kept - 1] = kTab;
      continue;
    }
    text[kept++] = text[at];
  }
  std::memset(text + kept, ' ', length - kept);
}

std::size_t blanks_from_tabs(const char* text, std::size_t length, char* target, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t at = 0; at < length && written < capacity; ++at) {
    if (text[at] != kTab) {
      target[written++] = text[at];
      continue;
    }
    target[written++] = ' ';
    // A TAB at the last free byte gives only one blank.
    if (written < capacity) target[written++] = ' ';
  }
  return written;
}

std::size_t format_drive_item(const char* value, std::size_t length, char* target, std::size_t capacity) {
  static constexpr char kTemplate[] = "[- -]";
  if (capacity == 0) return 0;
  target[0] = 0;
  // Needs 6 bytes: "c:" becomes "[-c-]" and its NUL, and 5 is returned.
  if (value == nullptr || length < 2 || value[1] != ':' || capacity < sizeof kTemplate) return 0;
  std::memcpy(target, kTemplate, sizeof kTemplate);
  target[2] = value[0];
  return sizeof kTemplate - 1;
}

ListedName decode_listed_name(char* text, std::size_t length) {
  if (length == 0 || text[0] != '[') return {length, false};
  if (length >= 4 && std::memcmp(text, "[..]", 4) == 0) {
    text[0] = text[1] = '.';
    return {2, false};
  }
  // Tested before the general form, which would read "[-c-]" as "-c-".
  if (length >= 5 && text[1] == '-' && text[3] == '-' && text[4] == ']') {
    text[0] = text[2];
    text[1] = ':';
    return {2, true};
  }
  const char* close = static_cast<const char*>(std::memchr(text, ']', length));
  // Without a closing bracket the rest is the name: "[abc" gives "abc", length 3.
  const std::size_t end = close != nullptr ? static_cast<std::size_t>(close - text) : length;
  std::memmove(text, text + 1, end - 1);
  return {end - 1, false};
}

bool directory_pattern(const char* path, std::size_t length, std::string& pattern) {
  if (path == nullptr) length = 0;
  const char* nul = length != 0 ? static_cast<const char*>(std::memchr(path, 0, length)) : nullptr;
  if (nul != nullptr) length = static_cast<std::size_t>(nul - path);
  while (length != 0 && path[length - 1] == ' ') --length;
  std::string made(path != nullptr ? path : "", length);
  if (made.empty() || made.back() == '\\') made += "*.*";
  // 259 characters still fit with their NUL, 260 do not.
  if (made.size() + 1 > kListPathMax) return false;
  pattern = std::move(made);
  return true;
}

MultiSelection multi_selection_rule(const char* value, std::size_t length, std::size_t item_length) {
  // Both markers must be there: at item length 10 the bytes at 0 and 10 are compared, and a value
  // under 20 bytes is taken as items.
  if (value == nullptr || item_length == 0 || length < 2 * item_length) return MultiSelection::kItems;
  const auto first = static_cast<unsigned char>(value[0]);
  const auto second = static_cast<unsigned char>(value[item_length]);
  if (first == 0 && second == 0xFF) return MultiSelection::kAll;
  if (first == 0xFF && second == 0) return MultiSelection::kNone;
  return MultiSelection::kItems;
}

}  // namespace wdx
