// A list box whose list source begins "TEXTLIST" takes its items from a text file, one item a
// line: the source is "TEXTLIST", one separator character and the file's name.
#pragma once

#include <cstddef>

namespace wdx {

inline constexpr std::size_t kTextListSourceMost = 511;  // the source, name included
inline constexpr std::size_t kTextListLineMost = 511;    // a longer line goes in as several items
inline constexpr std::size_t kTextListFileMost = 1 << 20;  // bytes read of the file at most

// Fills the current list box from the file its TEXTLIST source names, searched along ?DIR; a
// file that cannot be opened, or a source too short to name one, leaves the list as it was. 0.
int fill_textlist_from_file();

}  // namespace wdx
