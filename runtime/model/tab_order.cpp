// The field-order and tab-order lists of the current panel, and the moves to the next and
// previous tab stop. A field's place in a list is kept in its base words (16 and 18); a place
// that still names the field is taken as it is, so a build in display order never searches a
// list (a number stands in each list once).
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/model/child_panels.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_display.h"
#include "runtime/model/model_state.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;

using CursorWrap = LeField<std::uint8_t, 25>;  // panel options: 'n' no wrap, 'r' wrap and report
constexpr std::uint8_t kNoWrap = 'n';
constexpr std::uint8_t kReportWrap = 'r';

TabOrderState& state() { return model_state().tab_order; }

std::uint32_t list_count(ImageArea list) { return area_size(list) / 2; }

std::int16_t list_entry(ImageArea list, std::uint32_t index) {
  if (index >= list_count(list)) return 0;
  return get_i16le(runtime_context().panel.block + area_start(list) + 2 * index);
}

void set_list_entry(ImageArea list, std::uint32_t index, std::int16_t value) {
  if (index < list_count(list)) put_i16le(runtime_context().panel.block + area_start(list) + 2 * index, value);
}

// n empty slots at an index of a list (at most its end).
bool open_list_slots(ImageArea list, std::uint32_t index, std::uint32_t n) {
  if (index > list_count(list) || !area_can_grow(list, 2 * n)) return false;
  if (!open_panel_room(area_start(list) + 2 * index, 2 * n)) return false;
  change_area_size(list, static_cast<std::int32_t>(2 * n));
  return true;
}

void remove_list_entry(ImageArea list, std::uint32_t index) {
  if (index >= list_count(list)) return;
  close_panel_room(area_start(list) + 2 * index, 2);
  change_area_size(list, -2);
}

// The place of a number in a list: the position its base word gives when that still names it,
// else the first entry that equals it.
int list_index(ImageArea list, std::int16_t number, std::size_t position_offset) {
  if (number == 0) return 0;
  const std::uint32_t count = list_count(list);
  if (const std::uint32_t record = field_record_of(number)) {
    const std::int16_t position = section_word(record_place(record).s1, position_offset);
    if (position >= 1 && static_cast<std::uint32_t>(position) <= count &&
        list_entry(list, static_cast<std::uint32_t>(position - 1)) == number) {
      return position;
    }
  }
  // The low byte is searched for by the library, so that a list of thousands is no loop of ours.
  const std::uint8_t* entries = runtime_context().panel.block + area_start(list);
  const std::uint8_t* end = entries + 2 * std::size_t{count};
  const auto low = static_cast<std::uint8_t>(static_cast<std::uint16_t>(number) & 0xFF);
  for (const std::uint8_t* at = entries; at < end;) {
    const auto* found = static_cast<const std::uint8_t*>(std::memchr(at, low, static_cast<std::size_t>(end - at)));
    if (found == nullptr) break;
    const auto index = static_cast<std::size_t>(found - entries) / 2;
    if ((found - entries) % 2 == 0 && get_i16le(entries + 2 * index) == number) return static_cast<int>(index + 1);
    at = found + 1;
  }
  return 0;
}

bool lies_before(const FieldPlace& place, std::int16_t row, std::int16_t column) {
  const std::int16_t r = get<fb::Row>(place.own.s1);
  return r < row || (r == row && get<fb::Column>(place.own.s1) < column);
}

bool is_occurrence_record(const FieldPlace& place) {
  return get<fb::Occurrence>(place.own.s1) >= fb::kFirstOccurrence;
}

bool is_old_style_bar(std::uint8_t kind, std::uint8_t data_flags) {
  return (kind == field_kind::kVerticalBar || kind == field_kind::kHorizontalBar) && (data_flags & fa::kOldStyleBar) != 0;
}

bool is_old_style_bar(const FieldPlace& place) {
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  return (kind == field_kind::kVerticalBar || kind == field_kind::kHorizontalBar) &&
         (get<fa::DataFlags>(place.definition.s2) & fa::kOldStyleBar) != 0;
}

