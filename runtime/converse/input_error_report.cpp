// Settled here where the text leaves it open: the message file counts as read by a mark of its
// own, not by the caption's first character, so a caption that begins with '?' does not read
// the file again; a regular entry field is shown again in its default colour and the mode letter
// of the caller does not change how it is shown.
#include "runtime/converse/input_error_report.h"

#include <array>
#include <cstring>

#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/field_value_display.h"
#include "runtime/converse/kept_input.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/text/codepage.h"
#include "runtime/text/text_services.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/drawing_services.h"
#include "runtime/window/field_focus.h"

namespace wdx {

namespace {

namespace fa = field_attributes;

constexpr std::int16_t kTranslateCodePages = 1;
constexpr std::size_t kShownLimit = 500;

InputMessages& messages() { return converse_layer_state().input_messages; }

void read_message_file(InputMessages& table) {
  const char* option = get_option("?MSG");
  if (option == nullptr || option[0] == '\0') return;
  // The option's text lasts only until the next lookup.
  std::array<char, kMessageFileNameMax + 1> name{};
  std::strncpy(name.data(), option, kMessageFileNameMax);
  const int slot = open_file_searched(name.data(), 0);
  if (slot == kNoFileSlot) return;
  // The library build's switch-off of the translation does not hold for this file.
  const bool translate = (charset_mode() & kTranslateCodePages) != 0;
  MessageFileReader reader(table, translate ? &oem_to_ansi_char : nullptr);
  std::array<char, kMessageFilePiece> piece{};
  for (;;) {
    const std::uint16_t got = read_file_handle(slot, piece.data(), static_cast<std::uint16_t>(piece.size()));
    if (!reader.feed(piece.data(), got) || got < piece.size()) break;
  }
  reader.finish();
  close_file_handle(slot);
}

void make_messages_ready() {
  InputMessages& table = messages();
  if (table.file_read) return;
  table.file_read = true;
  load_runtime_options();
  table.caption[0] = 'I';
  read_message_file(table);
}

std::uint8_t current_control_kind() {
  const FieldPlace place = current_field_place();
  return place.own.at == 0 ? field_kind::kNone : get<fa::ControlKind>(place.definition.s2);
}

std::size_t field_length() {
  const std::int16_t n = field_data_length();
  if (n <= 0) return 0;
  return static_cast<std::size_t>(n) < kShownLimit ? static_cast<std::size_t>(n) : kShownLimit;
}

}  // namespace

const char* input_error_text(int number) {
  make_messages_ready();
  return messages().text(number);
}

const char* input_error_caption() {
  make_messages_ready();
  return messages().caption.data();
}

int show_input_error(int number) {
  load_runtime_options();
  if (number == input_message::kNotNumeric && input_error_beeps() != 0) {
    beep();
    return 0;
  }
  // The box may run window procedures that ask for messages; the table stays as it is.
  show_message_box(input_error_text(number), input_error_caption());
  const std::uint8_t kind = current_control_kind();
  if (kind == field_kind::kSystemEntry || kind == field_kind::kComboBox) {
    focus_current_control();
  } else {
    set_focus_to_panel();
  }
  return 0;
}

int show_input_error_keeping_state(int number) {
  const char justification = runtime_context().justification;
  show_input_error(number);
  runtime_context().justification = justification;
  return number;
}

int report_input_error(int number, char* text, int* cursor_column, int* first_shown, char /*mode*/,
                       const std::uint16_t* action) {
  if ((action != nullptr && (*action & converse_action::kOverride) != 0) || has_kept_input()) return 0;
  int column = 0;
  const char justification = runtime_context().justification;
  const std::uint8_t kind = current_control_kind();
  const std::size_t n = field_length();
  if (text != nullptr && kind == field_kind::kNone && field_justify_letter(0) != 0) {
    left_justify_text(text, n);
    column = static_cast<int>(skip_leading_blanks(text, n, nullptr));
    // Shown as it now stands, from its first character.
    runtime_context().justification = 0;
  }
  if (cursor_column != nullptr) *cursor_column = column;
  if (first_shown != nullptr) *first_shown = 0;
  ConverseWaitState& cells = converse_wait_state();
  cells.panel_switch = 0;
  cells.next_field = 0;
  cells.key = 0;
  if (text != nullptr && kind == field_kind::kNone) show_field_value(ShownValue{text, n, 0, 0, kShownLimit});
  show_input_error(number);
  runtime_context().justification = justification;
  return 0;
}

}  // namespace wdx
