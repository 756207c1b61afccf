// Handlers of the codes that need nothing but the entry itself: version and prefix,
// configuration, trace text, call-batch, terminate, the file-request callback, the codes
// that are not offered, and the codes of the editor and the application converse layer.
#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/api/application_converse.h"
#include "runtime/api/dispatcher.h"
#include "runtime/api/panel_editor.h"
#include "runtime/api/runtime_state.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/config/trace.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/property_access.h"
#include "runtime/model/runtime_shutdown.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/text/conversions.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/file_request_hook.h"

namespace wdx {
namespace {

char* text_of(std::uint8_t* block) { return reinterpret_cast<char*>(block + text_block::kTextOffset); }
std::uint16_t text_length_of(const std::uint8_t* block) { return text_block::TextLength::get(block); }

// Environment variable names taken from caller text are bounded like every other name.
constexpr std::size_t kVariableNameMax = 259;

}  // namespace

std::int16_t handle_not_offered(std::uint8_t*) { return 1; }
std::int16_t handle_reserved_44(std::uint8_t*) { return 1; }
std::int16_t handle_query_graphic_mode(std::uint8_t*) { return 1; }
std::int16_t handle_no_operation(std::uint8_t*) { return 0; }
std::int16_t handle_ignore_text(std::uint8_t* block) {
  return static_cast<std::int16_t>(ignore_text_request(text_of(block), text_length_of(block)));
}

std::int16_t handle_get_version(std::uint8_t* block) {
  const char* version = runtime_version();
  const std::size_t count = std::min<std::size_t>(std::strlen(version), text_length_of(block));
  std::memcpy(text_of(block), version, count);
  return 0;
}

std::int16_t handle_set_product_prefix(std::uint8_t* block) {
  char letters[kPrefixLength];
  std::memcpy(letters, name_block::Name::at(block), kPrefixLength);
  set_runtime_prefix(letters);
  return 0;
}

std::int16_t handle_set_configuration(std::uint8_t* block) {
  set_configuration_text(text_of(block), text_length_of(block));
  return 0;
}

std::int16_t handle_write_trace(std::uint8_t* block) {
  return trace_caller_text(text_of(block), text_length_of(block));
}

std::int16_t handle_get_configuration_value(std::uint8_t* block) {
  char* area = text_of(block);
  const std::size_t length = text_length_of(block);
  const char* prefix = runtime_prefix();
  const char* value = nullptr;
  // The option letters stand at characters 4 to 6; a shorter area cannot name an option.
  if (length >= 2u * kPrefixLength && std::memcmp(area, prefix, kPrefixLength) == 0) {
    const char option[] = {'?', area[3], area[4], area[5], 0};
    value = get_option(option);
  } else {
    const int name_length = trimmed_length(area, static_cast<int>(length));
    if (name_length > 0 && static_cast<std::size_t>(name_length) <= kVariableNameMax) {
      const std::string name(area, static_cast<std::size_t>(name_length));
      value = get_environment_value(name.c_str());
    }
  }
  std::memset(area, ' ', length);
  if (value == nullptr) return 1;
  std::memcpy(area, value, std::min(std::strlen(value), length));
  return 0;
}

// The list: u16 return code, u16 total length T of the items, then the items from offset 4.
// Each item is a u16 code and an item block whose first word is its length n; the next item
// starts n + 2 bytes further. An item that would not fit inside T ends the walk.
std::int16_t handle_call_batch(std::uint8_t* block) {
  const std::size_t total = text_block::TextLength::get(block);
  std::uint8_t* items = block + text_block::kTextOffset;
  constexpr std::size_t kItemHeader = 4;  // code and length word
  for (std::size_t offset = 0; offset + kItemHeader <= total;) {
    const std::int16_t code = get_i16le(items + offset);
    std::uint8_t* item_block = items + offset + 2;
    const std::size_t item_length = get_u16le(item_block);
    if (item_length < 2 || offset + 2 + item_length > total) break;
    call_api_internal(code, item_block);
    offset += item_length + 2;
  }
  return 0;
}

std::int16_t handle_terminate(std::uint8_t*) {
  end_runtime_run();
  return 0;
}

std::int16_t handle_set_file_request_callback(std::uint8_t* block) {
  void* callback = nullptr;
  std::memcpy(&callback, block, sizeof callback);
  set_file_request_hook(callback);
  clear_error_mode_3();
  return -1;
}

std::int16_t handle_application_converse(std::uint8_t* block) {
  application_converse(block);
  return -1;
}

std::int16_t handle_converse_set_keys(std::uint8_t* block) {
  converse_set_keys(block);
  return -1;
}

std::int16_t handle_converse_set_pointer(std::uint8_t* block) {
  converse_set_pointer(block);
  return -1;
}

std::int16_t handle_run_editor(std::uint8_t* block) { return panel_editor().run_editor(block); }

std::int16_t handle_converse_control(std::uint8_t* block) {
  converse_state().converse_control_used = true;
  return static_cast<std::int16_t>(converse_control(block));
}

}  // namespace wdx
