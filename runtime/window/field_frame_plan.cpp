/*
 * Works out how the frame of a field is drawn and returns it as a FramePlan, a rectangle plus an
 * ordered list of steps; nothing is painted here. plan_field_frame settles the style letter, then
 * the rectangle, then appends an outline or a plain fill and last the edges. Pen and brush steps
 * set the ink for the shapes after them, so the order of the list matters. The helpers for
 * captions, the focus frame and panels return rectangles alone, and no state is kept between
 * calls.
 */
#include "runtime/window/field_frame_plan.h"

#include <cstring>

namespace wdx {

namespace {

using Step = FrameStep;
using Ink = FrameInk;

Ink colour_ink(std::uint8_t colour, char side) { return Ink{Ink::Kind::colour, colour, side}; }
constexpr Ink kHollow{Ink::Kind::hollow, 0, 'b'};
constexpr Ink kThemeFrame{Ink::Kind::theme_frame, 0, 'f'};

// strchr also finds the terminating zero, so without the first test style 0 would count as a
// member of every list.
bool one_of(std::uint8_t style, const char* letters) {
  return style != 0 && std::strchr(letters, style) != nullptr;
}

// The style drawn: at 3D level 2 the half-cell outline 'R' and the list style 'l' become the
// sunken 'P', and 'Q' the engraved box.
std::uint8_t style_at_level(std::uint8_t style, int three_d_level) {
  if (three_d_level != 2) return style;
  if (style == 'R' || style == 'l') return 'P';
  if (style == 'Q') return 'd';
  return style;
}

// A height of 0 by the letter the item carries.
std::int32_t default_height_tenths(std::uint8_t style, const FrameRequest& request) {
  // The fallback also keeps the divisions below from dividing by zero. A cell height of 16 gives
  // 10, 15 and 12 tenths of a row; 20 gives 8, 12 and 9, the remainder being dropped.
  const std::int32_t cell_height = request.cell_height > 0 ? request.cell_height : 16;
  if (one_of(style, "3t")) return 160 / cell_height;
  if (one_of(style, "lLF")) return 240 / cell_height;
  if (one_of(style, "ST") && request.control.kind == 'e') return 192 / cell_height;
  return 0;
}

// dx and dy move the top left corner and ew and eh are added to the size, so growing by one pixel
// on both sides takes -1 and 2.
struct Offsets {
  std::int32_t dx = 0, dy = 0, ew = 0, eh = 0;
};

Offsets control_offsets(std::uint8_t style, const FrameRequest& request) {
  Offsets offsets;
  const std::uint8_t kind = request.control.kind;
  if (kind == 'e') {
    offsets.dx = -2;
    offsets.dy = style == 'T' ? -2 : -3;
  } else if (kind == 'l') {
    offsets.dx = -2;
    offsets.dy = -2;
    if (style == 'T') {
      offsets.dy = -1;
      if (request.combo_height != 0) offsets.dx = -1;
    }
  }
  return offsets;
}

Offsets frame_offsets(std::uint8_t style, const FrameRequest& request, const CellConversionSlots& slots) {
  if (one_of(style, "ST")) return control_offsets(style, request);
  if (style == 'f') return {-1, -1, 2, 2};
  if (style == '3') return {-2, -2, 5, 5};
  if (style == 't') return {-2, -2, 4, 4};
  if (one_of(style, "RQghZP") || is_box_letter(style)) {
    // Half a cell outwards, rounded up for odd cells: widths of 8 and 7 both give -4. Cells of 8
    // by 16 give {-4, -8, 9, 17}.
    const std::int32_t cw = slots.columns(1), ch = slots.rows(1);
    return {cw / 2 - cw, ch / 2 - ch, cw + 1, ch + 1};
  }
  return {};
}

FrameRect frame_rect(std::uint8_t letter, std::uint8_t style, const FrameRequest& request,
                     const CellConversionSlots& slots) {
  // The default goes by the letter requested, not the style drawn: an 'l' that became 'P' would
  // otherwise get a height of 0.
  const std::int32_t height = request.height != 0 ? request.height : default_height_tenths(letter, request);
  FrameRect rect;
  rect.top = slots.rows(request.row - request.first_row);
  rect.left = slots.columns(request.column - request.first_column);
  std::int32_t width_px = slots.tenth_columns(request.width);
  std::int32_t height_px = slots.tenth_rows(height);
  const Offsets offsets = frame_offsets(style, request, slots);
  // The control's own size replaces the cell size. An 'e' control 100 wide gives 104, which with
  // dx -2 adds 2 pixels on either side.
  if (one_of(style, "ST") && request.control.kind != 0) {
    const std::int32_t grow = one_of(request.control.kind, "el") ? 6 : 0;
    width_px = request.control.width - 2 + grow;
    height_px = request.control.height - 2 + grow;
  }
  rect.left += offsets.dx;
  rect.top += offsets.dy;
  rect.right = rect.left + width_px + offsets.ew;
  rect.bottom = rect.top + height_px + offsets.eh;
  if (request.combo_height != 0) {
    if (one_of(style, "lLF")) rect.bottom = rect.top + request.combo_height;
    if (style == 't' || (style == 'T' && request.height == 0)) rect.bottom = rect.top + request.combo_height + 2;
  }
  // Only an 'R' that 3D level 2 turned into 'P' stretches to the given edges; a negative reach
  // leaves that side as computed.
  if (style == 'P' && letter == 'R') {
    if (request.reach_right >= 0) rect.right = request.reach_right;
    if (request.reach_bottom >= 0) rect.bottom = request.reach_bottom;
  }
  return rect;
}

Step step_of(Step::Kind kind) {
  Step step;
  step.kind = kind;
  return step;
}

Step ink_step(Step::Kind kind, const Ink& ink) {
  Step step = step_of(kind);
  step.ink = ink;
  return step;
}
Step pen_step(const Ink& ink) { return ink_step(Step::Kind::pen, ink); }
Step brush_step(const Ink& ink) { return ink_step(Step::Kind::brush, ink); }

Step polyline(FramePoint a, FramePoint b, FramePoint c) {
  Step step = step_of(Step::Kind::polyline);
  step.points[0] = a;
  step.points[1] = b;
  step.points[2] = c;
  return step;
}

// The same three corners moved by their own offsets: the inner line of a double edge.
Step moved(const Step& line, const FramePoint (&by)[3]) {
  return polyline({line.points[0].x + by[0].x, line.points[0].y + by[0].y},
                  {line.points[1].x + by[1].x, line.points[1].y + by[1].y},
                  {line.points[2].x + by[2].x, line.points[2].y + by[2].y});
}

bool draws_outline(std::uint8_t style) {
  return style != 0 && !one_of(style, "tTPbBcC");
}

Ink outline_pen(std::uint8_t style, std::uint8_t colour) {
  const std::uint8_t kind = box_kind(style);
  if (kind == 'D' || style == 'E') return colour_ink(9, 'b');
  if (style == 'e') return colour_ink(9, 'f');
  if (one_of(style, "LaAg") && colour != 0) return colour_ink(colour, 'f');
  if (one_of(style, "fFhZ")) return kThemeFrame;
  return colour_ink(4, 'f');
}

// A cell width of 8 gives 100 / 8 = 12 tenths of a column, a width of 10 exactly one column. The
// fallback avoids a division by zero.
std::int32_t round_corner(const CellConversionSlots& slots, const FrameRequest& request) {
  const std::int32_t cell_width = request.cell_width > 0 ? request.cell_width : 8;
  return slots.tenth_columns(100 / cell_width);
}

void plan_outline(std::uint8_t style, const FrameRequest& request, const CellConversionSlots& slots,
                  FramePlan& plan) {
  FrameRect& r = plan.rect;
  const std::uint8_t colour = request.colour;
  Ink brush = colour == 0 || style == 'L' ? kHollow : colour_ink(colour, 'b');
  Ink pen = outline_pen(style, colour);
  const std::uint8_t kind = box_kind(style);
  // r refers to plan.rect and this pixel is not given back: plan_edges later draws the outer line
  // of these boxes at r.right and r.bottom themselves.
  if (kind == 'D' || kind == 'E') {
    r.right -= 1;
    r.bottom -= 1;
  }
  const bool shadowed = style == 'D' || style == 'E';
  if (shadowed) {
    plan.steps.push_back(pen_step(style == 'D' ? colour_ink(4, 'f') : colour_ink(9, 'f')));
    plan.steps.push_back(polyline({r.left, r.bottom - 1}, {r.left, r.top}, {r.right, r.top}));
    plan.steps.push_back(polyline({r.left + 2, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, r.top + 1}));
    pen = colour_ink(9, 'b');
    // Moves the rectangle off the top left line just planned, which it would otherwise cover;
    // undone at the end because plan_edges counts from the full corner.
    r.left += 1;
    r.top += 1;
  }
  const bool rounded = style == 'g' || style == 'h';
  const std::int32_t corner = rounded ? round_corner(slots, request) : 0;
  if (colour != 0 && request.gradient) {
    Step fill = step_of(Step::Kind::gradient);
    fill.rect = r;
    fill.colour = colour;
    fill.corner = style == 'g' ? corner : 0;
    plan.steps.push_back(fill);
    // The gradient comes before the shape, so a filled brush would paint over it.
    brush = kHollow;
  }
  plan.steps.push_back(pen_step(pen));
  plan.steps.push_back(brush_step(brush));
  Step shape = step_of(rounded ? Step::Kind::round_rect : Step::Kind::rectangle);
  shape.rect = r;
  shape.corner = corner;
  plan.steps.push_back(shape);
  if (shadowed) {
    r.left -= 1;
    r.top -= 1;
  }
}

void plan_fill(std::uint8_t style, const FrameRequest& request, FramePlan& plan) {
  if (request.colour == 0) return;
  FrameRect r = plan.rect;
  // Leaves one pixel on all sides for the edges: 10 to 50 becomes 11 to 49. r is a copy, so
  // plan_edges still gets the full rectangle.
  if (style != 0) r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  Step fill = step_of(request.gradient ? Step::Kind::gradient : Step::Kind::fill);
  fill.rect = r;
  fill.colour = request.colour;
  plan.steps.push_back(fill);
}

bool draws_edges(std::uint8_t style) {
  return one_of(style, "3StTP") || (is_box_letter(style) && style != 'a');
}

// Ink of the top left line. 'B' and 'C' take the same two inks in opposite order here and in
// second_edge_pen, which reverses their relief.
Ink first_edge_pen(std::uint8_t style, std::uint8_t colour) {
  const std::uint8_t kind = box_kind(style);
  if (style == '3') return colour_ink(5, 'b');
  if (style == 'P') return colour_ink(9, 'b');
  if (kind == 'B' || kind == 'D') return colour_ink(9, 'f');
  if (style == 'A' && colour != 0) return colour_ink(colour, 'f');
  if (one_of(style, "tTAE")) return colour_ink(4, 'f');
  return colour_ink(9, 'b');
}

Ink second_edge_pen(std::uint8_t style, std::uint8_t colour) {
  const std::uint8_t kind = box_kind(style);
  if (one_of(style, "3tT")) return colour_ink(5, 'f');
  if (style == 'e' || kind == 'B') return colour_ink(9, 'b');
  if (style == 'A' && colour != 0) return colour_ink(colour, 'f');
  if (one_of(style, "EA")) return colour_ink(4, 'f');
  return colour_ink(9, 'f');
}

void plan_edges(std::uint8_t style, const FrameRequest& request, FramePlan& plan) {
  const FrameRect& r = plan.rect;
  const std::uint8_t kind = box_kind(style);
  const bool sunken_pair = kind == 'B' || kind == 'C' || style == 'P';
  const bool double_edge = style == 'B' || style == 'C' || style == 'P';

  plan.steps.push_back(pen_step(first_edge_pen(style, request.colour)));
  Step top_left;
  if (sunken_pair) {
    top_left = polyline({r.left, r.bottom - 2}, {r.left, r.top}, {r.right - 1, r.top});
  } else if (style == 'D' || style == 'E') {
    // Two pixels in, past the outer line and the rectangle that plan_outline placed for 'D' and
    // 'E'; 'd' and 'e' take the branch below.
    top_left = polyline({r.left + 2, r.bottom - 3}, {r.left + 2, r.top + 2}, {r.right - 2, r.top + 2});
  } else {
    const std::int32_t right = one_of(style, "tT") || kind == 'A' ? r.right - 2 : r.right - 1;
    top_left = polyline({r.left + 1, r.bottom - 2}, {r.left + 1, r.top + 1}, {right, r.top + 1});
  }
  plan.steps.push_back(top_left);
  if (double_edge) {
    if (style == 'P') plan.steps.push_back(pen_step(colour_ink(4, 'f')));
    // The inner line lies one pixel in on both arms: in a rectangle 0, 0, 100, 20 the corners
    // (0,18), (0,0), (99,0) of a 'B' become (1,17), (1,1), (98,1). 'B' and 'C' keep the current
    // pen.
    plan.steps.push_back(moved(top_left, {{1, -1}, {1, 1}, {-1, 1}}));
  }

  plan.steps.push_back(pen_step(second_edge_pen(style, request.colour)));
  Step bottom_right;
  if (sunken_pair) {
    bottom_right = polyline({r.left, r.bottom - 1}, {r.right - 1, r.bottom - 1}, {r.right - 1, r.top - 1});
  } else if (kind == 'D' || kind == 'E') {
    // No minus one here, since plan_outline already took a pixel off right and bottom: a box from
    // 0 to 100 has its line at 99.
    bottom_right = polyline({r.left, r.bottom}, {r.right, r.bottom}, {r.right, r.top - 1});
  } else {
    const std::int32_t top = is_box_letter(style) || one_of(style, "tT") ? r.top : r.top + 1;
    bottom_right = polyline({r.left + 1, r.bottom - 2}, {r.right - 2, r.bottom - 2}, {r.right - 2, top});
  }
  plan.steps.push_back(bottom_right);
  if (double_edge) {
    if (style == 'P') plan.steps.push_back(pen_step(colour_ink(8, 'b')));
    plan.steps.push_back(moved(bottom_right, {{1, -1}, {-1, -1}, {-1, 1}}));
  }
}

}  // namespace

bool is_box_letter(std::uint8_t style) { return (style >= 'a' && style <= 'e') || (style >= 'A' && style <= 'E'); }

// Folds case, so 'c' gives 'C'; the 0 for other letters matches no kind, so callers can compare
// without testing first.
std::uint8_t box_kind(std::uint8_t style) {
  if (!is_box_letter(style)) return 0;
  return style >= 'a' ? static_cast<std::uint8_t>(style - 'a' + 'A') : style;
}

std::uint8_t group_frame_letter(std::uint8_t border_type) {
  if (border_type == 'l') return 'Q';
  if (border_type == 'f') return 'Z';
  return border_type;
}

// 'l' has to become 'R' for the reach edges in frame_rect to apply; an 'l' drawn as 'P' ignores
// them.
std::uint8_t repeat_group_frame_letter(std::uint8_t frame_style) { return frame_style == 'l' ? 'R' : frame_style; }

FrameRect group_caption_rect(std::uint8_t letter, std::int32_t row, std::int32_t column, std::int32_t first_row,
                             std::int32_t first_column, std::int32_t cx, std::int32_t cy,
                             const CellConversionSlots& slots) {
  const std::int32_t cw = slots.columns(1), ch = slots.rows(1);
  const std::int32_t x_offset = cw / 2 - cw + 8;
  std::int32_t y_offset = -cy - 1;
  if (letter == 'R') {
    // Centres the caption on the half-cell outline: with ch 16 and cy 14 it runs from -15 to -1,
    // around the line at -8.
    y_offset = ch / 2 - ch - cy / 2;
  } else if (is_box_letter(letter)) {
    y_offset = 0;
  } else if (letter == '3') {
    // The caption's bottom lands at -2, the top of the '3' frame in frame_offsets; the default
    // ends at -1, the top of the 'f' frame.
    y_offset = -cy - 2;
  }
  FrameRect rect;
  rect.left = slots.columns(column - first_column) + x_offset;
  rect.top = slots.rows(row - first_row) + y_offset;
  rect.right = rect.left + cx + 4;
  rect.bottom = rect.top + cy;
  return rect;
}

FrameRect focus_frame_rect(const FrameRequest& field, const CellConversionSlots& slots) {
  const std::int32_t cell_height = field.cell_height > 0 ? field.cell_height : 16;
  // These letters are not the list in default_height_tenths, so a change there does not carry
  // over. Cells 16 high give 15 or 10 tenths of a row.
  const std::int32_t height =
      field.height != 0 ? field.height : (one_of(field.style, "lLaf") ? 240 : 160) / cell_height;
  FrameRect rect;
  rect.left = slots.columns(field.column - field.first_column) - 2;
  rect.top = slots.rows(field.row - field.first_row) - 2;
  rect.right = rect.left + slots.tenth_columns(field.width) + 4;
  rect.bottom = rect.top + slots.tenth_rows(height) + 4;
  return rect;
}

FrameRect panel_pixels_on_window(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height,
                                 std::int32_t cell_width, std::int32_t cell_height, const CellMetrics& cell,
                                 std::int32_t first_row, std::int32_t first_column, const CellConversionSlots& slots) {
  const std::int32_t across = (cell_width > 0 ? cell_width : 8) * 8;
  const std::int32_t down = (cell_height > 0 ? cell_height : 16) * 16;
  // Multiplying first keeps the fraction: 32 with a cell width of 8 and a width8 of 80 gives 2560
  // / 64 = 40, while dividing first would give 32.
  const auto x = [&](std::int32_t value) { return value * cell.width8 / across; };
  const auto y = [&](std::int32_t value) { return value * cell.height16 / down; };
  FrameRect rect;
  rect.left = x(left) - slots.columns(first_column);
  rect.top = y(top) - slots.rows(first_row);
  rect.right = rect.left + x(width) + 1;
  rect.bottom = rect.top + y(height) + 1;
  return rect;
}

FramePlan plan_field_frame(const FrameRequest& request, const CellConversionSlots& slots) {
  FramePlan plan;
  std::uint8_t letter = request.style;
  // With style 0, an erase style invalidates even if a colour is set; a colour without an erase
  // style is a plain fill.
  const bool erasing = letter == 0 && (request.erase_style != 0 || request.colour == 0);
  if (erasing) letter = request.erase_style;
  const std::uint8_t style = style_at_level(letter, request.three_d_level);
  plan.style = style;
  // A combo box draws its own edge.
  if (one_of(style, "ST") && request.control.kind == 'o') return plan;
  plan.rect = frame_rect(letter, style, request, slots);
  if (erasing) {
    plan.invalidate_only = true;
    return plan;
  }
  // Background first, edges last: a later fill would cover them, and plan_edges needs the
  // rectangle as plan_outline left it.
  if (draws_outline(style)) {
    plan_outline(style, request, slots, plan);
  } else {
    plan_fill(style, request, plan);
  }
  if (draws_edges(style)) plan_edges(style, request, plan);
  return plan;
}

}  // namespace wdx
