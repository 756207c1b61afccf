#include "runtime/entry/program_end.h"

namespace wdx {

// The native build has no windows to close: the default end stands.
void install_program_end() {}

}  // namespace wdx
