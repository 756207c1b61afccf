/*
 * Exercises the file layer on Windows against real files, processes, environment variables and
 * registry keys. Most tests make a small directory tree, point the search option at parts of it,
 * call the layer and then compare both the result and the list of paths it reported trying. Those
 * lists, the trace text and the message boxes are recorded in process-wide stores, as is the table
 * of open files, so the fixture empties the stores before each test and closes the slots after it.
 * The lock test starts a second copy of the program, because it needs another process to hold the
 * file.
 */
#include "runtime/panelfile/os_files.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "runtime/common/build_config.h"
#include "tests/runtime/panelfile/os_files_test_links.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

using test::TempDir;

// The option names differ by build: "DIR" gives WDXDIR in the library build and HDVDIR in the
// other.
std::string option_variable(const char* letters) { return std::string(kLibraryBuild ? "WDX" : "HDV") + letters; }

// The first call returns the size with the terminating null, the second the length without it, so
// the resize drops the extra character: for "abc" 4, then 3.
std::optional<std::string> environment(const std::string& name) {
  const DWORD needed = GetEnvironmentVariableA(name.c_str(), nullptr, 0);
  if (needed == 0) return std::nullopt;
  std::string value(needed, '\0');
  value.resize(GetEnvironmentVariableA(name.c_str(), value.data(), needed));
  return value;
}

// Sets (or, with nullopt, removes) an environment variable for the scope of a test.
class ScopedVariable {
 public:
  // The old value is looked up through name_, not through the parameter, which has been moved from
  // by then. This works because name_ is declared, and so initialized, before saved_.
  ScopedVariable(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)), saved_(environment(name_)) {
    SetEnvironmentVariableA(name_.c_str(), value ? value->c_str() : nullptr);
  }
  // Objects for the same variable may be nested: they are destroyed in reverse order, so each puts
  // back the value that its predecessor had set.
  ~ScopedVariable() { SetEnvironmentVariableA(name_.c_str(), saved_ ? saved_->c_str() : nullptr); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> saved_;
};

// Reads from the start in pieces of 256 bytes until a read delivers nothing, and leaves the
// position at the end of the file. A slot without a file gives "" as well.
std::string slot_contents(int slot) {
  std::string contents;
  char buffer[256];
  seek_file_handle(slot, 0, 0);
  while (const std::uint16_t got = read_file_handle(slot, buffer, sizeof buffer)) contents.append(buffer, got);
  return contents;
}

// Each test starts with the "DIR" and "NLK" options removed, whatever the machine has set, and
// with the directories a, b and b\sub in place. TearDown runs before the members are destroyed, so
// files are closed and the current directory is left before dir_ goes; Windows would refuse to
// remove a directory still in use.
class FileLayer : public testing::Test {
 protected:
  void SetUp() override {
    char directory[MAX_PATH] = {};
    GetCurrentDirectoryA(sizeof directory, directory);
    saved_directory_ = directory;
    CreateDirectoryA(dir_.file("a").c_str(), nullptr);
    CreateDirectoryA(dir_.file("b").c_str(), nullptr);
    CreateDirectoryA(dir_.file("b\\sub").c_str(), nullptr);
    test::traced_paths().clear();
    test::trace_lines().clear();
    test::recorded_boxes().clear();
  }
  void TearDown() override {
    // The table outlives a test, and several tests expect particular slot numbers, so all slots
    // are closed here, also those that hold nothing.
    for (int slot = 0; slot < kFileTableSlots; ++slot) close_file_handle(slot);
    SetCurrentDirectoryA(saved_directory_.c_str());
  }

  TempDir dir_;
  ScopedVariable dir_option_{option_variable("DIR"), std::nullopt};
  ScopedVariable nlk_option_{option_variable("NLK"), std::nullopt};
  std::string saved_directory_;
};

// ---------------------------------------------------------------------------------------
// The file table.

