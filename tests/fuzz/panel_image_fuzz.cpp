// Loads arbitrary bytes as a panel image from a panel library and runs the panel operations
// over what loads: get-panel in both text modes, walks of every area, the field offset
// table, the get-next walkers with the item gets, puts and deletes of every kind of item,
// get-field-count, the position lookups, put-panel, the program length widening and the data
// layout. Nothing may crash, touch memory outside a buffer or walk without end; a
// panel loads exactly when its image passes the check, and stays sound whatever is done to it.
#include <unistd.h>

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
#include "runtime/memory/object_area.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/program_data_layout.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/panel_library.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::string& library_path() { return wdx::fuzz::library_path("image"); }
using wdx::fuzz::require;

const std::uint8_t kName[8] = {'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' '};

std::vector<std::uint8_t> name_block() {
  std::vector<std::uint8_t> block(10, 0);
  std::memcpy(block.data() + 2, kName, 8);
  return block;
}

std::vector<std::uint8_t> definition_block(std::uint16_t header, std::uint16_t texts,
                                           const std::vector<std::uint16_t>& lengths) {
  std::vector<std::uint8_t> block(2 + header + 48 + 76 + texts, 0);
  wdx::put_u16le(block.data() + 2, header);
  std::vector<std::uint16_t> words = {48, 76, texts};
  words.insert(words.end(), lengths.begin(), lengths.end());
  for (std::size_t i = 0; i < words.size() && 4 + 2 * i + 2 <= 2u + header; ++i) {
    wdx::put_u16le(block.data() + 4 + 2 * i, words[i]);
  }
  std::memcpy(block.data() + 2 + header + 48, kName, 8);
  return block;
}

bool current_image_sound() {
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  const std::uint32_t length = wdx::panel_block::ImageLength::get(panel.block);
  return wdx::check_panel_image(panel.block + wdx::panel_block::kImageOffset, length) == nullptr;
}

// A walk of an area: every record holds together, and there are no more than the area's
// size allows.
void walk(std::uint32_t area, std::uint32_t size) {
  const std::uint8_t* bytes = wdx::runtime_context().panel.block + area;
  std::uint32_t steps = 0;
  for (std::uint32_t offset = 0, length = 0; (length = wdx::record_length_at(bytes, size, offset)) != 0; offset += length) {
    require(length >= wdx::SectionedRecord::kMinimumLength && offset + length <= size);
    require(++steps <= size / wdx::SectionedRecord::kMinimumLength);
  }
}

void walk_everything() {
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  walk(panel.statics, panel.statics_size);
  walk(panel.fields, panel.fields_size);
  walk(panel.repeat_groups, panel.repeat_groups_size);
  walk(panel.groups, panel.groups_size);
  const std::uint8_t* table = panel.block + panel.offset_table;
  for (std::uint32_t entry = 0; entry + 4 <= panel.offset_table_size; entry += 4) {
    const std::uint32_t value = wdx::get_u32le(table + entry);
    if (value == 0) continue;
    require(value - 1 < panel.fields_size);
    require(wdx::record_length_at(panel.block + panel.fields, panel.fields_size, value - 1) != 0);
  }
}

// A parameter block of list words (from word 1 on) and zeroed areas of the given lengths.
std::vector<std::uint8_t> item_block(std::uint16_t list, const std::vector<std::uint16_t>& words,
                                     std::size_t areas) {
  std::vector<std::uint8_t> block(2 + list + areas, 0);
  wdx::put_u16le(block.data() + 2, list);
  for (std::size_t i = 0; i < words.size() && 4 + 2 * i + 2 <= 2u + list; ++i) {
    wdx::put_u16le(block.data() + 4 + 2 * i, words[i]);
  }
  return block;
}

// A get-next walk: it ends within as many steps as its area has room for records.
void walk_items(std::int16_t (*next)(std::uint8_t*), std::vector<std::uint8_t> block, std::uint32_t area_size) {
  wdx::put_u16le(block.data(), 0xFFFF);
  std::uint32_t steps = 0;
  while (next(block.data()) == 0) {
    require(++steps <= area_size / wdx::SectionedRecord::kMinimumLength);
    wdx::put_u16le(block.data(), 0);
  }
}

// The item operations over what loaded: the walkers with their get operations in both text
// modes, the gets of repeat groups, and a field, static item, group and repeat group put and
// deleted again. The image stays sound throughout.
void run_item_operations(std::uint8_t control) {
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  walk_items(wdx::handle_get_next_field, item_block(30, {52, 74, 300}, 52 + 74 + 300), panel.fields_size);
  walk_items(wdx::handle_get_next_field, item_block(26, {20, 30, 40, 3, 0, 9, 1, 7, 2, 4, 0, 5}, 20 + 30 + 40),
             panel.fields_size);
  walk_items(wdx::handle_get_next_static, item_block(10, {12, 4, 40}, 12 + 4 + 40), panel.statics_size);
  walk_items(wdx::handle_get_next_static, item_block(10, {6, 2, 8, 5}, 6 + 2 + 8), panel.statics_size);
  walk_items(wdx::handle_get_next_group, item_block(12, {14, 48, 64}, 14 + 48 + 64), panel.groups_size);
  walk_items(wdx::handle_get_next_group, item_block(12, {14, 48, 16, 6, 9}, 14 + 48 + 16), panel.groups_size);
  for (std::uint32_t offset = 0, length = 0;
       (length = wdx::record_length_at(panel.block + panel.repeat_groups, panel.repeat_groups_size, offset)) != 0;
       offset += length) {
    const std::uint8_t* record = panel.block + panel.repeat_groups + offset;
    const wdx::RecordSections parts = wdx::record_sections(record);
    std::vector<std::uint8_t> get = item_block(10, {44, 34, 40, static_cast<std::uint16_t>(control % 8)}, 44 + 34 + 40);
    if (parts.length1 >= 2) std::memcpy(get.data() + 12, record + parts.section1, 2);
    wdx::handle_get_repeat_group(get.data());
    require(current_image_sound());
  }

  // A new field under the first number behind the offset table.
  const auto put_number = static_cast<std::int16_t>(panel.offset_table_size / 4 + 1);
  std::vector<std::uint8_t> field = item_block(30, {52, 74, 8, 4, 4}, 52 + 74 + 8);
  wdx::put_i16le(field.data() + 32, put_number);
  wdx::put_i16le(field.data() + 32 + 10, static_cast<std::int16_t>(control % 40));  // row
  field[32 + 52 + 69] = static_cast<std::uint8_t>("\0elorcvhi"[control % 10]);
  const bool field_put = wdx::handle_put_field(field.data()) == 0;
  require(current_image_sound());
  std::vector<std::uint8_t> read = item_block(30, {52, 74, 300}, 52 + 74 + 300);
  wdx::put_i16le(read.data() + 32, put_number);
  require(wdx::handle_get_field(read.data()) == (field_put ? 0 : 1));
  std::vector<std::uint8_t> item = item_block(10, {12, 4, 4, 3}, 12 + 4 + 4);
  wdx::put_i16le(item.data() + 12 + 2, static_cast<std::int16_t>(control % 30));
  require(wdx::handle_put_static(item.data()) == 0 && current_image_sound());
  std::vector<std::uint8_t> group = item_block(12, {14, 48, 2, 2, 0}, 14 + 48 + 2);
  wdx::put_i16le(group.data() + 14 + 14 + 48, put_number);
  const bool group_put = wdx::handle_put_group(group.data()) == 0;
  require(current_image_sound());
  std::vector<std::uint8_t> repeat = item_block(10, {44, 34, 2, 2}, 44 + 34 + 2);
  wdx::put_i16le(repeat.data() + 12 + 2, static_cast<std::int16_t>(control % 40));
  wdx::put_i16le(repeat.data() + 12 + 8, static_cast<std::int16_t>(10 * (control % 5)));
  wdx::put_i16le(repeat.data() + 12 + 10, static_cast<std::int16_t>(control % 4));
  wdx::put_i16le(repeat.data() + 12 + 22, static_cast<std::int16_t>(1 + control % 3));
  wdx::put_i16le(repeat.data() + 12 + 42, 1);
  wdx::put_i16le(repeat.data() + 12 + 44 + 34, put_number);
  const bool repeat_put = wdx::handle_put_repeat_group(repeat.data()) == 0;
  require(current_image_sound());
  if (repeat_put) {
    std::vector<std::uint8_t> remove = item_block(10, {44, 34, 0}, 44 + 34);
    std::memcpy(remove.data() + 12, repeat.data() + 12, 2);
    require(wdx::handle_delete_repeat_group(remove.data()) == 0 && current_image_sound());
  }
  if (group_put) {
    std::vector<std::uint8_t> remove = item_block(12, {14, 48, 0}, 14 + 48);
    std::memcpy(remove.data() + 14, group.data() + 14, 2);
    require(wdx::handle_delete_group(remove.data()) == 0 && current_image_sound());
  }
  require(wdx::handle_delete_static(item.data()) <= 1 && current_image_sound());
  require(wdx::handle_delete_field(read.data()) == 0 && current_image_sound());
  walk_everything();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0 || size >= 0x100000) return 0;
  wdx::fuzz::release_runtime_memory();
  // Rewrites of one record of changing lengths fill the index with free areas: the library is
  // made anew now and then.
  static unsigned inputs = 0;
  if (wdx::current_library_slot() < 0 || ++inputs % 16 == 0) {
    wdx::close_all_panel_libraries();
    const std::string& path = library_path();
    std::remove(path.c_str());
    if (wdx::create_panel_library(wdx::library_open_request(path.c_str(), path.size(), true, false)) != 0) return 0;
  }
  require(wdx::write_panel_record(kName, data, static_cast<std::uint32_t>(size)) == 0);

  const bool sound = wdx::check_panel_image(data, static_cast<std::uint32_t>(size)) == nullptr;
  std::vector<std::uint8_t> load = name_block();
  const std::int16_t loaded = wdx::handle_load_panel(load.data());
  require(loaded == (sound ? 0 : 1));
  if (loaded != 0) {
    require(wdx::find_panel_of_any_window(kName) == nullptr);
    return 0;
  }
  require(current_image_sound());
  walk_everything();
  run_item_operations(data[size - 1]);
  require(wdx::handle_get_field_count(nullptr) == static_cast<std::int16_t>(wdx::runtime_context().panel.tab_order_size / 2));

  std::vector<std::uint8_t> whole = definition_block(30, 300, {0, 0, 0, 0, 0, 0, 0, 0});
  require(wdx::handle_get_panel(whole.data()) == 0);
  std::vector<std::uint8_t> cut = definition_block(22, 40, {3, 5, 0, 2, 0, 7, 9});
  require(wdx::handle_get_panel(cut.data()) == 0);
  std::vector<std::uint8_t> short_header = definition_block(12, 10, {1});
  require(wdx::handle_get_panel(short_header.data()) == 0);

  const std::uint8_t control = data[size - 1];
  wdx::find_group_at_position(static_cast<std::int16_t>(control % 30), static_cast<std::int16_t>(control / 8), control % 3);
  wdx::find_repeat_group_at_position(static_cast<std::int16_t>(control % 20), static_cast<std::int16_t>(control % 50));

  // The answer merged back, and the widenings: the panel stays sound.
  const bool named = whole[2 + 30 + 48] != 0;
  require(wdx::handle_put_panel(whole.data()) == (named ? 0 : 1));
  std::vector<std::uint8_t> select = name_block();
  require(wdx::select_panel_by_name(select.data() + 2) == 0);
  require(current_image_sound());
  require(wdx::set_program_length(40000u + control) == 0 && current_image_sound());
  require(wdx::get_program_length() == 40000u + control);
  wdx::assign_data_offsets(control);
  wdx::assign_callback_numbers(1);
  require(current_image_sound());
  walk_everything();

  std::vector<std::uint8_t> copy = {0, 0, 'C', 'O', 'P', 'Y', ' ', ' ', ' ', ' '};
  require(wdx::handle_copy_panel(copy.data()) == 0 && current_image_sound());
  require(wdx::handle_remove_panel(copy.data()) == 0);
  require(wdx::handle_remove_panel(load.data()) == 0);
  require(wdx::find_panel_of_any_window(kName) == nullptr);
  return 0;
}
