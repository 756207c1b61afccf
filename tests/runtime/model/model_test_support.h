// Support of the panel model and window pool tests: a fresh runtime for each test, blocks of
// the function codes (window, panel definition, name, memory-panel list) and a helper that
// puts item records straight into a loaded panel's image.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/model/panel_fixtures.h"

namespace wdx::test {

// Every test starts and ends with no window, no panel, no library and no block.
class FreshRuntime : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Through the exported entry's dispatcher: the answer, and the stored return code.
std::int16_t dispatch(std::int16_t code, std::vector<std::uint8_t>& block);
std::int16_t dispatch(std::int16_t code, std::uint8_t* block);

// A window block: lengths 10/50/38, the title area and title.
struct WindowSpec {
  std::string name;
  std::int16_t columns = 80, rows = 25;
  char show = 'y';
  std::int16_t owner = 0;
  std::string panel;   // options 8-15
  std::string title;
  std::uint16_t title_area = 80;
};
std::vector<std::uint8_t> window_block(const WindowSpec& spec);
std::vector<std::uint8_t> window_name_block(const std::string& name);  // a get-window block

std::vector<std::uint8_t> name_block(const std::string& name);

// A panel-definition block (put-panel, get-panel): length list [header, fixed, options,
// texts, text lengths...], the fixed part, options and texts.
std::vector<std::uint8_t> definition_block(std::uint16_t header, std::uint16_t fixed, std::uint16_t options,
                                           std::uint16_t texts, const std::vector<std::uint16_t>& text_lengths = {});
// A put-panel block for a spec (header 30, fixed 48, options 76, its texts).
std::vector<std::uint8_t> put_panel_block(const PanelSpec& spec);
// A get-panel block for the whole definition (whole-text mode, texts room given).
std::vector<std::uint8_t> get_panel_block(const std::string& name, std::uint16_t texts_room = 400);

// The areas of a get-panel answer without its return code.
std::vector<std::uint8_t> definition_of(const std::vector<std::uint8_t>& answer);

// Replaces the areas of the panel loaded for the current window by the description's item records,
// keeping its panel record, and makes it current again with a run-time area for its fields.
void install_items(const std::string& panel, const PanelSpec& spec);

// An image as a load leaves it: its display state (options byte 75) is 1.
std::vector<std::uint8_t> as_loaded(std::vector<std::uint8_t> image);

// The image of the current panel block.
std::vector<std::uint8_t> current_image();

// The names of the pool's windows in order.
std::vector<std::string> window_names();
std::string current_window_name();

// Sets or (null) removes an option variable ("LNG" -> WDXLNG or HDVLNG).
void set_option(const char* letters, const char* value);

}  // namespace wdx::test
