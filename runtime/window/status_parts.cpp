/*
 * Turns a status text into a bounded list of parts, and their right edges into pixels.
 * parse_status_parts copies the text into the result, and the first byte of that copy picks the
 * form: a slash or backslash becomes the separator, anything else makes one plain part. Behind a
 * separator, a first segment that looks like a width selects groups of three segments; otherwise
 * each segment is a part. Parts hold offsets into the copy, not pointers, and status_part_edges
 * works on such a parsed result.
 */
#include "runtime/window/status_parts.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace wdx {

namespace {

// live_part_of casts the index in this table to LivePart, so the order must match that enum.
constexpr std::array<std::string_view, kLivePartKinds> kLiveNames = {"CAP", "NUM", "DAT", "TIM", "INS"};

// The segments behind the leading separator, one after the other.
class Segments {
 public:
  Segments(std::string_view rest, char separator) : rest_(rest), separator_(separator) {}
  // The next segment's place in the copy; false when none is left.
  bool next(std::size_t base, std::size_t& at, std::size_t& length) {
    if (done_) return false;
    const std::size_t end = rest_.find(separator_, from_);
    // For "/a/b/" the calls give "a", "b" and then false; for "/a//b" the middle segment is empty
    // but still counts.
    if (end == std::string_view::npos) {
      done_ = true;
      if (from_ == rest_.size()) return false;  // behind a final separator
      at = base + from_;
      length = rest_.size() - from_;
      return true;
    }
    at = base + from_;
    length = end - from_;
    from_ = end + 1;
    return true;
  }

 private:
  std::string_view rest_;
  char separator_;
  std::size_t from_ = 0;
  bool done_ = false;
};

bool is_width(std::string_view segment) {
  // Only the characters are checked, so "-" and "1-2" pass too; read_width makes 0 and 1 of them.
  return !segment.empty() && std::all_of(segment.begin(), segment.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '-';
  });
}

std::int32_t read_width(std::string_view segment) {
  std::size_t i = 0;
  const bool negative = i < segment.size() && segment[i] == '-';
  if (negative) ++i;
  std::int32_t value = 0;
  for (; i < segment.size() && segment[i] >= '0' && segment[i] <= '9'; ++i) {
    // The cap at each digit keeps a long run of digits from overflowing: "99999" goes from 9999 to
    // 32767 and stays there.
    value = std::min<std::int32_t>(value * 10 + (segment[i] - '0'), kMostPartWidth);
  }
  if (!negative) return value;
  return value == 1 ? kToRightEnd : 0;
}

LivePart live_part_of(std::string_view text) {
  // Only the three letters behind the "$" are compared, so "$TIMx" is the time part as well.
  if (text.size() < 4 || text[0] != '$') return LivePart::none;
  for (std::size_t kind = 0; kind < kLivePartKinds; ++kind) {
    if (text.substr(1, 3) == kLiveNames[kind]) return static_cast<LivePart>(kind);
  }
  return LivePart::none;
}

StatusPart& add_part(StatusPartsText& out, std::size_t at, std::size_t length) {
  StatusPart& part = out.parts[out.part_count++];
  // The slot may still hold a part of an earlier parse, since parse_status_parts resets only the
  // count.
  part = StatusPart{};
  part.text_at = static_cast<std::uint16_t>(at);
  part.text_length = static_cast<std::uint16_t>(length);
  return part;
}

void read_segments(StatusPartsText& out, Segments segments) {
  std::size_t at = 0, length = 0;
  while (out.part_count < kMostStatusParts && segments.next(1, at, length)) add_part(out, at, length);
}

void read_part_groups(StatusPartsText& out, Segments segments) {
  const std::string_view copy(out.text.data(), out.length);
  std::int32_t edge = 0;
  std::size_t at = 0, length = 0;
  while (out.part_count < kMostStatusParts && segments.next(1, at, length)) {
    const std::int32_t width = read_width(copy.substr(at, length));
    bool no_border = false;
    // A group that ends early still makes a part, with empty text.
    if (segments.next(1, at, length)) {
      no_border = length > 0 && copy[at] == 'n';
      if (!segments.next(1, at, length)) length = 0;
    } else {
      length = 0;
    }
    StatusPart& part = add_part(out, at, length);
    part.no_border = no_border;
    part.live = live_part_of(copy.substr(at, length));
    if (width == kToRightEnd) {
      part.right_edge = kToRightEnd;
      // This part takes the rest of the bar, so the groups behind it are not read.
      break;
    }
    // Widths add up: 100 and then 50 give the edges 100 and 150. Even 256 widths of 32767 sum to
    // 8388352, which fits.
    edge += width;
    part.right_edge = edge;
  }
}

}  // namespace

void parse_status_parts(const char* text, std::size_t length, StatusPartsText& out) {
  out.length = 0;
  out.part_count = 0;
  out.form = StatusForm::plain;
  if (text != nullptr) {
    const std::size_t room = std::min(length, kMostStatusText);
    const void* zero = std::memchr(text, 0, room);
    out.length = zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - text) : room;
    std::memcpy(out.text.data(), text, out.length);
  }
  out.text[out.length] = '\0';
  const std::string_view copy(out.text.data(), out.length);
  if (copy.empty() || (copy[0] != '/' && copy[0] != '\\')) {
    add_part(out, 0, out.length);
    return;
  }
  const std::string_view rest = copy.substr(1);
  const Segments segments(rest, copy[0]);
  // The first segment is examined on a copy, so the reader chosen below starts at that segment
  // again.
  Segments first = segments;
  std::size_t at = 0, first_length = 0;
  const bool widths = first.next(1, at, first_length) && is_width(copy.substr(at, first_length));
  if (widths) {
    out.form = StatusForm::part_groups;
    read_part_groups(out, segments);
  } else {
    out.form = StatusForm::segments;
    read_segments(out, segments);
  }
}

void status_part_edges(const StatusPartsText& parts, std::int32_t cell_eighths,
                       std::array<int, kMostStatusParts>& edges) {
  // An edge of 100 tenths and a cell of 64 eighths give 100 * 64 / 80 = 80 pixels, ten columns of
  // 8. Entries from part_count on are not written.
  for (std::size_t i = 0; i < parts.part_count; ++i) {
    const std::int32_t edge = parts.parts[i].right_edge;
    if (edge == kToRightEnd) {
      edges[i] = -1;
      continue;
    }
    // 256 parts of 32767 tenths in a wide cell pass the int range; a bad cell is no width.
    const std::int64_t pixels = static_cast<std::int64_t>(edge) * cell_eighths / 80;
    edges[i] = static_cast<int>(std::clamp<std::int64_t>(pixels, 0, std::numeric_limits<int>::max()));
  }
}

}  // namespace wdx
