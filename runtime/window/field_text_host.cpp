// Without a window system no text is drawn and no area filled.
#include "runtime/window/field_text.h"

namespace wdx {

int draw_field_text(std::int16_t, std::int16_t, std::int16_t, std::int16_t, const char*, std::uint8_t, std::int16_t,
                    std::int16_t) {
  return 0;
}
FrameRect field_text_area(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::int16_t) { return {}; }
int erase_field_area(std::int16_t, std::int16_t, std::int16_t, std::int16_t, std::uint8_t) { return 0; }
int underline_hotkey_char(std::int16_t, std::int16_t, std::size_t, const char*, std::size_t, std::uint8_t) {
  return 0;
}

}  // namespace wdx
