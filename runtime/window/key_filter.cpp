// Ambiguities settled here: while a tab control holds the focus every key but Left and Right
// goes to the panel window; a multi-line system entry is one of style 'm', 's' or 'h' with type
// byte 0 and a flag byte without 0x20, all three together.
#include "runtime/window/key_filter.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace wdx {

namespace {

namespace kv = key_values;

#ifdef _WIN32
// The filter also builds without windows.h, on its own constants; on Windows the build stops here
// if one of these differs from the system's.
static_assert(kv::kKeyDown == WM_KEYDOWN && kv::kChar == WM_CHAR && kv::kSysKeyUp == WM_SYSKEYUP);
static_assert(kv::kPrior == VK_PRIOR && kv::kDown == VK_DOWN && kv::kInsert == VK_INSERT && kv::kAdd == VK_ADD &&
              kv::kSubtract == VK_SUBTRACT && kv::kF12 == VK_F12 && kv::kF24 == VK_F24);
#endif

constexpr std::uint8_t kEntry = 'e', kList = 'l', kCombo = 'o', kButton = 'p', kRadio = 'r', kCheck = 'c',
                       kVerticalBar = 'v', kHorizontalBar = 'h', kPicture = 'i';
constexpr std::uint8_t kCustomControlNumber = 5;
constexpr std::uint8_t kKeepsEnterFlag = 0x20;
// A bit mask tested against options.edt, not a value to compare with.
constexpr int kEdtClipboardKeys = 4;

bool is_key_message(unsigned message) { return message == kv::kKeyDown || message == kv::kKeyUp; }
bool is_function_key(unsigned code) { return code >= kv::kF1 && code <= kv::kF24; }
// The four arrows have consecutive virtual-key codes from Left to Down, so one range covers them.
bool is_arrow(unsigned code) { return code >= kv::kLeft && code <= kv::kDown; }
bool is_page_key(unsigned code) { return code == kv::kPrior || code == kv::kNext; }

bool is_multi_line_entry(const ControlSnapshot& s) {
  const bool style = s.entry_style == 'm' || s.entry_style == 's' || s.entry_style == 'h';
  return s.kind == kEntry && style && s.type_byte == 0 && (s.flags & kKeepsEnterFlag) == 0;
}

// Not the opposite of is_multi_line_entry: style 'b', or style 'm' with a nonzero type byte, is
// neither, so its Return is redirected like a single-line entry's while the single-line rule for
// Up, Down and the page keys does not apply.
bool is_single_line_entry(const ControlSnapshot& s) {
  const std::uint8_t style = s.entry_style;
  return s.kind == kEntry && style != 'm' && style != 's' && style != 'h' && style != 'b';
}

// End is taken under '1' or '2', Home under '2' alone; any other key answers false, which lets
// callers use this as their last test.
bool end_or_home_taken(unsigned code, char enk) {
  if (code == kv::kEnd) return enk == '1' || enk == '2';
  if (code == kv::kHome) return enk == '2';
  return false;
}

// System entries, list boxes and combo boxes: WM_KEYDOWN and WM_KEYUP.
bool entry_key_redirected(const KeyMessage& key, const ControlSnapshot& s, const KeyOptions& options) {
  const unsigned code = key.code;
  if (code == kv::kTab || code == kv::kEscape || is_function_key(code)) return true;
  // With the clipboard bit set, Shift+Insert and Ctrl+Insert stay with the control; Insert by
  // itself is redirected either way.
  if (code == kv::kInsert) return !((options.edt & kEdtClipboardKeys) != 0 && (key.shift || key.ctrl));
  if (code == kv::kReturn) return !is_multi_line_entry(s);
  if (code == kv::kUp || code == kv::kDown || is_page_key(code)) return key.control_takes_key || is_single_line_entry(s);
  // Entries always keep Left and Right; a list or combo box gives them up when its type byte is
  // 'p'.
  if (code == kv::kLeft || code == kv::kRight) return (s.kind == kList || s.kind == kCombo) && s.type_byte == 'p';
  return end_or_home_taken(code, options.enk);
}

bool entry_char_redirected(const KeyMessage& key, const ControlSnapshot& s, const KeyOptions& options) {
  const unsigned c = key.code;
  // Printable characters stay with the control; below 32 a character is redirected unless one of
  // the next tests keeps it.
  if (c >= 32) return false;
  if (c == kv::kBack) return false;
  // The same test decides Return's key message, so the key and its character go the same way.
  if (c == kv::kReturn && is_multi_line_entry(s)) return false;
  // 3, 22 and 24 are the characters of Ctrl+C, Ctrl+V and Ctrl+X.
  if ((c == 3 || c == 22 || c == 24) && (options.edt & kEdtClipboardKeys) != 0) return false;
  return true;
}

bool button_key_redirected(const KeyMessage& key, const ControlSnapshot& s) {
  if (key.code == kv::kSpace) return false;
  // The scan codes match two keys by their position, whatever virtual-key code comes with them.
  if (s.kind == kCheck &&
      (key.code == kv::kAdd || key.code == kv::kSubtract || key.scan == 0x0C || key.scan == 0x0D)) {
    return false;
  }
  return true;
}

bool custom_key_redirected(const KeyMessage& key, const ControlSnapshot& s, const KeyOptions& options) {
  const unsigned code = key.code;
  if (code == kv::kEscape || is_function_key(code)) return true;
  if (is_page_key(code)) return key.control_takes_key;
  if (code == kv::kEnd || code == kv::kHome) return end_or_home_taken(code, options.enk);
  // Styles 'a' and 't' keep Tab and Return for themselves; keys not named in this function, such
  // as the arrows, stay with the control in every style.
  if (code == kv::kTab || code == kv::kReturn) return s.entry_style != 'a' && s.entry_style != 't';
  return false;
}

}  // namespace

