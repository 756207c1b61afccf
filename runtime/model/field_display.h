// Field state display: taking a field off the screen and the small redraws of the field that
// is being edited.
#pragma once

namespace wdx {

// Takes the current field off the screen when it is displayed (its control, or its picture
// and painted area). 0.
int hide_field();

}  // namespace wdx
