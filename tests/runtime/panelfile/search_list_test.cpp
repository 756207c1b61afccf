/*
 * Checks the two steps of finding a file along a directory list. directory_search_list decides
 * whether a list applies at all, and next_search_directory then yields one candidate path per
 * call, with position as the caller's cursor and %NAME% parts replaced through a lookup callback.
 * The fixture supplies fake variables and records the names asked for, so no test depends on the
 * real environment.
 */
#include "runtime/panelfile/search_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace wdx {
namespace {

TEST(DirectorySearchList, AnswersTheListOnlyForPlainNamesAndRealValues) {
  struct Case {
    const char* name;
    const char* value;
    bool listed;
  };
  const Case cases[] = {
      {"data.pan", "c:\\panels", true},
      {"data.pan", "NULL", false},  // exactly NULL: no list
      {"data.pan", "null", true},   // lower case is a directory
      {"data.pan", "NULLX", true},
      {"data.pan", nullptr, false},
      {"data.pan", "", false},
      {"c:data.pan", "c:\\panels", false},
      {"sub\\data.pan", "c:\\panels", false},
      {"d:\\x\\data.pan", "c:\\panels", false},
      {nullptr, "c:\\panels", false},
  };
  for (const Case& c : cases) {
    const char* list = directory_search_list(c.name, c.value);
    SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + " / " + (c.value ? c.value : "(null)"));
    if (c.listed) {
      // Both sides are const char*, so this compares addresses: the answer must be the value
      // pointer itself, not a copy of its text.
      EXPECT_EQ(list, c.value);
    } else {
      EXPECT_EQ(list, nullptr);
    }
  }
}

// The label becomes part of the test name, so it must be unique and made of letters and digits.
// out_size counts the terminating NUL.
struct ListCase {
  const char* label;
  const char* list;
  std::size_t out_size;
  std::vector<std::string> candidates;
};

class NextSearchDirectory : public testing::TestWithParam<ListCase> {
 protected:
  std::map<std::string, std::string> variables_{
      {"ROOT", "d:\\apps"},
      {"SLASHED", "e:\\data\\"},
      {"LONG", std::string(300, 'x')},
  };
  std::vector<std::string> looked_up_;
  // Records the name before searching, so unset variables are noted too. The pointer it returns
  // belongs to the map entry and lasts only while that entry is unchanged.
  EnvironmentLookup environment_ = [this](const char* name) -> const char* {
    looked_up_.push_back(name);
    const auto found = variables_.find(name);
    return found == variables_.end() ? nullptr : found->second.c_str();
  };

  // Every candidate of the list for "file.pan", the out buffer guarded on both sides.
  std::vector<std::string> all_candidates(const char* list, std::size_t out_size) {
    std::vector<std::string> found;
    // Eight '#' bytes lie directly on each side of the out buffer, even when out_size is 0.
    std::vector<char> storage(out_size + 16, '#');
    char* out = storage.data() + 8;
    std::size_t position = 0;
    // The limit of 50 ends the loop should position ever stop advancing.
    for (int guard = 0; guard < 50 && next_search_directory(list, position, "file.pan", out, out_size, environment_);
         ++guard) {
      found.emplace_back(out);
      EXPECT_LT(std::strlen(out), out_size);
    }
    for (std::size_t i = 0; i < 8; ++i) {
      EXPECT_EQ(storage[i], '#');
      EXPECT_EQ(storage[storage.size() - 1 - i], '#');
    }
    // A used-up list stays used up.
    EXPECT_EQ(next_search_directory(list, position, "file.pan", out, out_size, environment_), 0);
    return found;
  }
};

TEST_P(NextSearchDirectory, YieldsTheCandidatesInListOrder) {
  const ListCase& c = GetParam();
  EXPECT_EQ(all_candidates(c.list, c.out_size), c.candidates);
}

// The size limit of 13 is exact: "abc", a backslash, "file.pan" and the NUL make 13, while "abcd"
// needs 14. An entry that doesn't fit is passed over and the search goes on with the next one, so
// "abcd;ab" still yields "ab\file.pan".
INSTANTIATE_TEST_SUITE_P(
    Lists, NextSearchDirectory,
    testing::Values(
        ListCase{"DirectoryThenVariableWithSubdirectory", "c:\\panels;%ROOT%\\sub", kMaxPathLength,
                 {"c:\\panels\\file.pan", "d:\\apps\\sub\\file.pan"}},
        ListCase{"EntryEndingInBackslash", "c:\\panels\\;%SLASHED%", kMaxPathLength,
                 {"c:\\panels\\file.pan", "e:\\data\\file.pan"}},
        ListCase{"UnsetVariableGivesNothing", "%NOPE%\\sub;x", kMaxPathLength, {"\\sub\\file.pan", "x\\file.pan"}},
        ListCase{"VariableInsideAnEntry", "c:\\%ROOT%x", kMaxPathLength, {"c:\\d:\\appsx\\file.pan"}},
        ListCase{"UnterminatedVariableAtTheEnd", "a;%ROOT", kMaxPathLength, {"a\\file.pan", "d:\\apps\\file.pan"}},
        ListCase{"UnterminatedVariableEndsAtSeparator", "%ROOT;b", kMaxPathLength,
                 {"d:\\apps\\file.pan", "b\\file.pan"}},
        ListCase{"EmptyVariableName", "%%a", kMaxPathLength, {"a\\file.pan"}},
        ListCase{"OverLongVariableSkipsItsEntry", "%LONG%\\sub;c:\\ok", kMaxPathLength, {"c:\\ok\\file.pan"}},
        ListCase{"CandidateJustFits", "abc", 13, {"abc\\file.pan"}},
        ListCase{"CandidateOneTooLong", "abcd;ab", 13, {"ab\\file.pan"}},
        ListCase{"NoRoomAtAll", "abc", 0, {}}),
    [](const testing::TestParamInfo<ListCase>& case_info) { return std::string(case_info.param.label); });

// A position beyond the three characters of "a;b" must end the search without reading there. A
// null list or a null file name also answers 0.
TEST_F(NextSearchDirectory, StopsWhenThePositionIsPastTheEnd) {
  char out[kMaxPathLength];
  std::size_t position = 1000;
  EXPECT_EQ(next_search_directory("a;b", position, "f", out, sizeof out, environment_), 0);
  position = 0;
  EXPECT_EQ(next_search_directory(nullptr, position, "f", out, sizeof out, environment_), 0);
  EXPECT_EQ(next_search_directory("a", position, nullptr, out, sizeof out, environment_), 0);
}

TEST_F(NextSearchDirectory, LooksEachVariableUpWhenItsEntryIsReached) {
  char out[kMaxPathLength];
  std::size_t position = 0;
  ASSERT_EQ(next_search_directory("%ROOT%;%SLASHED%", position, "f", out, sizeof out, environment_), 1);
  EXPECT_EQ(looked_up_, std::vector<std::string>{"ROOT"});
  // "%ROOT%" fills positions 0 to 5 and the semicolon is at 6, so the cursor rests at 7, the start
  // of the next entry. SLASHED has not been looked up yet.
  EXPECT_EQ(position, 7u);
  ASSERT_EQ(next_search_directory("%ROOT%;%SLASHED%", position, "f", out, sizeof out, environment_), 1);
  EXPECT_STREQ(out, "e:\\data\\f");
  EXPECT_EQ(looked_up_, (std::vector<std::string>{"ROOT", "SLASHED"}));
}

}  // namespace
}  // namespace wdx
