/*
 * Turns a request block into a MessageBoxCall, has show_request_box display it or beep, and stores
 * the answer as a letter in the same block. Parsing needs no window system, so it gives the same
 * call on each platform. Lengths taken from the block are checked against the areas they index
 * before any byte is read.
 */
#include "runtime/window/message_box_request.h"

#include <algorithm>

#include "runtime/common/parameter_block.h"
#include "runtime/common/request_handlers.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace mb = message_box_request;
namespace bv = box_values;

// A block too short for the letter gives 0, which matches no case below and so selects no icon, an
// OK button and no Cancel.
std::uint8_t letter_at(const ParameterBlock& view, std::size_t index) {
  return index < view.character_length() ? view.character()[index] : 0;
}

// The bytes [at, at + length) of the variable area that lie inside it, cut at the last
// non-blank and converted for display.
std::string variable_text(const ParameterBlock& view, std::size_t at, std::size_t length) {
  const std::size_t area = view.variable_length();
  if (at >= area) return {};
  // Written as a subtraction, which cannot wrap because at is below area here; at + length could.
  length = std::min(length, area - at);
  const char* bytes = reinterpret_cast<const char*>(view.variable() + at);
  while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == 0)) --length;
  std::string text(length, '\0');
  oem_to_ansi(length, bytes, text.data());
  return text;
}

unsigned icon_flags(std::uint8_t letter) {
  switch (letter) {
    case 'b': return bv::kIconExclamation;
    case 's': return bv::kIconHand;
    case 'i': return bv::kIconAsterisk;
    case 'q': return bv::kIconQuestion;
    default: return 0;
  }
}

// 'n' offers the same buttons as 'y' but preselects the second one, No. 'r' ignores the cancel
// letter because its box already has a Cancel button.
unsigned button_flags(std::uint8_t buttons, std::uint8_t cancel) {
  const bool with_cancel = cancel == 'y';
  switch (buttons) {
    case 'y': return with_cancel ? bv::kYesNoCancel : bv::kYesNo;
    case 'n': return (with_cancel ? bv::kYesNoCancel : bv::kYesNo) | bv::kDefaultButton2;
    case 'r': return bv::kRetryCancel;
    default: return with_cancel ? bv::kOkCancel : bv::kOk;
  }
}

}  // namespace

MessageBoxCall parse_message_box_request(std::uint8_t* block) {
  const ParameterBlock view(block);
  MessageBoxCall call;
  const std::uint16_t lines = view.binary_length() >= 2 ? get_u16le(view.binary()) : 0;
  if (lines == mb::kBeepOnly) {
    call.beep_only = true;
    return call;
  }
  // Icon 'q', buttons 'n' and cancel 'y' give 0x20 | 0x3 | 0x100 | 0x2000 = 0x2123. The letters
  // are matched in lower case only.
  call.flags = icon_flags(letter_at(view, mb::kIconByte)) |
               button_flags(letter_at(view, mb::kButtonsByte), letter_at(view, mb::kCancelByte)) | bv::kTaskModal;
  const std::size_t caption_length = view.list_word(mb::kCaptionLengthWord);
  const std::size_t line_length = view.list_word(mb::kLineLengthWord);
  // Only the shown caption is cut; the lines still start after the full caption_length.
  call.caption = variable_text(view, 0, caption_length).substr(0, mb::kCaptionMax);
  // At least one line, even when the block asks for none.
  const std::size_t shown_lines = std::max<std::size_t>(lines, 1);
  for (std::size_t line = 0; line < shown_lines && call.text.size() < mb::kTextMax; ++line) {
    if (line > 0) call.text += '\r';
    // With a caption length of 20 and a line length of 40, the lines start at 20, 60 and 100.
    call.text += variable_text(view, caption_length + line * line_length, line_length);
    // Stops when the next line would start at or past the end, so absent lines add no empty rows:
    // in the layout above, an area of 100 bytes ends after the second line.
    if (caption_length + (line + 1) * line_length >= view.variable_length()) break;
  }
  // The loop tests the size before it adds a line, so the last line can run over the limit.
  if (call.text.size() > mb::kTextMax) call.text.resize(mb::kTextMax);
  return call;
}

std::uint8_t message_box_answer_letter(int answer) {
  switch (answer) {
    case bv::kIdYes: return 'y';
    case bv::kIdNo: return 'n';
    case bv::kIdCancel: return 'c';
    case bv::kIdRetry: return 'r';
    default: return 'o';
  }
}

std::int16_t handle_message_box(std::uint8_t* block) {
  const MessageBoxCall call = parse_message_box_request(block);
  const int answer = show_request_box(call);
  const ParameterBlock view(block);
  // The answer byte is optional: a block with three character bytes or fewer is left unchanged.
  if (!call.beep_only && view.character_length() > mb::kAnswerByte) {
    view.character()[mb::kAnswerByte] = message_box_answer_letter(answer);
  }
  return 0;
}

}  // namespace wdx
