// The runtime's entry: (function-code block, parameter block). Exported from wdx.dll as
// wdx, WDX, _wdx, _WDX (always 0; the result is in the block) and wdxd (the result); the
// static build links the same two functions directly.
#pragma once

extern "C" {
int wdx_entry(void* code_block, void* parameter_block);
int wdxd_entry(void* code_block, void* parameter_block);
}
