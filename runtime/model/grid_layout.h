// The grid layout of a grid panel: a header row of caption fields, one row of data fields that
// becomes repeat group 1, and splitters between the columns; and the text offsets of the
// current panel and field records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wdx {

// The settings a grid panel keeps in its text 6.
struct GridSettings {
  std::int16_t row_gap = 2;     // "dh="
  std::int16_t column_gap = 2;  // "dw=", also a splitter's width
  std::int16_t rows = 100;      // "rc="
  bool splitters = true;        // "sz=" not 'n'
  bool header_row = true;       // "hd=" not 'n'
};
GridSettings read_grid_settings(std::string_view text, std::int16_t default_rows);

// The column tables hold this many header fields and as many data fields; fields beyond are
// left where they are.
inline constexpr std::size_t kGridColumnLimit = 100;

// Lays the current grid panel out again. 0.
int layout_grid();

// The current panel's rows and columns (the editor's work panel for a panel shown in it).
std::int16_t current_item_row();
std::int16_t current_item_column();

// Where text n begins in the current panel record's texts, and in the current field's.
std::size_t panel_text_offset(std::size_t n);
std::size_t field_text_offset(std::size_t n);

}  // namespace wdx
