// A window with a panel of entry fields and a converse block for the conversation's tests: the
// panel's cursor keys (left, right, up, down, Tab, Shift+Tab) and control keys (Enter, Escape),
// its options, and the words and names of the block read and written by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/converse_block.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx::test {

inline constexpr std::int16_t kTab = 9, kShiftTab = 271, kUp = 328, kDown = 336, kLeft = 331, kRight = 333,
                              kEnter = 13, kEscape = 27;

struct LoopPanelSpec {
  std::int16_t origin_row = 0, origin_column = 0;
  std::uint8_t cursor_movement = 0;  // panel options byte 20
  std::uint8_t cursor_wrap = 0;      // byte 25
  bool control_keys = true;
  std::vector<FieldDef> fields;
};

// An entry field "FIELD<number>" one row high.
FieldDef loop_field(std::int16_t number, std::int16_t row, std::int16_t column, std::int16_t width = 100,
                    char protection = ' ');

class LoopPanel : public FreshRuntime {
 protected:
  void TearDown() override;
  // Opens window "LOOP" of 60 by 20 cells and makes the panel current in it.
  void open(const LoopPanelSpec& spec, char show = 'y');
  // The keys are served by the keyboard buffer before the wait; the answer of converse_panel.
  std::int16_t converse(const std::vector<std::int16_t>& keys = {});

  template <typename Word>
  std::int16_t w() const {
    return area(data_offset(), converse_data::kSize).get<Word>();
  }
  template <typename Word>
  void set(std::int16_t value) {
    area(data_offset(), converse_data::kSize).put<Word>(value);
  }
  std::uint8_t* names() { return block_.data() + data_offset() + converse_data::kSize; }
  std::string name_at(std::size_t offset, std::size_t n = 30) const;
  void set_name(std::size_t offset, const std::string& text, std::size_t n = 30);

  std::vector<std::uint8_t> block_;

 private:
  static constexpr std::size_t data_offset() { return 2 + converse_list::kConverseList; }
  ConverseArea area(std::size_t offset, std::uint16_t length) const {
    return {const_cast<std::uint8_t*>(block_.data()) + offset, length};
  }
};

}  // namespace wdx::test
