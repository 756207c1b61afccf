// What the window procedures and the message pump ask of the converse engine's key
// translation about the current panel; the engine installs its answers at start-up. Until
// then no key ends a conversation and no push button takes a key.
#pragma once

#include <cstdint>

namespace wdx {

class ConverseKeys {
 public:
  virtual ~ConverseKeys() = default;
  // 0 when the key does not end the conversation; else 0x400, with 0x800 for an override.
  virtual int map_key_to_control(std::int16_t) { return 0; }
  // 0 none; 1 a push button or icon takes the key (which becomes its key code); 2 a greyed one.
  virtual int match_button_key(std::int16_t&) { return 0; }
};

}  // namespace wdx
