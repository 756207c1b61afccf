// Runs the menu function codes over arbitrary menu records: a record is written to a panel
// library and loaded by load-menu into a window, then fuzzed blocks go through get-menu,
// put-menu, the item codes, the accelerator lookups, write-menu and clear-menu. Nothing may
// crash or touch memory outside a buffer, no answer may be written past a block, every answer
// is one of the menu results, and the current menu stays a sound record.
//
// Input: u16 record length n, the record, a show-mode byte, then operations: an operation
// byte, a list-word count k, k list words (word 0 is set to 2k) and the bytes of the areas.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/menu_record.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/window_menu_bar.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::string& library_path() { return wdx::fuzz::library_path("menu"); }
using wdx::fuzz::require;

const std::uint8_t kName[8] = {'F', 'U', 'Z', 'Z', 'M', 'E', 'N', 'U'};
constexpr std::uint8_t kGuard = 0xEE;
constexpr std::size_t kGuardBytes = 16;
constexpr std::size_t kMostListWords = 12;
constexpr std::uint16_t kMostArea = 600;

// Reads input bytes; zero past the end.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool done() const { return at >= size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::uint16_t word() {
    const std::uint16_t low = byte();
    return static_cast<std::uint16_t>(low | (byte() << 8));
  }
};

std::vector<std::uint8_t> window_block(std::uint8_t show) {
  std::vector<std::uint8_t> block(100 + 20, 0);
  wdx::put_u16le(block.data() + 2, 10);
  wdx::put_u16le(block.data() + 4, 50);
  wdx::put_u16le(block.data() + 6, 38);
  wdx::put_u16le(block.data() + 8, 20);
  wdx::put_i16le(block.data() + 12 + 8, 80);
  wdx::put_i16le(block.data() + 12 + 10, 25);
  std::memcpy(block.data() + 62, "FUZZWIN ", 8);
  std::memset(block.data() + 70, ' ', 16);
  block[62 + 29] = show;
  return block;
}

std::vector<std::uint8_t> name_block() {
  std::vector<std::uint8_t> block(10, 0);
  std::memcpy(block.data() + 2, kName, 8);
  return block;
}

// A parameter block: [return code][list of k words, word 0 = 2k][areas 1 to 3 of the lengths
// in list words 1 to 3, filled from the input], then guard bytes.
std::vector<std::uint8_t> fuzzed_block(Input& in) {
  const std::size_t k = std::clamp<std::size_t>(in.byte() % (kMostListWords + 1), 4, kMostListWords);
  std::vector<std::uint8_t> block(2 + 2 * k, 0);
  wdx::put_u16le(block.data() + 2, static_cast<std::uint16_t>(2 * k));
  std::size_t areas = 0;
  for (std::size_t w = 1; w < k; ++w) {
    std::uint16_t value = in.word();
    if (w <= 3) {
      value = static_cast<std::uint16_t>(value % (kMostArea + 1));
      areas += value;
    }
    wdx::put_u16le(block.data() + 2 + 2 * w, value);
  }
  for (std::size_t i = 0; i < areas; ++i) block.push_back(in.byte());
  block.insert(block.end(), kGuardBytes, kGuard);
  return block;
}

bool guards_intact(const std::vector<std::uint8_t>& block) {
  return std::all_of(block.end() - kGuardBytes, block.end(), [](std::uint8_t b) { return b == kGuard; });
}

bool current_menu_sound() {
  std::uint8_t* block = wdx::runtime_context().menu;
  if (block == nullptr) return true;
  const std::uint32_t length = wdx::menu_block::BlockLength::get(block);
  if (length < wdx::menu_block::kRecordOffset) return false;
  return wdx::check_menu_record(block + wdx::menu_block::kRecordOffset, length - wdx::menu_block::kRecordOffset) ==
         nullptr;
}

void fresh_runtime() {
  wdx::release_all_runtime_memory();
  wdx::panel_store_state() = wdx::PanelStoreState{};
  wdx::runtime_context() = wdx::RuntimeContext{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2 || size >= 0x100000) return 0;
  fresh_runtime();
  static unsigned inputs = 0;
  if (wdx::current_library_slot() < 0 || ++inputs % 16 == 0) {
    wdx::close_all_panel_libraries();
    const std::string& path = library_path();
    std::remove(path.c_str());
    if (wdx::create_panel_library(wdx::library_open_request(path.c_str(), path.size(), true, false)) != 0) return 0;
  }
  Input in{data, size, 2};
  const std::size_t record_length = std::min<std::size_t>(wdx::get_u16le(data), size - 2);
  if (record_length == 0) return 0;
  require(wdx::write_panel_record(kName, data + 2, static_cast<std::uint32_t>(record_length)) == 0);
  in.at += record_length;

  static const std::uint8_t kShows[] = {0, 'y', 'm'};
  std::vector<std::uint8_t> window = window_block(kShows[in.byte() % 3]);
  if (wdx::handle_open_window(window.data()) != 0) return 0;
  std::vector<std::uint8_t> load = name_block();
  const std::int16_t loaded = wdx::handle_load_menu(load.data());
  require(loaded == 0 || loaded == 1 || loaded == 3);
  require(current_menu_sound());

  for (int n = 0; n < 8 && !in.done(); ++n) {
    const std::uint8_t operation = in.byte() % 9;
    std::int16_t result = 0;
    if (operation <= 5) {
      std::vector<std::uint8_t> block = fuzzed_block(in);
      switch (operation) {
        case 0:
          result = wdx::handle_get_menu(block.data());
          break;
        case 1:
          result = wdx::handle_put_menu_item(block.data());
          break;
        case 2:
          result = wdx::handle_get_menu_item(block.data());
          break;
        case 3:
          result = wdx::handle_insert_menu_item(block.data());
          break;
        case 4:
          result = wdx::handle_delete_menu_item(block.data());
          break;
        default:
          // put-menu reads a header of nine words.
          if (wdx::get_u16le(block.data() + 2) < 18) continue;
          result = wdx::handle_put_menu(block.data());
          break;
      }
      require(guards_intact(block));
    } else if (operation == 6) {
      const auto key = static_cast<std::int16_t>(in.word());
      const std::int16_t command = wdx::find_menu_item(key);
      require(wdx::menu_key_lookup(command) <= 1);
      wdx::find_window_menu_item(command);
      wdx::build_panel_menu();
    } else if (operation == 7) {
      std::vector<std::uint8_t> none(2, 0);
      result = wdx::handle_write_menu(none.data());
      std::vector<std::uint8_t> again = name_block();
      wdx::handle_load_menu(again.data());
    } else {
      std::vector<std::uint8_t> none(2, 0);
      result = wdx::handle_clear_menu(none.data());
      std::vector<std::uint8_t> again = name_block();
      wdx::handle_load_menu(again.data());
    }
    require(result >= 0 && result <= 3);
    require(current_menu_sound());
  }
  // The native menus go with the menu (no window is closed by the fresh start of the next input).
  std::vector<std::uint8_t> none(2, 0);
  wdx::handle_clear_menu(none.data());
  return 0;
}
