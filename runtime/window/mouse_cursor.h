// The mouse cursor of the panel windows: set by number from the standard cursors, or loaded
// from a cursor file. The cursor remembered stays until it is forgotten; the panel windows set
// it again whenever the window system asks for a cursor (WM_SETCURSOR), and without one the
// class cursor applies. Cursors cross as 64-bit values, 0 for none.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

inline constexpr std::size_t kMostCursorFileName = 260;  // characters of a cursor file's name

// 1 to 10: a standard cursor, remembered and set; -1: keeps a remembered cursor, else as 0;
// -2: 1 when a cursor is remembered (nothing changes); 0 and below: the arrow, nothing
// remembered; 11 and above: 1, nothing changes. Else 0.
int set_mouse_cursor(std::int16_t number);

// Loads the cursor file of a name (trailing blanks cut; it ends at a zero byte) unless it is
// the file loaded last, remembers it as the file cursor and the remembered cursor (the earlier
// file cursor is destroyed), and sets the remembered cursor. 1 when the file cannot be loaded
// or the name is empty or longer than kMostCursorFileName, else 0.
int set_cursor_from_file(const char* name, std::size_t length);

// The cursor of pictures that ask for one of their own: the file named like the current panel
// library with the extension "cur", else "ani", both found through the runtime's file search,
// else the standard up-arrow. Chosen once; without a library the up-arrow is answered and
// nothing is kept.
std::uint64_t library_picture_cursor();

// The remembered cursor, 0 when none.
std::uint64_t remembered_mouse_cursor();

// Destroys the file cursors and forgets every cursor (terminate).
void release_mouse_cursors();

// The window system's side (mouse_cursor_windows.cpp; the native build counts stand-ins).
namespace cursor_system {
enum class Standard : std::uint8_t { up_arrow, size_nwse, size_ns, size_nesw, size_we, wait };
std::uint64_t load_standard(Standard cursor);
std::uint64_t load_from_file(const char* name);  // 0 when it cannot be loaded
void set(std::uint64_t cursor);                  // 0: the arrow
void destroy(std::uint64_t file_cursor);
}  // namespace cursor_system

}  // namespace wdx
