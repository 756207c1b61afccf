/*
 * Works out from a field's text which picture it names, where it comes from and which strip frame
 * it shows. The functions share no state and take explicit lengths, so the text needs no
 * terminator.
 */
#include "runtime/window/picture_names.h"

#include <algorithm>
#include <cctype>

namespace wdx {

namespace {

constexpr std::size_t kDefaultPictureName = 12;

// Needs a length of at least 3 and an upper-case ending, since only the name is converted.
bool has_ending(const char* name, std::size_t length, const char* ending) {
  for (std::size_t i = 0; i < 3; ++i) {
    if (std::toupper(static_cast<unsigned char>(name[length - 3 + i])) != ending[i]) return false;
  }
  return true;
}

}  // namespace

std::size_t picture_name_length_of(std::int16_t word) {
  if (word <= 0) return kDefaultPictureName;
  return std::min(static_cast<std::size_t>(word), kLongestPictureName);
}

PictureSource picture_kind_of_name(const char* name, std::size_t length) {
  if (name == nullptr || length < 3) return PictureSource::none;
  if (has_ending(name, length, "BMP")) return PictureSource::bitmap_file;
  if (has_ending(name, length, "PRN")) return PictureSource::window_image;
  return PictureSource::image_library;
}

std::size_t picture_name_length(const char* name, std::size_t length, std::uint8_t kind) {
  if (kind < 2 || kind > 4 || name == nullptr) return length;
  std::size_t slash = length;
  while (slash > 0 && name[slash - 1] != '/') --slash;
  if (slash == 0) return length;
  // With "OK /3" the blank at index 2 ends the name, giving 3.
  for (std::size_t i = slash - 1; i > 0; --i) {
    if (static_cast<unsigned char>(name[i - 1]) < '!') return i;
  }
  return length;
}

std::size_t alternate_name_offset(const char* value, std::size_t length, std::size_t name_length, bool alternates,
                                  bool pressed, bool greyed) {
  if (!alternates || value == nullptr) return 0;
  const auto usable = [&](std::size_t at) { return at < length && static_cast<unsigned char>(value[at]) > ' '; };
  // Greyed wins over pressed, but a blank or missing greyed name falls through to the pressed one.
  // Names of 12 characters start at 0, 12 and 24.
  if (greyed && usable(2 * name_length)) return 2 * name_length;
  if (pressed && usable(name_length)) return name_length;
  return 0;
}

StripFrame strip_frame_of(const char* text, std::size_t length) {
  StripFrame frame;
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  std::int32_t number = 0;
  bool digits = false;
  for (; i < length && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
    // Further digits are consumed but not added, so the number never passes 999999 and cannot
    // overflow.
    if (number < 100000) number = number * 10 + (text[i] - '0');
    digits = true;
  }
  frame.number = digits && number > 0 ? number : 1;
  if (!digits || i >= length) return frame;
  ++i;  // the separator
  std::int32_t width = 0;
  // For "3,048" the frame is 3 and the width 48; the separator may be any character.
  for (std::size_t n = 0; n < 3 && i < length && std::isdigit(static_cast<unsigned char>(text[i])) != 0; ++n, ++i) {
    width = width * 10 + (text[i] - '0');
  }
  frame.width = width;
  return frame;
}

}  // namespace wdx
