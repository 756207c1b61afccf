/*
 * Turns mouse input into panel terms by arithmetic alone. A client point goes through
 * content_point to content pixels, and from there cell_of gives the cell or window_scale_x leads
 * back to window pixels. Nothing is kept here: the wheel's remainder belongs to the caller and has
 * to be passed in again each time.
 */
#include "runtime/window/panel_clicks.h"

#include <algorithm>
#include <cctype>

namespace wdx {

namespace {

constexpr std::int16_t kIbmEditMenus = 4;
constexpr std::int16_t kCusEditMenus = 1, kCusReturn = 2;

// Rounds down where C++ rounds toward zero: -1 by 8 gives -1, not 0. Holds for divisors above zero
// only.
std::int32_t floor_div(std::int32_t value, std::int32_t divisor) {
  const std::int32_t q = value / divisor;
  return (value % divisor != 0 && value < 0) ? q - 1 : q;
}

std::int32_t positive(std::int32_t value, std::int32_t fallback) { return value > 0 ? value : fallback; }

}  // namespace

// Multiplies before dividing to keep the fraction. With cell width 8, width8 80 (cells of 10
// pixels) and first column 5, x 100 gives 80 + 40 = 120.
ContentPoint content_point(std::int32_t x, std::int32_t y, const ClickScale& scale) {
  const std::int32_t width = scale.cell_width, height = scale.cell_height;
  const std::int32_t cx = x * width * 8 / positive(scale.width8, 64) + scale.first_column * width;
  const std::int32_t cy = y * height * 16 / positive(scale.height16, 256) + scale.first_row * height;
  return {static_cast<std::int16_t>(cx), static_cast<std::int16_t>(cy)};
}

// Undoes the scaling but keeps the scroll: 120 from the example above gives 120 * 80 / 64 = 150.
std::int32_t window_scale_x(std::int16_t content_x, const ClickScale& scale) {
  return content_x * positive(scale.width8, 64) / (positive(scale.cell_width, 8) * 8);
}

CellPoint cell_of(ContentPoint point, const ClickScale& scale) {
  return {static_cast<std::int16_t>(floor_div(point.y, positive(scale.cell_height, 1))),
          static_cast<std::int16_t>(floor_div(point.x, positive(scale.cell_width, 1)))};
}

std::size_t char_under(std::int32_t target, std::span<const std::int32_t> prefix_extents) {
  if (prefix_extents.empty()) return 0;
  // The last extent is not tested, as it is the answer anyway. Extents 8, 16, 24 with target 8
  // give 1, since an equal extent does not pass the target.
  for (std::size_t k = 1; k < prefix_extents.size(); ++k) {
    if (prefix_extents[k - 1] > target) return k - 1;
  }
  return prefix_extents.size() - 1;
}

// A remainder of 90 and a delta of 60 make one step and leave 30; a following -50 drops the 30,
// makes no step and leaves -50.
int wheel_steps(std::int16_t& remainder, std::int16_t delta) {
  if ((remainder < 0 && delta > 0) || (remainder > 0 && delta < 0)) remainder = 0;
  std::int32_t total = remainder + delta;
  const int steps = total / kWheelStep;
  total -= steps * kWheelStep;
  remainder = static_cast<std::int16_t>(total);
  return steps;
}

// Edit menus win when both modes are asked for.
char right_click_mode(std::int16_t charset_mode, std::int16_t option_cus) {
  if ((charset_mode & kIbmEditMenus) != 0 || (option_cus & kCusEditMenus) != 0) return 'y';
  if ((option_cus & kCusReturn) != 0) return 'r';
  return 'n';
}

char conversation_right_click_mode(char mode, std::uint8_t click_ends) {
  if (mode != 'r') return mode;
  return click_ends == 'r' || click_ends == 'o' ? 'n' : 'y';
}

// Skips blanks and dash-letter options, of which only w, in either case, has an effect: "-x -W
// notes.txt " gives wait and "notes.txt". The document is a view into text, which must outlive it.
ShellDocument shell_document_of(std::string_view text) {
  ShellDocument found;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '-' && i + 1 < text.size() && std::isalpha(static_cast<unsigned char>(text[i + 1])) != 0) {
      if (std::tolower(static_cast<unsigned char>(text[i + 1])) == 'w') found.wait = true;
      i += 2;
      continue;
    }
    if (c > ' ') break;
    ++i;
  }
  // Trailing blanks go too; stopping at i leaves an empty document when nothing follows the
  // options.
  std::size_t end = text.size();
  while (end > i && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  found.document = text.substr(i, end - i);
  return found;
}

}  // namespace wdx
