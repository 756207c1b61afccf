// Settled here where the text leaves room: the key-action list gives an action only where a
// position matches (an internal event the list does not name keeps the action it has); a
// control-key or key-action entry of 0 matches no key; mnemonic letters are compared in upper
// case; the default push button's lookup leaves no field current when none was.
#include "runtime/converse/key_translation.h"

#include "runtime/converse/application_keys.h"
#include "runtime/converse/converse_engine.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/config/option_cache.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/menu_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_keys.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/keyboard_tables.h"

namespace wdx {

namespace {

namespace ke = key_events;
namespace af = action_flags;
namespace fa = field_attributes;
namespace fb = field_base;

// Texts of the panel record that carry keys.
constexpr std::size_t kCursorKeysText = 2, kControlKeysText = 3, kTranslationText = 4;

// Option bytes of the panel record, as bit values.
constexpr std::uint8_t kDoubleClickNotEnter = 0x40;   // byte 30
constexpr std::uint8_t kShownInEditorColour = 4;      // byte 38
// Lets plain letters and digits, typed without Alt, find a field by its mnemonic.
constexpr std::uint8_t kOldStyleMnemonics = 0x40;     // byte 66
// Lets match_button_key answer to mnemonics of fields that are neither push buttons nor icons.
constexpr std::uint8_t kStaticTextMnemonics = 0x04;   // byte 68
constexpr std::size_t kFlags71 = 71;
constexpr std::uint8_t kAllKeysControlKeys = 0x10;    // byte 71
// Window option byte 28.
constexpr std::uint8_t kGreyedButtonKeysStay = 0x80;

// Converse names bytes.
constexpr std::size_t kClickEndsByte = 100, kWaitModeByte = 102;
constexpr std::uint8_t kEveryKeyEnds = '1';
// ConverseData word 5: the field the conversation ended in.
constexpr std::size_t kEndFieldOffset = 10;

// Counts only as the first control-key entry, and only while option byte 4 is blank.
constexpr std::int16_t kEveryKeyMarker = 513;
constexpr std::size_t kShortNameByte = 4;  // blank: a name of at most four characters
constexpr std::uint8_t kDefaultButtonType = 1;  // attribute byte 30 of a push button
// The low byte of list action 0x10C, which the mode where every key ends leaves alone.
constexpr std::uint16_t kInsertToggleCode = 12;

// Actions as produced.
constexpr std::uint16_t kPendingField = 0x265, kPendingFieldOverride = 0xA65, kMouseCell = 0x166,
                        kButtonPressAction = 0x167, kResizedAction = 0x46A, kSwitchAction = 0x46B,
                        kMenuAction = 0x46C, kPageAction = 0x46E, kPanelHelp = 0xC6F, kFieldHelp = 0xC70,
                        kRightClickAction = 0x471, kCustomAction = 0x473, kButtonKeyAction = 0x72,
                        kEndOverride = af::kEnds | af::kOverride;

// Position n of the key-action list and its action; up and down depend on the mode.
struct ListAction {
  std::uint16_t action;
  std::uint16_t in_cursor_mode;
};
// The index is the position in the panel's cursor-key text, so the order must not change. Only
// positions 2 and 3 differ by mode: 0x203 and 0x204 become 0x103 and 0x104. An action of 0 counts
// as not listed.
constexpr auto kListActions = std::to_array<ListAction>({
    {0x101, 0x101}, {0x102, 0x102}, {0x203, 0x103}, {0x204, 0x104}, {0x205, 0x205},   // 0-4
    {0x206, 0x206}, {0x205, 0x205}, {0x206, 0x206}, {0x109, 0x109}, {0x10A, 0x10A},   // 5-9
    {0x10B, 0x10B}, {0x10C, 0x10C}, {0x10D, 0x10D}, {0x10E, 0x10E}, {0x120F, 0x120F}, // 10-14
    {0x1210, 0x1210}, {0x1211, 0x1211}, {0x1212, 0x1212}, {0, 0}, {0, 0},             // 15-19
    {0, 0}, {0, 0}, {0, 0}, {0x218, 0x218}, {0x219, 0x219},                           // 20-24
});
constexpr std::uint16_t kEndAction = 0x10E;

// The low byte names the action and the bits above it are flags: 0x120F has code 0x0F.
constexpr std::uint16_t action_code(std::uint16_t action) { return action & 0xFF; }

ConverseWaitState& cells() { return converse_wait_state(); }
const CurrentPanel& panel() { return runtime_context().panel; }
bool has_panel() { return panel().block != nullptr && panel().has_image; }

// Reads through the panel block, so has_panel must hold first.
PanelRecordView record_view() { return view_panel_record(panel().block + panel().record); }

// The texts lie end to end, so a text starts at the sum of the lengths before it: lengths 4 and 6
// put text 2 at byte 10. Two bytes make one key.
KeyList panel_text_keys(std::size_t text) {
  if (!has_panel()) return {};
  const PanelRecordView view = record_view();
  std::size_t start = 0;
  for (std::size_t i = 0; i < text; ++i) start += view.text_length(i);
  const std::size_t length = view.text_length(text);
  // A text that would run past the stored bytes gives an empty list, which matches no key.
  if (start + length > view.texts_length) return {};
  return {view.texts + start, length / 2};
}

// A record too short for the byte reads as 0, so the option counts as off.
std::uint8_t option_byte(std::size_t offset) {
  if (!has_panel()) return 0;
  const PanelRecordView view = record_view();
  return offset < view.options_length ? view.options[offset] : 0;
}

// A missing panel or a fixed part too short for the word gives 0, which the callers take as no key
// or button set.
template <typename Word>
std::int16_t fixed_word() {
  if (!has_panel()) return 0;
  const PanelRecordView view = record_view();
  return Word::end <= view.fixed_length ? Word::get(view.fixed) : 0;
}

// The whole byte must equal 4; this is not a bit test. It turns off both the translation pairs and
// the default push button.
bool translation_off() { return option_byte(panel_options::ColourId::offset) == kShownInEditorColour; }

std::uint8_t window_flags28() {
  const CurrentWindow& window = runtime_context().window;
  if (window.options == nullptr || window.options_length < window_options::Flags28::end) return 0;
  return window_options::Flags28::get(window.options);
}

bool is_parent_window() {
  const CurrentWindow& window = runtime_context().window;
  return window.fixed != nullptr && window.fixed_length >= window_fixed::ParentFrame::end &&
         window_fixed::ParentFrame::get(window.fixed) != 0;
}

std::uint8_t names_byte(std::size_t offset) {
  const std::uint8_t* names = runtime_context().converse.names;
  return names != nullptr ? names[offset] : 0;
}
bool click_ends() {
  const std::uint8_t letter = names_byte(kClickEndsByte);
  return letter == 'y' || letter == 'o';
}

// The current field as key translation reads it.
struct FieldFacts {
  std::int16_t id = 0;  // 0: no field is current
  std::uint8_t kind = 0, type = 0, protection = 0, program_control = 0, mnemonic = 0;
  std::int16_t key_code = 0;  // a push button's or icon's key, the help key of other fields
};
// The attributes come from the field's definition, the number and key from its own record. The
// mnemonic is put in upper case here because the searches compare it with an upper-case letter.
FieldFacts current_field() {
  FieldFacts facts;
  const FieldPlace place = current_field_place();
  if (!has_panel() || place.own.at == 0) return facts;
  const SectionPlace& attributes = place.definition.s2;
  facts.id = get<fb::Number>(place.own.s1);
  facts.kind = get<fa::ControlKind>(attributes);
  facts.type = get<fa::DataType>(attributes);
  facts.protection = get<fa::Protection>(attributes);
  facts.program_control = get<fa::ProgramControl>(attributes);
  facts.mnemonic = static_cast<std::uint8_t>(std::toupper(get<fa::Mnemonic>(attributes)));
  facts.key_code = get<fb::HelpKey>(place.own.s1);
  return facts;
}
bool is_button_or_icon(const FieldFacts& f) { return f.kind == field_kind::kPushButton || f.kind == field_kind::kPicture; }
bool is_check_or_radio(const FieldFacts& f) {
  return f.kind == field_kind::kCheckBox || f.kind == field_kind::kRadioButton;
}

// Selects a field again by its id (0: none current).
void reselect(std::int16_t id) {
  // A failed selection also clears, so a field left over from a walk does not stay current.
  if (id == 0 || select_field(id) != 0) clear_current_field();
}

// Walks the fields in field-area order with each current until visit answers false.
template <typename Visit>
void walk_fields(Visit visit) {
  if (!has_panel()) return;
  // A record length of 0 ends the walk. The field visited last stays current, so callers remember
  // the field id beforehand and reselect it.
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
       offset += length) {
    select_field_record(panel().fields + offset);
    if (!visit(current_field())) return;
  }
}

bool capture_blocks_mnemonics(std::uint8_t capture_mode) { return capture_mode == 1 || capture_mode == 3; }

// Turns the key into a field click, which key_action then answers from next_field. A pending_key
// of 0 leaves the waiting key as it is.
void set_pending_field(std::int16_t id, std::int16_t& key, std::int16_t pending_key) {
  cells().next_field = id;
  key = ke::kFieldClick;
  if (pending_key != 0) cells().key = pending_key;
}

// Whether the current field's value marks the letter with '~'.
bool value_marks_letter(std::uint8_t letter) {
  // The letter must already be in upper case, as only the value's characters are converted:
  // "Sa~ve" marks 'V'.
  const FieldPlace place = current_field_place();
  std::size_t start = 0;
  for (std::size_t i = 0; i < field_text::kValue; ++i) {
    start += header_word(place.definition, field_header::kTextLengthWord + i);
  }
  const std::size_t length = header_word(place.definition, field_header::kTextLengthWord + field_text::kValue);
  if (start + length > place.definition.s3.length) return false;
  const std::uint8_t* value = section_bytes(place.definition.s3) + start;
  // Stops one short of the end, since a closing '~' has no letter after it.
  for (std::size_t i = 0; i + 1 < length; ++i) {
    if (value[i] == '~' && std::toupper(value[i + 1]) == letter) return true;
  }
  return false;
}

// While one lives, the owner of a child part of a parent window is current: the menu lives there.
class OwnerWindow {
 public:
  OwnerWindow() { switch_to_owner_window(1); }
  ~OwnerWindow() { switch_to_owner_window(0); }
  // A copy would switch back from the owner window a second time.
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
};

// Step 1 to 7 of a translation: the key as the panel's own rules make it.
struct Rewritten {
  std::uint16_t action = 0;
  // panel_key: a translation pair names the key as its own target. button_key: the key came from a
  // button, so an action without a code gets kButtonKeyAction.
  bool panel_key = false, button_key = false;
  // The answer of match_button_key for an Alt key; 2 makes translate_converse_key drop the whole
  // action.
  int alt_match = 0;
};

// Replaces Enter by the key of the panel's default push button. Looking at that button makes it
// current, so the field that was current is selected again afterwards.
void default_push_button(std::int16_t& key) {
  const std::int16_t button = fixed_word<panel_fixed::DefaultButton>();
  if (key != ke::kEnter || button == 0 || translation_off()) return;
  const std::int16_t remembered = current_field().id;
  if (select_field(button) == 0) {
    const FieldFacts facts = current_field();
    if (facts.kind == field_kind::kPushButton && facts.type == kDefaultButtonType && facts.key_code != 0) {
      key = facts.key_code;
    }
  }
  reselect(remembered);
  // Enter on a push button other than the default one belongs to that button, so the replacement
  // is undone.
  if (remembered != 0 && remembered != button && current_field().kind == field_kind::kPushButton) key = ke::kEnter;
}

Rewritten rewrite_key(std::int16_t& key) {
  Rewritten r;
  const KeyList pairs = panel_text_keys(kTranslationText);
  // Comes before the default button, so a key that the panel translates to Enter can still reach
  // that button.
  if (pairs.count != 0 && !translation_off()) key = apply_translation_pairs(pairs, key, r.panel_key);
  default_push_button(key);
  // A match turns the typed letter into a field click, so the later steps no longer see a
  // character.
  if ((option_byte(66) & kOldStyleMnemonics) != 0 && ((key >= 'A' && key <= 'z') || (key >= '0' && key <= '9'))) {
    find_mnemonic_field(key);
  }
  // The event value carries the button's real key, which the steps below then treat like a typed
  // one.
  if (key == ke::kDisplayOnlyButton) {
    key = static_cast<std::int16_t>(cells().event_value);
    r.button_key = true;
  }
  // Either ends the step with the key unchanged or becomes Enter. This Enter comes after
  // default_push_button and so is not replaced by the default button's key.
  if (key == ke::kDoubleClick) {
    if ((option_byte(panel_options::Flags30::offset) & kDoubleClickNotEnter) != 0) {
      r.action = af::kEnds;
    } else {
      key = ke::kEnter;
    }
  }
  if (is_alt_key(key)) {
    r.alt_match = match_button_key(key);
    if (r.alt_match == 1) r.button_key = true;
  }
  // A close request is tried as Escape first. When a push button has Escape as its key, the key
  // stays Escape; otherwise the request is put back and ends the conversation with override.
  if (key == ke::kCloseRequest) {
    key = ke::kEscape;
    if (match_button_key(key) == 0) {
      key = ke::kCloseRequest;
      r.action = kEndOverride;
    }
  }
  return r;
}

// A negative pending id asks for override and is made positive in place: -12 leaves 12 and gives
// 0xA65, while 12 gives 0x265.
std::uint16_t pending_field_action() {
  std::int16_t& pending = cells().next_field;
  if (pending < 0) {
    pending = static_cast<std::int16_t>(-pending);
    return kPendingFieldOverride;
  }
  return kPendingField;
}

// Step 8: the action of the key itself.
std::uint16_t key_action(std::int16_t& key, std::uint16_t a, bool panel_key, const KeyContext& context) {
  // Events with an action of their own return before the cursor-key list is read. Where a is
  // returned, the action from rewrite_key is kept.
  switch (key) {
    case ke::kPanelThreadEnd:
    case ke::kOwnerClose:
    case ke::kTimeOut:
      return kEndOverride;
    case ke::kCustomEvent: return kCustomAction;
    case ke::kRightClick:
    case ke::kRightButtonEvent:
      return kRightClickAction;
    case ke::kCaptureClick: return click_ends() ? a | af::kEnds : a;
    case ke::kFieldClick:
    case ke::kScrolledToField: {
      // A pending field wins over the mouse cell, which is how a mnemonic found earlier takes
      // effect.
      if (cells().next_field != 0) return pending_field_action();
      if (key == ke::kScrolledToField) return kMouseCell;
      // On a check box or radio button 0x166 | 0x167 makes 0x167, so the click turns into a button
      // press.
      const std::uint16_t clicked = button_press_action(key, kMouseCell, context);
      return click_ends() ? clicked | af::kEnds : clicked;
    }
    case ke::kResized: return kResizedAction;
    case ke::kPageChange: return kPageAction;
    case ke::kMenuCommand: return menu_override_flag() | kMenuAction;
    case ke::kWindowSwitch:
      // The event value is still read as the menu item here, so a switch that follows a menu
      // command in a parent window keeps that item's override.
      if (is_parent_window() && context.previous_key == ke::kMenuCommand) return kSwitchAction | menu_override_flag();
      return kSwitchAction;
    case ke::kButtonPress: return button_press_action(key, kButtonPressAction, context);
    case ke::kFindDialog:
    case ke::kTrayIcon:
    case ke::kFrameRelease:
      return a | af::kEnds;
    case ke::kSpace: return button_press_action(key, a, context);
    default:
      break;
  }
  // A key the panel translates to itself acts as a press on a field without a control kind. The
  // cursor-key list is not consulted then, even if the press changes nothing.
  if (panel_key && !context.cursor_mode && current_field().id != 0 && current_field().kind == field_kind::kNone) {
    return button_press_action(key, a, context);
  }
  const std::uint16_t listed = key_list_action(panel_text_keys(kCursorKeysText), key, context.cursor_mode);
  return listed != 0 ? listed : a;
}

// Step 10: control keys, then the accelerators of the window's menu.
std::uint16_t control_or_accelerator(std::int16_t& key) {
  const std::uint16_t control = map_key_to_control(key, 0);
  if (control != 0) return control;
  // Keys 32 to 255 are not looked up as menu accelerators; only the control-key list can make them
  // end the step.
  if (key >= 32 && key <= 255) return 0;
  std::uint16_t a = 0;
  const OwnerWindow owner;
  if ((window_flags28() & kMenuHasKeys) != 0) {
    if (const std::int16_t item = find_menu_item(key); item != 0) {
      // The item number goes where menu commands carry it, so an accelerator looks like a choice
      // from the menu.
      cells().event_value = item;
      key = ke::kMenuCommand;
      a = kMenuAction;
      if (menu_key_lookup(item) != 0) a |= af::kOverride;
    }
  }
  return a;
}

// Step 12: the help keys of the current field (or of the field the conversation ended in, from
// a push button) and of the panel.
std::uint16_t help_action(std::int16_t key, const KeyContext& context) {
  const FieldFacts field = current_field();
  if (!context.cursor_mode && field.id != 0 && key != 0 && field.key_code == key) {
    // For other kinds this key is the help key; a button or icon uses the same word for its own
    // key, so the field the conversation ended in is asked instead.
    if (!is_button_or_icon(field)) return kFieldHelp;
    const std::uint8_t* data = runtime_context().converse.data;
    const std::int16_t ended_in = data != nullptr ? get_i16le(data + kEndFieldOffset) : 0;
    std::uint16_t a = 0;
    if (ended_in != 0 && ended_in != field.id && select_field(ended_in) == 0) {
      const FieldFacts other = current_field();
      if (other.key_code == key && !is_button_or_icon(other)) a = kFieldHelp;
    }
    // The search may have made the other field current; the button must be current again for
    // whoever runs next.
    reselect(field.id);
    if (a != 0) return a;
  }
  const std::int16_t help = fixed_word<panel_fixed::HelpKey>();
  return help != 0 && key == help ? kPanelHelp : 0;
}

}  // namespace

