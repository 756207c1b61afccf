/*
 * Works out what the mask code needs to know of the current field and keeps it in a small table in
 * the model state. A lookup hashes the record's block offset to a slot, then compares the record
 * bytes and the options held there. On a mismatch the facts are worked out again into that same
 * slot, which becomes reusable only if those bytes and options fix the facts entirely. The
 * uncached reading shares the filling step but writes to the caller's struct and touches neither
 * this table nor the layout cache.
 */
#include "runtime/model/mask_facts.h"

#include <algorithm>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/mask_layout_cache.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/sectioned_record.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace po = panel_options;

// Counts data positions only, so literals after the point add nothing: 999.99 with the point at
// index 3 gives 2.
int decimal_places(const MaskField& field, const char* mask, const MaskLayout& layout) {
  if (layout.decimal_point < 0) return 0;
  int places = 0;
  for (std::size_t i = static_cast<std::size_t>(layout.decimal_point) + 1; i < layout.mask_length; ++i) {
    if (is_data_position(mask[i], field.date())) ++places;
  }
  return places;
}

void fill_facts(const FieldPlace& place, MaskFacts& facts, bool layout_cache) {
  facts.field = mask_field_of(place);
  std::size_t length = 0;
  const char* mask = field_edit_mask(place, length);
  facts.masked = is_mask(mask, length);
  facts.layout = MaskLayout{};
  if (facts.masked) {
    if (layout_cache) {
      expand_mask_layout_cached(facts.field, mask, length, facts.expanded, sizeof facts.expanded, facts.layout);
    } else {
      expand_mask_layout(facts.field, mask, length, facts.expanded, sizeof facts.expanded, facts.layout);
    }
  } else {
    // An unmasked field gets a mask of X throughout, so begins_alphanumeric holds for any length
    // above zero and even a numeric field is parsed as characters.
    const auto n = static_cast<std::size_t>(facts.field.data_length);
    facts.layout.data_length = n;
    facts.layout.mask_length = std::min(n, kExpandedMaskSize);
    std::memset(facts.expanded, 'X', facts.layout.mask_length);
  }
  facts.decimal_places = decimal_places(facts.field, facts.expanded, facts.layout);
}

MaskFactsSources sources_now(const CurrentPanel& panel) {
  MaskFactsSources sources;
  if (panel.block != nullptr && panel.has_image) {
    const std::uint8_t* options = panel.block + panel.options;
    sources.has_panel = true;
    sources.assume_decimal = po::AssumeDecimal::get(options);
    sources.format_numerics = po::FormatNumerics::get(options);
    sources.initialize_numerics = po::InitializeNumerics::get(options);
    sources.date_format = po::DateFormat::get(options);
  }
  const OptionTable& table = option_table();
  sources.separate_sign = table.sign_position;
  sources.locale_numbers = table.num;
  sources.decimal = table.decimal;
  sources.thousands = table.thousands;
  sources.dec = table.dec;
  sources.locale_sign_position = table.locale_sign_position;
  return sources;
}

// The length of the field record when its bytes can be kept as the key, else 0: it lies whole
// in the fields area and is short enough.
std::uint16_t keepable_length(const CurrentPanel& panel, std::uint32_t record) {
  if (panel.block == nullptr || !panel.has_image || record == 0 || record < panel.fields) return 0;
  const std::uint32_t in_area = record - panel.fields;
  // The minimum record must fit in the area before its length field may be read; the length read
  // is then itself held to what is left of the area.
  if (in_area + SectionedRecord::kMinimumLength > panel.fields_size) return 0;
  const std::uint16_t length = SectionedRecord::RecordLength::get(panel.block + record);
  if (length < SectionedRecord::kMinimumLength || length > kKeptFieldRecord || length > panel.fields_size - in_area) {
    return 0;
  }
  return length;
}

// Facts that the record's bytes alone do not fix: an occurrence reads its master's record, and a
// date field the configured date format.
bool read_from_record_alone(const FieldPlace& place, const MaskField& field) {
  const bool occurrence =
      get<fb::Occurrence>(place.own.s1) >= fb::kFirstOccurrence && place.own.s1.reaches(fb::Master::end);
  // A definition held in another record could change without the compared bytes changing, so such
  // a field is read again each time.
  return !occurrence && place.definition.at == place.own.at && !field.date();
}

// The multiplication wraps at 32 bits and the upper half picks the slot: offsets 256 and 512,
// which a plain remainder by 8 would both put in slot 0, go to slots 1 and 3.
std::size_t slot_of(std::uint32_t record) { return ((record * 2654435761u) >> 16) % kKeptMaskFacts; }

}  // namespace

void read_mask_facts(MaskFacts& facts) { fill_facts(current_field_place(), facts, false); }

const MaskFacts& current_mask_facts() {
  const RuntimeContext& context = runtime_context();
  const CurrentPanel& panel = context.panel;
  const std::uint32_t record = context.field.record;
  KeptMaskFacts& kept = model_state().edit_masks.facts.entries[slot_of(record)];
  const std::uint16_t length = keepable_length(panel, record);
  const MaskFactsSources sources = sources_now(panel);
  if (length != 0 && kept.record == record && kept.record_length == length && kept.sources == sources &&
      std::memcmp(kept.record_bytes, panel.block + record, length) == 0) {
    return kept.facts;
  }
  const FieldPlace place = current_field_place();
  fill_facts(place, kept.facts, true);
  // The facts in this slot were just overwritten, so the old key must go; otherwise the former
  // record would be answered with this field's facts. The key returns below only for facts that
  // may be reused.
  kept.record = 0;
  if (length != 0 && place.own.at == record && read_from_record_alone(place, kept.facts.field)) {
    kept.record = record;
    kept.record_length = length;
    std::memcpy(kept.record_bytes, panel.block + record, length);
    kept.sources = sources;
  }
  return kept.facts;
}

}  // namespace wdx
