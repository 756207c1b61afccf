// The platform primitives keep one contract on Windows and on POSIX: what the file layer
// above them relies on in both builds.
#include "runtime/os/platform.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "tests/runtime/os/test_folder.h"

namespace wdx::os {
namespace {

using test::TestFolder;

// Returns the whole content wherever the handle stood, because it goes back to the start first,
// and leaves the position at the end. A 70-byte file takes three reads: 64 bytes, 6, then the 0
// that ends the loop. The caller keeps the handle and closes it.
std::string read_all(FileHandle file) {
  std::string contents;
  char buffer[64];
  // Only a failed seek tests false here. A good seek to the start compares equal to 0u in the
  // tests below and must still pass this check.
  if (!seek_file(file, 0, SeekOrigin::start)) return "(no seek)";
  while (const std::size_t got = read_file(file, buffer, sizeof buffer)) contents.append(buffer, got);
  return contents;
}

// The ASSERT macros need a function that returns void and leave only this helper, so a calling
// test runs on after a failure here.
void write_text(const std::string& path, const std::string& text) {
  const FileHandle file = create_file(path.c_str());
  ASSERT_TRUE(file.is_open()) << path;
  ASSERT_EQ(write_file(file, text.data(), text.size()), text.size());
  close_file(file);
}

// A file that can't be opened gives "(none)", which keeps it apart from an empty file, whose text
// is "".
std::string text_of(const std::string& path) {
  const FileHandle file = open_existing_file(path.c_str(), Access::read, Sharing::others_read_write);
  if (!file.is_open()) return "(none)";
  std::string contents = read_all(file);
  close_file(file);
  return contents;
}

TEST(Platform, FileHandlesStartEmpty) {
  EXPECT_FALSE(FileHandle{}.is_open());
  EXPECT_FALSE(FileHandle::from_native(-1).is_open());
  // A default handle and the native value -1 are one and the same closed state, so either can
  // stand for "no file".
  EXPECT_EQ(FileHandle{}, FileHandle::from_native(-1));
  // Reading from a closed handle must come back with 0 and no crash; with a count of 0 the null
  // buffer isn't needed for anything.
  EXPECT_EQ(read_file(FileHandle{}, nullptr, 0), 0u);
  EXPECT_FALSE(seek_file(FileHandle{}, 0, SeekOrigin::start));
  EXPECT_FALSE(try_lock_region(FileHandle{}, 0, 1).locked);
}

TEST(Platform, FilesReadWriteSeekAndSize) {
  TestFolder folder;
  const std::string path = folder.file("round.dat");
  const FileHandle file = create_file(path.c_str());
  ASSERT_TRUE(file.is_open());
  EXPECT_EQ(write_file(file, "hello world", 11), 11u);
  EXPECT_EQ(seek_file(file, 0, SeekOrigin::start), 0u);
  char buffer[16] = {};
  EXPECT_EQ(read_file(file, buffer, 5), 5u);
  EXPECT_EQ(std::string(buffer, 5), "hello");
  // The first read stopped at 5; one step on passes the blank, so the next read starts at "world".
  EXPECT_EQ(seek_file(file, 1, SeekOrigin::current), 6u);
  EXPECT_EQ(read_file(file, buffer, sizeof buffer), 5u);  // up to the end, not the count
  EXPECT_EQ(std::string(buffer, 5), "world");
  EXPECT_EQ(read_file(file, buffer, sizeof buffer), 0u);
  EXPECT_EQ(seek_file(file, 0, SeekOrigin::end), 11u);
  // Overwriting in the middle changes bytes 3 and 4 only: the size stays 11 and "hello" becomes
  // "helLO".
  EXPECT_EQ(seek_file(file, 3, SeekOrigin::start), 3u);
  EXPECT_EQ(write_file(file, "LO", 2), 2u);
  EXPECT_EQ(file_size(file), 11u);
  close_file(file);

  const FileHandle reader = open_existing_file(path.c_str(), Access::read, Sharing::others_read);
  ASSERT_TRUE(reader.is_open());
  // A handle opened for reading refuses the write by returning 0; the read that follows shows the
  // content wasn't touched.
  EXPECT_EQ(write_file(reader, "x", 1), 0u);
  EXPECT_EQ(read_all(reader), "helLO world");
  close_file(reader);

  const FileHandle again = create_file(path.c_str());
  EXPECT_EQ(file_size(again), 0u);  // created anew
  close_file(again);
}

TEST(Platform, EntriesAreFilesDirectoriesOrNothing) {
  TestFolder folder;
  write_text(folder.file("file.txt"), "x");
  // The folder is made through std::filesystem but looked up with "\" in its path, so on POSIX,
  // where "\" is no separator, the lookup works only if the platform layer translates it.
  folder.make_folder("sub");
  struct Case {
    std::string path;
    EntryKind kind;
  };
  const Case cases[] = {
      {folder.file("file.txt"), EntryKind::file},
      {folder.file("sub"), EntryKind::directory},
      {folder.path(), EntryKind::directory},
      {folder.file("missing"), EntryKind::none},
      {folder.file("sub\\missing"), EntryKind::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(entry_kind(c.path.c_str()), c.kind);
    // Only files open, as files or as descriptors.
    const bool opens = c.kind == EntryKind::file;
    const FileHandle file = open_existing_file(c.path.c_str(), Access::read, Sharing::others_read_write);
    EXPECT_EQ(file.is_open(), opens);
    // Four of the five cases arrive here with a handle that isn't open and a negative descriptor,
    // so both close functions have to accept those.
    close_file(file);
    const int descriptor = open_descriptor(c.path.c_str(), Access::read, Sharing::others_read_write);
    EXPECT_EQ(descriptor >= 0, opens);
    close_descriptor(descriptor);
  }
}

TEST(Platform, RenameReplacesTheTargetAndDeleteRemoves) {
  TestFolder folder;
  const std::string from = folder.file("from.txt");
  const std::string to = folder.file("to.txt");
  write_text(from, "new");
  write_text(to, "old");
  // The target already exists with other text, so this passes only if the rename replaces it
  // instead of refusing.
  EXPECT_TRUE(rename_file(from.c_str(), to.c_str()));
  EXPECT_EQ(entry_kind(from.c_str()), EntryKind::none);
  EXPECT_EQ(text_of(to), "new");
  // The source is gone by now, so the rename fails; the delete below then succeeds because the
  // target survived the failed call.
  EXPECT_FALSE(rename_file(from.c_str(), to.c_str()));
  EXPECT_TRUE(delete_file(to.c_str()));
  EXPECT_EQ(entry_kind(to.c_str()), EntryKind::none);
  EXPECT_FALSE(delete_file(to.c_str()));
}

// The whole-file lock of shared libraries needs locks that belong to the open file: another
// handle of the same process is kept out, and closing it drops only its own locks.
TEST(Platform, LocksBelongToTheOpenFile) {
  TestFolder folder;
  const std::string path = folder.file("locked.pan");
  write_text(path, std::string(64, 'p'));
  // Every handle lets the others read and write, so that on Windows the later opens aren't refused
  // by the sharing mode before a lock is even tried.
  const auto open_shared = [&](Access access) {
    return open_existing_file(path.c_str(), access, Sharing::others_read_write);
  };
  const FileHandle first = open_shared(Access::read_write);
  FileHandle second = open_shared(Access::read_write);
  const FileHandle reader = open_shared(Access::read);
  ASSERT_TRUE(first.is_open() && second.is_open() && reader.is_open());

  EXPECT_TRUE(try_lock_region(first, 0, 10).locked);
  // Regions are given as offset and length: the first handle holds bytes 0 to 9 and this asks for
  // 5 to 14, so they collide on 5 to 9.
  const LockAttempt overlapping = try_lock_region(second, 5, 10);
  EXPECT_FALSE(overlapping.locked);
  EXPECT_NE(overlapping.error, 0u);
  EXPECT_TRUE(try_lock_region(second, 10, 5).locked);  // the byte after the region is free
  unlock_region(first, 0, 10);
  EXPECT_TRUE(try_lock_region(second, 0, 10).locked);

  // Bytes 20 to 24 are the probe for the close below. With classic POSIX record locks, closing one
  // descriptor of a file drops all the locks the process has on it, and this one would vanish too.
  EXPECT_TRUE(try_lock_region(first, 20, 5).locked);
  close_file(second);
  second = open_shared(Access::read_write);
  EXPECT_FALSE(try_lock_region(second, 20, 1).locked);  // the first handle still holds it
  EXPECT_TRUE(try_lock_region(second, 0, 15).locked);   // what the closed handle held is free

  // A reader's lock keeps writers out.
  EXPECT_TRUE(try_lock_region(reader, 30, 5).locked);
  EXPECT_FALSE(try_lock_region(first, 30, 1).locked);
  unlock_region(reader, 30, 5);
  EXPECT_TRUE(try_lock_region(first, 30, 1).locked);

  close_file(reader);
  close_file(second);
  close_file(first);
}

TEST(Platform, PrivateTempFilesAreNewAndSeparate) {
  const FileHandle first = create_private_temp_file();
  const FileHandle second = create_private_temp_file();
  ASSERT_TRUE(first.is_open() && second.is_open());
  EXPECT_EQ(file_size(first), 0u);
  // Both files are open at once, so the size of the second staying 0 shows that they share no
  // storage.
  EXPECT_EQ(write_file(first, "scratch", 7), 7u);
  EXPECT_EQ(read_all(first), "scratch");
  EXPECT_EQ(file_size(second), 0u);
  close_file(second);
  close_file(first);
}

TEST(Platform, EnvironmentVariablesAtAnyLength) {
  const char* name = "WDXPLATFORMTESTVALUE";
  // Null removes the variable, which reads back as nullopt. Doing so first clears a value
  // inherited from the environment.
  set_environment_variable(name, nullptr);
  EXPECT_EQ(environment_variable(name), std::nullopt);
  set_environment_variable(name, "abc");
  EXPECT_EQ(environment_variable(name), "abc");
  // Long enough to show that a value isn't cut at a small fixed buffer.
  const std::string long_value(1000, 'v');
  set_environment_variable(name, long_value.c_str());
  EXPECT_EQ(environment_variable(name), long_value);
  set_environment_variable(name, nullptr);
  EXPECT_EQ(environment_variable(name), std::nullopt);
}

TEST(Platform, CurrentDirectoryRoundTrip) {
  TestFolder folder;
  const std::string saved = current_directory();
  ASSERT_FALSE(saved.empty());
  folder.make_folder("sub");
  EXPECT_TRUE(change_directory(folder.file("sub").c_str()));
  // Compares the directories themselves, not their spelling, since the temp path may run through a
  // link and come back as other text.
  EXPECT_TRUE(std::filesystem::equivalent(current_directory(), folder.native("sub")));
  EXPECT_FALSE(change_directory(folder.file("missing").c_str()));
  EXPECT_TRUE(std::filesystem::equivalent(current_directory(), folder.native("sub")));
  // The current directory belongs to the whole process, so it is put back for later tests, and
  // before the folder's destructor runs: Windows won't remove a directory that is current.
  EXPECT_TRUE(change_directory(saved.c_str()));
}

TEST(Platform, SystemDirectoriesAreDirectories) {
  for (const std::string& directory : system_directories()) {
    EXPECT_EQ(entry_kind(directory.c_str()), EntryKind::directory) << directory;
  }
}

TEST(Platform, HeapMemoryIsZeroedAndStays) {
  constexpr std::size_t kBytes = 70000;
  auto* memory = static_cast<unsigned char*>(system_alloc_zeroed(kBytes));
  ASSERT_NE(memory, nullptr);
  for (std::size_t i = 0; i < kBytes; ++i) ASSERT_EQ(memory[i], 0) << i;
  // Writes every byte up to the last; the second allocation must then leave the first block in
  // place and unchanged.
  std::memset(memory, 0xA5, kBytes);
  auto* other = static_cast<unsigned char*>(system_alloc_zeroed(16));
  EXPECT_EQ(memory[kBytes - 1], 0xA5);
  system_free(other);
  system_free(memory);
  system_free(nullptr);
}

}  // namespace
}  // namespace wdx::os
