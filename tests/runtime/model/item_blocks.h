// Blocks of the item function codes (put-field, get-field, put-static, put-group,
// put-repeat-group and their gets), a panel to put items into, and the items of a panel
// description put through the function codes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/runtime/model/model_test_support.h"

namespace wdx::test {

inline constexpr std::int16_t kPutField = 7, kGetField = 8, kPutStatic = 9, kGetStatic = 10, kPutRepeatGroup = 20,
                              kGetRepeatGroup = 21, kWritePanelCode = 22, kPutGroup = 28, kGetGroup = 29,
                              kDeleteField = 36, kDeleteRepeatGroup = 37, kDeleteGroup = 39, kGetNextField = 67,
                              kGetNextStatic = 68, kGetNextGroup = 69, kDeleteStatic = 82, kGetFieldContents = 89;

// A field as a put-field block carries it.
struct FieldDef {
  std::int16_t number = 0, row = 0, column = 0;
  std::int16_t width = 100, height = 0, maximum_length = 8, program_length = 8, item_length = 0;
  std::int16_t tab_position = 0, group = 0, repeat_group = 0;
  std::array<std::uint8_t, 74> attributes{};
  std::array<std::string, 9> texts;
  std::uint16_t header = 30;     // the list length
  std::uint16_t base_length = 44;
  std::vector<std::pair<std::size_t, std::int16_t>> base_words;  // further base words (offset, value)
  std::vector<std::pair<std::size_t, std::uint32_t>> base_u32;   // extension values (offset, value)

  FieldDef& named(const std::string& name);
  FieldDef& kind(char letter);
  FieldDef& protection(char letter);
};

std::vector<std::uint8_t> field_put_block(const FieldDef& field);
// A get-field block: whole-text mode without text lengths, parts mode with them.
std::vector<std::uint8_t> field_get_block(std::int16_t number, const std::vector<std::uint16_t>& text_lengths = {},
                                          std::uint16_t texts_room = 256, std::uint16_t header = 30,
                                          std::uint16_t base = 52, std::uint16_t attributes = 74);

// The areas of a parameter block.
struct BlockAreas {
  std::vector<std::uint16_t> list;  // list words from word 1 on
  std::vector<std::uint8_t> binary, character, variable;
};
BlockAreas areas_of(const std::vector<std::uint8_t>& block);
std::uint16_t list_word(const std::vector<std::uint8_t>& block, std::size_t n);
std::int16_t base_word(const std::vector<std::uint8_t>& block, std::size_t offset);
// The texts of a get-field answer, cut by its text lengths.
std::vector<std::string> texts_of(const std::vector<std::uint8_t>& block);

// A stored record as the block of its put operation: the return code in place of its length.
std::vector<std::uint8_t> record_as_block(const std::vector<std::uint8_t>& record);

struct StaticDef {
  std::int16_t id = 0, row = 0, column = 0, width = 0, height = 0, font = 0;
  std::uint8_t colour = 0, kind = 0, justify = 0, flags = 0;
  std::string text;
};
std::vector<std::uint8_t> static_put_block(const StaticDef& item);
// A get-static block with room for a text, whole mode (text length 0) unless a length is given.
std::vector<std::uint8_t> static_get_block(std::int16_t id, std::int16_t row, std::int16_t column,
                                           std::uint16_t room = 64, std::uint16_t text_length = 0);

struct GroupDef {
  std::int16_t id = 0, row = 0, column = 0, width = 0, height = 0;
  std::vector<std::int16_t> members;
  std::string name = "GROUP";
  std::string title;
  std::uint8_t select = 0, border_type = 0, border_colour = 0;
  std::uint8_t tab_within = 0, current_colour = 0;
  std::uint8_t anchor = 0;
};
std::vector<std::uint8_t> group_put_block(const GroupDef& group);
std::vector<std::uint8_t> group_get_block(std::int16_t id, std::uint16_t list = 12, std::uint16_t room = 64,
                                          std::uint16_t member_list = 0, std::uint16_t title = 0);

struct RepeatDef {
  std::int16_t id = 0, row = 0, column = 0, width = 0, height = 0;
  std::int16_t rows = 1, word7 = 0, across = 1, gap = 0;
  std::uint8_t style = 0, flags = 0;
  std::vector<std::int16_t> members;
  std::vector<std::uint8_t> tail;  // bytes behind the member list (tables or the file marker)
  std::uint8_t anchor = 0;         // type byte 3
  std::int16_t vertical_bar = 0;   // field number of the group's scroll bar
  std::int16_t horizontal_step = 0, horizontal_bar = 0;  // words 15 and 16
};
std::vector<std::uint8_t> repeat_put_block(const RepeatDef& group);
std::vector<std::uint8_t> repeat_get_block(std::int16_t id, std::uint16_t room = 64, std::uint16_t member_list = 0);

// A window "ITEMS" (no Windows window) with an empty panel "ITEMS" made by put-panel.
class ItemPanel : public FreshRuntime {
 protected:
  void SetUp() override;
  // Puts a field; the answer of put-field.
  std::int16_t put(const FieldDef& field);
  // The get-field answer of a field (whole mode).
  std::vector<std::uint8_t> get(std::int16_t number);
  // The numbers of the field-order and tab-order lists, and the fields in record order.
  std::vector<std::int16_t> field_order();
  std::vector<std::int16_t> tab_order();
  std::vector<std::int16_t> record_order();
  bool image_sound();
};

// Puts the items of a description into the current panel through the function codes.
void put_items(const PanelSpec& spec);
// Reads every item of the current panel through the function codes: the fields, static items
// and groups by their walks, the repeat groups of the description by id.
std::vector<std::vector<std::uint8_t>> read_items(const PanelSpec& spec);

}  // namespace wdx::test
