/*
 * Hands out the api state's ConverseState by reference, so callers share changes.
 */
#include "runtime/api/converse_state.h"

#include "runtime/api/api_state.h"

namespace wdx {

ConverseState& converse_state() { return api_state().converse; }

}  // namespace wdx
