// Scroll-bar fields: SCROLLBAR controls made from the current field, and the positions of
// their thumbs and of the panel window's own bars.
#include <windows.h>

#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/cell_metrics.h"
#include "runtime/window/choice_control_facts.h"
#include "runtime/window/choice_control_plans.h"
#include "runtime/window/choice_controls_windows.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/panel_window_services.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace rf = repeat_fixed;

// The plan's style bits go straight to Windows, so a difference in value would turn a bar the
// wrong way. This stops the build instead.
static_assert(control_style::kBarHorizontal == SBS_HORZ && control_style::kBarVertical == SBS_VERT);

// Thumb positions of the controls run from 0 to this value, set once when the control is made.
constexpr int kRangeTop = 100;
constexpr std::uint8_t kFramedGroup = 'l';
constexpr int kSystemThreeD = 2;

struct GroupFrame {
  std::int32_t top = 0, left = 0, bottom = 0, right = 0;  // client pixels
};

// Positions are whole cells from the window's first visible one: panel origin 2, group row 5 and
// first row 1 give row 6, then pixels. Height and width go through the conversions for tenths
// instead. A current panel and window are required.
GroupFrame frame_of(const RecordPlace& group) {
  const RuntimeContext& context = runtime_context();
  const std::uint8_t* panel = context.panel.block + context.panel.fixed;
  const CellConversionSlots& slots = cell_conversions();
  GroupFrame frame;
  frame.top = slots.rows(panel_fixed::OriginRow::get(panel) + get<rf::Row>(group.s1) -
                         window_fixed::FirstRow::get(context.window.fixed));
  frame.left = slots.columns(panel_fixed::OriginColumn::get(panel) + get<rf::Column>(group.s1) -
                             window_fixed::FirstColumn::get(context.window.fixed));
  frame.bottom = frame.top + slots.tenth_rows(get<rf::Height>(group.s1));
  frame.right = frame.left + slots.tenth_columns(get<rf::Width>(group.s1));
  return frame;
}

// The size in pixels of the group's other bar field, or false when the group names none that
// exists.
bool other_bar_size(std::int16_t number, std::int32_t& width, std::int32_t& height) {
  // Selecting the other bar makes it the current field, which the caller has to undo. On false the
  // sizes are left as they were.
  if (number == 0 || select_field(number) != 0) return false;
  const FieldPlace bar = current_field_place();
  width = cell_conversions().tenth_columns(get<fb::Width>(bar.definition.s1));
  height = cell_conversions().tenth_rows(get<fb::Height>(bar.definition.s1));
  return true;
}

// A bar of a framed repeat group lines up with the frame drawn half a cell around the group,
// and stops short of the group's other bar.
void align_with_group_frame(ControlPlace& place, bool horizontal, std::int16_t group_id) {
  if (group_id == 0 || runtime_context().window.fixed == nullptr) return;
  // The lookups below change the current field and repeat group, while the control is still to be
  // made from the original field. Both are put back at the end, so no path in between may return
  // early.
  const CurrentField field = runtime_context().field;
  const CurrentRecord repeat_group = runtime_context().repeat_group;
  if (select_repeat_group(group_id) == 0) {
    const RecordPlace group = record_place(runtime_context().repeat_group.record);
    if (get<repeat_type::FrameStyle>(group.s2) == kFramedGroup) {
      const GroupFrame frame = frame_of(group);
      const std::int32_t column = cell_conversions().columns(1), row = cell_conversions().rows(1);
      const bool three_d = get_3d_level() == kSystemThreeD;
      std::int32_t other_width = 0, other_height = 0;
      if (horizontal) {
        // Integer halves round down: a column of 9 pixels gives 4 - 9, so the bar starts 5 pixels
        // further left and grows by 10.
        place.x += column / 2 - column;
        place.width += column + 1;
        const bool other = other_bar_size(get<rf::VerticalBar>(group.s1), other_width, other_height);
        if (other) {
          // The lower edge of the bar lands half a row and one pixel below the frame. With bottom
          // 200, a row of 16 and a height of 18, y is 191 and the edge 209.
          place.y = frame.bottom + row / 2 + 1 - place.height;
          // One pixel less than the other bar's width is taken off, so a width of 17 shortens this
          // bar by 16.
          place.width -= other_width - 1;
        }
        if (three_d) {
          // At this level the bar is drawn in by 2 pixels at both ends, hence 4 off the length.
          // The cross position moves only if it was taken from the frame above.
          place.x += 2;
          if (other) place.y -= 2;
          place.width -= 4;
        }
      } else {
        // The vertical bar follows the same steps with rows for columns: it starts half a row
        // higher and is longer by a row and a pixel.
        place.y += row / 2 - row;
        place.height += row + 1;
        const bool other = other_bar_size(get<rf::HorizontalBar>(group.s1), other_width, other_height);
        if (other) {
          // Here the left edge is placed, so the bar stands outside the frame: right 300 and a
          // column of 8 give x 305.
          place.x = frame.right + column / 2 + 1;
          place.height -= other_height - 1;
        }
        if (three_d) {
          if (other) place.x -= 2;
          place.y += 2;
          place.height -= 4;
        }
      }
    }
  }
  // Restored also when the group was not found or has no frame, since the selection may have been
  // tried.
  runtime_context().field = field;
  runtime_context().repeat_group = repeat_group;
}

}  // namespace

// Both parameters are ignored, as everything comes from the current field. The answer is 0 on each
// path, so it does not tell whether a control was made.
int create_scrollbar_control(const char*, std::size_t) {
  const ChoiceFieldFacts field = current_choice_field();
  if (!field.present) return 0;
  ControlPlace place = field_control_place();
  const FieldPlace own = current_field_place();
  align_with_group_frame(place, field.kind == field_kind::kHorizontalBar, get<fb::RepeatGroupId>(own.definition.s1));
  const ControlPlan plan = scroll_bar_plan(field);
  create_control_window("SCROLLBAR", "", plan.style, place.x, place.y, place.width, place.height, plan.id);
  HWND control = current_control_window();
  if (control == nullptr) return 0;
  // The range is set without a redraw, and UpdateWindow then paints what is pending.
  SetScrollRange(control, SB_CTL, 0, kRangeTop, FALSE);
  UpdateWindow(control);
  return 0;
}

// 'v' and 'h' move the panel window's own bars. Another letter means the current field's control,
// which is left alone while the field is greyed or hidden.
int set_scrollbar_position(int position, char which) {
  if (which == 'v' || which == 'h') {
    HWND panel = static_cast<HWND>(current_window_handle());
    if (panel != nullptr) SetScrollPos(panel, which == 'v' ? SB_VERT : SB_HORZ, position, TRUE);
    return 0;
  }
  const char protection = get_field_protection(-1);
  if (protection == field_attributes::kGreyed || protection == field_attributes::kHidden) return 0;
  HWND control = current_control_window();
  if (control != nullptr) SetScrollPos(control, SB_CTL, position, TRUE);
  return 0;
}

}  // namespace wdx
