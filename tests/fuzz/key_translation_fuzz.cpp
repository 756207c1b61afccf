// Loads arbitrary bytes as a panel image and translates every internal event and a spread of
// keyboard keys over it, in field and cursor mode, with each field current in turn: the key
// lists, translation pairs, option bytes and fields of a panel file are all read as the file
// has them. Nothing may crash or read outside the panel block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/common/request_handlers.h"
#include "runtime/converse/key_translation.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

const std::uint8_t kName[8] = {'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' '};

// Gives 55 keys: the 33 values from -32 to 0, 21 fixed keys, and one from 0 to 765 that the input
// picks through control.
std::vector<std::int16_t> keys_to_try(std::uint8_t control) {
  std::vector<std::int16_t> keys;
  for (std::int16_t key = -32; key <= 0; ++key) keys.push_back(key);
  for (const std::int16_t key : std::initializer_list<std::int16_t>{8, 9, 13, 27, 32, 65, 97, 126, 254, 255, 271, 287,
                                                                   293, 306, 315, 329, 338, 376, 385, 404, 513}) {
    keys.push_back(key);
  }
  keys.push_back(static_cast<std::int16_t>(control * 3));
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no last byte to serve as control below, so it must be turned away here.
  if (size == 0 || size >= 0x100000) return 0;
  wdx::fuzz::release_runtime_memory();
  static bool library_made = false;
  // The library file outlives single inputs and is made again only when no library is current; the
  // record in it is written anew for each input.
  if (!library_made || wdx::current_library_slot() < 0) {
    const std::string& path = wdx::fuzz::library_path("keys");
    std::remove(path.c_str());
    if (wdx::create_panel_library(wdx::library_open_request(path.c_str(), path.size(), true, false)) != 0) return 0;
    library_made = true;
  }
  // A failed write stops the run, while a refused load merely ends this input, since arbitrary
  // bytes need not form a panel.
  require(wdx::write_panel_record(kName, data, static_cast<std::uint32_t>(size)) == 0);
  std::vector<std::uint8_t> load(10, 0);
  std::memcpy(load.data() + 2, kName, 8);
  if (wdx::handle_load_panel(load.data()) != 0) return 0;

  // The last byte steers the run and is also part of the record. A control of 14 gives 'o' at
  // names[100], '1' at names[102], 4 at converse_data[10], a click in the field and an event value
  // of -114.
  const std::uint8_t control = data[size - 1];
  std::vector<std::uint8_t> names(122, ' ');
  names[100] = "yro "[control % 4];
  names[102] = (control & 4) != 0 ? '1' : 0;
  std::vector<std::uint8_t> converse_data(40, 0);
  converse_data[10] = static_cast<std::uint8_t>(control % 5);
  wdx::runtime_context().converse.names = names.data();
  wdx::runtime_context().converse.data = converse_data.data();

  const std::int16_t fields = wdx::panel_fixed::FieldCount::get(wdx::runtime_context().panel.block +
                                                                wdx::runtime_context().panel.fixed);
  // The count comes from the loaded image and can be anything, so it is held to 0 to 8 to bound
  // the rounds.
  const std::int16_t last = fields < 0 ? 0 : (fields > 8 ? 8 : fields);
  for (std::int16_t current = 0; current <= last; ++current) {
    // Round 0 runs with no current field, and so does a round whose field cannot be selected.
    if (current == 0 || wdx::select_field(current) != 0) wdx::clear_current_field();
    for (const std::int16_t start : keys_to_try(control)) {
      for (const bool cursor_mode : {false, true}) {
        // The wait state and the context are set afresh for each key and mode, so nothing an
        // earlier key left in them carries over.
        wdx::converse_wait_state() = wdx::ConverseWaitState{};
        wdx::converse_wait_state().event_value = static_cast<std::int16_t>(control - 128);
        // Only a control divisible by 3 can give a nonzero next field, from -6 to -1: 9 gives -2,
        // while 21 gives 0.
        wdx::converse_wait_state().next_field = static_cast<std::int16_t>(control % 3 == 0 ? -(control % 7) : 0);
        wdx::KeyContext context;
        context.cursor_mode = cursor_mode;
        context.click_in_field = (control & 8) != 0;
        context.previous_key = -6;
        std::int16_t key = start;
        wdx::translate_converse_key(key, context);
        // The key is restored from start before the lookup, so a change made by the translation
        // does not reach it. The second lookup takes the negated value, so -13 is also tried as
        // 13.
        key = start;
        wdx::match_button_key(key);
        key = static_cast<std::int16_t>(-start);
        wdx::match_button_key(key);
        wdx::map_key_to_control(start, 0);
      }
    }
  }
  // The context points into the local vectors names and converse_data, so these pointers must be
  // dropped before the function returns.
  wdx::runtime_context().converse = wdx::ConversePointers{};
  wdx::converse_wait_state() = wdx::ConverseWaitState{};
  return 0;
}
