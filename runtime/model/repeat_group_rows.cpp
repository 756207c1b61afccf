/*
 * Redraws the rows of the current repeat group and converts between its scroll position and the
 * thumbs of its bars. A repaint first makes sure that the group's slot holds the visible rows,
 * asking the program or loading the data file, and then refreshes the member fields one by one.
 * The bars are set after the rows, because loading can move the first visible row. Everything
 * works on the current repeat group in runtime_context(), which the repaint functions keep and
 * restore around field selections.
 */
#include "runtime/model/repeat_group_rows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_group_view.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/repeat_rows_window.h"
#include "runtime/model/repeat_scroll_rules.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"

namespace wdx {

namespace {

namespace rf = repeat_fixed;
namespace fb = field_base;
namespace fa = field_attributes;
namespace cd = converse_data;
namespace wi = row_buffer::window_item;

constexpr int kRowsAndBars = 2;

// Looked up on each call, so it follows a changed selection or a block that has moved. A place
// with at 0 means no current group; callers test that before reading its words.
RecordPlace group() { return record_place(runtime_context().repeat_group.record); }
template <typename Word>
std::int16_t word() {
  return get<Word>(group().s1);
}
template <typename Word>
void set_word(std::int16_t value) {
  put<Word>(group().s1, value);
}

std::uint8_t scroll_mode() {
  const CurrentWindow& window = runtime_context().window;
  // Options too short to hold the scroll mode count as having none.
  if (window.options == nullptr || window.options_length < window_options::ScrollMode::end) return 0;
  return window_options::ScrollMode::get(window.options);
}

// The caller's data pointers count as null while bit 0 of the save mode is set.
bool data_pointers_valid() {
  const std::int16_t mode = converse_state().save_mode;
  return mode == -1 || (mode & 1) == 0;
}

std::uint64_t slot_row_pointer(std::int16_t slot) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.runtime_end == 0) return 0;
  // The pointers lie side by side, 8 bytes each: slot 1 at offset 0, slot 2 at 8. The slot must be
  // 1 or 2.
  return get_u64le(panel.block + panel.runtime_area + panel_runtime::kRowDataPointers +
                   8 * static_cast<std::size_t>(slot - 1));
}

// The field records of the current group as block offsets: they stay valid while the block
// grows behind its image.
std::vector<std::uint32_t> group_fields(std::int16_t id) {
  std::vector<std::uint32_t> records;
  const std::uint32_t start = area_start(ImageArea::fields);
  // A record length of 0 ends the walk; it also keeps the loop from standing still.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    if (get<fb::RepeatGroupId>(field_place_of(start + offset).definition.s1) == id) records.push_back(start + offset);
  }
  return records;
}

// Puts the current field and group back as they were.
class KeptSelection {
 public:
  // Restoring in the destructor covers every return path, including the early one in
  // repaint_repeat_rows when rows are requested.
  KeptSelection() : field_(runtime_context().field), group_(runtime_context().repeat_group) {}
  ~KeptSelection() {
    runtime_context().field = field_;
    runtime_context().repeat_group = group_;
  }
  KeptSelection(const KeptSelection&) = delete;
  KeptSelection& operator=(const KeptSelection&) = delete;

 private:
  CurrentField field_;
  CurrentRecord group_;
};

std::int16_t first_member_maximum_length() {
  const CurrentField field = runtime_context().field;
  std::int16_t length = 0;
  // When the first member cannot be selected the length stays 0.
  if (select_field(repeat_group_member(0)) == 0) length = get<fb::MaximumLength>(current_field_place().definition.s1);
  runtime_context().field = field;
  return length;
}

void set_field_bar(std::int16_t bar, int position) {
  const CurrentField field = runtime_context().field;
  if (select_field(bar) == 0) repeat_rows_window().set_scroll_thumb(position, 'f');
  runtime_context().field = field;
}

