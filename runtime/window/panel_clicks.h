// Where a mouse event on a panel lands, worked out without the window system: the position in
// pixels of the panel's whole content, the cell under it, the character of a text run under
// it, the line steps of wheel turns, the right-click mode and the document of an icon's link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace wdx {

// The window's cell as a click is measured by: whole pixels (words 16 and 17), eighths and
// sixteenths (words 19 and 20) and the first visible column and row.
struct ClickScale {
  std::int16_t cell_width = 8, cell_height = 16;
  std::int32_t width8 = 64, height16 = 256;
  std::int16_t first_column = 0, first_row = 0;
};

struct ContentPoint {
  std::int16_t x = 0, y = 0;
  bool operator==(const ContentPoint&) const = default;
};

// A client point into pixels of the whole content, in the window's whole-pixel cells (kept as
// 16 bits, as the conversation keeps the mouse).
ContentPoint content_point(std::int32_t x, std::int32_t y, const ClickScale& scale);
// A content x back in the window's own cell scale (the scroll position stays in it).
std::int32_t window_scale_x(std::int16_t content_x, const ClickScale& scale);

struct CellPoint {
  std::int16_t row = 0, column = 0;
  bool operator==(const CellPoint&) const = default;
};
// The cell (window grid, panel origin included) a content point lies in; left of or above
// the content counts as the cell before it.
CellPoint cell_of(ContentPoint point, const ClickScale& scale);

// The character under a target x of a run, given the extents of its first 1, 2, ... n
// characters: the first whose extent passes the target, the last one when none does (0 for
// an empty run).
std::size_t char_under(std::int32_t target, std::span<const std::int32_t> prefix_extents);

// A wheel delta added to the remainder kept between messages (one of the other sign is dropped
// first): the line steps it makes, positive up, negative down; the remainder keeps what is
// short of a whole step.
int wheel_steps(std::int16_t& remainder, std::int16_t delta);
inline constexpr std::int16_t kWheelStep = 120;

// The right-click mode of the process from ?IBM and ?CUS: 'y' edit menus, 'r' return, 'n' none.
char right_click_mode(std::int16_t charset_mode, std::int16_t option_cus);
// The mode a conversation sees with its ConverseNames byte 100: 'r' gives way to what the
// conversation asks for.
char conversation_right_click_mode(char mode, std::uint8_t click_ends);

// The link of an icon: its document and whether the opener waits for it ("-w" in front).
struct ShellDocument {
  bool wait = false;
  std::string_view document;
};
ShellDocument shell_document_of(std::string_view text);

}  // namespace wdx
