// Settled here where the text leaves it open: the kept input holds as much of the text as a
// field can hold (500 characters, or up to a NUL); a range or value list is compared only over
// the bytes its text holds (value_limits.h); a value list whose first byte is NUL counts as no
// list; a parse that gives no data skips the range and the list.
#include "runtime/converse/input_validation.h"

#include <array>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/input_error_report.h"
#include "runtime/converse/input_messages.h"
#include "runtime/converse/kept_input.h"
#include "runtime/converse/value_limits.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_lookups.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/text_services.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/window_event_hooks.h"

namespace wdx {

namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace po = panel_options;
namespace ca = converse_action;

constexpr int kValid = 0;
constexpr int kInvalid = -1;
constexpr std::size_t kTextLimit = 500;
constexpr std::uint8_t kYes = 'y';
constexpr std::uint8_t kNo = 'n';
constexpr char kValidateMode = 'v';
// Low byte 8: no action code has it, but the back-tab rule names it.
constexpr std::uint8_t kBackTabLike = 8;

template <typename Field>
typename Field::value_type panel_option() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  return Field::get(panel.block + panel.options);
}

std::size_t field_length() {
  const std::int16_t n = field_data_length();
  if (n <= 0) return 0;
  return static_cast<std::size_t>(n) < kTextLimit ? static_cast<std::size_t>(n) : kTextLimit;
}

bool is_number_or_date(std::uint8_t type) { return type == 'n' || type == 'd'; }

// Blanks may stand for a number only when numerics are not initialised.
bool numerics_stay_blank(const SectionPlace& attributes) {
  return panel_option<po::InitializeNumerics>() == kNo || get<fa::InitializeNumeric>(attributes) == kNo;
}

bool all_blank(const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    if (text[i] != ' ') return false;
  }
  return true;
}

// Shift+Tab (and a jump back to an earlier field) passes a blank required field on panels that
// let it.
bool back_tab_passes_required(std::uint16_t action, std::int16_t field) {
  const std::uint8_t letter = panel_option<po::BackTabOverridesRequired>();
  if (letter != 'a' && letter != 'b') return false;
  const std::uint8_t code = ca::code_of(action);
  if (code == ca::kPreviousField || code == kBackTabLike) return true;
  return code == ca::kPendingField &&
         field_tab_position(converse_wait_state().next_field) < field_tab_position(field);
}

void apply_justification(char* text, std::size_t n, const SectionPlace& attributes) {
  if (get<fa::SpecialFormat>(attributes) == kYes || get<fa::DataType>(attributes) == 'd') return;
  switch (get<fa::Justify>(attributes)) {
    case 'l': left_justify_text(text, n); break;
    case 'r': right_justify_text(text, n); break;
    case 'c': centre_text(text, n); break;
    default: break;
  }
}

char field_case_mode(const SectionPlace& attributes) {
  const std::uint8_t letter = get<fa::Case>(attributes);
  if (letter != 0 && letter != ' ') return static_cast<char>(letter);
  return option_case_letter();
}

void apply_case(char* text, std::size_t n, const SectionPlace& attributes) {
  switch (field_case_mode(attributes)) {
    case 'u': upper_text(text, n); break;
    case 'l': lower_text(text, n); break;
    case 'f': capitalise_first(text, n); break;
    default: break;
  }
}

// A system entry's text reaches to its last non-blank, which may lie past the field's length.
std::size_t typed_extent(const char* text) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < kTextLimit && text[i] != '\0'; ++i) {
    if (text[i] != ' ') end = i + 1;
  }
  return end;
}

// The first failed check's message, 0 when every check passes; the text is rewritten on the way.
int first_failure(char* text, std::uint16_t action, const FieldPlace& place) {
  const SectionPlace& attributes = place.definition.s2;
  const std::size_t n = field_length();
  const std::uint8_t type = get<fa::DataType>(attributes);
  const bool blank = all_blank(text, n);
  bool zero_counts_as_empty = false;
  if (get<fa::Required>(attributes) == kYes &&
      !back_tab_passes_required(action, get<fb::Number>(place.own.s1))) {
    if (blank) return input_message::kRequired;
    zero_counts_as_empty =
        is_number_or_date(type) && !numerics_stay_blank(attributes) && has_no_significant_digit(text, n) != 0;
  }
  if (blank) return 0;
  apply_justification(text, n, attributes);
  apply_case(text, n, attributes);
  if (get<fa::ImbeddedBlanks>(attributes) == kNo && has_embedded_blank(text, n)) {
    return input_message::kEmbeddedBlanks;
  }
  if (get<fa::ControlKind>(attributes) == field_kind::kSystemEntry && typed_extent(text) > n) {
    return input_message::kTooLong;
  }
  // Room beyond the 500 characters for whatever a sign or a date adds.
  std::array<char, 2 * kTextLimit> data{};
  const int parsed = parse_field_input(text, kValidateMode, data.data());
  if (parsed < 0) return -parsed;
  if (zero_counts_as_empty) return input_message::kRequired;
  const std::size_t r = static_cast<std::size_t>(parsed) < data.size() ? static_cast<std::size_t>(parsed) : data.size();
  std::size_t range_length = 0;
  std::size_t values_length = 0;
  const char* range = field_range_text(range_length);
  const char* values = field_value_list(values_length);
  return check_value_limits(data.data(), r, range, range_length, values, values_length);
}

}  // namespace

