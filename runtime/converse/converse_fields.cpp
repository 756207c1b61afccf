/*
 * Forwards the model's questions about occurrence state, marked choices and kept values to the
 * engine's free functions, holding no state of its own.
 */
#include "runtime/converse/converse_fields.h"

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/converse/stored_input.h"

namespace wdx {

std::uint8_t* EngineFieldConversation::find_occurrence_state(int kind, std::int16_t occurrence) {
  return find_occurrence_item(kind, occurrence);
}

std::uint8_t* EngineFieldConversation::make_occurrence_state(int kind, std::int16_t occurrence) {
  return make_occurrence_item(kind, occurrence);
}

int EngineFieldConversation::field_item_marked() { return current_item_marked(); }

// The wdx:: qualifier matters: unqualified, the name would find this member and call itself
// without end.
std::uint32_t EngineFieldConversation::occurrence_value_size() { return wdx::occurrence_value_size(); }

int EngineFieldConversation::set_occurrence_value(const char* value, std::size_t length) {
  return wdx::set_occurrence_value(value, length);
}

}  // namespace wdx
