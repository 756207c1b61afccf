// The window layer's shutdown steps around the window classes, and the closing of every window
// on the fatal path.
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_services.h"

#ifdef _WIN32
#include <windows.h>

#include "runtime/window/message_pump.h"
#include "runtime/window/window_classes.h"
#endif

namespace wdx {

namespace {

// The first window without an owner, selected; null when none is left.
std::uint8_t* first_top_window() {
  std::uint32_t bytes_left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, bytes_left); record != nullptr;
       record = next_window_record(record, bytes_left)) {
    if (window_fixed::Owner::get(record + window_record::kFixedOffset) == 0) return record;
  }
  return nullptr;
}

}  // namespace

void close_all_top_windows() {
  // The pool moves with every close: the walk starts again each time, bounded by the records
  // there were.
  for (std::size_t left = window_record_count(); left > 0; --left) {
    std::uint8_t* record = first_top_window();
    if (record == nullptr) break;
    close_window_tree(window_record_id(record));
  }
}

void release_window_caches() {
  free_picture_cache();
  delete_all_colour_objects();
  // After the windows: a library's controls have gone with their panels.
  unload_custom_control_libraries();
}

void shut_down_registered_window_layer() {
  converse_wait_state().window_to_show = 0;
#ifdef _WIN32
  drain_window_messages();
  PostQuitMessage(0);
  while (pump_one_message(nullptr) != 0) {
  }
#endif
  // The classes cannot go while windows of theirs exist.
  destroy_remaining_windows();
  release_window_caches();
#ifdef _WIN32
  unregister_window_classes();
#endif
}

}  // namespace wdx
