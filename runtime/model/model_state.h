// The process state of the panel model, in one object so that it can be reset and inspected
// whole. Each concern keeps its own member; a member is reset by assigning a default-made one.
#pragma once

#include <cstdint>

#include "runtime/model/data_layout_state.h"
#include "runtime/model/put_field_caches.h"
#include "runtime/model/tab_order_state.h"

namespace wdx {

struct ModelState {
  PutFieldCaches put_field;
  TabOrderState tab_order;
  DataLayoutState data_layout;
};

ModelState& model_state();

// The caches built for a panel are dropped when another panel block is selected (or none), and
// all of them when the current image was changed behind them.
void panel_selected(const std::uint8_t* block);
void drop_panel_caches();
// The current panel block moved: its caches follow it.
void panel_block_moved(const std::uint8_t* from, const std::uint8_t* to);

}  // namespace wdx
