/*
 * Hands the cursor seam to the Windows cursor calls, with HCURSORs crossing it as 64-bit values.
 */
#include <windows.h>

#include <array>

#include "runtime/window/mouse_cursor.h"

namespace wdx::cursor_system {

namespace {

// In the order of Standard.
const std::array<LPCSTR, 6> kStandardIds = {IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENS, IDC_SIZENESW, IDC_SIZEWE, IDC_WAIT};

std::uint64_t value_of(HCURSOR cursor) { return reinterpret_cast<std::uintptr_t>(cursor); }
HCURSOR cursor_of(std::uint64_t value) { return reinterpret_cast<HCURSOR>(static_cast<std::uintptr_t>(value)); }

}  // namespace

// The enum value indexes kStandardIds, so the two orders must change together. These cursors are
// shared by the system and are not for destroy.
std::uint64_t load_standard(Standard cursor) {
  return value_of(LoadCursorA(nullptr, kStandardIds[static_cast<std::size_t>(cursor)]));
}

// Loaded without LR_SHARED, so the cursor is the caller's to destroy; a failed load gives null,
// hence 0.
std::uint64_t load_from_file(const char* name) {
  return value_of(static_cast<HCURSOR>(LoadImageA(nullptr, name, IMAGE_CURSOR, 0, 0, LR_LOADFROMFILE)));
}

void set(std::uint64_t cursor) { SetCursor(cursor != 0 ? cursor_of(cursor) : LoadCursorA(nullptr, IDC_ARROW)); }

void destroy(std::uint64_t file_cursor) { DestroyCursor(cursor_of(file_cursor)); }

}  // namespace wdx::cursor_system
