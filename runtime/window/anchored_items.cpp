// Decisions where the text leaves room:
// - A repeat group of height 0 keeps its occurrence capacity: there is no old height to scale.
// - Items are collected by number (fields) or id (groups) before any of them changes, since a
//   deletion and a new definition move every record behind it.
#include "runtime/window/anchored_items.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "runtime/model/field_display.h"
#include "runtime/model/field_named_panels.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_window.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/field_definitions.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/window/cell_metrics_services.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/panel_resize.h"
#include "runtime/window/panel_resize_plan.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace fx = window_fixed;
namespace ga = group_attributes;
namespace gf = group_fixed;
namespace rf = repeat_fixed;

// A sub-window field with this usage does not pass the size change on to a child window.
constexpr std::uint8_t kPanelOnlyStyle = 'p';

// The actions are worked out while collecting, from the anchor and the window sizes; changing the
// items later does not alter them.
struct Anchored {
  std::int16_t key = 0;  // field number or group id
  int actions = 0;
};

// Sizes are in cells. The differences are positive when the window grows: from 80 to 100 columns
// dc() is 20, and back again it is -20.
struct WindowChange {
  std::int16_t old_columns = 0, old_rows = 0, columns = 0, rows = 0;
  std::int16_t conversed_group = 0;  // the repeat group of the field the conversation is in
  std::int16_t dc() const { return static_cast<std::int16_t>(columns - old_columns); }
  std::int16_t dr() const { return static_cast<std::int16_t>(rows - old_rows); }
  int actions(std::uint8_t anchor) const { return anchor_bits_for_change(anchor, old_columns, old_rows, columns, rows); }
};

// Records are addressed as offsets from this pointer. It is fetched anew after operations that
// change the panel, so don't hold it across them.
std::uint8_t* block() { return runtime_context().panel.block; }

// A stored record as the block of its put operation (the return code in place of its length).
std::vector<std::uint8_t> record_block(std::uint32_t record) {
  const std::uint16_t length = get_u16le(block() + record);
  // The copy has its own storage, so it outlives the deletion of the record it was taken from.
  std::vector<std::uint8_t> copy(block() + record, block() + record + length);
  put_u16le(copy.data(), 0);
  return copy;
}

bool field_has_control() {
  const RuntimeContext& context = runtime_context();
  // The handle is stored in two parts in different sections; either part being nonzero means that
  // the field has a control.
  return fb::HandleLow::get(block() + context.field.own_base) != 0 ||
         fa::HandleHigh::get(block() + context.field.attributes) != 0;
}

std::vector<Anchored> anchored_fields(const WindowChange& change) {
  std::vector<Anchored> found;
  for (std::uint32_t offset = 0;;) {
    // The call also makes the record the current field, which the lines below read; a length of 0
    // ends the walk. The caller's current field is lost by this.
    const std::uint32_t length = field_record_at(runtime_context().panel.fields_size, offset);
    if (length == 0) break;
    // Advanced before the tests, since a continue would otherwise read the same record for ever.
    offset += length;
    const CurrentField& field = runtime_context().field;
    // Records from the first occurrence number upwards are passed over, so they are neither
    // resized nor moved on their own.
    if (fb::Occurrence::get(block() + field.own_base) >= fb::kFirstOccurrence) continue;
    const int actions = change.actions(fa::Anchor::get(block() + field.attributes));
    if (actions != 0) found.push_back({fb::Number::get(block() + field.own_base), actions});
  }
  return found;
}

