// Decisions where the text leaves room:
// - A moved item is deleted before it is defined again from the copy, so a record that could
//   not be defined again (longer parts than a new record takes, an id that a put would not
//   keep, a static whose lookup finds another item first) is refused before anything changes.
// - A repeat group defined again without its members section has no member list either: the
//   put takes no list longer than its section.
// - A static stored with height 0 is erased over the row it shows, not over nothing.
// - The put translates texts from the program's code page, so the copy's static text and
//   group title are first put back into that page: the item keeps the text it showed.
#include "runtime/window/item_drag_frames.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/text/codepage.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/drag_frame_state.h"

namespace wdx {

namespace {

namespace sr = static_record;
namespace sf = static_fixed;
namespace st = static_type;
namespace gr = group_record;
namespace gf = group_fixed;
namespace ga = group_attributes;
namespace rr = repeat_group_record;
namespace rf = repeat_fixed;
namespace fx = window_fixed;

std::uint8_t* block() { return runtime_context().panel.block; }
const std::uint8_t* fixed() { return runtime_context().window.fixed; }
std::int32_t first_column() { return fixed() != nullptr ? fx::FirstColumn::get(fixed()) : 0; }
std::int32_t first_row() { return fixed() != nullptr ? fx::FirstRow::get(fixed()) : 0; }

std::int16_t word(std::int32_t v) { return static_cast<std::int16_t>(std::clamp<std::int32_t>(v, -32768, 32767)); }

// The current static item, when it is one of the records of the statics area.
RecordPlace current_static() {
  const CurrentPanel& p = runtime_context().panel;
  const std::uint32_t at = runtime_context().static_item.record;
  if (p.block == nullptr || !p.has_image || at < p.statics) return {};
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::statics, offset)) != 0;
       offset += length) {
    if (p.statics + offset == at) return record_place(at);
    if (p.statics + offset > at) break;
  }
  return {};
}

// The item's record, made current.
RecordPlace item_record(std::int16_t item, std::int16_t id) {
  switch (item) {
    case drag_item::kStatic:
      return current_static();
    case drag_item::kGroup:
      return find_group(id) == 0 ? record_place(runtime_context().group.record) : RecordPlace{};
    case drag_item::kRepeatGroup:
      return select_repeat_group(id) == 0 ? record_place(runtime_context().repeat_group.record) : RecordPlace{};
    default:
      return {};
  }
}

ItemBox box_of(std::int16_t item, const RecordPlace& record) {
  const SectionPlace& f = record.s1;
  switch (item) {
    case drag_item::kStatic:
      return {get<sf::Row>(f), get<sf::Column>(f), get<sf::Width>(f), get<sf::Height>(f)};
    case drag_item::kGroup:
      return {get<gf::Row>(f), get<gf::Column>(f), get<gf::Width>(f), get<gf::Height>(f)};
    default:
      return {get<rf::Row>(f), get<rf::Column>(f), get<rf::Width>(f), get<rf::Height>(f)};
  }
}

template <typename Layout>
void put_box(std::uint8_t* fixed_part, const ItemBox& box) {
  Layout::Row::put(fixed_part, word(box.row));
  Layout::Column::put(fixed_part, word(box.column));
  Layout::Width::put(fixed_part, word(box.width));
  Layout::Height::put(fixed_part, word(box.height));
}
struct StaticLayout {
  using Row = sf::Row;
  using Column = sf::Column;
  using Width = sf::Width;
  using Height = sf::Height;
};
struct GroupLayout {
  using Row = gf::Row;
  using Column = gf::Column;
  using Width = gf::Width;
  using Height = gf::Height;
};
struct RepeatLayout {
  using Row = rf::Row;
  using Column = rf::Column;
  using Width = rf::Width;
  using Height = rf::Height;
};

std::uint8_t static_kind(const RecordPlace& record) {
  return static_cast<std::uint8_t>(get<st::Kind>(record.s2) & ~st::kErasing);
}

// The tenths of a row a static item stored without a height shows.
std::int32_t shown_static_height(const RecordPlace& record) {
  const std::int32_t cell = fixed() != nullptr && fx::CellHeight::get(fixed()) > 0 ? fx::CellHeight::get(fixed())
                                                                                   : fx::kDefaultCellHeight;
  return (static_kind(record) == st::kAligned ? 240 : 160) / cell;
}

