// The table of the 150 function codes, made from function_codes.def.
#pragma once

#include <cstdint>

namespace wdx {

inline constexpr int kFunctionCodeCount = 150;

enum class FunctionCode : std::int16_t {
#define WDX_FUNCTION(code, id, name, kind, handler) id = code,
#include "runtime/api/function_codes.def"
#undef WDX_FUNCTION
};

// How a handler reads the block it is given.
enum class BlockKind : char {
  P = 'P',  // parameter block with a length list
  N = 'N',  // return code and an 8-byte name
  T = 'T',  // return code, u16 text length, text
  Q = 'Q',  // 8 bytes that hold a pointer or handle
  O = 'O',  // as Q, but a null block is allowed and means none
  D = 'D',  // the block's address is the value
  X = 'X',  // the block is not read
  B = 'B',  // a call-batch list
};

// A handler answers a signed 16-bit result; -1 means it has written the block itself.
using FunctionHandler = std::int16_t (*)(std::uint8_t* block);

struct FunctionCodeEntry {
  std::int16_t code;
  const char* name;
  BlockKind kind;
  FunctionHandler handler;
};

// Every handler, declared once; each subsystem defines its own (not-yet-offered ones in its
// pending.cpp).
#define WDX_FUNCTION(code, id, name, kind, handler) std::int16_t handler(std::uint8_t* block);
#include "runtime/api/function_codes.def"
#undef WDX_FUNCTION

// The entry of a code 0..149.
const FunctionCodeEntry& function_code_entry(int code);

}  // namespace wdx
