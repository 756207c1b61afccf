// What the panel model does not offer yet: a grid panel keeps the places its fields were given.
#include "runtime/model/grid_layout.h"

namespace wdx {

int layout_grid() { return 0; }

}  // namespace wdx