// Whether a put of the record's copy defines the same item again.
bool definable_again(std::int16_t item, const RecordPlace& record) {
  // The put reads the three section lengths; the box is written into the copy's fixed part.
  if (record.header_length < SectionedRecord::Section3Length::end - 2) return false;
  switch (item) {
    case drag_item::kStatic: {
      if (!record.s1.reaches(sf::Height::end) || record.header_length > sr::kHeaderLength || record.s1.length > sr::kFixedLength ||
          record.s2.length > sr::kTypeLength || header_word(record, sr::kTextLengthWord) > record.s3.length) {
        return false;
      }
      // The delete and the put look the item up by its id, or its row and column.
      const bool found = find_static(get<sf::Id>(record.s1), get<sf::Row>(record.s1), get<sf::Column>(record.s1),
                                     nullptr) != 0 &&
                         runtime_context().static_item.record == record.at;
      select_static_record(record.at);
      return found;
    }
    case drag_item::kGroup:
      return record.s1.reaches(gf::Height::end) && record.header_length <= gr::kHeaderLength && record.s1.length <= gr::kFixedLength &&
             record.s2.length <= gr::kAttributesLength && get<gf::Id>(record.s1) != 0 &&
             std::uint32_t{header_word(record, gr::kMemberListWord)} + header_word(record, gr::kTitleWord) <=
                 record.s3.length;
    default:
      return record.s1.reaches(rf::Height::end) && record.header_length <= rr::kHeaderLength && record.s1.length <= rr::kFixedLength &&
             record.s2.length <= rr::kTypeLength && get<rf::Id>(record.s1) >= 1 &&
             get<rf::Id>(record.s1) <= rf::kHighestId;
  }
}

// Sized in place: the area is erased at the larger of both sizes, so nothing of the old one
// stays behind when the repaint draws the new one.
void resize_static(const RecordPlace& record, const ItemBox& after) {
  const std::int16_t width = word(after.width), height = word(after.height);
  std::int32_t old_height = get<sf::Height>(record.s1);
  if (old_height == 0) old_height = shown_static_height(record);
  put<sf::Width>(record.s1, std::max(get<sf::Width>(record.s1), width));
  put<sf::Height>(record.s1, word(std::max<std::int32_t>(old_height, height)));
  erase_static();
  const RecordPlace again = record_place(record.at);
  put<sf::Width>(again.s1, width);
  put<sf::Height>(again.s1, height);
}

// The copy's display texts in the program's code page, as a put takes them.
void texts_for_put(std::int16_t item, const RecordPlace& record, std::uint8_t* copy) {
  char* variable = reinterpret_cast<char*>(copy + (record.s3.at - record.at));
  if (item == drag_item::kStatic) {
    if (static_kind(record) != st::kLine) {
      ansi_to_oem(std::min(header_word(record, sr::kTextLengthWord), record.s3.length), variable, variable);
    }
  } else if (item == drag_item::kGroup && record.header_length >= gr::kHeaderLength) {
    ansi_to_oem(header_word(record, gr::kTitleWord), variable + header_word(record, gr::kMemberListWord),
                variable + header_word(record, gr::kMemberListWord));
  }
}

}  // namespace

void field_texts_for_put(std::uint32_t record, std::uint8_t* copy) {
  if (record == 0 || copy == nullptr) return;
  const RecordPlace place = record_place(record);
  char* texts = reinterpret_cast<char*>(copy + (place.s3.at - place.at));
  std::uint32_t at = 0;
  for (std::size_t i = 0; i < field_header::kTextCount; ++i) {
    const std::uint32_t length = header_word(place, field_header::kTextLengthWord + i);
    if (at + length > place.s3.length) return;
    if (i != field_text::kClass) ansi_to_oem(length, texts + at, texts + at);
    at += length;
  }
}

