// The one model state of the process.
#include "runtime/model/model_state.h"

#include <initializer_list>

namespace wdx {

namespace {
// Built before any code runs, so no call pays for a first-use check.
constinit ModelState the_state;
}  // namespace

ModelState& model_state() { return the_state; }

namespace {

// A run that is going on stays one; only what it learnt of the panel goes.
void drop_put_field_caches(PutFieldCaches& caches) {
  caches.panel = PanelCacheKey{};
  caches.ordered = OrderedFieldsArea{};
  const bool active = caches.run.active;
  caches.run = OccurrenceRunState{};
  caches.run.active = active;
}

void drop_order_index(TabOrderState& state) {
  state.panel = PanelCacheKey{};
  const bool active = state.order.active;
  state.order = OccurrenceOrderIndex{};
  state.order.active = active;
  state.master_places.clear();
}

}  // namespace

void panel_selected(const std::uint8_t* block) {
  ModelState& state = model_state();
  if (state.put_field.panel.block != nullptr && !state.put_field.panel.is(block)) drop_put_field_caches(state.put_field);
  if (state.tab_order.panel.block != nullptr && !state.tab_order.panel.is(block)) drop_order_index(state.tab_order);
}

void drop_panel_caches() {
  ModelState& state = model_state();
  drop_put_field_caches(state.put_field);
  drop_order_index(state.tab_order);
}

void panel_block_moved(const std::uint8_t* from, const std::uint8_t* to) {
  ModelState& state = model_state();
  for (PanelCacheKey* key : {&state.put_field.panel, &state.tab_order.panel}) {
    if (key->block == from) key->block = to;
  }
}

}  // namespace wdx