// Works on the current field, which the caller must have selected. Its row and column stay; only
// the extent changes.
void resize_field(int actions, const WindowChange& change) {
  const CurrentField& field = runtime_context().field;
  std::uint8_t* base = block() + field.base;
  const std::uint8_t kind = fa::ControlKind::get(block() + field.attributes);
  std::int16_t width = fb::Width::get(base);
  std::int16_t height = fb::Height::get(base);
  if ((actions & kWiden) != 0) width = anchored_extent(width, change.dc());
  if ((actions & kHeighten) != 0) {
    // Fields without a control kind and system entry fields count as entry fields when the stored
    // height is turned into the height the change applies to.
    const bool entry = kind == field_kind::kNone || kind == field_kind::kSystemEntry;
    const std::int16_t cell_height = fx::CellHeight::get(runtime_context().window.fixed);
    height = anchored_extent(
        field_height_before_change(height, entry, fa::BorderType::get(block() + field.attributes), cell_height),
        change.dr());
  }
  // move_field_control takes the place before the change. Here it equals the place in the record,
  // because only the size differs.
  const std::int16_t row = fb::Row::get(block() + field.own_base);
  const std::int16_t column = fb::Column::get(block() + field.own_base);
  if (field_has_control()) {
    fb::Width::put(base, width);
    fb::Height::put(base, height);
    move_field_control(row, column);
    return;
  }
  const std::int16_t number = fb::Number::get(block() + field.own_base);
  // The field is hidden while its record still has the old size; the new size is stored after that
  // and then invalidated.
  hide_field();
  // The base is looked up again after hide_field instead of using the earlier pointer.
  base = block() + runtime_context().field.base;
  fb::Width::put(base, width);
  fb::Height::put(base, height);
  if (kind == field_kind::kPicture) {
    // Clearing the shown bit marks the picture as not on display at its new size. A field without
    // a state byte is passed over.
    if (std::uint8_t* state = field_state_byte(number)) *state &= static_cast<std::uint8_t>(~panel_runtime::kShown);
  }
  invalidate_field_area();
}

// A field without a control is defined again at its new place, so that the field order by
// row and column stays right.
void move_field(int actions, const WindowChange& change) {
  const CurrentField& field = runtime_context().field;
  std::uint8_t* own = block() + field.own_base;
  const std::int16_t row = fb::Row::get(own);
  const std::int16_t column = fb::Column::get(own);
  // An axis without its move action keeps the old value, so a field anchored to the right alone
  // changes its column and not its row.
  const auto new_column = static_cast<std::int16_t>((actions & kMoveRight) != 0 ? column + change.dc() : column);
  const auto new_row = static_cast<std::int16_t>((actions & kMoveDown) != 0 ? row + change.dr() : row);
  if (field_has_control()) {
    // The record gets the new place first; the old one then goes along as arguments, as the
    // control can't be found there any more from the record.
    fb::Row::put(own, new_row);
    fb::Column::put(own, new_column);
    move_field_control(row, column);
    return;
  }
  std::vector<std::uint8_t> definition = record_block(field.record);
  const std::uint16_t header = field_header::HeaderLength::get(definition.data());
  // The base section follows the two-byte first word and the header: a header length of 40 puts it
  // at 42.
  const std::size_t base_at = 2 + header;
  // Tested before the deletion, so a record too short to hold a row and column stays in the panel
  // unchanged.
  if (definition.size() < base_at + fb::Column::end) return;
  // The deletion sees the copy with its old place; row and column are changed only afterwards, for
  // the new definition.
  delete_field(definition.data());
  fb::Row::put(definition.data() + base_at, new_row);
  fb::Column::put(definition.data() + base_at, new_column);
  set_field_definition(definition.data());
}

void adjust_fields(const WindowChange& change) {
  const std::vector<Anchored> fields = anchored_fields(change);
  // The last item collected goes first. It is selected again by number because earlier changes can
  // have moved its record; one no longer found is skipped.
  for (auto it = fields.rbegin(); it != fields.rend(); ++it) {
    if (select_field(it->key) != 0) continue;
    const std::uint8_t kind = fa::ControlKind::get(block() + runtime_context().field.attributes);
    // For a sub-window field the actions go to the window shown in it, and the field's own record
    // stays as it is.
    if (kind == field_kind::kSubWindow) {
      resize_child_window_of_field(it->actions, change.dc(), change.dr());
      continue;
    }
    if ((it->actions & (kWiden | kHeighten)) != 0) resize_field(it->actions, change);
    // Resizing can disturb the current field, so it is selected again before the move. Unlike a
    // group, a field can be both widened and moved in one pass.
    if ((it->actions & (kMoveRight | kMoveDown)) != 0 && select_field(it->key) == 0) move_field(it->actions, change);
  }
}

// The four position words of a group or repeat group after the actions.
struct Frame {
  std::int16_t row, column, width, height;
};
// On one axis a move takes precedence over a change of size. With dc() = 5 and both actions set,
// column 10 and width 20 become column 15 and width 20.
Frame changed_frame(Frame frame, int actions, const WindowChange& change) {
  if ((actions & kMoveRight) != 0) {
    frame.column = static_cast<std::int16_t>(frame.column + change.dc());
  } else if ((actions & kWiden) != 0) {
    frame.width = anchored_extent(frame.width, change.dc());
  }
  if ((actions & kMoveDown) != 0) {
    frame.row = static_cast<std::int16_t>(frame.row + change.dr());
  } else if ((actions & kHeighten) != 0) {
    frame.height = anchored_extent(frame.height, change.dr());
  }
  return frame;
}

