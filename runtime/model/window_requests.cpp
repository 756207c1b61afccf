// The function codes of the window pool: open-window, close-window, set-window, get-window
// and rotate-windows. Windows of show mode 'y' are records only; every other window's Windows
// window is made and destroyed through the panel-window interface.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/parent_frames.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace fx = window_fixed;
namespace op = window_options;

constexpr std::uint8_t kParentWindowFlag = 0x20;  // options byte 32: open as a parent window

// The first four option bytes are compared exactly, so upper case does not match. Options shorter
// than 4 bytes answer false before any byte is read.
bool names_parent_pseudo(const std::uint8_t* options, std::uint16_t length) {
  return length >= 4 && std::memcmp(options, "$par", 4) == 0;
}

// "?SAV", read once: 2 for "1", 5 for "2", else 0; always 0 in the library build.
void read_save_mode_once() {
  ConverseState& state = converse_state();
  // -1 means not read yet. The mode becomes 0 before the other returns, so a missing option is not
  // asked for again on the next open.
  if (state.save_mode != -1) return;
  state.save_mode = 0;
  if (kLibraryBuild) return;
  const char* value = get_option("?SAV");
  if (value == nullptr) return;
  if (value[0] == '1') state.save_mode = 2;
  if (value[0] == '2') state.save_mode = 5;
}

}  // namespace

