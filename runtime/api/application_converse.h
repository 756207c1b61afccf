// The application converse layer's calls behind function codes 72, 94, 95 and 96. The layer
// installs itself at start-up; without it each call leaves the caller's block as it is and
// answers 0, as the library build, which holds no layer, always does.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class ApplicationConverse {
 public:
  virtual ~ApplicationConverse() = default;

  // application-converse: runs the layer's verb call on the caller's block of parameter pointers.
  virtual int application_converse(std::uint8_t* /*block*/) { return 0; }

  // converse-set-keys: keeps the caller's 0-terminated list of 16-bit terminating keys.
  virtual int converse_set_keys(std::uint8_t* /*block*/) { return 0; }

  // converse-set-pointer: keeps the caller's pointer.
  virtual int converse_set_pointer(std::uint8_t* /*block*/) { return 0; }

  // converse-control: runs the layer sub-function the block names; its result.
  virtual int converse_control(std::uint8_t* /*block*/) { return 0; }
};

inline ApplicationConverse& application_converse() { return *installed<ApplicationConverse>(); }

inline int application_converse(std::uint8_t* block) { return application_converse().application_converse(block); }
inline int converse_set_keys(std::uint8_t* block) { return application_converse().converse_set_keys(block); }
inline int converse_set_pointer(std::uint8_t* block) { return application_converse().converse_set_pointer(block); }
inline int converse_control(std::uint8_t* block) { return application_converse().converse_control(block); }

}  // namespace wdx
