/*
 * Copies what the control creators need from the current field into one plain value, so that
 * styles and ids can be decided without touching panel memory. The copy holds for the field that
 * was current at the call. The caption length and cell sizes come from the same runtime context
 * and follow its current field and window.
 */
#include "runtime/window/choice_control_facts.h"

#include "runtime/config/option_cache.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/printer_units.h"
#include "runtime/window/print_state.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace fh = field_header;

constexpr std::int16_t kUtf8Charset = 32;

// A missing or zero cell size becomes 1, so callers can divide by it.
std::int16_t whole_pixels(std::int16_t cells) { return cells > 0 ? cells : 1; }

}  // namespace

ChoiceFieldFacts current_choice_field() {
  ChoiceFieldFacts facts;
  const FieldPlace place = current_field_place();
  // Without a panel or field the facts keep their zeros and present stays false.
  if (runtime_context().panel.block == nullptr || place.own.at == 0) return facts;
  const SectionPlace& base = place.own.s1;
  const SectionPlace& attributes = place.definition.s2;
  facts.present = true;
  facts.number = get<fb::Number>(base);
  facts.kind = get<fa::ControlKind>(attributes);
  // Bit 0x80 is masked off so that a type of 0x82 still compares equal to 2 while the control is
  // hidden.
  facts.type = get<fa::DataType>(attributes) & static_cast<std::uint8_t>(~choice_flags::kHiddenForRepaint);
  facts.protection = get<fa::Protection>(attributes);
  facts.flags48 = get<fa::Flags48>(attributes);
  facts.flags51 = get<fa::Flags51>(attributes);
  facts.case_letter = get<fa::Case>(attributes);
  facts.entry_style = get<fa::Usage>(attributes);
  facts.border = get<fa::BorderType>(attributes);
  facts.width = get<fb::Width>(place.definition.s1);
  facts.height = get<fb::Height>(place.definition.s1);
  facts.item_length = get<fb::ItemLength>(place.definition.s1);
  facts.colour = field_colour(0);
  return facts;
}

int choice_control_id(std::int16_t number, bool runtime_coloured) {
  return (runtime_coloured ? 6000 : 1000) + number;
}

std::size_t current_caption_length() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < field_text::kCaption; ++i) start += header_word(place.definition, fh::kTextLengthWord + i);
  // Ends here when the preceding texts fill the section; the unsigned subtraction below would
  // otherwise wrap.
  if (start >= place.definition.s3.length) return 0;
  std::size_t length = header_word(place.definition, fh::kTextLengthWord + field_text::kCaption);
  // A stored length may not run past the section: with start 6 in a section of 10, a length of 7
  // becomes 4.
  if (length > place.definition.s3.length - start) length = place.definition.s3.length - start;
  const auto* text = section_bytes(place.definition.s3) + start;
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == 0)) --length;
  return length;
}

std::int16_t cell_width_pixels() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return whole_pixels(fixed != nullptr ? window_fixed::CellWidth::get(fixed) : 0);
}

std::int16_t cell_height_pixels() {
  const std::uint8_t* fixed = runtime_context().window.fixed;
  return whole_pixels(fixed != nullptr ? window_fixed::CellHeight::get(fixed) : 0);
}

bool printing_panel() { return current_print_mode() == print_mode::kPrintingPanel; }

bool utf8_controls() { return (charset_mode() & kUtf8Charset) != 0; }

}  // namespace wdx
