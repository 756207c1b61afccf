// Field values: where the value of the current field comes from and how refresh shows it.
//
// Decisions where the text leaves room:
// - The caller's program data is read and initialised only inside the record the panel's
//   program length states: a field whose offset and length pass its end shows its initial
//   value instead.
// - A value kept in the occurrence state answers only while no program data is bound: bound
//   data is the newer one, as the caller changes it between conversations.
#include "runtime/model/field_values.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_colours.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_display.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/mask_dates.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_place.h"
#include "runtime/model/repeat_text_shift.h"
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
constexpr std::uint8_t kPictureWithoutFile = 5;  // data type of a picture shown as it is
constexpr int kValueState = 2;                  // occurrence state kinds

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
  if (field_rows_in_row_buffer()) return group_row_data_ptr();
  const std::uint8_t* area = panel().block + panel().runtime_area;
  auto* data = reinterpret_cast<std::uint8_t*>(
      static_cast<std::uintptr_t>(get_u64le(area + panel_runtime::pointer_slot_offset(1))));
  if (data == nullptr) return nullptr;
  const std::uint64_t offset = std::uint64_t{field_data_offset()} + scrolled_row_bytes();
  if (offset + length > get_program_length()) return nullptr;
  return data + offset;
}

std::int16_t save_mode() {
  const std::int16_t mode = converse_state().save_mode;
  return mode == -1 ? std::int16_t{0} : mode;
}

std::int16_t own_occurrence() { return get<fb::Occurrence>(current_field_place().own.s1); }

// The converse engine keeps values for the occurrences of the field's master.
bool master_has_value_states() {
  const std::uint8_t* state = field_state_byte(master_field_number());
  return state != nullptr && (*state & panel_runtime::kValueItems) != 0;
}

bool field_is_shown() {
  const std::uint8_t* state = field_state_byte(get<fb::Number>(current_field_place().own.s1));
  return state != nullptr && (*state & panel_runtime::kShown) != 0;
}

// The caller's data, in the display code page, kept as the occurrence's value as well.
void keep_data_in_state(const std::uint8_t* data, std::size_t length) {
  std::uint8_t* state = find_occurrence_state(kValueState, own_occurrence());
  if (state == nullptr) state = make_occurrence_state(kValueState, own_occurrence());
  if (state == nullptr) return;
  const std::size_t n = std::min<std::size_t>(length, field_conversation().occurrence_value_size());
  oem_to_ansi(n, reinterpret_cast<const char*>(data), reinterpret_cast<char*>(state));
}

// Multi-line entries (but windowed statics) and pictures without a file show their value
// unmasked.
bool shown_as_it_is(const FieldPlace& place) {
  const bool windowed_static = (get<fa::Flags52>(place.definition.s2) & fa::kWindowedStatic) != 0;
  if (is_multiline_entry(place) != 0 && !windowed_static) return true;
  return get<fa::ControlKind>(place.definition.s2) == field_kind::kPicture &&
         get<fa::DataType>(place.definition.s2) == kPictureWithoutFile;
}

// Entry fields refreshed only on change, and windowed statics, are drawn only when the value
// they keep changed, unless the panel is drawn whole or the field is not shown yet.
bool refreshes_only_on_change(const FieldPlace& place) {
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  if (kind == field_kind::kNone) return (get<fa::Flags48>(place.definition.s2) & fa::kRefreshOnlyOnChange) != 0;
  return kind == field_kind::kSystemEntry && (get<fa::Flags52>(place.definition.s2) & fa::kWindowedStatic) != 0;
}

bool left_as_it_is(const char* value, std::size_t length) {
  const bool changed = field_conversation().set_occurrence_value(value, length) != 0;
  return !changed && panel_options::DisplayState::get(panel_options_part()) == 0 && field_is_shown();
}

// The field's native control made for its first display; a sub-window field only marks itself.
void display_control(std::uint8_t kind, const char* value, std::size_t length) {
  if (kind == field_kind::kSubWindow) {
    mark_subwindow_field_shown();
    return;
  }
  if (kind == field_kind::kNone || std::strchr("eprclovh", kind) == nullptr) return;
  apply_font(get<fb::FontId>(current_field_place().definition.s1));
  display_field_control(value, length);
}

// Under a save mode, or on a panel of the old data handling, entry fields, system entries and
// combo boxes keep what they read from the caller's data.
bool keeps_data_in_state(std::uint8_t kind) {
  const bool old_handling = (panel_options::Flags67::get(panel_options_part()) & panel_options::kOldDataHandling) != 0;
  return (save_mode() != 0 || old_handling) &&
         (kind == field_kind::kNone || kind == field_kind::kSystemEntry || kind == field_kind::kComboBox);
}

