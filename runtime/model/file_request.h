// Asking the application's file-request callback (set by set-file-request-callback) for a file
// that the runtime needs and cannot open. The window layer installs the call at start-up.
#pragma once

#include "runtime/common/installed.h"

namespace wdx {

class FileRequests {
 public:
  virtual ~FileRequests() = default;

  // Calls the stored callback with the file name and the code; its answer (0: the application
  // supplied the file, try again), or -1 when no callback is stored or none can be called.
  virtual int call_file_request_callback(const char* /*name*/, int /*code*/) { return -1; }
};

inline FileRequests& file_requests() { return *installed<FileRequests>(); }

inline int call_file_request_callback(const char* name, int code) {
  return file_requests().call_file_request_callback(name, code);
}

}  // namespace wdx
