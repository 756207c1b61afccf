/*
 * Opens a small test window with a panel of entry fields and runs conversations on it with
 * prepared keys. The open step sends the window, the panel and then the fields through dispatch,
 * sets the panel's option bytes in memory, and lays out a fresh converse block. Each conversation
 * then queues its keys, splits that block and runs the panel, so open has to come first. The block
 * is kept between calls, which lets a test set values before a conversation and read the answers
 * after it.
 */
#include "tests/runtime/converse/loop_panel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_loop.h"
#include "runtime/converse/converse_split.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/key_buffer.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace wdx::test {

namespace {

// Writes each key as two bytes, low byte first: Shift+Tab, 271 or 0x10F, becomes 0x0F 0x01.
std::string key_text(const std::vector<std::int16_t>& keys) {
  std::string text;
  for (const std::int16_t key : keys) {
    text.push_back(static_cast<char>(key & 0xFF));
    text.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return text;
}

}  // namespace

FieldDef loop_field(std::int16_t number, std::int16_t row, std::int16_t column, std::int16_t width, char protection) {
  FieldDef f;
  f.number = number;
  f.row = row;
  f.column = column;
  f.width = width;
  // The width is ten times the number of characters, so the default of 100 gives a length of 10.
  f.maximum_length = static_cast<std::int16_t>(width / 10);
  f.program_length = f.maximum_length;
  f.named("FIELD" + std::to_string(number));
  f.kind(0);
  if (protection != ' ') f.protection(protection);
  return f;
}

void LoopPanel::TearDown() {
  // The panel layer's state outlives a test, so it is reset here for the next one.
  std::vector<std::uint8_t> none(2, 0);
  dispatch(16, none);
  converse_layer_state() = ConverseLayerState{};
  FreshRuntime::TearDown();
}

void LoopPanel::open(const LoopPanelSpec& spec, char show) {
  WindowSpec window;
  window.name = "LOOP";
  window.columns = 60;
  window.rows = 20;
  window.show = show;
  window.title = "Loop";
  std::vector<std::uint8_t> open_block = window_block(window);
  ASSERT_EQ(dispatch(0, open_block), 0);
  PanelSpec panel;
  panel.name = "LOOP";
  panel.width = 60;
  panel.height = 20;
  panel.origin_row = spec.origin_row;
  panel.origin_column = spec.origin_column;
  panel.texts[2] = key_text({kLeft, kRight, kUp, kDown, kTab, kShiftTab});
  if (spec.control_keys) panel.texts[3] = key_text({kEnter, kEscape});
  std::vector<std::uint8_t> put = put_panel_block(panel);
  ASSERT_EQ(dispatch(5, put), 0);
  for (const FieldDef& f : spec.fields) {
    std::vector<std::uint8_t> block = field_put_block(f);
    ASSERT_EQ(dispatch(kPutField, block), 0) << "field " << f.number;
  }
  // The option bytes are poked into the loaded panel, so this has to follow the put of the panel.
  const CurrentPanel& current = runtime_context().panel;
  current.block[current.options + 20] = spec.cursor_movement;
  current.block[current.options + 25] = spec.cursor_wrap;
  std::uint8_t* fixed = runtime_context().window.fixed;
  // Only a size of zero is replaced; cell sizes the window already has are kept.
  if (window_fixed::CellWidth::get(fixed) == 0) window_fixed::CellWidth::put(fixed, 8);
  if (window_fixed::CellHeight::get(fixed) == 0) window_fixed::CellHeight::put(fixed, 16);

  // Two bytes come first, then the list, the data and the names. The three words at offsets 2, 4
  // and 6 give the lengths of these parts. Zeroing the block drops any value set before open.
  block_.assign(2 + converse_list::kConverseList + converse_data::kSize + converse_names::kSize, 0);
  put_u16le(block_.data() + 2, converse_list::kConverseList);
  put_u16le(block_.data() + 4, converse_data::kSize);
  put_u16le(block_.data() + 6, converse_names::kSize);
  std::memcpy(names(), "LOOP    ", 8);
  // A conversation that lost its keys ends by its time-out instead of waiting for ever.
  names()[converse_names::WaitMode::offset] = converse_wait_mode::kTimeOutEachWait;
  names()[converse_names::TimeOutSeconds::offset] = 3;
}

std::int16_t LoopPanel::converse(const std::vector<std::int16_t>& keys) {
  std::vector<std::uint16_t> words(keys.begin(), keys.end());
  // The length is passed in bytes, two for each key.
  if (!words.empty()) send_keystrokes(words.data(), 2 * words.size());
  split_converse_block(block_.data());
  return converse_panel();
}

std::string LoopPanel::name_at(std::size_t offset, std::size_t n) const {
  const std::uint8_t* at = block_.data() + data_offset() + converse_data::kSize + offset;
  std::string text(reinterpret_cast<const char*>(at), n);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

// Blanks the whole name before copying, so a shorter text leaves no rest of an older one; a longer
// text is cut to n.
void LoopPanel::set_name(std::size_t offset, const std::string& text, std::size_t n) {
  std::memset(names() + offset, ' ', n);
  std::memcpy(names() + offset, text.data(), std::min(n, text.size()));
}

}  // namespace wdx::test
