// The fatal paths of the runtime's memory end the program, as the user sees it: each case
// runs in a child process whose boxes are answered and printed as they appear.
#include <gtest/gtest.h>

#include <string>

#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

// The argument picks the button that answers the box. The two factors multiply to about 2^47
// bytes, a request meant to be refused.
WDX_CHILD_SCENARIO(refused_allocation) {
  MessageBoxWatcher watcher(args.at(0) == "yes" ? IDYES : IDNO, true);
  std::printf("allocating\n");
  // Flushed before the fatal call, because a process that ends abruptly can lose text still held
  // in the stdio buffer.
  std::fflush(stdout);
  alloc_memory(0xFFFFFFFFu, 32767);
  std::printf("returned\n");
  return 0;
}

// The first container starts at 4 bytes, so two growths give 60004. Another 6000 would make 66004,
// more than the 65535 a 16-bit length word can hold.
WDX_CHILD_SCENARIO(object_beyond_64k) {
  MessageBoxWatcher watcher(IDOK, true);
  std::uint8_t* windows = object_area_next(nullptr);
  object_grow(windows, 30000);
  object_grow(windows, 30000);
  std::printf("grown to %u\n", static_cast<unsigned>(get_u16le(windows)));
  std::fflush(stdout);
  object_grow(windows, 6000);
  std::printf("returned\n");
  return 0;
}

// Both answers must lead to the same end: the box appears, "returned" is never printed and the
// exit code is not zero.
TEST(MemoryFatal, ARefusedAllocationAsksAndEndsTheProgramWhateverTheAnswer) {
  for (const char* answer : {"no", "yes"}) {
    ChildOptions options;
    options.args = {answer};
    const ChildResult run = run_child("refused_allocation", options);
    EXPECT_NE(run.output.find("allocating\nbox: malloc failed | Abort?\n"), std::string::npos) << answer << run.output;
    EXPECT_NE(run.output.find("Your application will now be closed"), std::string::npos) << answer << run.output;
    EXPECT_EQ(run.output.find("returned"), std::string::npos) << answer << run.output;
    EXPECT_NE(run.exit_code, 0) << answer;
  }
}

TEST(MemoryFatal, AnObjectThatWouldReach64KEndsTheProgram) {
  const ChildResult run = run_child("object_beyond_64k");
  // Seeing 60004 first shows that only the last growth was fatal.
  EXPECT_NE(run.output.find("grown to 60004"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("box: Fatal memory error | object length will exceed 64k"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Your application will now be closed"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("returned"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace wdx::test
