// The function codes that move panels on and off windows and between the caller, the store
// and the panel library: load, put, get, select, write, copy, preload, restore, reload and
// remove a panel, walk the record names, the pointer slots of the run-time area, panels
// supplied in memory and the field count.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/model/converse_state.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/option_cache.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/panelfile/panel_library.h"

namespace wdx {

namespace {

namespace pb = panel_block;

// First name byte that starts next-record-name over the panels already loaded. A zero byte starts
// it over the library instead, and any other byte leaves the running walk as it is.
constexpr std::uint8_t kLoadedPanelWalk = 0xFF;

// The walk of next-record-name that is running.

const std::uint8_t* block_name(const std::uint8_t* block) { return name_block::Name::at(block); }

// The panel name of a panel-definition block: the first 8 bytes of its options part.
void definition_name(std::uint8_t* block, std::uint8_t* name) {
  const PanelRecordView view = view_panel_record(block);
  // The count is cut to what the options part holds: with options of 3 bytes only 3 are handed on,
  // so the texts behind them are never taken for part of the name.
  copy_window_name(name, view.options, std::min<std::size_t>(view.options_length, kPanelNameSize));
}

void window_panel_name(std::uint8_t* name) {
  char text[kPanelNameSize];
  current_window_panel_name(text);
  std::memcpy(name, text, kPanelNameSize);
}

bool current_window_is_parent_pseudo() {
  const std::uint8_t* options = runtime_context().window.options;
  return options != nullptr && runtime_context().window.options_length >= 4 && std::memcmp(options, "$par", 4) == 0;
}

// The run-time area of the current panel, null when it has none.
std::uint8_t* current_runtime_area() {
  const CurrentPanel& panel = runtime_context().panel;
  // Three cases have no area: no current panel, a current block without its image, and an image
  // with no run-time area laid out, where runtime_end is 0.
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return nullptr;
  return panel.block + panel.runtime_area;
}

// Keeps the address of the caller's block, not a copy, so that block must outlive every later read
// of the slot. The slot must be 1 to 7; slot 7 lies at 4 + 8 * 6 = 52 and ends at 60, where the
// row-buffer pointers begin. The answer is -1 whether or not there was an area to store into.
std::int16_t store_pointer(int slot, std::uint8_t* block) {
  if (std::uint8_t* area = current_runtime_area()) {
    put_u64le(area + panel_runtime::pointer_slot_offset(slot), static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(block)));
  }
  return -1;
}

std::int16_t store_data_pointer(int slot, std::uint8_t* block) {
  // With the "$par" window current and this option on, the slot keeps its old pointer, yet the
  // caller gets the same -1 as after a store.
  if (current_window_is_parent_pseudo() && option_tbf() != 0) return -1;
  return store_pointer(slot, block);
}

// Makes the panel the window's panel, as set-current-panel does.
void make_window_panel(const std::uint8_t* name) {
  set_window_panel_name(name);
  clear_current_field();
}

int load_panel_by_name(const std::uint8_t* name) {
  open_default_window(name, 0);
  // The window's panel name is set only after a successful load, so a failure returns its code
  // with that name not yet replaced.
  const int result = get_or_load_panel(name);
  if (result != kPanelDone) return result;
  set_window_panel_name(name);
  return kPanelDone;
}

// The last panel loaded for the current window, false when none is left.
bool last_panel_of_window(std::uint8_t* name) {
  const std::int16_t window_id = current_window_id();
  bool any = false;
  // The loop runs to the end on purpose: every match overwrites name, so the block furthest along
  // the chain wins. When nothing matches, name is left as the caller passed it.
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (pb::BlockLength::get(block) < pb::kImageOffset || pb::Owner::get(block) != window_id ||
        pb::State::get(block) == pb::kMenuState) {
      continue;
    }
    pb::Name::get(block, name);
    any = true;
  }
  return any;
}

}  // namespace

std::int16_t handle_load_panel(std::uint8_t* block) {
  return static_cast<std::int16_t>(load_panel_by_name(block_name(block)));
}

std::int16_t handle_put_panel(std::uint8_t* block) {
  std::uint8_t name[kPanelNameSize];
  definition_name(block, name);
  if (name[0] == 0) return 1;  // no panel could ever be found under such a name
  open_default_window(name, 0);
  std::uint8_t* loaded = find_panel(name);
  // Menu blocks (state -1) and panels supplied in memory (state or owner -3) count as not loaded,
  // so the merge gets null instead of a block it must not change.
  if (loaded != nullptr && (pb::State::get(loaded) < 0 || pb::Owner::get(loaded) == pb::kInMemoryOwner)) loaded = nullptr;
  const int result = merge_panel_definition(block, loaded);
  if (result == kPanelDone) set_window_panel_name(name);
  return static_cast<std::int16_t>(result);
}

