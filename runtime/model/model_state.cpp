#include "runtime/model/model_state.h"

namespace wdx {

ModelState& model_state() {
  static ModelState state;
  return state;
}

}  // namespace wdx
