// The state of the converse requests that lives between calls.
#pragma once

#include <cstdint>

#include "runtime/model/child_panel_state.h"

namespace wdx {

struct ConverseState {
  std::uint16_t nesting = 0;          // converse calls now running
  std::uint8_t child_converse = 0;    // names byte 98 of the outermost converse
  std::int16_t pending_switch = 0;    // window id of a pending window switch
  bool converse_control_used = false; // set by converse-control and never cleared
  std::int16_t save_mode = -1;        // "?SAV"; -1 until read
  std::int16_t rows_asked_by = 0;     // the repeat group whose rows the pending key -7 asks for
  ChildPanelState child_panels;
  bool operator==(const ConverseState&) const = default;
};

ConverseState& converse_state();

// The child-converse flag: names byte 98 of the outermost running converse (window procedures
// let a child window's events switch the conversation while it is set).
int converse_child_mode();

}  // namespace wdx
