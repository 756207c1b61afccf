// What the api layer remembers between calls: the dispatcher's report mode.
#pragma once

#include "runtime/config/dispatch_settings.h"

namespace wdx {

struct ApiState {
  DispatcherState dispatcher;
  bool operator==(const ApiState&) const = default;
};

ApiState& api_state();

}  // namespace wdx
