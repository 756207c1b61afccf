// What the window layer does not offer yet; each answers as a not-yet-offered operation (1), and
// the services it installs for the layers below answer as a runtime without windows.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "runtime/common/request_handlers.h"
#include "runtime/config/trace_window_names.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/cell_metrics_services.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_request_display.h"
#include "runtime/window/panel_painting.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/print_library.h"
#include "runtime/window/scroll_conversation.h"
#include "runtime/window/static_item_display.h"
#include "runtime/window/tab_pages.h"
#include "runtime/window/window_event_hooks.h"
#include "runtime/window/window_layer_parts.h"
#include "runtime/window/window_scroll_thumb.h"
#include "runtime/window/window_services.h"

#ifdef _WIN32
#include "runtime/window/field_control_windows.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/window_later_messages.h"
#endif

namespace wdx {

std::int16_t handle_print_panel(std::uint8_t*) { return 1; }         // 74 print-panel

// No print library is bound: fonts are listed from the screen.
int print_library_dc(void*& dc) {
  dc = nullptr;
  return 0;
}

namespace {

// The Windows window of a record, its view, painting and controls: no window is made yet.
class PendingPanelWindows final : public PanelWindows {
 public:
  int create_panel_window() override { return 0; }
  int size_panel_window(int) override { return 0; }
  int set_panel_icon() override { return 0; }
  int apply_show_mode(std::uint8_t) override { return 0; }
  int trim_system_menu(std::uint8_t) override { return 0; }
  int create_status_bar() override { return 0; }
  int destroy_panel_window() override { return 0; }
  int refresh_current_hwnd() override { return 0; }
  int activate_window_by_name(const std::uint8_t* name) override { return activate_named_window(name); }
};

class PendingWindowView final : public CellWindowView {
 public:
  int update_scroll_thumb(std::int16_t percent, char bar) override { return update_window_scroll_thumb(percent, bar); }
  void set_keep_view() override { scroll_conversation().keep_view(); }
  int apply_panel_visibility() override { return apply_current_panel_visibility(); }
  int destroy_field_control() override { return destroy_current_field_control(); }
  int remove_panel_items() override { return remove_panel_item_windows(); }
  void drain_messages() override {
#ifdef _WIN32
    drain_window_messages();
#endif
  }
  int tab_index_of_window(void* tab_control, void* page) override { return tab_index_of_page(tab_control, page); }
  void tab_panel_name(int index, std::uint8_t* name) override { tab_page_window_name(index, name); }
};

// The controls of changed fields and their contents: nothing is read back
// without a window; no field has a list or combo control yet. Static items are painted.
class PendingItemDisplay final : public StaticItemDisplay {
 public:
  int move_field_control(std::int16_t, std::int16_t) override { return 0; }
  int refill_combo_list(const char*, std::size_t) override { return 0; }
  int fill_list_control(const char*, std::size_t) override { return 0; }
  std::size_t get_list_item_at_cursor(char*, std::size_t) override { return 0; }
  std::size_t get_list_selection(char*, std::size_t, int) override { return 0; }
  std::size_t get_list_multi_selection(char*, std::size_t, int, std::int16_t) override { return 0; }
  std::int16_t last_list_item_index() override { return 0; }
  std::size_t get_control_text(char*, std::size_t) override { return 0; }
  std::uint32_t get_control_items(std::uint8_t*, std::uint32_t) override { return 0; }
  int tab_focus_state(int entering) override { return tab_page_focus_state(entering); }
};

// No event has a window yet.
class WindowTraceNames final : public TraceWindowNames {
 public:
  void current_panel_name(char* name8) override { current_window_panel_name(name8); }
  void event_panel_name(char* name8) override { std::memset(name8, ' ', 8); }
};

}  // namespace

void install_pending_window_parts() {
  static PendingPanelWindows panel_windows;
  static PendingWindowView view;
  static PendingItemDisplay items;
  static WindowTraceNames trace_names;
  install<PanelWindows>(panel_windows);
  install<WindowView>(view);
  install<ItemDisplay>(items);
  install<TraceWindowNames>(trace_names);
}

// What the window procedures and the converse wait ask of the converse engine and the controls:
// no control that takes a key.
int converse_insert_mode() { return 0; }

}  // namespace wdx
