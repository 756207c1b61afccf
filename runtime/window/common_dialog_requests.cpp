/*
 * Answers the font, colour and file dialog requests: each handler checks the ?CDB option, runs the
 * dialog and writes its answer back into the request block. The file dialog first reads its block
 * into a plan, whose capacity also bounds the write-back. A cancel leaves a font or colour block
 * as it was but zeroes the file buffer. The return value is 1 only when the option switches the
 * dialogs off, so a cancel still returns 0.
 */
#include "runtime/window/common_dialog_requests.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/options.h"
#include "runtime/model/colour_item.h"
#include "runtime/model/font_item.h"

namespace wdx {
namespace {

namespace fd = file_dialog_request;
namespace ff = font_fixed;
namespace fs = font_style;
namespace cr = colour_record;

constexpr std::uint8_t kAskedKind = '?';
// The order is the search order of store_chosen_colour.
constexpr std::size_t kColourHalves[] = {colour_set::Foreground::offset, colour_set::Background::offset,
                                         colour_set::Second::offset};

// A byte beyond the section reads as 0, so a short block simply has no mode or no options.
std::uint8_t character_byte(const ParameterBlock& view, std::size_t index) {
  return index < view.character_length() ? view.character()[index] : 0;
}

// A buffer part up to its first NUL, cut at its last non-blank.
std::string trimmed_part(const std::uint8_t* bytes, std::size_t length) {
  const char* text = reinterpret_cast<const char*>(bytes);
  // The NUL is looked for first, so bytes left behind it don't count: "*.txt  ", a NUL and "abc"
  // give "*.txt".
  length = static_cast<std::size_t>(std::find(text, text + length, '\0') - text);
  while (length > 0 && text[length - 1] == ' ') --length;
  return std::string(text, length);
}

std::string filter_list(const std::string& pattern) {
  std::string list;
  if (!pattern.empty()) {
    list += "Select files (" + pattern + ")";
    // Each NUL is added as a character, since appending a literal would stop at its NUL. The
    // string therefore has NULs inside and must be read by its size.
    list += '\0';
    list += pattern;
    list += '\0';
  }
  list += "All files (*.*)";
  list += '\0';
  list += "*.*";
  list += '\0';
  list += '\0';
  return list;
}

// The halves of modes 'd', 't' and 's': the first the pattern, name or folder, the second the title.
bool has_title_half(std::uint8_t mode) { return mode == 'd' || mode == 't' || mode == 's'; }

// Only the words and bytes that lie inside their section are written.
void put_fixed_word(const ParameterBlock& view, std::size_t offset, std::int16_t value) {
  // Both bytes of the word must fit; a word half inside the section is left out.
  if (offset + 2 <= view.binary_length()) put_i16le(view.binary() + offset, value);
}

void put_style_byte(const ParameterBlock& view, std::size_t offset, std::uint8_t value) {
  if (offset < view.character_length()) view.character()[offset] = value;
}

bool common_dialogs_switched_off() {
  const char* value = get_option("?CDB");
  // Only the first character counts, so any value that begins with '1' switches the dialogs off.
  return value != nullptr && value[0] == '1';
}

}  // namespace

FileDialogPlan plan_file_dialog(std::uint8_t* block) {
  const ParameterBlock view(block);
  FileDialogPlan plan;
  const std::uint8_t mode = character_byte(view, fd::kModeByte);
  plan.options = character_byte(view, fd::kOptionsByte);
  // A capacity word of 260 with a variable area of 200 gives 200, so later reads and writes of the
  // buffer stay inside it.
  plan.capacity = std::min<std::size_t>(view.list_word(fd::kCapacityWord), view.variable_length());
  const std::uint8_t* buffer = view.variable();
  // With a title half, the buffer is split in the middle: of 200 bytes the first 100 are the
  // pattern, name or folder and the rest the title.
  const std::size_t first_length = has_title_half(mode) ? plan.capacity / 2 : plan.capacity;
  const std::string first = trimmed_part(buffer, first_length);
  if (has_title_half(mode)) plan.title = trimmed_part(buffer + plan.capacity / 2, plan.capacity / 2);
  if (mode == 'n') plan.title = "New";
  if (mode == 'a') plan.title = "Save As";
  if (mode == 'd') {
    plan.kind = FileDialogKind::folder;
    if (plan.options & fd::kInitialName) plan.initial_folder = first;
    return plan;
  }
  plan.kind = mode == 's' ? FileDialogKind::save : FileDialogKind::open;
  // The buffer holds either a name or a pattern. As a name it fills the file name and no filter is
  // made.
  if (plan.options & fd::kInitialName) {
    plan.initial_name = first;
    return plan;
  }
  plan.filter = filter_list(first);
  // The pattern "*.txt" gives the name ".\*.txt"; an empty one gives ".\*.*".
  if (plan.options & fd::kDotPattern) plan.initial_name = ".\\" + (first.empty() ? std::string("*.*") : first);
  return plan;
}

void store_file_dialog_answer(std::uint8_t* block, const FileDialogPlan& plan, const std::optional<std::string>& answer) {
  std::uint8_t* buffer = ParameterBlock(block).variable();
  const bool list = plan.kind != FileDialogKind::folder && (plan.options & fd::kMultiple) != 0;
  // An answer that is too long is not cut, since a shortened path would name another file.
  if (!answer || answer->size() > plan.capacity) {
    std::memset(buffer, 0, plan.capacity);
    return;
  }
  std::memcpy(buffer, answer->data(), answer->size());
  // With a capacity of 8, the name "a.txt" is followed by 3 blanks.
  std::memset(buffer + answer->size(), list ? 0 : ' ', plan.capacity - answer->size());
}

bool font_request_scripts_only(std::uint8_t* block) {
  // A block too short to have the byte also reads as 0 and asks for scripts only.
  return character_byte(ParameterBlock(block), fs::CharacterSet::offset) == 0;
}

void store_chosen_font(std::uint8_t* block, const ChosenFont& font) {
  const ParameterBlock view(block);
  put_fixed_word(view, ff::Width::offset, font.average_width);
  put_fixed_word(view, ff::Height::offset, font.height);
  // Word 5, where a section of 12 bytes reaches it, takes the point size.
  put_fixed_word(view, ff::ExtraSpacing::offset, font.point_tenths);
  // The pitch is written either way, but bold, italic, strike-out and underline only when chosen;
  // otherwise their bytes keep what the request held.
  put_style_byte(view, fs::Pitch::offset, font.fixed_pitch ? fs::kFixedPitch : 0);
  if (font.bold) put_style_byte(view, fs::Bold::offset, fs::kBold);
  if (font.italic) put_style_byte(view, fs::Italic::offset, fs::kYes);
  if (font.strike_out) put_style_byte(view, fs::StrikeOut::offset, fs::kYes);
  if (font.underline) put_style_byte(view, fs::Underline::offset, fs::kYes);
  put_style_byte(view, fs::CharacterSet::offset, font.character_set);
  // The face replaces the section whole: a shorter face leaves no tail of the one before.
  const std::size_t room = view.variable_length();
  // A face longer than the section is cut to it, without a closing NUL.
  const std::size_t face_length = std::min(room, font.face.size());
  std::memcpy(view.variable(), font.face.data(), face_length);
  std::memset(view.variable() + face_length, ' ', room - face_length);
}

bool store_chosen_colour(std::uint8_t* block, ChosenColour colour) {
  const ParameterBlock view(block);
  for (const std::size_t half : kColourHalves) {
    // The first half that doesn't fit ends the search.
    if (half + cr::kSize > view.character_length()) break;
    std::uint8_t* record = view.character() + half;
    if (cr::Kind::get(record) != kAskedKind) continue;
    // Setting the kind replaces the '?', so a second call on the same block would fill the next
    // half that asks.
    cr::Kind::put(record, cr::kRgb);
    cr::Red::put(record, colour.red);
    cr::Green::put(record, colour.green);
    cr::Blue::put(record, colour.blue);
    return true;
  }
  return false;
}

std::int16_t handle_choose_font(std::uint8_t* block) {
  if (common_dialogs_switched_off()) return 1;
  if (const std::optional<ChosenFont> font = show_font_dialog(font_request_scripts_only(block))) {
    store_chosen_font(block, *font);
  }
  return 0;
}

std::int16_t handle_choose_colour(std::uint8_t* block) {
  if (common_dialogs_switched_off()) return 1;
  // The result of the store is not used: a block with no half that asks stays unchanged, and the
  // request still returns 0.
  if (const std::optional<ChosenColour> colour = show_colour_dialog()) store_chosen_colour(block, *colour);
  return 0;
}

std::int16_t handle_file_dialog(std::uint8_t* block) {
  if (common_dialogs_switched_off()) return 1;
  // The plan holds copies of the buffer's texts, so the answer can overwrite the same bytes
  // afterwards.
  const FileDialogPlan plan = plan_file_dialog(block);
  const std::optional<std::string> answer =
      plan.kind == FileDialogKind::folder ? show_folder_browser(plan) : show_file_dialog(plan);
  store_file_dialog_answer(block, plan, answer);
  return 0;
}

}  // namespace wdx
