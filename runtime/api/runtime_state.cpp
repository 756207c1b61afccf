#include "runtime/api/runtime_state.h"

#include <utility>

#include "runtime/config/options.h"
#include "runtime/model/property_access.h"
#include "runtime/model/runtime_shutdown.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/panelfile/scratch_file.h"
#include "runtime/window/window_layer.h"

namespace wdx {
namespace {

// What a run holds outside its own state: files, memory, fonts and side blocks.
void release_run() {
  close_virtual_row_file();
  release_fonts_and_colours();
  close_configuration_file();
  shutdown_window_layer();
  // Side blocks are runtime memory too: no token of this run decodes in the next.
  release_side_blocks();
  delete_scratch_file();
  // Whatever the run left open goes with it: a library, or the trace file of a terminate from
  // inside the runtime (terminate's own trace step closes it otherwise).
  close_all_files();
}

}  // namespace

RuntimeState runtime_state() {
  return RuntimeState{api_state(), config_state(), converse_layer_state(), window_layer_state(), model_state(),
                      panelfile_state(), memory_state(), file_layer_state()};
}

void end_runtime_run() {
  const unsigned lock_retry_interval_ms = file_layer_state().lock_retry_interval_ms;
  release_run();
  const RuntimeState state = runtime_state();
  // Options once read stay for the process (set-configuration resets its own), and later blocks
  // follow the last filled slot until the table is compacted.
  const ProductState product = state.config.product;
  OptionCacheState options = std::move(state.config.options);
  const std::uint16_t no_lock_option = state.panelfile.library.no_lock_option;
  const int search_others_option = state.panelfile.library.search_others_option;
  const std::uint16_t fill_count = state.memory.blocks.fill_count;
  const bool fatal_exit_running = state.window.fatal_exit_running;
  // What the custom controls answered to their unloading waits for the print engine.
  const std::intptr_t custom_control_result = state.window.custom_controls.unload_result;
  StyleSheetState style_sheet = std::move(state.window.style_sheet);
  // The slots and the design screen are the process's: fonts and windows were made by them.
  const CellMetricsState cell_metrics = state.window.cell_metrics;
  // The window system's theme answer and the activated visual styles do not change with a run.
  const ThemeState themes = state.window.themes;
  // Every control of a class is subclassed with the class procedure the first one had.
  const ControlSubclassSlots subclass_slots = state.window.subclass_slots;

  state.api = ApiState{};
  state.config = ConfigState{};
  state.converse = ConverseLayerState{};
  state.window = WindowLayerState{};
  state.model = ModelState{};
  state.panelfile = PanelfileState{};
  state.memory = MemoryState{};

  state.config.product = product;
  state.config.options = std::move(options);
  state.panelfile.library.no_lock_option = no_lock_option;
  state.panelfile.library.search_others_option = search_others_option;
  state.memory.blocks.fill_count = fill_count;
  state.window.fatal_exit_running = fatal_exit_running;
  state.window.custom_controls.unload_result = custom_control_result;
  state.window.style_sheet = std::move(style_sheet);
  state.window.cell_metrics = cell_metrics;
  state.window.themes = themes;
  state.window.subclass_slots = subclass_slots;
  state.files.lock_retry_interval_ms = lock_retry_interval_ms;
}

void reset_runtime_state() {
  end_runtime_run();
  const RuntimeState state = runtime_state();
  state.config.product = ProductState{};
  state.config.options = OptionCacheState{};
  state.panelfile.library.no_lock_option = PanelLibraryState{}.no_lock_option;
  state.panelfile.library.search_others_option = PanelLibraryState{}.search_others_option;
  state.memory.blocks.fill_count = 0;
  state.window.fatal_exit_running = false;
  state.window.custom_controls.unload_result = 0;
  state.window.style_sheet = StyleSheetState{};
  state.window.cell_metrics = CellMetricsState{};
  state.window.themes = ThemeState{};
  state.window.subclass_slots = ControlSubclassSlots{};
  state.files.lock_retry_interval_ms = kLockRetryIntervalMs;
}

}  // namespace wdx