TEST_F(FileLayer, TableHoldsTwentyFilesAndReusesTheFirstFreedSlot) {
  dir_.write("shared.dat", "x");
  const std::string path = dir_.file("shared.dat");
  // Slots are handed out from 0 upwards. Opening the one file again and again needs kOpenShared.
  for (int expected = 0; expected < kFileTableSlots; ++expected) {
    ASSERT_EQ(open_file_searched(path.c_str(), kOpenShared), expected);
  }
  EXPECT_EQ(open_file_searched(path.c_str(), kOpenShared), kNoFileSlot);
  // A full table creates nothing: an existing file is not truncated for a slot it cannot have.
  dir_.write("kept.dat", "contents");
  EXPECT_EQ(create_file_searched(dir_.file("kept.dat").c_str()), kNoFileSlot);
  EXPECT_EQ(dir_.read("kept.dat"), "contents");

  // Slot 7 is now the one gap in a full table, so the next open has to return it. A handle of 0
  // marks a slot that is empty.
  close_file_handle(7);
  EXPECT_EQ(get_os_file_handle(7), 0);
  EXPECT_EQ(open_file_searched(path.c_str(), kOpenShared), 7);
  EXPECT_NE(get_os_file_handle(7), 0);
}

// Follows the file position through each call: after 11 bytes written and a seek to 0, reading 5
// leaves it at 5, and a relative seek of 1 gives 6. The next read asks for 16 bytes and gets the 5
// that are left, and the one after it gets 0.
TEST_F(FileLayer, ReadWriteAndSeekRoundTrip) {
  const int slot = create_file_searched(dir_.file("round.dat").c_str());
  ASSERT_NE(slot, kNoFileSlot);
  EXPECT_EQ(write_file_handle(slot, "hello world", 11), 11);
  EXPECT_EQ(seek_file_handle(slot, 0, 0), 0u);
  char buffer[16] = {};
  EXPECT_EQ(read_file_handle(slot, buffer, 5), 5);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  EXPECT_EQ(seek_file_handle(slot, 1, 1), 6u);
  EXPECT_EQ(read_file_handle(slot, buffer, sizeof buffer), 5);
  EXPECT_EQ(std::string(buffer, 5), "world");
  EXPECT_EQ(read_file_handle(slot, buffer, sizeof buffer), 0);
  EXPECT_EQ(seek_file_handle(slot, 0, 2), 11u);
  EXPECT_EQ(seek_file_handle(slot, 3, 7), 3u);  // any other origin counts from the start
  // Written at position 3, the two bytes replace "lo" and leave the length at 11.
  EXPECT_EQ(write_file_handle(slot, "LO", 2), 2);
  close_file_handle(slot);
  EXPECT_EQ(dir_.read("round.dat"), "helLO world");
}

// Covers numbers outside the table on both sides as well as slot 3, which is inside it but empty.
// Reads and writes answer 0, while a seek answers 0xFFFFFFFF, since 0 would be a valid position.
TEST_F(FileLayer, SlotsWithoutAFileDoNothing) {
  char buffer[4] = {};
  for (const int slot : {-1, 3, kFileTableSlots, 1000}) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(read_file_handle(slot, buffer, sizeof buffer), 0);
    EXPECT_EQ(write_file_handle(slot, "abc", 3), 0);
    EXPECT_EQ(seek_file_handle(slot, 0, 0), 0xFFFFFFFFu);
    lock_file_region(slot);  // returns at once instead of retrying for ever
    unlock_file_region(slot);
    close_file_handle(slot);
  }
  // The handle query tells the two cases apart: -1 for a number outside the table, 0 for an empty
  // slot.
  EXPECT_EQ(get_os_file_handle(-1), -1);
  EXPECT_EQ(get_os_file_handle(kFileTableSlots), -1);
  EXPECT_EQ(get_os_file_handle(3), 0);
  EXPECT_TRUE(test::recorded_boxes().empty());
}

TEST_F(FileLayer, ReadOnlyOpenCannotWrite) {
  dir_.write("ro.dat", "abc");
  const int slot = open_file_searched(dir_.file("ro.dat").c_str(), 0);
  ASSERT_NE(slot, kNoFileSlot);
  EXPECT_EQ(write_file_handle(slot, "x", 1), 0);
  EXPECT_EQ(slot_contents(slot), "abc");
}