int has_no_significant_digit(const char* text, std::size_t length) {
  if (text == nullptr) return 1;
  for (std::size_t i = 0; i < length; ++i) {
    if (text[i] >= '1' && text[i] <= '9') return 0;
  }
  return 1;
}

int finish_validation(int result, std::uint16_t* action) {
  std::uint16_t unused = 0;
  if (action == nullptr) action = &unused;
  int final_result = result == 0 ? kValid : kInvalid;
  if (final_result == kValid) {
    if ((panel_option<po::Flags66>() & po::kAlwaysPassData) != 0) {
      *action = static_cast<std::uint16_t>(*action & ~ca::kOverride);
    }
  } else if ((*action & ca::kOverride) != 0) {
    // The panel's override key ended the step: its text is not taken, so it need not be valid.
    final_result = kValid;
  }
  if (final_result == kValid) {
    clear_kept_input();
  } else if (has_kept_input()) {
    // The child conversation switches panels and comes back to the field with its text.
    final_result = kValid;
    if (ca::code_of(*action) == ca::kWindowSwitch) *action = ca::as_validation_failure(*action);
  }
  return final_result;
}

int validate_field_input(char* text, std::uint16_t* action, int* cursor_column, int* first_shown, char mode) {
  std::uint16_t unused = 0;
  if (action == nullptr) action = &unused;
  const FieldPlace place = current_field_place();
  if (text == nullptr || place.own.at == 0) return finish_validation(kValid, action);
  if ((panel_option<po::Flags30>() & po::kIgnoreEdits) != 0) {
    *action = static_cast<std::uint16_t>(*action | ca::kOverride);
    return finish_validation(kValid, action);
  }
  if (is_multiline_entry() != 0) return finish_validation(kValid, action);
  note_validation_start(text, strnlen(text, kKeptInputSize), *action, converse_child_mode());
  const int message = first_failure(text, *action, place);
  if (message == 0) return finish_validation(kValid, action);
  report_input_error(message, text, cursor_column, first_shown, mode, action);
  return finish_validation(kInvalid, action);
}

int check_typed_char(char character, int position) {
  const FieldPlace place = current_field_place();
  if (place.own.at == 0) return 0;
  const SectionPlace& attributes = place.definition.s2;
  const std::uint8_t type = get<fa::DataType>(attributes);
  const auto c = static_cast<unsigned char>(character);
  const bool digit = c >= '0' && c <= '9';
  const bool blank = c == ' ';
  if (is_number_or_date(type)) {
    if (digit || (blank && numerics_stay_blank(attributes))) return 0;
    if (type == 'n') {
      load_runtime_options();
      if (character == decimal_char() || character == thousands_char() || c == '-' || c == '+') return 0;
    }
    return input_message::kNotNumeric;
  }
  std::size_t mask_length = 0;
  const char* mask = field_edit_mask(mask_length);
  if (mask == nullptr || mask_length == 0) return 0;
  std::size_t at = 0;
  if (get<fa::SpecialFormat>(attributes) == kYes) {
    if (position < 0 || static_cast<std::size_t>(position) >= mask_length) return 0;
    at = static_cast<std::size_t>(position);
  }
  switch (mask[at]) {
    case 'A': case 'a': {
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      return letter || blank ? 0 : input_message::kNotAlphabetic;
    }
    case '9':
      return digit || blank ? 0 : input_message::kNotNumeric;
    default:
      return 0;
  }
}

int check_typed_char_and_report(char character, int position) {
  const int message = check_typed_char(character, position);
  if (message == 0) return 1;
  show_input_error_keeping_state(message);
  return 0;
}

}  // namespace wdx
