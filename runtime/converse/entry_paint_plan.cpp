// Decisions where the text leaves room:
// - A maximum length of 0 or less (taken from the mask when stored) paints the value's own
//   length.
// - Of several mnemonic markers the first marks the underlined character; a marker at the end
//   of the text marks nothing.
// - Frames other than 'L' are drawn in the field's colour (a frame needs one to be drawn).
#include "runtime/converse/entry_paint_plan.h"

#include <algorithm>

#include "runtime/converse/protection_state.h"

namespace wdx {

namespace {

constexpr std::uint8_t kNoBorderDrawn = 0x40;    // attributes byte 38: printer escape field
constexpr std::uint8_t kSpecialMultiLine = 0x80;     // attributes byte 51
constexpr std::uint8_t kRefreshOnlyOnChange = 0x80;  // attributes byte 48
constexpr std::size_t kPaintLimit = 500;

}  // namespace

std::string secure_text(const char* text, std::size_t length, std::size_t n) {
  std::string shown(n, ' ');
  for (std::size_t i = 0; i < n && i < length; ++i) {
    if (text[i] != ' ') shown[i] = '*';
  }
  return shown;
}

std::string without_mnemonics(const std::string& text, int& marked) {
  marked = -1;
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '~') {
      shown.push_back(text[i]);
      continue;
    }
    if (marked < 0 && i + 1 < text.size()) marked = static_cast<int>(shown.size());
  }
  return shown;
}

EntryPaintPlan plan_entry_paint(const EntryPaintInput& in) {
  EntryPaintPlan plan;
  const bool hidden = in.protection_kind == kProtectionHidden;
  if (in.protection_changed) {
    plan.erase_area = hidden;
    plan.clear_shown = !hidden;
  }
  if (hidden) return plan;
  plan.paint = true;
  const bool shown = in.shown && !plan.clear_shown;

  plan.colour = in.colour;
  if (in.check_hidden && in.colour_after != in.colour_before) plan.colour = in.colour_after;

  const bool multi_line = in.usage == 'm';
  std::size_t n = in.maximum_length > 0 ? static_cast<std::size_t>(in.maximum_length) : in.length;
  if (!multi_line) n = std::min(n, std::min(in.limit, kPaintLimit));

  if (in.border_type != 0 && (in.flags38 & kNoBorderDrawn) == 0 && in.border_type != 'a') {
    plan.frame_letter = in.border_type == 'f' ? 'F' : in.border_type;
    plan.frame_colour = in.border_type == 'L' && in.border_colour != 0 ? in.border_colour : plan.colour;
    plan.frame = in.display_state || !shown;
  }

  std::string text;
  if (in.protection == 's') {
    text = secure_text(in.text, in.text != nullptr ? in.length : 0, n);
  } else {
    text.assign(n, ' ');
    if (in.text != nullptr) std::copy_n(in.text, std::min(n, in.length), text.begin());
    if (in.mnemonics) text = without_mnemonics(text, plan.underline);
  }
  const std::size_t first = std::min(in.first_visible, text.size());
  plan.text = text.substr(first);
  plan.underline = plan.underline >= static_cast<int>(first) ? plan.underline - static_cast<int>(first) : -1;

  plan.style = in.border_type;
  if (multi_line) {
    plan.style = static_cast<std::int16_t>(plan.style + kMultiLineStyle);
    if ((in.flags51 & kSpecialMultiLine) != 0) plan.style = static_cast<std::int16_t>(plan.style + kRichTextStyle);
    plan.from_program_code_page = in.program_data;
  }
  if ((in.flags38 & kNoBorderDrawn) != 0) plan.style = kPrinterEscapeStyle;
  if ((plan.colour == 0 || plan.colour == 4) && in.system_colour_customs && in.border_type != 0) plan.colour = 1;

  const bool refresh_on_change = (in.flags48 & kRefreshOnlyOnChange) != 0;
  plan.draw_text = !(refresh_on_change && in.display_state && in.being_edited);
  plan.grey_pass = plan.draw_text && in.protection_kind == kProtectionGreyed;
  return plan;
}

}  // namespace wdx
