// The COBOL library sample's calls made again from C++: each call must answer what the
// sample was answered, and the library file left behind must be byte for byte the file the
// COBOL program left (its path is the argument).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "tests/support/test_support.h"

namespace wdx::test {
namespace {

int failures = 0;

void expect(const std::string& what, int got, int want) {
  std::printf("%-44s -> %d%s\n", what.c_str(), got, got == want ? "" : " MISMATCH");
  if (got != want) ++failures;
}

Block file_block(const std::string& path, char mode) {
  Block block = Block::parameter({0, 2, 260, 260});
  block.area(2)[0] = static_cast<std::uint8_t>(mode);
  block.area(2)[1] = 'n';
  block.set_area_text(3, path);
  return block;
}

// read-record with byte 2 zero: names the record and answers its data length.
std::uint32_t query_length(const std::string& name) {
  std::vector<std::uint8_t> query(12, 0);
  std::memcpy(query.data() + 4, (name + std::string(8, ' ')).data(), 8);
  call_wdxd(124, query.data());
  return get_u32le(query.data());
}

// The sample's record image: the u16 length of the whole image, then the text.
void write_image(const std::string& name, const std::string& text) {
  query_length(name);
  std::vector<std::uint8_t> image(62, '#');
  put_u16le(image.data(), static_cast<std::uint16_t>(text.size() + 2));
  std::memcpy(image.data() + 2, text.data(), text.size());
  call_wdxd(125, image.data());
  expect("write-record " + name, get_u16le(image.data()), static_cast<int>(text.size() + 2));
}

std::vector<char> contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

int run(const std::string& cobol_file) {
  TempDir folder;
  const std::string path = folder.file("sample.pan");
  Block configuration = Block::text("WDXDBG=0");
  expect("set-configuration", call_wdxd(92, configuration), 0);
  Block create = file_block(path, 'w');
  expect("create-file", call_wdxd(24, create), 0);
  write_image("CHARLIE", "the third record, written first");
  write_image("ALPHA", "first record");
  write_image("BRAVO", "second record, short");
  expect("read-record length of BRAVO", static_cast<int>(query_length("BRAVO")), 22);
  write_image("BRAVO", "second record, rewritten with a longer text");
  Block charlie = Block::name("CHARLIE");
  expect("delete-record CHARLIE", call_wdxd(60, charlie), 0);
  expect("delete-record CHARLIE again", call_wdxd(60, charlie), 1);
  expect("read-record length of CHARLIE", static_cast<int>(query_length("CHARLIE")), 0);
  Block none = Block::parameter({0, 0, 0});
  expect("close-file", call_wdxd(23, none), 0);

  const std::vector<char> ours = contents(path);
  const std::vector<char> theirs = contents(cobol_file);
  std::printf("library file: %zu bytes from C++, %zu bytes from COBOL\n", ours.size(), theirs.size());
  if (ours.empty() || ours != theirs) {
    std::printf("MISMATCH: the library files differ\n");
    ++failures;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace
}  // namespace wdx::test

int main(int argc, char** argv) {
  if (argc < 2) {
    std::printf("usage: library_sample_twin <library file of the COBOL sample>\n");
    return 2;
  }
  return wdx::test::run(argv[1]);
}
