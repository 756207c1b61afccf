// Picture fields shown by the converse engine: their pictures loaded when they are first shown
// or their names change, and drawn when the field is brought up to date.
#pragma once

namespace wdx {

// Installs the field conversation that shows picture fields (the model's preload and redraws
// reach it).
void install_picture_field_conversation();

}  // namespace wdx
