#include "runtime/converse/converse_fields.h"

#include "runtime/converse/choice_marks.h"
#include "runtime/converse/occurrence_state.h"

namespace wdx {

std::uint8_t* EngineFieldConversation::find_occurrence_state(int kind, std::int16_t occurrence) {
  return find_occurrence_item(kind, occurrence);
}

std::uint8_t* EngineFieldConversation::make_occurrence_state(int kind, std::int16_t occurrence) {
  return make_occurrence_item(kind, occurrence);
}

int EngineFieldConversation::field_item_marked() { return current_item_marked(); }

}  // namespace wdx
