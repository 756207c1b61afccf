// Which keys the pump sends to the panel window instead of the focused control.
#include "runtime/window/key_filter.h"

#include <gtest/gtest.h>

namespace wdx {
namespace {

namespace kv = key_values;

// Each test hands filter_key a key message, a snapshot of the control that has the focus and the
// key options, then checks the decision that comes back. The table looks only at redirect, true
// when the key goes to the panel window; the tests after it check the flags for the backspace, the
// help key and the offer to the control. Everything the filter is told comes in through these
// arguments, so no window is needed. The helpers build the arguments, and those that change a
// message can be nested around key().
ControlSnapshot control(std::uint8_t kind, std::uint8_t style = 0, std::uint8_t type_byte = 0,
                        std::uint8_t kind_number = 0) {
  ControlSnapshot snapshot;
  snapshot.kind = kind;
  snapshot.entry_style = style;
  snapshot.type_byte = type_byte;
  snapshot.kind_number = kind_number;
  // The two window values differ and are the same in every snapshot, so a different result comes
  // from the kind, style, type byte or kind number.
  snapshot.panel_window = 0x100;
  snapshot.control = 0x200;
  return snapshot;
}

KeyMessage key(unsigned message, unsigned code) {
  KeyMessage m;
  m.message = message;
  m.code = code;
  return m;
}

// In the options the first value belongs to ?EDT and is a number, as in {4, 0}; the second belongs
// to ?ENK and is a character, as in {0, '1'}. Empty braces leave both unset.
struct Case {
  const char* what;
  ControlSnapshot snapshot;
  KeyMessage message;
  KeyOptions options;
  bool redirect;
};

class KeyFilterTable : public ::testing::TestWithParam<Case> {};

TEST_P(KeyFilterTable, RedirectsAsTheTableSays) {
  const Case& c = GetParam();
  EXPECT_EQ(filter_key(c.message, c.snapshot, c.options).redirect, c.redirect) << c.what;
}

KeyMessage with_scan(KeyMessage m, unsigned scan) {
  m.scan = scan;
  return m;
}
// This matters when no field has the focus: a child's key is redirected, while a key of the panel
// window itself is already where it belongs.
KeyMessage from_child(KeyMessage m) {
  m.from_panel_child = true;
  return m;
}
KeyMessage shifted(KeyMessage m) {
  m.shift = true;
  return m;
}
// With this flag the key goes to the panel: Down in a list and PageDown on a custom control stay
// without it and are redirected with it.
KeyMessage taken(KeyMessage m) {
  m.control_takes_key = true;
  return m;
}
// The flag outweighs the snapshot: the cases pass a single-line entry, yet Left stays with the tab
// control and only Tab is redirected.
KeyMessage tab_focus(KeyMessage m) {
  m.tab_control_focus = true;
  return m;
}

const ControlSnapshot kSingleEntry = control('e');
const ControlSnapshot kMultiEntry = control('e', 'm');
const ControlSnapshot kCheck = control('c');
const ControlSnapshot kButton = control('p');
const ControlSnapshot kList = control('l');
const ControlSnapshot kProtectedList = control('l', 0, 'p');
// Custom controls and pictures share the kind 'i', and the kind number tells them apart: a letter
// stays with number 5 and goes to the panel with number 2.
const ControlSnapshot kCustom = control('i', 0, 0, 5);
const ControlSnapshot kCustomTabbing = control('i', 't', 0, 5);
const ControlSnapshot kPicture = control('i', 0, 0, 2);
const ControlSnapshot kBar = control('v');
const ControlSnapshot kNoField = control(0);

// Many cases come in pairs that differ in one input, so a failure points to the rule that broke.
// Enter and Down leave a single-line entry but stay in a multi-line one, which uses them itself.
// ?ENK '1' redirects End and not Home, and '2' redirects Home. ?EDT 4 keeps Shift+Insert and the
// Ctrl+C character 3 in the entry, where both are redirected without it.
INSTANTIATE_TEST_SUITE_P(
    Pump, KeyFilterTable,
    ::testing::Values(
        Case{"Alt+letter always", kSingleEntry, key(kv::kSysKeyDown, 'K'), {}, true},
        Case{"Alt+F4", kSingleEntry, key(kv::kSysKeyDown, 0x73), {}, true},
        Case{"Alt+Space stays", kSingleEntry, key(kv::kSysKeyDown, kv::kSpace), {}, false},
        Case{"no field: key of a child", kNoField, from_child(key(kv::kKeyDown, 'A')), {}, true},
        Case{"no field: key of the panel window itself", kNoField, key(kv::kKeyDown, 'A'), {}, false},
        Case{"Tab in a single-line entry", kSingleEntry, key(kv::kKeyDown, kv::kTab), {}, true},
        Case{"letter in an entry", kSingleEntry, key(kv::kKeyDown, 'A'), {}, false},
        Case{"Enter in a single-line entry", kSingleEntry, key(kv::kKeyDown, kv::kReturn), {}, true},
        Case{"Enter in a multi-line entry", kMultiEntry, key(kv::kKeyDown, kv::kReturn), {}, false},
        Case{"Down in a single-line entry", kSingleEntry, key(kv::kKeyDown, kv::kDown), {}, true},
        Case{"Down in a multi-line entry", kMultiEntry, key(kv::kKeyDown, kv::kDown), {}, false},
        Case{"Down in a list the panel takes", kList, taken(key(kv::kKeyDown, kv::kDown)), {}, true},
        Case{"Down in a list", kList, key(kv::kKeyDown, kv::kDown), {}, false},
        Case{"Left in a list", kList, key(kv::kKeyDown, kv::kLeft), {}, false},
        Case{"Left in a list of type byte p", kProtectedList, key(kv::kKeyDown, kv::kLeft), {}, true},
        Case{"Insert", kSingleEntry, key(kv::kKeyDown, kv::kInsert), {}, true},
        Case{"Shift+Insert with ?EDT 4", kSingleEntry, shifted(key(kv::kKeyDown, kv::kInsert)), {4, 0}, false},
        Case{"End without ?ENK", kSingleEntry, key(kv::kKeyDown, kv::kEnd), {}, false},
        Case{"End with ?ENK 1", kSingleEntry, key(kv::kKeyDown, kv::kEnd), {0, '1'}, true},
        Case{"Home with ?ENK 1", kSingleEntry, key(kv::kKeyDown, kv::kHome), {0, '1'}, false},
        Case{"Home with ?ENK 2", kSingleEntry, key(kv::kKeyDown, kv::kHome), {0, '2'}, true},
        Case{"F24 in an entry", kSingleEntry, key(kv::kKeyDown, kv::kF24), {}, true},
        Case{"Ctrl+A character", kSingleEntry, key(kv::kChar, 1), {}, true},
        Case{"Backspace character", kSingleEntry, key(kv::kChar, kv::kBack), {}, false},
        Case{"printable character", kSingleEntry, key(kv::kChar, 'x'), {}, false},
        Case{"Enter character in a multi-line entry", kMultiEntry, key(kv::kChar, 13), {}, false},
        Case{"Enter character in a single-line entry", kSingleEntry, key(kv::kChar, 13), {}, true},
        Case{"Ctrl+C character", kSingleEntry, key(kv::kChar, 3), {}, true},
        Case{"Ctrl+C character with ?EDT 4", kSingleEntry, key(kv::kChar, 3), {4, 0}, false},
        Case{"Tab in a check box", kCheck, key(kv::kKeyDown, kv::kTab), {}, true},
        Case{"Space in a check box", kCheck, key(kv::kKeyDown, kv::kSpace), {}, false},
        Case{"numeric + in a check box", kCheck, key(kv::kKeyDown, kv::kAdd), {}, false},
        Case{"numeric + on a button", kButton, key(kv::kKeyDown, kv::kAdd), {}, true},
        Case{"scan 0x0D in a check box", kCheck, with_scan(key(kv::kKeyDown, 0xBB), 0x0D), {}, false},
        Case{"Up on a scroll bar", kBar, key(kv::kKeyDown, kv::kUp), {}, false},
        Case{"Tab on a scroll bar", kBar, key(kv::kKeyDown, kv::kTab), {}, true},
        Case{"letter on a picture", kPicture, key(kv::kKeyDown, 'A'), {}, true},
        Case{"letter on a custom control", kCustom, key(kv::kKeyDown, 'A'), {}, false},
        Case{"Tab on a custom control", kCustom, key(kv::kKeyDown, kv::kTab), {}, true},
        Case{"Tab on a custom control of style t", kCustomTabbing, key(kv::kKeyDown, kv::kTab), {}, false},
        Case{"PageDown on a custom control", kCustom, key(kv::kKeyDown, kv::kNext), {}, false},
        Case{"PageDown taken on a custom control", kCustom, taken(key(kv::kKeyDown, kv::kNext)), {}, true},
        Case{"Left on a focused tab control", kSingleEntry, tab_focus(key(kv::kKeyDown, kv::kLeft)), {}, false},
        Case{"Tab on a focused tab control", kSingleEntry, tab_focus(key(kv::kKeyDown, kv::kTab)), {}, true}));

TEST(KeyFilter, BackspaceAndDeleteInASystemEntryStayAndMarkTheBackspace) {
  for (unsigned code : {kv::kBack, kv::kDelete}) {
    const KeyFilterDecision decision = filter_key(key(kv::kKeyDown, code), kSingleEntry, {});
    EXPECT_FALSE(decision.redirect);
    EXPECT_TRUE(decision.set_backspace);
  }
  // The mark belongs to entries: the same Backspace in a list leaves it off.
  EXPECT_FALSE(filter_key(key(kv::kKeyDown, kv::kBack), kList, {}).set_backspace);
}

TEST(KeyFilter, FunctionKeysOfEntriesAndRedirectedButtonKeysTrackTheHelpKey) {
  EXPECT_TRUE(filter_key(key(kv::kKeyDown, kv::kF1), kSingleEntry, {}).track_help);
  // A redirect alone does not track the help key: Tab is redirected from this entry too, but only
  // the button's Tab sets the flag.
  EXPECT_FALSE(filter_key(key(kv::kKeyDown, kv::kTab), kSingleEntry, {}).track_help);
  EXPECT_TRUE(filter_key(key(kv::kKeyDown, kv::kTab), kButton, {}).track_help);
  EXPECT_FALSE(filter_key(key(kv::kKeyDown, kv::kSpace), kButton, {}).track_help);
}

TEST(KeyFilter, ACustomControlOfStyleAIsOfferedEveryKeyFirst) {
  EXPECT_TRUE(filter_key(key(kv::kKeyDown, 'A'), control('i', 'a', 0, 5), {}).offer_to_control);
  // The offer covers characters as well as key-downs, and it depends on the style: kCustom differs
  // only in lacking 'a'.
  EXPECT_TRUE(filter_key(key(kv::kChar, 'a'), control('i', 'a', 0, 5), {}).offer_to_control);
  EXPECT_FALSE(filter_key(key(kv::kKeyDown, 'A'), kCustom, {}).offer_to_control);
}

}  // namespace
}  // namespace wdx
