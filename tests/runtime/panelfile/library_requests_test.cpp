// The function codes of the panel library files, called as the dispatcher calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/panelfile/panel_library.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::read_record;
using test::record_bytes;
using test::record_name;

// A library open block: lengths 10/0/2/260/260, the letters and the path in place.
std::vector<std::uint8_t> open_block(const std::string& letters, const std::string& path, std::uint16_t path_length = 260) {
  // Two bytes come first, then five length words at 2 to 11, the letters at 12, the path at 14 and
  // a last field of 260 bytes that stays zero.
  std::vector<std::uint8_t> block(2 + 10 + 2 + 260 + 260, 0);
  put_u16le(block.data() + 2, 10);
  put_u16le(block.data() + 4, 0);
  put_u16le(block.data() + 6, 2);
  put_u16le(block.data() + 8, 260);
  put_u16le(block.data() + 10, path_length);
  std::memcpy(block.data() + 12, letters.data(), std::min<std::size_t>(letters.size(), 2));
  // Blanks go in before the path, so what the path doesn't fill is padding that the handler has to
  // trim.
  std::memset(block.data() + 14, ' ', 260);
  std::memcpy(block.data() + 14, path.data(), std::min<std::size_t>(path.size(), 260));
  return block;
}

// The 8-byte name starts at offset 2, behind two bytes that stay zero.
std::vector<std::uint8_t> name_block(const std::string& name) {
  std::vector<std::uint8_t> block(10, 0);
  std::memcpy(block.data() + 2, record_name(name).data(), 8);
  return block;
}

class LibraryRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* option : {"FSW", "NLK", "FIL", "DIR"}) test::set_option_variable(option, nullptr);
    // The open libraries are state shared by the whole process, so each test starts and ends with
    // a reset.
    test::reset_panel_libraries();
  }
  void TearDown() override { test::reset_panel_libraries(); }

  // The path as the block would carry it: "/" between directories, blanks behind.
  std::string block_path(const std::string& name) const {
    std::string path = dir_.file(name);
    // dir_.file joins with "\"; handing over "/" makes the handlers turn it back before they open
    // the file.
    for (char& c : path) c = c == '\\' ? '/' : c;
    return path;
  }

  test::LibraryDirectory dir_;
};

TEST_F(LibraryRequests, OpenAndCreateTakeTheLettersAndTheTrimmedPath) {
  std::vector<std::uint8_t> create = open_block("w", block_path("req.pan"));
  EXPECT_EQ(handle_create_file(create.data()), 0);
  EXPECT_EQ(test::file_bytes(dir_.file("req.pan")).size(), 1416u);
  EXPECT_EQ(panel_library_state().mode, kLibraryWrite);
  EXPECT_EQ(handle_create_file(create.data()), 1);  // already open
  EXPECT_EQ(handle_close_file(nullptr), 0);
  EXPECT_EQ(handle_close_file(nullptr), 0);  // none left: still 0

  // The second letter adds sharing to the write mode that "w" alone gave above.
  std::vector<std::uint8_t> open = open_block("wy", block_path("req.pan"));
  EXPECT_EQ(handle_open_file(open.data()), 0);
  EXPECT_EQ(panel_library_state().mode, kLibraryWrite | kLibraryShared);
  std::vector<std::uint8_t> missing = open_block("  ", block_path("missing.pan"));
  // The codes tell the failures apart: 1 for a file that isn't there, 2 for one that exists but
  // isn't a library.
  EXPECT_EQ(handle_open_file(missing.data()), 1);
  test::write_file_bytes(dir_.file("plain.txt"), std::vector<std::uint8_t>(40, 'x'));
  std::vector<std::uint8_t> plain = open_block("", block_path("plain.txt"));
  EXPECT_EQ(handle_open_file(plain.data()), 2);
  EXPECT_EQ(current_library_slot(), 0);

  // The path's length is list word 4: what lies behind it is not part of it.
  const std::string path = block_path("cut.pan");
  // The field holds "cut.panXYZ" but the length word stops before "XYZ", so the file created must
  // be "cut.pan".
  std::vector<std::uint8_t> cut = open_block("w", path + "XYZ", static_cast<std::uint16_t>(path.size()));
  EXPECT_EQ(handle_create_file(cut.data()), 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.file("cut.pan")));
}

TEST_F(LibraryRequests, ReadRecordAsksTheLengthOrReadsIntoTheBlock) {
  ASSERT_EQ(test::create_library(dir_.file("read.pan")), 0);
  const std::vector<std::uint8_t> data = record_bytes(70000, 5);
  ASSERT_EQ(test::write_record(record_name("REC1"), data), 0);

  std::vector<std::uint8_t> query(12, 0xEE);
  // A zero here, where a read block has the first letter of its name, makes this a question for
  // the length, with the name at offset 4. The 0xEE in the other bytes shows that the answer
  // overwrites all four it uses.
  query[2] = 0;
  std::memcpy(query.data() + 4, record_name("REC1").data(), 8);
  EXPECT_EQ(handle_read_record(query.data()), -1);
  EXPECT_EQ(get_u32le(query.data()), 70000u);

  // The record is copied over the block from its first byte, name included, so the caller must
  // provide room for the whole record, here 70000 bytes.
  std::vector<std::uint8_t> block(70000, 0);
  std::memcpy(block.data() + 2, record_name("REC1").data(), 8);
  EXPECT_EQ(handle_read_record(block.data()), -1);
  EXPECT_EQ(block, data);

  std::vector<std::uint8_t> absent = name_block("NONE");
  const std::vector<std::uint8_t> untouched = absent;
  // The code is -1 here as it is for a record that was read; only the unchanged block tells that
  // nothing was found.
  EXPECT_EQ(handle_read_record(absent.data()), -1);
  EXPECT_EQ(absent, untouched);
  // 70000 is 0x00011170, so the answer left 0x01 in this byte and the block would now pass for a
  // read.
  query[2] = 0;  // the answer before wrote over it
  std::memcpy(query.data() + 4, record_name("NONE").data(), 8);
  EXPECT_EQ(handle_read_record(query.data()), -1);
  EXPECT_EQ(get_u32le(query.data()), 0u);
}

