/*
 * Wires the layers together once per process, by running each layer's installer in a fixed order.
 */
#include "runtime/entry/runtime_start.h"

#include "converse_layer/converse_layer_hooks.h"
#include "editor/editor_hooks.h"
#include "runtime/api/dispatcher.h"
#include "runtime/converse/converse_engine.h"
#include "runtime/entry/program_end.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/window_layer.h"

namespace wdx {

void install_runtime_layers() {
  static bool installed_once = false;
  if (installed_once) return;
  // Set before the installers run, so a nested call from one of them returns at once.
  installed_once = true;
  install_panel_model();
  install_window_layer();
  install_converse_engine();
  install_dispatcher();
  install_panel_editor();
  install_application_converse_layer();
  install_program_end();
}

}  // namespace wdx