bool all_blank(const std::uint8_t* data, std::size_t length) {
  return std::all_of(data, data + length, [](std::uint8_t c) { return c == ' '; });
}

// On a panel that does not format numerics the program's record holds the edited text: the
// data is formatted with number formatting on for this once and written back.
void store_edited_text(std::uint8_t* data, std::size_t length) {
  std::uint8_t* options = panel().block + panel().options;
  std::vector<char> edited(std::max(kWorkBuffer, length), ' ');
  panel_options::FormatNumerics::put(options, ' ');
  const std::size_t shown =
      format_for_display(reinterpret_cast<const char*>(data), length, 'p', edited.data(), edited.size());
  panel_options::FormatNumerics::put(panel().block + panel().options, 'n');
  ansi_to_oem(std::min(shown, length), edited.data(), reinterpret_cast<char*>(data));
}

// Empty program data receives its first contents: zeros for numbers and dates that are
// initialised, else blanks, then the initial value.
void initialise_program_data(const FieldPlace& place, std::uint8_t* data, std::size_t length, bool with_initial_value) {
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
  if (!with_initial_value) return;
  std::size_t value_length = 0;
  const char* value = field_initial_value(value_length);
  if (value != nullptr && kind == field_kind::kPicture) {
    const std::size_t skip = std::min(value_length, kPictureNamePrefix);
    value += skip;
    value_length -= skip;
  }
  if (value != nullptr && value_length != 0) ansi_to_oem(std::min(value_length, n), value, reinterpret_cast<char*>(data));
  if (panel_options::FormatNumerics::get(panel_options_part()) == 'n') store_edited_text(data, n);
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
  FieldPlace place = current_field_place();
  if (panel().block == nullptr || place.own.at == 0) return nullptr;
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  const std::int16_t program = get<fb::ProgramLength>(place.definition.s1);
  const char* value = nullptr;
  bool edited = false;
  if (kind != field_kind::kListBox && kind != field_kind::kPicture && master_has_value_states()) {
    if (const std::uint8_t* state = find_occurrence_state(kValueState, own_occurrence())) {
      value = reinterpret_cast<const char*>(state);
      length = field_conversation().occurrence_value_size();
      if ((get<fa::DataFlags>(place.definition.s2) & fa::kProgramLengthGiven) != 0) {
        length = std::min(length, static_cast<std::size_t>(std::max<std::int16_t>(program, 0)));
      }
      source = 'p';
      edited = true;
    }
  }
  const bool picture_without_items = kind == field_kind::kPicture && get<fb::ItemLength>(place.definition.s1) == 0;
  if (program > 0 && !picture_without_items) {
    const std::size_t n = static_cast<std::size_t>(program);
    if (std::uint8_t* data = program_data_of_field(n)) {
      const bool blank_default = (get<fa::Flags52>(place.definition.s2) & kDefaultIfBlank) != 0;
      if ((data[0] == 0 || (blank_default && all_blank(data, n))) && kind != field_kind::kListBox) {
        initialise_program_data(place, data, n, !edited || save_mode() != 0);
      } else if (keeps_data_in_state(kind) && data[0] != 0) {
        keep_data_in_state(data, n);
      }
      source = 'p';
      length = n;
      return reinterpret_cast<const char*>(data);
    }
  }
  if (length != 0) return value;
  value = field_initial_value(length);
  place = current_field_place();
  if (value != nullptr && kind == field_kind::kPicture && get<fb::ItemLength>(place.definition.s1) != 0 &&
      length > kPictureNamePrefix) {
    value += kPictureNamePrefix;
    length -= kPictureNamePrefix;
  }
  return value;
}

std::string_view current_field_text(std::size_t i) {
  const RecordPlace& record = current_field_place().definition;
  if (record.at == 0 || record.header_length < fh::header_reaching_text(i)) return {};
  std::size_t at = 0;
  for (std::size_t k = 0; k < i; ++k) at += header_word(record, fh::kTextLengthWord + k);
  const std::size_t length = header_word(record, fh::kTextLengthWord + i);
  if (at + length > record.s3.length) return {};
  return {reinterpret_cast<const char*>(section_bytes(record.s3)) + at, length};
}

const char* field_caption_text(std::size_t& length) {
  length = 0;
  const FieldPlace place = current_field_place();
  if (panel().block == nullptr || place.own.at == 0) return nullptr;
  const char* text = definition_text(place, field_text::kCaption, length);
  return length == 0 ? nullptr : text;
}

