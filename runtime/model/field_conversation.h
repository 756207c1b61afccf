// What the model asks of the converse engine about fields: the per-occurrence state it keeps,
// the marked state of choices, the parsing of entered text, the repaint of a panel's area, of
// picture fields and of a field's native control, and the message line. The converse engine installs its answers at start-up; without it no
// occurrence has state and nothing is parsed or shown.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/installed.h"
#include "runtime/model/mask_parse.h"

namespace wdx {

class FieldConversation {
 public:
  virtual ~FieldConversation() = default;

  // The current field's state item of a kind for an occurrence, or null; make_ creates it
  // when it is missing.
  virtual std::uint8_t* find_occurrence_state(int /*kind*/, std::int16_t /*occurrence*/) { return nullptr; }
  virtual std::uint8_t* make_occurrence_state(int /*kind*/, std::int16_t /*occurrence*/) { return nullptr; }
  // The bytes of the current field's value in its value state.
  virtual std::uint32_t occurrence_value_size() { return 0; }
  // Keeps a value (null: blanks) in the current occurrence's value state: 1 when it changed on
  // a field already shown, else 0. Without states every value counts as changed.
  virtual int set_occurrence_value(const char* /*value*/, std::size_t /*length*/) { return 1; }

  // The marked state of the current field (or its marked item).
  virtual int field_item_marked() { return 0; }

  // Strips the current field's edit mask from entered text into field data (parse_masked_input).
  virtual int parse_field_input(const char* text, char mode, char* data) {
    return parse_masked_input(text, mode, data);
  }

  // Paints the background of the current panel's area in its window.
  virtual void erase_panel_area() {}

  // Loads and shows the picture named by the value for the current picture field.
  virtual void show_icon_field(const char* /*value*/, std::size_t /*length*/) {}

  // Brings the current field's native control up to date with its value and state.
  virtual void update_field_control() {}
};

inline FieldConversation& field_conversation() { return *installed<FieldConversation>(); }

inline std::uint8_t* find_occurrence_state(int kind, std::int16_t occurrence) {
  return field_conversation().find_occurrence_state(kind, occurrence);
}
inline std::uint8_t* make_occurrence_state(int kind, std::int16_t occurrence) {
  return field_conversation().make_occurrence_state(kind, occurrence);
}
inline int field_item_marked() { return field_conversation().field_item_marked(); }
inline int parse_field_input(const char* text, char mode, char* data) {
  return field_conversation().parse_field_input(text, mode, data);
}
inline void erase_panel_area() { field_conversation().erase_panel_area(); }
inline void show_icon_field(const char* value, std::size_t length) {
  field_conversation().show_icon_field(value, length);
}
inline void update_field_control() { field_conversation().update_field_control(); }

}  // namespace wdx
