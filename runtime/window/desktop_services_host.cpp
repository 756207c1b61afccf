// The native build has no desktop: no dialog is made, no icon shown, no document opened, no
// help viewer or program started and no hook library loaded.
#include <cstdint>
#include <cstdio>
#include <string>

#include "runtime/common/request_handlers.h"
#include "runtime/window/desktop_services.h"
#include "runtime/window/find_dialog.h"
#include "runtime/window/help_viewer.h"
#include "runtime/window/tray_icon.h"

namespace wdx {

std::uint64_t create_find_dialog() { return 0; }
void destroy_find_dialog(std::uint64_t) {}
int find_dialog_message(const void*) { return 0; }

void add_tray_icon(const std::string&) {}
void remove_tray_icon(std::uint64_t) {}

std::int16_t handle_shell_open(std::uint8_t*) { return 0; }

std::string help_file_on_disk(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return {};
  std::fclose(file);
  return name;
}
std::uint64_t load_html_help_entry() { return 0; }
void request_help(const HelpCall&, std::uint16_t, std::uint64_t) {}
bool start_help_program(const std::string&) { return false; }

void release_desktop_services() {}

}  // namespace wdx
