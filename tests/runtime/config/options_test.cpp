// Options as an application meets them: each case runs in a process of its own, because a
// process reads its configuration once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

// One child run: the files and variables it finds, the commands it carries out and the output line
// that proves which source supplied the value.
struct OptionCase {
  const char* what;
  std::map<std::string, std::string> files;        // in the working directory
  std::map<std::string, std::string> environment;
  std::vector<std::string> commands;
  std::string expected;                             // a line of the output
};

std::string spaces(std::size_t n) { return std::string(n, ' '); }

TEST(Options, AreFoundByTheRulesOfTheConfiguration) {
  // The 509 fill characters and "WDX" take up the first 512 bytes, so the key continues in the
  // next block of the file.
  const std::string boundary_file = std::string(509, 'z') + "WDXDEC=31\r\n";
  const std::string long_value(600, 'v');
  // Each get command names an option and the room for its value; the output shows the result code
  // and the value padded with blanks to that room, so "5" in a room of 8 is followed by seven
  // blanks. Where several sources hold the key, their values differ, and the expected one tells
  // which source won. An empty value counts as found while text and files are searched: the text
  // "A WDXDIR= c:\x" ends its value at the blank, and the result is "env" from the environment,
  // not "file" from WDX.CFG.
  const std::vector<OptionCase> cases = {
      {"configuration text handed over", {}, {}, {"config:WDXDEC=5 WDXNUM=1", "get:WDXDEC:8"}, "get 0 [5       ]"},
      {"text before file", {{"WDXMYOWN.CFG", "WDXDEC=7\r\n"}}, {}, {"config:WDXDEC=5", "get:WDXDEC:8"}, "get 0 [5       ]"},
      {"text without the key leaves the file", {{"WDXMYOWN.CFG", "WDXDEC=7\r\n"}}, {}, {"config:WDXNUM=1", "get:WDXDEC:8"},
       "get 0 [7       ]"},
      {"the own file first", {{"WDXMYOWN.CFG", "WDXDEC=1\r\n"}, {"WDX.CFG", "WDXDEC=2\r\n"}}, {}, {"get:WDXDEC:8"},
       "get 0 [1       ]"},
      {"the prefix file by default", {{"WDX.CFG", "WDXDEC=2\r\n"}}, {}, {"get:WDXDEC:8"}, "get 0 [2       ]"},
      {"the file the variable names", {{"mine.cfg", "WDXDEC=3\r\n"}, {"WDX.CFG", "WDXDEC=2\r\n"}}, {{"WDXCFG", "mine.cfg"}},
       {"get:WDXDEC:8"}, "get 0 [3       ]"},
      {"the variable's file only", {{"WDX.CFG", "WDXDEC=2\r\n"}}, {{"WDXCFG", "missing.cfg"}}, {"get:WDXDEC:8"}, "get 1 [        ]"},
      {"dot-semicolon tries the prefix file first", {{"other.cfg", "WDXDEC=4\r\n"}, {"WDX.CFG", "WDXDEC=2\r\n"}},
       {{"WDXCFG", ".;other.cfg"}}, {"get:WDXDEC:8"}, "get 0 [2       ]"},
      {"then the file after the dot-semicolon", {{"other.cfg", "WDXDEC=4\r\n"}}, {{"WDXCFG", ".;other.cfg"}},
       {"get:WDXDEC:8"}, "get 0 [4       ]"},
      {"the prefix stands for the question mark", {{"HDVMYOWN.CFG", "HDVDEC=6\r\n"}, {"WDXMYOWN.CFG", "WDXDEC=1\r\n"}}, {},
       {"prefix:HDV", "get:HDVDEC:8"}, "get 0 [6       ]"},
      {"the environment when no file has it", {{"WDX.CFG", "WDXNUM=1\r\n"}}, {{"WDXDEC", "8"}}, {"get:WDXDEC:8"}, "get 0 [8       ]"},
      {"the environment when nothing is configured", {}, {{"WDXDEC", "9"}}, {"get:WDXDEC:8"}, "get 0 [9       ]"},
      {"an empty value asks the environment", {{"WDX.CFG", "WDXDEC=\r\n"}}, {{"WDXDEC", "1"}}, {"get:WDXDEC:8"}, "get 0 [1       ]"},
      {"a key across a 512-byte boundary", {{"WDX.CFG", boundary_file}}, {}, {"get:WDXDEC:8"}, "get 0 [31      ]"},
      {"values stop at 511 characters", {{"WDX.CFG", "WDXDIR=" + long_value + "\r\n"}}, {}, {"get:WDXDIR:600"},
       "get 0 [" + std::string(511, 'v') + spaces(89) + "]"},
      {"a file value keeps a leading blank", {{"WDX.CFG", "WDXDIR= c:\\x \r\n"}}, {}, {"get:WDXDIR:8"}, "get 0 [ c:\\x   ]"},
      {"a text value ends at the first blank", {{"WDX.CFG", "WDXDIR=file\r\n"}}, {{"WDXDIR", "env"}},
       {"config:A WDXDIR= c:\\x", "get:WDXDIR:8"}, "get 0 [env     ]"},
      {"a text that begins with a tab keeps blanks", {}, {}, {"config:~tWDXDIR=a b~tWDXNUM=1", "get:WDXDIR:8"},
       "get 0 [a b     ]"},
      {"a plain name is an environment variable", {}, {{"MYSETTING", "abc"}}, {"get:MYSETTING:12"}, "get 0 [abc         ]"},
      {"an area too short for option letters", {}, {{"WDX", "short"}}, {"get:WDX:5"}, "get 0 [short]"},
      {"not set", {}, {}, {"get:WDXQQQ:8"}, "get 1 [        ]"},
  };
  for (const OptionCase& c : cases) {
    // A new folder for each case keeps one case's configuration files from being found by the
    // next.
    TempDir folder;
    for (const auto& [name, contents] : c.files) folder.write(name, contents);
    ChildOptions options;
    options.args = c.commands;
    options.working_directory = folder.path();
    // Everything a case may set or look up is cleared first, the plain names MYSETTING and WDX
    // included, so that only the case's own values can be found.
    options.unset_environment = {"WDXDBG", "WDXCFG", "WDXDEC", "WDXDIR", "WDXNUM", "HDVDEC", "HDVCFG", "MYSETTING", "WDX"};
    options.set_environment = c.environment;
    // This has to follow the assignment above, which replaces the whole map and would discard the
    // entry.
    options.set_environment["WDXDBG"] = "0";  // no boxes from the calls themselves
    const ChildResult run = run_child("script", options);
    EXPECT_EQ(run.exit_code, 0) << c.what << "\n" << run.output;
    // The added line end makes the match run to the end of the output line, so extra characters
    // behind the closing bracket fail the test.
    EXPECT_NE(run.output.find(c.expected + "\n"), std::string::npos) << c.what << "\n" << run.output;
  }
}

// "?VST" activates the manifest that the runtime library carries, when open-window reads the
// display options.
TEST(Options, VisualStylesComeFromTheRuntimesOwnManifest) {
  // The run without the option is needed as a control: it shows that styles are off by default, so
  // the 1 in the other run is due to WDXVST alone.
  for (const bool on : {false, true}) {
    TempDir folder;
    ChildOptions options;
    // The order matters: code 0 opens the window and so reads the display options, and only then
    // can the styles command report their effect.
    options.args = {"call:0", "styles"};
    options.working_directory = folder.path();
    // WDXVST is cleared for both runs, so that the run without it does not pick up a setting from
    // the machine.
    options.unset_environment = {"WDXCFG", "WDXVST"};
    options.set_environment["WDXDBG"] = "0";
    if (on) options.set_environment["WDXVST"] = "1";
    const ChildResult run = run_child("script", options);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find(on ? "styles 1\n" : "styles 0\n"), std::string::npos) << on << "\n" << run.output;
  }
}

}  // namespace
}  // namespace wdx::test
