// Where the style sheet forces a colour into the colour cache: the cache installs its side at
// start-up. Until then no colour is forced and drawing keeps its own colours.
#pragma once

#include <cstdint>

#include "runtime/common/installed.h"

namespace wdx {

class StyleColourSink {
 public:
  virtual ~StyleColourSink() = default;
  // An 8-byte colour record that every colour look-up answers from now on (the cache writes
  // its slot into byte 0), or null to end it.
  virtual void force_style_colour(std::uint8_t* /*record*/) {}
};

inline StyleColourSink& style_colour_sink() { return *installed<StyleColourSink>(); }

}  // namespace wdx
