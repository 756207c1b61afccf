// Decisions where the text leaves room:
// - set-mouse-shape answers 0 whatever the shape; -2 and 11 and above answer 1 only to the
//   window layer's own callers.
// - A name longer than a path may be, or empty once its blanks are cut, is not loaded (1).
// - Loading the file loaded last remembers its cursor again, also after the remembered cursor
//   was forgotten (set_mouse_cursor (0)); before, the arrow stayed.
#include "runtime/window/mouse_cursor.h"

#include <array>
#include <cstring>
#include <string>

#include "runtime/common/byte_layout.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

using cursor_system::Standard;

// Cursors 1 to 10.
constexpr std::array kNumbered = {Standard::up_arrow,  Standard::size_nwse, Standard::size_ns, Standard::size_nesw,
                                  Standard::size_we,   Standard::wait,      Standard::size_nwse, Standard::size_ns,
                                  Standard::size_nesw, Standard::size_we};
constexpr std::int16_t kKeepRemembered = -1;
constexpr std::int16_t kAskRemembered = -2;

MouseCursorState& state() { return window_layer_state().mouse_cursor; }

// The cursor of the library's companion file with that extension, 0 when none loads.
std::uint64_t companion_cursor(const char* extension) {
  const std::string name = library_companion_path(extension);
  std::array<char, kMostCursorFileName + 1> searched{};
  if (name.size() >= searched.size()) return 0;
  std::memcpy(searched.data(), name.data(), name.size());
  if (open_file_with_request_hook(searched.data(), searched.size(), kCheckFileNameMode) != 0) return 0;
  searched.back() = 0;
  return cursor_system::load_from_file(searched.data());
}

}  // namespace

int set_mouse_cursor(std::int16_t number) {
  MouseCursorState& cursors = state();
  if (number >= 1 && number <= static_cast<std::int16_t>(kNumbered.size())) {
    cursors.remembered = cursor_system::load_standard(kNumbered[static_cast<std::size_t>(number - 1)]);
    cursor_system::set(cursors.remembered);
    return 0;
  }
  if (number > static_cast<std::int16_t>(kNumbered.size())) return 1;
  if (number == kAskRemembered) return cursors.remembered != 0 ? 1 : 0;
  if (number == kKeepRemembered && cursors.remembered != 0) return 0;
  cursor_system::set(0);
  cursors.remembered = 0;
  return 0;
}

int set_cursor_from_file(const char* name, std::size_t length) {
  if (name == nullptr) return 1;
  if (const void* zero = std::memchr(name, 0, length); zero != nullptr) {
    length = static_cast<std::size_t>(static_cast<const char*>(zero) - name);
  }
  while (length > 0 && name[length - 1] == ' ') --length;
  if (length == 0 || length > kMostCursorFileName) return 1;
  std::array<char, kMostCursorFileName + 1> wanted{};
  std::memcpy(wanted.data(), name, length);

  MouseCursorState& cursors = state();
  if (cursors.file_cursor == 0 || wanted != cursors.file_name) {
    const std::uint64_t loaded = cursor_system::load_from_file(wanted.data());
    if (loaded == 0) return 1;
    cursors.file_name = wanted;
    if (cursors.file_cursor != 0) {
      set_mouse_cursor(0);
      cursor_system::destroy(cursors.file_cursor);
    }
    cursors.file_cursor = loaded;
  }
  cursors.remembered = cursors.file_cursor;
  cursor_system::set(cursors.remembered);
  return 0;
}

std::uint64_t library_picture_cursor() {
  MouseCursorState& cursors = state();
  if (cursors.library_cursor != 0) return cursors.library_cursor;
  if (panel_library_state().companion_base[0] == 0) return cursor_system::load_standard(Standard::up_arrow);
  std::uint64_t loaded = companion_cursor("cur");
  if (loaded == 0) loaded = companion_cursor("ani");
  cursors.library_cursor_from_file = loaded != 0;
  cursors.library_cursor = loaded != 0 ? loaded : cursor_system::load_standard(Standard::up_arrow);
  return cursors.library_cursor;
}

std::uint64_t remembered_mouse_cursor() { return state().remembered; }

void release_mouse_cursors() {
  MouseCursorState& cursors = state();
  if (cursors.file_cursor != 0) {
    if (cursors.remembered == cursors.file_cursor) cursor_system::set(0);
    cursor_system::destroy(cursors.file_cursor);
  }
  if (cursors.library_cursor_from_file) cursor_system::destroy(cursors.library_cursor);
  cursors = MouseCursorState{};
}

// 59 set-mouse-shape: the shape number is the block's first word.
std::int16_t handle_set_mouse_shape(std::uint8_t* block) {
  set_mouse_cursor(get_i16le(block));
  return 0;
}

// 149 load-cursor.
std::int16_t handle_load_cursor(std::uint8_t* block) {
  const char* name = reinterpret_cast<const char*>(block + text_block::kTextOffset);
  return static_cast<std::int16_t>(set_cursor_from_file(name, text_block::TextLength::get(block)));
}

}  // namespace wdx
