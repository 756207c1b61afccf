// The window and panel requests that need the window system: set-focus, activate-window,
// bring-to-front, display-panel, refresh-parent-panels, release-covered-panels and
// execute-program. Records of show mode 'y' are selected and raised, never shown.
//
// Decisions where the text leaves room:
// - set-focus reloads the window handle cell also when the window is the first of the pool.
// - display-panel with no window current answers 0 and does nothing.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/common/byte_layout.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/parent_frames.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;

constexpr std::size_t kNameOnlyBlockSize = parameter_block::kListOffset + 8 + kWindowNameSize;

bool has_os_window() { return runtime_context().window.record != nullptr && current_show_mode() != op::kNoOsWindow; }

// Raises the current (later) record to the front of the pool with a block carrying only its name.
void raise_current_window() {
  std::uint8_t block[kNameOnlyBlockSize] = {};
  put_u16le(block + parameter_block::kListOffset, 8);
  put_u16le(block + parameter_block::kListOffset + 4, kWindowNameSize);
  std::memcpy(block + parameter_block::kListOffset + 8, runtime_context().window.options + op::Name::offset,
              kWindowNameSize);
  apply_window_definition(block);
}

void make_window_panel_current() {
  std::uint8_t panel[kWindowNameSize];
  std::memcpy(panel, runtime_context().window.options + op::PanelName::offset, kWindowNameSize);
  if (!window_name_is_empty(panel) && select_panel_by_name(panel) == 0) clear_current_field();
}

// The menu of the child part of a parent window lives in its owner window.
void show_owner_menu() {
  switch_to_owner_window(1);
  if (model_state().run_time_menus.remembered_window != 0) show_window_menu();
  switch_to_owner_window(0);
}

std::int16_t focus_window(std::uint8_t* block) {
  const int found = find_window_by_name(name_block::Name::at(block));
  if (found == 0) return 1;
  if (found == 2) {
    raise_current_window();
    make_window_panel_current();
  }
  if (current_show_mode() != op::kNoOsWindow) refresh_current_hwnd();
  return 0;
}

// Pointer slots 1, 3 and 2 of the current panel, which the upper part of a parent window shares
// with the panel below it (none under save-mode bit 0).
constexpr std::array<int, 3> kCarriedSlots = {1, 3, 2};
constexpr std::int16_t kIbmKeepsToolbarPointers = 0x04;
constexpr std::int16_t kSaveModeIgnorePointers = 0x01;

std::uint8_t* current_runtime_area() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return nullptr;
  return panel.block + panel.runtime_area;
}

std::array<std::uint64_t, 3> carried_pointer_slots() {
  std::array<std::uint64_t, 3> slots = {};
  const std::int16_t save_mode = converse_state().save_mode;
  const std::uint8_t* area = current_runtime_area();
  if (area == nullptr || (save_mode != -1 && (save_mode & kSaveModeIgnorePointers) != 0)) return slots;
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = get_u64le(area + panel_runtime::pointer_slot_offset(kCarriedSlots[i]));
  return slots;
}

void put_pointer_slots(const std::array<std::uint64_t, 3>& slots) {
  std::uint8_t* area = current_runtime_area();
  if (area == nullptr) return;
  for (std::size_t i = 0; i < slots.size(); ++i) put_u64le(area + panel_runtime::pointer_slot_offset(kCarriedSlots[i]), slots[i]);
}

// A window's first display draws its panel whole.
void mark_first_display() {
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || op::Redisplay::get(window.options) == 0) return;
  op::Redisplay::put(window.options, 0);
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block != nullptr && panel.has_image) panel_options::DisplayState::put(panel.block + panel.options, 1);
}

}  // namespace

std::int16_t handle_set_focus(std::uint8_t* block) { return focus_window(block); }

std::int16_t handle_activate_window(std::uint8_t* block) {
  if (focus_window(block) != 0) return 1;
  if (has_os_window()) activate_panel();
  return 0;
}

int activate_named_window(const std::uint8_t* name) {
  std::uint8_t block[name_block::kSize] = {};
  std::memcpy(name_block::Name::at(block), name, kWindowNameSize);
  return handle_activate_window(block);
}

std::int16_t handle_bring_to_front(std::uint8_t* block) {
  if (handle_activate_window(block) != 0) return 1;
  if (has_os_window()) bring_panel_to_front();
  return 0;
}

std::int16_t handle_refresh_parent_panels(std::uint8_t*) {
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || window.fixed_length < fx::ParentFrame::end) return 0;
  const std::int16_t parent_part = fx::ParentFrame::get(window.fixed);
  if (parent_part > 0) {
    const std::array<std::uint64_t, 3> slots = carried_pointer_slots();
    mark_first_display();
    if (focus_parent_pseudo_window() != 0) return 0;
    if ((option_table().ibm & kIbmKeepsToolbarPointers) == 0 && option_tbf() == 0) put_pointer_slots(slots);
    mark_first_display();
    show_panel();
    focus_window_of_pseudo();
  } else if (parent_part < 0) {
    switch_to_owner_window(1);
    show_window_menu();
    show_panel();
    switch_to_owner_window(0);
  }
  return 0;
}

std::int16_t handle_display_panel(std::uint8_t* block) {
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr) return 0;
  if (current_show_mode() == op::kPopupMenuShow) {
    show_window_menu();
  } else {
    if (op::Redisplay::get(window.options) != 0) {
      handle_refresh_parent_panels(block);
    } else {
      show_owner_menu();
    }
    show_panel();
  }
  display_child_panels();
  clear_current_field();
  return 0;
}

std::int16_t handle_release_covered_panels(std::uint8_t* block) {
  if (handle_load_panel(block) != 0) return 1;
  const PanelRectangle rectangle = current_panel_rectangle();
  release_covered_panels(name_block::Name::at(block));
  if (has_os_window()) invalidate_field_rect(rectangle.top, rectangle.left, rectangle.width, rectangle.height);
  return handle_load_panel(block) != 0 ? std::int16_t{1} : std::int16_t{0};
}

std::int16_t handle_execute_program(std::uint8_t* block) {
  std::size_t length = text_block::TextLength::get(block);
  const char* text = reinterpret_cast<const char*>(block + text_block::kTextOffset);
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == 0)) --length;
  const std::string command(text, length);
  return run_program(command.c_str()) ? std::int16_t{0} : std::int16_t{1};
}

}  // namespace wdx
