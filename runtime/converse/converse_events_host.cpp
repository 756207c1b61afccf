// Without windows the conversation takes the keys queued by send-keys and then times out.
#include "runtime/converse/converse_events.h"

#include "runtime/window/converse_wait_state.h"
#include "runtime/window/key_buffer.h"
#include "runtime/window/wait_mode.h"

namespace wdx {

std::int16_t read_converse_event() {
  ConverseWaitState& cells = converse_wait_state();
  take_buffered_key();
  if (!wait_has_event(cells)) return converse_key::kTimeOut;
  return take_wait_result(cells);
}

int place_converse_caret(std::int16_t, std::int16_t, std::int16_t, const char*, std::size_t, std::int16_t, char) {
  return 0;
}

void forget_converse_caret() {}

}  // namespace wdx
