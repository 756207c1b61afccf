// The converse engine's answers to what the model asks of it about fields (field_conversation.h).
// The occurrence state and the marks of choices are answered here; pending.cpp adds what is still to come.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/field_conversation.h"

namespace wdx {

class EngineFieldConversation : public FieldConversation {
 public:
  std::uint8_t* find_occurrence_state(int kind, std::int16_t occurrence) override;
  std::uint8_t* make_occurrence_state(int kind, std::int16_t occurrence) override;
  int field_item_marked() override;
  std::uint32_t occurrence_value_size() override;
  int set_occurrence_value(const char* value, std::size_t length) override;
};

}  // namespace wdx
