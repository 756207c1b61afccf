/*
 * Parses style-sheet text into a fixed table of byte records and finds a class's record by name
 * and state. parse_style_sheet cuts the text to its readable part, then for each "." reads a
 * selector up to "{" and lets parse_declarations fill a rule until "}". Each declaration goes
 * through a key table to a setter that writes into the rule's bytes. Both steps take their words
 * from style_token, which hands back the position of the stop character without consuming it.
 * find_style_rule searches the finished table from the front, so the first of two equal selectors
 * answers.
 */
#include "runtime/window/style_sheet.h"

#include <algorithm>
#include <cstring>

namespace wdx {

namespace {

namespace sr = style_rule;
namespace sc = style_colour;

// The palette colours by name, in palette order.
constexpr std::string_view kPaletteNames[] = {"black", "navy",     "green",  "teal", "maroon", "purple",
                                              "olive", "darkgray", "gray",   "blue", "lime",   "cyan",
                                              "red",   "fuchsia",  "yellow", "white"};
// A name's place in this list is the palette index written into a colour, so names may not be
// moved or left out.
static_assert(std::size(kPaletteNames) == 16);

// The leading decimal digits of a value, no larger than most.
std::uint32_t leading_number(std::string_view value, std::uint32_t most) {
  std::uint32_t number = 0;
  for (const char c : value) {
    if (c < '0' || c > '9') break;
    // The cap at each digit prevents overflow and gives the upper limit: with most at 255, "300"
    // goes 3, 30, 255. "12px" gives 12, and a value without leading digits gives 0.
    number = std::min<std::uint32_t>(most, number * 10 + static_cast<std::uint32_t>(c - '0'));
  }
  return number;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void set_font_size(StyleRule& rule, std::string_view value) {
  // A value without leading digits stores 0, which means that the rule has no font.
  sr::FontSize::put(rule.data(), static_cast<std::uint16_t>(leading_number(value, sr::kLargestFontSize)));
}

void set_underline(StyleRule& rule, std::string_view value) {
  if (value == "underline") {
    // The bit is added to the flags, so bold set earlier survives. Any other value changes
    // nothing, and an underline copied from the base class stays.
    sr::Flags::put(rule.data(), static_cast<std::uint16_t>(sr::Flags::get(rule.data()) | sr::kUnderline));
  }
}

void set_bold(StyleRule& rule, std::string_view value) {
  if (value == "bold") sr::Flags::put(rule.data(), static_cast<std::uint16_t>(sr::Flags::get(rule.data()) | sr::kBold));
}

void set_face(StyleRule& rule, std::string_view value) {
  // One byte stays for the zero end, so a 32-character name is cut to 31.
  std::uint8_t* face = sr::Face::at(rule.data());
  // The whole field is cleared first, because a pseudo-class may have copied a longer name whose
  // tail would remain behind a shorter one.
  std::memset(face, 0, sr::Face::size);
  std::memcpy(face, value.data(), std::min(value.size(), sr::kFaceMax));
}

void set_cursor(StyleRule& rule, std::string_view value) {
  if (value == "pointer") sr::Cursor::put(rule.data(), sr::kHandCursor);
}

void set_colour(std::uint8_t* colour, std::string_view value) {
  std::uint8_t parsed[sc::kSize];
  // Parsing goes to a local buffer so that a bad "#" value cannot damage the rule. An unknown name
  // does replace the colour, since it parses as palette entry 0.
  parse_style_colour(value, parsed);
  // A value that is no colour leaves what the rule had (from the class a pseudo-class copies).
  if (sc::Kind::get(parsed) != sc::kNone) std::memcpy(colour, parsed, sc::kSize);
}

void set_text_colour(StyleRule& rule, std::string_view value) { set_colour(sr::TextColour::at(rule.data()), value); }
void set_background_colour(StyleRule& rule, std::string_view value) {
  set_colour(sr::BackgroundColour::at(rule.data()), value);
}
void set_border_colour(StyleRule& rule, std::string_view value) {
  set_colour(sr::BorderColour::at(rule.data()), value);
}

void set_border_style(StyleRule& rule, std::string_view value) {
  // A radius makes the border round, and "solid" must not undo that, so the two keys give the same
  // result in either order.
  if (value == "solid" && sr::BorderStyle::get(rule.data()) != sr::kRoundBorder) {
    sr::BorderStyle::put(rule.data(), sr::kSolidBorder);
  }
}

void set_border_radius(StyleRule& rule, std::string_view value) {
  // The key alone makes the border round, even when its number is 0.
  sr::BorderStyle::put(rule.data(), sr::kRoundBorder);
  sr::BorderRadius::put(rule.data(), static_cast<std::uint8_t>(leading_number(value, 255)));
}

struct Declaration {
  std::string_view key;  // compared exactly: case matters
  void (*apply)(StyleRule&, std::string_view);
};

constexpr Declaration kDeclarations[] = {
    {"font-size", set_font_size},
    {"text-decoration", set_underline},
    {"font-family", set_face},
    {"font-weight", set_bold},
    {"cursor", set_cursor},
    {"color", set_text_colour},
    {"background-color", set_background_colour},
    {"border-color", set_border_colour},
    {"border-style", set_border_style},
    {"border-radius", set_border_radius},
};

void apply_declaration(StyleRule& rule, std::string_view key, std::string_view value) {
  // A key that is not in the table is ignored, and the rest of the rule is still read.
  for (const Declaration& declaration : kDeclarations) {
    if (declaration.key == key) {
      declaration.apply(rule, value);
      return;
    }
  }
}

// The declarations from behind the "{" to the "}" that ends the rule; answers the position
// behind that "}" (or the text's end).
std::size_t parse_declarations(std::string_view text, std::size_t position, StyleRule& rule) {
  StyleToken key;
  StyleToken value;
  while (position < text.size()) {
    // In "color:red;cursor:pointer}" the first key stops at the ":" in position 5, its value at
    // the ";" in 9, and the next key starts at 10. Comments have no syntax of their own: their
    // characters join the key or value they stand in.
    position = style_token(text, position, ":;}", key);
    if (position >= text.size()) break;
    // A key that meets "}" or ";" before a ":" has no value and is dropped.
    if (text[position] == '}') return position + 1;
    if (text[position] == ';') {
      ++position;
      continue;
    }
    // The ":" is not a stop here, so a value may contain colons.
    position = style_token(text, position + 1, ";}", value);
    // A key or value too long for a token is none the parser knows.
    if (!key.cut && !value.cut) apply_declaration(rule, key.view(), value.view());
    // A value that runs to the end of the text has already been applied at this point.
    if (position >= text.size()) break;
    if (text[position] == '}') return position + 1;
    ++position;
  }
  return text.size();
}

std::string_view selector_view(const StyleSelector& selector) {
  // Without a zero byte the view covers the whole array, which is how check_style_table notices a
  // missing end.
  return {selector.data(),
          static_cast<std::size_t>(std::find(selector.begin(), selector.end(), '\0') - selector.begin())};
}

int find_selector(const StyleTable& table, std::string_view name, std::string_view suffix) {
  for (std::size_t i = 0; i < table.count; ++i) {
    const std::string_view selector = selector_view(table.selectors[i]);
    // Name and suffix are compared piece by piece, so no joined string has to be built: "btn" and
    // ":hover" match "btn:hover".
    if (selector.size() == name.size() + suffix.size() && selector.substr(0, name.size()) == name &&
        selector.substr(name.size()) == suffix) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The text the parser reads: up to its first zero byte, and of a text too long for the buffer
// only the rules that end within it.
std::string_view readable_text(std::string_view text) {
  text = text.substr(0, std::min(text.find('\0'), text.size()));
  if (text.size() <= kStyleTextMax) return text;
  // Cutting behind the last "}" within the limit keeps a half-read rule out of the table. Without
  // any "}" nothing is read.
  const std::size_t last_end = text.substr(0, kStyleTextMax).rfind('}');
  return last_end == std::string_view::npos ? std::string_view{} : text.substr(0, last_end + 1);
}

}  // namespace

std::size_t style_token(std::string_view text, std::size_t position, std::string_view stops, StyleToken& out) {
  out.length = 0;
  out.cut = false;
  for (; position < text.size(); ++position) {
    const char c = text[position];
    if (stops.find(c) != std::string_view::npos) return position;
    // Blanks are dropped inside a token too, so "12 px" reads as "12px".
    if (static_cast<unsigned char>(c) <= ' ') continue;
    if (out.length == StyleToken::kMax) {
      // The scan goes on after the token is full, so the returned position is still that of the
      // stop character.
      out.cut = true;
      continue;
    }
    out.text[out.length++] = c;
  }
  return text.size();
}

int parse_style_colour(std::string_view value, std::uint8_t* out) {
  std::memset(out, 0, sc::kSize);
  if (!value.empty() && value[0] == '#') {
    std::uint8_t bytes[3];
    for (std::size_t i = 0; i < 3; ++i) {
      // Digit pairs start at 1, 3 and 5. "#1a2b3c" begins with 1 * 16 + 10 = 26; "#fff" lacks the
      // second digit of its second pair and ends with kind 0. Characters behind the sixth digit
      // are ignored.
      const int high = 1 + 2 * i < value.size() ? hex_digit(value[1 + 2 * i]) : -1;
      const int low = 2 + 2 * i < value.size() ? hex_digit(value[2 + 2 * i]) : -1;
      if (high < 0 || low < 0) return 0;
      bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
    }
    sc::Kind::put(out, sc::kRgb);
    sc::Values::put(out, bytes);
    return 0;
  }
  sc::Kind::put(out, sc::kPalette);
  // "teal" gives 3. For an unknown name the index stays at the 0 written by the clearing above.
  const auto* name = std::find(std::begin(kPaletteNames), std::end(kPaletteNames), value);
  if (name != std::end(kPaletteNames)) {
    sc::Values::at(out)[0] = static_cast<std::uint8_t>(name - std::begin(kPaletteNames));
  }
  return 0;
}

void parse_style_sheet(std::string_view text, StyleTable& table) {
  table = StyleTable{};
  text = readable_text(text);
  StyleToken selector;
  std::size_t position = 0;
  while (table.count < kStyleRulesMax) {
    // Text in front of the next "." is skipped, whatever it holds.
    position = text.find('.', position);
    if (position == std::string_view::npos) break;
    position = style_token(text, position + 1, "{", selector);
    if (position >= text.size()) break;
    StyleRule rule{};
    // This view points into the selector token, which must stay unchanged until the name is copied
    // into the table; parse_declarations uses tokens of its own.
    const std::string_view name = selector.view();
    // An empty selector would end the table; one too long for its entry could never be asked for.
    const bool kept = !selector.cut && !name.empty() && name.size() < kStyleSelectorSize;
    const std::size_t colon = name.find(':');
    if (kept && colon != std::string_view::npos) {
      const int base = find_selector(table, name.substr(0, colon), {});
      // A pseudo-class starts as a copy of its class: after ".b{color:red}",
      // ".b:hover{font-weight:bold}" is red and bold. The class must come earlier in the text, as
      // later rules are not in the table yet.
      if (base >= 0) rule = table.rules[static_cast<std::size_t>(base)];
    }
    // A rule that will be dropped is parsed as well, to get behind its "}"; otherwise a "." in one
    // of its values would be taken for a selector.
    position = parse_declarations(text, position + 1, rule);
    if (!kept) continue;
    // The zero end is already there: the table was emptied, and the name is shorter than its
    // entry.
    std::memcpy(table.selectors[table.count].data(), name.data(), name.size());
    table.rules[table.count] = rule;
    ++table.count;
  }
}

int find_style_rule(const StyleTable& table, std::string_view name, int flags) {
  const std::string_view suffix = (flags & kStyleDisabled) != 0 ? ":disabled"
                                  : (flags & kStyleActive) != 0 ? ":active"
                                  : (flags & kStyleHover) != 0  ? ":hover"
                                                                : "";
  const int found = find_selector(table, name, suffix);
  if (found >= 0 || suffix.empty()) return found;
  // Flags 32 alone give -1 when ":disabled" is missing, while 34 (disabled and hover) falls back
  // to the bare class. ":hover" itself is not tried in that case.
  if ((flags & (kStyleActive | kStyleHover | kStyleBackground)) == 0 || (flags & kStyleNoFallback) != 0) return -1;
  return find_selector(table, name, {});
}

const char* check_style_table(const StyleTable& table) {
  if (table.count > kStyleRulesMax) return "more rules than the table holds";
  for (std::size_t i = 0; i < kStyleTableEntries; ++i) {
    const StyleSelector& selector = table.selectors[i];
    const std::string_view name = selector_view(selector);
    if (i < table.count) {
      if (name.empty()) return "empty selector before the table's end";
      if (name.size() == selector.size()) return "selector without its zero end";
      if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; })) {
        return "blank in a selector";
      }
      // Tables are compared byte for byte by their operator==, so leftovers behind the name would
      // make equal selectors differ.
      if (std::any_of(selector.begin() + static_cast<std::ptrdiff_t>(name.size()), selector.end(),
                      [](char c) { return c != '\0'; })) {
        return "bytes behind a selector's end";
      }
      const std::uint8_t* face = sr::Face::at(table.rules[i].data());
      if (face[sr::kFaceMax] != 0) return "face name without its zero end";
      if (sr::FontSize::get(table.rules[i].data()) > sr::kLargestFontSize) return "font size beyond the descriptor";
    } else if (!name.empty() || table.rules[i] != StyleRule{}) {
      // This branch also covers the last entry, which the limit on the count keeps free.
      return "entry behind the table's end";
    }
  }
  return nullptr;
}

}  // namespace wdx
