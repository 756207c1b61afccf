/*
 * Draws and erases the frame of the current group, with its title, and of the current repeat
 * group. Each entry point reads the current record, leaves early when there is none or it asks for
 * no frame, adds the panel's origin to the record's position and passes the result to the field
 * frame functions. Erasing also requires a shown window, and passes 0 as the new frame letter with
 * the old letter behind it. Applying fonts, drawing titles and looking up fields are followed by
 * selecting the record again, so that callers find the same one current.
 */
#include <cstdint>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/field_frames.h"
#include "runtime/window/group_frames.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace ga = group_attributes;
namespace gf = group_fixed;
namespace rf = repeat_fixed;

constexpr std::uint8_t kDisplayShown = 2;

// A window without options counts as not shown.
bool window_shown() {
  const std::uint8_t* options = runtime_context().window.options;
  return options != nullptr && window_options::DisplayState::get(options) == kDisplayShown;
}

struct Origin {
  std::int32_t row = 0, column = 0;
};

// Needs a panel block, which it does not check. Callers get here only with a record from
// current_group or current_repeat_group, and those give none without a block.
Origin panel_origin() {
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  return {panel_fixed::OriginRow::get(fixed), panel_fixed::OriginColumn::get(fixed)};
}

// The current group as its record stands; at 0 when there is none.
RecordPlace current_group() {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.group.record == 0) return {};
  return record_place(context.group.record);
}

RecordPlace current_repeat_group() {
  const RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.repeat_group.record == 0) return {};
  return record_place(context.repeat_group.record);
}

// An empty text counts as blank too.
bool blank(const char* text, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] != ' ' && text[i] != 0) return false;
  }
  return true;
}

struct GroupBox {
  std::int32_t row = 0, column = 0, width = 0, height = 0;
};

// Row and column in the record are relative to the panel: a group at row 3 of a panel with origin
// row 5 gives 8. Width and height are taken unchanged.
GroupBox group_box(const RecordPlace& record) {
  const Origin origin = panel_origin();
  return {origin.row + get<gf::Row>(record.s1), origin.column + get<gf::Column>(record.s1), get<gf::Width>(record.s1),
          get<gf::Height>(record.s1)};
}

// The title is drawn (letter) or its place invalidated (letter 0); the frame letter places it.
void draw_title(const GroupBox& box, std::uint8_t letter, std::uint8_t frame_letter) {
  const RecordPlace record = current_group();
  // A record with a shorter header is given no title.
  if (record.header_length < group_record::kHeaderLength) return;
  std::size_t length = 0;
  const char* title = current_group_title(length);
  if (title == nullptr || blank(title, length)) return;
  draw_group_caption(box.row, box.column, title, length, letter, frame_letter);
  select_group_record(record.at);
}

// At 3D level 2 a repeat group's 'R' is drawn sunken and reaches to its one scroll-bar field:
// to its right end for a vertical bar, its bottom for a horizontal one.
void reach_to_scroll_bar(const RecordPlace& record, FrameRequest& request) {
  if (request.style != 'R' || request.three_d_level != 2) return;
  const std::int16_t vertical = get<rf::VerticalBar>(record.s1), horizontal = get<rf::HorizontalBar>(record.s1);
  // Goes on only when exactly one bar is named. With fields 7 and 0 the two tests differ and the
  // frame is extended; with 7 and 9, or 0 and 0, they agree and the request stays as it was.
  if ((vertical != 0) == (horizontal != 0)) return;
  // The bar's field is selected only to read its place. This copy is written back afterwards,
  // whether or not select_field succeeded (0), and the repeat group is selected again.
  const CurrentField field = runtime_context().field;
  if (select_field(vertical != 0 ? vertical : horizontal) == 0) {
    const FieldPlace bar = current_field_place();
    const Origin origin = panel_origin();
    const CellConversionSlots& slots = cell_conversions();
    if (vertical != 0) {
      // The bar's start, counted from the request's first column, plus its width, held in tenths
      // of a column, plus 2. With the panel at column 4, the bar at column 60 and first_column 10,
      // the bar starts 54 columns in.
      request.reach_right = slots.columns(origin.column + get<fb::Column>(bar.own.s1) - request.first_column) +
                            slots.tenth_columns(get<fb::Width>(bar.definition.s1)) + 2;
    } else {
      // The same sum downwards: rows from first_row, then the bar's height in tenths of a row,
      // plus 2.
      request.reach_bottom = slots.rows(origin.row + get<fb::Row>(bar.own.s1) - request.first_row) +
                             slots.tenth_rows(get<fb::Height>(bar.definition.s1)) + 2;
    }
  }
  runtime_context().field = field;
  select_repeat_group(get<rf::Id>(record.s1));
}

}  // namespace

