/*
 * Rewrites hot-key markers in one pass from source to target, counted by length and not by a
 * closing NUL. The push button function builds on that pass: it converts into its buffer first,
 * ends the text, and then trims blanks there, so the result may start one byte into the buffer.
 */
#include "runtime/window/button_captions.h"

#include "runtime/model/field_definitions.h"

namespace wdx {

namespace {

constexpr char kRuntimeMarker = '~';
constexpr char kWindowMarker = '&';
constexpr int kWindowCaption = 1;

bool non_blank_at(const char* text, std::size_t length, std::size_t i) { return i < length && text[i] != ' '; }

}  // namespace

std::size_t convert_hotkey_markers(std::size_t length, const char* source, char* target, std::size_t capacity,
                                   int mode) {
  if (source == nullptr || target == nullptr) return 0;
  std::size_t n = 0;
  for (std::size_t i = 0; i < length && n < capacity; ++i) {
    const char c = source[i];
    if (mode != kWindowCaption) {
      if (c != kRuntimeMarker) target[n++] = c;
      continue;
    }
    // "A & B" becomes "A && B", while "R&D" and "A& B" keep a single '&'.
    if (c == kRuntimeMarker && is_lead_byte(source, i) == 0) {
      target[n++] = kWindowMarker;
    } else if (c == kWindowMarker && !non_blank_at(source, length, i + 1) && !(i > 0 && source[i - 1] != ' ')) {
      if (n + 2 > capacity) break;
      target[n++] = kWindowMarker;
      target[n++] = kWindowMarker;
    } else {
      target[n++] = c;
    }
  }
  return n;
}

const char* button_caption_text(const char* caption, std::size_t length, char* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return "";
  std::size_t n = convert_hotkey_markers(length, caption, buffer, capacity - 1, kWindowCaption);
  buffer[n] = 0;
  if (n == 0 || buffer[0] != ' ') return buffer;
  // A caption of one blank skips this step and yields the empty text after it.
  if (n > 1 && buffer[n - 1] == ' ') buffer[--n] = 0;
  return buffer + 1;
}

}  // namespace wdx
