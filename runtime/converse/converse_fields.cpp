#include "runtime/converse/converse_fields.h"

#include "runtime/converse/occurrence_state.h"

namespace wdx {

std::uint8_t* EngineFieldConversation::find_occurrence_state(int kind, std::int16_t occurrence) {
  return find_occurrence_item(kind, occurrence);
}

std::uint8_t* EngineFieldConversation::make_occurrence_state(int kind, std::int16_t occurrence) {
  return make_occurrence_item(kind, occurrence);
}

}  // namespace wdx