// A count rather than a flag, so that the end of a nested repaint does not switch off the outer
// one.
std::uint16_t& repaints() { return model_state().panel_display.repeat_row_repaints; }

struct RowRepaint {
  RowRepaint() { ++repaints(); }
  ~RowRepaint() { --repaints(); }
  RowRepaint(const RowRepaint&) = delete;
  RowRepaint& operator=(const RowRepaint&) = delete;
};

}  // namespace

bool repeat_rows_repainting() { return repaints() != 0; }

int refresh_repeat_group_view() {
  if (group().at == 0) return 0;
  const KeptSelection kept;
  const ConverseArea data = runtime_context().converse.data_area();
  const bool handing_off = repeat_rows_window().has_handoff_event() != 0;
  const std::int16_t first = word<rf::FirstVisible>(), horizontal = word<rf::HorizontalPosition>();
  // The conversation's scroll position is lent to the record for the repaint, since the drawing
  // reads it there. During a handoff the record's own position is drawn and the conversation's
  // stays untouched.
  if (!handing_off) {
    set_word<rf::FirstVisible>(data.get<cd::FirstVisible>());
    set_word<rf::HorizontalPosition>(data.get<cd::HorizontalPosition>());
  }
  repaint_repeat_rows();
  repeat_rows_window().update_panel_window();
  // Loading the rows may have moved the first visible occurrence.
  if (!handing_off) data.put<cd::FirstVisible>(word<rf::FirstVisible>());
  // The record gets its former position back only after the possibly moved row was copied to the
  // conversation; the other way round that move would be lost.
  set_word<rf::FirstVisible>(first);
  set_word<rf::HorizontalPosition>(horizontal);
  return 0;
}

int repaint_repeat_rows() {
  if (group().at == 0) return 0;
  const KeptSelection kept;
  const std::int16_t slot = word<rf::RowBufferSlot>();
  // -1 means the slot lacks rows for this view. With a usable row pointer the program has to
  // supply them, so nothing is drawn now; otherwise they are loaded here and the repaint goes on.
  if ((slot == 1 || slot == 2) && repeat_rows_loaded() == -1) {
    if (slot_row_pointer(slot) != 0 && data_pointers_valid()) {
      // Noted before the request goes out, so that the group asking is already known when it is
      // handled.
      converse_state().rows_asked_by = word<rf::Id>();
      repeat_rows_window().request_rows();
      return 0;
    }
    load_virtual_rows();
  }
  const CurrentRecord current_group = runtime_context().repeat_group;
  const RowRepaint repainting;
  // The offsets are collected before any field is refreshed, as refreshing changes the current
  // field and may let the block grow.
  for (const std::uint32_t record : group_fields(word<rf::Id>())) {
    select_field_record(record);
    const std::uint8_t kind = get<fa::ControlKind>(current_field_place().definition.s2);
    // The bars show the scroll position, set after the rows.
    if (kind == field_kind::kVerticalBar || kind == field_kind::kHorizontalBar) continue;
    refresh_field();
    if (kind == field_kind::kPicture) update_field_control();
    // A refresh may select another repeat group; the next pass and the callers' later reads rely
    // on this one.
    runtime_context().repeat_group = current_group;
  }
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.runtime_end != 0 &&
      (panel_runtime::Flags::get(panel.block + panel.runtime_area) & panel_runtime::kCursorRequestPending) != 0) {
    set_cursor_request(-1, 0, 0);
  }
  return 0;
}

int set_repeat_vscroll(int position) {
  if (group().at == 0) return 0;
  const std::int16_t bar = word<rf::VerticalBar>();
  // A bar field of the group goes first. Without one, the window's own bar is used only if the
  // window is set to scroll the repeat group.
  if (bar == 0 && scroll_mode() != window_options::kScrollRepeat) return 0;
  // -1 asks for the position computed from the stored first visible row; other values are used as
  // given.
  if (position == -1) position = repeat_vscroll_position();
  if (bar != 0) {
    set_field_bar(bar, position);
  } else {
    repeat_rows_window().set_scroll_thumb(position, 'v');
  }
  return 0;
}

