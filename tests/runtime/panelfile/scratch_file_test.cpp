/*
 * Stores byte images in the one shared scratch file and checks every state through the byte count
 * that read_scratch_file returns, where 0 means there is no usable image. The slot in
 * scratch_file_state() lets the tests go below that interface, to ask about the OS handle or to
 * alter the file directly.
 */
#include "runtime/panelfile/scratch_file.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/panelfile/os_files.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::record_bytes;

class ScratchFile : public ::testing::Test {
 protected:
  // Also runs after a failed ASSERT, so a stored image can't reach the next test.
  void TearDown() override { delete_scratch_file(); }
};

TEST_F(ScratchFile, HoldsOneImageUntilItIsReplacedOrDeleted) {
  EXPECT_EQ(read_scratch_file(nullptr, 0), 0u);
  const std::vector<std::uint8_t> first = record_bytes(70000, 1);
  ASSERT_TRUE(write_scratch_file(first.data(), static_cast<std::uint32_t>(first.size())));
  EXPECT_EQ(read_scratch_file(nullptr, 0), 70000u);
  std::vector<std::uint8_t> back(70000);
  EXPECT_EQ(read_scratch_file(back.data(), 69999), 0u);  // too little room
  EXPECT_EQ(read_scratch_file(back.data(), 70000), 70000u);
  EXPECT_EQ(back, first);

  const std::vector<std::uint8_t> second = record_bytes(10, 2);
  ASSERT_TRUE(write_scratch_file(second.data(), 10));
  back.assign(10, 0);
  EXPECT_EQ(read_scratch_file(back.data(), 10), 10u);
  EXPECT_EQ(back, second);

  const int slot = scratch_file_state().slot;
  delete_scratch_file();
  EXPECT_EQ(read_scratch_file(back.data(), 10), 0u);
  EXPECT_EQ(get_os_file_handle(slot), 0);  // the slot is free again
}

TEST_F(ScratchFile, AFileThatDoesNotHoldWhatWasStoredReadsAsNone) {
  const std::vector<std::uint8_t> image = record_bytes(100, 3);
  ASSERT_TRUE(write_scratch_file(image.data(), 100));
  const int slot = scratch_file_state().slot;
  // Appends through the raw handle: the file now holds 101 bytes where 100 were stored, so even a
  // buffer with room for 101 gets nothing.
  seek_file_handle(slot, 0, 2);
  const std::uint8_t extra = 1;
  ASSERT_EQ(write_file_handle(slot, &extra, 1), 1);
  std::vector<std::uint8_t> back(101);
  EXPECT_EQ(read_scratch_file(nullptr, 0), 0u);
  EXPECT_EQ(read_scratch_file(back.data(), 101), 0u);
}

}  // namespace
}  // namespace wdx