bool item_drag_frame(std::int16_t item, std::int16_t id, DragRect& rect) {
  const RecordPlace record = item_record(item, id);
  if (record.at == 0 || fixed() == nullptr) return false;
  const ItemBox box = box_of(item, record);
  const CellConversionSlots& slots = cell_conversions();
  const std::uint8_t* panel_fixed_part = block() + runtime_context().panel.fixed;
  const std::int32_t left =
      slots.columns(box.column + panel_fixed::OriginColumn::get(panel_fixed_part) - first_column()) - 2;
  const std::int32_t top = slots.rows(box.row + panel_fixed::OriginRow::get(panel_fixed_part) - first_row()) - 2;
  if (item == drag_item::kStatic) {
    const std::int32_t height = box.height != 0 ? box.height : shown_static_height(record);
    rect = {left, top, left + 4 + slots.tenth_columns(box.width), top + 4 + slots.tenth_rows(height)};
    return true;
  }
  const DragRect frame{left, top, left + 5 + slots.tenth_columns(box.width), top + 5 + slots.tenth_rows(box.height)};
  const bool repeat = item == drag_item::kRepeatGroup;
  const std::uint8_t letter = repeat ? get<repeat_type::FrameStyle>(record.s2) : get<ga::BorderType>(record.s2);
  rect = frame_around_border(frame, letter, repeat, slots.columns(1), slots.rows(1));
  return true;
}

std::int32_t item_down_height(std::int16_t item, std::int16_t id, std::int32_t height16) {
  const RecordPlace record = item_record(item, id);
  if (record.at == 0) return 0;
  const ItemBox box = box_of(item, record);
  if (item == drag_item::kStatic) {
    return box.height != 0 ? box.height : default_static_height(static_kind(record), height16);
  }
  if (item == drag_item::kGroup) {
    if (const std::int16_t member = first_group_member(); member != 0) select_field(member);
  }
  return box.height;
}

int apply_item_drag(std::int16_t item, std::int16_t id, const DragMotion& motion, const CellMetrics& cell,
                    std::uint8_t* buffer, std::size_t capacity) {
  const RecordPlace record = item_record(item, id);
  if (record.at == 0) return -1;
  const ItemBox before = box_of(item, record);
  const ItemBox after = dragged_box(before, motion, cell);
  const bool moved = motion.grab == drag_grab::kOutside || after.row != before.row || after.column != before.column;
  if (item == drag_item::kStatic && !moved) {
    resize_static(record, after);
    return 0;
  }
  if (buffer == nullptr || record.length > capacity || !definable_again(item, record)) return -1;
  std::memcpy(buffer, block() + record.at, record.length);
  put_u16le(buffer, 0);  // the return code of the put block stands where the length stood
  texts_for_put(item, record, buffer);
  std::uint8_t* fixed_part = buffer + 2 + record.header_length;
  switch (item) {
    case drag_item::kStatic:
      if (delete_static(buffer) != 0) return -1;
      put_box<StaticLayout>(fixed_part, after);
      return set_static_definition(buffer) == 0 ? 0 : -1;
    case drag_item::kGroup:
      if (delete_group(buffer) != 0) return -1;
      put_box<GroupLayout>(fixed_part, after);
      if (record.s1.reaches(gf::MemberCount::end)) gf::MemberCount::put(fixed_part, 0);
      if (set_group_definition(buffer) != 0) return -1;
      if (find_group(id) == 0) draw_group_frame();
      return 0;
    default:
      if (delete_repeat_group(buffer) != 0) return -1;
      rr::MembersLength::put(buffer, 0);
      if (record.header_length >= rr::MemberListLength::end - 2) rr::MemberListLength::put(buffer, 0);
      put_box<RepeatLayout>(fixed_part, after);
      if (record.s1.reaches(rf::VerticalBar::end)) rf::VerticalBar::put(fixed_part, 0);
      if (record.s1.reaches(rf::HorizontalBar::end)) rf::HorizontalBar::put(fixed_part, 0);
      if (record.s1.reaches(rf::MemberCount::end)) rf::MemberCount::put(fixed_part, 0);
      if (set_repeat_group_definition(buffer) != 0) return -1;
      if (select_repeat_group(id) == 0) draw_repeat_group_frame();
      return 0;
  }
}

}  // namespace wdx