// The index is not checked, so it must stay below count.
std::int16_t KeyList::operator[](std::size_t i) const { return get_i16le(at + 2 * i); }

// The first matching position wins: a key at position 2 gives 0x203, or 0x103 in cursor mode.
// Entries beyond the table are ignored. Key 0 is refused early because unused entries are 0 and
// would match it.
std::uint16_t key_list_action(const KeyList& list, std::int16_t key, bool cursor_mode) {
  if (key == ke::kGroupMemberChanged) return kEndAction;
  if (key == 0) return 0;
  const std::size_t n = std::min(list.count, kListActions.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (list[i] != key) continue;
    return cursor_mode ? kListActions[i].in_cursor_mode : kListActions[i].action;
  }
  return 0;
}

// An entry of 27 lets key 27 end the step, and -27 lets it end with override. The list is read
// before every_key applies, so an override entry keeps its meaning even when every key ends.
std::uint16_t control_key_entry(const KeyList& list, std::int16_t key, bool every_key) {
  if (key != 0) {
    for (std::size_t i = 0; i < list.count; ++i) {
      const std::int16_t entry = list[i];
      if (entry == key) return af::kEnds;
      // -32768 has no positive counterpart in 16 bits, so it can match only as itself.
      if (entry < 0 && entry != -32768 && -entry == key) return kEndOverride;
    }
  }
  return every_key ? af::kEnds : 0;
}

