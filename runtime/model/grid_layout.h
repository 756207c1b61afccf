// The grid layout of a grid panel's fields and statics.
#pragma once

namespace wdx {

// Lays the current grid panel out again. 0.
int layout_grid();

}  // namespace wdx