void adjust_groups(const WindowChange& change) {
  std::vector<Anchored> groups;
  for (std::uint32_t offset = 0;;) {
    // As with the fields, the walk makes each record current and stops at length 0.
    const std::uint32_t length = group_record_at(runtime_context().panel.groups_size, offset);
    if (length == 0) break;
    offset += length;
    const CurrentRecord& group = runtime_context().group;
    const int actions = change.actions(ga::Anchor::get(block() + group.section2));
    if (actions != 0) groups.push_back({gf::Id::get(block() + group.section1), actions});
  }
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (find_group(it->key) != 0) continue;
    const CurrentRecord& group = runtime_context().group;
    std::vector<std::uint8_t> definition = record_block(group.record);
    // Offsets within the block become offsets within the copy. The pointer stays valid through the
    // deletion because the copy is not resized.
    std::uint8_t* fixed = definition.data() + (group.section1 - group.record);
    const Frame frame = changed_frame(
        {gf::Row::get(fixed), gf::Column::get(fixed), gf::Width::get(fixed), gf::Height::get(fixed)}, it->actions,
        change);
    // The old frame is still in the copy when the group is deleted; the new one is written between
    // deletion and definition.
    delete_group(definition.data());
    gf::Row::put(fixed, frame.row);
    gf::Column::put(fixed, frame.column);
    gf::Width::put(fixed, frame.width);
    gf::Height::put(fixed, frame.height);
    set_group_definition(definition.data());
  }
}

// A group showing rows a program loaded keeps its view inside them after its visible rows
// changed, or asks the program for more. A data file's rows load as they are shown.
void keep_view_in_loaded_rows(std::int16_t id, bool conversed) {
  if (select_repeat_group(id) != 0) return;
  std::uint8_t* fixed = block() + runtime_context().repeat_group.section1;
  const RowBufferSlot slot(rf::RowBufferSlot::get(fixed));
  // Without a row pointer or loaded rows there is no loaded range to keep the view in.
  if (!slot.valid() || slot.row_pointer() == row_buffer::kNoPointer || slot.loaded_count() == 0 ||
      slot.first_loaded() == row_buffer::kNothingLoaded) {
    return;
  }
  // The capacity limits the visible rows, so no more rows are required than the group can hold.
  const std::int64_t shown = std::min(rf::VisibleRows::get(fixed), rf::Rows::get(fixed));
  const std::optional<std::int64_t> first =
      first_shown_in_loaded_rows(rf::FirstVisible::get(fixed), shown, slot.first_loaded(), slot.loaded_count());
  // No position satisfies the loaded range, so the conversation gets a page-change key and the
  // first visible row stays as it was.
  if (!first) {
    converse_wait_state().key = converse_key::kPageChange;
    return;
  }
  // The row is computed in 64 bits but stored in 16, hence the limits.
  const auto moved = static_cast<std::int16_t>(std::clamp<std::int64_t>(*first, 0, 32767));
  rf::FirstVisible::put(fixed, moved);
  // The conversation has its own first visible row; it follows only when this is the group being
  // conversed with.
  if (conversed) runtime_context().converse.data_area().put<converse_data::FirstVisible>(moved);
}

