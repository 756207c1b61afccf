// What the input routines of native fields share: the facts of the current field they decide
// by, the read of one converse event, the field's program data and callback byte, its texts
// and the modified flag they publish while they run.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

struct NativeField {
  std::int16_t number = 0;
  std::int16_t occurrence = 0;
  std::uint8_t kind = 0;
  std::uint8_t type = 0;  // attributes byte 30: a button's or icon's kind
  std::uint8_t usage = 0;
  std::uint8_t mnemonic = 0;
  std::uint8_t required = 0;
  std::uint8_t blank_first = 0;
  std::uint8_t current_colour = 0;
  std::uint8_t flags48 = 0;
  std::int16_t key_code = 0;  // base word 17
  std::int16_t group = 0;
  std::int16_t column = 0;
  std::int16_t program_length = 0;
  std::int16_t item_length = 0;
  char protection = 0;  // as displayed
};
NativeField native_field();

// Display-only, protected, greyed and hidden fields take no input.
bool refuses_input(const NativeField& field);

// Translates a key read for the current field: the key (as translation rewrites it) goes to
// ConverseData word 0 and the action is answered.
std::uint16_t translate_field_key(std::int16_t key);
// The key of the last event read, ConverseData word 0.
std::int16_t last_field_key();

// The current field's bytes in the program data record and their number (the Program length);
// null when the field has no Program length, no record is bound or the record is too short.
char* field_data_bytes(std::size_t& length);
// The current field's byte in the program's callback area, null without a callback or area.
std::uint8_t* field_callback_byte();
// Text i of the current field's record (none: null, length 0).
const char* field_record_text(std::size_t index, std::size_t& length);
// The Select type of the current field's group, 0 outside one.
std::uint8_t group_select_type(std::int16_t group);
// Copies a text into the field's program data, blank over the Program length and translated
// to code page 437, at most limit bytes of it.
void write_program_text(const char* text, std::size_t length, std::size_t limit);

// While it lives, the routine's modified flag (and its buffer, when it has one) is published
// to those who change the field meanwhile.
class PublishedInput {
 public:
  PublishedInput(bool& modified, char* buffer = nullptr, int length = 0, int* first_visible = nullptr);
  ~PublishedInput();
  PublishedInput(const PublishedInput&) = delete;
  PublishedInput& operator=(const PublishedInput&) = delete;
};

}  // namespace wdx
