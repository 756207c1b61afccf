// What the entry layer remembers between calls: the dispatcher's report mode and the state
// of the converse requests.
#pragma once

#include "runtime/api/converse_state.h"
#include "runtime/api/dispatcher.h"

namespace wdx {

struct ApiState {
  DispatcherState dispatcher;
  ConverseState converse;
  bool operator==(const ApiState&) const = default;
};

ApiState& api_state();

}  // namespace wdx
