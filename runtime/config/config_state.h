// What the configuration layer remembers for the process: the product prefix, the
// configuration text and file, the cached options and the trace file.
#pragma once

#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/config/trace.h"

namespace wdx {

struct ConfigState {
  ProductState product;
  ConfigurationState configuration;
  OptionCacheState options;
  TraceState trace;
  bool operator==(const ConfigState&) const = default;
};

ConfigState& config_state();

}  // namespace wdx
