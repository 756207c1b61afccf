// The main of every test program that links the runtime: it installs the layers as the entry
// does, then runs a child scenario when the command line names one (Windows), else the tests.
#include <gtest/gtest.h>

#include "runtime/entry/runtime_start.h"

#if defined(_WIN32)
#include "tests/support/test_support.h"
#endif

int main(int argc, char** argv) {
  wdx::install_runtime_layers();
#if defined(_WIN32)
  int exit_code = 0;
  if (wdx::test::run_child_scenario_if_asked(argc, argv, exit_code)) return exit_code;
#endif
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
