// The exported entry of wdx.dll, called as an application calls it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_support.h"
#include "tests/support/wdx_script.h"

namespace wdx::test {
namespace {

// This is the child process side of the tests: run_script starts a child under the name "script",
// and the commands it passes as arguments are run here, one script per process.
WDX_CHILD_SCENARIO(script) { return run_wdx_script(args); }

// These variables are removed from the child's environment, so that settings on the machine
// running the tests cannot change a result. A test that needs one passes it through
// set_environment. WDXDBG and QMTDBG appear in both places, and for them the value set must win
// over the removal.
const std::vector<std::string> kOptionVariables = {"WDXDBG", "WDXCFG", "WDXDEC", "WDXDIR", "WDXNUM", "QMTDBG",
                                                   "HDVDBG", "HDVDEC", "WDXLNG"};

// Runs the commands in a child process that works in the given folder. Files found or left by
// relative name therefore belong to the one test, which is how the trace option test can look for
// WDXDBG.000 there. With no environment given, the options named above are simply not set.
ChildResult run_script(const std::vector<std::string>& commands, const TempDir& folder,
                       std::map<std::string, std::string> environment = {}) {
  ChildOptions options;
  options.args = commands;
  options.working_directory = folder.path();
  options.unset_environment = kOptionVariables;
  options.set_environment = std::move(environment);
  return run_child("script", options);
}

// A parameter block whose areas are filled with a pattern, to see that nothing is written.
Block patterned_block() {
  // The pattern starts at byte 10, behind the return code and the length list, which must stay
  // valid. Xor with the index makes neighbouring bytes differ (byte 10 holds 0xAF, byte 11 holds
  // 0xAE), so shifted bytes or a constant fill would show up in the comparison.
  Block block = Block::parameter({16, 16, 16});
  for (std::size_t i = 10; i < block.size(); ++i) block.bytes()[i] = static_cast<std::uint8_t>(0xA5 ^ i);
  return block;
}

TEST(WdxEntry, CodesOutsideTheTableAnswerOne) {
  // Both sides of the table are tried, together with the two extremes of a 16-bit code, so
  // negative codes must be turned away as well as large ones.
  for (int code : {-1, 150, 32767, -32768}) {
    Block block = patterned_block();
    const std::vector<std::uint8_t> before = block.bytes();
    EXPECT_EQ(call_wdxd(static_cast<std::int16_t>(code), block), 1) << code;
    EXPECT_EQ(block.return_code(), 1) << code;
    // The comparison skips the first two bytes: they hold the return code, which the call is
    // expected to set.
    EXPECT_TRUE(std::equal(before.begin() + 2, before.end(), block.bytes().begin() + 2)) << code;
  }
}

// This entry returns 0 even for code 150, which fails, so a caller learns the result only from the
// block. The second call on the same block shows that a success replaces the 1 left by the
// failure.
TEST(WdxEntry, WdxReturnsZeroAndLeavesTheResultInTheBlock) {
  Block block = patterned_block();
  EXPECT_EQ(call_wdx(150, block), 0);
  EXPECT_EQ(block.return_code(), 1);
  EXPECT_EQ(call_wdx(88, block), 0);
  EXPECT_EQ(block.return_code(), 0);
}

TEST(WdxEntry, CodesNotOfferedAnswerOneAndLeaveTheAreas) {
  // These codes get the same answer as codes outside the table, and an application cannot tell the
  // two apart by the result.
  const std::vector<int> codes = {87,  90,  91,  98,  99,  100, 101, 102, 103, 104, 105, 107, 108, 109, 110, 111,
                                  112, 113, 114, 115, 116, 118, 119, 129, 130, 134, 136, 140, 148, 44,  66};
  for (int code : codes) {
    Block block = patterned_block();
    const std::vector<std::uint8_t> before = block.bytes();
    EXPECT_EQ(call_wdxd(static_cast<std::int16_t>(code), block), 1) << code;
    EXPECT_EQ(block.return_code(), 1) << code;
    EXPECT_TRUE(std::equal(before.begin() + 2, before.end(), block.bytes().begin() + 2)) << code;
  }
}

TEST(WdxEntry, NoOperationAndIgnoreTextAnswerZero) {
  Block block = patterned_block();
  // The 7 is neither a success nor the usual failure, so a 0 afterwards must have been written by
  // the call and not left over.
  block.set_return_code(7);
  EXPECT_EQ(call_wdxd(88, block), 0);
  EXPECT_EQ(block.return_code(), 0);
  Block text = Block::text("anything");
  text.set_return_code(7);
  EXPECT_EQ(call_wdxd(120, text), 0);
  EXPECT_EQ(text.return_code(), 0);
}

TEST(WdxEntry, AHandlerThatWritesTheBlockItselfLeavesTheReturnCode) {
  // The application converse layer's codes leave the block as the layer wrote it; in this
  // build the layer writes nothing.
  for (int code : {72, 94, 95}) {
    Block block = patterned_block();
    // The call returns 0 while the block keeps 0x1234, so the value returned is not read back from
    // the block. The whole block is compared this time, the return code included.
    block.set_return_code(0x1234);
    const std::vector<std::uint8_t> before = block.bytes();
    EXPECT_EQ(call_wdxd(static_cast<std::int16_t>(code), block), 0) << code;
    EXPECT_EQ(block.bytes(), before) << code;
  }
  // Code 96 differs from the three above: its return code is written, and the 5 becomes 0.
  Block control = patterned_block();
  control.set_return_code(5);
  EXPECT_EQ(call_wdxd(96, control), 0);
  EXPECT_EQ(control.return_code(), 0);
}

TEST(WdxEntry, GetVersionIsCutToTheRoom) {
  struct Case {
    std::uint16_t room;
    std::string expected;
  };
  // The version has six characters: a room of 10 is filled up with four blanks, 6 fits exactly, 3
  // keeps "5.2" and 0 writes no text. The text starts at offset 4, behind the return code and the
  // length word.
  for (const Case& c : {Case{10, "5.2.91    "}, Case{6, "5.2.91"}, Case{3, "5.2"}, Case{0, ""}}) {
    Block block = Block::text("", c.room);
    block.bytes().push_back('#');  // the byte behind the room stays
    EXPECT_EQ(call_wdxd(64, block), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block.data() + 4), c.room), c.expected);
    EXPECT_EQ(block.bytes().back(), '#');
  }
}

