/*
 * Builds the byte blocks that tests send through api_dispatch, and reads the runtime's state back
 * for comparison. FreshRuntime empties the shared state around a test: memory blocks, panel store,
 * runtime context and model state. Between those two points a test builds a block, passes it to
 * dispatch, and then looks at the block itself or at what current_image and window_names read from
 * the shared state. The blocks start with two bytes for the return code, so an area lies two bytes
 * further on than the lengths before it add up to. install_items needs a panel that can be
 * selected by name, whereas current_image returns an empty vector when no panel is current.
 */
#include "tests/runtime/model/model_test_support.h"

#include <algorithm>
#include <cstring>

#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/config/product.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/panelfile/os_files.h"

namespace wdx::test {

void FreshRuntime::SetUp() {
  // The first call sets the error report up; refusals the tests provoke are then not boxed.
  std::vector<std::uint8_t> none(2, 0);
  dispatch(88, none);
  dispatcher_state().error_report_mode = ErrorReportMode::none;
  // The blocks are released first and the state objects replaced after them, so none of these
  // objects is left holding a pointer into released memory.
  release_all_runtime_memory();
  panel_store_state() = PanelStoreState{};
  runtime_context() = RuntimeContext{};
  model_state() = ModelState{};
}

void FreshRuntime::TearDown() {
  release_all_runtime_memory();
  panel_store_state() = PanelStoreState{};
  runtime_context() = RuntimeContext{};
  model_state() = ModelState{};
}

std::int16_t dispatch(std::int16_t code, std::uint8_t* block) {
  // The dispatcher takes the function code by address, as two little-endian bytes, so the number
  // is stored before the call.
  std::uint8_t code_block[2];
  put_i16le(code_block, code);
  return api_dispatch(code_block, block);
}

std::int16_t dispatch(std::int16_t code, std::vector<std::uint8_t>& block) { return dispatch(code, block.data()); }

// The parts follow each other without gaps: return code at 0, five length words at 2, the fixed
// part at 12, the options at 62 and the title at 100, since 2 + 10 + 50 + 38 = 100. An offset
// written as 12 + n or 62 + n is byte n of the fixed part or of the options.
std::vector<std::uint8_t> window_block(const WindowSpec& spec) {
  std::vector<std::uint8_t> block(100 + spec.title_area, 0);
  put_u16le(block.data() + 2, 10);
  put_u16le(block.data() + 4, 50);
  put_u16le(block.data() + 6, 38);
  put_u16le(block.data() + 8, spec.title_area);
  // A title longer than its area is cut here and again in the copy below. Both must use the same
  // minimum, or the stated length and the copied bytes would disagree: 100 characters in an area
  // of 80 give 80 in both places.
  put_u16le(block.data() + 10, static_cast<std::uint16_t>(std::min<std::size_t>(spec.title.size(), spec.title_area)));
  put_i16le(block.data() + 12 + 2, spec.owner);
  put_i16le(block.data() + 12 + 8, spec.columns);
  put_i16le(block.data() + 12 + 10, spec.rows);
  const auto name = name8(spec.name);
  std::memcpy(block.data() + 62, name.data(), 8);
  const auto panel = name8(spec.panel);
  std::memcpy(block.data() + 70, panel.data(), 8);
  std::memset(block.data() + 78, ' ', 8);
  block[62 + 29] = static_cast<std::uint8_t>(spec.show);
  std::memcpy(block.data() + 100, spec.title.data(), std::min<std::size_t>(spec.title.size(), spec.title_area));
  return block;
}

std::vector<std::uint8_t> window_name_block(const std::string& name) {
  WindowSpec spec;
  spec.name = name;
  spec.show = 0;
  std::vector<std::uint8_t> block = window_block(spec);
  // Clears the whole fixed part, bytes 12 to 61, because window_block has put the default 80
  // columns and 25 rows there. The title area keeps its 80 bytes, so the block is still 180 bytes
  // long.
  std::memset(block.data() + 12, 0, 50);
  put_u16le(block.data() + 10, 0);
  return block;
}

std::vector<std::uint8_t> name_block(const std::string& name) {
  std::vector<std::uint8_t> block(10, 0);
  const auto bytes = name8(name);
  std::memcpy(block.data() + 2, bytes.data(), 8);
  return block;
}

std::vector<std::uint8_t> definition_block(std::uint16_t header, std::uint16_t fixed, std::uint16_t options,
                                           std::uint16_t texts, const std::vector<std::uint16_t>& text_lengths) {
  std::vector<std::uint8_t> block(2 + header + fixed + options + texts, 0);
  put_u16le(block.data() + 2, header);
  const std::vector<std::uint16_t> words = [&] {
    std::vector<std::uint16_t> w = {fixed, options, texts};
    w.insert(w.end(), text_lengths.begin(), text_lengths.end());
    return w;
  }();
  // The header length includes its own word at offset 2, so the words after it must end by 2 +
  // header. A header of 30 has room for 14 more words, up to offset 32; further lengths are
  // dropped instead of running into the fixed part.
  for (std::size_t i = 0; i < words.size() && 4 + 2 * i + 2 <= 2u + header; ++i) {
    put_u16le(block.data() + 4 + 2 * i, words[i]);
  }
  return block;
}

std::vector<std::uint8_t> put_panel_block(const PanelSpec& spec) {
  const std::vector<std::uint8_t> record = panel_record_bytes(spec);
  std::vector<std::uint8_t> block = record;
  put_u16le(block.data(), 0);  // the return code in place of the record length
  return block;
}

std::vector<std::uint8_t> get_panel_block(const std::string& name, std::uint16_t texts_room) {
  std::vector<std::uint8_t> block = definition_block(30, 48, 76, texts_room, {0, 0, 0, 0, 0, 0, 0, 0});
  const auto bytes = name8(name);
  // The options start at 2 + 30 + 48 = 80, and the panel name is their first eight bytes.
  std::memcpy(block.data() + 2 + 30 + 48, bytes.data(), 8);
  return block;
}

std::vector<std::uint8_t> definition_of(const std::vector<std::uint8_t>& answer) {
  return std::vector<std::uint8_t>(answer.begin() + 2, answer.end());
}

// Swaps the panel's memory block for a new one: the panel record is copied out, an image with the
// item records is built around it, and the panel is then fetched again by name. A failed assertion
// returns from this helper only, so the calling test runs on.
void install_items(const std::string& panel, const PanelSpec& spec) {
  const auto name = name8(panel);
  ASSERT_EQ(select_panel_by_name(name.data()), 0);
  const CurrentPanel& current = runtime_context().panel;
  const std::uint8_t* record = current.block + current.record;
  const std::vector<std::uint8_t> record_bytes(record, record + get_u16le(record));
  const std::vector<std::uint8_t> image = panel_image_with_record(record_bytes, spec);
  std::uint8_t* block = alloc_block(panel_block::kImageOffset + static_cast<std::uint32_t>(image.size()));
  ASSERT_NE(block, nullptr);
  // The first four bytes stay as alloc_block left them. The rest of the block header comes from
  // the old block, which must therefore still be allocated here; the run-time size and image
  // length are then overwritten because they described the old image.
  std::memcpy(block + 4, current.block + 4, panel_block::kImageOffset - 4);
  panel_block::RuntimeSize::put(block, 0);
  panel_block::ImageLength::put(block, static_cast<std::uint32_t>(image.size()));
  std::memcpy(block + panel_block::kImageOffset, image.data(), image.size());
  free_block(current.block);
  // The current panel still points into the freed block, so it is cleared before the panel is
  // looked up again.
  clear_current_panel();
  ASSERT_EQ(get_or_load_panel(name.data()), 0);
}

std::vector<std::uint8_t> as_loaded(std::vector<std::uint8_t> image) {
  // The word at 2 gives the number of two-byte entries ahead of the panel record. With 3 entries
  // the record starts at 4 + 6 = 10, and with a header of 30 and a fixed part of 48 the options
  // start at 10 + 2 + 30 + 48 = 90.
  const std::size_t record = 4 + 2 * get_u16le(image.data() + 2);
  const std::size_t options = record + 2 + get_u16le(image.data() + record + 2) + get_u16le(image.data() + record + 4);
  image[options + panel_options::DisplayState::offset] = panel_options::kDrawWhole;
  return image;
}

std::vector<std::uint8_t> current_image() {
  const CurrentPanel& current = runtime_context().panel;
  if (current.block == nullptr) return {};
  const std::uint8_t* image = current.block + panel_block::kImageOffset;
  return std::vector<std::uint8_t>(image, image + panel_block::ImageLength::get(current.block));
}

std::vector<std::string> window_names() {
  std::vector<std::string> names;
  for (std::uint8_t* record = first_window_record(); record != nullptr;) {
    names.emplace_back(reinterpret_cast<const char*>(record + 62), 8);
    const std::uint16_t length = get_u16le(record);
    std::uint8_t* next = record + length;
    // The walk ends at the length held in the pool's first word, or earlier at a record of length
    // zero. This test comes after a name has been taken, so an empty pool is recognised only by a
    // null first record.
    if (next >= window_pool() + get_u16le(window_pool()) || get_u16le(next) == 0) break;
    record = next;
  }
  // For a name of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, so the name
  // becomes empty.
  for (std::string& name : names) name.erase(name.find_last_not_of(' ') + 1);
  return names;
}

std::string current_window_name() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr) return "";
  std::string name(reinterpret_cast<const char*>(window.options), 8);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

void set_option(const char* letters, const char* value) {
  const std::string name = std::string(runtime_prefix()) + letters;
  set_environment_value(name.c_str(), value);
}

}  // namespace wdx::test
