// Options: "?" and three letters, the "?" standing for the product prefix. A value comes
// from the configuration text handed over in memory, then from the configuration file, then
// from the environment variable of the same name.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/config/option_scan.h"
#include "runtime/panelfile/os_files.h"

namespace wdx {

inline constexpr std::size_t kConfigurationTextMax = 512;
inline constexpr std::size_t kConfigurationPiece = 512;

struct ConfigurationState {
  char text[kConfigurationTextMax] = {};
  std::size_t text_length = 0;
  int file_slot = kNoFileSlot;
  bool open_failed = false;    // no file could be opened: no more attempts until closed
  bool opening = false;        // the file is being opened: every option answers "not set"
  bool last_valid = false;     // the last successful lookup
  char last_letters[3] = {};
  char last_value[kOptionValueMax + 1] = {};
  bool operator==(const ConfigurationState&) const = default;
};

// The value of an option ("?DEC") or of an environment variable (a plain name), zero-
// terminated, or null when not set. The text stays valid until the next lookup.
// "?CFG" opens the configuration file and answers null (its slot: open_configuration_file).
const char* get_option(const char* name);

// True when the option is set and its value's first character is "1".
bool option_is_one(const char* name);

// set-configuration (92): keeps the text (cut to 512 bytes), forgets the last lookup, opens
// the configuration file when it is not open and resets the options that depend on it.
void set_configuration_text(const char* text, std::size_t length);

// Closes the configuration file, clears the failure mark and forgets the text (terminate).
void close_configuration_file();

// The configuration file's slot, opening it on first use; -1 when none could be opened.
int open_configuration_file();

}  // namespace wdx