// Windows compares sharing in both directions: what the second open wants must be allowed by the
// first, and what the first already has must be allowed by the second. That is why a plain reader
// fails after a writer: the writer would let it read, but the reader's own sharing denies the
// writing already under way. With "2" the reader no longer denies that, yet two writers still
// exclude each other.
TEST_F(FileLayer, SharingFollowsTheFlagsAndNlk) {
  struct Case {
    int first;
    int second;
    const char* nlk;
    bool second_opens;
  };
  const Case cases[] = {
      {0, 0, nullptr, true},
      {0, kOpenReadWrite, nullptr, false},  // readers deny writing...
      {0, kOpenReadWrite, "2", true},       // ...unless "?NLK" is 2
      {0, kOpenReadWrite, "1", false},
      {kOpenReadWrite, 0, nullptr, false},  // a writer lets others read, a reader denies writing
      {kOpenReadWrite, 0, "2", true},
      {kOpenReadWrite, kOpenReadWrite, "2", false},
      {kOpenShared, kOpenReadWrite | kOpenShared, nullptr, true},
      {kOpenReadWrite | kOpenShared, kOpenReadWrite | kOpenShared, nullptr, true},
  };
  dir_.write("share.dat", "abc");
  const std::string path = dir_.file("share.dat");
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second << " nlk " << (c.nlk ? c.nlk : "-"));
    ScopedVariable nlk(option_variable("NLK"), c.nlk ? std::optional<std::string>(c.nlk) : std::nullopt);
    const int first = open_file_searched(path.c_str(), c.first);
    ASSERT_NE(first, kNoFileSlot);
    const int second = open_file_searched(path.c_str(), c.second);
    EXPECT_EQ(second != kNoFileSlot, c.second_opens);
    // Both are closed within the loop, since a file left open would decide the outcome of the next
    // row.
    close_file_handle(first);
    close_file_handle(second);
  }
}

// ---------------------------------------------------------------------------------------
// Searching along "?DIR" and the system's directories.

TEST_F(FileLayer, OpenSearchesTheListWithVariablesInOrder) {
  // The list names this variable between percent signs, so its second entry becomes b\sub once
  // expanded.
  ScopedVariable root("WDXTESTROOT", dir_.path() + "\\b");
  ScopedVariable list(option_variable("DIR"), dir_.file("a") + ";%WDXTESTROOT%\\sub");
  dir_.write("b\\sub\\data.txt", "from sub");
  const int slot = open_file_searched("data.txt", 0);
  ASSERT_NE(slot, kNoFileSlot);
  EXPECT_EQ(slot_contents(slot), "from sub");
  // The search stops at the first hit: a\data.txt is tried and missing, b\sub\data.txt opens, and
  // the plain name does not appear in the trace.
  EXPECT_EQ(test::traced_paths(),
            (std::vector<std::string>{dir_.file("a\\data.txt"), dir_.file("b\\sub\\data.txt")}));

  // The same name now exists in both directories, and the earlier entry wins.
  dir_.write("a\\data.txt", "from a");
  const int first = open_file_searched("data.txt", 0);
  ASSERT_NE(first, kNoFileSlot);
  EXPECT_EQ(slot_contents(first), "from a");
}

// The same file name exists in a listed directory, so a search would succeed; the single traced
// path proves that the list was left alone.
TEST_F(FileLayer, NamesWithADirectoryOrDriveAreNotSearched) {
  ScopedVariable list(option_variable("DIR"), dir_.file("a"));
  dir_.write("a\\data.txt", "x");
  const std::string absolute = dir_.file("b\\data.txt");
  EXPECT_EQ(open_file_searched(absolute.c_str(), 0), kNoFileSlot);
  EXPECT_EQ(test::traced_paths(), std::vector<std::string>{absolute});
}

