// A first client of the runtime: loads wdx.dll by name, as an application does, calls a few
// function codes and prints what each answers.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Entry = int (*)(void*, void*);

// A missing library and a missing export both come back as null, so the caller has one test. The
// module is not freed, which keeps the entry valid until the process ends.
Entry load_entry() {
  HMODULE module = LoadLibraryA("wdx.dll");
  if (module == nullptr) return nullptr;
  return reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, "wdxd")));
}

// The entry takes its function code as two bytes, low byte first: 150 goes over as 0x96, 0x00. The
// block is passed writable because answers are read back from it.
int call(Entry wdxd, std::int16_t code, std::vector<std::uint8_t>& block) {
  std::uint8_t code_block[2] = {static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(code >> 8)};
  return wdxd(code_block, block.data());
}

// Layout: two zero bytes, the room as a 16-bit word with its low byte first, then the text.
// "WDXDEC" with room 8 gives 12 bytes: 0, 0, 8, 0, the six letters and two blanks. Longer text is
// cut to the room.
std::vector<std::uint8_t> text_block(const std::string& text, std::uint16_t room) {
  std::vector<std::uint8_t> block(4 + room, ' ');
  block[0] = block[1] = 0;
  block[2] = static_cast<std::uint8_t>(room);
  block[3] = static_cast<std::uint8_t>(room >> 8);
  std::memcpy(block.data() + 4, text.data(), std::min<std::size_t>(text.size(), room));
  return block;
}

// Takes everything behind the four header bytes, padding blanks included; the block must have at
// least those four.
std::string text_of(const std::vector<std::uint8_t>& block) {
  return std::string(reinterpret_cast<const char*>(block.data() + 4), block.size() - 4);
}

}  // namespace

int main() {
  Entry wdxd = load_entry();
  if (wdxd == nullptr) {
    std::printf("wdx.dll could not be loaded\n");
    return 1;
  }
  const std::string configuration = "WDXDBG=0 WDXDEC=1";
  std::vector<std::uint8_t> config = text_block(configuration, static_cast<std::uint16_t>(configuration.size()));
  std::printf("set-configuration \"%s\" -> %d\n", configuration.c_str(), call(wdxd, 92, config));

  std::vector<std::uint8_t> version = text_block("", 10);
  std::printf("get-version -> %d \"%s\"\n", call(wdxd, 64, version), text_of(version).c_str());

  std::vector<std::uint8_t> option = text_block("WDXDEC", 8);
  std::printf("get-configuration-value WDXDEC -> %d \"%s\"\n", call(wdxd, 147, option), text_of(option).c_str());

  // One block serves the last three calls: its length word says 10, and 4 + 10 = 14 bytes fit in
  // the 16.
  std::vector<std::uint8_t> none(16, 0);
  none[2] = 10;
  std::printf("no-operation -> %d\n", call(wdxd, 88, none));
  std::printf("code 150 -> %d\n", call(wdxd, 150, none));
  std::printf("terminate -> %d\n", call(wdxd, 16, none));
  return 0;
}
