// display-field (58) and set-cursor (84): one field of the panels shown in the current window,
// named by number (or by name for 0) and occurrence, drawn again or given a cursor mark.
//
// Decisions where the text leaves room:
// - Data that is shorter than the length the edit mask gives a field of program length 0 is
//   padded with blanks to it, so that the redraw never reads past the caller's data.
// - A request whose character area does not reach the colour (byte 70) or the protection
//   (byte 31) lends the redraw a zero byte in their place.
// - A save mode not yet read (-1) counts as 0 for the redraw from the request's data.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_group_redraw.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/codepage.h"
#include "runtime/window/field_request_display.h"

namespace wdx {

namespace {

namespace fb = field_base;
namespace fa = field_attributes;

constexpr std::uint8_t kRedrawControl = 'r';        // request byte 31
constexpr std::size_t kColourByte = fa::ColourId::offset;
constexpr std::size_t kProtectionByte = fa::Protection::offset;
constexpr std::uint8_t kRowsInGroupBuffer = 0x20;   // request byte 73
constexpr std::uint8_t kFirstPictureWithoutFile = 5;  // attributes byte 30 from here on
constexpr std::size_t kPictureValuePrefix = 8;
constexpr std::int16_t kSaveModeIgnorePointers = 0x01;
constexpr std::int16_t kSaveModeRequestData = 0x02;
constexpr int kRedrawRowsAndBars = 2;

// The parts of a field request as far as its lengths say they reach.
struct FieldRequest {
  std::int16_t number = 0;
  std::int16_t occurrence = 0;
  const std::uint8_t* name = nullptr;
  std::uint8_t* character = nullptr;
  std::uint16_t character_length = 0;
  std::uint8_t byte(std::size_t i) const { return i < character_length ? character[i] : std::uint8_t{0}; }
  // The data: the third text of the variable area.
  char* data = nullptr;
  std::size_t data_length = 0;
};

FieldRequest read_request(std::uint8_t* block) {
  const ParameterBlock b(block);
  FieldRequest r;
  r.number = b.binary_word(0);
  r.occurrence = b.binary_word(3);
  r.character = b.character();
  r.character_length = b.character_length();
  if (r.character_length >= fa::kNameLength) r.name = r.character;
  const std::size_t before = std::size_t{b.list_word(field_header::kTextLengthWord + field_text::kFormat)} +
                             b.list_word(field_header::kTextLengthWord + field_text::kCaption);
  const std::size_t variable = b.variable_length();
  const std::size_t asked = b.list_word(field_header::kTextLengthWord + field_text::kValue);
  if (before < variable) {
    r.data = reinterpret_cast<char*>(b.variable()) + before;
    r.data_length = std::min(asked, variable - before);
  }
  return r;
}

std::uint8_t* runtime_slot(int n) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || panel.runtime_end == 0) return nullptr;
  return panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(n);
}

std::uint64_t slot_value(int n) {
  const std::uint8_t* slot = runtime_slot(n);
  return slot != nullptr ? get_u64le(slot) : 0;
}

void set_slot(int n, const void* at) {
  if (std::uint8_t* slot = runtime_slot(n)) put_u64le(slot, reinterpret_cast<std::uintptr_t>(at));
}

bool pointers_ignored() {
  const std::int16_t mode = converse_state().save_mode;
  return mode != -1 && (mode & kSaveModeIgnorePointers) != 0;
}

bool has_control(const FieldPlace& place) {
  return get<fb::HandleLow>(place.own.s1) != 0 || get<fa::HandleHigh>(place.definition.s2) != 0;
}

// Draws the current field from the request's data as if it were the program's data: the
// field's data words and pointer slots are lent to the request and given back after.
void refresh_from_request(const FieldRequest& request, const char* data, std::size_t length) {
  const FieldPlace place = current_field_place();
  const std::int16_t offset = get<fb::DataOffset>(place.own.s1);
  const std::int16_t program = get<fb::Callback>(place.definition.s1);
  const std::int16_t program_length = get<fb::ProgramLength>(place.definition.s1);
  const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
  const std::uint64_t slots[3] = {slot_value(1), slot_value(2), slot_value(3)};
  const std::int16_t save_mode = converse_state().save_mode;

  put<fb::DataOffset>(place.own.s1, 0);
  put<fb::Callback>(place.definition.s1, 1);
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  if (kind != field_kind::kVerticalBar && kind != field_kind::kHorizontalBar) put<fb::RepeatGroupId>(place.definition.s1, 0);
  std::vector<char> padded;
  if (program_length == 0) {
    const int mask_length = std::max(parse_field_input(nullptr, 0, nullptr), 0);
    put<fb::ProgramLength>(place.definition.s1, static_cast<std::int16_t>(mask_length));
    if (static_cast<std::size_t>(mask_length) > length) {
      padded.assign(static_cast<std::size_t>(mask_length), ' ');
      std::memcpy(padded.data(), data, length);
      data = padded.data();
    }
  }
  const std::uint8_t lent_zero[1] = {0};
  set_slot(1, data);
  set_slot(2, request.character_length > kColourByte ? request.character + kColourByte : lent_zero);
  set_slot(3, request.character_length > kProtectionByte ? request.character + kProtectionByte : lent_zero);
  const std::int16_t known = save_mode == -1 ? 0 : save_mode;
  converse_state().save_mode = static_cast<std::int16_t>((known & kSaveModeIgnorePointers) != 0
                                                             ? known & ~kSaveModeIgnorePointers
                                                             : known | kSaveModeRequestData);
  refresh_field();

  // The redraw may have moved the panel block: the places are found again.
  const FieldPlace after = current_field_place();
  converse_state().save_mode = save_mode;
  put<fb::ProgramLength>(after.definition.s1, program_length);
  put<fb::DataOffset>(after.own.s1, offset);
  put<fb::Callback>(after.definition.s1, program);
  put<fb::RepeatGroupId>(after.definition.s1, group);
  for (int n = 1; n <= 3; ++n) {
    if (std::uint8_t* slot = runtime_slot(n)) put_u64le(slot, slots[n - 1]);
  }
}

