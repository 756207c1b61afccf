/*
 * Serves find-text requests against a single modeless dialog. The dialog handle in the shared
 * state decides what a request does: open, read or close. The dialog edits the state's text buffer
 * directly, so reading is a copy out of that buffer, and notices from the dialog come back as a
 * pending key.
 */
#include "runtime/window/find_dialog.h"

#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/option_cache.h"
#include "runtime/text/codepage.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace find_block {
using Request = LeField<std::int16_t, 0>;
using Room = LeField<std::uint16_t, 2>;
inline constexpr std::size_t kTextOffset = Room::end;
}  // namespace find_block

constexpr std::int16_t kCloseRequest = -1;
constexpr std::int16_t kOemFindText = 16;  // ?IBM bit
constexpr std::uint8_t kFirstConverted = 160;

// The block must have room for its 4 leading bytes plus the length in word 1. With room 10 and the
// text "abc" the caller gets "abc" and seven blanks; longer text is cut, and no terminating zero
// is added.
void read_find_text(std::uint8_t* block) {
  const FindDialogState& state = find_dialog_state();
  const std::size_t room = find_block::Room::get(block);
  std::uint8_t* out = block + find_block::kTextOffset;
  std::memset(out, ' ', room);
  const std::size_t length = strnlen(state.text.data(), state.text.size());
  const std::size_t copied = length < room ? length : room;
  std::memcpy(out, state.text.data(), copied);
  if ((charset_mode() & kOemFindText) == 0) return;
  // Only copied bytes from 160 up are converted, so ASCII text and the blank padding stay as they
  // are.
  for (std::size_t i = 0; i < copied; ++i) {
    if (out[i] >= kFirstConverted) out[i] = ansi_to_oem_char(out[i]);
  }
}

}  // namespace

FindDialogState& find_dialog_state() { return window_layer_state().find_dialog; }

int find_text_dialog(std::uint8_t* block) {
  FindDialogState& state = find_dialog_state();
  const std::int16_t request = find_block::Request::get(block);
  if (state.dialog == 0) {
    // With no dialog open, a negative request does nothing. Opening clears the old text first and
    // leaves the caller's block untouched; text arrives with a later request.
    if (request < 0) return 0;
    state.text.fill(0);
    state.dialog = create_find_dialog();
    return 0;
  }
  if (request == kCloseRequest) {
    destroy_find_dialog(state.dialog);
    state.dialog = 0;
    return 0;
  }
  read_find_text(block);
  return 0;
}

std::int16_t handle_find_text(std::uint8_t* block) { return static_cast<std::int16_t>(find_text_dialog(block)); }

void on_find_notice(bool dialog_ended) {
  // The handle is only forgotten, not destroyed, since the dialog is already ending itself. The
  // key is set in both cases, so a waiting program also learns of the end.
  if (dialog_ended) find_dialog_state().dialog = 0;
  converse_wait_state().key = converse_key::kFindDialog;
}

}  // namespace wdx
