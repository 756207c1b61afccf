// The help viewer's contents, asked for by the help item of a menu.
#include "runtime/converse/converse_services.h"
#include "runtime/window/help_viewer.h"

namespace wdx {

int show_help(int mode) { return show_help(mode, nullptr, 0); }

}  // namespace wdx
