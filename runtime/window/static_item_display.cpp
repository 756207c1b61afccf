/*
 * Paints, erases and measures the static items of the current panel. Painting and erasing start
 * from the item selected in the runtime context: its record gives position, size, kind and text,
 * and the panel's origin is added to place it in the window. Erasing marks the kind in the record,
 * invalidates the item's rectangle and restores the kind, while painting skips a record that bears
 * the mark. Text alignment and the static painting state are shared with the drawing layer, so
 * painting sets them before it draws and resets them afterwards. Measuring and highlight runs are
 * passed straight on.
 */
#include "runtime/window/static_item_display.h"

#include <algorithm>
#include <string>

#include "runtime/model/field_colours.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/field_text.h"
#include "runtime/window/field_text_state.h"
#include "runtime/window/line_texts.h"
#include "runtime/window/text_measures.h"

namespace wdx {

namespace {

namespace sf = static_fixed;
namespace st = static_type;

constexpr std::uint8_t kEscapes = 0x02, kSpecialText = 0x04, kThreeDLine = 0x01;
constexpr std::uint8_t kStaticMnemonics = 0x04;  // panel options byte 68
constexpr std::int16_t kEscapeFlags = 27, kMultiLineFlag = 128, kSpecialTextFlag = 256;
// Stands in for a character count and marks a line item; real text lengths are 0 or more.
constexpr std::int16_t kLineLength = -1;

// The current static item's record, or none.
RecordPlace current_static() {
  const RuntimeContext& context = runtime_context();
  // The empty place has an offset of 0, which is what the callers test before they read any
  // section.
  if (context.panel.block == nullptr || !context.panel.has_image || context.static_item.record == 0) return {};
  return record_place(context.static_item.record);
}

struct PanelOrigin {
  std::int16_t row = 0, column = 0;
};
PanelOrigin panel_origin() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return {};
  const std::uint8_t* fixed = panel.block + panel.fixed;
  return {panel_fixed::OriginRow::get(fixed), panel_fixed::OriginColumn::get(fixed)};
}

bool static_mnemonics_on() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.options != 0 &&
         (panel_options::Flags68::get(panel.block + panel.options) & kStaticMnemonics) != 0;
}

}  // namespace

// The escape flag wins over the kind. For a multi-line item, flags 0x04 give 128 + 256 = 384,
// while flags 0x06 give 27 because the escape bit is tested first.
std::int16_t static_draw_flags(std::uint8_t kind, std::uint8_t flags) {
  if ((flags & kEscapes) != 0) return kEscapeFlags;
  switch (kind) {
    case st::kAligned: return st::kAligned;
    case st::kMultiLine: return static_cast<std::int16_t>(kMultiLineFlag + ((flags & kSpecialText) != 0 ? kSpecialTextFlag : 0));
    case st::kLine: return flags & kThreeDLine;
    default: return 0;
  }
}

int StaticItemDisplay::paint_static() {
  const RecordPlace record = current_static();
  if (record.at == 0) return 0;
  const std::uint8_t kind = get<st::Kind>(record.s2);
  // Leaves before the painting state is entered, so enter and leave stay paired.
  if ((kind & st::kErasing) != 0) return 0;
  enter_static_painting();
  const std::int16_t colour = font_index_of(get<st::ColourId>(record.s2));
  apply_font(get<sf::FontId>(record.s1));
  const std::uint8_t* block = runtime_context().panel.block;
  // The smaller of the recorded length and the length of the text section bounds the read from the
  // panel block.
  const std::uint16_t stored = std::min(static_record::TextLength::get(block + record.at), record.s3.length);
  // A copy, so that trimming blanks and removing the mnemonic mark leave the panel's record
  // unchanged.
  std::string text(reinterpret_cast<const char*>(block + record.s3.at), stored);
  std::int16_t length = kLineLength;
  if (kind != st::kLine) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    length = static_cast<std::int16_t>(text.size());
  }
  std::size_t mnemonic = std::string::npos;
  if (length > 1 && static_mnemonics_on()) {
    // The first '~' marks the hotkey character and is not drawn. For "~File" the position is 0 and
    // the text becomes "File" with length 4, so position 0 now names the 'F' to underline. Line
    // items, with length -1, never get here.
    mnemonic = text.find('~');
    if (mnemonic != std::string::npos) {
      text.erase(mnemonic, 1);
      --length;
    }
  }
  const std::uint8_t justify = get<st::Justify>(record.s2);
  set_text_alignment(justify == kAlignRight || justify == kAlignCentre || justify == kAlignCentreBoth ? justify : 0);
  const PanelOrigin origin = panel_origin();
  const std::int16_t row = static_cast<std::int16_t>(origin.row + get<sf::Row>(record.s1));
  const std::int16_t column = static_cast<std::int16_t>(origin.column + get<sf::Column>(record.s1));
  // A line item stored without its character has nothing to be drawn from.
  if (length != kLineLength || !text.empty()) {
    draw_line_text(row, column, get<sf::Width>(record.s1), get<sf::Height>(record.s1), text.c_str(),
                   static_cast<std::uint8_t>(colour), length, static_draw_flags(kind, get<st::Flags>(record.s2)));
  }
  // Comes after the text is drawn and uses the text without its mark, so the position fits what is
  // on screen.
  if (mnemonic != std::string::npos) {
    underline_hotkey_char(row, column, mnemonic, text.data(), text.size(), static_cast<std::uint8_t>(colour));
  }
  // Alignment outlives this call, so it goes back to 0 lest the next text drawn inherit it.
  set_text_alignment(0);
  leave_static_painting();
  return 0;
}

