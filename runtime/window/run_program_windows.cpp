#include <windows.h>

#include <string>

#include "runtime/window/panel_window_services.h"

namespace wdx {

bool run_program(const char* command_line) {
  // CreateProcess may write into the command line: it gets a copy of its own.
  std::string line(command_line);
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace wdx