// "NULL" switches the list off, so the name as given is tried first. "null" counts as an ordinary
// relative directory. Just the first traced path is compared, because what follows depends on the
// machine's own directories.
TEST_F(FileLayer, TheWordNullIsNoListOnlyInUpperCase) {
  SetCurrentDirectoryA(dir_.path().c_str());
  struct Case {
    const char* value;
    std::string first_tried;
  };
  const Case cases[] = {{"NULL", "data.txt"}, {"null", "null\\data.txt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ScopedVariable list(option_variable("DIR"), std::string(c.value));
    test::traced_paths().clear();
    EXPECT_EQ(open_file_searched("data.txt", 0), kNoFileSlot);
    ASSERT_FALSE(test::traced_paths().empty());
    EXPECT_EQ(test::traced_paths().front(), c.first_tried);
  }
}

// Both files lie in the current directory and not in the listed one, so they can be found just by
// their plain names. The library build opens them through each call. The static build opens the
// .cbx file as a slot, but neither the .dat file nor the .cbx file as a descriptor.
TEST_F(FileLayer, StaticBuildTriesThePlainNameAfterTheListOnlyForCbx) {
  ScopedVariable list(option_variable("DIR"), dir_.file("a"));
  dir_.write("plain.dat", "dat");
  dir_.write("plain.cbx", "cbx");
  SetCurrentDirectoryA(dir_.path().c_str());

  const int cbx = open_file_searched("plain.cbx", 0);
  EXPECT_NE(cbx, kNoFileSlot);
  const int dat = open_file_searched("plain.dat", 0);
  EXPECT_EQ(dat != kNoFileSlot, kLibraryBuild);
  const int descriptor = open_descriptor_searched("plain.cbx", 0);
  EXPECT_EQ(descriptor >= 0, kLibraryBuild);
  // A descriptor belongs to the C runtime and not to the slot table, so TearDown would not close
  // it.
  if (descriptor >= 0) _close(descriptor);
}

// With no list set, the name is tried as given, then in the current directory, the system
// directory, the Windows directory and those on PATH.
TEST_F(FileLayer, SystemSearchTracesEveryDirectoryInOrder) {
  CreateDirectoryA(dir_.file("p").c_str(), nullptr);
  dir_.write("p\\onpath.txt", "found on PATH");
  const std::string original_path = environment("PATH").value_or("");
  // Added at the end, the directory is searched after the machine's own PATH entries. Their number
  // is unknown, so the checks below fix the first four paths and the last one.
  ScopedVariable path("PATH", original_path + ";" + dir_.file("p"));
  SetCurrentDirectoryA(dir_.file("a").c_str());

  const int slot = open_file_searched("onpath.txt", 0);
  ASSERT_NE(slot, kNoFileSlot);
  EXPECT_EQ(slot_contents(slot), "found on PATH");

  char system_directory[MAX_PATH] = {};
  char windows_directory[MAX_PATH] = {};
  GetSystemDirectoryA(system_directory, sizeof system_directory);
  GetWindowsDirectoryA(windows_directory, sizeof windows_directory);
  const std::vector<std::string>& traced = test::traced_paths();
  ASSERT_GE(traced.size(), 5u);
  EXPECT_EQ(traced[0], "onpath.txt");
  EXPECT_EQ(traced[1], dir_.file("a\\onpath.txt"));
  EXPECT_EQ(traced[2], std::string(system_directory) + "\\onpath.txt");
  EXPECT_EQ(traced[3], std::string(windows_directory) + "\\onpath.txt");
  EXPECT_EQ(traced.back(), dir_.file("p\\onpath.txt"));
}

// Creating does not search for an existing file: the first listed directory is used, and neither b
// nor the current directory gets one. The old text is longer than the new to show truncation;
// without it the file would read "new contents".
TEST_F(FileLayer, CreateUsesTheFirstListDirectoryOnly) {
  ScopedVariable list(option_variable("DIR"), dir_.file("a") + ";" + dir_.file("b"));
  SetCurrentDirectoryA(dir_.path().c_str());
  dir_.write("a\\new.txt", "old contents");
  const int slot = create_file_searched("new.txt");
  ASSERT_NE(slot, kNoFileSlot);
  EXPECT_EQ(write_file_handle(slot, "new", 3), 3);
  // A created file is not shared while its slot is open, so it has to be closed before the test
  // reads it back.
  close_file_handle(slot);
  EXPECT_EQ(dir_.read("a\\new.txt"), "new");
  EXPECT_FALSE(dir_.exists("b\\new.txt"));
  EXPECT_FALSE(dir_.exists("new.txt"));
  EXPECT_EQ(test::traced_paths(), std::vector<std::string>{dir_.file("a\\new.txt")});
}

// Even an open that asks for sharing fails here, because the slot that created the file allows no
// other.
TEST_F(FileLayer, CreateIsNotSharedAndWithoutAListUsesTheName) {
  const std::string path = dir_.file("alone.txt");
  const int slot = create_file_searched(path.c_str());
  ASSERT_NE(slot, kNoFileSlot);
  EXPECT_EQ(open_file_searched(path.c_str(), kOpenShared), kNoFileSlot);
}

// Mode -1 reports whether the name can be found along the list and leaves it unchanged, while -2
// also replaces it by the path where it was found. A name that exists as given stays as it is in
// mode -2 too. The size includes the terminating null, so a path of n characters is refused at
// size n and accepted at n + 1.
TEST_F(FileLayer, FindFileOnPathByMode) {
  ScopedVariable list(option_variable("DIR"), dir_.file("a") + ";" + dir_.file("b"));
  SetCurrentDirectoryA(dir_.path().c_str());
  dir_.write("b\\listed.txt", "x");
  dir_.write("here.txt", "x");
  const std::string found_in_b = dir_.file("b\\listed.txt");
  struct Case {
    const char* name;
    int mode;
    std::size_t size;
    int answer;
    std::string name_after;
  };
  const Case cases[] = {
      {"listed.txt", -1, MAX_PATH, 0, "listed.txt"},
      {"listed.txt", -2, MAX_PATH, 0, found_in_b},
      {"listed.txt", 0, MAX_PATH, -1, "listed.txt"},  // other modes test the name as given only
      {"here.txt", 0, MAX_PATH, 0, "here.txt"},
      {"here.txt", -2, MAX_PATH, 0, "here.txt"},
      {"missing.txt", -2, MAX_PATH, -1, "missing.txt"},
      {"listed.txt", -2, found_in_b.size(), -1, "listed.txt"},  // the full name would not fit
      {"listed.txt", -2, found_in_b.size() + 1, 0, found_in_b},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " mode " << c.mode << " size " << c.size);
    // Eight marker bytes follow the size passed to the call; the loop below checks that none of
    // them was overwritten.
    std::vector<char> buffer(c.size + 8, '#');
    std::strcpy(buffer.data(), c.name);
    EXPECT_EQ(find_file_on_path(buffer.data(), c.size, c.mode), c.answer);
    EXPECT_EQ(std::string(buffer.data()), c.name_after);
    for (std::size_t i = c.size; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], '#');
  }
  // No null within the given size: the call has to answer -1 instead of reading on past the array.
  char unterminated[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(find_file_on_path(unterminated, sizeof unterminated, -2), -1);
}

