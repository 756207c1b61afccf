// How long a minute of "?TMO" lasts for the watchdog: a minute, unless a test shortens it.
#pragma once

namespace wdx {

inline constexpr unsigned kWatchdogMinuteMs = 60000;

struct WatchdogSettings {
  unsigned minute_ms = kWatchdogMinuteMs;
  bool operator==(const WatchdogSettings&) const = default;
};

}  // namespace wdx
