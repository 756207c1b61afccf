// The application converse layer's hooks: the calls behind function codes 72, 94, 95 and 96,
// which it installs under the runtime API, and the fixed points of a conversation where the
// layer may step in. The layer owns its key list, its row areas and the caller pointer it
// keeps. In the library build every hook is empty and answers 0.
#pragma once

#include <cstdint>

namespace wdx {

// Installs the layer's calls behind function codes 72, 94, 95 and 96 (application_converse.h).
void install_application_converse_layer();

// Hands the layer's key verdicts to the conversation (runtime/converse/application_keys.h).
void install_layer_key_verdicts();
// Hands the layer's dragging of items the panel mouse's captures, presses and releases
// (runtime/window/item_drag_hook.h).
void install_layer_item_drag();
// Hands the layer's rows and override bytes of repeat groups to the model
// (runtime/model/repeat_row_hooks.h).
void install_layer_repeat_rows();
// The layer's verdict on a key (mode 0 decides alone when non-zero, mode 1 adds flags, mode 2
// the internal key -5); bit 0x400 makes the key terminating.
int classify_application_key(std::int16_t key, int mode);
// Lets the layer replace a per-occurrence colour ('a') or protection ('t') override byte.
void compute_field_attribute(std::uint8_t* answer, std::int16_t index, char kind);
// 1 while the layer's dynamic mode (?DYM "1") is on.
int dynamic_mode_active();
// The row data of a repeat group whose row-buffer slot points into the layer; null beyond them.
std::uint8_t* locate_occurrence_data(std::int16_t slot);
// Hides (1) or shows (0) the repeat group's scroll-bar field around a converse step.
int mark_scrolling_field(int on);
// Run-time dragging of panel items: 1 capture starts, 0 capture ends, 2 press, 3 release.
int track_item_drag(int mode);

}  // namespace wdx
