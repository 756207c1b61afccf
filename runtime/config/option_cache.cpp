/*
 * Reads options through get_option and keeps the parsed results, so that later callers need no new
 * search of the configuration. load_runtime_options fills the option table in one pass; the short
 * accessors after it only report that table and answer its defaults until the pass has run. The
 * other options are read at first use, where an empty optional or a read flag tells "not read yet"
 * from a value of zero. A value already read stays when the configuration text changes, except
 * those that reset_configuration_dependent_options clears.
 */
#include "runtime/config/option_cache.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string>

#include "runtime/common/build_config.h"
#include "runtime/config/config_state.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/config/visual_styles.h"
#include "runtime/os/locale_formats.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/text/conversions.h"

namespace wdx {
namespace {

constexpr std::size_t kSwitchCount = kOptionSwitchCount;
constexpr char kDefaultStyleLetters[] = "abcdeghknopqsuxyz";
constexpr char kDefaultDatePattern[] = "MM/DD/YYYY";
constexpr std::size_t kDatePatternLength = 10;

OptionCacheState& cache() { return config_state().options; }

// The fallback stands in only for a missing option; a value that is present goes through
// option_number whatever it holds.
std::int16_t number_of(const char* name, std::int16_t fallback) {
  const char* value = get_option(name);
  return value ? option_number(value) : fallback;
}

}  // namespace

std::int16_t option_number(const char* value) {
  return digits_to_short(value, static_cast<int>(std::strlen(value)));
}

const OptionTable& option_table() { return cache().table; }

void load_runtime_options() {
  OptionTable& table = cache().table;
  if (table.loaded) return;
  // Set before the reads, so the pass runs once even when options are missing; a configuration
  // text set later does not change the table.
  table.loaded = true;
  table.dec = number_of("?DEC", 0);
  table.sign_position = option_is_one("?SGN");
  table.ibm = number_of("?IBM", 0);
  // Zero stays zero, so "no flags" looks the same in both builds; a value of 1 becomes 9 in the
  // library build.
  if (kLibraryBuild && table.ibm != 0) table.ibm = static_cast<std::int16_t>(table.ibm + 8);
  // Without a leading digit the field keeps -2, so a century of 0 remains distinct from no century
  // at all.
  if (const char* century = get_option("?CEN"); century && std::isdigit(static_cast<unsigned char>(century[0]))) {
    table.century = option_number(century);
  }
  table.oic = option_is_one("?OIC");
  table.hid = option_is_one("?HID");
  table.gri = option_is_one("?GRI");
  table.igi = option_is_one("?IGI");
  if (const char* euro = get_option("?EUR")) {
    const std::int16_t byte = option_number(euro);
    // Only a byte from the upper half of a code page is accepted: 128 is kept, while 127 or 256
    // leaves 0, meaning none.
    if (byte >= 128 && byte <= 255) table.euro = byte;
  }
  table.noj = kLibraryBuild ? std::int16_t{0} : number_of("?NOJ", 0);
  table.tbf = option_is_one("?TBF");
  table.cco = number_of("?CCO", 0);
  table.num = option_is_one("?NUM");
  // The styles are switched on only when the option asks for them, because the second operand is
  // not evaluated otherwise.
  table.visual_styles = option_is_one("?VST") && visual_styles().switch_on();
  table.cus = number_of("?CUS", 0);
  if (table.dec & 1) {
    table.decimal = ',';
    table.thousands = '.';
  }
  // Runs after the separators were chosen from bit 1 of dec, so what the locale supplies takes
  // precedence over that choice.
  if (table.num) locale_number_format(table.decimal, table.thousands, table.locale_sign_position);
}

// The font and style buffers are not cleared here; their next reader refills them in place, so
// pointers handed out earlier then show the new text.
void reset_configuration_dependent_options() {
  OptionCacheState& state = cache();
  state.tmo.reset();
  state.font_read = false;
  state.style_read = false;
}

char decimal_char() { return cache().table.decimal; }
char thousands_char() { return cache().table.thousands; }
int sign_uses_data_position() { return cache().table.sign_position ? 1 : 0; }
// The dec value is a sum of bits, so one number can turn on several switches: 20 is 16 + 4 and
// answers 1 both here and in dec_switch_16.
int input_error_beeps() { return (cache().table.dec & 4) ? 1 : 0; }
int dec_switch_16() { return (cache().table.dec & 16) ? 1 : 0; }
int dec_switch_32() { return (cache().table.dec & 32) ? 1 : 0; }
std::int16_t charset_mode() { return cache().table.ibm; }
int option_oic() { return cache().table.oic ? 1 : 0; }
int option_hid() { return cache().table.hid ? 1 : 0; }
int option_gri() { return cache().table.gri ? 1 : 0; }
int option_igi() { return cache().table.igi ? 1 : 0; }
int option_tbf() { return cache().table.tbf ? 1 : 0; }
int visual_styles_on() { return cache().table.visual_styles ? 1 : 0; }
std::int16_t option_noj() { return cache().table.noj; }
std::int16_t option_cco() { return cache().table.cco; }
std::int16_t option_cus() { return cache().table.cus; }
std::int16_t option_euro() { return cache().table.euro; }
std::int16_t option_century() { return cache().table.century; }

std::int16_t option_tmo() {
  std::optional<std::int16_t>& tmo = cache().tmo;
  if (!tmo) tmo = kLibraryBuild ? std::int16_t{0} : number_of("?TMO", 0);
  return *tmo;
}

std::int16_t option_pfk() {
  std::optional<std::int16_t>& pfk = cache().pfk;
  if (!pfk) pfk = number_of("?PFK", 0);
  return *pfk;
}

bool option_double_bytes() {
  std::optional<bool>& double_bytes = cache().double_bytes;
  if (!double_bytes) double_bytes = option_is_one("?DBY");
  return *double_bytes;
}

bool option_u3d() {
  std::optional<bool>& u3d = cache().u3d;
  if (!u3d) {
    const char* value = get_option("?U3D");
    u3d = value != nullptr && value[0] == '1';
  }
  return *u3d;
}

bool option_ebc_letters() {
  std::optional<bool>& letters = cache().ebc_letters;
  if (!letters) {
    const char* value = get_option("?EBC");
    letters = value != nullptr && value[0] == '1';
  }
  return *letters;
}

std::int16_t option_end() {
  std::optional<std::int16_t>& end = cache().end_mode;
  if (!end) {
    const char* value = get_option("?END");
    // Reading the second character is within the string, since the first is known not to be the
    // end. "7" gives 7 and "3x" gives 3, but "12" and "8" give 0.
    const bool one_digit = value != nullptr && value[0] >= '0' && value[0] <= '7' &&
                           std::isdigit(static_cast<unsigned char>(value[1])) == 0;
    end = one_digit ? static_cast<std::int16_t>(value[0] - '0') : std::int16_t{0};
  }
  return *end;
}

std::int16_t option_ocw() {
  std::optional<std::int16_t>& ocw = cache().ocw;
  if (!ocw) ocw = number_of("?OCW", 0);
  return *ocw;
}

std::int16_t option_och() {
  std::optional<std::int16_t>& och = cache().och;
  if (!och) och = number_of("?OCH", 0);
  return *och;
}

std::int16_t option_own() {
  std::optional<std::int16_t>& own = cache().own;
  if (!own) own = number_of("?OWN", 0);
  return *own;
}

char option_case_letter() {
  std::optional<char>& letter = cache().case_letter;
  if (!letter) {
    const char* value = get_option("?CAS");
    letter = value && value[0] ? static_cast<char>(std::tolower(static_cast<unsigned char>(value[0]))) : '\0';
  }
  return *letter;
}

// An explicit "?LNG" wins; otherwise the first two characters of VK3LANGUAGE are looked up in the
// "?LCD" list, and their place counted from 1 is the number. 0 means no language was determined.
int language_number() {
  std::optional<int>& language = cache().language;
  if (language) return *language;
  // Stored first, so that the early returns below also leave a remembered answer and the search is
  // not repeated.
  language = 0;
  if (const char* lng = get_option("?LNG")) {
    language = option_number(lng);
    return *language;
  }
  const char* wanted = get_environment_value("VK3LANGUAGE");
  if (wanted == nullptr || std::strlen(wanted) < 2) return *language;
  const std::string code(wanted, 2);
  const char* list = get_option("?LCD");
  if (list == nullptr) return *language;
  const std::size_t length = std::strlen(list);
  // Codes stand three characters apart, two letters and a separator, and the last needs no
  // separator. In "EN;DE;FR" the code DE is entry 1 and gives 2; FR is still reached because 2 * 3
  // + 2 equals the length 8. Case must match.
  for (std::size_t entry = 0; entry * 3 + 2 <= length; ++entry) {
    if (list[entry * 3] == code[0] && list[entry * 3 + 1] == code[1]) {
      language = static_cast<int>(entry + 1);
      // Publishes the number under the variable that get_option falls back to for "?LNG".
      set_environment_value((std::string(runtime_prefix()) + "LNG").c_str(), std::to_string(*language).c_str());
      break;
    }
  }
  return *language;
}

int font_switches(const char** switches) {
  OptionCacheState& state = cache();
  if (!state.font_read) {
    state.font_read = true;
    // Missing positions count as off: the value "101" yields these three characters followed by 17
    // zeros. The byte after the 20 switches is not written, so it keeps its initial zero and ends
    // the string.
    std::memset(state.font, '0', kSwitchCount);
    if (const char* value = get_option("?FON")) {
      std::memcpy(state.font, value, std::min(std::strlen(value), kSwitchCount));
    }
  }
  *switches = state.font;
  return static_cast<int>(kSwitchCount);
}

bool font_switch_on(int n) {
  const char* switches = nullptr;
  const int count = font_switches(&switches);
  return n >= 0 && n < count && switches[n] == '1';
}

int style_letters(const char** letters) {
  OptionCacheState& state = cache();
  if (!state.style_read) {
    state.style_read = true;
    const char* value = get_option("?STR");
    // The fitting divides by the number of letters: an empty value counts as none.
    const char* chosen = value != nullptr && value[0] != 0 ? value : kDefaultStyleLetters;
    // Longer values are cut to 20 letters, which leaves room for the closing zero in the 21-byte
    // buffer.
    const std::size_t length = std::min(std::strlen(chosen), kSwitchCount);
    std::memcpy(state.style, chosen, length);
    state.style[length] = 0;
  }
  *letters = state.style;
  return static_cast<int>(std::strlen(state.style));
}

// The pattern is chosen once for the process, at the first call; later calls only fit it to the
// field they are given.
const char* field_date_format(const char* field_mask, std::size_t mask_length, std::size_t maximum_length,
                              std::size_t& length) {
  OptionCacheState& state = cache();
  if (!state.date_read) {
    state.date_read = true;
    const char* value = nullptr;
    // The option name has room for two digits, so only languages 1 to 99 have their own pattern:
    // language 7 reads "?D07" and 12 reads "?D12".
    if (const int language = language_number(); language > 0 && language < 100) {
      char name[] = "?D00";
      name[2] = static_cast<char>('0' + language / 10);
      name[3] = static_cast<char>('0' + language % 10);
      value = get_option(name);
    }
    // "?DTE" is consulted only when the language's own option is missing; a language value that is
    // present but unusable does not lead here.
    if (value == nullptr) value = get_option("?DTE");
    if (value != nullptr && value[0] == '1') {
      // The value "1" asks for the locale's date mask, and a result of 0 selects the built-in
      // pattern instead.
      if (locale_date_mask(state.date_pattern, sizeof state.date_pattern) == 0) {
        std::memcpy(state.date_pattern, kDefaultDatePattern, sizeof kDefaultDatePattern);
      }
      state.date_selected = true;
    } else if (value != nullptr && std::strlen(value) == kDatePatternLength &&
               (value[0] == 'D' || value[0] == 'M' || value[0] == 'Y')) {
      // A literal pattern must have exactly 10 characters and begin with D, M or Y; the extra byte
      // copied is its closing zero.
      std::memcpy(state.date_pattern, value, kDatePatternLength + 1);
      state.date_selected = true;
    }
  }
  if (!state.date_selected) {
    length = mask_length;
    return field_mask;
  }
  // The length follows the field, not the pattern. With a maximum of 8, "YYYY-MM-DD" is handed out
  // from its third character as "YY-MM-DD", while "DD.MM.YYYY" starts at its beginning and its
  // first 8 characters read "DD.MM.YY".
  length = maximum_length;
  if (maximum_length < kDatePatternLength && state.date_pattern[0] == 'Y') return state.date_pattern + 2;
  return state.date_pattern;
}

}  // namespace wdx