TEST_F(LibraryRequests, WriteRecordWritesTheBlockUnderTheRememberedName) {
  ASSERT_EQ(test::create_library(dir_.file("write.pan")), 0);
  // Without a name remembered nothing is written.
  std::vector<std::uint8_t> image = record_bytes(100, 3);
  // The first word of an ordinary image is its own total length; the handler takes the number of
  // bytes to write from it.
  put_u16le(image.data(), 100);
  const std::vector<std::uint8_t> empty = test::file_bytes(dir_.file("write.pan"));
  // The answer is -1 whether or not something was written, so only the file's bytes can show that
  // nothing was.
  EXPECT_EQ(handle_write_record(image.data()), -1);
  EXPECT_EQ(test::file_bytes(dir_.file("write.pan")), empty);

  std::vector<std::uint8_t> query(12, 0);
  std::memcpy(query.data() + 4, record_name("SHORT").data(), 8);
  // Asking for the length is what remembers the name, even when no such record exists yet. The
  // write below carries no name and goes to the last one asked for.
  ASSERT_EQ(handle_read_record(query.data()), -1);
  EXPECT_EQ(handle_write_record(image.data()), -1);
  EXPECT_EQ(read_record(record_name("SHORT")).data, image);

  // A panel image: the u16 is 0 and the total length stands at offset 20.
  std::vector<std::uint8_t> panel = record_bytes(300, 4);
  put_u16le(panel.data(), 0);
  put_u32le(panel.data() + 20, 300);
  // The answer for "SHORT" was 0, so byte 2 is still zero and only the name has to be replaced.
  std::memcpy(query.data() + 4, record_name("PANEL").data(), 8);
  ASSERT_EQ(handle_read_record(query.data()), -1);
  EXPECT_EQ(handle_write_record(panel.data()), -1);
  EXPECT_EQ(read_record(record_name("PANEL")).data, panel);
  EXPECT_EQ(test::library_problem(dir_.file("write.pan")), "");
}

TEST_F(LibraryRequests, DeleteRecordAnswersWhetherTheRecordWasThere) {
  std::vector<std::uint8_t> block = name_block("GONE");
  // Without an open library the answer is 0, the same as after a real delete; only 1 says that the
  // record wasn't there.
  EXPECT_EQ(handle_delete_record(block.data()), 0);  // no library
  ASSERT_EQ(test::create_library(dir_.file("delete.pan")), 0);
  ASSERT_EQ(test::write_record(record_name("GONE"), record_bytes(10, 1)), 0);
  EXPECT_EQ(handle_delete_record(block.data()), 0);
  EXPECT_EQ(handle_delete_record(block.data()), 1);
  EXPECT_FALSE(read_record(record_name("GONE")).found);
}

TEST_F(LibraryRequests, GetFileHandleAnswersTheCurrentLibrarysHandle) {
  std::vector<std::uint8_t> block(8, 0);
  EXPECT_EQ(handle_get_file_handle(block.data()), -1);
  // Without a library the whole 64-bit field becomes -1, written from the first byte of the block.
  EXPECT_EQ(static_cast<std::int64_t>(get_u64le(block.data())), -1);
  ASSERT_EQ(test::create_library(dir_.file("handle.pan")), 0);
  EXPECT_EQ(handle_get_file_handle(block.data()), -1);
  EXPECT_EQ(static_cast<std::int64_t>(get_u64le(block.data())), get_os_file_handle(panel_library_state().file_slot));
  // The comparison above would also hold if both sides were -1, so this makes sure that a real
  // handle came back.
  EXPECT_NE(static_cast<std::int64_t>(get_u64le(block.data())), -1);
}

TEST_F(LibraryRequests, SetLibraryBaseNameSetsTheCompanionBase) {
  // Eight letters fill the name field completely, with no padding or end mark behind them, so the
  // length has to come from the field.
  std::vector<std::uint8_t> block = name_block("HELPBASE");
  EXPECT_EQ(handle_set_library_base_name(block.data()), 0);
  EXPECT_EQ(library_companion_path("chm"), "HELPBASE.chm");
  // A shorter name must replace the old base completely and lose its padding: "APP.ico", with
  // nothing left of "HELPBASE".
  block = name_block("APP");
  EXPECT_EQ(handle_set_library_base_name(block.data()), 0);
  EXPECT_EQ(library_companion_path("ico"), "APP.ico");
}

}  // namespace
}  // namespace wdx
