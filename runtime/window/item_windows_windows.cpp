// What the model asks of the panel window for its items: the native controls of fields, the
// frames of groups, repeat groups and fields, and the removal of the item windows of a panel;
// static items are painted on the panel window itself.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/model/field_record.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/combo_controls_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/field_text.h"
#include "runtime/window/group_frames.h"
#include "runtime/window/item_windows.h"
#include "runtime/window/list_controls.h"
#include "runtime/window/panel_window_geometry.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/static_item_display.h"
#include "runtime/window/tab_pages.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_parts.h"

namespace wdx {

namespace {

// Item ids are numbered per panel, so two panels of a window may use the same id: each item
// window carries its panel's name (the 8 bytes as one value) in its user data.
LONG_PTR current_panel_tag() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return 0;
  std::uint64_t tag = 0;
  std::memcpy(&tag, panel_block::Name::at(panel.block), sizeof tag);
  return static_cast<LONG_PTR>(tag);
}

class ItemWindows final : public StaticItemDisplay {
 public:
  // Regular entry fields are painted by the runtime on the panel window itself. A native control
  // made with the field's value stays where it was made; a field shown without one gets it here.
  int place_field() override {
    const CurrentPanel& panel = runtime_context().panel;
    const CurrentField& field = runtime_context().field;
    if (panel.block == nullptr || field.record == 0) return 0;
    if (field_attributes::ControlKind::get(panel.block + field.attributes) == field_kind::kNone) return 0;
    if (current_show_mode() == window_options::kNoOsWindow) return 0;
    HWND control = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_control_handle()));
    if (control != nullptr && IsWindow(control)) {
      // A control left in place is not repainted by the display, yet a redisplay may have
      // filled the background over it.
      RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME);
      return 0;
    }
    std::size_t length = 0;
    char source = 0;
    const char* value = get_field_value(length, source);
    return make_field_control(value, length);
  }
  int display_field_control(const char* value, std::size_t length) override {
    return make_field_control(value, length);
  }
  int move_field_control(std::int16_t previous_row, std::int16_t previous_column) override {
    return move_current_field_control(previous_row, previous_column);
  }
  std::size_t get_control_text(char* buffer, std::size_t capacity) override {
    return read_control_text(buffer, capacity);
  }
  int tab_focus_state(int entering) override { return tab_page_focus_state(entering); }

  int refill_combo_list(const char* value, std::size_t length) override { return refill_combo_control(value, length); }
  int fill_list_control(const char* value, std::size_t length) override {
    return list_controls::fill_list_control(value, length);
  }
  int add_list_item(std::size_t length, const char* source) override {
    return list_controls::add_list_item(length, source);
  }
  std::size_t get_list_item_at_cursor(char* buffer, std::size_t capacity) override {
    return list_controls::get_list_item_at_cursor(buffer, capacity);
  }
  std::size_t get_list_selection(char* buffer, std::size_t capacity, int kind) override {
    return list_controls::get_list_selection(buffer, capacity, kind);
  }
  std::size_t get_list_multi_selection(char* buffer, std::size_t capacity, int kind, std::int16_t first) override {
    return list_controls::get_list_multi_selection(buffer, capacity, kind, first);
  }
  std::int16_t last_list_item_index() override { return list_controls::last_list_item_index(); }
  std::uint32_t get_control_items(std::uint8_t* target, std::uint32_t capacity) override {
    return list_controls::get_control_items(target, capacity);
  }

  int draw_group_frame() override { return draw_current_group_frame(); }
  int erase_group_frame() override { return erase_current_group_frame(); }
  int draw_repeat_group_frame() override { return draw_current_repeat_group_frame(); }
  int erase_repeat_group_frame() override { return erase_current_repeat_group_frame(); }
  int erase_field_frame(std::uint16_t row, std::uint16_t column, std::uint16_t width, std::int16_t height,
                        std::uint8_t style) override {
    return draw_field_frame(row, column, width, height, 0, style, 0);
  }
  int erase_field_rect(std::int16_t row, std::int16_t offset, std::int16_t column, std::int16_t width,
                       std::int16_t height, std::uint8_t colour) override {
    return wdx::erase_field_rect(row, offset, column, width, height, colour);
  }
  int set_button_caption(const char* caption, std::size_t length) override {
    return wdx::set_button_caption(caption, length);
  }
  int set_default_button_style(int on) override { return wdx::set_default_button_style(on); }
};

BOOL CALLBACK destroy_item_window(HWND child, LPARAM parent) {
  if (GetParent(child) == reinterpret_cast<HWND>(parent) && is_item_window_id(GetDlgCtrlID(child))) {
    DestroyWindow(child);
  }
  return TRUE;
}

struct PanelItems {
  HWND parent;
  LONG_PTR tag;
};

BOOL CALLBACK destroy_panel_item_window(HWND child, LPARAM items_address) {
  const auto& items = *reinterpret_cast<const PanelItems*>(items_address);
  if (GetParent(child) == items.parent && is_item_window_id(GetDlgCtrlID(child)) &&
      GetWindowLongPtrA(child, GWLP_USERDATA) == items.tag) {
    DestroyWindow(child);
  }
  return TRUE;
}

}  // namespace

int clear_panel_items() {
  HWND parent = static_cast<HWND>(current_window_handle());
  if (parent == nullptr || current_show_mode() == window_options::kNoOsWindow) return 0;
  EnumChildWindows(parent, destroy_item_window, reinterpret_cast<LPARAM>(parent));
  InvalidateRect(parent, nullptr, TRUE);
  return 0;
}

int remove_panel_item_windows() {
  HWND parent = static_cast<HWND>(current_window_handle());
  const LONG_PTR tag = current_panel_tag();
  if (parent == nullptr || tag == 0 || current_show_mode() == window_options::kNoOsWindow) return 0;
  PanelItems items{parent, tag};
  EnumChildWindows(parent, destroy_panel_item_window, reinterpret_cast<LPARAM>(&items));
  return 0;
}

void install_item_windows() {
  static ItemWindows items;
  install<ItemDisplay>(items);
}

}  // namespace wdx
