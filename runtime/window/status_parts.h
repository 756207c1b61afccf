// A status text as the native status bar shows it: the whole text in part 0, a list of
// segments one per part, or part groups (width, style letter, text) with their right edges and
// the live parts that timer 2 keeps up to date. The text comes from panels and the caller's
// blocks, so this reads it without the window system and within fixed bounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wdx {

inline constexpr std::size_t kMostStatusText = 4096;  // bytes of a status text that are read
inline constexpr std::size_t kMostStatusParts = 256;
inline constexpr std::int32_t kToRightEnd = -1;       // a right edge: the part reaches the bar's end
inline constexpr std::int32_t kMostPartWidth = 32767;  // tenths of a column; wider counts as this

enum class StatusForm : std::uint8_t { plain, segments, part_groups };

// The live parts, in the order of their index table.
enum class LivePart : std::uint8_t { caps_lock, num_lock, date, time, insert_mode, none };
inline constexpr std::size_t kLivePartKinds = 5;

struct StatusPart {
  std::uint16_t text_at = 0;  // in the copied text
  std::uint16_t text_length = 0;
  std::int32_t right_edge = 0;  // tenths of a column from the bar's left, or kToRightEnd
  bool no_border = false;
  LivePart live = LivePart::none;
};

struct StatusPartsText {
  std::array<char, kMostStatusText + 1> text{};  // the copy, terminated
  std::size_t length = 0;
  StatusForm form = StatusForm::plain;
  std::size_t part_count = 0;
  std::array<StatusPart, kMostStatusParts> parts{};

  std::string_view part_text(std::size_t i) const {
    return {text.data() + parts[i].text_at, parts[i].text_length};
  }
};

// Reads a status text of `length` bytes; the copy ends at the first zero byte and after
// kMostStatusText bytes (null reads as empty). A final separator opens no further segment;
// an empty first segment is text, not a width. Widths are read as signed decimal numbers
// (other characters end them, none is 0); a negative width other than -1 counts as 0.
void parse_status_parts(const char* text, std::size_t length, StatusPartsText& out);

// The right edges in pixels of the parts read, for a cell `cell_eighths` eighths of a pixel
// wide (tenths of a column times eighths / 80); kToRightEnd stays -1.
void status_part_edges(const StatusPartsText& parts, std::int32_t cell_eighths,
                       std::array<int, kMostStatusParts>& edges);

}  // namespace wdx