std::int16_t handle_get_panel(std::uint8_t* block) {
  std::uint8_t name[kPanelNameSize];
  definition_name(block, name);
  open_default_window(name, 0);
  const PanelRecordView view = view_panel_record(block);
  // A width of -1 in the caller's block asks for the panel in whichever window holds it. The width
  // is read only when the fixed part has its 2 bytes.
  const bool every_window = view.fixed_length >= 2 && panel_fixed::Width::get(view.fixed) == -1;
  std::uint8_t* found = every_window ? find_panel_of_any_window(name) : find_panel(name);
  if (found == nullptr || pb::State::get(found) < 0 || pb::Owner::get(found) == pb::kInMemoryOwner) return 1;
  const std::int16_t owner = pb::Owner::get(found);
  if (owner != current_window_id() && window_record_by_id(owner) != nullptr) {
    // A panel of another window: that window becomes the current one, raised in the pool.
    select_window_by_id(owner);
    // A zeroed parameter block that carries nothing but the window name: 8 at the start of the
    // list, the name's size 4 bytes further, and the name itself 8 bytes behind the list's start.
    // The window must already be selected, because the name is taken from the current window's
    // options.
    std::uint8_t focus[parameter_block::kListOffset + 8 + kWindowNameSize] = {};
    put_u16le(focus + parameter_block::kListOffset, 8);
    put_u16le(focus + parameter_block::kListOffset + 4, kWindowNameSize);
    std::memcpy(focus + parameter_block::kListOffset + 8,
                runtime_context().window.options + window_options::Name::offset, kWindowNameSize);
    apply_window_definition(focus);
  }
  // The order matters: the run-time offsets can be set only for the current block, and
  // fill_panel_definition is given only the caller's block, so it depends on this selection.
  select_panel(found);
  set_panel_runtime_offsets(found);
  return static_cast<std::int16_t>(fill_panel_definition(block));
}

std::int16_t handle_set_current_panel(std::uint8_t* block) {
  // Selecting comes first, so an unknown name answers 1 with the window's panel name and current
  // field untouched.
  if (select_panel_by_name(block_name(block)) != 0) return 1;
  make_window_panel(block_name(block));
  return 0;
}

std::int16_t handle_write_panel(std::uint8_t*) {
  std::uint8_t name[kPanelNameSize];
  window_panel_name(name);
  if (select_panel_by_name(name) != 0) return 1;
  // A write the library refused is reported, not answered as done.
  const int written = write_panel_back();
  // Runs after a refused write too; the write's own result is already held and is what the caller
  // gets.
  reopen_current_library();
  return static_cast<std::int16_t>(written);
}

std::int16_t handle_copy_panel(std::uint8_t* block) {
  return static_cast<std::int16_t>(copy_current_panel_as(block_name(block)));
}

std::int16_t handle_preload_panel(std::uint8_t* block) {
  open_default_window(block_name(block), 0);
  const int result = get_or_load_panel(block_name(block));
  if (result != kPanelDone) return static_cast<std::int16_t>(result);
  // The pictures are loaded while the panel is current; the panel is then released and, unlike in
  // load-panel, never becomes the window's panel.
  load_picture_fields();
  release_panel_by_name(block_name(block));
  return 0;
}

std::int16_t handle_restore_panel(std::uint8_t* block) {
  return static_cast<std::int16_t>(restore_swapped_panel(block_name(block)));
}

std::int16_t handle_next_record_name(std::uint8_t* block) {
  std::uint8_t* name = name_block::Name::at(block);
  PanelNameWalk& walk = model_state().name_walk;
  if (name[0] == kLoadedPanelWalk) {
    // The marker byte is wiped so that the search starts from an empty name, not from one
    // beginning with 0xFF.
    std::memset(name, 0, kPanelNameSize);
    walk = PanelNameWalk::loaded_panels;
  } else if (name[0] == 0) {
    walk = PanelNameWalk::library;
  }
  if (walk == PanelNameWalk::loaded_panels) {
    // Here 1 means a panel was found, the reverse of this handler's own answer, where 0 is found
    // and 1 is the end.
    if (next_panel_of_window(name) == 1) return 0;
    walk = PanelNameWalk::none;
    return 1;
  }
  // A record that does not load as a panel is passed over; the walk ends with the index.
  std::uint8_t buffer[kPanelNameSize];
  std::memcpy(buffer, name, sizeof buffer);
  for (;;) {
    int file_slot = kNoFileSlot;
    std::uint32_t offset = 0;
    if (next_panel_record_name(buffer, sizeof buffer, kWalkNames, file_slot, offset) != 0) return 1;
    // The name goes back before the load is tried. If the last records all fail to load, the
    // caller gets 1 and the name of the last one passed over.
    std::memcpy(name, buffer, sizeof buffer);
    if (load_panel_by_name(buffer) == kPanelDone) return 0;
  }
}

