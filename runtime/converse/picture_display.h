// Picture fields shown by the converse engine: their pictures loaded when they are first shown
// or their names change, and drawn when the field is brought up to date.
#pragma once

namespace wdx {

// Draws the current icon field's picture pressed (state 1), released (0) or as it is (-1): a
// plain picture pressed shows its second picture, the part of its value from the item length
// (or 20) on; a bitmap radio button released becomes the marked member of its group and is
// drawn set; a bitmap check box pressed is drawn the other way from its mark; a windowed icon
// is repainted. Custom controls are not drawn. 0.
int show_icon_picture(int state);

// Installs the field conversation that shows picture fields (the model's preload and redraws
// reach it).
void install_picture_field_conversation();

}  // namespace wdx
