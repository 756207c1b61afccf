#include "runtime/window/window_image.h"

#include <cstring>

namespace wdx {

ImageSource image_source_of(const std::uint8_t* name) {
  ImageSource source;
  static constexpr char kDesktop[] = "DESKTOP";
  std::size_t length = 0;
  while (length < kWindowNameSize && name[length] != 0 && name[length] != '.') ++length;
  source.desktop = length >= sizeof kDesktop - 1 && std::memcmp(name, kDesktop, sizeof kDesktop - 1) == 0;
  copy_window_name(source.window_name, name, length);
  return source;
}

}  // namespace wdx
