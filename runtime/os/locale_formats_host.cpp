// The native build has no user locale of its own: the runtime's defaults stand.
#include "runtime/os/locale_formats.h"

namespace wdx {

int locale_date_mask(char*, std::size_t) { return 0; }
int locale_number_format(char&, char&, int& sign_position) {
  sign_position = 0;
  return 1;
}

}  // namespace wdx
