#include "runtime/window/event_window.h"

#include <cstdint>
#include <cstring>

#include "runtime/model/converse_state.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/runtime_context_stack.h"

namespace wdx {

namespace {

namespace op = window_options;

constexpr char kFramePrefix[] = "$par";
constexpr std::uint8_t kGeneratedFrame = 0x04;  // options byte 32
constexpr std::size_t kFrameDigits = 5;         // name bytes 5 to 7 hold the child's number
constexpr std::size_t kFrameDigitCount = 3;

// The record whose window has the handle, made current; false (the current window kept) when
// none.
bool select_record_of(std::uint64_t window) {
  if (window == 0) return false;
  std::uint8_t* former = runtime_context().window.record;
  std::uint32_t bytes_left = 0;
  for (std::uint8_t* record = next_window_record(nullptr, bytes_left); record != nullptr;
       record = next_window_record(record, bytes_left)) {
    if (current_record_window() == window) return true;
  }
  select_window_record(former);
  return false;
}

// The child's number in a frame's name, 0 when its digits are not all digits.
std::int16_t child_of_frame(const std::uint8_t* name) {
  std::int16_t id = 0;
  for (std::size_t i = kFrameDigits; i < kFrameDigits + kFrameDigitCount; ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    id = static_cast<std::int16_t>(id * 10 + (name[i] - '0'));
  }
  return id;
}

}  // namespace

int select_event_window() {
  const int child_mode = converse_child_mode();
  if (!select_record_of(converse_wait_state().last_event_window)) return child_mode;
  const std::uint8_t* options = runtime_context().window.options;
  if (child_mode == 0 || options == nullptr) return child_mode;
  const bool frame = std::memcmp(options + op::Name::offset, kFramePrefix, 4) == 0 &&
                     (op::Flags32::get(options) & kGeneratedFrame) != 0;
  if (!frame) return child_mode;
  const std::int16_t child = child_of_frame(options + op::Name::offset);
  if (child == 0) return child_mode;
  const std::int16_t frame_id = current_window_id();
  if (select_window_by_id(child) == 0) {
    converse_state().pending_switch = frame_id;
  } else {
    select_window_by_id(frame_id);
  }
  return child_mode;
}

}  // namespace wdx
