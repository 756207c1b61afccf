// Custom controls on a panel window: the library loaded by the runtime's library search and told
// it was loaded, the control created for the current field from its value, requests and drawing
// passed to it, its window shown when its field is drawn, and message 864 of the panel window.
//
// Decisions where the text leaves room:
// - The control's data is handed over as a NUL-terminated copy of the value from byte L on, so
//   a library that reads up to a NUL never reads past the caller's value.
// - A value that does not hold the whole name part makes no control, and draws nothing new
//   into one (no -4 call).
// - A creation answer that is not a window is kept as the field's handle (the library's answer)
//   but is sent no font.
// - A control whose window holds another process's window is not remembered for the panel's
//   painting to leave alone: the panel window's painting has no such rule yet.
#include <windows.h>

#include <cstring>
#include <string>

#include "runtime/common/byte_layout.h"
#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/field_control_ids.h"
#include "runtime/window/field_control_state.h"
#include "runtime/window/field_control_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/file_request_hook.h"
#include "runtime/window/message_pump.h"
#include "runtime/window/picture_drawing.h"
#include "runtime/window/picture_names.h"
#include "runtime/window/system_library.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/foreign_controls.h"
#include "runtime/window/window_later_messages.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace cc = custom_control_code;
namespace fa = field_attributes;
namespace fb = field_base;

constexpr std::uint8_t kSettingsPanelColour = 4;  // panel options byte 38

CustomControlCells& cells() { return window_layer_state().custom_controls; }

std::intptr_t as_argument(const void* p) { return static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(p)); }

bool printing() { return window_layer_state().print.mode == print_mode::kPrintingPanel; }

std::uint8_t panel_colour() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.options != 0 ? panel_options::ColourId::get(panel.block + panel.options) : 0;
}

void change_flags38(std::uint8_t set, std::uint8_t cleared) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return;
  const std::uint8_t flags = get<fa::Flags38>(place.definition.s2);
  put<fa::Flags38>(place.definition.s2, static_cast<std::uint8_t>((flags | set) & ~cleared));
}

bool field_shown() {
  const FieldPlace place = current_field_place();
  const std::uint8_t* state = place.own.at != 0 ? field_state_byte(get<fb::Number>(place.own.s1)) : nullptr;
  return state != nullptr && (*state & panel_runtime::kShown) != 0;
}

std::size_t name_part_length() {
  return picture_name_length_of(get<fb::ItemLength>(current_field_place().definition.s1));
}

void tell_settings(CustomControlEntry entry, char creating, std::uint8_t entry_number) {
  std::uint8_t settings[control_settings::kSize];
  fill_control_settings(settings, creating, entry_number, cells().global_flag);
  std::uint8_t unused[control_settings::kUnusedAreaSize];
  std::memset(unused, 0xFF, sizeof unused);
  entry(as_argument(current_panel_window()), cc::kSettings, 0, 0, 0, 0, as_argument(settings), as_argument(unused), 0);
}

// The table entry of the code's library, loaded and told so when it is not yet; -1 when the
// table is full or the library cannot be had.
int library_for(const ControlCode& code) {
  bool loaded = false;
  const int slot = custom_control_slot_for(cells(), code, loaded);
  if (slot < 0 || loaded) return slot;
  const std::string file = custom_control_library_name(runtime_prefix(), code);
  CustomControlEntry entry = nullptr;
  const std::uintptr_t module = load_custom_control_module(file.c_str(), entry);
  if (module == 0) return -1;
  cells().libraries[static_cast<std::size_t>(slot)] = CustomControlLibrary{module, code, entry};
  cells().last_used = entry;
  entry(as_argument(runtime_module_instance()), cc::kLoaded, 0, 0, 0, 0, 0, 0, 0);
  tell_settings(entry, 'n', static_cast<std::uint8_t>(slot + 1));
  return slot;
}

}  // namespace

std::uintptr_t load_custom_control_module(const char* file_name, CustomControlEntry& entry) {
  entry = nullptr;
  HMODULE module = static_cast<HMODULE>(load_library_searched(file_name));
  if (module == nullptr) return 0;
  FARPROC found = GetProcAddress(module, kCustomControlEntryName);
  if (found == nullptr) {
    FreeLibrary(module);
    return 0;
  }
  entry = reinterpret_cast<CustomControlEntry>(reinterpret_cast<void*>(found));
  return reinterpret_cast<std::uintptr_t>(module);
}

void free_custom_control_module(std::uintptr_t module) {
  if (module != 0) FreeLibrary(reinterpret_cast<HMODULE>(module));
}

