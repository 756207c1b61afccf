// The one runtime context of the process.
#include "runtime/model/runtime_context.h"

#include "runtime/memory/memory_release.h"
#include "runtime/model/model_state.h"

namespace wdx {

// Returns a reference into the model state, so callers share one context; the clears below nest
// from objects through panel to field, each wider one also resetting the narrower.
RuntimeContext& runtime_context() { return model_state().context; }

void clear_current_field() {
  RuntimeContext& context = runtime_context();
  context.field = CurrentField{};
  context.group = CurrentRecord{};
  context.repeat_group = CurrentRecord{};
}

void clear_current_panel() {
  RuntimeContext& context = runtime_context();
  panel_selected(nullptr);
  context.panel = CurrentPanel{};
  context.static_item = CurrentRecord{};
  clear_current_field();
}

// The converse pointers and justification keep their values through this reset.
void clear_current_objects() {
  RuntimeContext& context = runtime_context();
  context.window = CurrentWindow{};
  context.menu = nullptr;
  clear_current_panel();
}

// Only the pointer is dropped: data_length stays, so data_area() then pairs null with the old
// length.
void forget_converse_data() { runtime_context().converse.data = nullptr; }

namespace {

class ContextMemoryWatch final : public MemoryReleaseWatch {
 public:
  void forget_released_memory() override { clear_current_objects(); }
};

}  // namespace

void install_panel_model() {
  // Static, so the watch outlives this call and a repeated call installs the same object.
  static ContextMemoryWatch watch;
  install<MemoryReleaseWatch>(watch);
}

}  // namespace wdx