TEST_F(FileLayer, DeleteFileRemovesIt) {
  dir_.write("gone.txt", "x");
  delete_file(dir_.file("gone.txt").c_str());
  EXPECT_FALSE(dir_.exists("gone.txt"));
}

// Descriptors follow sharing rules of their own. An open for writing without kOpenShared shuts out
// everyone else, and the "NLK" option plays no part in these cases.
TEST_F(FileLayer, DescriptorOpensAlongTheListWithItsSharing) {
  ScopedVariable list(option_variable("DIR"), dir_.file("a"));
  dir_.write("a\\text.lst", "line");
  const int descriptor = open_descriptor_searched("text.lst", 0);
  ASSERT_GE(descriptor, 0);
  char buffer[8] = {};
  EXPECT_EQ(_read(descriptor, buffer, sizeof buffer), 4);
  EXPECT_EQ(std::string(buffer, 4), "line");
  _close(descriptor);

  struct Case {
    int first;
    int second;
    bool second_opens;
  };
  const Case cases[] = {
      {0, 0, true},                    // others may read...
      {0, kOpenReadWrite, false},      // ...but not write
      {kOpenReadWrite, 0, false},      // exclusive
      {kOpenShared, kOpenReadWrite | kOpenShared, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    const int first = open_descriptor_searched("text.lst", c.first);
    ASSERT_GE(first, 0);
    const int second = open_descriptor_searched("text.lst", c.second);
    EXPECT_EQ(second >= 0, c.second_opens);
    // A failed open gives a negative number, which the C runtime's _close would treat as an
    // invalid parameter.
    if (second >= 0) _close(second);
    _close(first);
  }
}

// The result is neither a slot nor a descriptor but an old-style file handle, closed with _lclose,
// with -1 for failure. The inner block limits the list's life: while it is set, here.bmp is not
// found in the current directory, and once it is gone the same name opens.
TEST_F(FileLayer, LegacyOpenTriesOnlyTheListWhenThereIsOne) {
  dir_.write("a\\bitmap.bmp", "BM");
  dir_.write("here.bmp", "BM");
  SetCurrentDirectoryA(dir_.path().c_str());
  {
    ScopedVariable list(option_variable("DIR"), dir_.file("a"));
    const std::int64_t listed = open_legacy_file_searched("bitmap.bmp", 0);
    EXPECT_NE(listed, -1);
    if (listed != -1) _lclose(static_cast<HFILE>(listed));
    EXPECT_EQ(open_legacy_file_searched("here.bmp", 0), -1);  // the plain name is not tried
  }
  const std::int64_t plain = open_legacy_file_searched("here.bmp", kOpenReadWrite);
  EXPECT_NE(plain, -1);
  if (plain != -1) _lclose(static_cast<HFILE>(plain));
}

// ---------------------------------------------------------------------------------------
// Locks across processes.

WDX_CHILD_SCENARIO(hold_lock) {
  // Takes the library's path, the path of a marker file and the milliseconds to hold the lock.
  // Each way to fail has its own exit code, so the parent's report shows how far the child came.
  if (args.size() != 3) return 2;
  const int slot = open_file_searched(args[0].c_str(), kOpenReadWrite | kOpenShared);
  if (slot == kNoFileSlot) return 3;
  lock_file_region(slot);
  // The marker is created after the lock is taken, so the parent may conclude from its existence
  // that the region is held.
  const int marker = create_file_searched(args[1].c_str());
  if (marker == kNoFileSlot) return 4;
  close_file_handle(marker);
  Sleep(static_cast<DWORD>(std::stoul(args[2])));
  unlock_file_region(slot);
  close_file_handle(slot);
  return 0;
}

// The child holds the lock for 2000 ms after signalling, while this process retries every 100 ms.
// Requiring a wait of at least 1000 ms leaves about a second for noticing the marker and opening
// the file.
TEST_F(FileLayer, LockWaitsForAnotherProcessAndAsksEveryFifthFailure) {
  dir_.write("shared.pan", std::string(64, 'p'));
  const std::string library = dir_.file("shared.pan");
  const std::string ready = dir_.file("ready");
  // Declared before the thread that fills it, so it is still alive when the thread is joined, also
  // when a failed assertion leaves the test early.
  test::ChildResult child;
  std::jthread holder([&] {
    test::ChildOptions options;
    options.args = {library, ready, "2000"};
    child = test::run_child("hold_lock", options);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!dir_.exists("ready") && std::chrono::steady_clock::now() < deadline) Sleep(10);
  ASSERT_TRUE(dir_.exists("ready")) << "the child did not take its lock";

  test::set_lock_retry_interval(100);
  const int slot = open_file_searched(library.c_str(), kOpenReadWrite | kOpenShared);
  ASSERT_NE(slot, kNoFileSlot);
  const auto started = std::chrono::steady_clock::now();
  lock_file_region(slot);
  const auto waited = std::chrono::steady_clock::now() - started;
  // The interval is shared by the whole program, so the normal value is put back before any later
  // check can end the test.
  test::set_lock_retry_interval(kLockRetryIntervalMs);
  // The region held is bytes 0 to 9,999,998: another handle can lock the byte after it only.
  const int other = open_file_searched(library.c_str(), kOpenReadWrite | kOpenShared);
  const HANDLE other_handle = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(get_os_file_handle(other)));
  // A Windows lock belongs to the handle that took it, so a second handle conflicts even within
  // the same process. That lets the test probe the last byte of the region and the first one
  // beyond it.
  EXPECT_FALSE(LockFile(other_handle, 9999998, 0, 1, 0));
  EXPECT_TRUE(LockFile(other_handle, 9999999, 0, 1, 0));
  UnlockFile(other_handle, 9999999, 0, 1, 0);
  unlock_file_region(slot);
  EXPECT_TRUE(LockFile(other_handle, 0, 0, 1, 0));
  UnlockFile(other_handle, 0, 0, 1, 0);
  // The thread writes the child's result, which may be read only after the join.
  holder.join();

  EXPECT_EQ(child.exit_code, 0) << child.output;
  EXPECT_GE(waited, std::chrono::milliseconds(1000));
  const std::vector<test::RecordedBox>& boxes = test::recorded_boxes();
  ASSERT_GE(boxes.size(), 1u);
  for (const test::RecordedBox& box : boxes) {
    EXPECT_EQ(box.text, "Cannot lock file (error=00033) - please check your system");
    EXPECT_EQ(box.caption, "File error");
  }
  // One box per five failures of 100 ms: never more than the wait allows.
  EXPECT_LE(boxes.size(), static_cast<std::size_t>(waited / std::chrono::milliseconds(500)));
}

// ---------------------------------------------------------------------------------------
// Environment, directories, registry, module path.

TEST_F(FileLayer, EnvironmentValuesThatDoNotFitAreUnset) {
  struct Case {
    std::optional<std::string> value;
    const char* answer;
  };
  // The size counts the terminating null, so a value one character shorter is the longest that
  // fits. One more character makes the variable look unset instead of being cut, and an empty
  // value looks unset too.
  const std::string longest(kEnvironmentValueSize - 1, 'v');
  const std::string too_long(kEnvironmentValueSize, 'v');
  const Case cases[] = {
      {std::string("abc"), "abc"},
      {std::string(""), nullptr},
      {std::nullopt, nullptr},
      {longest, longest.c_str()},
      {too_long, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value ? c.value->size() : 0);
    ScopedVariable variable("WDXTESTVALUE", c.value);
    const char* value = get_environment_value("WDXTESTVALUE");
    if (c.answer == nullptr) {
      EXPECT_EQ(value, nullptr);
    } else {
      ASSERT_NE(value, nullptr);
      EXPECT_STREQ(value, c.answer);
      // The answer points into the layer's own state rather than to a copy for the caller, so it
      // should not be kept across another lookup.
      EXPECT_EQ(value, file_layer_state().environment_value);
    }
  }
  // Starts from an unset variable and also removes afterwards what set_environment_value leaves in
  // the process.
  ScopedVariable variable("WDXTESTVALUE", std::nullopt);
  set_environment_value("WDXTESTVALUE", "set here");
  EXPECT_STREQ(get_environment_value("WDXTESTVALUE"), "set here");
  EXPECT_EQ(get_environment_value(""), nullptr);
  EXPECT_EQ(get_environment_value(nullptr), nullptr);
}

// The comparison ignores case, as Windows does for paths. A buffer too small for the directory
// gets an empty string, not a cut path that might name some other place.
TEST_F(FileLayer, CurrentDirectoryRoundTrip) {
  change_directory(dir_.file("a").c_str());
  char buffer[MAX_PATH] = {};
  get_current_directory(buffer, sizeof buffer);
  EXPECT_EQ(_stricmp(buffer, dir_.file("a").c_str()), 0) << buffer;
  char small[4] = {'#', '#', '#', '#'};
  get_current_directory(small, sizeof small);
  EXPECT_EQ(small[0], 0);
}

// The process id in the key keeps test programs that run side by side apart. Deletion starts with
// the inner key because RegDeleteKeyA refuses a key that still has subkeys; the parent therefore
// stays while another program uses it. Failures are ignored, since a test may have created nothing
// in a hive.
class Registry : public testing::Test {
 protected:
  void TearDown() override {
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
      RegDeleteKeyA(hive, key_.c_str());
      RegDeleteKeyA(hive, parent_.c_str());
    }
  }
  std::string parent_ = "Software\\WdxFileLayerTest";
  std::string key_ = parent_ + "\\" + std::to_string(GetCurrentProcessId());
};

