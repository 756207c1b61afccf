// The style sheet's rules: the classes a field names in its style text, written in a small
// subset of cascading-style-sheet syntax (".class[:pseudo] { key: value; ... }"). This module
// parses a text into the rule table and looks classes up in it; it knows nothing of files or
// windows (applied_styles.h loads the file and answers the drawing code).
//
// A rule is a 56-byte record whose first 34 bytes are the font descriptor of its font (height,
// flags, face); a colour in it is a kind byte and three value bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/common/byte_layout.h"
#include "runtime/model/font_item.h"

namespace wdx {

namespace style_rule {
using FontSize = LeField<std::uint16_t, 0>;  // 0: the rule has no font
using Flags = LeField<std::uint16_t, 2>;
using Face = ByteField<4, 32>;  // zero-terminated
using Cursor = LeField<std::uint32_t, 36>;
using TextColour = ByteField<40, 4>;
using BackgroundColour = ByteField<44, 4>;
using BorderColour = ByteField<48, 4>;
using BorderStyle = LeField<std::uint8_t, 52>;
using BorderRadius = LeField<std::uint8_t, 53>;
using Unused = ByteField<54, 2>;
inline constexpr std::size_t kSize = Unused::end;
static_assert(fields_are_contiguous<FontSize, Flags, Face, Cursor, TextColour, BackgroundColour, BorderColour,
                                    BorderStyle, BorderRadius, Unused>());
static_assert(kSize == 56);
// The font descriptor is the rule's front: the same height, flags and (the start of the) face.
static_assert(FontSize::offset == font_descriptor::Height::offset && Flags::offset == font_descriptor::Flags::offset &&
              Face::offset == font_descriptor::Face::offset && font_descriptor::kSize <= Face::end);

inline constexpr std::uint16_t kBold = 0x01;       // as font_descriptor::kBold
inline constexpr std::uint16_t kUnderline = 0x08;  // as font_descriptor::kUnderline
inline constexpr std::size_t kFaceMax = Face::size - 1;
inline constexpr std::uint32_t kHandCursor = 32649;
inline constexpr std::uint8_t kSolidBorder = 'l';
inline constexpr std::uint8_t kRoundBorder = 'k';
inline constexpr std::uint16_t kLargestFontSize = 32767;  // the descriptor's height is signed
}  // namespace style_rule

// A colour of a rule.
namespace style_colour {
using Kind = LeField<std::uint8_t, 0>;  // 0: no colour
using Values = ByteField<1, 3>;         // red, green, blue; or the palette index first
inline constexpr std::size_t kSize = Values::end;
static_assert(fields_are_contiguous<Kind, Values>() && kSize == 4);
inline constexpr std::uint8_t kNone = 0;
inline constexpr std::uint8_t kRgb = 'r';
inline constexpr std::uint8_t kPalette = 't';
}  // namespace style_colour

inline constexpr std::size_t kStyleTableEntries = 200;  // the last one stays empty: the table's end
inline constexpr std::size_t kStyleRulesMax = kStyleTableEntries - 1;
inline constexpr std::size_t kStyleSelectorSize = 64;  // with its zero end; longer selectors are dropped
inline constexpr std::size_t kStyleTextMax = 65534;    // a text read from a buffer of 65535 with its zero end

using StyleRule = std::array<std::uint8_t, style_rule::kSize>;
using StyleSelector = std::array<char, kStyleSelectorSize>;

// The rules in file order; a selector is the class name, optionally with ":" and a
// pseudo-class. Entries from `count` on are empty.
struct StyleTable {
  std::array<StyleSelector, kStyleTableEntries> selectors{};
  std::array<StyleRule, kStyleTableEntries> rules{};
  std::size_t count = 0;
  bool operator==(const StyleTable&) const = default;
};

// Look-up flags.
inline constexpr int kStyleActive = 1;
inline constexpr int kStyleHover = 2;
inline constexpr int kStyleBackground = 4;  // counts as a pseudo-class flag for the fall-back
inline constexpr int kStyleNoFallback = 8;
inline constexpr int kStyleClassGiven = 16;
inline constexpr int kStyleDisabled = 32;

// A token: the characters above the blank, at most kMax of them; `cut` when there were more.
struct StyleToken {
  static constexpr std::size_t kMax = 255;
  std::array<char, kMax> text{};
  std::size_t length = 0;
  bool cut = false;
  std::string_view view() const { return {text.data(), length}; }
};

// Reads a token from position up to the first of the stop characters; answers that
// character's position, or the text's size when there is none.
std::size_t style_token(std::string_view text, std::size_t position, std::string_view stops, StyleToken& out);

// A colour value into 4 bytes: "#" and six hexadecimal digits give 'r' and the three bytes
// (fewer digits: no colour, kind 0); any other text 't' and the index of the palette colour of
// that name (0 for a name not in the palette). 0.
int parse_style_colour(std::string_view value, std::uint8_t* out);

// Parses a style-sheet text into the table (emptied first). The text ends at its first zero
// byte; of a longer text than kStyleTextMax only what ends with its last "}" within them is
// read, and rules after the 199th are left out.
void parse_style_sheet(std::string_view text, StyleTable& table);

// The index of a class's rule for the look-up flags, or -1: ":disabled" is asked for with
// kStyleDisabled, else ":active" with kStyleActive, else ":hover" with kStyleHover; when that
// selector is missing, the bare class answers if a flag among 1, 2 and 4 is set and
// kStyleNoFallback is not.
int find_style_rule(const StyleTable& table, std::string_view name, int flags);

// null when the table is sound, else the invariant it breaks.
const char* check_style_table(const StyleTable& table);

}  // namespace wdx
