// Panel display: one panel of the current window drawn in its layers. A whole drawing erases
// the area and draws the pictures that lie under everything, the repeat-group and group
// frames around the static items in their order; then the message line, the field pass, the
// highlighted rows of groups, the picture controls, and the static items and fields that lie
// on top. The panel's display state asks for the whole drawing and is kept for the next.
//
// Decisions where the text leaves room:
// - A panel that get_or_load_panel does not supply (not found, no memory) draws nothing.
// - The column backgrounds of a repeat group are painted in the same walk as the 'l' frames,
//   right after the group's own frame.
// - The message line takes the panel's own text (-1) when no field above 0 is remembered; "no
//   remembered field" is a remembered number of 0 or below.
// - A field is shown by refreshing its value and placing it in the window.
// - The current field, static item, group and repeat group are none afterwards; a pending
//   cursor request is carried out from the last field shown and leaves its own field current.
#include "runtime/model/panel_display.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/model/field_conversation.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/group_conversation.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/group_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_view.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_items.h"
#include "runtime/model/static_record.h"
#include "runtime/model/status_line.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"

namespace wdx {

std::uint8_t& picture_cell() { return model_state().panel_display.picture_cell; }

namespace {

namespace po = panel_options;
namespace fb = field_base;
namespace fa = field_attributes;

constexpr std::uint8_t kPrintOnTop = 0x40;      // field attributes byte 51
constexpr std::uint8_t kStaticOnTop = 0x08;     // static type flags
constexpr std::uint8_t kListFrame = 'l';        // repeat-group frame style drawn first
constexpr std::uint8_t kRaisedBorder = '3';     // group border types drawn last
constexpr std::uint8_t kTitledBorder = 't';
constexpr std::uint8_t kHighlightRow = 'h';     // group select type

const CurrentPanel& panel() { return runtime_context().panel; }
std::uint8_t* panel_options_part() { return panel().block + panel().options; }
std::uint8_t* panel_fixed_part() { return panel().block + panel().fixed; }

std::uint8_t window_redisplay() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr ? window_options::Redisplay::get(window.options) : 0;
}

// The records of an area of the current panel as block offsets, in area order: they stay
// valid while the block grows behind its image.
std::vector<std::uint32_t> area_records(ImageArea area) {
  std::vector<std::uint32_t> records;
  const std::uint32_t start = area_start(area);
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(area, offset)) != 0; offset += length) {
    records.push_back(start + offset);
  }
  return records;
}

// Group records are made current by their walk only.
void select_group_at(std::uint32_t record) { group_record_at(panel().groups_size, record - panel().groups); }
void select_repeat_group_at(std::uint32_t record) {
  next_repeat_group(panel().repeat_groups_size, record - panel().repeat_groups);
}

std::uint8_t field_kind_of_current() { return get<fa::ControlKind>(current_field_place().definition.s2); }

// The repeat group of the current field, made current; a field whose group is gone is a plain
// field from now on, its id cleared where it is defined (the master's record for an occurrence).
std::int16_t select_repeat_group_of_field() {
  const FieldPlace place = current_field_place();
  const std::int16_t id = get<fb::RepeatGroupId>(place.definition.s1);
  if (id == 0) return 0;
  if (select_repeat_group(id) == 0) return id;
  put<fb::RepeatGroupId>(place.definition.s1, 0);
  return 0;
}

void show_field() {
  refresh_field();
  place_field();
}

// Anchored panels are fitted to their window once.
void fit_to_anchoring_window() {
  if (panel().runtime_end == 0 || (po::Flags68::get(panel_options_part()) & po::kContainerPanel) != 0) return;
  const CurrentWindow& window = runtime_context().window;
  const std::uint8_t runtime_flags = panel_runtime::Flags::get(panel().block + panel().runtime_area);
  const bool anchors = (po::Flags68::get(panel_options_part()) & po::kAnchorExistingWindow) != 0 &&
                       window.options != nullptr &&
                       (window_options::Flags36::get(window.options) & window_options::kAnchorExisting) != 0;
  if (anchors && (runtime_flags & panel_runtime::kFieldsFitted) == 0) {
    adjust_fields_to_window_size(panel_fixed::Width::get(panel_fixed_part()),
                                 panel_fixed::Height::get(panel_fixed_part()));
  }
  std::uint8_t* area = panel().block + panel().runtime_area;
  panel_runtime::Flags::put(area,
                            static_cast<std::uint8_t>(panel_runtime::Flags::get(area) | panel_runtime::kFieldsFitted));
}

// What the whole drawing and the field pass leave for the top layer.
struct TopLayer {
  std::vector<std::uint32_t> statics;
  std::vector<std::uint32_t> fields;
};

void show_overlaid_pictures(const std::vector<std::uint32_t>& fields) {
  for (const std::uint32_t record : fields) {
    select_field_record(record);
    if (field_kind_of_current() != field_kind::kPicture) continue;
    select_repeat_group_of_field();
    show_field();
    update_field_control();
  }
}

void draw_repeat_group_frames(bool list_frames) {
  const CurrentWindow& window = runtime_context().window;
  for (const std::uint32_t record : area_records(ImageArea::repeat_groups)) {
    select_repeat_group_at(record);
    const RecordPlace group = record_place(record);
    const bool list_frame = get<repeat_type::FrameStyle>(group.s2) == kListFrame;
    if (list_frame == list_frames) draw_repeat_group_frame();
    if (!list_frames || get<repeat_fixed::RowExtra>(group.s1) != 0) continue;
    if (window.fixed != nullptr && window_fixed::CellHeight::get(window.fixed) == 1) {
      paint_repeat_column_backgrounds();
    }
  }
}