// Pairs are stored target first: (13, 300) turns key 300 into 13. The result is not translated
// again, and an odd last entry is ignored. A pair refused for a printable character does not end
// the search, so (1, 97), (300, 97) turns 97 into 300.
std::int16_t apply_translation_pairs(const KeyList& pairs, std::int16_t key, bool& panel_key) {
  for (std::size_t i = 0; i + 1 < pairs.count; i += 2) {
    const std::int16_t to = pairs[i], from = pairs[i + 1];
    if (from != key) continue;
    if (to == from) {
      panel_key = true;
      return key;
    }
    // A control target does not take a printable character: 'a' stays 'a' under (1, 97).
    if (to > 26 || key < 33 || key >= 255) return to;
  }
  return key;
}

std::uint16_t map_key_to_control(std::int16_t key, int no_recurse) {
  // The application layer's answer, when it gives one, replaces the panel's lists.
  if (const int verdict = application_key_verdict(key, 0); verdict != 0) {
    // A verdict without the end flag means the key is no control key, whatever the panel's lists
    // say.
    return (verdict & af::kEnds) != 0 ? static_cast<std::uint16_t>(verdict) : 0;
  }
  const KeyList list = panel_text_keys(kControlKeysText);
  const bool marker = list.count != 0 && list[0] == kEveryKeyMarker && option_byte(kShortNameByte) == ' ';
  const bool every_key = marker || (option_byte(kFlags71) & kAllKeysControlKeys) != 0;
  const std::uint16_t a = control_key_entry(list, key, every_key);
  if (a == 0) return 0;
  if ((window_flags28() & kGreyedButtonKeysStay) != 0 && no_recurse == 0) {
    // A negative key asks match_button_key whether the key belongs only to greyed buttons, in
    // which case it does not end the step. The copy keeps the caller's key unchanged.
    std::int16_t negated = static_cast<std::int16_t>(-key);
    if (match_button_key(negated) != 0) return 0;
  }
  // The second question, asked once the key is known to end the step, can only add flags.
  return static_cast<std::uint16_t>(a | application_key_verdict(key, 1));
}

