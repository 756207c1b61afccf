/*
 * Builds the function table at compile time from function_codes.def, and refuses to compile unless
 * row n holds code n, which lets the lookup be a plain index.
 */
#include "runtime/api/function_table.h"

namespace wdx {
namespace {

constexpr FunctionCodeEntry kFunctionTable[] = {
#define WDX_FUNCTION(code, id, name, kind, handler) {code, name, BlockKind::kind, &handler},
#include "runtime/common/function_codes.def"
#undef WDX_FUNCTION
};

static_assert(sizeof(kFunctionTable) / sizeof(kFunctionTable[0]) == kFunctionCodeCount,
              "every code 0..149 has exactly one row");

constexpr bool rows_are_in_code_order() {
  for (int i = 0; i < kFunctionCodeCount; ++i) {
    if (kFunctionTable[i].code != i) return false;
  }
  return true;
}
static_assert(rows_are_in_code_order(), "the row of code n is row n");

}  // namespace

// Checks no range: callers must pass 0 to 149.
const FunctionCodeEntry& function_code_entry(int code) { return kFunctionTable[code]; }

}  // namespace wdx
