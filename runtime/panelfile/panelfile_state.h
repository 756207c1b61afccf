// What the panel library layer holds for the process: the open libraries and their remembered
// options, the scratch file of swapped-out images and the buffer records move through. The
// file table itself is the file layer's own (file_layer_state()).
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/panelfile/panel_library.h"
#include "runtime/panelfile/scratch_file.h"

namespace wdx {

struct PanelfileState {
  PanelLibraryState library;
  ScratchFileState scratch_file;
  std::vector<std::uint8_t> record_io;  // a record and its header in one file call; sized at first use
  bool operator==(const PanelfileState&) const = default;
};

PanelfileState& panelfile_state();

}  // namespace wdx
