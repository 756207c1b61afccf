// What terminate lets go of the desktop services: the Find dialog, the notification icon and
// the hook library.
#pragma once

namespace wdx {

void release_desktop_services();

}  // namespace wdx
