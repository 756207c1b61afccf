// How a picture field's value names its picture: the length of a name, the alternate pressed
// and greyed names behind it, the end of a button's name before its image-strip frame, and the
// source a name is loaded from.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// The longest picture name a value holds; longer names count as this long.
inline constexpr std::size_t kLongestPictureName = 256;

// The name length of a field whose name-length word is word: 0 means 12, above 256 is 256.
std::size_t picture_name_length_of(std::int16_t word);

// Where a name is loaded from, by its last three letters in either case.
enum class PictureSource { none = -1, bitmap_file = 0, window_image = 1, image_library = 2 };
PictureSource picture_kind_of_name(const char* name, std::size_t length);

// The length of a name of up to length characters: for the picture buttons of kinds 2 to 4 the
// name ends at the last character below "!" before a "/" (which it includes), else length.
std::size_t picture_name_length(const char* name, std::size_t length, std::uint8_t kind);

// Which of the up to three names of name_length characters a value shows: the greyed one
// (third) while greyed, the pressed one (second) while pressed, when alternates are on and that
// name's first byte is above blank; else the first. The offset of the chosen name.
std::size_t alternate_name_offset(const char* value, std::size_t length, std::size_t name_length, bool alternates,
                                  bool pressed, bool greyed);

// The frame of an image strip that the text after a button's name asks for: a run of digits
// (1-based; 0 or none is 1), one separator, three digits of frame width (0: square frames).
struct StripFrame {
  std::int32_t number = 1;
  std::int32_t width = 0;
};
StripFrame strip_frame_of(const char* text, std::size_t length);

}  // namespace wdx