TEST(WdxEntry, ANullBlockIsRefusedWithoutACrash) {
  // A null block is not an error in itself: code 147 answers 1, but the no-operation code still
  // answers 0.
  EXPECT_EQ(call_wdxd(147, nullptr), 1);
  EXPECT_EQ(call_wdxd(88, nullptr), 0);
}

// ---------------------------------------------------------------------------------------
// The error report, as the user sees it.

TEST(WdxErrorReport, ModeOneAsksAfterEveryFailingCall) {
  TempDir folder;
  // The watch command has to come first, because it answers the boxes that later calls open. With
  // "no" the program goes on, so the exit code stays 0.
  const ChildResult run =
      run_script({"watch:no", "call:87", "call:56", "name:67", "call:95", "call:88"}, folder, {{"WDXDBG", "1"}});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_NE(run.output.find("box: WDX error | Function=087 Return=001 Would you like to abort the program?"),
            std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("call 87 = 1"), std::string::npos) << run.output;
  // Walks that end answer 1 without a box.
  EXPECT_EQ(run.output.find("Function=056"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("Function=067"), std::string::npos) << run.output;
  // A handler that writes the block itself has not failed.
  EXPECT_EQ(run.output.find("Function=095"), std::string::npos) << run.output;
}

TEST(WdxErrorReport, ByDefaultOnlyTheOpenOperationsAreReported) {
  TempDir folder;
  const ChildResult run = run_script({"watch:no", "call:87", "name:2:NOPANEL", "call:1"}, folder);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("Function="), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("box: WDX error | open-file failed - abort?"), std::string::npos) << run.output;
  // The search resumes one character behind the first "box:", so it can only hit a second box with
  // the same text.
  EXPECT_EQ(run.output.find("box: WDX error | open-file failed - abort?", run.output.find("box:") + 1),
            std::string::npos)
      << "one box only: " << run.output;
}

TEST(WdxErrorReport, AnsweringYesEndsTheProgram) {
  TempDir folder;
  const ChildResult run = run_script({"watch:yes", "call:1", "call:88"}, folder);
  EXPECT_NE(run.output.find("box: WDX error | open-file failed - abort?"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("Your application will now be closed"), std::string::npos) << run.output;
  // The script prints a line for each call that returns, so a missing line for 88 shows that the
  // program ended inside the failing open.
  EXPECT_EQ(run.output.find("call 88"), std::string::npos) << run.output;
  EXPECT_NE(run.exit_code, 0);
}

TEST(WdxErrorReport, TraceOptionZeroShowsNothingAndWritesNoTrace) {
  TempDir folder;
  const ChildResult run = run_script({"watch:no", "call:1", "call:87"}, folder, {{"WDXDBG", "0"}});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(run.output.find("box:"), std::string::npos) << run.output;
  EXPECT_FALSE(folder.exists("WDXDBG.000"));
}

TEST(WdxErrorReport, TheOptionIsReadAfterTheFirstPrefixChange) {
  TempDir folder;
  // The two variables ask for opposite things: WDXDBG=0 would show no box, QMTDBG=1 shows one. The
  // box appears only if the option is first read under the new prefix, which also stands in the
  // title.
  const ChildResult run =
      run_script({"watch:no", "prefix:QMT", "call:87"}, folder, {{"WDXDBG", "0"}, {"QMTDBG", "1"}});
  EXPECT_NE(run.output.find("box: QMT error | Function=087 Return=001"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace wdx::test
