// The style-sheet parser and its rule table: what each declaration leaves in a rule, how a
// pseudo-class starts from its class, the look-ups by flags, and the bounds of the table, the
// selectors, the face name and the text.
#include "runtime/window/style_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace wdx {
namespace {

namespace sr = style_rule;

// Parses style-sheet texts into a StyleTable and compares the rules, the selectors and the answers
// of the look-ups. Nearly all tests go through this helper, which also runs check_style_table, so
// each parse proves the table's invariants besides what its test looks at. The check is an EXPECT
// because an ASSERT cannot be used in a function that returns a value. Rules are packed bytes read
// through the style_rule accessors; facts() unpacks one into a RuleFacts that can be compared and
// printed whole.
StyleTable parsed(const std::string& text) {
  StyleTable table;
  parse_style_sheet(text, table);
  EXPECT_EQ(check_style_table(table), nullptr) << text;
  return table;
}

std::string selector(const StyleTable& table, std::size_t i) { return table.selectors[i].data(); }
// Reads up to the zero byte, so the face field must have its zero end; check_style_table reports a
// rule without one.
std::string face(const StyleRule& rule) { return reinterpret_cast<const char*>(sr::Face::at(rule.data())); }
// The first byte is the kind: 'r' is followed by three colour bytes, 't' by one number and two
// zeros. "#102030" gives r, 0x10, 0x20, 0x30 and "red" gives t, 12, 0, 0.
std::array<std::uint8_t, 4> colour(const std::uint8_t* at) { return {at[0], at[1], at[2], at[3]}; }

using Colour = std::array<std::uint8_t, 4>;
// Kind 0 means no colour was declared, which differs from an unmatched name: that one leaves 't'
// with number 0.
constexpr Colour kNoColour = {0, 0, 0, 0};

// What one rule holds, as the tests compare it.
struct RuleFacts {
  std::uint16_t size = 0;
  // A sum of bits: bold adds 1 and underline adds 8, so both together give 9.
  std::uint16_t flags = 0;
  std::string face;
  std::uint32_t cursor = 0;
  Colour text = kNoColour, background = kNoColour, border = kNoColour;
  // The style is a character code, 'l' for a solid border and 'k' once a radius is given; 0 is no
  // style.
  std::uint8_t style = 0, radius = 0;
  // Compares every field, so a declaration that also touches a field it should leave alone fails
  // its case.
  bool operator==(const RuleFacts&) const = default;
};

// googletest prints a mismatch through this operator.
std::ostream& operator<<(std::ostream& out, const RuleFacts& r) {
  auto c = [](const Colour& v) {
    return std::to_string(v[0]) + "/" + std::to_string(v[1]) + "," + std::to_string(v[2]) + "," + std::to_string(v[3]);
  };
  // The casts to int make the one-byte fields print as numbers; as std::uint8_t they would come
  // out as characters.
  return out << "size " << r.size << " flags " << r.flags << " face '" << r.face << "' cursor " << r.cursor << " text "
             << c(r.text) << " background " << c(r.background) << " border " << c(r.border) << " style " << int(r.style)
             << " radius " << int(r.radius);
}

RuleFacts facts(const StyleRule& rule) {
  RuleFacts f;
  f.size = sr::FontSize::get(rule.data());
  f.flags = sr::Flags::get(rule.data());
  f.face = face(rule);
  f.cursor = sr::Cursor::get(rule.data());
  f.text = colour(sr::TextColour::at(rule.data()));
  f.background = colour(sr::BackgroundColour::at(rule.data()));
  f.border = colour(sr::BorderColour::at(rule.data()));
  f.style = sr::BorderStyle::get(rule.data());
  f.radius = sr::BorderRadius::get(rule.data());
  return f;
}

struct DeclarationCase {
  const char* body;
  RuleFacts expected;
};

// Starts from an empty rule and lets the case set only what it expects to change. The lambdas
// capture nothing, which is what lets them convert to this plain function pointer.
RuleFacts with(void (*set)(RuleFacts&)) {
  RuleFacts f;
  set(f);
  return f;
}

// Shows the declaration itself as the parameter in test output, in place of a dump of the struct's
// bytes.
void PrintTo(const DeclarationCase& c, std::ostream* out) { *out << c.body; }

class Declarations : public ::testing::TestWithParam<DeclarationCase> {};

TEST_P(Declarations, LeaveTheirValueInTheRule) {
  const DeclarationCase& c = GetParam();
  const StyleTable table = parsed(std::string(".x {") + c.body + "}");
  ASSERT_EQ(table.count, 1u) << c.body;
  EXPECT_EQ(facts(table.rules[0]), c.expected) << c.body;
}

// Numbers are cut to their field, 32767 for a font size and 255 for a radius. A hex colour needs
// exactly six digits; with 3, 5 or a wrong digit the field stays empty. Blanks inside a value are
// dropped before it is read, so "1 2" is 12. A radius sets the style to 'k' in either order, and a
// solid style declared after it does not turn it back to 'l'. Pieces without a usable key and
// value are passed over, and the declarations after them still count.
INSTANTIATE_TEST_SUITE_P(
    EachKey, Declarations,
    ::testing::Values(
        DeclarationCase{"font-size: 12", with([](RuleFacts& f) { f.size = 12; })},
        DeclarationCase{"font-size:14px", with([](RuleFacts& f) { f.size = 14; })},
        DeclarationCase{"font-size: 1 2", with([](RuleFacts& f) { f.size = 12; })},  // blanks are dropped
        DeclarationCase{"font-size: 99999999999", with([](RuleFacts& f) { f.size = 32767; })},
        DeclarationCase{"font-size: big", RuleFacts{}},
        DeclarationCase{"font-weight: bold", with([](RuleFacts& f) { f.flags = 1; })},
        DeclarationCase{"font-weight: normal", RuleFacts{}},
        DeclarationCase{"text-decoration: underline", with([](RuleFacts& f) { f.flags = 8; })},
        DeclarationCase{"font-weight:bold;text-decoration:underline", with([](RuleFacts& f) { f.flags = 9; })},
        DeclarationCase{"font-family: Times New Roman", with([](RuleFacts& f) { f.face = "TimesNewRoman"; })},
        // 32 characters: one byte of the 32 stays for the zero end.
        DeclarationCase{"font-family: ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef",
                        with([](RuleFacts& f) { f.face = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcde"; })},
        DeclarationCase{"cursor: pointer", with([](RuleFacts& f) { f.cursor = 32649; })},
        DeclarationCase{"cursor: wait", RuleFacts{}}, DeclarationCase{"color: #102030", with([](RuleFacts& f) {
                                                                        f.text = {'r', 0x10, 0x20, 0x30};
                                                                      })},
        DeclarationCase{"color: #aBcDeF", with([](RuleFacts& f) {
                          f.text = {'r', 0xAB, 0xCD, 0xEF};
                        })},
        DeclarationCase{"color: #abc", RuleFacts{}}, DeclarationCase{"color: #12345", RuleFacts{}},
        DeclarationCase{"color: #12345g", RuleFacts{}}, DeclarationCase{"color: #", RuleFacts{}},
        DeclarationCase{"color: red", with([](RuleFacts& f) {
                          f.text = {'t', 12, 0, 0};
                        })},
        DeclarationCase{"color: white", with([](RuleFacts& f) {
                          f.text = {'t', 15, 0, 0};
                        })},
        DeclarationCase{"color: Red", with([](RuleFacts& f) {
                          // Names are compared with their case, so "Red" is not "red": the kind is
                          // still 't', but the number is 0 and not 12.
                          f.text = {'t', 0, 0, 0};
                        })},
        DeclarationCase{"color: dark gray", with([](RuleFacts& f) {
                          // The blank is dropped first, so the name looked up is "darkgray".
                          f.text = {'t', 7, 0, 0};
                        })},
        DeclarationCase{"Color: red", RuleFacts{}},  // keys are compared exactly
        DeclarationCase{"background-color: navy", with([](RuleFacts& f) {
                          f.background = {'t', 1, 0, 0};
                        })},
        DeclarationCase{"border-color: #ffff00", with([](RuleFacts& f) {
                          f.border = {'r', 0xFF, 0xFF, 0};
                        })},
        DeclarationCase{"border-style: solid", with([](RuleFacts& f) { f.style = 'l'; })},
        DeclarationCase{"border-style: dotted", RuleFacts{}},
        DeclarationCase{"border-radius: 6", with([](RuleFacts& f) { f.style = 'k', f.radius = 6; })},
        DeclarationCase{"border-radius: 6; border-style: solid",
                        with([](RuleFacts& f) { f.style = 'k', f.radius = 6; })},
        DeclarationCase{"border-style: solid; border-radius: 4000",
                        with([](RuleFacts& f) { f.style = 'k', f.radius = 255; })},
        DeclarationCase{";; : ; font-size ; size: 3; font-size: 5;", with([](RuleFacts& f) { f.size = 5; })}));

TEST(StyleSheet, AHoverRuleStartsWithItsClassAndOverridesOnlyWhatItDeclares) {
  const StyleTable table =
      parsed(".b { font-weight: bold; color: red; cursor: pointer }\n.b:hover { color: #0000ff }\n");
  ASSERT_EQ(table.count, 2u);
  EXPECT_EQ(selector(table, 1), "b:hover");
  // Built from the class's own facts, so the bold flag and the cursor must have been copied into
  // the hover rule, with only the text colour replaced.
  RuleFacts expected = facts(table.rules[0]);
  expected.text = {'r', 0, 0, 0xFF};
  EXPECT_EQ(facts(table.rules[1]), expected);
  EXPECT_EQ(facts(table.rules[0]).text, (Colour{'t', 12, 0, 0})) << "the class itself is left as it was";
}

// The copy is made when the pseudo-class is read, so a class that comes later gives it nothing.
// The size of 9 in .b must reach neither the earlier .b:hover nor .c:hover, which has no class of
// its own.
TEST(StyleSheet, APseudoClassBeforeItsClassOrOfAnotherClassStartsEmpty) {
  const StyleTable table = parsed(".b:hover { color: red } .b { font-size: 9 } .c:hover { cursor: pointer }");
  ASSERT_EQ(table.count, 3u);
  EXPECT_EQ(facts(table.rules[0]).size, 0);
  EXPECT_EQ(facts(table.rules[2]).size, 0);
}

TEST(StyleSheet, SelectorsLoseTheirBlanksAndNeedTheirBraces) {
  const StyleTable table = parsed("  . my class { font-size: 3 }\n. { font-size: 4 }\n.next{font-size:5}.open-end");
  ASSERT_EQ(table.count, 2u) << "an empty selector is left out, and so is one that never opens its rule";
  EXPECT_EQ(selector(table, 0), "myclass");
  EXPECT_EQ(selector(table, 1), "next");
  EXPECT_EQ(facts(table.rules[1]).size, 5);
}

// The text stops before both the semicolon and the closing brace, and the last declaration still
// counts.
TEST(StyleSheet, ARuleOpenAtTheEndKeepsWhatItDeclared) {
  const StyleTable table = parsed(".a { color: red; font-size: 1");
  ASSERT_EQ(table.count, 1u);
  EXPECT_EQ(facts(table.rules[0]).text, (Colour{'t', 12, 0, 0}));
  EXPECT_EQ(facts(table.rules[0]).size, 1);
}

TEST(StyleSheet, SelectorsAreBoundedByTheirEntry) {
  // One byte of the entry is kept for the zero end, so the longest selector is one shorter than
  // the entry.
  const std::string longest(kStyleSelectorSize - 1, 'k');
  const std::string too_long(kStyleSelectorSize, 'l');
  const std::string far_too_long(1000, 'm');
  const StyleTable table = parsed("." + longest + "{font-size:1}." + too_long + "{font-size:2}." + far_too_long +
                                  "{font-size:3}.after{font-size:4}");
  // The rules with too long selectors are skipped along with their bodies, and reading goes on at
  // the next selector.
  ASSERT_EQ(table.count, 2u);
  EXPECT_EQ(selector(table, 0), longest);
  EXPECT_EQ(selector(table, 1), "after");
  EXPECT_EQ(find_style_rule(table, too_long, 0), -1);
  // Looks for the name cut to the longest length, to show that no shortened selector was stored in
  // its place.
  EXPECT_EQ(find_style_rule(table, too_long.substr(0, longest.size()), 0), -1);
}

TEST(StyleSheet, AtMost199RulesAreKept) {
  std::string text;
  // The names count from 0, so r198 is the 199th rule and sits at index 198, while r199 is the
  // first one left out.
  for (int i = 0; i < 250; ++i) text += ".r" + std::to_string(i) + " { font-size: " + std::to_string(i + 1) + " }\n";
  const StyleTable table = parsed(text);
  ASSERT_EQ(table.count, kStyleRulesMax);
  EXPECT_EQ(selector(table, 198), "r198");
  EXPECT_EQ(find_style_rule(table, "r198", 0), 198);
  EXPECT_EQ(find_style_rule(table, "r199", 0), -1);
  EXPECT_TRUE(table.selectors[kStyleTableEntries - 1][0] == 0) << "the last entry stays empty as the end";
}

TEST(StyleSheet, OfALongerTextThanTheBufferOnlyTheRulesEndingWithinItAreRead) {
  const std::string first = ".first { font-size: 1 }";
  const std::string last = ".last { font-size: 2 }";
  // The padding between the two rules makes the closing brace of the last one the final byte that
  // fits.
  std::string exact = first + std::string(kStyleTextMax - first.size() - last.size(), ' ') + last;
  ASSERT_EQ(exact.size(), kStyleTextMax);
  EXPECT_EQ(parsed(exact + ".more{font-size:3}").count, 2u) << "a rule that ends on the last byte is read";
  // Leaves 5 bytes for the last rule, just ".last", so its opening brace already lies beyond the
  // bound.
  std::string across = first + std::string(kStyleTextMax - first.size() - 5, ' ') + last;
  const StyleTable table = parsed(across);
  ASSERT_EQ(table.count, 1u) << "the rule the end cuts is not read half";
  EXPECT_EQ(selector(table, 0), "first");
  EXPECT_EQ(parsed(std::string(kStyleTextMax + 10, '.')).count, 0u);
}

TEST(StyleSheet, TheTextEndsAtItsFirstZeroByte) {
  // The zero is appended as a single character because a string literal would end at it; the
  // parser is given the full length and has to stop there by itself.
  const std::string text = std::string(".a{font-size:1}") + '\0' + ".b{font-size:2}";
  const StyleTable table = parsed(text);
  ASSERT_EQ(table.count, 1u);
  EXPECT_EQ(find_style_rule(table, "b", 0), -1);
}

TEST(StyleSheet, EveryByteValueIsReadWithoutHarm) {
  std::string text;
  for (int round = 0; round < 3; ++round) {
    // Starts at 1 because a zero byte would end the text. Values from 128 up are negative where
    // char is signed, so an index or a character test made from them must cope with that.
    for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  }
  parsed(text);
  // No result is compared here; the table check inside parsed() is what has to pass.
  parsed(std::string(".\xff\x80{color:\x01#\xfe;font-family:\x7f\x80\x81}"));
}

struct LookupCase {
  const char* name;
  int flags;
  // Index of the rule in the table, or -1 when none answers.
  int expected;
};

void PrintTo(const LookupCase& c, std::ostream* out) { *out << '"' << c.name << "\" flags " << c.flags; }

class StyleLookups : public ::testing::TestWithParam<LookupCase> {};

// 0 x, 1 x:hover, 2 x:active, 3 dis:disabled, 4 plain, 5 x (a second x: never answers)
TEST_P(StyleLookups, AnswerTheRuleOfTheFlags) {
  const StyleTable table = parsed(".x{} .x:hover{} .x:active{} .dis:disabled{} .plain{} .x{font-size:1}");
  const LookupCase& c = GetParam();
  EXPECT_EQ(find_style_rule(table, c.name, c.flags), c.expected) << c.name << " flags " << c.flags;
}

// Active wins over hover when both are set. Without a rule for the state, hover and active fall
// back to the plain class, unless kStyleNoFallback is given; disabled does not fall back, so
// "plain" answers -1. A fallback needs the plain class itself: "dis" has only its disabled rule
// and gives -1 for hover. Selectors are compared as whole strings with their case, so "x:hover"
// without flags finds rule 1 and "X" finds nothing.
INSTANTIATE_TEST_SUITE_P(
    ByFlags, StyleLookups,
    ::testing::Values(LookupCase{"x", 0, 0}, LookupCase{"x", kStyleHover, 1}, LookupCase{"x", kStyleActive, 2},
                      LookupCase{"x", kStyleActive | kStyleHover, 2}, LookupCase{"x", kStyleBackground, 0},
                      LookupCase{"x", kStyleHover | kStyleNoFallback, 1}, LookupCase{"plain", kStyleHover, 4},
                      LookupCase{"plain", kStyleActive, 4}, LookupCase{"plain", kStyleHover | kStyleNoFallback, -1},
                      LookupCase{"plain", kStyleDisabled, -1}, LookupCase{"dis", kStyleDisabled, 3},
                      LookupCase{"dis", 0, -1}, LookupCase{"dis", kStyleHover, -1}, LookupCase{"x:hover", 0, 1},
                      LookupCase{"X", 0, -1}, LookupCase{"", 0, -1}, LookupCase{"nothing", kStyleHover, -1}));

TEST(StyleSheet, ATokenEndsAtItsStopAndIsBounded) {
  StyleToken token;
  // Returns the index of the stop, not the one after it: the semicolon is at 5. The blanks are
  // left out of the token but still count in the position.
  EXPECT_EQ(style_token(" a b ;c", 0, ";}", token), 5u);
  EXPECT_EQ(token.view(), "ab");
  EXPECT_FALSE(token.cut);
  // With no stop in the text the token runs to the end, and the result is the text's length.
  EXPECT_EQ(style_token("abc", 1, ";", token), 3u);
  EXPECT_EQ(token.view(), "bc");
  const std::string longer(StyleToken::kMax + 1, 'z');
  // The token keeps only kMax characters, but the returned position is still that of the brace, so
  // a caller goes on behind the whole token and not in the middle of it.
  EXPECT_EQ(style_token(longer + "}", 0, "}", token), longer.size());
  EXPECT_TRUE(token.cut);
  EXPECT_EQ(token.length, StyleToken::kMax);
}

TEST(StyleSheet, ACheckedTableNamesWhatIsBroken) {
  // Each part starts from a freshly parsed table and breaks one thing by hand, so the message can
  // only come from that change.
  StyleTable table = parsed(".a{font-family:Arial}");
  table.selectors[0][0] = 0;
  EXPECT_STREQ(check_style_table(table), "empty selector before the table's end");
  table = parsed(".a{}");
  // Only entry 0 is in use, so a byte set in entry 5 lies behind the end, where everything has to
  // stay zero.
  table.rules[5][0] = 1;
  EXPECT_STREQ(check_style_table(table), "entry behind the table's end");
  table = parsed(".a{}");
  // Overwrites the byte kept for the zero end; the name itself may be shorter, but this last byte
  // has to be zero all the same.
  sr::Face::at(table.rules[0].data())[sr::kFaceMax] = 'x';
  EXPECT_STREQ(check_style_table(table), "face name without its zero end");
}

}  // namespace
}  // namespace wdx
