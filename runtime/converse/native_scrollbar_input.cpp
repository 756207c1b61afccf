// Scroll-bar fields: every step that stays in the field moves the value, which the program
// sees in its callback byte and as decimal digits in its data.
#include <algorithm>
#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_events.h"
#include "runtime/converse/entry_field_editor.h"
#include "runtime/converse/native_field_parts.h"
#include "runtime/converse/native_input.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_focus.h"

namespace wdx {

namespace {

namespace ca = converse_action;

constexpr int kLowest = 0, kHighest = 100;
constexpr std::int16_t kValueOccurrence = 1;
// The codes that set the value the control reports (the thumb moved to, and while dragged).
constexpr int kThumbPosition = 104, kThumbTrack = 105;
constexpr char kFieldBar = 'f';

struct Step {
  int code;
  int change;
};
constexpr Step kSteps[] = {
    {ca::kCursorLeft, -1}, {ca::kUp, -1},        {ca::kCursorRight, 1}, {ca::kDown, 1},
    {ca::kPageUp, -10},    {ca::kPageLeft, -10}, {ca::kPageDown, 10},   {ca::kPageRight, 10},
};

int step_of(int code) {
  for (const Step& step : kSteps) {
    if (step.code == code) return step.change;
  }
  return 0;
}

// Right-aligned digits, zero-filled, the lowest ones kept when the data is shorter.
void write_digits(char* data, std::size_t length, int value) {
  for (std::size_t i = length; i-- > 0;) {
    data[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

}  // namespace

int set_scrollbar_value(int action, int value) {
  std::uint8_t* item = make_occurrence_item(occurrence_item::kValueKind, kValueOccurrence);
  const int kept = item != nullptr ? get_i16le(item) : 0;
  int next = kept;
  if (action == kThumbPosition || action == kThumbTrack) {
    next = value;
  } else {
    next = kept + step_of(action);
  }
  next = std::clamp(next, kLowest, kHighest);
  set_scrollbar_position(next, kFieldBar);
  if (item != nullptr) put_i16le(item, static_cast<std::int16_t>(next));
  if (std::uint8_t* callback = field_callback_byte()) *callback = static_cast<std::uint8_t>(next);
  std::size_t length = 0;
  if (char* data = field_data_bytes(length)) write_digits(data, length, next);
  return 0;
}

std::uint16_t input_scrollbar() {
  const NativeField field = native_field();
  focus_current_control();
  bool modified = false;
  std::uint16_t action = 0;
  for (;;) {
    action = read_field_event();
    if ((action & (ca::kFieldClass | ca::kEnds)) != 0) break;
    if (refuses_input(field)) continue;
    set_scrollbar_value(ca::code_of(action), converse_wait_state().event_value);
    modified = true;
  }
  action = apply_field_exit_rule(action, modified);
  refresh_control();
  return action;
}

}  // namespace wdx
