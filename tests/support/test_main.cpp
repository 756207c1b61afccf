// The main of every Windows test program: a child scenario when the command line names one,
// the GoogleTest run otherwise.
#include <gtest/gtest.h>

#include "tests/support/test_support.h"

int main(int argc, char** argv) {
  int exit_code = 0;
  if (wdx::test::run_child_scenario_if_asked(argc, argv, exit_code)) return exit_code;
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
