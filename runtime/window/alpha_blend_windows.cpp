/*
 * Draws a bitmap with per-pixel transparency through an entry point looked up at run time and kept
 * in the shared theme state.
 */
#include <windows.h>

#include "runtime/window/system_library.h"
#include "runtime/window/theme_state.h"
#include "runtime/window/visual_themes.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

using AlphaBlendFn = BOOL(WINAPI*)(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION);

// msimg32's AlphaBlend, looked for once; null when missing.
AlphaBlendFn alpha_blend_entry() {
  ThemeState& state = window_layer_state().themes;
  // The flag is set before the load, so a failed search is not repeated.
  if (!state.blend_library_sought) {
    state.blend_library_sought = true;
    if (HMODULE library = static_cast<HMODULE>(load_system_folder_library("msimg32.dll")); library != nullptr) {
      state.alpha_blend = reinterpret_cast<std::uintptr_t>(GetProcAddress(library, "AlphaBlend"));
    }
  }
  return reinterpret_cast<AlphaBlendFn>(state.alpha_blend);
}

}  // namespace

int alpha_blend(HDC target, int x, int y, int width, int height, HDC source, int source_x, int source_y,
                int source_width, int source_height) {
  if (const AlphaBlendFn blend = alpha_blend_entry(); blend != nullptr) {
    // A constant alpha of 255 leaves the pixels' own alpha in charge; AC_SRC_ALPHA expects colours
    // already multiplied by it.
    const BLENDFUNCTION per_pixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    blend(target, x, y, width, height, source, source_x, source_y, source_width, source_height, per_pixel);
  }
  // The answer is 1 even when nothing was drawn.
  return 1;
}

}  // namespace wdx
