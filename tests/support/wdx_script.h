// A small script of function-code calls for child processes: each command runs one call
// through wdx.dll and prints its result, so a test can check a whole run from its output.
//   call:<code>              a parameter block with no areas
//   name:<code>:<name>       a name block
//   prefix:<ABC>             set-product-prefix
//   config:<text>            set-configuration (~t tab, ~r carriage return, ~n line feed)
//   get:<area>:<room>        get-configuration-value into an area of <room> bytes
//   trace:<text>             write-trace (escapes as for config)
//   watch:yes|no|ok          answer every message box with that button, printing each
//   styles                   whether this thread has visual styles activated
#pragma once

#include <string>
#include <vector>

namespace wdx::test {

int run_wdx_script(const std::vector<std::string>& commands);

}  // namespace wdx::test
