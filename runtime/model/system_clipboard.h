// The window system's clipboard as the model reaches it: text in and out. The window layer
// installs the real one at start-up; without it the clipboard cannot be opened.
//
// The clipboard blocks of set-clipboard, get-clipboard and the field clipboard commands are
// ParameterBlocks: the text is the variable area (its room list word 3), its length list
// word 4.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class SystemClipboard {
 public:
  virtual ~SystemClipboard() = default;
  // Replaces the clipboard's contents by the text. 0, or 1 when it cannot be opened.
  virtual int put_text(const char* /*text*/, std::size_t /*length*/) { return 1; }
  // Copies the clipboard's text (without its NUL) into at most capacity bytes and sets copied.
  // 0, or 1 when it cannot be opened or holds no text (copied is then 0).
  virtual int get_text(char* /*target*/, std::size_t /*capacity*/, std::size_t& copied) {
    copied = 0;
    return 1;
  }
};

inline SystemClipboard& system_clipboard() { return *installed<SystemClipboard>(); }

// The text of a clipboard block onto the clipboard: list word 4 bytes of the variable area,
// never more than the area holds. 0, or 1.
int clipboard_put_text(std::uint8_t* block);
// The clipboard's text into a clipboard block's variable area, at most its length; the count
// goes into list word 4 when the list has it. The rest of the area is left as it was. 0, or 1.
int clipboard_get_text(std::uint8_t* block);

}  // namespace wdx
