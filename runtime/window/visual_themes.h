// The visual-theme services the window layer draws with: themed toolbar-button backgrounds and
// check-box and radio-button glyphs, the theme's edit border colour, a window's theme switched
// off, the visual styles activated for the runtime and whether themes are active; and the
// blending of pictures with their own alpha.
#pragma once

#include <windows.h>

#include <cstdint>

namespace wdx {

// One operation by its number (theme_operations.h) in the rectangle (x, y, width, height):
// 1 when something was drawn or the answer is yes, else 0. `extra` is the colour that the
// border colour is written to (operation 2) or, for a glyph, non-zero for checked.
int theme_services(HWND window, HDC dc, int x, int y, int width, int height, int operation, std::intptr_t extra);

// Activates the visual styles of the manifest resource in a module file for this thread;
// whether they are active (once activated they stay).
bool activate_visual_styles(const char* module_path, const char* resource_name);

// The source's pixels, premultiplied by their own alpha, over the target: answers 1 (nothing
// is drawn when the blending library is missing).
int alpha_blend(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height);

void install_visual_styles();

}  // namespace wdx
