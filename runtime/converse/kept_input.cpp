/*
 * Holds one field text in the converse layer state across a window switch. A validation start
 * empties it before deciding whether to store, so an older text cannot linger, and restoring hands
 * the text out once.
 */
#include "runtime/converse/kept_input.h"

#include <algorithm>
#include <cstring>

#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/window/converse_wait_state.h"

namespace wdx {

namespace {

constexpr int kChildConversation = 'x';

KeptInput& kept() { return converse_layer_state().kept_input; }

}  // namespace

void note_validation_start(const char* text, std::size_t length, std::uint16_t action, int child_mode) {
  clear_kept_input();
  if (text == nullptr || child_mode != kChildConversation ||
      converse_action::code_of(action) != converse_action::kWindowSwitch) {
    return;
  }
  const std::size_t n = std::min(length, kKeptInputSize);
  std::memcpy(kept().text.data(), text, n);
  kept().length = static_cast<std::uint16_t>(n);
}

void clear_kept_input() { kept() = KeptInput{}; }

// Length 0 stands for nothing kept, so an empty text counts as none.
bool has_kept_input() { return kept().length != 0; }

int restore_kept_input(char* destination, std::size_t room) {
  if (!has_kept_input()) return 0;
  // A null destination still uses the kept text up and sets the next field.
  if (destination != nullptr) std::memcpy(destination, kept().text.data(), std::min<std::size_t>(kept().length, room));
  clear_kept_input();
  converse_wait_state().next_field = get<field_base::Number>(current_field_place().own.s1);
  return 1;
}

}  // namespace wdx
