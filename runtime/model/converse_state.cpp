#include "runtime/model/converse_state.h"

namespace wdx {

ConverseState& converse_state() {
  static ConverseState state;
  return state;
}

}  // namespace wdx
