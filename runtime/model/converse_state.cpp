/*
 * Reads the converse state from model_state(), so both functions share one object.
 */
#include "runtime/model/converse_state.h"

#include "runtime/model/model_state.h"

namespace wdx {

ConverseState& converse_state() { return model_state().converse; }

int converse_child_mode() { return converse_state().child_converse; }

}  // namespace wdx
