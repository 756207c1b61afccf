// The native build has no window system: every common dialog is answered as cancelled.
#include "runtime/window/common_dialog_requests.h"

namespace wdx {

std::optional<ChosenFont> show_font_dialog(bool) { return std::nullopt; }
std::optional<ChosenColour> show_colour_dialog() { return std::nullopt; }
std::optional<std::string> show_file_dialog(const FileDialogPlan&) { return std::nullopt; }
std::optional<std::string> show_folder_browser(const FileDialogPlan&) { return std::nullopt; }

}  // namespace wdx
