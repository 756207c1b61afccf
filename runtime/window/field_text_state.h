// What the text drawing keeps between calls: the alignment and highlight run that the item
// display sets around one drawing, the shift that keeps the caret of an aligned text in view,
// the extent the measuring pass of rich text collects, the static painting depth that shares
// its cell with the ?RGB digit, and whether the panel window is inside its paint handler.
#pragma once

#include <cstdint>

namespace wdx {

// The alignment word: 0 left, 'r' right, 'c' centred, 'v' centred both ways.
using TextAlignment = std::uint16_t;
inline constexpr TextAlignment kAlignRight = 'r';
inline constexpr TextAlignment kAlignCentre = 'c';
inline constexpr TextAlignment kAlignCentreBoth = 'v';

// The run of a set-cursor request drawn alone in its colour.
struct HighlightRun {
  std::int16_t first = 0;  // the first character, from 0
  std::uint16_t length = 0;
  std::uint8_t colour = 0;
  bool operator==(const HighlightRun&) const = default;
};

struct FieldTextState {
  TextAlignment alignment = 0;
  bool highlighting = false;
  HighlightRun highlight;
  std::int16_t aligned_shift = 0;
  // The measuring pass of rich text and what it found, relative to the rectangle.
  bool measuring = false;
  std::int16_t measured_right = 0;
  std::int16_t measured_bottom = 0;
  // The ?RGB digit (-1 unset) once read, plus 1 while a static item is painted.
  std::int16_t rgb_cell = 0;
  bool rgb_read = false;
  bool in_panel_paint = false;
  bool operator==(const FieldTextState&) const = default;
};

FieldTextState& field_text_state();

// Set by the item display around one drawing.
void set_text_alignment(TextAlignment alignment);
TextAlignment text_alignment();
// Null: no run.
void set_highlight_run(const HighlightRun* run);

// The ?RGB digit (-1 unset), read at the first call, and the static painting depth that
// shares its cell: the direct text path is taken only while the cell is below 2.
std::int16_t option_rgb();
void enter_static_painting();
void leave_static_painting();

// The panel window's paint handler brackets its work: a transparent text drawn outside it only
// invalidates its place.
void set_in_panel_paint(bool painting);

}  // namespace wdx