void adjust_repeat_groups(const WindowChange& change) {
  std::vector<Anchored> groups;
  for (std::uint32_t offset = 0;;) {
    const std::uint32_t length = next_repeat_group(runtime_context().panel.repeat_groups_size, offset);
    if (length == 0) break;
    offset += length;
    const CurrentRecord& group = runtime_context().repeat_group;
    // A type section that ends before the resize byte has no anchor to read, so the group stays as
    // it is.
    if (repeat_group_record::TypeLength::get(block() + group.record) < repeat_type::ResizeByte::end) continue;
    const int actions = change.actions(repeat_type::ResizeByte::get(block() + group.section2));
    if (actions != 0) groups.push_back({rf::Id::get(block() + group.section1), actions});
  }
  for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
    if (select_repeat_group(it->key) != 0) continue;
    const CurrentRecord& group = runtime_context().repeat_group;
    std::vector<std::uint8_t> definition = record_block(group.record);
    std::uint8_t* fixed = definition.data() + (group.section1 - group.record);
    const Frame old{rf::Row::get(fixed), rf::Column::get(fixed), rf::Width::get(fixed), rf::Height::get(fixed)};
    const Frame frame = changed_frame(old, it->actions, change);
    // Kept aside because the definition below may be made with a scaled row count.
    const std::int16_t capacity = rf::Rows::get(fixed);
    delete_repeat_group(definition.data());
    rf::Row::put(fixed, frame.row);
    rf::Column::put(fixed, frame.column);
    rf::Width::put(fixed, frame.width);
    rf::Height::put(fixed, frame.height);
    // With no result the copy keeps its row count. Otherwise the visible rows are scaled by the
    // new height against the old one.
    if (const auto rows = occurrence_capacity(rf::VisibleRows::get(fixed), frame.height, old.height)) {
      rf::Rows::put(fixed, *rows);
    }
    set_repeat_group_definition(definition.data());
    // The scaled count serves during the definition; the stored record then gets its former
    // capacity back. This must precede the next call, which reads that count.
    if (select_repeat_group(it->key) == 0) rf::Rows::put(block() + runtime_context().repeat_group.section1, capacity);
    keep_view_in_loaded_rows(it->key, it->key == change.conversed_group);
  }
}

}  // namespace

int CellWindowView::scroll_panel(std::int16_t old_row, std::int16_t old_column) {
  return scroll_panel_contents(old_row, old_column);
}

int CellWindowView::adjust_fields_to_window_size(std::int16_t old_columns, std::int16_t old_rows) {
  return adjust_anchored_items(old_columns, old_rows);
}

int resize_child_window_of_field(int actions, std::int16_t column_change, std::int16_t row_change) {
  const CurrentField& field = runtime_context().field;
  // Record 0 means that there is no current field.
  if (field.record == 0 || fa::Usage::get(block() + field.attributes) == kPanelOnlyStyle) return 0;
  const std::uint8_t* state = field_state_byte(fb::Number::get(block() + field.own_base));
  // A child window that is not shown keeps its size and place.
  if (state == nullptr || (*state & panel_runtime::kShown) == 0) return 0;
  std::uint8_t name[kWindowNameSize];
  if (field_value_as_name(name) == 0 || window_name_is_empty(name)) return 0;
  // Looking up the child changes the current window, so the whole context is saved and put back on
  // both paths, found or not.
  const RuntimeContext saved = runtime_context();
  if (find_window_by_name(name) != 0) {
    std::uint8_t* fixed = runtime_context().window.fixed;
    // Adds the change to one word of the child if the matching action is set. The four words are
    // independent, so moving and widening can both apply.
    const auto add = [&](auto field_word, int action, std::int16_t change) {
      if ((actions & action) != 0) field_word.put(fixed, static_cast<std::int16_t>(field_word.get(fixed) + change));
    };
    add(fx::VisibleColumns{}, kWiden, column_change);
    add(fx::VisibleRows{}, kHeighten, row_change);
    add(fx::Column{}, kMoveRight, column_change);
    add(fx::Row{}, kMoveDown, row_change);
    // Runs before the context is restored, while the child is still the current window.
    size_panel_window(0);
  }
  runtime_context() = saved;
  return 0;
}

int adjust_anchored_items(std::int16_t old_columns, std::int16_t old_rows) {
  const RuntimeContext& context = runtime_context();
  if (context.window.fixed == nullptr || context.panel.block == nullptr || !context.panel.has_image) return 0;
  // Read before the adjustments, since their walks replace the current field. Without a current
  // field the group id is 0.
  const FieldPlace current = current_field_place();
  const std::int16_t conversed_group = current.own.at != 0 ? get<fb::RepeatGroupId>(current.definition.s1) : 0;
  // The new size is taken from the window record, so the caller must have stored it there already
  // and passes just the old one.
  const WindowChange change{old_columns, old_rows, fx::VisibleColumns::get(context.window.fixed),
                            fx::VisibleRows::get(context.window.fixed), conversed_group};
  // An unchanged size returns before the walks and leaves the current field as it was.
  if (change.dc() == 0 && change.dr() == 0) return 0;
  adjust_fields(change);
  adjust_groups(change);
  adjust_repeat_groups(change);
  // The current field is by now whichever one the walks touched last, so it is cleared; a caller
  // that needs one must select it again.
  clear_current_field();
  return 0;
}

}  // namespace wdx