int set_repeat_hscroll(int position) {
  if (group().at == 0) return 0;
  const std::int16_t bar = word<rf::HorizontalBar>();
  if (bar == 0 || !horizontal_scrolling_on(word<rf::HorizontalStep>())) return 0;
  // The horizontal range comes from the maximum length of the first member.
  if (position == -1) position = horizontal_thumb_of(word<rf::HorizontalPosition>(), first_member_maximum_length());
  set_field_bar(bar, position);
  return 0;
}

ProgramRowWindow program_row_window() {
  // Absent for no slot, no item or an item of another kind. repeat_row_from_thumb subtracts the
  // base without testing present, so the empty answer must have base 0.
  if (group().at == 0) return {};
  const std::int16_t slot = word<rf::RowBufferSlot>();
  if (slot != 1 && slot != 2) return {};
  const std::uint8_t* item = find_runtime_item(row_buffer::item_key(slot));
  if (item == nullptr || wi::Kind::get(item) != wi::kProgramKind) return {};
  return {true, wi::BaseRow::get(item), wi::TotalRows::get(item)};
}

int repeat_vscroll_position() {
  if (group().at == 0) return 0;
  // A program's row window stands in the whole list: the thumb shows the absolute row.
  const ProgramRowWindow rows = program_row_window();
  // With base 500 and first visible row 20 the thumb stands for row 520 of the total, not for row
  // 20 of the rows held.
  const std::int64_t first = rows.present ? word<rf::FirstVisible>() + rows.base : word<rf::FirstVisible>();
  return vertical_thumb_of(first, rows.present ? rows.total : word<rf::Rows>(), word<rf::VisibleRows>(),
                           word<rf::Across>());
}

std::int16_t repeat_row_from_thumb(int position) {
  if (group().at == 0) return 0;
  const ProgramRowWindow rows = program_row_window();
  // The thumb gives an absolute row, made relative here: row 520 with base 500 gives 20, row 300
  // gives -200 and so lies outside the window.
  const std::int64_t first =
      first_visible_of_thumb(std::clamp(position, 0, 100), rows.present ? rows.total : word<rf::Rows>(),
                             word<rf::VisibleRows>(), word<rf::Across>()) -
      rows.base;
  // The highest first occurrence that still fills the view: 50 rows with 10 visible and 2 across
  // give 80.
  const std::int64_t last =
      (std::int64_t{word<rf::Rows>()} - word<rf::VisibleRows>()) * std::max<std::int16_t>(word<rf::Across>(), 1);
  if (rows.present && (first < 0 || first > last)) {
    // Outside the rows the program holds: its window starts at the thumb's row, and the next
    // repaint asks the program for it.
    std::uint8_t* item = find_runtime_item(row_buffer::item_key(word<rf::RowBufferSlot>()));
    // Adding the base restores the absolute row, 300 in the case above, which becomes the new
    // base; the returned 0 is then relative to it. The item exists, because present is set only
    // when it was found.
    wi::BaseRow::put(item, static_cast<std::uint32_t>(std::clamp<std::int64_t>(first + rows.base, 0, UINT32_MAX)));
    // Without this mark the slot's old rows would still count as loaded, now under the wrong base.
    RowBufferSlot(word<rf::RowBufferSlot>()).set_first_loaded(row_buffer::kNothingLoaded);
    return 0;
  }
  return static_cast<std::int16_t>(std::clamp<std::int64_t>(first, 0, 32767));
}

int redraw_repeat_group(int mode) {
  // Other modes draw the conversation's scroll position; mode 2 draws the one stored in the
  // record, which set_repeat_data has just written.
  if (mode != kRowsAndBars) return refresh_repeat_group_view();
  repaint_repeat_rows();
  set_repeat_vscroll(-1);
  set_repeat_hscroll(-1);
  return 0;
}

}  // namespace wdx
