/*
 * Answers drawing code's style queries from a style sheet that is read once and then kept in the
 * window layer's shared state. A query text is matched against a small table that pairs a kind and
 * number with an answer function. The class name picks a rule, and the function returns a value
 * from it, requests its font or caches its colour. The look-up functions load the sheet
 * themselves, so callers need no set-up call.
 */
#include "runtime/window/applied_styles.h"

#include <cstring>
#include <string>
#include <vector>

#include "runtime/config/options.h"
#include "runtime/model/colour_item.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/window_layer_state.h"

namespace wdx {

namespace {

namespace sr = style_rule;
namespace sc = style_colour;
namespace cr = colour_record;

// The buffer the file is read into: one byte more than the parser reads, so that a longer
// file is seen as longer.
constexpr std::size_t kFileBuffer = kStyleTextMax + 1;

StyleSheetState& state() { return window_layer_state().style_sheet; }

void read_style_sheet_file(StyleTable& table) {
  const char* option = get_option("?CSS");
  if (option == nullptr || option[0] == 0) return;
  // The search reads options of its own, which overwrite the option's text.
  const std::string name = option;
  const int slot = open_file_searched(name.c_str(), kOpenShared);
  if (slot == kNoFileSlot) return;
  std::vector<char> text(kFileBuffer, 0);
  std::size_t length = 0;
  // A read may return fewer bytes than asked for, so the loop gathers until a read gives 0 or the
  // buffer is full. Only the gathered length is parsed, not the zero fill behind it.
  while (length < text.size()) {
    const std::uint16_t read =
        read_file_handle(slot, text.data() + length, static_cast<std::uint16_t>(text.size() - length));
    if (read == 0) break;
    length += read;
  }
  close_file_handle(slot);
  parse_style_sheet(std::string_view(text.data(), length), table);
}

void load_once() {
  StyleSheetState& sheet = state();
  if (sheet.loaded) return;
  // Set before the read, so a missing option or a file that cannot be opened is not tried again on
  // later look-ups.
  sheet.loaded = true;
  read_style_sheet_file(sheet.table);
}

// Forces a rule's colour into the colour cache: 1, or 0 when the rule has none.
std::int32_t force_colour(const std::uint8_t* colour) {
  if (sc::Kind::get(colour) == sc::kNone) return 0;
  std::uint8_t record[cr::kSize] = {};
  const std::uint8_t* values = sc::Values::at(colour);
  cr::Kind::put(record, sc::Kind::get(colour));
  // The first value goes in both as palette index and as red, so the record is filled without a
  // branch on the kind.
  cr::PaletteIndex::put(record, values[0]);
  cr::Red::put(record, values[0]);
  cr::Green::put(record, values[1]);
  cr::Blue::put(record, values[2]);
  cache_style_colour(record);
  return 1;
}

struct Asked {
  const StyleRule& rule;
  int flags;
  std::string_view name;
};

std::int32_t answer_font(const Asked& asked) {
  if (sr::FontSize::get(asked.rule.data()) == 0) return 0;
  get_font_handle(asked.rule.data());
  return 1;
}

std::int32_t answer_text_colour(const Asked& asked) {
  return force_colour((asked.flags & kStyleBackground) != 0 ? sr::BackgroundColour::at(asked.rule.data())
                                                            : sr::TextColour::at(asked.rule.data()));
}

std::int32_t answer_border_colour(const Asked& asked) { return force_colour(sr::BorderColour::at(asked.rule.data())); }
std::int32_t answer_border_style(const Asked& asked) { return sr::BorderStyle::get(asked.rule.data()); }
std::int32_t answer_cursor(const Asked& asked) { return static_cast<std::int32_t>(sr::Cursor::get(asked.rule.data())); }
std::int32_t answer_border_radius(const Asked& asked) { return sr::BorderRadius::get(asked.rule.data()); }
// Looks the class up a second time, by name, because the rule already found need not be the hover
// one. It is reached only when that first look-up found a rule.
std::int32_t answer_has_hover(const Asked& asked) {
  return find_style_rule(state().table, asked.name, kStyleNoFallback | kStyleHover) >= 0 ? 1 : 0;
}

struct Query {
  char kind;
  int number;
  std::int32_t (*answer)(const Asked&);
};

constexpr Query kQueries[] = {
    {'N', 42, answer_font},         {'C', 70, answer_text_colour}, {'C', 49, answer_border_colour},
    {'C', 72, answer_border_style}, {'X', 0, answer_cursor},       {'X', 1, answer_border_radius},
    {'X', 2, answer_has_hover},
};

// The query's row, or null: "F", the kind letter, then decimal digits to the end.
const Query* query_of(const char* text) {
  if (text[0] != 'F' || text[1] == 0) return nullptr;
  int number = 0;
  const char* digit = text + 2;
  if (*digit == 0) return nullptr;
  // The limit is tested before each digit is added, so the number cannot pass 9999 or overflow.
  // "FC72" runs 0, 7, 72 and meets the border style row; "FX0" and "FX00" both give 0.
  for (; *digit != 0; ++digit) {
    if (*digit < '0' || *digit > '9' || number > 999) return nullptr;
    number = number * 10 + (*digit - '0');
  }
  for (const Query& query : kQueries) {
    if (query.kind == text[1] && query.number == number) return &query;
  }
  return nullptr;
}

// A text of blanks alone comes back empty, which apply_style answers with 0.
std::string_view without_trailing_blanks(std::string_view text) {
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

const StyleTable& style_table() {
  load_once();
  return state().table;
}

int load_style_sheet(std::string_view name, int flags) {
  load_once();
  return find_style_rule(state().table, name, flags);
}

std::int32_t apply_style(const char* query, int flags, std::string_view class_name) {
  if (query == nullptr) {
    cache_style_colour(nullptr);
    return 0;
  }
  const Query* asked = query_of(query);
  if (asked == nullptr) return 0;
  std::string_view name = class_name;
  if ((flags & kStyleClassGiven) == 0) {
    std::size_t length = 0;
    const char* text = field_class_text(length);
    if (text == nullptr) return 0;
    name = without_trailing_blanks(std::string_view(text, length));
  }
  if (name.empty()) return 0;
  const int index = load_style_sheet(name, flags & (kStyleActive | kStyleHover | kStyleDisabled));
  if (index < 0) return 0;
  // The name travels with the rule because the hover answer needs it. The rule is a reference into
  // the shared table, used only during this call.
  return asked->answer(Asked{state().table.rules[static_cast<std::size_t>(index)], flags, name});
}

}  // namespace wdx
