// The table of the 150 function codes, made from function_codes.def.
#pragma once

#include <cstdint>

#include "runtime/common/request_handlers.h"

namespace wdx {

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

using FunctionHandler = std::int16_t (*)(std::uint8_t* block);

struct FunctionCodeEntry {
  std::int16_t code;
  const char* name;
  BlockKind kind;
  FunctionHandler handler;
};

// The entry of a code 0..149.
const FunctionCodeEntry& function_code_entry(int code);

}  // namespace wdx
