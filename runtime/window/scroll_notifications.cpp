#include "runtime/window/scroll_notifications.h"

#include <array>

namespace wdx {

namespace {

struct ScrollActions {
  std::uint8_t vertical, horizontal;
};

// By scroll code: line up, line down, page up, page down, thumb position, thumb track.
constexpr std::array<ScrollActions, 6> kActions{{{3, 1}, {4, 2}, {15, 17}, {16, 18}, {104, 105}, {104, 105}}};
constexpr std::uint8_t kVerticalThumb = 104, kHorizontalThumb = 105;

constexpr unsigned kSystemColouredBase = 1000, kRuntimeColouredBase = 6000, kSpinBase = 11000, kStatusBar = 16000;

}  // namespace

std::uint8_t scroll_action(unsigned code, char which) {
  if (code >= kActions.size()) return 0;
  return which == 'v' ? kActions[code].vertical : kActions[code].horizontal;
}

bool is_thumb_action(std::uint8_t action) { return action == kVerticalThumb || action == kHorizontalThumb; }

ScrollTarget scroll_target(bool has_control, unsigned id) {
  if (!has_control) return {ScrollSource::window_bar, 0};
  // The ranges are told apart by their bases, so a field numbered above 1000 is never taken
  // for a spin control.
  if (id > kSpinBase && id < kStatusBar) return {ScrollSource::spin, static_cast<std::int16_t>(id - kSpinBase)};
  if (id > kRuntimeColouredBase && id < kSpinBase) {
    return {ScrollSource::field_bar, static_cast<std::int16_t>(id - kRuntimeColouredBase)};
  }
  if (id > kSystemColouredBase && id <= kRuntimeColouredBase) {
    return {ScrollSource::field_bar, static_cast<std::int16_t>(id - kSystemColouredBase)};
  }
  return {ScrollSource::other, 0};
}

}  // namespace wdx
