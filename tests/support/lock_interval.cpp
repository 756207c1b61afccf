// Kept apart from the rest of the support so that programs that do not link the runtime's
// file layer can use the support library.
#include "runtime/panelfile/os_files.h"
#include "tests/support/test_support.h"

namespace wdx::test {

void set_lock_retry_interval(unsigned milliseconds) { file_layer_state().lock_retry_interval_ms = milliseconds; }

}  // namespace wdx::test
