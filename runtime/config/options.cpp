// Option lookup over the configuration text, the configuration file and the environment.
#include "runtime/config/options.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/option_scan.h"
#include "runtime/config/product.h"
#include "runtime/panelfile/os_files.h"

namespace wdx {
namespace {

ConfigurationState& configuration() { return config_state().configuration; }

int try_open(const std::string& name) { return open_file_searched(name.c_str(), kOpenShared); }

// Scans the file from its start in pieces; a piece shorter than a whole one is the last.
void scan_file(OptionScanner& scanner, int slot) {
  // The slot stays open between lookups, so its position is wherever the previous scan stopped.
  seek_file_handle(slot, 0, 0);
  std::uint8_t piece[kConfigurationPiece];
  for (;;) {
    const std::uint16_t got = read_file_handle(slot, piece, sizeof piece);
    if (scanner.feed(piece, got)) return;
    if (got < sizeof piece) break;
  }
  scanner.finish();
}

// Copies the value out of the scanner, which ends with the lookup. There is one buffer: the next
// option remembered overwrites the text behind a pointer returned earlier, so callers must use or
// copy it first.
const char* remember(const char* letters, std::string_view value) {
  ConfigurationState& state = configuration();
  std::memcpy(state.last_letters, letters, 3);
  const std::size_t length = std::min(value.size(), kOptionValueMax);
  std::memcpy(state.last_value, value.data(), length);
  state.last_value[length] = 0;
  state.last_valid = true;
  return state.last_value;
}

}  // namespace

// Tries the names in order and keeps the outcome, success or failure, until
// close_configuration_file; a failed search is therefore not repeated at each lookup.
int open_configuration_file() {
  ConfigurationState& state = configuration();
  if (state.file_slot != kNoFileSlot) return state.file_slot;
  if (state.open_failed) return kNoFileSlot;
  const std::string prefix = runtime_prefix();
  // While this is set, get_option answers null for "?" names, so a lookup made during the opening
  // cannot start another opening.
  state.opening = true;
  int slot = try_open(prefix + "MYOWN.CFG");
  if (slot == kNoFileSlot) {
    const char* named = get_environment_value((prefix + "CFG").c_str());
    const std::string variable = named ? named : "";
    if (named == nullptr) {
      slot = try_open(prefix + ".CFG");
    } else if (variable.rfind(".;", 0) == 0) {
      slot = try_open(prefix + ".CFG");
      if (slot == kNoFileSlot) slot = try_open(variable.substr(2));
    } else {
      slot = try_open(variable);
    }
  }
  state.opening = false;
  state.file_slot = slot;
  state.open_failed = slot == kNoFileSlot;
  return slot;
}

// Names without "?" go straight to the environment. For the others the order is the last
// remembered value, the configuration text, the file, and finally the environment under the prefix
// and three letters. Null means the option is not set.
const char* get_option(const char* name) {
  if (name == nullptr) return nullptr;
  if (name[0] != '?') return get_environment_value(name);
  ConfigurationState& state = configuration();
  if (state.opening) return nullptr;
  const char* letters = name + 1;
  if (std::strlen(letters) < 3) return nullptr;
  // Only three letters are compared, and only found text or file values are remembered;
  // environment answers are looked up again.
  if (state.last_valid && std::memcmp(state.last_letters, letters, 3) == 0) return state.last_value;
  state.last_valid = false;
  if (std::memcmp(letters, "CFG", 3) == 0) {
    open_configuration_file();
    return nullptr;
  }
  const std::string key = std::string(runtime_prefix()) + std::string(letters, 3);
  if (state.open_failed && state.text_length == 0) return get_environment_value(key.c_str());

  if (state.text_length > 0) {
    OptionScanner scanner = OptionScanner::for_text(key, static_cast<std::uint8_t>(state.text[0]));
    if (!scanner.feed(reinterpret_cast<const std::uint8_t*>(state.text), state.text_length)) scanner.finish();
    if (scanner.key_found()) {
      if (!scanner.value().empty()) return remember(letters, scanner.value());
      // A key present in the text without a value hides the file's entry: the file is skipped and
      // the environment decides.
      return get_environment_value(key.c_str());
    }
  }
  const int slot = open_configuration_file();
  if (slot != kNoFileSlot) {
    OptionScanner scanner = OptionScanner::for_file(key);
    scan_file(scanner, slot);
    if (scanner.key_found() && !scanner.value().empty()) return remember(letters, scanner.value());
  }
  return get_environment_value(key.c_str());
}

bool option_is_one(const char* name) {
  const char* value = get_option(name);
  return value != nullptr && value[0] == '1';
}

// The remembered value must be dropped before anything is read again, or the old text would still
// answer for it. An empty text leaves the file and the environment as sources.
void set_configuration_text(const char* text, std::size_t length) {
  ConfigurationState& state = configuration();
  state.text_length = std::min(length, kConfigurationTextMax);
  if (state.text_length > 0) std::memcpy(state.text, text, state.text_length);
  state.last_valid = false;
  open_configuration_file();
  reset_configuration_dependent_options();
}

void close_configuration_file() {
  ConfigurationState& state = configuration();
  if (state.file_slot != kNoFileSlot) close_file_handle(state.file_slot);
  state.file_slot = kNoFileSlot;
  // Clearing the failure as well lets the next lookup search for a file again, perhaps under
  // another name. Options already held in the option cache are not touched.
  state.open_failed = false;
  state.text_length = 0;
  state.last_valid = false;
}

}  // namespace wdx
