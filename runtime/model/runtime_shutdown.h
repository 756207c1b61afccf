// What terminate asks of the model.
#pragma once

namespace wdx {

// Closes the data file of virtual repeat-group rows when one is open.
void close_virtual_row_file();
// Releases the font and colour items and their font handles.
void release_fonts_and_colours();

}  // namespace wdx
