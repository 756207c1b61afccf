// The application's file-request callback: which modes of the hooked open ask it, with which
// code, what its answer decides, and that an open or check is tried once more after it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/panelfile/os_files.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

// The code that set_callback hands to the test dispatcher to register or renew the callback.
constexpr std::int16_t kSetFileRequestCallback = 126;

// What the application's callback saw, and what it does: create the file it is asked for and
// answer as told.
struct Application {
  // Each entry pairs the name passed in with the request code, in call order. The name is copied
  // into a string, so it outlives the caller's buffer.
  std::vector<std::pair<std::string, int>> calls;
  bool supplies = false;
  int answer = 0;
};
Application application;

// Notes each call before acting on it, so that a call with an unexpected code shows up in the log
// too. The answer goes back unchanged, whether or not a file was made.
extern "C" int application_callback(const char* name, int code) {
  application.calls.emplace_back(name, code);
  // The temporary stream closes at the end of this statement, so all 8 bytes are in the file
  // before the hook tries again.
  if (application.supplies && code == kSupplyFileRequest) std::ofstream(name) << "supplied";
  return application.answer;
}

// set-file-request-callback as the application calls it: the pointer in the block's first bytes.
// Its answer -1 leaves the block alone and counts as 0.
std::int16_t set_callback(FileRequestCallback callback) {
  std::vector<std::uint8_t> block(16, 0);
  // The pointer is copied as raw bytes, which needs no alignment of the block. It fills the first
  // 4 or 8 of the 16 bytes and the others stay zero.
  void* pointer = reinterpret_cast<void*>(callback);
  std::memcpy(block.data(), &pointer, sizeof pointer);
  return test::dispatch(kSetFileRequestCallback, block);
}

class FileRequestHookTest : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    // The registration and the call log are global and would carry over from one test to the next,
    // so both start empty here.
    window_layer_state().file_request = {};
    application = {};
  }
  void TearDown() override {
    window_layer_state().file_request = {};
    // Files left open are closed here, while dir_ still exists: a fixture's members are destroyed
    // only after TearDown.
    close_all_files();
    test::FreshRuntime::TearDown();
  }
  test::LibraryDirectory dir_;
};

// With none the registration call is not made at all; with null_callback it is made with a null
// pointer. Mode -98 tells the two apart, as the first two rows below show.
enum class Hook { none, null_callback, callback };

struct Case {
  const char* what;
  Hook hook;
  int mode;
  bool exists;    // the file is there before
  bool supplies;  // the callback makes it
  int answer;     // the callback's answer
  bool opened;    // a slot or 0, else -1
  // The codes expected in call order; an empty list means the callback must not be called.
  std::vector<int> codes;
};

