// A real window record shown on the bench's display with an empty panel of its size current in
// it, for the tests that look at what the runtime draws; and the client area filled in one colour.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace wdx::test {

// The window, or null when a step failed.
HWND open_shown_panel(const std::string& name, std::int16_t columns, std::int16_t rows, const std::string& title);
// Fills the client area with no paint left pending to wipe what is drawn next.
void fill_client(HWND window, COLORREF colour);

}  // namespace wdx::test