TEST_F(Registry, SetAndQueryTheDefaultValue) {
  char buffer[64] = {};
  EXPECT_EQ(registry_query_value(key_.c_str(), buffer, sizeof buffer), -1);
  registry_set_value(key_.c_str(), "c:\\editor");
  EXPECT_EQ(registry_query_value(key_.c_str(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "c:\\editor");
  // The value has 9 characters, so 10 bytes hold it with its null, and 9 bytes are refused with
  // -1.
  char exact[10] = {};
  EXPECT_EQ(registry_query_value(key_.c_str(), exact, sizeof exact), 0);
  EXPECT_STREQ(exact, "c:\\editor");
  char small[9] = {};
  EXPECT_EQ(registry_query_value(key_.c_str(), small, sizeof small), -1);
}

// Writes the machine's hive directly, since the layer's own setter is expected to write the
// user's. Without the rights to do so the test is skipped. Once the user's key exists too, its
// value hides the machine's.
TEST_F(Registry, QueryFallsBackToTheLocalMachine) {
  HKEY key = nullptr;
  if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key_.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    GTEST_SKIP() << "the local machine's hive cannot be written here";
  }
  const char machine[] = "machine";
  RegSetValueExA(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(machine), sizeof machine);
  RegCloseKey(key);
  char buffer[64] = {};
  EXPECT_EQ(registry_query_value(key_.c_str(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "machine");
  registry_set_value(key_.c_str(), "user");
  EXPECT_EQ(registry_query_value(key_.c_str(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "user");
}

// The name is looked up among the modules already loaded, and kernel32 is present in every
// ordinary Windows process. A name that matches nothing leaves the trace empty, without even a
// line end.
TEST_F(FileLayer, LocateRuntimeModuleWritesItsPathAndALineEnd) {
  char expected[MAX_PATH] = {};
  GetModuleFileNameA(GetModuleHandleA("kernel32"), expected, sizeof expected);
  locate_runtime_module("kernel32");
  EXPECT_EQ(test::trace_lines(), std::string(expected) + "\n");

  test::trace_lines().clear();
  locate_runtime_module("QZX");  // no such module, nor QZXSRV, QZXCLI, QZXLOCAL
  EXPECT_EQ(test::trace_lines(), "");
}

TEST_F(FileLayer, LocateRuntimeModuleTriesTheSuffixesInOrder) {
  // Copies of this program loaded as modules stand in for the runtime's companions.
  const std::string client = dir_.file("QZXCLI.dll");
  const std::string local = dir_.file("QZXLOCAL.dll");
  ASSERT_TRUE(CopyFileA(test::this_program_path().c_str(), client.c_str(), FALSE));
  ASSERT_TRUE(CopyFileA(test::this_program_path().c_str(), local.c_str(), FALSE));
  // Loaded in the opposite order to the one expected, so that finding QZXCLI shows that the order
  // of the suffixes decides and not the order of loading.
  HMODULE loaded_local = LoadLibraryA(local.c_str());
  HMODULE loaded_client = LoadLibraryA(client.c_str());
  if (loaded_local == nullptr || loaded_client == nullptr) GTEST_SKIP() << "copies cannot be loaded here";
  locate_runtime_module("QZX");
  char expected[MAX_PATH] = {};
  GetModuleFileNameA(loaded_client, expected, sizeof expected);
  EXPECT_EQ(test::trace_lines(), std::string(expected) + "\n");
  test::trace_lines().clear();
  locate_runtime_module("QZXL");  // four letters: no suffixes
  EXPECT_EQ(test::trace_lines(), "");
  // Both must be unloaded before the test ends, because Windows does not delete the file of a
  // loaded module and dir_ could not be removed.
  FreeLibrary(loaded_client);
  FreeLibrary(loaded_local);
}

}  // namespace
}  // namespace wdx