// Answers 0 for no match, 1 for a match and 2 for a mnemonic on a greyed button. A negative key
// asks about greyed buttons, Escape is compared with key codes only, and other keys go by
// mnemonic. A mnemonic match may rewrite the key.
int match_button_key(std::int16_t& key, std::uint8_t capture_mode) {
  if (capture_blocks_mnemonics(capture_mode) || !has_panel()) return 0;
  const std::int16_t remembered = current_field().id;
  // Taken before the walk, because a match may change the key.
  const std::uint8_t letter = static_cast<std::uint8_t>(
      std::toupper(key < kFirstAltLetter ? key & 0xFF : static_cast<std::uint8_t>(alt_key_character(key))));
  const bool static_mnemonics = (option_byte(68) & kStaticTextMnemonics) != 0;
  int answer = 0;
  walk_fields([&](const FieldFacts& field) {
    const bool button = field.kind == field_kind::kPushButton;
    const bool icon = field.kind == field_kind::kPicture;
    if (key < 0) {
      if ((button || (icon && option_igi() == 0)) && field.key_code == -key) {
        // One button with this key that is not greyed settles the answer as 0. With a greyed and a
        // usable button sharing a key, the key therefore still works.
        if (get_display_protection() != 'g') {
          answer = 0;
          return false;
        }
        answer = 1;
      }
      return true;
    }
    if (key == ke::kEscape) {
      if (button && field.key_code == ke::kEscape) {
        answer = 1;
        return false;
      }
      return true;
    }
    // Letter 0 must be refused, or it would match the fields that have no mnemonic.
    if (letter == 0 || field.mnemonic != letter) return true;
    if (button || icon) {
      // A button without a key of its own leaves the typed key in place, and the event value still
      // tells which button was meant.
      if (field.key_code != 0) key = field.key_code;
      cells().event_value = field.id;
      answer = get_display_protection() == 'g' ? 2 : 1;
      return false;
    }
    if (!static_mnemonics || key == 0) return true;
    // A control key keeps its meaning and does not jump to a field. The check may walk the fields
    // itself, but it reselects this one, so the protection read next is this field's.
    if (map_key_to_control(key, 0) == 0 && get_entry_protection() != 'y') {
      set_pending_field(field.id, key, is_check_or_radio(field) ? ke::kButtonPress : 0);
    }
    // The first field with the letter ends the search even when it may not be entered.
    return false;
  });
  reselect(remembered);
  return answer;
}

