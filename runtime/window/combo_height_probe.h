// The combo-box height of ?ALN: the first window of a run measures how high a drop-down list
// stands in the option's font, and the native controls and frames take that height and
// shift by a pixel so that entries, lists and combo boxes line up with each other. The rules
// here need no window; the measuring is in combo_height_probe_windows.cpp.
#pragma once

#include <cstdint>
#include <optional>

namespace wdx {

// The font id the option names: none when it is absent or "0"; negative when its text begins
// with '-'.
std::optional<std::int16_t> combo_probe_font_id(const char* option_value);

// Measures the height at the first window of a run (the current window record's). 0.
int probe_combo_height();
// The measured height, 0 when nothing was measured.
std::int32_t combo_height();

// A control's shift from its cell place, in pixels.
struct ControlShift {
  std::int32_t dx = 0, dy = 0;
  bool operator==(const ControlShift&) const = default;
};
// An EDIT control of border 'l' with a sunken client edge.
ControlShift framed_edit_shift(bool probed);
// A list box by its border type, with the 3D level of its window.
ControlShift list_box_shift(std::uint8_t border, bool probed, int three_d_level);
// A combo box by its border type.
ControlShift combo_box_shift(std::uint8_t border, bool probed);

// The pixel height of a system entry that has no height of its own, taken from the measured
// height by its border type; none when the border keeps its own height (or nothing was
// measured).
std::optional<std::int32_t> probed_entry_height(std::uint8_t border, std::int32_t probed, int three_d_level);
// The same for a field the runtime draws itself (its frame letter), so that it stands as high
// as the native entries beside it.
std::optional<std::int32_t> probed_text_height(std::uint8_t letter, std::int32_t probed, int three_d_level);

}  // namespace wdx
