#include "runtime/window/system_library.h"

#include <gtest/gtest.h>

namespace wdx {
namespace {

struct CandidateCase {
  const char* name;
  const char* searched;
  const char* current;
  std::vector<std::string> expected;
};

TEST(ApplicationLibraryCandidates, RuntimeFolderThenSystemThenASearchedPathOutsideTheCurrentDirectory) {
  const std::string runtime = "C:\\app", system = "C:\\windows\\system32";
  const CandidateCase cases[] = {
      {"img.dll", "", "C:\\work", {"C:\\app\\img.dll", "C:\\windows\\system32\\img.dll"}},
      {"img.dll", "D:\\libs\\img.dll", "C:\\work",
       {"C:\\app\\img.dll", "C:\\windows\\system32\\img.dll", "D:\\libs\\img.dll"}},
      {"img.dll", "\\\\server\\libs\\img.dll", "C:\\work",
       {"C:\\app\\img.dll", "C:\\windows\\system32\\img.dll", "\\\\server\\libs\\img.dll"}},
      // Found in the current directory, under any spelling of it: not taken.
      {"img.dll", "c:/WORK/img.dll", "C:\\work\\", {"C:\\app\\img.dll", "C:\\windows\\system32\\img.dll"}},
      // A relative answer of the search is the current directory's too.
      {"img.dll", "img.dll", "C:\\work", {"C:\\app\\img.dll", "C:\\windows\\system32\\img.dll"}},
      {"img.dll", "libs\\img.dll", "C:\\work", {"C:\\app\\img.dll", "C:\\windows\\system32\\img.dll"}},
      // A name that brings its own folder or drive loads nothing.
      {"..\\img.dll", "D:\\libs\\img.dll", "C:\\work", {}},
      {"sub/img.dll", "", "C:\\work", {}},
      {"D:img.dll", "", "C:\\work", {}},
      {"", "", "C:\\work", {}},
  };
  for (const CandidateCase& c : cases) {
    EXPECT_EQ(application_library_candidates(runtime, system, c.searched, c.current, c.name), c.expected)
        << c.name << " searched " << c.searched;
  }
}

TEST(ApplicationLibraryCandidates, AnUnknownRuntimeFolderIsSkipped) {
  EXPECT_EQ(application_library_candidates("", "C:\\sys", "", "C:\\work", "a.dll"),
            std::vector<std::string>{"C:\\sys\\a.dll"});
}

}  // namespace
}  // namespace wdx