// The order of the tests matters: system keys are decided before the control is looked at,
// messages other than key down, key up and character leave with the default decision, and tab
// control focus comes before the control's kind. The result depends on the arguments alone, so
// nothing is remembered between a key's down and up.
KeyFilterDecision filter_key(const KeyMessage& key, const ControlSnapshot& s, const KeyOptions& options) {
  KeyFilterDecision decision;
  const unsigned code = key.code;
  if (key.message == kv::kSysKeyDown || key.message == kv::kSysKeyUp) {
    // Other system keys, such as Alt+Space, are not redirected. F10 arrives as a system key even
    // without Alt, so it is decided here.
    decision.redirect = (code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9') ||
                        (code >= kv::kF1 && code <= kv::kF12);
    return decision;
  }
  const bool key_message = is_key_message(key.message);
  if (!key_message && key.message != kv::kChar) return decision;
  if (key.tab_control_focus) {
    decision.redirect = key_message && code != kv::kLeft && code != kv::kRight;
    return decision;
  }
  switch (s.kind) {
    case 0:
      decision.redirect = key_message && key.from_panel_child;
      break;
    case kEntry:
    case kList:
    case kCombo:
      if (key_message) {
        decision.redirect = entry_key_redirected(key, s, options);
        decision.track_help = decision.redirect && is_function_key(code);
        // Set just for a Backspace or Delete that stays in an entry, on its press and its release
        // alike; list and combo boxes never set it.
        decision.set_backspace = s.kind == kEntry && !decision.redirect && (code == kv::kBack || code == kv::kDelete);
      } else {
        decision.redirect = entry_char_redirected(key, s, options);
      }
      break;
    case kButton:
    case kRadio:
    case kCheck:
      decision.redirect = key_message && button_key_redirected(key, s);
      // Wider than for entries, where function keys alone set it: here each redirected key does.
      decision.track_help = decision.redirect;
      break;
    case kVerticalBar:
    case kHorizontalBar:
      // A scroll bar keeps the arrows and page keys; the rest, Home and End included, are
      // redirected.
      decision.redirect = key_message && !is_arrow(code) && !is_page_key(code);
      break;
    case kPicture:
      // Any other picture has its characters redirected too, while buttons and bars redirect key
      // messages alone.
      if (s.kind_number != kCustomControlNumber) {
        decision.redirect = true;
        break;
      }
      // Set apart from the redirect and for characters as well, so both can be true: F1 on a style
      // 'a' control is offered and redirected.
      decision.offer_to_control = s.entry_style == 'a';
      decision.redirect = key_message && custom_key_redirected(key, s, options);
      break;
    default:
      break;
  }
  return decision;
}

}  // namespace wdx
