// A window that shows several panels: a control's notification or a click that belongs to
// another of the window's panels than the one conversing is traced to that panel, which is
// made current for it (the caller keeps the runtime context to go back to).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace wdx {

using PanelName = std::array<std::uint8_t, 8>;

// The panels loaded for the current window, the one loaded last first.
std::vector<PanelName> window_panels_last_loaded_first();

// Makes current the window's panel whose field owns the control, with that field selected;
// the field's number, 0 when no panel of the window has it (the current panel is then made
// current again, with no field).
std::int16_t select_control_field_on_window_panels(std::uint64_t control);

}  // namespace wdx
