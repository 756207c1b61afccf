// The controls registered with the system, listed into the current field's list box: every
// class under the classes root's "CLSID" marked "Control" or "Insertable" that has a program id.
#include <windows.h>

#include <string>

#include "runtime/model/field_record.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/field_control_windows.h"

namespace wdx {

namespace {

constexpr std::size_t kLineMax = 200;

bool has_subkey(HKEY key, const char* name) {
  HKEY sub = nullptr;
  if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) return false;
  RegCloseKey(sub);
  return true;
}

// The default value of a subkey, empty when there is none.
std::string subkey_text(HKEY key, const char* name) {
  char text[MAX_PATH + 1] = {};
  LONG size = sizeof text - 1;
  if (RegQueryValueA(key, name, text, &size) != ERROR_SUCCESS) return {};
  return std::string(text);
}

// The line of one class, empty when it is no registered control.
std::string control_line(HKEY classes, const char* clsid) {
  HKEY key = nullptr;
  if (RegOpenKeyExA(classes, clsid, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
  std::string line;
  if (has_subkey(key, "Control") || has_subkey(key, "Insertable")) {
    const std::string program = subkey_text(key, "ProgID");
    if (!program.empty()) {
      std::string server = subkey_text(key, "InProcServer32");
      if (server.empty()) server = subkey_text(key, "LocalServer32");
      line = (program + " - " + server).substr(0, kLineMax);
    }
  }
  RegCloseKey(key);
  return line;
}

}  // namespace

int list_registered_controls() {
  HWND list = load_current_control();
  if (list == nullptr) return 0;
  HKEY classes = nullptr;
  if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) return 0;
  char name[256];
  for (DWORD index = 0;; ++index) {
    DWORD length = sizeof name;
    const LONG result = RegEnumKeyExA(classes, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result == ERROR_NO_MORE_ITEMS) break;
    if (result != ERROR_SUCCESS) continue;
    const std::string line = control_line(classes, name);
    if (!line.empty()) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
  RegCloseKey(classes);
  return 0;
}

}  // namespace wdx