int refresh_field() {
  FieldPlace place = current_field_place();
  if (panel().block == nullptr || place.own.at == 0) return 0;
  if ((get<fa::DataType>(place.definition.s2) & kLeavingScreen) != 0) return 0;
  const std::uint8_t colour = static_cast<std::uint8_t>(field_colour(1));
  apply_font(get<fb::FontId>(current_field_place().definition.s1));
  place = current_field_place();
  const std::uint8_t kind = get<fa::ControlKind>(place.definition.s2);
  std::vector<char> work(kWorkBuffer, ' ');
  std::size_t shown = 0;
  const char* value = nullptr;
  std::size_t length = 0;
  char source = 0;
  std::vector<char> held;
  const auto copy_in = [&](const char* text, std::size_t n) {
    if (text == nullptr) n = 0;
    if (n > work.size()) work.resize(n, ' ');
    if (n != 0) std::memcpy(work.data(), text, n);
    shown = n;
  };

  if (kind == field_kind::kRadioButton || kind == field_kind::kCheckBox) {
    value = field_caption_text(length);
    copy_in(value, length);
  } else if (kind == field_kind::kPushButton) {
    value = button_shows_value(place) ? get_field_value(length, source) : field_initial_value(length);
    copy_in(value, length);
  } else {
    value = get_field_value(length, source);
    place = current_field_place();
    if (kind == field_kind::kListBox || kind == field_kind::kComboBox) {
      copy_in(value, length);
    } else {
      if (kind == field_kind::kNone && source == 'p' && length != 0 && static_cast<std::uint8_t>(value[0]) == 0xFF) return 0;
      if (refreshes_only_on_change(place)) {
        // Keeping the value may move the panel block the value lies in.
        held.assign(value, value + (value != nullptr ? length : 0));
        value = held.data();
        if (left_as_it_is(value, length)) return 0;
        place = current_field_place();
      }
      if (shown_as_it_is(place)) {
        copy_in(value, length);
      } else {
        if (value != nullptr && length > work.size()) work.resize(length, ' ');
        if (value != nullptr) shown = format_for_display(value, length, source, work.data(), work.size());
      }
      const bool whole_length = (kind == field_kind::kNone && get<fa::Usage>(place.definition.s2) != 'm') ||
                                kind == field_kind::kSystemEntry;
      if (whole_length) {
        shown = static_cast<std::size_t>(std::max<std::int16_t>(get<fb::MaximumLength>(place.definition.s1), 0));
        if (shown > work.size()) work.resize(shown, ' ');
      }
    }
  }
  if ((panel_options::Flags67::get(panel_options_part()) & kPanelNoDisplay) != 0) return 0;

  // A list or combo box whose program value is one item keeps its items in the initial value:
  // the list shows the items, the combo box its value in the display code page.
  const bool item_value = (kind == field_kind::kListBox || kind == field_kind::kComboBox) && source == 'p' &&
                          length <= static_cast<std::size_t>(
                                        std::max<std::int16_t>(get<fb::ItemLength>(place.definition.s1), 0));
  std::vector<char> program_value;
  if (item_value && kind == field_kind::kComboBox) {
    program_value.assign(work.begin(), work.begin() + static_cast<std::ptrdiff_t>(shown));
  }
  std::size_t items_length = 0;
  const char* items = item_value ? field_initial_value(items_length) : nullptr;
  const std::int16_t number = get<fb::Number>(current_field_place().own.s1);
  const std::uint8_t* state = field_state_byte(number);
  if (state == nullptr || (*state & panel_runtime::kShown) == 0) {
    if (item_value) {
      const std::vector<char> list(items, items + items_length);
      display_control(kind, list.data(), list.size());
    } else {
      display_control(kind, work.data(), shown);
    }
  }
  if (item_value && kind == field_kind::kComboBox) {
    if (program_value.size() > work.size()) work.resize(program_value.size(), ' ');
    oem_to_ansi(program_value.size(), program_value.data(), work.data());
    shown = program_value.size();
  } else if (item_value) {
    items = field_initial_value(items_length);
    copy_in(items, items_length);
  }
  // The fields of a group scrolled sideways show their texts from its horizontal position.
  const bool shows_text = kind == field_kind::kNone || kind == field_kind::kSystemEntry;
  field_value_display().show_field_value(work.data(), shown, shows_text ? repeat_text_start() : 0, colour, kWorkBuffer,
                                         field_justify_letter(0));
  if (kind != field_kind::kPicture && kind != field_kind::kSubWindow) {
    if (std::uint8_t* shown_state = field_state_byte(get<fb::Number>(current_field_place().own.s1))) {
      *shown_state = static_cast<std::uint8_t>(*shown_state | panel_runtime::kShown);
    }
  }
  return 0;
}

int set_field_caption(const char* text, std::size_t length, char source) {
  if (text == nullptr) length = 0;
  std::vector<char> caption(text, text + length);
  if (source == 'p') oem_to_ansi(length, text, caption.data());
  item_display().set_button_caption(caption.data(), caption.size());
  return 0;
}

}  // namespace wdx
