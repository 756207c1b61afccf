/*
 * Routes file opens and checks through the application's callback, so a missing file can be
 * supplied before the caller is told it failed. One hook record in the window layer state serves
 * the registration, the queries and the retry. open_file_with_request_hook picks the path by its
 * mode, and install_file_requests offers the same callback to other layers through the
 * FileRequests interface.
 */
#include "runtime/window/file_request_hook.h"

#include "runtime/model/file_request.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

FileRequestHook& file_request_hook() { return window_layer_state().file_request; }

void set_file_request_hook(void* callback) {
  FileRequestHook& hook = file_request_hook();
  hook.registered = true;
  // Null keeps an earlier callback. If null is all that was ever passed, mode -98 answers 0 while
  // ask_file_request_callback still answers -1.
  if (callback != nullptr) hook.callback = callback;
}

int ask_file_request_callback(const char* name, int code) {
  const FileRequestHook& hook = file_request_hook();
  if (hook.callback == nullptr) return -1;
  const auto callback = reinterpret_cast<FileRequestCallback>(hook.callback);
  return callback(name, code);
}

namespace {

bool has_callback() { return file_request_hook().callback != nullptr; }

// Tried once, and once more after the application was asked to supply the file.
template <typename Attempt>
int with_one_request(const char* name, Attempt attempt) {
  int answer = attempt();
  if (answer < 0 && has_callback()) {
    // The callback's answer is not looked at; the second attempt alone decides, and it is the
    // last.
    ask_file_request_callback(name, kSupplyFileRequest);
    answer = attempt();
  }
  return answer;
}

}  // namespace

int open_file_with_request_hook(char* name, std::size_t name_size, int mode) {
  if (name == nullptr) return -1;
  if (mode >= 0) return with_one_request(name, [&] { return open_file_searched(name, mode); });
  if (mode == kChildPanelQueryMode) {
    // has_callback must come first: without a callback the ask answers -1, which is non-zero and
    // would count as consent.
    return has_callback() && ask_file_request_callback(name, kChildPanelRequest) != 0 ? 0 : -1;
  }
  if (mode == kHookRegisteredMode) return file_request_hook().registered ? 0 : -1;
  // Any non-zero search result becomes -1, because with_one_request asks the callback only for
  // answers below 0.
  return with_one_request(name, [&] { return find_file_on_path(name, name_size, mode) == 0 ? 0 : -1; });
}

namespace {

// What the layers below ask of the callback (the fonts library of the fonts-and-colours store).
class HookFileRequests final : public FileRequests {
 public:
  int call_file_request_callback(const char* name, int code) override { return ask_file_request_callback(name, code); }
};

}  // namespace

void install_file_requests() {
  static HookFileRequests requests;
  install<FileRequests>(requests);
}

}  // namespace wdx