void find_mnemonic_field(std::int16_t& key, std::uint8_t capture_mode) {
  if (capture_blocks_mnemonics(capture_mode) || !has_panel()) return;
  const std::int16_t remembered = current_field().id;
  const std::uint8_t letter = static_cast<std::uint8_t>(std::toupper(key & 0xFF));
  walk_fields([&](const FieldFacts& field) {
    if (field.kind != field_kind::kNone || get_entry_protection() == 'y') return true;
    // A '~' mark does not end the walk: a later field with the mark, or with the letter as its
    // mnemonic, takes over. The letter was read beforehand, so the changed key does not disturb
    // the comparison.
    if (value_marks_letter(letter)) {
      set_pending_field(field.id, key, ke::kEnter);
      return true;
    }
    if (field.mnemonic != letter) return true;
    set_pending_field(field.id, key, ke::kEnter);
    return false;
  });
  reselect(remembered);
}

// The event value must already hold the menu item's number.
std::uint16_t menu_override_flag() {
  const OwnerWindow owner;
  return menu_key_lookup(static_cast<std::int16_t>(cells().event_value)) != 0 ? af::kOverride : 0;
}

std::uint16_t button_press_action(std::int16_t& key, std::uint16_t a, const KeyContext& context) {
  const FieldFacts field = current_field();
  if (context.cursor_mode || field.id == 0) return a;
  // A click elsewhere must not press the field that happens to be current.
  if (key == ke::kFieldClick && !context.click_in_field) return a;
  if (is_check_or_radio(field)) {
    key = ke::kButtonPress;
    // Adds only the code; whether the press also ends the step depends on the program control
    // below.
    a |= kButtonPressAction;
  }
  if (field.program_control != 's' && field.program_control != 'o') return a;
  const bool unprotected = field.protection == 0 || field.protection == ' ';
  // In an unprotected field of these kinds a space is typed text and must not press anything.
  if (key == ke::kSpace && unprotected && (field.kind == field_kind::kNone || field.kind == field_kind::kSystemEntry)) {
    return a;
  }
  key = ke::kButtonPress;
  return a | af::kEnds;
}