void copy_into_group_row(const char* data, std::size_t length) {
  std::uint8_t* row = group_row_data_ptr();
  if (row == nullptr) return;
  const std::int16_t save_mode = converse_state().save_mode;
  if (pointers_ignored()) converse_state().save_mode = static_cast<std::int16_t>(save_mode & ~kSaveModeIgnorePointers);
  const std::int16_t program_length = get<fb::ProgramLength>(current_field_place().definition.s1);
  const std::size_t n = std::min(length, static_cast<std::size_t>(std::max<std::int16_t>(program_length, 0)));
  ansi_to_oem(n, data, reinterpret_cast<char*>(row));
  converse_state().save_mode = save_mode;
}

}  // namespace

std::int16_t handle_display_field(std::uint8_t* block) {
  const FieldRequest request = read_request(block);
  if (select_field_occurrence(request.number, request.name, request.occurrence) != 0) return 1;
  const FieldPlace place = current_field_place();
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  const bool redraw_control = request.byte(kProtectionByte) == kRedrawControl;
  const char* data = request.data;
  std::size_t data_length = request.data_length;

  if (kind == field_kind::kPicture && redraw_control && get<fa::DataType>(place.definition.s2) < kFirstPictureWithoutFile) {
    std::size_t length = 0;
    char source = 0;
    const char* value = get_field_value(length, source);
    if (value != nullptr && get<fb::ItemLength>(place.definition.s1) == 0) {
      const std::size_t skip = std::min(length, kPictureValuePrefix);
      value += skip;
      length -= skip;
    }
    if (value != nullptr) release_cached_picture(value, length);
    const bool carries_data = request.data_length != 0 && static_cast<std::uint8_t>(request.data[0]) > ' ';
    if (!carries_data) {
      data = value;
      data_length = value != nullptr ? length : 0;
    }
  }

  const std::int16_t program_length = get<fb::ProgramLength>(current_field_place().definition.s1);
  const bool covers = data_length > 0 && static_cast<std::int32_t>(data_length) >= program_length;
  const bool rows_in_group = (request.byte(fa::DataFlags::offset) & kRowsInGroupBuffer) != 0;
  if (covers) {
    if (!pointers_ignored() && slot_value(1) != 0 && !rows_in_group) {
      refresh_field();
    } else {
      // The data may lie in the panel's own value (a picture): it is copied before the redraw.
      const std::vector<char> copy(data, data + data_length);
      refresh_from_request(request, copy.data(), copy.size());
      if (rows_in_group) copy_into_group_row(copy.data(), copy.size());
    }
  } else {
    refresh_field();
  }

  const FieldPlace shown = current_field_place();
  const std::uint8_t usage = get<fa::Usage>(shown.definition.s2);
  if (kind == field_kind::kListBox && (usage == 'm' || usage == 'n') && data != nullptr && covers) {
    set_list_multi_selection(data, data_length);
  }
  if (!redraw_control) {
    if (kind == field_kind::kPicture) update_field_control();
  } else if (!has_control(shown)) {
    if (kind == field_kind::kPicture) {
      if (std::uint8_t* state = field_state_byte(get<fb::Number>(shown.own.s1))) *state &= static_cast<std::uint8_t>(~1u);
      update_field_control();
    }
  } else {
    repaint_control();
  }
  return 0;
}

std::int16_t handle_set_cursor(std::uint8_t* block) {
  const ParameterBlock b(block);
  const FieldRequest request = read_request(block);
  int selected = select_field_occurrence(request.number, request.name, request.occurrence);
  if (selected == 2) {
    const std::int16_t group = get<fb::RepeatGroupId>(current_field_place().definition.s1);
    if (select_repeat_group(group) == 0) {
      std::uint8_t* fixed = runtime_context().panel.block + runtime_context().repeat_group.section1;
      const std::int16_t rows = repeat_fixed::Rows::get(fixed);
      const std::int16_t visible = repeat_fixed::VisibleRows::get(fixed);
      std::int32_t first = std::int32_t{request.occurrence} - 1;
      if (first + visible > rows) first = rows - visible;
      repeat_fixed::FirstVisible::put(fixed, static_cast<std::int16_t>(std::max<std::int32_t>(first, 0)));
      redraw_repeat_group(kRedrawRowsAndBars);
    }
    select_field_occurrence(request.number, request.name, request.occurrence);
    selected = 0;
  }
  if (selected != 0) return 1;
  set_cursor_request(b.binary_word(7), static_cast<std::uint16_t>(b.binary_word(14)), request.byte(kColourByte));
  return 0;
}

}  // namespace wdx
