// The application's file-request callback (set-file-request-callback), asked for a file the
// runtime needs and cannot open, and the opens and checks that ask it before giving up.
#pragma once

#include <cstddef>

namespace wdx {

// The callback as the application hands it over: called the way applications call the
// runtime's entry (plain C, the platform's one convention), with the file name and a request
// code; its answer is the application's.
using FileRequestCallback = int (*)(const char* name, int code);

struct FileRequestHook {
  bool registered = false;
  void* callback = nullptr;
  bool operator==(const FileRequestHook&) const = default;
};

FileRequestHook& file_request_hook();

// Marks the hook registered (also for null) and keeps a non-null callback.
void set_file_request_hook(void* callback);

// The request codes the callback is called with.
inline constexpr int kSupplyFileRequest = 0;    // the file could not be opened: supply it
inline constexpr int kChildPanelRequest = 112;  // may the named child panel be asked for

// The modes of open_file_with_request_hook besides the open flags (0 and up).
inline constexpr int kCheckFileMode = -1;          // does the file exist (along ?DIR)
inline constexpr int kCheckFileNameMode = -2;      // the same, and the full name into the buffer
inline constexpr int kHookRegisteredMode = -98;    // was set-file-request-callback called
inline constexpr int kChildPanelQueryMode = -99;   // does the callback take child-panel requests

// The stored callback's answer for (name, code); -1 when no callback is stored.
int ask_file_request_callback(const char* name, int code);

// Mode 0 and up: the file opened along ?DIR with those open flags, asking the callback once
// when it cannot be: the slot, or -1. -99: 0 when the callback answers non-zero to request
// 112, else -1. -98: 0 when the hook was registered, else -1. Other negative modes: the check
// of find_file_on_path (mode -2 writes the full name into the name buffer of name_size
// bytes), asking the callback once when the file is not found: 0 found, else -1.
int open_file_with_request_hook(char* name, std::size_t name_size, int mode);

}  // namespace wdx
