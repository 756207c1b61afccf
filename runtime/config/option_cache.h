// Options read once and kept: the display and number options of the first open-window
// (the option table) and the options read at their first use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace wdx {

// The options read once by load_runtime_options.
struct OptionTable {
  bool loaded = false;
  std::int16_t dec = 0;            // "?DEC" bits
  bool sign_position = false;      // "?SGN": a sign takes a position of the data
  std::int16_t ibm = 0;            // "?IBM" code-page flags
  std::int16_t century = -2;       // "?CEN"; -2 none
  bool oic = false, hid = false, gri = false, igi = false, tbf = false;
  std::int16_t euro = 0;           // "?EUR" byte 128..255, 0 none
  std::int16_t noj = 0;            // "?NOJ", static build only
  std::int16_t cco = 0;            // "?CCO" focus colour
  bool num = false;                // "?NUM" locale numbers
  bool visual_styles = false;      // "?VST" and the styles could be switched on
  std::int16_t cus = 0;            // "?CUS"
  char decimal = '.';
  char thousands = ',';
  int locale_sign_position = 0;    // from the locale with "?NUM"
  bool operator==(const OptionTable&) const = default;
};

inline constexpr std::size_t kOptionSwitchCount = 20;

// Every cached option: unset (or not read) until its first use.
struct OptionCacheState {
  OptionTable table;
  std::optional<std::int16_t> tmo, pfk, own;
  std::optional<char> case_letter;
  std::optional<int> language;
  std::optional<bool> double_bytes;  // "?DBY"
  std::optional<bool> u3d;           // "?U3D" begins with "1"
  std::optional<bool> ebc_letters;   // "?EBC" is '1': program-data signs as letters
  std::optional<std::int16_t> end_mode;  // "?END" 0..7
  std::optional<std::int16_t> ocw, och;
  bool date_read = false;
  bool date_selected = false;  // false: the field's own mask, for good
  char date_pattern[24] = {};
  bool font_read = false;
  char font[kOptionSwitchCount + 1] = {};
  bool style_read = false;
  char style[kOptionSwitchCount + 1] = {};
  bool operator==(const OptionCacheState&) const = default;
};

const OptionTable& option_table();
// Reads the option table once; later calls do nothing.
void load_runtime_options();

// The set-configuration call resets the options that may come from its text.
void reset_configuration_dependent_options();

char decimal_char();
char thousands_char();
int sign_uses_data_position();
int input_error_beeps();
int dec_switch_16();
int dec_switch_32();
std::int16_t charset_mode();
int option_oic();
int option_hid();
int option_gri();
int option_igi();
int option_tbf();
int visual_styles_on();
std::int16_t option_noj();
std::int16_t option_cco();
std::int16_t option_cus();
std::int16_t option_euro();
std::int16_t option_century();

// Read at their first use.
std::int16_t option_tmo();   // minutes; read only in the static build
std::int16_t option_pfk();
std::int16_t option_own();
bool option_double_bytes();  // "?DBY" is "1"
bool option_u3d();           // "?U3D" begins with "1"
bool option_ebc_letters();   // "?EBC" begins with '1'
std::int16_t option_end();   // "?END": one digit 0 to 7; missing or anything else 0
std::int16_t option_ocw();   // "?OCW" digits, 0 when unset: the precision of the cell width's scaling
std::int16_t option_och();   // "?OCH" likewise for the height
char option_case_letter();   // "?CAS", first character lower-cased, 0 when unset
int language_number();
// "?FON": hands out the 20 font switch characters, answers 20.
int font_switches(const char** switches);
// Character n (from 0) of the ?FON switches is "1".
bool font_switch_on(int n);
// "?STR": hands out the sample letters, answers their number.
int style_letters(const char** letters);

// The date pattern of a field: with a pattern selected by "?Dnn" or "?DTE" answers it (from
// its third character for fields shorter than 10 that take a pattern beginning with 'Y'),
// its length being the field's maximum length; otherwise the field's own mask.
const char* field_date_format(const char* field_mask, std::size_t mask_length, std::size_t maximum_length,
                              std::size_t& length);

// A value's decimal digits as a number, other characters ignored.
std::int16_t option_number(const char* value);

}  // namespace wdx
