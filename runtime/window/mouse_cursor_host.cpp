// The native build has no cursors: a standard cursor and a file that exists stand for
// themselves as distinct values, so the choices of mouse_cursor.cpp run there too. A file's
// value carries the hot spot of its first image (byte 10 of a cursor file) in its low byte.
#include <cstdio>

#include "runtime/window/mouse_cursor.h"

namespace wdx::cursor_system {

namespace {
constexpr std::uint64_t kStandardBase = 0x1000;
constexpr std::uint64_t kFileBase = 0x10000;
constexpr int kHotSpotAt = 10;
}  // namespace

std::uint64_t load_standard(Standard cursor) { return kStandardBase + static_cast<std::uint64_t>(cursor); }

std::uint64_t load_from_file(const char* name) {
  std::FILE* file = std::fopen(name, "rb");
  if (file == nullptr) return 0;
  int hot_spot = 0;
  for (int i = 0; i <= kHotSpotAt && hot_spot != EOF; ++i) hot_spot = std::fgetc(file);
  std::fclose(file);
  return kFileBase + static_cast<std::uint64_t>(hot_spot == EOF ? 0 : hot_spot + 1);
}

void set(std::uint64_t) {}
void destroy(std::uint64_t) {}

}  // namespace wdx::cursor_system
