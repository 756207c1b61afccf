// Panels through wdx.dll as an application calls it: defined, written, loaded again into
// another window and read back.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

// Drives the DLL through numbered calls, each taking one byte block that starts with a word left
// at zero. Except for the ten-byte load block and the empty one, a block carries its section
// lengths from byte 2 on, so the helpers fix sizes and offsets together. The test stores a panel
// from one window, reads it back as the reference, opens the library afresh for a second window
// and compares what loads there.
std::vector<std::uint8_t> library_block(const std::string& letters, const std::string& path) {
  std::vector<std::uint8_t> block(2 + 10 + 2 + 260 + 260, 0);
  const std::uint16_t lengths[] = {10, 0, 2, 260, 260};
  for (std::size_t i = 0; i < 5; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  std::memcpy(block.data() + 12, letters.data(), letters.size());
  std::memset(block.data() + 14, ' ', 260);
  std::memcpy(block.data() + 14, path.data(), path.size());
  return block;
}

// The sections start at 12, 62 and 100: the name opens the second one, at 12 + 50. The lengths and
// the leading word add up to 180, so a changed length moves the offsets too.
std::vector<std::uint8_t> window(const std::string& name) {
  std::vector<std::uint8_t> block(180, 0);
  const std::uint16_t lengths[] = {10, 50, 38, 80, 0};
  for (std::size_t i = 0; i < 5; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  put_i16le(block.data() + 12 + 8, 80);
  put_i16le(block.data() + 12 + 10, 25);
  const auto bytes = name8(name);
  std::memcpy(block.data() + 62, bytes.data(), 8);
  block[62 + 29] = 'y';
  return block;
}

// The name goes at 80, the start of the 76-byte options; the 200 bytes behind them leave room for
// the returned texts.
std::vector<std::uint8_t> get_block(const std::string& name) {
  std::vector<std::uint8_t> block(2 + 30 + 48 + 76 + 200, 0);
  const std::uint16_t lengths[] = {30, 48, 76, 200};
  for (std::size_t i = 0; i < 4; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  const auto bytes = name8(name);
  std::memcpy(block.data() + 2 + 30 + 48, bytes.data(), 8);
  return block;
}

// Steps use ASSERT because each call builds on the state the one before it left in the library.
TEST(PanelsThroughTheDll, APanelWrittenByOneWindowLoadsIntoAnother) {
  TempDir folder;
  const std::string path = folder.file("dll.pan");
  std::vector<std::uint8_t> create = library_block("w", path);
  ASSERT_EQ(call_wdxd(24, create.data()), 0);
  std::vector<std::uint8_t> first = window("FIRST");
  ASSERT_EQ(call_wdxd(0, first.data()), 0);

  PanelSpec spec;
  spec.name = "DLLPANEL";
  spec.texts = {"Through", "the entry", "", "", "", "", "", ""};
  std::vector<std::uint8_t> put = panel_record_bytes(spec);
  // The record builder puts the total length here, while this call's block starts with zero like
  // the others.
  put_u16le(put.data(), 0);
  ASSERT_EQ(call_wdxd(5, put.data()), 0);
  std::vector<std::uint8_t> before = get_block("DLLPANEL");
  ASSERT_EQ(call_wdxd(6, before.data()), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(call_wdxd(22, none.data()), 0);
  ASSERT_EQ(call_wdxd(12, none.data()), 0);
  ASSERT_EQ(call_wdxd(23, none.data()), 0);

  std::vector<std::uint8_t> open = library_block("w", path);
  ASSERT_EQ(call_wdxd(1, open.data()), 0);
  std::vector<std::uint8_t> second = window("SECOND");
  ASSERT_EQ(call_wdxd(0, second.data()), 0);
  std::vector<std::uint8_t> load(10, 0);
  std::memcpy(load.data() + 2, name8("DLLPANEL").data(), 8);
  ASSERT_EQ(call_wdxd(2, load.data()), 0);
  std::vector<std::uint8_t> after = get_block("DLLPANEL");
  ASSERT_EQ(call_wdxd(6, after.data()), 0);
  // The display state (option byte 75) is 1 after a load.
  before[2 + 30 + 48 + 75] = after[2 + 30 + 48 + 75];
  EXPECT_EQ(after, before);
  // Texts are packed without separators: 7 + 9 characters give 16.
  EXPECT_EQ(std::string(after.begin() + 2 + 30 + 48 + 76, after.begin() + 2 + 30 + 48 + 76 + 16), "Throughthe entry");

  std::vector<std::uint8_t> absent(10, 0);
  std::memcpy(absent.data() + 2, name8("ABSENT").data(), 8);
  // A missing panel returns 1. EXPECT lets the last call run even if this fails.
  EXPECT_EQ(call_wdxd(2, absent.data()), 1);
  ASSERT_EQ(call_wdxd(16, none.data()), 0);
}

}  // namespace
}  // namespace wdx::test
