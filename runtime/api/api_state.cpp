#include "runtime/api/api_state.h"

namespace wdx {

namespace {
// Built before any code runs, so no call pays for a first-use check.
constinit ApiState the_state;
}  // namespace

ApiState& api_state() { return the_state; }

}  // namespace wdx