std::int16_t handle_set_data_pointer(std::uint8_t* block) { return store_data_pointer(1, block); }
std::int16_t handle_set_pointer_2(std::uint8_t* block) { return store_data_pointer(2, block); }
std::int16_t handle_set_pointer_3(std::uint8_t* block) { return store_data_pointer(3, block); }
// Slot 7 skips the "$par" test that slots 1 to 3 go through, so it is stored in that window as
// well.
std::int16_t handle_set_pointer_7(std::uint8_t* block) { return store_pointer(7, block); }

std::int16_t handle_get_data_pointer(std::uint8_t* block) {
  std::uint64_t pointer = 0;
  const std::int16_t save_mode = converse_state().save_mode;
  const std::uint8_t* area = current_runtime_area();
  // Slot 1 is handed out for an even save mode or for -1, which needs its own test because its low
  // bit is set. Modes 0 and 2 give the pointer, 1 and 3 give 0.
  if (area != nullptr && (save_mode == -1 || (save_mode & 1) == 0)) {
    pointer = get_u64le(area + panel_runtime::pointer_slot_offset(1));
  }
  put_u64le(block, pointer);
  return -1;
}

std::int16_t handle_reload_panel(std::uint8_t* block) {
  const std::uint8_t* name = block_name(block);
  if (select_panel_by_name(name) != 0) return 1;
  std::uint8_t window_panel[kPanelNameSize];
  window_panel_name(window_panel);
  std::uint8_t last[kPanelNameSize] = {};
  const bool is_last = last_panel_of_window(last) && std::memcmp(last, name, kPanelNameSize) == 0;
  // Nothing needs moving when the panel is already both the last of its window and the window's
  // current panel.
  if (!(is_last && std::memcmp(window_panel, name, kPanelNameSize) == 0)) {
    // Growing by 0 bytes asks for no room; the call is made for the block's new place. A null
    // answer ends the request with 3 before the window's panel is changed.
    std::uint8_t* moved = grow_block(find_panel(name), 0);
    if (moved == nullptr) return 3;
  }
  make_window_panel(name);
  // Selected a second time because the block may have moved, which would leave the context
  // pointing at its old place.
  select_panel_by_name(name);
  const CurrentPanel& panel = runtime_context().panel;
  // Only state 0 is raised to kRedrawShown. A state already set, such as kDrawWhole, stays, so a
  // pending full draw is not reduced. This must precede display_panel.
  if (panel.has_image && panel_options::DisplayState::get(panel.block + panel.options) == 0) {
    panel_options::DisplayState::put(panel.block + panel.options, panel_options::kRedrawShown);
  }
  display_panel(name, 0);
  return 0;
}

std::int16_t handle_remove_panel(std::uint8_t* block) {
  const std::uint8_t* name = block_name(block);
  if (select_panel_by_name(name) != 0) return 1;
  forget_converse_data();
  // Taken while the panel is still current; after the release its position and size could no
  // longer be read for the redraw below.
  const PanelRectangle rectangle = current_panel_rectangle();
  remove_panel_controls(name);
  release_panel_by_name(name);
  std::uint8_t last[kPanelNameSize];
  // The removed panel is already released, so this finds the one before it in the window, which
  // takes over. With none left, the window gets a name of 8 blanks.
  if (last_panel_of_window(last)) {
    select_panel_by_name(last);
    make_window_panel(last);
  } else {
    std::uint8_t blank[kPanelNameSize];
    std::memset(blank, ' ', sizeof blank);
    set_window_panel_name(blank);
    clear_current_field();
  }
  if (current_show_mode() != window_options::kNoOsWindow) {
    invalidate_field_rect(rectangle.top, rectangle.left, rectangle.width, rectangle.height);
  }
  return 0;
}

std::int16_t handle_add_memory_panel(std::uint8_t* block) { return static_cast<std::int16_t>(add_memory_panel(block, 0)); }

std::int16_t handle_add_memory_panel_language(std::uint8_t* block) {
  return static_cast<std::int16_t>(add_memory_panel(block, language_number()));
}

// The count comes from the tab-order list, not from the FieldCount word of the panel's fixed part.
std::int16_t handle_get_field_count(std::uint8_t*) { return static_cast<std::int16_t>(current_tab_order_count()); }

}  // namespace wdx
