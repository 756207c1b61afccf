// The user's locale formats: how the locale's texts become a date mask and a sign position
// (both builds), and on Windows that they are read from the user's own locale.
#include "runtime/os/locale_formats.h"

#include <gtest/gtest.h>

#include <string>

#include "runtime/os/locale_format_rules.h"

#ifdef _WIN32
#include <windows.h>

#include "tests/support/test_support.h"
#endif

namespace wdx {
namespace {

std::string mask_of(const char* format, std::size_t size = 64) {
  std::string mask(size, '\x7f');
  date_mask_from_format(format, mask.data(), size);
  return mask.c_str();
}

struct MaskCase {
  const char* format;
  const char* mask;
};

TEST(LocaleFormats, ShortDateFormatsBecomeMasks) {
  const MaskCase cases[] = {
      {"d/M/yy", "DD/MM/YYYY"},
      {"dd.MM.yyyy", "DD.MM.YYYY"},
      {"yyyy-MM-dd", "YYYY-MM-DD"},
      {"M/d/yyyy", "MM/DD/YYYY"},
      {"dddd, MMMM d", "DD, MM DD"},  // long runs still give two letters
      {"ddMM", "DDMM"},
      {"yyyyy", "YYYY"},
      {"", ""},
      {"Dd/M", "D/MM"},  // a written 'D' swallows the run after it
  };
  for (const MaskCase& c : cases) EXPECT_EQ(mask_of(c.format), c.mask) << c.format;
}

TEST(LocaleFormats, DateMaskIsCutToItsRoomAndTheFormatToTwentyCharacters) {
  EXPECT_EQ(mask_of("dd/MM/yyyy", 6), "DD/MM");
  EXPECT_EQ(mask_of("dd/MM/yyyy", 1), "");
  // Twenty characters are read, the twenty-first is not.
  EXPECT_EQ(mask_of("abcefghijklnopqrstuvd"), "abcefghijklnopqrstuv");
  EXPECT_EQ(mask_of("abcefghijklnopqrstud"), "abcefghijklnopqrstuDD");
}

TEST(LocaleFormats, NegativeNumberFormatsGiveTheSignPosition) {
  const struct {
    char first;
    int position;
  } cases[] = {{'0', 0}, {'1', 1}, {'2', 1}, {'3', 2}, {'4', 2}, {'5', 0}, {0, 0}, {'x', 0}};
  for (const auto& c : cases) EXPECT_EQ(sign_position_from_negative_format(c.first), c.position) << c.first;
}

#ifdef _WIN32
std::string user_locale_text(LCTYPE item) {
  char text[256] = {};
  return GetLocaleInfoA(LOCALE_USER_DEFAULT, item, text, sizeof text) > 0 ? text : "";
}

// What the runtime reads, against the locale of the same user read directly.
int check_against_user_locale() {
  char mask[32] = {};
  if (locale_date_mask(mask, sizeof mask) != 1) return 10;
  char expected[32] = {};
  date_mask_from_format(user_locale_text(LOCALE_SSHORTDATE).c_str(), expected, sizeof expected);
  if (std::string(mask) != expected || expected[0] == 0) return 11;
  char decimal = '?', thousands = '?';
  int sign = -1;
  if (locale_number_format(decimal, thousands, sign) != 1) return 12;
  if (decimal != user_locale_text(LOCALE_SDECIMAL)[0]) return 13;
  if (thousands != user_locale_text(LOCALE_STHOUSAND)[0]) return 14;
  if (sign != sign_position_from_negative_format(user_locale_text(LOCALE_INEGNUMBER)[0])) return 15;
  std::printf("locale %s decimal %c thousands %c sign %d\n", mask, decimal, thousands, sign);
  return 0;
}

WDX_CHILD_SCENARIO(user_locale) { return check_against_user_locale(); }

TEST(LocaleFormatsWindows, AreReadFromTheUsersLocale) { EXPECT_EQ(check_against_user_locale(), 0); }

TEST(LocaleFormatsWindows, FollowAnotherUsersLocale) {
  // Wine takes the user's locale from the environment.
  for (const char* language : {"de_DE.UTF-8", "en_US.UTF-8"}) {
    test::ChildOptions options;
    options.set_environment = {{"LANG", language}, {"LC_ALL", language}};
    const test::ChildResult child = test::run_child("user_locale", options);
    EXPECT_EQ(child.exit_code, 0) << language << ": " << child.output;
  }
}
#endif

}  // namespace
}  // namespace wdx
