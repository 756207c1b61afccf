// The application converse layer's verdict on keys, asked by the conversation at its fixed
// points: the ending-key test (mode 0 decides alone when non-zero, mode 1 adds flags to a key
// the panel ends on) and the end of the converse loop on a close request (mode 2). The layer
// installs its answers at start-up; without it every verdict is 0 and the panel decides.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class ApplicationKeys {
 public:
  virtual ~ApplicationKeys() = default;
  // Action flags: 0x400 the key ends the conversation, 0x800 with override.
  virtual int verdict(std::int16_t /*key*/, int /*mode*/) { return 0; }
};

inline int application_key_verdict(std::int16_t key, int mode) {
  return installed<ApplicationKeys>()->verdict(key, mode);
}

}  // namespace wdx
