// Panel images for the tests, made from one description in either header form: the current
// form (k = 12, 4-byte offset table entries) and the old form (k = 8, 2-byte entries, 16-bit
// total and fields size). Field, static, group and repeat-group records are written straight
// into the image here, in the stored layouts their operations use.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace wdx::test {

enum class ImageForm { current, old };

struct FieldSpec {
  std::int16_t number = 0;
  std::int16_t row = 0;
  std::int16_t column = 0;
  std::int16_t width = 100;  // tenths
  std::string name;
  char kind = 'e';                    // control kind (attributes byte 69)
  std::int16_t program_length = 0;    // base offset 28
  std::int16_t group = 0;             // base offset 38
  std::int16_t repeat_group = 0;      // base offset 40
  std::uint8_t data_flags = 0;        // attributes byte 73
  std::int16_t given_offset = 0;      // base offset 14
  std::int16_t occurrence = 0;        // base offset 6; 2 and up: a 26-byte occurrence record
  std::int16_t master = 0;            // base offset 8
  std::vector<std::string> texts;     // texts 0 to 8
};

struct GroupSpec {
  std::int16_t id = 0;
  std::int16_t row = 0, column = 0, width = 0, height = 0;  // width and height in tenths
  char mode = 0;   // attributes byte 33
  char style = 0;  // attributes byte 46
  std::vector<std::int16_t> members;
};

struct RepeatGroupSpec {
  std::int16_t id = 0;
  std::int16_t row = 0, column = 0, width = 0, height = 0;
  std::int16_t rows = 1, visible_rows = 1, columns = 1, members_per_row = 0;
  char type = 0;
  std::vector<std::int16_t> members;
  bool file_marker = false;
  std::string file_name = {};  // behind the marker
};

struct PanelSpec {
  std::string name = "PANEL";
  std::uint16_t header_length = 30;
  std::uint16_t fixed_length = 48;
  std::int16_t width = 40, height = 12;
  std::int16_t origin_row = 0, origin_column = 0;  // fixed words 2 and 3
  std::array<std::string, 8> texts = {"Description", "Title", "", "", "", "", "", ""};
  std::vector<FieldSpec> fields;                       // in row-then-column order
  std::vector<std::vector<std::uint8_t>> statics;      // whole records
  std::vector<GroupSpec> groups;
  std::vector<RepeatGroupSpec> repeat_groups;
};

// The panel record alone.
std::vector<std::uint8_t> panel_record_bytes(const PanelSpec& spec);
// One record of each kind.
std::vector<std::uint8_t> field_record_bytes(const FieldSpec& field);
std::vector<std::uint8_t> static_record_bytes(std::int16_t id, std::int16_t row, std::int16_t column, const std::string& text);
std::vector<std::uint8_t> group_record_bytes(const GroupSpec& group);
std::vector<std::uint8_t> repeat_group_record_bytes(const RepeatGroupSpec& group);

// The whole image.
std::vector<std::uint8_t> panel_image(const PanelSpec& spec, ImageForm form = ImageForm::current);
// An image whose panel record is given (as read from a loaded panel) and whose areas are the
// description's.
std::vector<std::uint8_t> panel_image_with_record(const std::vector<std::uint8_t>& record, const PanelSpec& spec,
                                                  ImageForm form = ImageForm::current);

// A spec with one field and one static of every kind and a group and a repeat group.
PanelSpec every_kind_of_item(const std::string& name);

// An 8-byte blank-padded name.
std::array<std::uint8_t, 8> name8(const std::string& name);

// A memory-panel list: entries of [return code][name][image], then the 0xFF end.
std::vector<std::uint8_t> memory_list(const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& entries);

}  // namespace wdx::test
