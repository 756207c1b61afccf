/*
 * Holds the process's one configuration state, built at the first call.
 */
#include "runtime/config/config_state.h"

namespace wdx {

ConfigState& config_state() {
  static ConfigState state;
  return state;
}

}  // namespace wdx
