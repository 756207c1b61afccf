// The one place that reaches every state the runtime keeps for the process, layer by layer,
// and takes it back to what a fresh process has. terminate ends a run through it.
#pragma once

#include "runtime/api/api_state.h"
#include "runtime/config/config_state.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/memory/memory_state.h"
#include "runtime/model/model_state.h"
#include "runtime/panelfile/os_files_state.h"
#include "runtime/panelfile/panelfile_state.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

struct RuntimeState {
  ApiState& api;
  ConfigState& config;
  ConverseLayerState& converse;
  WindowLayerState& window;
  ModelState& model;
  PanelfileState& panelfile;
  MemoryState& memory;
  FileLayerState& files;
};

RuntimeState runtime_state();

// terminate: closes the run's files and frees its memory, fonts and tokens, then leaves every
// state as a fresh process has it, except what lives for the whole process: the product
// prefix, the cached options, the block table's fill count, the file layer's lock retry interval,
// the style sheet, the cell conversions with the design screen, and the mark of a fatal exit
// (the fatal exit terminates on its way out).
void end_runtime_run();

// end_runtime_run, and the process-lived state fresh as well.
void reset_runtime_state();

}  // namespace wdx
