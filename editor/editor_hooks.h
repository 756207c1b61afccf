// The panel editor's side of the runtime: the editor behind run-editor (panel_editor.h) and the
// notifications through which it follows the model's changes (editor_notifications.h), which it
// installs at start-up, and the services it offers the window layer. The editor owns its work
// window, its tree and property windows and its font and colour dialog blocks; the pointers it
// hands out stay valid while it runs.
#pragma once

#include <cstdint>

namespace wdx {

// Installs the editor's implementations of the interfaces of the runtime's layers.
void install_panel_editor();

// The 8-byte colour record of the editor's colour dialog, foreground for 'f', else background;
// its colour-cache slot is cleared at every call.
std::uint8_t* color_block_text_slot(char side);

}  // namespace wdx
