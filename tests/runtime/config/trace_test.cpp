// The trace file as a run leaves it.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

// Runs the commands with tracing at the given level in the test's own folder, where the tests then
// read the file. The level is stored after the caller's variables, so it holds even if they name
// WDXDBG too.
ChildResult traced_run(const TempDir& folder, const std::vector<std::string>& commands, const char* level = "2",
                       std::map<std::string, std::string> environment = {}) {
  ChildOptions options;
  options.args = commands;
  options.working_directory = folder.path();
  options.unset_environment = {"WDXCFG", "WDXDIR"};
  options.set_environment = std::move(environment);
  options.set_environment["WDXDBG"] = level;
  return run_child("script", options);
}

std::string environment_value(const char* name) {
  char value[32768] = {};
  // When the buffer is too small the function returns the size needed, not the length copied, so a
  // result not below the buffer size is treated like a missing variable and gives an empty string.
  const DWORD length = GetEnvironmentVariableA(name, value, sizeof value);
  return length > 0 && length < sizeof value ? std::string(value, length) : std::string();
}

TEST(Trace, WritesEachCallAndItsResult) {
  TempDir folder;
  const ChildResult run = traced_run(folder, {"call:87", "call:88"});
  ASSERT_EQ(run.exit_code, 0) << run.output;
  // Function codes are written with three digits and results with two, so call 87 that answers 1
  // becomes "func=087" and "return=01".
  EXPECT_EQ(folder.read("WDXDBG.000"), "func=087\r\nreturn=01\r\nfunc=088\r\nreturn=00\r\n");
}

TEST(Trace, TakesTheFirstFreeNumber) {
  TempDir folder;
  folder.write("WDXDBG.000", "old");
  // Two numbers are taken so that the new trace must go to 002, which shows that the search goes
  // on past the first file it meets.
  folder.write("WDXDBG.001", "old");
  ASSERT_EQ(traced_run(folder, {"call:88"}).exit_code, 0);
  EXPECT_EQ(folder.read("WDXDBG.000"), "old");
  EXPECT_EQ(folder.read("WDXDBG.002"), "func=088\r\nreturn=00\r\n");
}

TEST(Trace, OverwritesTheLastFileWithACaution) {
  TempDir folder;
  // All thousand names from 000 to 999 are taken, so no free number is left and the last file is
  // the one given up.
  for (int n = 0; n <= 999; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "WDXDBG.%03d", n);
    folder.write(name, "old");
  }
  ASSERT_EQ(traced_run(folder, {"call:88"}).exit_code, 0);
  EXPECT_EQ(folder.read("WDXDBG.999"), "Caution: this file overwrote previous VK3DBG.999\r\nfunc=088\r\nreturn=00\r\n");
  EXPECT_EQ(folder.read("WDXDBG.998"), "old");
}

TEST(Trace, TerminateClosesTheFileAndTheNextCallStartsANewOne) {
  TempDir folder;
  ASSERT_EQ(traced_run(folder, {"call:88", "call:16", "call:88"}).exit_code, 0);
  // Code 16 closes the file during its own call, so its func line has no return line behind it.
  // The next call finds 000 taken and opens 001.
  EXPECT_EQ(folder.read("WDXDBG.000"), "func=088\r\nreturn=00\r\nfunc=016\r\n");
  EXPECT_EQ(folder.read("WDXDBG.001"), "func=088\r\nreturn=00\r\n");
}

TEST(Trace, WritesTheCallersTextWithALineEndOnlyWhenItEndsWithOne) {
  TempDir folder;
  ASSERT_EQ(traced_run(folder, {"trace:abc~n", "trace:xyz", "call:88"}).exit_code, 0);
  // After "xyz" nothing is added, so the return line of the same call follows on the same line;
  // "abc" came with a line end and is written with one.
  EXPECT_EQ(folder.read("WDXDBG.000"), "func=135\r\nabc\r\nreturn=00\r\nfunc=135\r\nxyzreturn=00\r\nfunc=088\r\nreturn=00\r\n");
}

TEST(Trace, LevelFourNamesTheModuleAndThePathsTried) {
  TempDir folder;
  ASSERT_EQ(traced_run(folder, {"call:88"}, "4").exit_code, 0);
  const std::string trace = folder.read("WDXDBG.000");
  // At this level the first line names the module, so it is cut off and checked by itself.
  const std::size_t first_line_end = trace.find("\r\n");
  ASSERT_NE(first_line_end, std::string::npos) << trace;
  const std::string module = trace.substr(0, first_line_end);
  EXPECT_NE(module.find("wdx.dll"), std::string::npos) << trace;
  // The configuration file was looked for before the trace began: its candidates are named.
  EXPECT_NE(trace.find("WDXMYOWN.CFG\r\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("WDX.CFG\r\n"), std::string::npos) << trace;
  EXPECT_NE(trace.find("func=088\r\nreturn=00\r\n"), std::string::npos) << trace;
}

TEST(Trace, LevelFourNamesEveryPathTriedAlongALongSearchPath) {
  // A long PATH makes the configuration file's search try well over a hundred places; the
  // trace must still begin with the first of them and end with the last.
  TempDir folder;
  std::string path = environment_value("PATH");
  // The directories are never created: a search that fails in each of them still has to name each
  // path it tried. The machine's own PATH stays in front, so nowhere59 is the last place searched.
  for (int n = 0; n < 60; ++n) path += ";" + folder.path() + "\\nowhere" + std::to_string(n);
  const std::string last_directory = folder.path() + "\\nowhere59";
  ASSERT_EQ(traced_run(folder, {"call:88"}, "4", {{"PATH", path}}).exit_code, 0);
  const std::string trace = folder.read("WDXDBG.000");
  const std::size_t first_line_end = trace.find("\r\n");
  ASSERT_NE(first_line_end, std::string::npos) << trace;
  // The first candidate is the bare file name, and it must stand directly behind the module line,
  // so a trace that lost its earliest entries fails here.
  EXPECT_EQ(trace.substr(first_line_end + 2, std::strlen("WDXMYOWN.CFG\r\n")), "WDXMYOWN.CFG\r\n") << trace;
  EXPECT_NE(trace.find(last_directory + "\\WDXMYOWN.CFG\r\n"), std::string::npos) << trace;
  // The line end in front pins this to the bare name; without it the end of any longer path to
  // WDX.CFG would match as well.
  EXPECT_NE(trace.find("\r\nWDX.CFG\r\n"), std::string::npos) << trace;
  // The last path tried must be followed at once by the first call, which shows that the list is
  // complete at its end and was written before the call.
  EXPECT_NE(trace.find(last_directory + "\\WDX.CFG\r\nfunc=088\r\n"), std::string::npos) << trace;
}

}  // namespace
}  // namespace wdx::test
