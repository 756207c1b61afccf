// The function codes and the handler of each, made from function_codes.def. Every layer that
// answers function codes defines its handlers against these declarations; the dispatch table
// that names them all is the runtime API's.
#pragma once

#include <cstdint>

namespace wdx {

inline constexpr int kFunctionCodeCount = 150;

enum class FunctionCode : std::int16_t {
#define WDX_FUNCTION(code, id, name, kind, handler) id = code,
#include "runtime/common/function_codes.def"
#undef WDX_FUNCTION
};

// A handler answers a signed 16-bit result; -1 means it has written the block itself.
#define WDX_FUNCTION(code, id, name, kind, handler) std::int16_t handler(std::uint8_t* block);
#include "runtime/common/function_codes.def"
#undef WDX_FUNCTION

}  // namespace wdx
