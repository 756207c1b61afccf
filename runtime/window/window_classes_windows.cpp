#include <windows.h>
#include <commctrl.h>

#include "runtime/window/message_box_service.h"
#include "runtime/window/panel_window_procedure.h"
#include "runtime/window/system_library.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

// The procedures of the classes whose own procedures come with the child windows.
LRESULT CALLBACK splitter_window_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK splitter_field_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK icon_window_procedure(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK static_window_procedure(HWND, UINT, WPARAM, LPARAM);

namespace {

struct ClassEntry {
  WindowClass kind;
  const char* letters;
  bool with_process_id;
  WNDPROC procedure;
};

// In the order they are registered.
constexpr ClassEntry kClasses[] = {
    {WindowClass::Panel, "WDX", true, panel_window_procedure},
    {WindowClass::Splitter, "SPL", true, splitter_window_procedure},
    {WindowClass::SplitterField, "SPF", false, splitter_field_procedure},
    {WindowClass::Icon, "ICO", true, icon_window_procedure},
    {WindowClass::Static, "STA", true, static_window_procedure},
};

PanelWindowState& state() { return window_layer_state().panel_windows; }

}  // namespace

std::string window_class_name(WindowClass kind) {
  for (const ClassEntry& entry : kClasses) {
    if (entry.kind != kind) continue;
    std::string name = entry.letters;
    if (entry.with_process_id) {
      char digits[9];
      pid_to_hex(digits);
      name += digits;
    }
    return name;
  }
  return {};
}

void* runtime_module_instance() {
  if (state().instance == nullptr) {
    HMODULE module = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&runtime_module_instance), &module);
    state().instance = module != nullptr ? module : GetModuleHandleA(nullptr);
  }
  return state().instance;
}

int register_window_classes() {
  if (state().classes_registered) return 0;
  HINSTANCE instance = static_cast<HINSTANCE>(runtime_module_instance());
  InitCommonControls();
  for (const ClassEntry& entry : kClasses) {
    const std::string name = window_class_name(entry.kind);
    WNDCLASSA window_class{};
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = entry.procedure;
    window_class.hInstance = instance;
    window_class.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.lpszClassName = name.c_str();
    RegisterClassA(&window_class);
  }
  // The 3-D controls library belongs to window systems before version 4 only.
  if (LOBYTE(LOWORD(GetVersion())) < 4) state().system_library = load_system_library("ctl3d32.dll");
  state().classes_registered = true;
  return 1;
}

int unregister_window_classes() {
  if (!state().classes_registered) return 0;
  HINSTANCE instance = static_cast<HINSTANCE>(runtime_module_instance());
  for (const ClassEntry& entry : kClasses) UnregisterClassA(window_class_name(entry.kind).c_str(), instance);
  if (state().system_library != nullptr) FreeLibrary(static_cast<HMODULE>(state().system_library));
  state().system_library = nullptr;
  state().classes_registered = false;
  return 0;
}

}  // namespace wdx
