// The runtime's own failure boxes and its fatal exit.
#pragma once

namespace wdx {

// A task-modal warning box. A text and caption that both begin with "$" ask Yes or No
// (the "$" is not shown); Yes ends the program through fatal_exit.
void show_message_box(const char* text, const char* caption);

// Closes the windows, terminates the runtime and ends the process with
// "Your application will now be closed". Every fatal path of the runtime ends here.
[[noreturn]] void fatal_exit();

}  // namespace wdx
