// The rewriting of typed text before validation checks it.
#include <gtest/gtest.h>

#include <string>

#include "runtime/converse/input_text_rules.h"
#include "runtime/text/text_services.h"

namespace wdx {
namespace {

using Rewrite = void (*)(char*, std::size_t);

// One row of the rewriting table: a function, its input, the length handed over and the whole
// string expected back.
struct Case {
  const char* what;
  Rewrite rewrite;
  std::string before;
  std::size_t length;  // the field's; the rest stays
  std::string after;
};

// The bar in most rows stands just past the length passed in. As the whole string is compared, a
// rewrite that moved or overwrote it would fail the row.
TEST(InputTextRules, TextIsRewrittenOverTheFieldsLengthOnly) {
  // With an odd amount of room the extra blank goes to the right: "abc" in ten leaves seven, three
  // before and four after.
  const Case cases[] = {
      {"left", left_justify_text, "   ab  c  |", 10, "ab  c     |"},
      {"right", right_justify_text, " ab       |", 10, "        ab|"},
      {"centre", centre_text, "ab        |", 10, "    ab    |"},
      {"centre, odd room", centre_text, "abc       |", 10, "   abc    |"},
      {"all blank stays", right_justify_text, "          |", 10, "          |"},
      {"full stays", centre_text, "abcdefghij|", 10, "abcdefghij|"},
      {"upper", upper_text, "abc\xE9\xF7xyz|q", 8, "ABC\xC9\xF7XYZ|q"},
      {"lower", lower_text, "ABC\xC9\xD7XYZ|Q", 8, "abc\xE9\xD7xyz|Q"},
      {"capitalise", capitalise_first, "  hello   x", 10, "  Hello   x"},
      {"capitalise beyond the length", capitalise_first, "   h", 3, "   h"},
  };
  for (const Case& c : cases) {
    std::string text = c.before;
    c.rewrite(text.data(), c.length);
    EXPECT_EQ(text, c.after) << c.what;
  }
}

// Leading and trailing blanks do not count, and the length bounds the search for the second
// non-blank.
TEST(InputTextRules, AnEmbeddedBlankStandsBetweenTwoNonBlanks) {
  EXPECT_TRUE(has_embedded_blank("ab cd     ", 10));
  EXPECT_FALSE(has_embedded_blank("  abcd    ", 10));
  EXPECT_FALSE(has_embedded_blank("abcd     x", 9));  // x lies beyond the field
  EXPECT_FALSE(has_embedded_blank("          ", 10));
}

}  // namespace
}  // namespace wdx
