// The function codes of run-time menus. Each runs with the owner window current when the
// current window is the lower part of a parent window; those that change the menu end by
// making the window's panel current again.
#include <algorithm>
#include <cstdint>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

// Runs a worker between the two owner switches; with `reselect` the window's panel is made
// current again afterwards.
template <typename Worker>
std::int16_t in_owner_window(bool reselect, Worker worker) {
  switch_to_owner_window(1);
  const int result = worker();
  switch_to_owner_window(0);
  if (reselect) reselect_options_panel();
  return static_cast<std::int16_t>(result);
}

}  // namespace

std::int16_t handle_load_menu(std::uint8_t* block) {
  const std::uint8_t* name = name_block::Name::at(block);
  open_default_window(name, 0);
  return in_owner_window(true, [&] { return load_menu_record(name); });
}

std::int16_t handle_put_menu(std::uint8_t* block) {
  const ParameterBlock request(block);
  std::uint8_t name[kPanelNameSize];
  copy_window_name(name, request.area(2), std::min<std::size_t>(request.list_word(2), kPanelNameSize));
  open_default_window(name, 1);
  return in_owner_window(true, [&] { return define_menu(block); });
}

std::int16_t handle_write_menu(std::uint8_t*) {
  return in_owner_window(false, [] { return write_window_menu(); });
}

std::int16_t handle_get_menu(std::uint8_t* block) {
  return in_owner_window(false, [&] { return get_menu_definition(block); });
}

std::int16_t handle_put_menu_item(std::uint8_t* block) {
  return in_owner_window(true, [&] { return change_menu_item(block, 0); });
}

std::int16_t handle_get_menu_item(std::uint8_t* block) {
  return in_owner_window(false, [&] { return get_menu_item(block); });
}

std::int16_t handle_insert_menu_item(std::uint8_t* block) {
  return in_owner_window(true, [&] { return change_menu_item(block, 'i'); });
}

std::int16_t handle_delete_menu_item(std::uint8_t* block) {
  return in_owner_window(true, [&] { return change_menu_item(block, 'd'); });
}

std::int16_t handle_clear_menu(std::uint8_t*) {
  return in_owner_window(true, [] { return clear_window_menu(); });
}

}  // namespace wdx
