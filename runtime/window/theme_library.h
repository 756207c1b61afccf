// The window system's theme library as the theme services use it. The window layer installs
// uxtheme, loaded by full path from the system folder on first use; until then, and when it
// is missing, no theme opens and themes count as not active. Tests put a stand-in in place.
#pragma once

#include <windows.h>

#include "runtime/common/installed.h"

namespace wdx {

class ThemeLibrary {
 public:
  virtual ~ThemeLibrary() = default;

  // A theme of the class list for the window, or null when none can be opened.
  virtual void* open_theme(HWND, const wchar_t*) { return nullptr; }
  virtual void close_theme(void*) {}
  // Whether the part was drawn.
  virtual bool draw_background(void*, HDC, int, int, const RECT&) { return false; }
  // Whether the colour property was found (and written).
  virtual bool theme_colour(void*, int, int, int, COLORREF&) { return false; }
  // The window is drawn without a theme from now on.
  virtual void switch_window_theme_off(HWND) {}
  // IsThemeActive and IsAppThemed.
  virtual bool themes_active() { return false; }
};

inline ThemeLibrary& theme_library() { return *installed<ThemeLibrary>(); }

void install_theme_library();

}  // namespace wdx
