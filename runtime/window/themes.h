// Visual themes of the window layer.
#pragma once

#include <cstdint>

namespace wdx {

// Themed drawing and theme queries; operation 4 switches visual styles on for the runtime.
// Answers 1 when something was drawn or the answer is yes, else 0.
int theme_services(void* window, void* device_context, int x, int y, int width, int height, int operation,
                   std::intptr_t extra);

}  // namespace wdx
