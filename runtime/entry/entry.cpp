#include "runtime/entry/entry.h"

#include <cstdint>
#include <new>

#include "runtime/api/dispatcher.h"
#include "runtime/common/parameter_block.h"
#include "runtime/entry/runtime_start.h"

namespace {

// No C++ exception may cross into the caller (a COBOL program); one that escapes a handler
// is answered as "no memory" or "refused" in the caller's block.
int dispatch_guarded(void* code_block, void* parameter_block) {
  std::int16_t result;
  try {
    wdx::install_runtime_layers();
    return wdx::api_dispatch(code_block, parameter_block);
  } catch (const std::bad_alloc&) {
    result = 3;
  } catch (...) {
    result = 1;
  }
  if (parameter_block != nullptr) {
    wdx::parameter_block::ReturnCode::put(static_cast<std::uint8_t*>(parameter_block),
                                          static_cast<std::uint16_t>(result));
  }
  return result;
}

}  // namespace

extern "C" int wdx_entry(void* code_block, void* parameter_block) {
  dispatch_guarded(code_block, parameter_block);
  return 0;
}

extern "C" int wdxd_entry(void* code_block, void* parameter_block) {
  return dispatch_guarded(code_block, parameter_block);
}