int draw_current_group_frame() {
  const RecordPlace record = current_group();
  if (record.at == 0) return 0;
  const std::uint8_t border = get<ga::BorderType>(record.s2);
  const std::uint8_t colour = get<ga::BorderColour>(record.s2);
  // Only both at 0 means no frame; a colour without a border type still draws one.
  if (border == 0 && colour == 0) return 0;
  const std::uint8_t letter = group_frame_letter(border);
  // The title font id is read only when the fixed part is longer than 12 bytes; otherwise font 0
  // is applied. This has to come before draw_title, because draw_group_caption measures and draws
  // with the current font.
  apply_font(record.s1.length > 12 ? get<gf::TitleFontId>(record.s1) : 0);
  select_group_record(record.at);
  const GroupBox box = group_box(record);
  draw_field_frame(static_cast<std::uint16_t>(box.row), static_cast<std::uint16_t>(box.column),
                   static_cast<std::uint16_t>(box.width), static_cast<std::int16_t>(box.height), letter, 0, colour);
  // The title goes over the frame, so it is drawn in the frame's letter.
  draw_title(box, letter, letter);
  return 0;
}

int erase_current_group_frame() {
  const RecordPlace record = current_group();
  if (record.at == 0 || !window_shown()) return 0;
  const std::uint8_t border = get<ga::BorderType>(record.s2);
  if (border == 0 && get<ga::BorderColour>(record.s2) == 0) return 0;
  const std::uint8_t letter = group_frame_letter(border);
  apply_font(0);
  select_group_record(record.at);
  const GroupBox box = group_box(record);
  // Letter 0 invalidates the title's place, while the old frame letter is still needed to work out
  // where that place is.
  draw_title(box, 0, letter);
  draw_field_frame(static_cast<std::uint16_t>(box.row), static_cast<std::uint16_t>(box.column),
                   static_cast<std::uint16_t>(box.width), static_cast<std::int16_t>(box.height), 0, letter, 0);
  // Needed here as well, because draw_title returns without selecting the record when there is no
  // title.
  select_group_record(record.at);
  return 0;
}

int draw_current_repeat_group_frame() {
  const RecordPlace record = current_repeat_group();
  if (record.at == 0) return 0;
  const std::uint8_t style = get<repeat_type::FrameStyle>(record.s2);
  if (style == 0) return 0;
  const std::int16_t id = get<rf::Id>(record.s1);
  apply_font(0);
  select_repeat_group(id);
  const Origin origin = panel_origin();
  // The request is built first and drawn separately, so that reach_to_scroll_bar can extend it in
  // between.
  FrameRequest request = frame_request_on_current_window(
      origin.row + get<rf::Row>(record.s1), origin.column + get<rf::Column>(record.s1), get<rf::Width>(record.s1),
      get<rf::Height>(record.s1), repeat_group_frame_letter(style), 0, 0);
  reach_to_scroll_bar(record, request);
  draw_frame_request(request);
  // Relies on the repeat group being current again, which reach_to_scroll_bar ensures on the path
  // where it selects a field.
  if (current_repeat_group_reads_file()) load_virtual_rows();
  return 0;
}

int erase_current_repeat_group_frame() {
  const RecordPlace record = current_repeat_group();
  if (record.at == 0 || !window_shown()) return 0;
  const std::uint8_t style = get<repeat_type::FrameStyle>(record.s2);
  if (style == 0) return 0;
  const Origin origin = panel_origin();
  draw_field_frame(static_cast<std::uint16_t>(origin.row + get<rf::Row>(record.s1)),
                   static_cast<std::uint16_t>(origin.column + get<rf::Column>(record.s1)),
                   static_cast<std::uint16_t>(get<rf::Width>(record.s1)), get<rf::Height>(record.s1), 0,
                   repeat_group_frame_letter(style), 0);
  select_repeat_group(get<rf::Id>(record.s1));
  return 0;
}

}  // namespace wdx
