#include "runtime/os/locale_formats.h"

#include <windows.h>

namespace wdx {

int locale_date_mask(char* mask, std::size_t size) {
  char format[21] = {};
  if (size < 2 || GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, format, sizeof format) == 0) return 0;
  // A run of one letter becomes its mask letters once; a letter that follows its own
  // mask letter belongs to the run already written.
  std::size_t out = 0;
  auto put = [&](const char* text) {
    for (; *text && out + 1 < size; ++text) mask[out++] = *text;
  };
  char last = 0;
  for (const char* c = format; *c; ++c) {
    if (*c == 'd') {
      if (last != 'D') put("DD");
      last = 'D';
    } else if (*c == 'M') {
      if (last != 'M') put("MM");
      last = 'M';
    } else if (*c == 'y') {
      if (last != 'Y') put("YYYY");
      last = 'Y';
    } else {
      const char single[] = {*c, 0};
      put(single);
      last = *c;
    }
  }
  mask[out] = 0;
  return 1;
}

int locale_number_format(char& decimal, char& thousands, int& sign_position) {
  char text[8] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, text, sizeof text) > 0) decimal = text[0];
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, text, sizeof text) > 0) thousands = text[0];
  sign_position = 0;
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_INEGNUMBER, text, sizeof text) > 0) {
    if (text[0] == '1' || text[0] == '2') sign_position = 1;
    else if (text[0] == '3' || text[0] == '4') sign_position = 2;
  }
  return 1;
}

}  // namespace wdx
