// The application's file-request callback, asked for a file the runtime needs and cannot open.
#pragma once

namespace wdx {

struct FileRequestHook {
  bool registered = false;
  void* callback = nullptr;
  bool operator==(const FileRequestHook&) const = default;
};

FileRequestHook& file_request_hook();

// Marks the hook registered (also for null) and keeps a non-null callback.
void set_file_request_hook(void* callback);

}  // namespace wdx