std::uint16_t translate_converse_key(std::int16_t& key, const KeyContext& context) {
  const Rewritten r = rewrite_key(key);
  std::uint16_t a = key_action(key, r.action, r.panel_key, context);
  // Runs before the control keys, so in this mode they and the menu accelerators are skipped for
  // every action but the insert toggle.
  if (names_byte(kWaitModeByte) == kEveryKeyEnds && action_code(a) != kInsertToggleCode) a |= af::kEnds;
  if ((a & af::kEnds) == 0) a |= control_or_accelerator(key);
  // Compared with the key as rewritten, so a translated key or a button's key can also be the
  // override key.
  const std::int16_t override_key = fixed_word<panel_fixed::OverrideKey>();
  if (override_key != 0 && key == override_key) a |= af::kOverride;
  if (action_code(a) == 0 && context.capture_mode == 0) {
    // Help replaces the whole action, including end and override flags gathered so far.
    if (const std::uint16_t help = help_action(key, context); help != 0) a = help;
  }
  // An Alt letter of a greyed button does nothing, even when the key would otherwise end the step.
  if (r.alt_match == 2) a = 0;
  // Comes last so that a more specific action keeps its code; an end flag set earlier stays beside
  // 0x72.
  if (r.button_key && action_code(a) == 0) a |= kButtonKeyAction;
  return a;
}

namespace {

// The window procedures' questions about the current panel.
class PanelKeys final : public ConverseKeys {
 public:
  int map_key_to_control(std::int16_t key) override { return wdx::map_key_to_control(key, 0); }
  // Without wdx:: the name would find this member and call itself without end.
  int match_button_key(std::int16_t& key) override { return wdx::match_button_key(key); }
};

}  // namespace

void install_key_translation() {
  // Static, so the object outlives this call and can still answer the window procedures.
  static PanelKeys keys;
  install<ConverseKeys>(keys);
}

}  // namespace wdx