// Answers 0 for an opened window and 1 when no id is given. A request without visible columns that
// names a panel answers what open_panel_window answers.
std::int16_t handle_open_window(std::uint8_t* block) {
  load_runtime_options();
  forget_converse_data();
  select_window_record(block);
  // A copy of the pointers and lengths, so word and byte go on reading the caller's block after
  // apply_window_definition has changed the current window.
  const CurrentWindow given = runtime_context().window;
  // A word counts only when the fixed part reaches its end; in a shorter block it reads as 0, the
  // same as a word left empty. The argument serves only to name the field's type.
  const auto word = [&](const auto field) -> std::int16_t {
    using Field = decltype(field);
    return given.fixed_length >= Field::end ? static_cast<std::int16_t>(Field::get(given.fixed)) : std::int16_t{0};
  };
  const auto byte = [&](std::size_t at) -> std::uint8_t { return at < given.options_length ? given.options[at] : 0; };

  if (word(fx::VisibleColumns{}) == 0 && byte(op::PanelName::offset) > ' ') {
    std::uint8_t panel[kWindowNameSize];
    copy_window_name(panel, given.options + op::PanelName::offset,
                     std::min<std::size_t>(given.options_length - op::PanelName::offset, kWindowNameSize));
    return static_cast<std::int16_t>(open_panel_window(panel, nullptr, word(fx::Owner{}), byte(op::ShowMode::offset)));
  }
  // The width alone decides: a width of 0 replaces both words, even a height that was given. The
  // length is tested up to the height's end because both are written.
  if (word(fx::CellWidth{}) == 0 && given.fixed_length >= fx::CellHeight::end) {
    fx::CellWidth::put(given.fixed, fx::kDefaultCellWidth);
    fx::CellHeight::put(given.fixed, fx::kDefaultCellHeight);
  }
  const bool has_parent_word = given.fixed_length >= fx::ParentFrame::end;
  if (has_parent_word) {
    // A frame is asked for only by the flag with no parent frame given yet. Options starting with
    // "$par" never ask for one.
    const bool asks_frame = (byte(op::Flags32::offset) & kParentWindowFlag) != 0 && word(fx::ParentFrame{}) == 0 &&
                            !names_parent_pseudo(given.options, given.options_length);
    if (asks_frame || word(fx::ParentFrame{}) != 0) {
      // A window that will be refused opens no frame and keeps the caller's block as it was; the
      // check runs on a copy, since with ?DUP it renames.
      std::vector<std::uint8_t> options(given.options, given.options + given.options_length);
      if (check_duplicate_window(options.data(), given.options_length) == 0) return 1;
    }
    // Any value but 0 makes the next test open the frame; -1 marks one that was asked for by flag.
    if (asks_frame) fx::ParentFrame::put(given.fixed, -1);
    if (word(fx::ParentFrame{}) != 0) open_parent_pseudo_panel(block, 0, nullptr);
  }
  // Read through the caller's block after the frame was opened, so what that step stored there
  // counts. It stays 0 without a parent frame, and then there is no frame to close below.
  const std::int16_t frame = has_parent_word && word(fx::ParentFrame{}) != 0 ? word(fx::Owner{}) : std::int16_t{0};
  // The earlier check worked on a copy and before the frame existed. This one gives the id that is
  // used, and a rename lands in the caller's options.
  const std::int16_t id = check_duplicate_window(given.options, given.options_length);
  if (id == 0) {
    // The frame took the last id.
    if (frame > 0) close_window_tree(frame);
    return 1;
  }

  apply_window_definition(block);
  std::uint8_t* fixed = runtime_context().window.fixed;
  std::uint8_t* options = runtime_context().window.options;
  // Stored after the definition was applied, so that the definition cannot overwrite it.
  fx::Id::put(fixed, id);
  // A panel size of 0 means as large as the view: 80 visible columns and 0 panel columns give a
  // panel of 80.
  if (fx::PanelColumns::get(fixed) == 0) fx::PanelColumns::put(fixed, fx::VisibleColumns::get(fixed));
  if (fx::PanelRows::get(fixed) == 0) fx::PanelRows::put(fixed, fx::VisibleRows::get(fixed));
  op::Redisplay::put(options, 1);
  // A popup menu without menu rows has nothing to pop up and becomes show mode 0. This must come
  // before the window is created, which depends on the mode.
  if (op::ShowMode::get(options) == op::kPopupMenuShow && fx::MenuRows::get(fixed) == 0) op::ShowMode::put(options, 0);
  if (op::ShowMode::get(options) != op::kNoOsWindow) create_panel_window();
  // Fetched again, so that nothing below relies on pointers taken before the window was created.
  fixed = runtime_context().window.fixed;
  options = runtime_context().window.options;
  if (fx::MenuRows::get(fixed) != 0 && options[op::MenuName::offset] > ' ') {
    std::uint8_t menu[name_block::kSize] = {};
    name_block::Name::put(menu, options + op::MenuName::offset);
    handle_load_menu(menu);
  }
  clear_current_panel();
  read_save_mode_once();
  if (has_parent_word && fx::ParentFrame::get(runtime_context().window.fixed) != 0) number_parent_pseudo_panel();
  return 0;
}

// Answers 1 when there is no current window. Otherwise the whole tree is closed, and panel and
// field are set to match the window that is current afterwards.
std::int16_t handle_close_window(std::uint8_t*) {
  forget_converse_data();
  if (runtime_context().window.fixed == nullptr) return 1;
  close_window_tree(current_window_id());
  const CurrentWindow& window = runtime_context().window;
  if (window.options != nullptr) {
    std::uint8_t panel[kWindowNameSize];
    // Copied out first, so the name does not depend on the record while the panel is being
    // selected. An empty name or a failed selection leaves no current panel.
    std::memcpy(panel, window.options + op::PanelName::offset, kWindowNameSize);
    if (window_name_is_empty(panel) || select_panel_by_name(panel) != 0) clear_current_panel();
  } else {
    clear_current_panel();
  }
  clear_current_field();
  return 0;
}

std::int16_t handle_set_window(std::uint8_t* block) { return static_cast<std::int16_t>(set_window(block, 0)); }

std::int16_t handle_get_window(std::uint8_t* block) { return static_cast<std::int16_t>(get_window_definition(block)); }

std::int16_t handle_rotate_windows(std::uint8_t*) { return static_cast<std::int16_t>(rotate_window_records()); }

}  // namespace wdx
