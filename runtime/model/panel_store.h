// The panel store: the panels in use are PanelBlocks in the runtime's block table, walked in
// slot order. It finds a loaded panel by name for the current window, loads one (from a panel
// supplied in memory, from another window's copy, or from the current panel library), makes
// it current, merges a put-panel block into it, fills a get-panel block from it, copies it,
// writes it back, takes its controls down and releases it, registers panels supplied in caller
// memory, and finds the group or repeat group under a cell for the editor.
//
// A panel is loaded once per window; a second window gets its own copy of the first window's
// image. Every image that comes in is checked first (check_panel_image): one that does not
// hold together is not loaded and answers 1. When the block table is full the answer is 3: no
// image is swapped out to make room, because the swap would itself need the slot that ran out.
//
// The store owns the in-memory flag and the lookup mode; the blocks are the block table's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace wdx {

// Results of the store.
inline constexpr int kPanelDone = 0;
inline constexpr int kPanelNotFound = 1;
inline constexpr int kPanelNoMemory = 3;
inline constexpr int kPanelSwapped = 4;

struct PanelStoreState {
  bool in_memory_panels = false;  // at least one panel supplied in memory is registered
  bool in_memory_lookup = false;  // find_panel looks at panels supplied in memory alone
  std::vector<std::uint8_t> staging;  // a library record being read and checked
  bool operator==(const PanelStoreState&) const = default;
};
PanelStoreState& panel_store_state();

// The loaded panel (or menu, or panel supplied in memory) of that name for the current
// window: any window's when no window is current. A panel supplied in memory is answered only
// when no other block matches. Null when none.
std::uint8_t* find_panel(const std::uint8_t* name);
// The same with the search made for every window.
std::uint8_t* find_panel_of_any_window(const std::uint8_t* name);
// 0 with the panel loaded for the current window made current with its run-time offsets; 1
// when none (a panel supplied in memory and not yet loaded does not count).
int select_panel_by_name(const std::uint8_t* name);
// The next panel loaded for the current window after the one named in the 8-byte buffer (an
// empty buffer, first byte 0: the first); 1 with its name in the buffer, 0 at the end.
int next_panel_of_window(std::uint8_t* name);

// 0 loaded and current, 1 not found (or not a sound panel), 3 no memory.
int get_or_load_panel(const std::uint8_t* name);
// Worker of put-panel: the block viewed as one panel record, into the loaded block or a new
// one. 0, 1 for a block whose header holds fewer than the four length words, 3 no memory.
int merge_panel_definition(std::uint8_t* block, std::uint8_t* loaded);
// Worker of get-panel on the current panel. 0.
int fill_panel_definition(std::uint8_t* block);
// Worker of copy-panel: 0, or 3 when there is no memory (or no current panel image).
int copy_current_panel_as(const std::uint8_t* name);
// Worker of write-panel: the current panel's image as the record of its name; the library's
// answer (0 written, 1 no library, 3 refused).
int write_panel_back();
// Destroys the native controls of the panel's shown fields and the windows placed for its
// items, and erases its area. 0, or 4 when its image is swapped out.
int remove_panel_controls(const std::uint8_t* name);
// The same without the erase. 0, or 4 when its image is swapped out.
int destroy_panel_field_controls(const std::uint8_t* name);

// The pixel rectangle the current panel covers in the current window (cells of 0 counting as
// 8 by 16), one pixel higher and taller when it does not start at the top; all 0 without a
// current panel image or window.
struct PanelRectangle {
  std::int32_t top = 0, left = 0, width = 0, height = 0;
  bool operator==(const PanelRectangle&) const = default;
};
PanelRectangle current_panel_rectangle();
// Frees the panel's block; afterwards no panel is current. 0.
int release_panel_by_name(const std::uint8_t* name);
// The preload step: the pictures of the current panel's picture fields. 0.
int load_picture_fields();
// Reads a swapped-out image back from the scratch file. 0.
int restore_swapped_panel(const std::uint8_t* name);
// Position block: word 0 = 1 sets the origin to words 1 and 2, 2 adds them. 0.
int move_panel_origin(const std::uint8_t* position);
// Worker of add-memory-panel (variant 0) and add-memory-panel-language (the language number).
// 0, 1 when the chosen image does not hold together, 3 no memory, or the result of the
// fonts or colours loader.
int add_memory_panel(std::uint8_t* block, int variant);
// Frees every panel supplied in memory when any is registered. 0.
int release_memory_panels();

// The group whose frame holds the cell (made current), or 0; mode 1 skips groups of mode 'n',
// mode 2 takes only those.
std::int16_t find_group_at_position(std::int16_t row, std::int16_t column, int mode);
// The repeat group whose area holds the cell (made current), or 0.
std::int16_t find_repeat_group_at_position(std::int16_t row, std::int16_t column);

// Names: 8 bytes, compared as 8 bytes.
inline constexpr std::size_t kPanelNameSize = 8;

}  // namespace wdx
