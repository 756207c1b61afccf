// The help viewer's decisions: which help file, which engine, what request; the programs a
// help command starts; and the availability the editor switches off and back.
#include "runtime/window/help_viewer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "runtime/api/runtime_state.h"

namespace wdx {
namespace {

// Files the locator finds (as "full/" + name), and every name it was asked for.
struct Disk {
  std::set<std::string> files;
  std::vector<std::string> asked;
  // The returned function refers to this Disk and does not copy it, so it must not outlive it.
  HelpFileLocator locator() {
    return [this](const std::string& name) {
      // Noted before the lookup, so names that are not found are recorded too. An empty result
      // means not found.
      asked.push_back(name);
      return files.count(name) != 0 ? "full/" + name : std::string();
    };
  }
};

// Plans a request with "APP." as the default help file's name. The dot is part of it and the
// extension is appended, which gives "APP.chm" and "APP.hlp".
std::optional<HelpCall> plan(HelpState& state, Disk& disk, int mode, std::string_view text = {},
                             std::string_view description = {}) {
  return plan_help_request(state, mode, text, description, "APP.", disk.locator());
}

TEST(HelpViewer, TheFirstFileFoundDecidesTheEngineForGood) {
  struct Case {
    std::set<std::string> files;
    std::uint16_t engine;
    std::string file;
  };
  const Case cases[] = {
      {{"APP.chm", "APP.hlp"}, kEngineHtml, "full/APP.chm"},
      {{"APP.hlp"}, kEngineOlder, "full/APP.hlp"},
  };
  for (const Case& c : cases) {
    // Each case needs a state of its own, because the first search fixes engine and file for all
    // later requests.
    HelpState state;
    Disk disk{c.files, {}};
    const std::optional<HelpCall> call = plan(state, disk, help_mode::kContents);
    ASSERT_TRUE(call.has_value());
    // With both files there, the .chm file wins; the .hlp file is used only when the other is
    // missing.
    EXPECT_EQ(call->file, c.file);
    EXPECT_EQ(state.engine, c.engine);
    EXPECT_EQ(state.availability, kHelpAvailable);
    // Later requests take the file found without looking again.
    disk.asked.clear();
    EXPECT_EQ(plan(state, disk, help_mode::kPanel)->file, c.file);
    EXPECT_TRUE(disk.asked.empty());
  }
}

TEST(HelpViewer, WithNoHelpFileEveryRequestAnswersNoneAndOnlyTheFirstSearches) {
  HelpState state;
  Disk disk;
  EXPECT_FALSE(plan(state, disk, help_mode::kPanel).has_value());
  // The order matters: .chm is tried first and .hlp only after it has failed.
  EXPECT_EQ(disk.asked, (std::vector<std::string>{"APP.chm", "APP.hlp"}));
  EXPECT_EQ(state.availability, kHelpUnavailable);
  disk.asked.clear();
  EXPECT_FALSE(plan(state, disk, help_mode::kContents).has_value());
  EXPECT_FALSE(plan(state, disk, help_mode::kCommand, "keyword").has_value());
  // The first failure is remembered as unavailable, so neither the contents nor the keyword
  // request looks at the disk again.
  EXPECT_TRUE(disk.asked.empty());
}

TEST(HelpViewer, ASlashNamedFileIsLocatedAndItsKeywordLookedUp) {
  HelpState state;
  Disk disk{{"OTHER.chm"}, {}};
  // The part between the slashes names the file, and what follows is the keyword, whose trailing
  // blanks are dropped.
  const std::optional<HelpCall> call = plan(state, disk, help_mode::kCommand, "/OTHER/printing   ");
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(*call, (HelpCall{HelpAction::keyword, "full/OTHER.chm", "printing"}));
  // The .hlp name is not asked for, because the search stops at the first file found.
  EXPECT_EQ(disk.asked, (std::vector<std::string>{"OTHER.chm"}));
  EXPECT_EQ(state.availability, kHelpNotKnown) << "a named file says nothing of the default one";
  // A name longer than eight characters is cut; a missing named file answers none.
  HelpState fresh;
  Disk none;
  EXPECT_FALSE(plan(fresh, none, help_mode::kTopic, "/ABCDEFGHIJ/topic").has_value());
  EXPECT_EQ(none.asked.front(), "ABCDEFGH.chm");
}

TEST(HelpViewer, RequestsByModeAndCommandText) {
  struct Case {
    int mode;
    std::string text, description;
    HelpCall call;
  };
  // Trailing blanks go before the text is judged, so a description of blanks only counts as none
  // and leads to the contents. The leading "@" marks a macro and is not passed on. A mode with no
  // meaning of its own, such as 7, shows the contents and ignores its text.
  const Case cases[] = {
      {help_mode::kPanel, "", "Orders  ", {HelpAction::keyword, "full/APP.chm", "Orders"}},
      {help_mode::kPanel, "", "    ", {HelpAction::contents, "full/APP.chm", ""}},
      {help_mode::kContents, "", "Orders", {HelpAction::contents, "full/APP.chm", ""}},
      {help_mode::kTopic, "intro.htm  ", "", {HelpAction::topic, "full/APP.chm", "intro.htm"}},
      {help_mode::kCommand, "HELP_CONTENTS     ", "", {HelpAction::contents, "full/APP.chm", ""}},
      {help_mode::kCommand, "@JumpId(`a')", "", {HelpAction::macro, "full/APP.chm", "JumpId(`a')"}},
      {help_mode::kCommand, "stock", "", {HelpAction::keyword, "full/APP.chm", "stock"}},
      {7, "stock", "", {HelpAction::contents, "full/APP.chm", ""}},
  };
  for (const Case& c : cases) {
    HelpState state;
    Disk disk{{"APP.chm"}, {}};
    const std::optional<HelpCall> call = plan(state, disk, c.mode, c.text, c.description);
    ASSERT_TRUE(call.has_value()) << c.text;
    EXPECT_EQ(*call, c.call) << c.mode << " " << c.text;
  }
}

TEST(HelpViewer, AProgramCommandNeedsNoHelpFileAndIsCutAtEightyBytes) {
  HelpState state;
  Disk disk;
  // The command is 101 bytes long. The cut to 80 counts the "!", so 79 of the 100 letters are
  // left, and the quotes are added after the cut.
  const std::string long_command = "!" + std::string(100, 'x');
  const std::optional<HelpCall> call = plan(state, disk, help_mode::kCommand, long_command);
  ASSERT_TRUE(call.has_value());
  EXPECT_EQ(call->action, HelpAction::program);
  EXPECT_EQ(call->text, "\"" + std::string(79, 'x') + "\"");
  // The disk is empty and was not even asked, so a program can start where no help file exists,
  // and the default file's availability stays open.
  EXPECT_TRUE(disk.asked.empty());
  EXPECT_EQ(state.availability, kHelpNotKnown);
}

TEST(HelpViewer, AProgramsPathIsQuotedSoThatBlanksNameNoOtherProgram) {
  // Without quotes the path ends at the first blank and the rest is passed on as arguments, so
  // "C:\Program Files\viewer.exe" is split after "C:\Program". A path already in quotes keeps its
  // blanks, and a missing closing quote is added. Blanks alone give an empty line.
  const std::pair<std::string, std::string> cases[] = {
      {"notepad.exe readme.txt", "\"notepad.exe\" readme.txt"},
      {"  calc.exe   ", "\"calc.exe\""},
      {"\"C:\\Program Files\\viewer.exe\" a b", "\"C:\\Program Files\\viewer.exe\" a b"},
      {"\"C:\\Program Files\\viewer.exe", "\"C:\\Program Files\\viewer.exe\""},
      {"C:\\Program Files\\viewer.exe", "\"C:\\Program\" Files\\viewer.exe"},
      {"   ", ""},
  };
  for (const auto& [command, line] : cases) EXPECT_EQ(help_program_command_line(command), line) << command;
}

TEST(HelpViewer, TheEditorSwitchesHelpOffAndBack) {
  // The help state is shared by the whole process, so it is reset first in case an earlier test
  // left something in it.
  end_runtime_run();
  help_state().availability = kHelpAvailable;
  // 1 switches help off, 0 switches it back on, and -1 only asks for the present state.
  EXPECT_EQ(help_disabled_state(1), 0);
  EXPECT_EQ(help_disabled_state(-1), kHelpUnavailable);
  // While help is off, the request is answered with 0.
  EXPECT_EQ(show_help(help_mode::kContents, nullptr, 0), 0);
  EXPECT_EQ(help_disabled_state(0), 0);
  EXPECT_EQ(help_disabled_state(-1), kHelpAvailable);
  end_runtime_run();
  // Ending the run forgets the availability, so the next run would have to search again.
  EXPECT_EQ(help_disabled_state(-1), kHelpNotKnown);
}

}  // namespace
}  // namespace wdx
