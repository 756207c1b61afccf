// The protection a field shows on the screen, kept in the protection bits of its run-time
// state byte, and how it follows the field's protection letter at each display.
#pragma once

#include <cstdint>

namespace wdx {

// What a display routine does with a field's protection.
enum ProtectionKind : int {
  kProtectionNormal = 0,
  kProtectionGreyed = 1,
  kProtectionReadOnly = 2,
  kProtectionHidden = 3,
  kProtectionRestored = 4,  // normal again after a greyed state
};

// The protection bits of the state byte.
inline constexpr std::uint8_t kShownGreyed = 64;
inline constexpr std::uint8_t kShownReadOnly = 32 + 64;
inline constexpr std::uint8_t kShownHidden = 64 + 128;
inline constexpr std::uint8_t kProtectionBits = 32 + 64 + 128;

struct ProtectionStep {
  int kind = kProtectionNormal;
  std::uint8_t state = 0;  // the state byte afterwards
  bool changed = false;
  bool operator==(const ProtectionStep&) const = default;
};

// The step from a state byte for a protection letter; entry is true for regular and system
// entry fields, on which 'y' and 'p' make the field read-only.
ProtectionStep protection_step(char letter, bool entry, std::uint8_t state);

// Brings the current field's state byte in line with its protection letter of the current
// occurrence; the kind goes to kind. 1 when the shown protection changed, else 0.
int update_protection_state(int& kind);

}  // namespace wdx
