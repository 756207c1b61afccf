// The caret that marks the insertion point of the field being edited, placed in the current
// panel window from the field's cells and the extent of the text before it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

// Places the caret before character `index` of a text of `length` bytes drawn at a row and
// column of the panel's grid in a field `width` tenths of a column wide. Shape 'n' hides it and
// places nothing; 'b' a block, 'v' a bar, others an underline. 0, or 1 when the caret would
// fall outside the field (it is then not placed).
int place_caret(std::int16_t row, std::int16_t column, std::int16_t index, const char* text, std::size_t length,
                std::int16_t width, char shape);
// The conversation starts without a remembered caret place. 0.
int forget_caret_position();
// How far an aligned text is shifted right to keep the caret in view; non-zero `reset` clears
// it after reading.
std::int16_t get_last_run_width(int reset);

}  // namespace wdx
