// The table of custom-control libraries and what asks its entries without a control of its own:
// the code rule, the value query, message 864, the "PDF" notice, the global flag and unloading.
//
// Decisions where the text leaves room:
// - The code is checked after upper-casing: a value naming "x.ocx" loads the OCX library, and a
//   code that is not three of A-Z and 0-9 (a separator, a dot, a blank of padding, a letter of
//   another alphabet) loads nothing, so no name the application gives reaches another folder.
// - The key of a query is taken as unsigned: "below 1" is 0.
// - A query word of 256 or more whose entry number is beyond the table or free asks nobody, nor
//   does a query while no entry was ever called.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/panel_thread_handoff.h"
#include "runtime/window/panel_window_services.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace cc = custom_control_code;

constexpr ControlCode kPdfCode{'P', 'D', 'F'};
constexpr char kComboDropDown[] = "ComboDropDown";
constexpr int kQueryWordsPerEntry = 256;

CustomControlCells& cells() { return window_layer_state().custom_controls; }

std::intptr_t as_argument(const void* p) { return static_cast<std::intptr_t>(reinterpret_cast<std::uintptr_t>(p)); }

bool code_character(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

int unload_all(void*, std::size_t, bool) { return unload_custom_control_libraries(); }
int create(void* data, std::size_t length, bool) {
  return create_field_custom_control(static_cast<const char*>(data), length);
}
template <int Operation>
int pass(void* data, std::size_t length, bool drain_after) {
  return pass_to_field_custom_control(Operation, data, length, drain_after);
}
int set_global_flag(void*, std::size_t, bool) {
  cells().global_flag = true;
  return 0;
}

using Operation = int (*)(void*, std::size_t, bool);
constexpr Operation kOperations[] = {create, unload_all, pass<control_operation::kRequest2>,
                                     pass<control_operation::kRequest3>, pass<control_operation::kDraw>,
                                     set_global_flag};
static_assert(std::size(kOperations) == control_operation::kSetGlobalFlag + 1);

// The 30-byte name of a key of 65535: blanks, headed by "ComboDropDown" for query word 0.
int combo_drop_down_answer(std::uint16_t* key, int query_word, std::uint8_t* name) {
  *key = static_cast<std::uint16_t>(runtime_context().converse.data_area().get<converse_data::EndField>());
  std::memset(name, ' ', kQueryNameSize);
  if (query_word == 0) std::memcpy(name, kComboDropDown, sizeof kComboDropDown - 1);
  return 0;
}

}  // namespace

bool control_code_of(const char* value, std::size_t length, std::size_t name_length, ControlCode& code) {
  code.fill(' ');
  if (value == nullptr) return false;
  const std::size_t end = std::min(length, name_length);
  const char* dot = static_cast<const char*>(std::memchr(value, '.', end));
  if (dot == nullptr) return false;
  std::size_t taken = 0;
  for (const char* p = dot + 1; p < value + end && taken < kControlCodeLength; ++p) {
    const unsigned char c = static_cast<unsigned char>(*p);
    if (c < ' ') continue;
    code[taken++] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : static_cast<char>(c);
  }
  return std::all_of(code.begin(), code.end(), code_character);
}

std::string custom_control_library_name(const char* prefix, const ControlCode& code) {
  std::string name;
  for (std::size_t i = 0; i < 3 && prefix != nullptr && prefix[i] != '\0'; ++i) name.push_back(prefix[i]);
  name.append(code.begin(), code.end());
  return name + "64.DLL";
}

int custom_control_slot_for(const CustomControlCells& table, const ControlCode& code, bool& loaded) {
  loaded = false;
  for (std::size_t i = 0; i < kCustomControlLibraries; ++i) {
    const CustomControlLibrary& library = table.libraries[i];
    if (library.module != 0 && library.code == code) {
      loaded = true;
      return static_cast<int>(i);
    }
  }
  for (std::size_t i = 0; i < kCustomControlLibraries; ++i) {
    if (table.libraries[i].module == 0) return static_cast<int>(i);
  }
  return -1;
}

