// The end of the program that the runtime's fatal paths take: on Windows the windows are
// closed, the runtime is terminated and the process ends with "Your application will now be
// closed". The native build keeps the end on standard error (user_alerts.h).
#pragma once

namespace wdx {

void install_program_end();

}  // namespace wdx
