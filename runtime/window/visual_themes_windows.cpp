/*
 * Carries out a numbered theme operation by passing it to the theme library or by activating the
 * visual styles. theme_services turns the number into a ThemeOperation and the position and size
 * into a rectangle, then switches on the operation. Drawing and colour requests open a theme for
 * that one call and close it again. The activation context and the themes-active answer outlive
 * the call in the shared ThemeState.
 */
#include "runtime/window/visual_themes.h"

#include <string>

#include "runtime/config/visual_styles.h"
#include "runtime/window/theme_library.h"
#include "runtime/window/theme_operations.h"
#include "runtime/window/theme_state.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

// The manifest the runtime's module carries for its visual styles.
constexpr char kStylesManifest[] = "vk3manif";

ThemeState& state() { return window_layer_state().themes; }

// Draws one part of a theme class; a theme that cannot be opened draws nothing.
int draw_themed_part(HWND window, HDC dc, const RECT& rect, const ThemedPart& part) {
  ThemeLibrary& library = theme_library();
  void* theme = library.open_theme(window, part.theme_class);
  if (theme == nullptr) return 0;
  const bool drawn = library.draw_background(theme, dc, part.part, part.state, rect);
  // The result is held in `drawn` so that the theme is closed before returning, whether or not the
  // drawing succeeded.
  library.close_theme(theme);
  return drawn ? 1 : 0;
}

// `colour_out` is the address of a COLORREF carried as an integer. The caller's colour stays as it
// was when the theme does not open or has no such colour, so a default set beforehand survives.
void write_edit_border_colour(HWND window, std::intptr_t colour_out) {
  ThemeLibrary& library = theme_library();
  void* theme = library.open_theme(window, kEditThemeClass);
  if (theme == nullptr) return;
  COLORREF colour = 0;
  if (library.theme_colour(theme, kEditTextPart, kEditNormalState, kBorderColourProperty, colour) &&
      colour_out != 0) {
    *reinterpret_cast<COLORREF*>(colour_out) = colour;
  }
  library.close_theme(theme);
}

// Asked of the window system once for the process.
int themes_active_answer() {
  char& answer = state().themes_active;
  // 0 means not asked yet. A no is stored as 'n' rather than 0, so it is remembered just like a
  // yes.
  if (answer == 0) answer = theme_library().themes_active() ? 'y' : 'n';
  return answer == 'y' ? 1 : 0;
}

std::string runtime_module_path() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(static_cast<HMODULE>(runtime_module_instance()), path, MAX_PATH);
  // GetModuleFileNameA returns the buffer size when it had to cut the path, so a length of
  // MAX_PATH counts as a failure, like 0, and gives an empty string.
  return length > 0 && length < MAX_PATH ? std::string(path, length) : std::string();
}

class WindowsVisualStyles final : public VisualStyles {
 public:
  bool switch_on() override {
    theme_services(nullptr, nullptr, 0, 0, 0, 0, 4, 0);
    // theme_services answers 0 for the activation whether it worked or not, so success is read
    // from the stored context.
    return state().activation_context != 0;
  }
};

}  // namespace

int theme_services(HWND window, HDC dc, int x, int y, int width, int height, int operation, std::intptr_t extra) {
  const ThemeOperation what = theme_operation(operation);
  // RECT holds edges, not sizes: x 10 with width 20 gives left 10 and right 30.
  const RECT rect{x, y, x + width, y + height};
  switch (what) {
    case ThemeOperation::toolbar_hot:
    case ThemeOperation::toolbar_pressed:
    case ThemeOperation::radio_glyph:
    case ThemeOperation::check_glyph: return draw_themed_part(window, dc, rect, themed_part(what, extra));
    case ThemeOperation::edit_border_colour: write_edit_border_colour(window, extra); return 0;
    case ThemeOperation::theme_off: theme_library().switch_window_theme_off(window); return 0;
    case ThemeOperation::visual_styles: {
      const std::string module = runtime_module_path();
      if (!module.empty()) activate_visual_styles(module.c_str(), kStylesManifest);
      return 0;
    }
    case ThemeOperation::themes_active: return themes_active_answer();
    case ThemeOperation::none: return 0;
  }
  return 0;
}

bool activate_visual_styles(const char* module_path, const char* resource_name) {
  ThemeState& themes = state();
  if (themes.activation_context != 0) return true;
  ACTCTXA context{};
  context.cbSize = sizeof context;
  context.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
  context.lpSource = module_path;
  context.lpResourceName = resource_name;
  HANDLE created = CreateActCtxA(&context);
  // CreateActCtxA reports failure with INVALID_HANDLE_VALUE, not null, so a null test would miss
  // it.
  if (created == INVALID_HANDLE_VALUE) return false;
  ULONG_PTR cookie = 0;
  if (!ActivateActCtx(created, &cookie)) {
    // The context is released and nothing is stored, so a later call starts afresh.
    ReleaseActCtx(created);
    return false;
  }
  // Stored only after both steps succeeded, because a non-zero context makes later calls return
  // true at once.
  themes.activation_context = reinterpret_cast<std::uintptr_t>(created);
  themes.activation_cookie = cookie;
  return true;
}

void install_visual_styles() {
  static WindowsVisualStyles styles;
  install<VisualStyles>(styles);
  install_theme_library();
}

}  // namespace wdx
