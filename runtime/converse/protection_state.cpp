// Decisions where the text leaves room:
// - The protection letter is always the current occurrence's: no mode of the caller's user
//   area takes it back from the state byte yet.
// - A field without a state byte (no run-time area) shows its kind and counts as unchanged.
#include "runtime/converse/protection_state.h"

#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"

namespace wdx {

ProtectionStep protection_step(char letter, bool entry, std::uint8_t state) {
  int kind = kProtectionNormal;
  std::uint8_t bits = 0;
  if (letter == 'g') {
    kind = kProtectionGreyed;
    bits = kShownGreyed;
  } else if ((letter == 'y' || letter == 'p') && entry) {
    kind = kProtectionReadOnly;
    bits = kShownReadOnly;
  } else if (letter == 'h') {
    kind = kProtectionHidden;
    bits = kShownHidden;
  }
  const auto others = static_cast<std::uint8_t>(state & ~kProtectionBits);
  if (kind == kProtectionNormal) {
    if ((state & kShownGreyed) == 0) return {kind, state, false};
    return {kProtectionRestored, others, true};
  }
  if ((state & kProtectionBits) == bits) return {kind, state, false};
  return {kind, static_cast<std::uint8_t>(others | bits), true};
}

int update_protection_state(int& kind) {
  kind = kProtectionNormal;
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const std::uint8_t control = get<field_attributes::ControlKind>(place.definition.s2);
  const bool entry = control == field_kind::kNone || control == field_kind::kSystemEntry;
  const char letter = get_field_protection(-1);
  std::uint8_t* state = field_state_byte(get<field_base::Number>(place.own.s1));
  const ProtectionStep step = protection_step(letter, entry, state != nullptr ? *state : 0);
  kind = step.kind;
  if (state == nullptr) return 0;
  *state = step.state;
  return step.changed ? 1 : 0;
}

}  // namespace wdx
