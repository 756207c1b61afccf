/*
 * Works out from plain numbers where a field text, its highlight and its caret go. A frame letter
 * gives the insets that cut the cell rectangle and the start of the text; turn, highlight and
 * alignment then move the text within it. The caret takes the text's alignment offset, so both
 * move together.
 */
#include "runtime/window/field_text_layout.h"

#include <algorithm>

namespace wdx {

namespace {

constexpr std::int32_t kDefaultCellHeight = 16;
constexpr std::size_t kLeastCaretCount = 30;

bool is_line_letter(std::uint8_t letter) { return letter == 'l' || letter == 'L'; }

}  // namespace

// For 'l' the edges take 2 pixels at level 2 and 1 otherwise, and the text starts at (3, 3) or (2,
// 4). Unlisted letters leave the insets at 0.
TextInsets text_insets(std::uint8_t letter, int three_d_level) {
  const bool level2 = three_d_level == 2;
  TextInsets insets;
  switch (letter) {
    case 'l':
      insets.left_right = level2 ? 2 : 1;
      insets.top_bottom = level2 ? 2 : 1;
      insets.text_x = insets.left_right + 1;
      insets.text_y = level2 ? 3 : 4;
      break;
    case 'L':
    case 'f':
      insets.left_right = 1;
      insets.top_bottom = 1;
      insets.text_x = 2;
      insets.text_y = 4;
      break;
    case 'a':
      insets.top_bottom = level2 ? 2 : 1;
      insets.text_y = level2 ? 3 : 4;
      break;
    case '3':
      insets.grows = true;
      break;
    default:
      break;
  }
  return insets;
}

FrameRect inset_text_rect(const FrameRect& cell, const TextInsets& insets) {
  FrameRect rect{cell.left + insets.left_right, cell.top + insets.top_bottom, cell.right - insets.left_right,
                 cell.bottom - insets.top_bottom};
  if (insets.grows) {
    ++rect.right;
    ++rect.bottom;
  }
  return rect;
}

// The division turns pixels into tenths of a row: a cell of 16 gives 15 for the tall letters (24
// pixels) and 10 for the rest (16 pixels).
std::int16_t default_text_height(std::uint8_t letter, std::int32_t cell_height) {
  if (cell_height <= 0) cell_height = kDefaultCellHeight;
  const bool tall = letter == 'l' || letter == 'a' || letter == 'L' || letter == 'f';
  return static_cast<std::int16_t>((tall ? 240 : 160) / cell_height);
}

// f is a parabola standing in for the cosine: cy at 0 degrees, 0 at 90. With escapement 450, cy 20
// and height 100, f(45) is 15 and y becomes 85. Angles are expected from 0 to 3600.
FramePoint rotation_offset(std::int32_t escapement, std::int32_t cy, std::int32_t width, std::int32_t height) {
  const std::int32_t a = escapement / 10;
  const auto f = [cy](std::int32_t d) { return cy * (8100 - d * d) / 8100; };
  FramePoint offset;
  if (a <= 90) {
    offset.y = height - f(a);
  } else if (a <= 180) {
    offset.x = width - f(a - 90);
    offset.y = height;
  } else if (a <= 270) {
    offset.x = width;
    offset.y = f(a - 180);
  } else {
    offset.x = f(a - 270);
  }
  return offset;
}

// For extra_word 2050 the step is 5, so pixels go to indices 4, 9, 14 and so on. A text of 12
// characters stops at 14 and leaves a carry of 2, where the next piece starts.
bool spread_extra_pixels(std::int32_t* advances, std::size_t length, std::int16_t extra_word, std::int32_t* carry) {
  const std::int32_t r = extra_word % 1000;
  if (r <= 0 || length > kMostSpacedText) return false;
  const std::int32_t first = carry != nullptr && *carry >= 0 ? *carry : r / 10 - 1;
  const auto end = static_cast<std::int32_t>(length);
  std::int32_t index = first;
  for (std::int32_t k = 2; index < end; ++k) {
    // A fraction below 10 makes the first index -1, which must not be written.
    if (index >= 0) ++advances[index];
    // Later indices keep their distance from the first, so a carry continues the spacing.
    index = first + r * k / 10 - r / 10;
  }
  if (carry != nullptr) *carry = index - end;
  return true;
}

// A run of 10 from character 5 in a text of 8 gives 3 characters; a negative or too large start
// gives an empty span.
TextSpan highlight_span(const HighlightRun& run, std::size_t text_length) {
  TextSpan span;
  if (run.first < 0) return span;
  span.first = std::min<std::size_t>(static_cast<std::size_t>(run.first), text_length);
  span.length = std::min<std::size_t>(run.length, text_length - span.first);
  return span;
}

std::int32_t aligned_text_x(TextAlignment alignment, std::int32_t width, std::int32_t extent) {
  if (alignment == kAlignRight) return width - extent;
  if (alignment == kAlignCentre || alignment == kAlignCentreBoth) return (width - extent) / 2;
  return 0;
}

CaretShape caret_shape(bool field, char shape, std::int32_t font_height, std::uint8_t frame_style,
                       int three_d_level, std::int32_t row_height) {
  CaretShape caret;
  if (!field) {
    caret.y_offset = row_height - 1;
    return caret;
  }
  if (shape == 'b') {
    caret.height = font_height;
  } else if (shape == 'v') {
    caret.width = 2;
    caret.height = font_height;
  } else {
    caret.y_offset = font_height - 1;
  }
  if (is_line_letter(frame_style)) {
    caret.x_offset = three_d_level == 2 ? 3 : 2;
    caret.y_offset += 4;
  }
  return caret;
}

std::size_t caret_measure_count(std::int32_t field_width, std::int32_t zero_extent, std::size_t index,
                                std::size_t text_length, bool aligned) {
  if (aligned) return std::min(text_length, kMostCaretText);
  std::size_t count = kLeastCaretCount;
  // A width of 400 over an extent of 8 asks for 50 characters; an index of 70 then raises that to
  // 70.
  if (zero_extent > 0 && field_width > 0) count = std::max(count, static_cast<std::size_t>(field_width / zero_extent));
  count = std::max(count, index);
  return std::min({count, text_length, kMostCaretText});
}

CaretX caret_x_in_field(std::int32_t before_extent, bool aligned, std::int32_t alignment_x, std::int32_t field_width,
                        std::int32_t caret_width) {
  CaretX caret;
  caret.x = before_extent + (aligned ? alignment_x : 0);
  if (caret.x + caret_width > field_width) {
    if (!aligned) {
      caret.inside = false;
      return caret;
    }
    // The right edge is settled first: a caret wider than its field gets a negative x here, which
    // the next check turns into a shift. An x of -12 gives shift 12 and x 0.
    caret.x = field_width - caret_width;
  }
  if (aligned && caret.x < 0) {
    caret.shift = static_cast<std::int16_t>(-caret.x);
    caret.shifted = true;
    caret.x = 0;
  }
  return caret;
}

FrameRect panel_area_rect(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height,
                          std::int32_t panel_cell_width, std::int32_t panel_cell_height, const CellMetrics& cell,
                          std::int32_t scrolled_x, std::int32_t scrolled_y) {
  // Multiplying before dividing keeps part cells: left 32 with a width8 of 80 over 64 gives 40,
  // where dividing first would give 0.
  const std::int32_t across = (panel_cell_width > 0 ? panel_cell_width : 8) * 8;
  const std::int32_t down = (panel_cell_height > 0 ? panel_cell_height : kDefaultCellHeight) * 16;
  const std::int32_t x = left * cell.width8 / across - scrolled_x;
  const std::int32_t y = top * cell.height16 / down - scrolled_y;
  const std::int32_t w = width * cell.width8 / across + 1;
  const std::int32_t h = height * cell.height16 / down + 1;
  return FrameRect{x, y, x + w, y + h};
}

}  // namespace wdx
