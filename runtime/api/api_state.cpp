#include "runtime/api/api_state.h"

namespace wdx {

ApiState& api_state() {
  static ApiState state;
  return state;
}

}  // namespace wdx
