// The common dialogs of choose-font (61), choose-colour (62) and file-dialog (63): what a
// request block asks of its dialog, and what the dialog's answer writes back into the block.
// The dialogs themselves are the window system's (common_dialogs_windows.cpp); the native
// build answers every dialog as cancelled (common_dialogs_host.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace wdx {

// The file-dialog block: a ParameterBlock whose character byte 0 is the mode letter and byte 1
// the option bits; the variable area is the name buffer, of capacity K = list word 4.
namespace file_dialog_request {
inline constexpr std::size_t kModeByte = 0;
inline constexpr std::size_t kOptionsByte = 1;
inline constexpr std::size_t kCapacityWord = 4;
inline constexpr std::uint8_t kShortPath = 0x01;
inline constexpr std::uint8_t kKeepDirectory = 0x02;
inline constexpr std::uint8_t kInitialName = 0x04;
inline constexpr std::uint8_t kMultiple = 0x08;
inline constexpr std::uint8_t kDotPattern = 0x10;
}  // namespace file_dialog_request

enum class FileDialogKind { folder, open, save };

struct FileDialogPlan {
  FileDialogKind kind = FileDialogKind::open;
  std::uint8_t options = 0;
  std::size_t capacity = 0;          // K, never past the variable area
  std::optional<std::string> title;  // none: the window system's own
  std::string filter;                // NUL-separated pairs ended by a second NUL; empty: none
  std::string initial_name;          // the open and save dialogs
  std::string initial_folder;        // the folder browser, with option 0x04
  bool operator==(const FileDialogPlan&) const = default;
};

// Reads a file-dialog block; every read stays inside the lengths the block gives.
FileDialogPlan plan_file_dialog(std::uint8_t* block);

// The dialog's answer into the K bytes: a name blank-filled, a multiple selection (its
// NUL-separated list up to the double NUL) NUL-filled; an answer that does not fit, and a
// cancel, leave the K bytes 0.
void store_file_dialog_answer(std::uint8_t* block, const FileDialogPlan& plan, const std::optional<std::string>& answer);

// What the font block (a FontItem put block) asks: only scripts of its character set when the
// character-set byte is 0.
bool font_request_scripts_only(std::uint8_t* block);

struct ChosenFont {
  std::int16_t average_width = 0;
  std::int16_t height = 0;
  std::int16_t point_tenths = 0;
  bool fixed_pitch = false;
  bool bold = false;
  bool italic = false;
  bool strike_out = false;
  bool underline = false;
  std::uint8_t character_set = 0;
  std::string face;
  bool operator==(const ChosenFont&) const = default;
};

// Writes a chosen font into the font block's sections, each only as far as the section reaches.
void store_chosen_font(std::uint8_t* block, const ChosenFont& font);

struct ChosenColour {
  std::uint8_t red = 0, green = 0, blue = 0;
};

// Writes a chosen colour into the first half of the colour block's colour entry whose kind is
// '?'; answers whether one was there.
bool store_chosen_colour(std::uint8_t* block, ChosenColour colour);

// The dialogs. Each runs under the time-out watchdog; none answers a dialog cancelled.
std::optional<ChosenFont> show_font_dialog(bool scripts_only);
std::optional<ChosenColour> show_colour_dialog();
// The chosen name (with option 0x08 its list up to and with the double NUL).
std::optional<std::string> show_file_dialog(const FileDialogPlan& plan);
std::optional<std::string> show_folder_browser(const FileDialogPlan& plan);

}  // namespace wdx