CustomControlEntry custom_control_entry_of(const CustomControlCells& table, int number) {
  if (number < 1 || number > static_cast<int>(kCustomControlLibraries)) return nullptr;
  const CustomControlLibrary& library = table.libraries[static_cast<std::size_t>(number - 1)];
  return library.module != 0 ? library.entry : nullptr;
}

void fill_control_settings(std::uint8_t* record, char creating, std::uint8_t entry_number, bool global_flag) {
  record[control_settings::kCreating] = static_cast<std::uint8_t>(creating);
  record[control_settings::kEntry] = entry_number;
  record[control_settings::kGlobalFlag] = global_flag ? 'y' : 'n';
  record[control_settings::kAlwaysYes] = 'y';
  record[control_settings::kEnd] = 0;
}

int custom_control_dll(int operation, void* data, std::size_t length, bool drain_after) {
  if (operation < 0 || operation >= static_cast<int>(std::size(kOperations))) return 0;
  return kOperations[operation](data, length, drain_after);
}

int custom_control_query(std::uint16_t* key, int query_word, std::uint8_t* name) {
  if (key == nullptr) return 0;
  std::uint8_t own_name[kQueryNameSize];
  if (name == nullptr) name = own_name;
  if (*key == kComboDropDownKey) return combo_drop_down_answer(key, query_word, name);
  int answer = 0;
  if (hand_off_to_panel_thread([&](PanelThreadForwarders& forward) {
        answer = forward.query_custom_control_on_panel_thread(key, query_word, name);
      })) {
    return answer;
  }
  CustomControlCells& table = cells();
  if (query_word >= kQueryWordsPerEntry) {
    const CustomControlEntry chosen = custom_control_entry_of(table, query_word / kQueryWordsPerEntry);
    if (chosen == nullptr) return 0;
    table.last_used = chosen;
  }
  if (table.last_used == nullptr) return 0;
  const std::intptr_t said = table.last_used(as_argument(current_window_handle()), cc::kQuery, query_word, 0, 0, 0, 0,
                                             as_argument(name), as_argument(key));
  if (*key == 0) {
    *key = table.remembered_key;
  } else {
    table.remembered_key = *key;
  }
  return said != 0 ? -1 : 0;
}

int custom_control_message(void* window, std::intptr_t lparam) {
  if (const CustomControlEntry entry = cells().last_used) entry(as_argument(window), cc::kSettings, 0, 0, 0, 0, 0, lparam, 0);
  return 0;
}

int notify_pdf_controls() {
  // Return code 0, a length list of 4 bytes (itself and the binary area's length), the binary
  // words 0 and 5.
  std::uint8_t request[10] = {};
  put_u16le(request + 2, 4);
  put_u16le(request + 4, 4);
  put_u16le(request + 8, 5);
  for (const CustomControlLibrary& library : cells().libraries) {
    if (library.module == 0 || library.entry == nullptr) continue;
    // Codes are kept upper-case: "pdf" is "PDF" here.
    if (library.code == kPdfCode) library.entry(1, cc::kRequest2, 0, 0, 0, 0, 0, as_argument(request), 0);
  }
  return 0;
}

std::intptr_t take_custom_control_result() { return std::exchange(cells().unload_result, 0); }

int unload_custom_control_libraries() {
  CustomControlCells& table = cells();
  std::intptr_t sum = 0;
  for (CustomControlLibrary& library : table.libraries) {
    if (library.module == 0) continue;
    if (library.entry != nullptr) sum += library.entry(0, cc::kUnload, 0, 0, 0, 0, 0, 0, 0);
    if (table.last_used == library.entry) table.last_used = nullptr;
    const std::uintptr_t module = library.module;
    library = CustomControlLibrary{};
    free_custom_control_module(module);
  }
  table.unload_result = sum;
  return 0;
}

}  // namespace wdx
