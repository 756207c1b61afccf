// Kept apart from the rest of the support, as the lock interval is: it reaches the window layer.
#include "runtime/window/window_layer_state.h"
#include "tests/support/test_support.h"

namespace wdx::test {

void set_watchdog_minute(unsigned milliseconds) { window_layer_state().watchdog.minute_ms = milliseconds; }

}  // namespace wdx::test
