// The one-shot mouse request a conversation's names carry (byte 101).
#pragma once

namespace wdx {

// Applies the request of the running converse names and clears it ('o' stays).
void apply_mouse_capture_request();

}  // namespace wdx
