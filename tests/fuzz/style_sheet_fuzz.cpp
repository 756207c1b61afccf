// Runs the style-sheet parser over arbitrary texts: nothing may crash or touch memory outside
// the text, the table must stay sound, and every class of the table must be found again by
// its own selector (the first rule of that selector).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "runtime/window/style_sheet.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using wdx::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static wdx::StyleTable table;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  wdx::parse_style_sheet(text, table);
  require(wdx::check_style_table(table) == nullptr);
  for (std::size_t i = 0; i < table.count; ++i) {
    const char* selector = table.selectors[i].data();
    const int found = wdx::find_style_rule(table, selector, 0);
    require(found >= 0 && static_cast<std::size_t>(found) <= i);
    require(std::string_view(table.selectors[static_cast<std::size_t>(found)].data()) == selector);
  }
  for (int flags :
       {wdx::kStyleActive, wdx::kStyleHover, wdx::kStyleDisabled, wdx::kStyleHover | wdx::kStyleNoFallback}) {
    const int found = wdx::find_style_rule(table, text.substr(0, 40), flags);
    require(found >= -1 && found < static_cast<int>(table.count));
  }
  std::uint8_t colour[wdx::style_colour::kSize];
  require(wdx::parse_style_colour(text.substr(0, 16), colour) == 0);
  const std::uint8_t kind = wdx::style_colour::Kind::get(colour);
  require(kind == wdx::style_colour::kNone || kind == wdx::style_colour::kRgb || kind == wdx::style_colour::kPalette);
  if (kind == wdx::style_colour::kPalette) require(colour[1] < 16 && colour[2] == 0 && colour[3] == 0);
  return 0;
}
