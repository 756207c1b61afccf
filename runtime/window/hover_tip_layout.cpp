#include "runtime/window/hover_tip_layout.h"

#include <algorithm>

namespace wdx {

namespace {

constexpr std::int32_t kWrapWidth = 200;
constexpr std::int32_t kWrapSlack = 20;  // a wrapped line breaks at a word, so it gets room over
constexpr std::int32_t kMargin = 8;      // the border and some room around an unwrapped text

}  // namespace

TipBox place_hover_tip(const TipRoom& room) {
  TipBox box;
  const std::int32_t text_width = std::max(room.text_width, 0);
  const std::int32_t line_height = std::max(room.text_height, 1);
  if (text_width > kWrapWidth) {
    box.lines = text_width / kWrapWidth + 1;
    box.width = text_width / box.lines + kWrapSlack;
  } else {
    box.width = text_width + kMargin;
  }
  box.height = line_height * box.lines + kMargin;
  box.y = room.top > room.screen_height / 2 ? room.top - box.height : room.bottom;
  box.x = room.left;
  if (box.x + box.width > room.screen_width) box.x = room.screen_width - box.width;
  box.x = std::max(box.x, 0);
  return box;
}

}  // namespace wdx
