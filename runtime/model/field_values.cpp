// Field values: where the value of the current field comes from and how refresh shows it.
//
// Decisions where the text leaves room:
// - The caller's program data is read and initialised only inside the record the panel's
//   program length states: a field whose offset and length pass its end shows its initial
//   value instead.
// - Edited values kept per occurrence come with the converse engine's parts that keep them;
//   until then a field shows its program data or its own initial value.
// - Native controls are made by the window layer when the field is placed; refresh shows the
//   value through the converse engine for every kind.
#include "runtime/model/field_values.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/mask_dates.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace fh = field_header;

constexpr std::size_t kWorkBuffer = 500;
constexpr std::uint8_t kDefaultIfBlank = 0x01;   // attributes byte 52
constexpr std::uint8_t kPushButtonFieldsArea = 0x20;  // attributes byte 52
constexpr std::int16_t kButtonValuesCharset = 4;  // ?IBM bit value
constexpr std::uint8_t kLeavingScreen = 0x80;    // data type byte
constexpr std::uint8_t kPanelNoDisplay = 0x02;   // panel options byte 67
constexpr std::uint8_t kNumeric = 'n', kDate = 'd';
constexpr std::size_t kPictureNamePrefix = 8;

const CurrentPanel& panel() { return runtime_context().panel; }

// Text k of the field's defining record, bounded by its texts section.
const char* definition_text(const FieldPlace& place, std::size_t k, std::size_t& length) {
  std::uint32_t start = 0;
  for (std::size_t i = 0; i < k; ++i) start += header_word(place.definition, fh::kTextLengthWord + i);
  length = 0;
  if (start >= place.definition.s3.length) return nullptr;
  length = std::min<std::size_t>(header_word(place.definition, fh::kTextLengthWord + k),
                                 place.definition.s3.length - start);
  return reinterpret_cast<const char*>(section_bytes(place.definition.s3) + start);
}

std::size_t trimmed(const char* text, std::size_t length) {
  while (length > 0 && (text[length - 1] == ' ' || text[length - 1] == 0)) --length;
  return length;
}

const std::uint8_t* panel_options_part() { return panel().block + panel().options; }

// The caller's program data of the current field occurrence, or null when none is bound or
// the field's bytes do not lie inside the stated record.
std::uint8_t* program_data_of_field(std::size_t length) {
  if (panel().runtime_end == 0 || length == 0) return nullptr;
  const std::uint8_t* area = panel().block + panel().runtime_area;
  auto* data = reinterpret_cast<std::uint8_t*>(
      static_cast<std::uintptr_t>(get_u64le(area + panel_runtime::pointer_slot_offset(1))));
  if (data == nullptr) return nullptr;
  const std::uint64_t end = std::uint64_t{field_data_offset()} + length;
  if (end > get_program_length()) return nullptr;
  return data + field_data_offset();
}

bool all_blank(const std::uint8_t* data, std::size_t length) {
  return std::all_of(data, data + length, [](std::uint8_t c) { return c == ' '; });
}

// Empty program data receives its first contents: zeros for numbers and dates that are
// initialised, else blanks, then the initial value.
void initialise_program_data(const FieldPlace& place, std::uint8_t* data, std::size_t length) {
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  std::size_t n = length;
  if (kind == field_kind::kComboBox) {
    n = std::min<std::size_t>(n, static_cast<std::size_t>(std::max<std::int16_t>(get<fb::ItemLength>(place.definition.s1), 0)));
  }
  const std::uint8_t type = get<fa::DataType>(place.definition.s2);
  const bool zero_date = type == kDate && !(panel_options::DateFormat::get(panel_options_part()) == '/' && get<fa::BlankIfZero>(place.definition.s2) == 'y');
  const bool initialised = panel_options::FormatNumerics::get(panel_options_part()) != 'n' && panel_options::InitializeNumerics::get(panel_options_part()) != 'n' &&
                           get<fa::InitializeNumeric>(place.definition.s2) != 'n';
  std::memset(data, (type == kNumeric || zero_date) && initialised ? '0' : ' ', n);
  std::size_t value_length = 0;
  const char* value = field_initial_value(value_length);
  if (value != nullptr && kind == field_kind::kPicture) {
    const std::size_t skip = std::min(value_length, kPictureNamePrefix);
    value += skip;
    value_length -= skip;
  }
  if (value != nullptr && value_length != 0) ansi_to_oem(std::min(value_length, n), value, reinterpret_cast<char*>(data));
}

// A push button shows its value under ?IBM bit value 4 or with push-button fields area, else
// its initial value.
bool button_shows_value(const FieldPlace& place) {
  return (charset_mode() & kButtonValuesCharset) != 0 ||
         (get<fa::Flags52>(place.definition.s2) & kPushButtonFieldsArea) != 0;
}

}  // namespace