void draw_group_frames(bool raised_or_titled) {
  for (const std::uint32_t record : area_records(ImageArea::groups)) {
    select_group_at(record);
    const std::uint8_t border = get<group_attributes::BorderType>(record_place(record).s2);
    if ((border == kRaisedBorder || border == kTitledBorder) == raised_or_titled) draw_group_frame();
  }
}

bool static_on_top(std::uint32_t record) {
  return (get<static_type::Flags>(record_place(record).s2) & kStaticOnTop) != 0;
}

void paint_statics(const std::vector<std::uint32_t>& records) {
  for (const std::uint32_t record : records) {
    select_static_record(record);
    paint_static();
  }
}

void draw_whole(const std::vector<std::uint32_t>& fields, bool pictures_first, TopLayer& top) {
  if (current_show_mode() != window_options::kNoOsWindow) erase_panel_area();
  if (pictures_first) show_overlaid_pictures(fields);
  draw_repeat_group_frames(true);
  draw_group_frames(false);
  std::vector<std::uint32_t> below;
  for (const std::uint32_t record : area_records(ImageArea::statics)) {
    (static_on_top(record) ? top.statics : below).push_back(record);
  }
  paint_statics(below);
  draw_repeat_group_frames(false);
  draw_group_frames(true);
}

// The message line belongs to the first window's own panel.
void show_message_line(std::uint8_t display_state) {
  if (panel_fixed::MessageLength::get(panel_fixed_part()) >= 0) return;
  if ((po::Flags67::get(panel_options_part()) & po::kNoDisplay) != 0) return;
  const CurrentWindow& window = runtime_context().window;
  if (window.record == nullptr || window.record != first_window_record()) return;
  if (std::memcmp(window.options + window_options::PanelName::offset, panel().block + panel_block::Name::offset,
                  panel_block::Name::size) != 0) {
    return;
  }
  const std::int16_t remembered = panel_fixed::MessageField::get(panel_fixed_part());
  if (display_state != 0) {
    if (remembered > 0) select_field(remembered);
    show_field_status_text(1, remembered > 0 ? remembered : -1);
  } else if (remembered <= 0) {
    show_field_status_text(0, -1);
  }
}

void field_pass(const std::vector<std::uint32_t>& fields, bool pictures_shown, TopLayer& top) {
  picture_cell() = 0;
  for (const std::uint32_t record : fields) {
    select_field_record(record);
    if (select_repeat_group_of_field() != 0 && repeat_rows_loaded() != 0) continue;
    if (pictures_shown && field_kind_of_current() == field_kind::kPicture) continue;
    if ((get<fa::Flags51>(current_field_place().definition.s2) & kPrintOnTop) != 0) {
      top.fields.push_back(record);
      continue;
    }
    show_field();
  }
}

// A group that highlights its current row shows it again.
void highlight_group_rows() {
  for (const std::uint32_t record : area_records(ImageArea::groups)) {
    select_group_at(record);
    if (get<group_attributes::SelectType>(record_place(record).s2) != kHighlightRow) continue;
    if (select_field(first_group_member()) != 0 || select_repeat_group_of_field() == 0) continue;
    const std::int16_t row = get<repeat_fixed::CurrentOccurrence>(record_place(runtime_context().repeat_group.record).s1);
    if (row != 0) show_group_members(1, row);
  }
}

void update_picture_controls(const std::vector<std::uint32_t>& fields) {
  if ((picture_cell() & kPictureLoaded) != 0) {
    for (const std::uint32_t record : fields) {
      select_field_record(record);
      if (field_kind_of_current() == field_kind::kPicture) update_field_control();
    }
  }
  picture_cell() = 0;
}

void show_top_layer(const TopLayer& top) {
  paint_statics(top.statics);
  for (const std::uint32_t record : top.fields) {
    select_field_record(record);
    show_field();
  }
}

}  // namespace

int display_panel(const std::uint8_t* name, int mode) {
  const int loaded = get_or_load_panel(name);
  if (loaded != kPanelDone || panel().block == nullptr || !panel().has_image) return 0;
  if ((po::Flags69::get(panel_options_part()) & po::kHidden) != 0) return 0;

  const std::uint8_t remembered_state = po::DisplayState::get(panel_options_part());
  if (window_redisplay() != 0) po::DisplayState::put(panel_options_part(), 1);
  panel_fixed::DefaultButton::put(panel_fixed_part(), 0);
  fit_to_anchoring_window();

  const std::vector<std::uint32_t> fields = area_records(ImageArea::fields);
  const std::uint8_t display_state = po::DisplayState::get(panel_options_part());
  const bool whole = display_state != 0 && (po::Flags67::get(panel_options_part()) & po::kNoDisplay) == 0;
  const bool pictures_first = whole && (po::Flags30::get(panel_options_part()) & po::kOverlaidIcons) != 0;
  TopLayer top;
  if (whole) draw_whole(fields, pictures_first, top);
  show_message_line(display_state);
  field_pass(fields, pictures_first, top);
  highlight_group_rows();
  update_picture_controls(fields);
  show_top_layer(top);

  runtime_context().static_item = CurrentRecord{};
  if (panel().runtime_end != 0 &&
      (panel_runtime::Flags::get(panel().block + panel().runtime_area) & panel_runtime::kCursorRequestPending) != 0) {
    set_cursor_request(-1, 0, 0);
  } else {
    clear_current_field();
  }
  const bool keep = mode != 0 && remembered_state != 0 && window_redisplay() == 1;
  if (!keep) po::DisplayState::put(panel_options_part(), 0);
  return 0;
}

}  // namespace wdx
