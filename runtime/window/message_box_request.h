// The message box of function code 48: the request block read into the box's flags, caption and
// text, and the answer written back as a letter. The box itself is the window system's
// (message_box.cpp); the native build answers OK (message_box_host.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace wdx {

// MessageBoxRequest: a ParameterBlock whose list words 4 and 5 are the caption length T and the
// line length W; binary word 0 is the number of lines N; character bytes 0-2 are the icon,
// button and cancel letters, byte 3 the answer; the variable area holds the caption, then N
// lines of W bytes.
namespace message_box_request {
inline constexpr std::size_t kCaptionLengthWord = 4;
inline constexpr std::size_t kLineLengthWord = 5;
inline constexpr std::size_t kIconByte = 0, kButtonsByte = 1, kCancelByte = 2, kAnswerByte = 3;
inline constexpr std::uint16_t kBeepOnly = 65535;
inline constexpr std::size_t kCaptionMax = 207;
inline constexpr std::size_t kTextMax = 5095;
}  // namespace message_box_request

// The window system's box flags and answers.
namespace box_values {
inline constexpr unsigned kOk = 0x0, kOkCancel = 0x1, kYesNoCancel = 0x3, kYesNo = 0x4, kRetryCancel = 0x5;
inline constexpr unsigned kIconHand = 0x10, kIconQuestion = 0x20, kIconExclamation = 0x30, kIconAsterisk = 0x40;
inline constexpr unsigned kDefaultButton2 = 0x100, kTaskModal = 0x2000;
inline constexpr int kIdOk = 1, kIdCancel = 2, kIdRetry = 4, kIdYes = 6, kIdNo = 7;
}  // namespace box_values

struct MessageBoxCall {
  bool beep_only = false;
  unsigned flags = 0;
  std::string caption;
  std::string text;
  bool operator==(const MessageBoxCall&) const = default;
};

// Reads a request block; every read stays inside the lengths the block gives.
MessageBoxCall parse_message_box_request(std::uint8_t* block);
// The letter stored for a box answer ('o' for OK and for a failed box).
std::uint8_t message_box_answer_letter(int answer);

// Shows a request's box (or beeps), owned by the window that owns the current window, else by
// the thread's foreground window; the box's answer, 0 for a beep.
int show_request_box(const MessageBoxCall& call);

}  // namespace wdx