const char* field_initial_value(std::size_t& length) {
  length = 0;
  const FieldPlace place = current_field_place();
  if (panel().block == nullptr || place.own.at == 0) return nullptr;
  // Members of a repeat group take their row's value from the group, except scroll bars,
  // pictures, combo boxes and push buttons.
  const std::int16_t group = get<fb::RepeatGroupId>(place.definition.s1);
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  const bool own_value = kind != 0 && std::strchr("vhiop", kind) != nullptr;
  if (group != 0 && !own_value && select_repeat_group(group) == 0) {
    return repeat_initial_value(length);
  }
  std::size_t text_length = 0;
  const char* text = definition_text(place, field_text::kValue, text_length);
  if (text == nullptr || text_length == 0) return nullptr;
  if (get<fa::DataType>(place.definition.s2) == kDate && text[0] == 't') {
    length = std::min<std::size_t>(static_cast<std::size_t>(std::max(mask_data_length(0), 0)), kTodaySize);
    return length == 0 ? nullptr : today_in_mask();
  }
  std::size_t n = trimmed(text, text_length);
  const std::int16_t program = get<fb::ProgramLength>(place.definition.s1);
  if (get<fa::DataType>(place.definition.s2) == kNumeric && n + 1 == text_length &&
      static_cast<std::int32_t>(n) + 1 == program) {
    n = text_length;
  }
  length = n;
  return n == 0 ? nullptr : text;
}

const char* get_field_value(std::size_t& length, char& source) {
  length = 0;
  source = 0;
  const FieldPlace place = current_field_place();
  if (panel().block == nullptr || place.own.at == 0) return nullptr;
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  const std::int16_t program = get<fb::ProgramLength>(place.definition.s1);
  const bool picture_without_items = kind == field_kind::kPicture && get<fb::ItemLength>(place.definition.s1) == 0;
  if (program > 0 && !picture_without_items) {
    const std::size_t n = static_cast<std::size_t>(program);
    if (std::uint8_t* data = program_data_of_field(n)) {
      const bool blank_default = (get<fa::Flags52>(place.definition.s2) & kDefaultIfBlank) != 0;
      if ((data[0] == 0 || (blank_default && all_blank(data, n))) && kind != field_kind::kListBox) {
        initialise_program_data(place, data, n);
      }
      source = 'p';
      length = n;
      return reinterpret_cast<const char*>(data);
    }
  }
  const char* value = field_initial_value(length);
  if (value != nullptr && kind == field_kind::kPicture && get<fb::ItemLength>(place.definition.s1) != 0 &&
      length > kPictureNamePrefix) {
    value += kPictureNamePrefix;
    length -= kPictureNamePrefix;
  }
  return value;
}

int refresh_field() {
  const FieldPlace place = current_field_place();
  if (panel().block == nullptr || place.own.at == 0) return 0;
  if ((get<fa::DataType>(place.definition.s2) & kLeavingScreen) != 0) return 0;
  const std::uint8_t colour = static_cast<std::uint8_t>(field_colour(1));
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  std::vector<char> work(kWorkBuffer, ' ');
  std::size_t shown = 0;
  if (kind == field_kind::kRadioButton || kind == field_kind::kCheckBox) {
    std::size_t caption_length = 0;
    const char* caption = definition_text(place, field_text::kCaption, caption_length);
    shown = std::min(caption_length, work.size());
    if (shown != 0) std::memcpy(work.data(), caption, shown);
  } else {
    std::size_t length = 0;
    char source = 0;
    const char* value = kind == field_kind::kPushButton && !button_shows_value(place)
                            ? field_initial_value(length)
                            : get_field_value(length, source);
    if (kind == 0 && source == 'p' && length != 0 && static_cast<std::uint8_t>(value[0]) == 0xFF) return 0;
    if (value != nullptr && length > work.size()) work.resize(length, ' ');
    if (value != nullptr) shown = format_for_display(value, length, source, work.data(), work.size());
    if (kind == 0 && get<fa::Usage>(place.definition.s2) != 'm') {
      shown = static_cast<std::size_t>(std::max<std::int16_t>(get<fb::MaximumLength>(place.definition.s1), 0));
      if (shown > work.size()) work.resize(shown, ' ');
    }
  }
  if ((panel_options::Flags67::get(panel_options_part()) & kPanelNoDisplay) != 0) return 0;
  field_value_display().show_field_value(work.data(), shown, 0, colour, kWorkBuffer, field_justify_letter(0));
  if (kind != field_kind::kPicture && kind != field_kind::kSubWindow) {
    if (std::uint8_t* state = field_state_byte(get<fb::Number>(current_field_place().own.s1))) {
      *state = static_cast<std::uint8_t>(*state | panel_runtime::kShown);
    }
  }
  return 0;
}

}  // namespace wdx
