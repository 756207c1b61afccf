/*
 * Reaches the window system's theme functions through pointers looked up by name at run time, so
 * nothing here links to uxtheme directly. Every override asks entry() for its function on each
 * call; entry() tries to load the module once and keeps its handle in the window layer's theme
 * state. A missing function ends as null, false or no action, the same answers the base class
 * gives.
 */
#include <windows.h>

#include "runtime/window/system_library.h"
#include "runtime/window/theme_library.h"
#include "runtime/window/theme_state.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

using OpenThemeDataFn = HANDLE(WINAPI*)(HWND, LPCWSTR);
using CloseThemeDataFn = HRESULT(WINAPI*)(HANDLE);
using DrawThemeBackgroundFn = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
using GetThemeColorFn = HRESULT(WINAPI*)(HANDLE, int, int, int, COLORREF*);
using SetWindowThemeFn = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
using IsThemeActiveFn = BOOL(WINAPI*)();

// An entry of uxtheme, or null when the library or the entry is missing.
template <typename Function>
Function entry(const char* name) {
  ThemeState& state = window_layer_state().themes;
  if (!state.theme_library_sought) {
    // Set before the load, so a failed attempt counts too and is not repeated; the handle then
    // stays 0 and each later lookup returns null at once.
    state.theme_library_sought = true;
    state.theme_library = reinterpret_cast<std::uintptr_t>(load_system_folder_library("uxtheme.dll"));
  }
  if (state.theme_library == 0) return nullptr;
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(state.theme_library), name)));
}

class SystemThemeLibrary final : public ThemeLibrary {
 public:
  void* open_theme(HWND window, const wchar_t* class_list) override {
    const auto open = entry<OpenThemeDataFn>("OpenThemeData");
    return open != nullptr ? open(window, class_list) : nullptr;
  }
  void close_theme(void* theme) override {
    if (const auto close = entry<CloseThemeDataFn>("CloseThemeData"); close != nullptr) close(theme);
  }
  bool draw_background(void* theme, HDC dc, int part, int state, const RECT& rect) override {
    const auto draw = entry<DrawThemeBackgroundFn>("DrawThemeBackground");
    return draw != nullptr && SUCCEEDED(draw(theme, dc, part, state, &rect, nullptr));
  }
  bool theme_colour(void* theme, int part, int state, int property, COLORREF& colour) override {
    const auto get = entry<GetThemeColorFn>("GetThemeColor");
    return get != nullptr && SUCCEEDED(get(theme, part, state, property, &colour));
  }
  void switch_window_theme_off(HWND window) override {
    const auto set = entry<SetWindowThemeFn>("SetWindowTheme");
    if (set == nullptr) return;
    // Some theme libraries refuse the empty list; a blank one names no class either.
    if (FAILED(set(window, L"", L""))) set(window, L" ", L" ");
  }
  bool themes_active() override {
    const auto active = entry<IsThemeActiveFn>("IsThemeActive");
    const auto app_themed = entry<IsThemeActiveFn>("IsAppThemed");
    // Both functions must be found and both must say yes: themes can be active on the desktop
    // while this application is drawn without them.
    return active != nullptr && app_themed != nullptr && active() && app_themed();
  }
};

}  // namespace

void install_theme_library() {
  // Static, so the object outlives this call and a repeated call installs the same one.
  static SystemThemeLibrary library;
  install<ThemeLibrary>(library);
}

}  // namespace wdx
