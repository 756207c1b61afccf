/*
 * Decodes a tray-icon request block and either adds the icon with a trimmed tip or removes the one
 * recorded in the shared tray state.
 */
#include "runtime/window/tray_icon.h"

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {
namespace tray_block {
using Length = LeField<std::uint16_t, 2>;
inline constexpr std::size_t kTextOffset = Length::end;
}  // namespace tray_block
}  // namespace

TrayIconState& tray_icon_state() { return window_layer_state().tray_icon; }

std::string tray_tip_of(const char* text, std::size_t length) {
  // The cut comes before the trim, so blanks left at the 127-byte limit go as well.
  std::size_t end = length < kTrayTipMost ? length : kTrayTipMost;
  while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == 0)) --end;
  std::string tip(text, end);
  // The window system ends the tip at a NUL anyway; it is kept out of the string.
  const std::size_t nul = tip.find('\0');
  if (nul != std::string::npos) tip.resize(nul);
  return tip;
}

int tray_icon(const std::uint8_t* block) {
  const char* text = reinterpret_cast<const char*>(block + tray_block::kTextOffset);
  const std::size_t length = tray_block::Length::get(block);
  // The length is tested first, so no text byte is read when it is 0. Blanks alone do not count as
  // empty: they add an icon with an empty tip.
  if (length == 0 || text[0] == 0) {
    TrayIconState& state = tray_icon_state();
    if (state.window != 0) remove_tray_icon(state.window);
    state.window = 0;
    return 0;
  }
  add_tray_icon(tray_tip_of(text, length));
  return 0;
}

std::int16_t handle_tray_icon(std::uint8_t* block) { return static_cast<std::int16_t>(tray_icon(block)); }

}  // namespace wdx
