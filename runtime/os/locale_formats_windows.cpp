#include <windows.h>

#include "runtime/os/locale_format_rules.h"
#include "runtime/os/locale_formats.h"

namespace wdx {

int locale_date_mask(char* mask, std::size_t size) {
  // Room for any format the locale may hold: a longer one would not be read at all.
  char format[256] = {};
  if (size < 2 || GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, format, sizeof format) == 0) return 0;
  date_mask_from_format(format, mask, size);
  return 1;
}

int locale_number_format(char& decimal, char& thousands, int& sign_position) {
  char text[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text) > 0) decimal = text[0];
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, sizeof text) > 0) thousands = text[0];
  sign_position = 0;
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_INEGNUMBER, text, sizeof text) > 0) {
    sign_position = sign_position_from_negative_format(text[0]);
  }
  return 1;
}

}  // namespace wdx
