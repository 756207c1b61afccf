// Where a lower layer keeps the implementation of one of its interfaces that a higher layer
// installs at start-up. Until then the interface's own defaults answer: what a runtime
// without that higher layer does.
#pragma once

namespace wdx {

template <typename Interface>
Interface*& installed() {
  static Interface defaults;
  static Interface* current = &defaults;
  return current;
}

template <typename Interface>
void install(Interface& implementation) {
  installed<Interface>() = &implementation;
}

}  // namespace wdx