FieldPlace place_of_number(std::int16_t number) { return field_place_of(field_record_of(number)); }

std::int16_t repeat_group_of(const FieldPlace& place) { return get<fb::RepeatGroupId>(place.definition.s1); }
std::int16_t group_of(const FieldPlace& place) { return get<fb::GroupId>(place.definition.s1); }

std::uint8_t cursor_wrap() {
  const CurrentPanel& panel = runtime_context().panel;
  return CursorWrap::get(panel.block + panel.options);
}

// Whether the entry at a tab index can take the cursor (the field made current).
bool takes_cursor(std::uint32_t index) {
  const std::int16_t number = list_entry(ImageArea::tab_order, index);
  if (number == 0 || select_field(number) != 0) return false;
  const FieldPlace place = current_field_place();
  if ((get<fa::Flags51>(place.definition.s2) & fa::kNoTabStop) != 0) return false;
  return get_entry_protection() != fa::kDisplayOnly;
}

std::int16_t tab_move(std::int16_t n, bool backwards) {
  state().last_move_result = 0;
  const std::uint32_t count = list_count(ImageArea::tab_order);
  if (count == 0) return 0;
  const CurrentField before = runtime_context().field;
  const int position = tab_order_index(n);
  // Positions 1..count; 0 and count + 1 stand before the start and past the end.
  std::int64_t at = position != 0 ? position : (backwards ? std::int64_t{count} + 1 : 0);
  std::int16_t answer = n;
  bool restarted = false;
  for (std::uint32_t steps = 0; steps < count; ++steps) {
    at += backwards ? -1 : 1;
    if (at >= 1 && at <= count) {
      if (!restarted && tab_focus_state(0) >= 2) at = backwards ? count : 1;
      restarted = true;
    } else {
      if (tab_focus_state(1) == 1 || cursor_wrap() == kNoWrap) break;
      if (move_focus_across_child(backwards ? 1 : 0) != 0) {
        state().last_move_result = 2;
        break;
      }
      if (cursor_wrap() == kReportWrap) state().last_move_result = 1;
      at = backwards ? count : 1;
    }
    if (takes_cursor(static_cast<std::uint32_t>(at - 1))) {
      answer = list_entry(ImageArea::tab_order, static_cast<std::uint32_t>(at - 1));
      break;
    }
    if (steps + 1 == count) state().last_move_result = 0;
  }
  runtime_context().field = before;
  return answer;
}

// Where a field enters the field order (its number not yet in the list): an index of the list,
// or kNotEntered.
constexpr std::int64_t kNotEntered = -1;

// Whether a run's readings of the panel hold (fast paths taken, the run's own panel).
bool run_kept() {
  const TabOrderState& s = state();
  return s.order.active && s.panel.is(runtime_context().panel.block) && !model_state().put_field.plain_walks_only;
}

constexpr std::uint32_t kNotInList = 0xFFFFFFFF;

// field_order_index of an occurrence's master. Within a run the master's first place is kept:
// the list only grows by new numbers, so it moves on by the entries opened before it.
int master_order_index(std::int16_t master) {
  TabOrderState& s = state();
  if (!run_kept()) return field_order_index(master);
  if (const std::uint32_t record = field_record_of(master)) {
    // The master's own position word is what the whole lookup tries first.
    const std::int16_t position = get<fb::OrderPosition>(record_place(record).s1);
    if (position >= 1 && static_cast<std::uint32_t>(position) <= list_count(ImageArea::field_order) &&
        list_entry(ImageArea::field_order, static_cast<std::uint32_t>(position - 1)) == master) {
      return position;
    }
  }
  for (const auto& [number, index] : s.master_places) {
    if (number == master) return index == kNotInList ? 0 : static_cast<int>(index + 1);
  }
  const int found = field_order_index(master);
  s.master_places.emplace_back(master, found > 0 ? static_cast<std::uint32_t>(found - 1) : kNotInList);
  return found;
}

