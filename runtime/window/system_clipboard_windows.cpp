// The Windows clipboard, as CF_TEXT, opened for the current window.
#include <windows.h>

#include <cstring>

#include "runtime/model/system_clipboard.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_layer_parts.h"

namespace wdx {

namespace {

class WindowsClipboard final : public SystemClipboard {
 public:
  int put_text(const char* text, std::size_t length) override {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, length + 1);
    if (memory == nullptr) return 1;
    auto* bytes = static_cast<char*>(GlobalLock(memory));
    if (bytes == nullptr) {
      GlobalFree(memory);
      return 1;
    }
    if (length != 0) std::memcpy(bytes, text, length);
    bytes[length] = 0;
    GlobalUnlock(memory);
    if (!OpenClipboard(static_cast<HWND>(current_window_handle()))) {
      GlobalFree(memory);
      return 1;
    }
    EmptyClipboard();
    // Once set, the memory belongs to the clipboard.
    if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    CloseClipboard();
    return 0;
  }

  int get_text(char* target, std::size_t capacity, std::size_t& copied) override {
    copied = 0;
    if (!OpenClipboard(static_cast<HWND>(current_window_handle()))) return 1;
    int result = 1;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
      if (const auto* text = static_cast<const char*>(GlobalLock(data))) {
        // The text ends at its NUL or at the end of its memory, whichever comes first.
        const std::size_t size = GlobalSize(data);
        const void* end = std::memchr(text, 0, size);
        const std::size_t length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : size;
        copied = length < capacity ? length : capacity;
        if (copied != 0) std::memcpy(target, text, copied);
        GlobalUnlock(data);
        result = 0;
      }
    }
    CloseClipboard();
    return result;
  }
};

}  // namespace

void install_system_clipboard() {
  static WindowsClipboard clipboard;
  install<SystemClipboard>(clipboard);
}

}  // namespace wdx