int create_field_custom_control(const char* value, std::size_t length) {
  FieldPlace place = current_field_place();
  if (runtime_context().panel.block == nullptr || place.own.at == 0) return 0;
  change_flags38(kAskedFor, 0);
  put<fa::CustomControlState>(place.definition.s2, 0);
  const std::size_t name_length = name_part_length();
  HWND parent = current_panel_window();
  ControlCode code;
  if (value == nullptr || length < name_length || parent == nullptr ||
      !control_code_of(value, length, name_length, code)) {
    return 0;
  }
  const int slot = library_for(code);
  if (slot < 0) return 0;
  const CustomControlEntry entry = cells().libraries[static_cast<std::size_t>(slot)].entry;
  // The library was free to call the runtime: the field is found again.
  place = current_field_place();
  if (place.own.at == 0) return 0;
  put<fa::CustomControlState>(place.definition.s2, static_cast<std::uint8_t>(slot + 1));

  char name[MAX_PATH] = {};
  const std::size_t kept = name_length < sizeof name ? name_length : sizeof name - 1;
  std::memcpy(name, value, kept);
  for (std::size_t end = kept; end > 0 && (name[end - 1] == ' ' || name[end - 1] == '\0'); --end) name[end - 1] = '\0';
  const std::string data(value + name_length, length - name_length);
  const int id = field_control_id(get<fb::Number>(place.own.s1), get<fa::ColourId>(place.definition.s2) != 0);
  const ControlPlace at = field_control_place();
  const bool settings_panel = panel_colour() == kSettingsPanelColour;

  if (settings_panel) tell_settings(entry, 'y', 0);
  cells().last_used = entry;
  std::intptr_t draw_flag = 0;
  auto create = [&](const char* control_name) {
    draw_flag = 0;
    return entry(as_argument(parent), id, at.x, at.y, at.width, at.height, as_argument(control_name),
                 as_argument(data.c_str()), as_argument(&draw_flag));
  };
  std::intptr_t control = create(name);
  if (control == 0) {
    char full[MAX_PATH];
    std::memcpy(full, name, sizeof full);
    if (open_file_with_request_hook(full, sizeof full, kCheckFileNameMode) == 0) {
      full[sizeof full - 1] = '\0';
      control = create(full);
    }
  }
  field_control_state().current_control = static_cast<std::uint64_t>(control);
  field_has_control(1);
  if (settings_panel) tell_settings(entry, 'n', 0);
  if (control == 0) return 0;
  if (draw_flag != 0) change_flags38(kDrawAsked, 0);
  HWND window = reinterpret_cast<HWND>(control);
  if (IsWindow(window)) SendMessageA(window, WM_SETFONT, static_cast<WPARAM>(current_font().handle), FALSE);
  return 1;
}

int pass_to_field_custom_control(int operation, void* data, std::size_t length, bool drain_after) {
  if (current_field_place().own.at == 0) return 0;
  // A field not shown yet whose control was not asked for gets it by being shown.
  if (!field_shown() && (get<fa::Flags38>(current_field_place().definition.s2) & kAskedFor) == 0) refresh_field();
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const CustomControlEntry entry = custom_control_entry_of(cells(), get<fa::CustomControlState>(place.definition.s2));
  if (entry == nullptr) return 0;
  cells().last_used = entry;
  const auto control = static_cast<std::intptr_t>(current_control_handle());
  if (operation == control_operation::kDraw) {
    const std::size_t name_length = name_part_length();
    const char* value = static_cast<const char*>(data);
    if (value != nullptr && length >= name_length) {
      const std::string control_data(value + name_length, length - name_length);
      entry(control, cc::kDraw, 0, 0, 0, 0, 0, as_argument(control_data.c_str()),
            as_argument(&window_layer_state().panel_windows.shared_dc));
    }
    change_flags38(0, kDrawAsked);
    return 0;
  }
  auto* block = static_cast<std::uint8_t*>(data);
  entry(control, operation == control_operation::kRequest2 ? cc::kRequest2 : cc::kRequest3, 0, 0, 0, 0, 0,
        as_argument(block), 0);
  if (operation == control_operation::kRequest2 && drain_after) drain_window_messages();
  return block != nullptr && length >= 2 ? get_i16le(block) : 0;
}

void load_custom_control_picture(const char* value, std::size_t length) {
  if (field_shown()) return;
  if ((get<fa::Flags38>(current_field_place().definition.s2) & kAskedFor) != 0) {
    if (HWND control = load_current_control(); control != nullptr) InvalidateRect(control, nullptr, TRUE);
    return;
  }
  custom_control_dll(control_operation::kCreate, const_cast<char*>(value), length);
  remember_foreign_control();
}

void draw_custom_control_picture(const char* value, std::size_t length) {
  HWND control = load_current_control();
  if (control == nullptr) {
    draw_picture_placeholder();
    return;
  }
  if (!field_shown()) {
    if ((get<fa::Flags38>(current_field_place().definition.s2) & kDrawAsked) != 0) {
      custom_control_dll(control_operation::kDraw, const_cast<char*>(value), length);
    }
    if (IsWindow(control) && !IsWindowVisible(control) && !printing()) {
      ShowWindow(control, SW_SHOWNA);
      UpdateWindow(control);
      const RECT covered = control_rect_on_parent(control);
      ValidateRect(current_panel_window(), &covered);
    }
    change_flags38(0, kDrawAsked);
  }
  change_flags38(0, kAskedFor);
}

bool on_custom_control_message(HWND window, UINT, WPARAM, LPARAM lparam, LRESULT& answer) {
  custom_control_message(window, static_cast<std::intptr_t>(lparam));
  answer = 0;
  return true;
}

}  // namespace wdx