PlaceIndex::Entry index_entry(const FieldPlace& place, std::int16_t group) {
  PlaceIndex::Entry entry;
  if (place.own.at == 0 || repeat_group_of(place) != group) {
    entry.key = PlaceIndex::kOutside;
    return entry;
  }
  entry.in_group = true;
  entry.occurrence = is_occurrence_record(place);
  entry.key = PlaceIndex::order_key(get<fb::Row>(place.own.s1), get<fb::Column>(place.own.s1));
  return entry;
}

// A number whose record, or whose master's record, the list cannot find yet: a record that
// takes it later changes that entry's reading.
void note_unfound(const FieldPlace& place, std::int16_t number, std::vector<bool>& unfound) {
  std::int16_t missing = 0;
  if (place.own.at == 0) {
    missing = number;
  } else if (is_occurrence_record(place) && place.own.s1.reaches(fb::Master::end)) {
    const std::int16_t master = get<fb::Master>(place.own.s1);
    if (field_record_of(master) == 0) missing = master;
  }
  if (missing > 0) {
    if (unfound.size() <= static_cast<std::size_t>(missing)) unfound.resize(static_cast<std::size_t>(missing) + 1, false);
    unfound[static_cast<std::size_t>(missing)] = true;
  }
}

// The run's index of the field order for a group, built on first use and again when a reading
// may have changed; null when the plain walk is to be taken.
const PlaceIndex* occurrence_order_index(std::int16_t group) {
  if (!run_kept()) return nullptr;
  OccurrenceOrderIndex& order = state().order;
  const std::uint32_t count = list_count(ImageArea::field_order);
  if (order.built && (order.group != group || order.entries.size() != count)) order.built = false;
  if (!order.built) {
    std::vector<PlaceIndex::Entry> entries;
    entries.reserve(count);
    order.unfound.clear();
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::int16_t number = list_entry(ImageArea::field_order, i);
      const FieldPlace place = place_of_number(number);
      entries.push_back(index_entry(place, group));
      note_unfound(place, number, order.unfound);
    }
    order.entries.assign(entries);
    order.group = group;
    order.built = true;
  }
  return &order.entries;
}

// Where an occurrence enters the field order after its master's place m (0-based).
std::uint32_t occurrence_place(const OrderFacts& facts, std::uint32_t m) {
  const std::int16_t group = facts.repeat_group;
  const std::uint32_t count = list_count(ImageArea::field_order);
  if (const PlaceIndex* index = occurrence_order_index(group)) {
    std::uint32_t p = index->first_occurrence_from(m + 1);
    if (p == PlaceIndex::kNone) {
      const std::uint32_t last = index->last_in_group();
      p = last != PlaceIndex::kNone && last > m ? last : m;
    }
    const std::uint32_t stop = index->first_key_at_least(p, PlaceIndex::order_key(facts.row, facts.column));
    return stop == PlaceIndex::kNone ? count : stop;
  }
  // The first occurrence of the group after the master, else the group's last entry after it.
  std::uint32_t p = m;
  std::uint32_t last_of_group = p;
  bool found = false;
  for (std::uint32_t j = p + 1; j < count; ++j) {
    const FieldPlace entry = place_of_number(list_entry(ImageArea::field_order, j));
    if (entry.own.at == 0 || repeat_group_of(entry) != group) continue;
    if (is_occurrence_record(entry)) {
      p = j;
      found = true;
      break;
    }
    last_of_group = j;
  }
  if (!found) p = last_of_group;
  while (p < count) {
    const FieldPlace entry = place_of_number(list_entry(ImageArea::field_order, p));
    if (entry.own.at == 0 || repeat_group_of(entry) != group || !lies_before(entry, facts.row, facts.column)) break;
    ++p;
  }
  return p;
}

