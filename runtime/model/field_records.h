// The fields of the current panel: FieldRecords in its fields area (field_record.h), reached
// by number through the field offset table, in display order in the field-order list and in
// tab order in the tab-order list. This module adds and replaces fields (put-field, and the
// repeat-group, grid and property code that build fields), makes a field the current one,
// keeps the offset table, the field order and the tab order, and moves to the next and
// previous tab stop. The current field is part of the runtime context.
#pragma once

#include <cstdint>

#include "runtime/model/item_areas.h"

namespace wdx {

// The current field: its own record and the record that defines it (its master's for an
// occurrence, else the same). own.at == 0 when no field is current.
struct FieldPlace {
  RecordPlace own;
  RecordPlace definition;
  bool is_occurrence() const { return own.at != definition.at; }
};
FieldPlace current_field_place();
// The same for a record of the fields area (a block offset), without selecting it.
FieldPlace field_place_of(std::uint32_t record);

// The record length at an offset of the fields area (0 at its end or at a record that does
// not hold together), the record made current.
std::uint32_t field_record_at(std::uint32_t area_size, std::uint32_t offset);
// Makes the record (a block offset) the current field: an occurrence takes its master's base,
// attributes and texts with its own base words.
void select_field_record(std::uint32_t record);
// 0 with the field current, or -1 when the number is below 1, beyond the table, free, or the
// record found does not carry it (the current field is then left as it was).
int select_field(std::int16_t number);
// The block offset of the record of a field number, 0 when none carries it.
std::uint32_t field_record_of(std::int16_t number);

// put-field: the block is a FieldRecord whose first word is the return code. Adds the field
// or replaces the one of the same number, whose record grows to take a longer block. 0, or 1
// for a block that does not hold together (a header of fewer than 8 bytes, text lengths beyond
// the texts, a number above the table's reach), for a new field whose block is longer than a
// new record (a header of more than 30 bytes, a base of more than 52, attributes of more than
// 74), or when the panel cannot take it; nothing is changed then.
int set_field_definition(std::uint8_t* block);

// While one lives, the puts made are those of the occurrence layout: new records, with nothing
// else changing the fields area, its table or the field order between them. A put whose place
// follows the last one's takes up the walks of the fields area and of the field order where
// that one left them, the table is rebuilt once and then kept by the shifts, and the entries
// behind the last put move together; the results are those of the whole walks
// (PutFieldCaches::plain_walks_only takes those instead).
class OccurrenceRun {
 public:
  OccurrenceRun();
  ~OccurrenceRun();
  OccurrenceRun(const OccurrenceRun&) = delete;
  OccurrenceRun& operator=(const OccurrenceRun&) = delete;
};
// The field order's part of a run: begun (or ended) with nothing read of the list yet.
void reset_run_order_index(bool active);
// The offset table entered another record under some number: what was read through it is old.
void field_offsets_changed();

// Sets the offset table entry of every record in the fields area.
void rebuild_field_offsets();
// After bytes of the fields area moved: the table entries of the records at or behind an
// offset of the area move by delta; with a negative delta, entries of the records in the
// closed bytes [from, from - delta) become 0. Every entry keeps pointing at a record start,
// whatever number the record there carries.
void shift_field_offsets(std::uint32_t from, std::int32_t delta);
// Raises the field count and enters the record (an offset in the fields area) under the
// requested number, or under the lowest free one for 0; the answer is the number, 0 when the
// table could not grow.
std::int16_t assign_field_number(std::uint32_t offset, std::int16_t requested);
// Makes sure the run-time area has a state byte for the current field and clears it.
void ensure_field_state_byte();
// After the current record grew (or shrank, for a negative growth) inside the fields area:
// the fields area size, the image total and the image length follow and the field is selected
// again.
void field_record_grown(std::int32_t growth);

// Enters the current field (number n) into the field order after the record before it (0 at
// the front), and into the tab order.
void insert_into_field_order(std::int16_t before, std::int16_t n);
void insert_into_tab_order(std::int16_t n);
// What the field order and the tab order take from a field being entered: its own base words,
// the kind, data flags and groups of the record that defines it, and its record. A new field's
// are known from its put-field block before its record is made.
struct OrderFacts {
  std::uint32_t record = 0;  // block offset
  std::int16_t row = 0, column = 0, occurrence = 0, master = 0, tab_position = 0, group = 0, repeat_group = 0;
  std::uint8_t kind = 0, data_flags = 0;
};
OrderFacts order_facts_of(const FieldPlace& place);
// Where a new field (number n, the record before it in the fields area before) enters the
// lists, found before any room is opened for it, so that the lists open in the same pass as
// the record: 2 bytes at order_at of the field order when ordered, and tab_slots slots at
// tab_at of the tab order when tab.
struct OrderPlaces {
  bool ordered = false;
  std::uint32_t order_at = 0;
  bool tab = false;
  std::uint32_t tab_index = 0, tab_at = 0, tab_slots = 0;
};
OrderPlaces new_field_order_places(const OrderFacts& facts, std::int16_t before, std::int16_t n, bool tab);
// Once those rooms are open and counted in the list sizes: the entries of the current field n
// and its positions (base offsets 16 and 18).
void enter_new_field_orders(const OrderPlaces& places, std::int16_t n);

// The field to move to from field n with Tab (next) or Shift+Tab (previous); n itself when the
// move stays. The field current before is current again afterwards.
std::int16_t next_tab_field(std::int16_t n);
std::int16_t previous_tab_field(std::int16_t n);
// The outcome of the last move: 0 plain, 1 wrapped to the other end, 2 the focus left the panel
// for a child or parent panel.
int tab_move_result();

// The 1-based place of a number in the field-order or tab-order list, 0 when it is not there.
int field_order_index(std::int16_t number);
int tab_order_index(std::int16_t number);

}  // namespace wdx
