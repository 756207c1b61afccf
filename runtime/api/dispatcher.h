// The dispatcher behind the exported entry: runs the handler of a function code, stores its
// result into the caller's block, reports failures as the error-report mode asks, and
// traces the call. The internal entry used by the editor, the generator, the converse engine
// and call-batch skips all of that.
#pragma once

#include <cstdint>

#include "runtime/config/dispatch_settings.h"

namespace wdx {

DispatcherState& dispatcher_state();

// The exported entry's work: answers the result (0 where the handler answered -1).
std::int16_t api_dispatch(const void* code_block, void* parameter_block);

// No trace and no error report; stores the result's low byte into byte 0 of the block
// (nothing for -1) and answers the result.
std::int16_t call_api_internal(std::int16_t code, std::uint8_t* block);

void report_api_error(std::int16_t code, std::int16_t result);
// set-file-request-callback: mode 3 becomes 0, modes 0 and 1 stay.
void clear_error_mode_3();
int error_mode_is_all();
// Lets the window layer ask error_mode_is_all.
void install_dispatcher();

}  // namespace wdx
