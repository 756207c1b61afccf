// Picture fields shown by the converse engine: their pictures loaded when they are first shown
// or their names change, and drawn when the field is brought up to date.
#pragma once

namespace wdx {

// Draws the current picture field in the pressed look (state 1), released (0) or as its marks
// have it (-1): a plain picture pressed shows its second picture when its value names one; a
// bitmap check box pressed is drawn the other way round from its mark. Custom controls are not
// drawn. 0.
int show_icon_picture(int state);

// Installs the field conversation that shows picture fields (the model's preload and redraws
// reach it).
void install_picture_field_conversation();

}  // namespace wdx
