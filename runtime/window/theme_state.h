// What the visual themes keep for the process: the theme and blending libraries once looked
// for, the themes-active answer once asked, and the visual styles once activated. Terminate
// keeps it: the window system's answer does not change and the activation stays in force.
#pragma once

#include <cstdint>

namespace wdx {

struct ThemeState {
  char themes_active = 0;              // 0 not asked yet, 'y' or 'n'
  bool theme_library_sought = false;
  std::uintptr_t theme_library = 0;    // uxtheme's module, 0 when missing
  bool blend_library_sought = false;
  std::uintptr_t alpha_blend = 0;      // msimg32's AlphaBlend, 0 when missing
  std::uintptr_t activation_context = 0;  // the visual styles' context, 0 while not active
  std::uintptr_t activation_cookie = 0;
  bool operator==(const ThemeState&) const = default;
};

}  // namespace wdx
