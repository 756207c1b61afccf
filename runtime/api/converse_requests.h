// converse (4) and converse-panel (19): the conversation loop of the current window, the window
// switches and help keys it serves, and the preparation converse-panel makes before it.
#pragma once

#include <cstdint>

namespace wdx {

// 0 when the conversation ended with a key, 1 when there was no panel to converse.
int converse_window(std::uint8_t* block);
int converse_panel_request(std::uint8_t* block);
int converse_loop(std::uint8_t* block);
// 0 to go on conversing, 1 to end the loop.
int handle_help_key(std::uint8_t ending, std::uint8_t* block);

}  // namespace wdx