std::int64_t field_order_place(const OrderFacts& facts, std::int16_t before) {
  if (facts.record == 0 || is_old_style_bar(facts.kind, facts.data_flags)) return kNotEntered;
  const std::int16_t row = facts.row;
  const std::int16_t column = facts.column;
  const std::uint32_t count = list_count(ImageArea::field_order);
  std::uint32_t index = 0;
  if (facts.occurrence >= fb::kFirstOccurrence) {
    const int master = master_order_index(facts.master);
    index = master == 0 ? count : occurrence_place(facts, static_cast<std::uint32_t>(master - 1));
  } else if (before != 0) {
    const FieldPlace previous = place_of_number(before);
    const int at = previous.own.at == 0 || is_old_style_bar(previous) ? 0 : field_order_index(before);
    std::uint32_t p = at > 0 ? static_cast<std::uint32_t>(at - 1) : 0;
    while (p < count) {
      const FieldPlace entry = place_of_number(list_entry(ImageArea::field_order, p));
      if (entry.own.at != 0 && !is_occurrence_record(entry) && !lies_before(entry, row, column)) break;
      ++p;
    }
    index = p;
  }
  return index;
}

// Where field n enters the tab order, given its 1-based place in the field order (0 when it is
// not there) and the field order's count with it.
std::uint32_t tab_order_place(const OrderFacts& facts, std::int16_t n, int own, std::uint32_t order_count) {
  const std::uint32_t count = list_count(ImageArea::tab_order);
  const std::int16_t requested = facts.tab_position;
  if (requested > 0) return static_cast<std::uint32_t>(requested - 1);
  std::uint32_t index = 0;
  if (own != 1 && order_count != 0) {
    // The nearest field before it in display order that is in the tab order.
    std::int64_t j = own > 1 ? own - 2 : static_cast<std::int64_t>(order_count) - 1;
    for (; j >= 0; --j) {
      const std::int16_t entry = list_entry(ImageArea::field_order, static_cast<std::uint32_t>(j));
      if (entry == n) continue;
      const int tab = tab_order_index(entry);
      if (tab == 0) continue;
      index = static_cast<std::uint32_t>(tab);
      const std::int16_t other = group_of(place_of_number(entry));
      if (other != 0 && other != facts.group) {
        // Members of one group stay together: the new field goes behind the whole group.
        while (index < count) {
          const std::int16_t next = list_entry(ImageArea::tab_order, index);
          if (next == 0 || group_of(place_of_number(next)) != other) break;
          ++index;
        }
        const std::uint32_t own_record = facts.record;
        while (index < count) {
          const std::int16_t next = list_entry(ImageArea::tab_order, index);
          const std::uint32_t record = field_record_of(next);
          if (next == 0 || record == 0 || record >= own_record) break;
          ++index;
        }
      }
      break;
    }
  }
  return index;
}

// The slots the tab order opens for an entry at an index: none for an empty slot inside the
// list, one inside it or at its end, and up to the index beyond it. The first slot is at
// the list index answered.
std::uint32_t tab_slots_to_open(std::uint32_t index, std::uint32_t& at) {
  const std::uint32_t count = list_count(ImageArea::tab_order);
  at = std::min(index, count);
  if (index < count && list_entry(ImageArea::tab_order, index) == 0) return 0;
  return index < count ? 1 : index - count + 1;
}

}  // namespace

int field_order_index(std::int16_t number) { return list_index(ImageArea::field_order, number, fb::OrderPosition::offset); }

int tab_order_index(std::int16_t number) { return list_index(ImageArea::tab_order, number, fb::TabPosition::offset); }

OrderFacts order_facts_of(const FieldPlace& place) {
  OrderFacts facts;
  facts.record = place.own.at;
  facts.row = get<fb::Row>(place.own.s1);
  facts.column = get<fb::Column>(place.own.s1);
  facts.occurrence = get<fb::Occurrence>(place.own.s1);
  facts.master = get<fb::Master>(place.own.s1);
  facts.tab_position = get<fb::TabPosition>(place.own.s1);
  facts.group = group_of(place);
  facts.repeat_group = repeat_group_of(place);
  facts.kind = get<fa::ControlKind>(place.definition.s2);
  facts.data_flags = get<fa::DataFlags>(place.definition.s2);
  return facts;
}

void insert_into_field_order(std::int16_t before, std::int16_t n) {
  const std::int64_t index = field_order_place(order_facts_of(current_field_place()), before);
  if (index == kNotEntered) return;
  const auto at = static_cast<std::uint32_t>(index);
  if (!open_list_slots(ImageArea::field_order, at, 1)) return;
  set_list_entry(ImageArea::field_order, at, n);
  put<fb::OrderPosition>(current_field_place().own.s1, static_cast<std::int16_t>(at + 1));
}

