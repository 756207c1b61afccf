// The panel mouse tells the window layer's drag hook of its captures, presses and releases;
// this binds the layer's dragging of items to it.
#include "converse_layer/converse_layer_hooks.h"
#include "runtime/window/item_drag_hook.h"

namespace wdx {

namespace {

class LayerItemDrag final : public ItemDragHook {
 public:
  void track(int event) override { track_item_drag(event); }
};

}  // namespace

void install_layer_item_drag() {
  static LayerItemDrag drag;
  install<ItemDragHook>(drag);
}

}  // namespace wdx