TEST_F(FileRequestHookTest, EachModeAsksTheCallbackAsItSaysAndTriesOnceMore) {
  const std::vector<Case> cases = {
      {"-98 without code 126", Hook::none, kHookRegisteredMode, false, false, 0, false, {}},
      {"-98 after code 126 with a null callback", Hook::null_callback, kHookRegisteredMode, false, false, 0, true, {}},
      {"-98 never calls the callback", Hook::callback, kHookRegisteredMode, false, false, 1, true, {}},
      {"-99 without a callback", Hook::null_callback, kChildPanelQueryMode, false, false, 1, false, {}},
      {"-99 answered non-zero", Hook::callback, kChildPanelQueryMode, false, false, 1, true, {kChildPanelRequest}},
      {"-99 answered 0", Hook::callback, kChildPanelQueryMode, false, false, 0, false, {kChildPanelRequest}},
      {"open of a file that is there", Hook::callback, 0, true, false, 0, true, {}},
      {"open without a callback", Hook::null_callback, 0, false, false, 0, false, {}},
      {"open retried after the callback supplied it", Hook::callback, 0, false, true, 0, true, {kSupplyFileRequest}},
      {"open retried once only, whatever the answer", Hook::callback, kOpenReadWrite, false, false, 1, false,
       {kSupplyFileRequest}},
      {"check of a file that is there", Hook::callback, kCheckFileMode, true, false, 0, true, {}},
      {"check retried after the callback supplied it", Hook::callback, kCheckFileMode, false, true, 0, true,
       {kSupplyFileRequest}},
      {"check without a callback", Hook::none, kCheckFileMode, false, false, 0, false, {}},
      {"full-name check retried once", Hook::callback, kCheckFileNameMode, false, false, 0, false,
       {kSupplyFileRequest}},
  };
  int n = 0;
  for (const Case& c : cases) {
    // Cleared for every row because a null registration does not replace a real callback. Without
    // this, a null_callback row would still reach the callback of an earlier row.
    window_layer_state().file_request = {};
    application = {};
    application.supplies = c.supplies;
    application.answer = c.answer;
    if (c.hook == Hook::null_callback) {
      EXPECT_EQ(set_callback(nullptr), 0) << c.what;
    }
    if (c.hook == Hook::callback) {
      EXPECT_EQ(set_callback(application_callback), 0) << c.what;
    }
    // The counter gives each row its own file, so one made for row 6 (wanted6.bin) cannot satisfy
    // row 7, which needs its file to be missing.
    const std::string path = dir_.file("wanted" + std::to_string(n++) + ".bin");
    if (c.exists) std::ofstream(path) << "there";
    std::vector<char> name(path.begin(), path.end());
    // The hook gets a writable, zero-ended buffer with room to spare, since the full-name check
    // can write a longer path into it.
    name.resize(512, 0);
    const int answer = open_file_with_request_hook(name.data(), name.size(), c.mode);
    if (c.opened) {
      EXPECT_GE(answer, 0) << c.what;
      // Only modes from 0 up answer with a slot. Seeking it by 0 from origin 2 must give the size
      // of the file, 5 for "there" or 8 for "supplied", which shows that the slot belongs to the
      // wanted file.
      if (c.mode >= 0) {
        EXPECT_EQ(seek_file_handle(answer, 0, 2), std::filesystem::file_size(path)) << c.what;
      }
    } else {
      EXPECT_EQ(answer, -1) << c.what;
    }
    if (c.mode >= 0 && answer >= 0) close_file_handle(answer);
    std::vector<int> codes;
    for (const auto& [asked, code] : application.calls) {
      EXPECT_EQ(asked, path) << c.what;
      codes.push_back(code);
    }
    // Comparing whole lists checks number and order together: a second request after a failed
    // retry would give two codes where one is expected.
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

TEST_F(FileRequestHookTest, ANullCallbackAfterARealOneKeepsTheRealOne) {
  ASSERT_EQ(set_callback(application_callback), 0);
  ASSERT_EQ(set_callback(nullptr), 0);
  // Any non-zero answer would do. The hook reports success as 0 and does not pass the 7 on.
  application.answer = 7;
  std::string name = dir_.file("child");
  // The length passed counts the terminating zero, which the string keeps right behind its
  // characters.
  EXPECT_EQ(open_file_with_request_hook(name.data(), name.size() + 1, kChildPanelQueryMode), 0);
  ASSERT_EQ(application.calls.size(), 1u);
  EXPECT_EQ(application.calls[0].second, kChildPanelRequest);
}

TEST_F(FileRequestHookTest, AFullNameCheckFindsTheFileAlongTheDirectoryListAndWritesItsPath) {
  const std::string folder = std::filesystem::path(dir_.file("x")).parent_path().string();
  test::set_option("DIR", folder.c_str());
  std::ofstream(dir_.file("listed.txt")) << "x";
  // The name has no folder, so the directory list must supply it. The array is far larger than the
  // name because the full path is written back into it.
  char name[512] = "listed.txt";
  EXPECT_EQ(open_file_with_request_hook(name, sizeof name, kCheckFileNameMode), 0);
  EXPECT_EQ(std::string(name), folder + "\\listed.txt");
  test::set_option("DIR", nullptr);
}

TEST_F(FileRequestHookTest, ANullNameOpensNothingAndAsksNobody) {
  // A real callback is registered first; without one, an empty call log would prove nothing.
  ASSERT_EQ(set_callback(application_callback), 0);
  EXPECT_EQ(open_file_with_request_hook(nullptr, 0, 0), -1);
  EXPECT_TRUE(application.calls.empty());
}

}  // namespace
}  // namespace wdx