void insert_into_tab_order(std::int16_t n) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return;
  OrderFacts facts = order_facts_of(place);
  facts.record = field_record_of(n);
  const std::uint32_t index = tab_order_place(facts, n, field_order_index(n), list_count(ImageArea::field_order));
  std::uint32_t at = 0;
  const std::uint32_t slots = tab_slots_to_open(index, at);
  if (slots != 0 && !open_list_slots(ImageArea::tab_order, at, slots)) return;
  set_list_entry(ImageArea::tab_order, index, n);
  put<fb::TabPosition>(current_field_place().own.s1, static_cast<std::int16_t>(index + 1));
}

OrderPlaces new_field_order_places(const OrderFacts& facts, std::int16_t before, std::int16_t n, bool tab) {
  OrderPlaces places;
  const std::int64_t order = field_order_place(facts, before);
  places.ordered = order != kNotEntered;
  places.order_at = static_cast<std::uint32_t>(places.ordered ? order : 0);
  places.tab = tab && facts.record != 0;
  if (places.tab) {
    const int own = places.ordered ? static_cast<int>(places.order_at + 1) : 0;
    const std::uint32_t order_count = list_count(ImageArea::field_order) + (places.ordered ? 1 : 0);
    places.tab_index = tab_order_place(facts, n, own, order_count);
    places.tab_slots = tab_slots_to_open(places.tab_index, places.tab_at);
  }
  return places;
}

void field_offsets_changed() { state().order.built = false; }

void reset_run_order_index(bool active) {
  TabOrderState& s = state();
  s.order = OccurrenceOrderIndex{};
  s.order.active = active;
  s.master_places.clear();
  s.panel.block = active ? runtime_context().panel.block : nullptr;
}

void enter_new_field_orders(const OrderPlaces& places, std::int16_t n) {
  TabOrderState& s = state();
  if (places.ordered) {
    OccurrenceOrderIndex& order = s.order;
    if (order.built) {
      const bool names_unfound = n > 0 && static_cast<std::size_t>(n) < order.unfound.size() &&
                                 order.unfound[static_cast<std::size_t>(n)];
      if (!names_unfound && order.entries.size() + 1 == list_count(ImageArea::field_order)) {
        const FieldPlace place = current_field_place();
        order.entries.insert(places.order_at, index_entry(place, order.group));
        note_unfound(place, n, order.unfound);
      } else {
        order.built = false;
      }
    }
    for (auto& [number, index] : s.master_places) {
      if (index != kNotInList && index >= places.order_at) ++index;
    }
    set_list_entry(ImageArea::field_order, places.order_at, n);
    put<fb::OrderPosition>(current_field_place().own.s1, static_cast<std::int16_t>(places.order_at + 1));
  }
  if (places.tab) {
    set_list_entry(ImageArea::tab_order, places.tab_index, n);
    put<fb::TabPosition>(current_field_place().own.s1, static_cast<std::int16_t>(places.tab_index + 1));
  }
}

std::int16_t next_tab_field(std::int16_t n) { return tab_move(n, false); }

std::int16_t previous_tab_field(std::int16_t n) { return tab_move(n, true); }

int tab_move_result() { return state().last_move_result; }

void update_field_order_index() {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0 || is_old_style_bar(place)) return;
  put<fb::OrderPosition>(place.own.s1, static_cast<std::int16_t>(field_order_index(get<fb::Number>(place.own.s1))));
}

void remove_from_tab_order() {
  FieldPlace place = current_field_place();
  if (place.own.at == 0) return;
  const std::int16_t number = get<fb::Number>(place.own.s1);
  for (std::uint32_t i = 0; i < list_count(ImageArea::tab_order);) {
    if (list_entry(ImageArea::tab_order, i) == number) {
      remove_list_entry(ImageArea::tab_order, i);
    } else {
      ++i;
    }
  }
  place = current_field_place();
  put<fb::TabPosition>(place.own.s1, 0);
}

}  // namespace wdx
