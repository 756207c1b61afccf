// The style sheet as drawing code asks for it: the rule of a class (the style text of the
// current field, or a class given), loaded from the file of ?CSS on the first look-up, and the
// answers of the style queries ("F", a kind letter and a number): "FN42" selects the rule's
// font, "FC70" and "FC49" force its text (or background) and border colour into the colour
// cache, "FC72", "FX00", "FX01" and "FX02" answer its border style, cursor, border radius and
// whether the class has a ":hover" rule.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/window/style_sheet.h"

namespace wdx {

// The rule index of a class for the look-up flags (find_style_rule), or -1; the first call
// reads the style sheet. Without ?CSS, or when its file cannot be opened, every look-up
// answers -1.
int load_style_sheet(std::string_view name, int flags);

// The answer of a query for a class: with kStyleClassGiven the class given, else the current
// field's style text without its trailing blanks (none: 0). Of the flags only kStyleActive,
// kStyleHover and kStyleDisabled choose the rule; kStyleBackground makes "FC70" the background
// colour. No rule, a rule without the thing asked for, or a query that is not one of the
// above answers 0. A null query ends the forced colour and answers 0.
std::int32_t apply_style(const char* query, int flags, std::string_view class_name = {});

// The rule table, read once (tests look at it).
const StyleTable& style_table();

}  // namespace wdx
