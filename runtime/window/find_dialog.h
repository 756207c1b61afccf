// The modeless Find dialog of find-text: at most one, with its 80-byte find buffer. The
// dialog's own request block is kept here as bytes, so the state stays free of Windows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace wdx {

inline constexpr std::size_t kFindTextSize = 80;
inline constexpr std::size_t kFindRequestRoom = 128;

struct FindDialogState {
  std::uint64_t dialog = 0;  // the dialog's window, 0 none open
  std::array<char, kFindTextSize> text{};
  alignas(8) std::array<std::uint8_t, kFindRequestRoom> request{};  // the dialog's FINDREPLACE
  std::uint32_t find_message = 0;  // the registered "commdlg_FindReplace", 0 not yet asked
  bool operator==(const FindDialogState&) const = default;
};

FindDialogState& find_dialog_state();

// find-text (143): word 0 -1 closes an open dialog; any other value reads an open dialog's
// text into the block (word 1 its room), blank padded; 0 or more opens one when none is.
// Answers 0.
int find_text_dialog(std::uint8_t* block);
// The dialog's notice: its end forgets it; either that or "find next" sets the pending key -20.
void on_find_notice(bool dialog_ended);

// The window system's side (find_dialog_windows.cpp): the dialog made with the find buffer,
// owned by the current window's owner (its window, 0 when it could not be made); destroyed.
std::uint64_t create_find_dialog();
void destroy_find_dialog(std::uint64_t dialog);
// Non-zero when the message (a MSG) belonged to the open dialog, which then took it.
int find_dialog_message(const void* message);

}  // namespace wdx
