// Asking the application's file-request callback (set by set-file-request-callback) for a file
// that the runtime needs and cannot open.
#pragma once

namespace wdx {

// Calls the stored callback with the file name and the code; its answer (0: the application
// supplied the file, try again), or -1 when no callback is stored.
int call_file_request_callback(const char* name, int code);

}  // namespace wdx