void invalidate_static_area() {
  const RecordPlace record = current_static();
  const std::uint8_t* window = runtime_context().window.fixed;
  if (record.at == 0 || window == nullptr) return;
  // A cell size that is not positive falls back to the default; the height is also a divisor
  // further down.
  const std::int32_t cell_width = window_fixed::CellWidth::get(window) > 0 ? window_fixed::CellWidth::get(window)
                                                                            : window_fixed::kDefaultCellWidth;
  const std::int32_t cell_height = window_fixed::CellHeight::get(window) > 0 ? window_fixed::CellHeight::get(window)
                                                                              : window_fixed::kDefaultCellHeight;
  // erase_static calls this with the erasing mark set, so the mark is removed before the kind is
  // compared.
  const std::uint8_t kind = static_cast<std::uint8_t>(get<st::Kind>(record.s2) & ~st::kErasing);
  const PanelOrigin origin = panel_origin();
  std::int32_t top = (get<sf::Row>(record.s1) + origin.row) * cell_height;
  if (kind == st::kLine) --top;
  std::int32_t height = get<sf::Height>(record.s1);
  // Heights are in tenths of a row. With 16-pixel cells a plain text gets 160 / 16 = 10 tenths, or
  // 16 pixels, and an aligned one 240 / 16 = 15 tenths, or 24 pixels.
  if (height == 0) height = (kind == st::kAligned ? 240 : 160) / cell_height;
  height = height * cell_height / 10;
  const std::int32_t left = (get<sf::Column>(record.s1) + origin.column) * cell_width;
  const std::int32_t width = get<sf::Width>(record.s1) * cell_width / 10;
  invalidate_field_rect(top, left, width, height);
  // The rectangle is in pixels; erase_static reads the current item again after this, so the
  // selection has to return to the same record.
  select_static_record(record.at);
}

void StaticItemDisplay::erase_static() {
  const RecordPlace record = current_static();
  if (record.at == 0 || !record.s2.reaches(st::Kind::end)) return;
  const std::uint8_t kind = get<st::Kind>(record.s2);
  // The mark is in the record only while the area is invalidated; a paint of the item during that
  // time draws nothing.
  put<st::Kind>(record.s2, static_cast<std::uint8_t>(kind | st::kErasing));
  invalidate_static_area();
  // The place is worked out afresh from the current item, and the kind read at the start is
  // written back whole.
  put<st::Kind>(record_place(runtime_context().static_item.record).s2, kind);
}

std::int16_t StaticItemDisplay::text_width_in_columns(const char* text, std::size_t length, std::int16_t font_id) {
  return measure_text_columns(text, length, font_id);
}

void StaticItemDisplay::hand_text_run(const TextRun* run) {
  // No run means the highlight is taken away.
  if (run == nullptr) {
    set_highlight_run(nullptr);
    return;
  }
  const HighlightRun highlight{run->first, run->length, run->colour};
  set_highlight_run(&highlight);
}

std::int16_t StaticItemDisplay::text_height_in_rows(const char* text, std::size_t length, std::int16_t font_id,
                                                    std::int16_t width) {
  return measure_text_rows(text, length, font_id, width);
}

}  // namespace wdx
