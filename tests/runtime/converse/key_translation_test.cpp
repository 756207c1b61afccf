// Key translation over a panel's lists, its fields and the window's menu: the terminating and
// cursor keys of the usual lists, translation pairs, the options that make every key end, the
// default push button, mnemonics, the internal events and the menu accelerators.
#include "runtime/converse/key_translation.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/converse/application_keys.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/menu_blocks.h"

namespace wdx {
namespace {

using test::FieldDef;

// Packs a key list as a panel stores it: 16-bit words, low byte first. 331 (0x14B) becomes 4B 01
// and -315 (0xFEC5) becomes C5 FE. Building a string by length lets the zero entries through.
std::string keys(std::initializer_list<std::int16_t> list) {
  std::string bytes;
  for (const std::int16_t key : list) {
    bytes.push_back(static_cast<char>(key & 0xFF));
    bytes.push_back(static_cast<char>((key >> 8) & 0xFF));
  }
  return bytes;
}

// The help panel's assignment, with first and last field on Ctrl+Home and Ctrl+End.
const std::string kUsualCursorKeys =
    keys({331, 333, 328, 336, 9, 271, 0, 0, 339, 8, 0, 338, 327, 335, 329, 337, 371, 372, 0, 0, 0, 0, 0, 375, 373});
// Enter, Escape, F1 with override, F2 to F10.
const std::string kUsualControlKeys = keys({13, 27, -315, 316, 317, 318, 319, 320, 321, 322, 323, 324});

// An Alt key is 256 plus the scan code of the letter: S has scan code 31, which gives 287.
constexpr std::int16_t kAltS = 287, kAltG = 290, kAltK = 293, kAltQ = 272;

struct Translated {
  std::uint16_t action;
  std::int16_t key;
  bool operator==(const Translated&) const = default;
};
// gtest prints a failed comparison through this operator. The action is shown in hex, as the
// tables write it, and the stream goes back to decimal for the key.
std::ostream& operator<<(std::ostream& out, const Translated& t) {
  return out << "action 0x" << std::hex << t.action << std::dec << " key " << t.key;
}

// Builds a field whose number also serves as its row, so that fields of one panel do not overlap.
// Kind 0 stands for a plain entry field and clears attribute 69 after kind() has run. The key code
// goes into the base word at 34: on a push button it is the key the button sends, on a plain field
// the key that asks for its help.
FieldDef field(std::int16_t number, char kind, std::int16_t key_code = 0, char mnemonic = 0) {
  FieldDef f;
  f.number = number;
  f.row = number;
  f.named("F" + std::to_string(number)).kind(kind);
  if (kind == 0) f.attributes[69] = 0;
  f.attributes[71] = static_cast<std::uint8_t>(mnemonic);
  f.base_words = {{34, key_code}};
  return f;
}

class KeyTranslation : public test::ItemPanel {
 protected:
  void SetUp() override {
    ItemPanel::SetUp();
    // Blanks mean that no option byte in the names area is set. The tests switch on single ones,
    // at 100 and 102, so a zero-filled area would not be the same starting point.
    names_.fill(' ');
    runtime_context().converse.names = names_.data();
    runtime_context().converse.data = data_.data();
    converse_wait_state() = ConverseWaitState{};
  }
  // The context points into arrays that belong to the fixture, so the pointers must be dropped
  // before the fixture is destroyed. The wait state is global and would otherwise carry a pending
  // field or event into the next test.
  void TearDown() override {
    runtime_context().converse = ConversePointers{};
    converse_wait_state() = ConverseWaitState{};
    ItemPanel::TearDown();
  }

  // Loads a panel whose texts 2, 3 and 4 are the cursor keys, the control keys and the translation
  // pairs. The lists are byte strings from keys(), two bytes to a key. A failed ASSERT leaves this
  // helper only; the calling test still goes on.
  void make_panel(const std::string& name, const std::string& cursor = kUsualCursorKeys,
                  const std::string& control = kUsualControlKeys, const std::string& pairs = "") {
    test::PanelSpec spec;
    spec.name = name;
    spec.texts[2] = cursor;
    spec.texts[3] = control;
    spec.texts[4] = pairs;
    std::vector<std::uint8_t> block = test::put_panel_block(spec);
    ASSERT_EQ(test::dispatch(5, block), 0);
  }
  // Adds to the fields the panel already has, so a test may call it again for more. Afterwards no
  // field is current, and a test that needs one has to call current().
  void put_fields(const std::vector<FieldDef>& fields) {
    for (const FieldDef& f : fields) ASSERT_EQ(put(f), 0);
    clear_current_field();
  }
  // Built anew on each call from the context's block and record offset, so it follows whichever
  // panel was loaded last.
  static PanelRecordView record() {
    const CurrentPanel& panel = runtime_context().panel;
    return view_panel_record(panel.block + panel.record);
  }
  // Gives a reference into the loaded panel's own record. A value set through it belongs to that
  // panel, so it has to be set after make_panel, not before.
  static std::uint8_t& option(std::size_t offset) { return record().options[offset]; }
  template <typename Word>
  static void fixed(std::int16_t value) {
    Word::put(record().fixed, value);
  }
  static std::uint8_t& window_flags28() {
    return runtime_context().window.options[window_options::Flags28::offset];
  }
  static void current(std::int16_t number) {
    if (number == 0) {
      clear_current_field();
    } else {
      ASSERT_EQ(select_field(number), 0);
    }
  }
  // A place at offset 0 means that no field is current, and its record must not be read then.
  static std::int16_t current_number() {
    const FieldPlace place = current_field_place();
    return place.own.at == 0 ? 0 : wdx::get<field_base::Number>(place.own.s1);
  }
  // The translation rewrites the key it is given, as when -12 comes back as 13. The result
  // therefore pairs the action with the key as it stands after the call.
  static Translated translate(std::int16_t key, const KeyContext& context = {}) {
    const std::uint16_t action = translate_converse_key(key, context);
    return {action, key};
  }

  std::array<std::uint8_t, 122> names_{};
  std::array<std::uint8_t, 40> data_{};
};

// For a cursor key the low byte of the action is its place in the list, counted from one: 331 is
// first and gives 0x101, 339 is ninth and gives 0x109, 373 is twenty-fifth and gives 0x219. The
// zeros in the list hold the places of actions without a key, so removing one would shift all
// later keys. A control key gives 0x400, and a negative entry such as -315 adds the override bit,
// 0xC00.
TEST_F(KeyTranslation, TheUsualListsGiveEachKeyItsAction) {
  make_panel("KEYS");
  struct Case {
    std::int16_t key;
    Translated out;
  };
  const Case cases[] = {
      {13, {0x400, 13}},      {27, {0x400, 27}},       {315, {0xC00, 315}},     {316, {0x400, 316}},
      {324, {0x400, 324}},    {9, {0x205, 9}},         {271, {0x206, 271}},     {331, {0x101, 331}},
      {333, {0x102, 333}},    {328, {0x203, 328}},     {336, {0x204, 336}},     {339, {0x109, 339}},
      {8, {0x10A, 8}},        {338, {0x10C, 338}},     {327, {0x10D, 327}},     {335, {0x10E, 335}},
      {329, {0x120F, 329}},   {337, {0x1210, 337}},    {371, {0x1211, 371}},    {372, {0x1212, 372}},
      {375, {0x218, 375}},    {373, {0x219, 373}},     {'a', {0, 'a'}},         {' ', {0, ' '}},
      {325, {0, 325}},        {-1, {0xC00, -1}},       {-2, {0x167, -2}},       {-3, {0x46B, -3}},
      {-6, {0x46C, -6}},      {-7, {0x46E, -7}},       {-9, {0x46A, -9}},       {-10, {0x166, -10}},
      {-11, {0x471, -11}},    {-13, {0x471, -13}},     {-14, {0, -14}},         {-16, {0x473, -16}},
      {-17, {0x10E, -17}},    {-18, {0x166, -18}},     {-20, {0x400, -20}},     {-22, {0xC00, -22}},
      {-23, {0xC00, -23}},    {-30, {0x400, -30}},     {-32, {0x400, -32}},
      // A double click is Enter; a close request without an Escape button ends with override.
      {-12, {0x400, 13}},     {-5, {0xC00, -5}},
  };
  for (const Case& c : cases) EXPECT_EQ(translate(c.key), c.out) << "key " << c.key;
  // In cursor mode the up and down keys move the cursor cell.
  KeyContext cursor;
  // The place in the list stays the same and the high byte changes: 0x203 becomes 0x103 and 0x204
  // becomes 0x104.
  cursor.cursor_mode = true;
  EXPECT_EQ(translate(328, cursor), (Translated{0x103, 328}));
  EXPECT_EQ(translate(336, cursor), (Translated{0x104, 336}));
}

TEST_F(KeyTranslation, AShortCursorListHasNoPageOrFirstAndLastFieldKeys) {
  // Fourteen keys of two bytes each. 335 is the fourteenth and still works; 329 would be the
  // fifteenth, so it and the keys after it come back unchanged with action 0.
  make_panel("KEYS", kUsualCursorKeys.substr(0, 2 * 14));
  EXPECT_EQ(translate(335), (Translated{0x10E, 335}));
  for (const std::int16_t key : std::initializer_list<std::int16_t>{329, 337, 371, 375, 373}) EXPECT_EQ(translate(key), (Translated{0, key})) << key;
}

TEST(TranslationPairs, ControlTargetsApplyOnlyToKeysThatAreNotPrintable) {
  struct Case {
    std::string pairs;
    std::int16_t key;
    std::int16_t out;
    bool panel_key;
  };
  // A pair is the replacement followed by the key it replaces. Replacements 1 to 26 are passed
  // over for a printable key, and the search goes on: with {1, 97, 300, 97} the key 97 becomes
  // 300. 27 is no such target and does replace 97. The cases put the end of the printable keys at
  // 254, since 255 is replaced by 1. A key paired with itself stays as it is and is reported as a
  // panel key.
  const Case cases[] = {
      {keys({1, 97}), 97, 97, false},           {keys({300, 97}), 97, 300, false},
      {keys({1, 330}), 330, 1, false},          {keys({26, 13}), 13, 26, false},
      {keys({27, 97}), 97, 27, false},          {keys({97, 97}), 97, 97, true},
      {keys({1, 97, 300, 97}), 97, 300, false}, {keys({300, 98}), 97, 97, false},
      {keys({1, 255}), 255, 1, false},          {keys({1, 254}), 254, 254, false},
      {keys({300}), 300, 300, false},  // half a pair is none
  };
  for (const Case& c : cases) {
    bool panel_key = false;
    // The list counts words, not bytes, so a lone {300} has length 1 and never makes up a pair.
    const KeyList list{reinterpret_cast<const std::uint8_t*>(c.pairs.data()), c.pairs.size() / 2};
    EXPECT_EQ(apply_translation_pairs(list, c.key, panel_key), c.out) << c.key;
    EXPECT_EQ(panel_key, c.panel_key) << c.key;
  }
}

TEST_F(KeyTranslation, APanelKeyInAPlainFieldThatReturnsIfSelectedEndsAsASelection) {
  // 'x' paired with itself makes it a panel key, while 'b' is simply replaced by 300.
  make_panel("KEYS", kUsualCursorKeys, kUsualControlKeys, keys({'x', 'x', 300, 'b'}));
  FieldDef selecting = field(1, 0);
  // The 's' marks a field that returns when selected. With it the panel key ends the conversation
  // as selection key -2; in field 2, which lacks it, 'x' remains an ordinary character.
  selecting.attributes[57] = 's';
  put_fields({selecting, field(2, 0)});
  current(1);
  EXPECT_EQ(translate('x'), (Translated{0x400, -2}));
  current(2);
  EXPECT_EQ(translate('x'), (Translated{0, 'x'}));
  EXPECT_EQ(translate('b'), (Translated{0, 300}));
  // Colour 4 (the panel shown in the editor) switches the pairs off.
  option(38) = 4;
  EXPECT_EQ(translate('b'), (Translated{0, 'b'}));
}

TEST_F(KeyTranslation, OptionsThatMakeEveryKeyEndTheConversation) {
  struct Case {
    const char* what;
    const char* panel;
    std::string control;
    std::uint8_t option71;
    std::uint8_t wait_mode;
    std::int16_t key;
    std::uint16_t action;
  };
  // Ending is the 0x400 bit, and it is added to whatever the key does by itself: the cursor key 9
  // has 0x205 and becomes 0x605. The insert toggle 338 is the exception and keeps 0x10C. Key 513
  // counts only as the first control key of a panel with a short name.
  const Case cases[] = {
      {"513 first on a short name", "AB", keys({513}), 0, ' ', 'a', 0x400},
      {"513 first on a long name", "ABCDE", keys({513}), 0, ' ', 'a', 0},
      {"513 not first", "AB", keys({13, 513}), 0, ' ', 'a', 0},
      {"all keys control keys", "ABCDE", keys({13}), 0x10, ' ', 'a', 0x400},
      {"the duplicate-field bits are not it", "ABCDE", keys({13}), 0x0C, ' ', 'a', 0},
      {"every-key wait mode", "ABCDE", keys({13}), 0, '1', 'a', 0x400},
      {"every-key wait mode on a cursor key", "ABCDE", keys({13}), 0, '1', 9, 0x605},
      {"the insert toggle never ends", "ABCDE", keys({13}), 0, '1', 338, 0x10C},
  };
  for (const Case& c : cases) {
    // Each case loads its panel first, because the option byte lies in the record just loaded. The
    // wait mode lies in the fixture's names area, which loading does not reset, so every case sets
    // it too.
    make_panel(c.panel, kUsualCursorKeys, c.control);
    option(71) = c.option71;
    names_[102] = c.wait_mode;
    EXPECT_EQ(translate(c.key).action, c.action) << c.what;
  }
}

TEST_F(KeyTranslation, EnterSendsTheDefaultButtonsKeyUnlessAnotherButtonHasTheCursor) {
  make_panel("KEYS");
  FieldDef default_button = field(2, 'p', 316);
  // The button is made the default in two places: this attribute of the field and, below, its
  // number in the panel's fixed part.
  default_button.attributes[30] = 1;
  put_fields({field(1, 0), default_button, field(3, 'p', 317)});
  fixed<panel_fixed::DefaultButton>(2);
  // Enter becomes the default button's 316 from the entry field, from the default button itself
  // and with no field current. On button 3 it stays 13. Both keys are in the control list, so the
  // action is 0x400 either way.
  const struct {
    std::int16_t current;
    Translated out;
  } cases[] = {{1, {0x400, 316}}, {2, {0x400, 316}}, {3, {0x400, 13}}, {0, {0x400, 316}}};
  for (const auto& c : cases) {
    current(c.current);
    EXPECT_EQ(translate(13), c.out) << "on field " << c.current;
    EXPECT_EQ(current_number(), c.current) << "the field current before is current again";
  }
  // With colour 4 Enter is no longer exchanged for the default button's key, just as the
  // translation pairs are switched off.
  option(38) = 4;
  current(1);
  EXPECT_EQ(translate(13), (Translated{0x400, 13}));
}

TEST_F(KeyTranslation, AltWithAButtonsMnemonicSendsItsKeyButNotForAGreyedButton) {
  make_panel("KEYS");
  FieldDef greyed = field(4, 'p', 318, 'G');
  greyed.protection('g');
  // The mnemonics are given in both cases, 's' and 'Q', and Alt finds either. 316 is in the
  // control list and 400 is not, which decides whether 0x400 joins the button action 0x72 (114).
  put_fields({field(1, 0), field(2, 'p', 316, 's'), greyed, field(5, 'p', 400, 'Q')});
  current(1);
  EXPECT_EQ(translate(kAltS), (Translated{0x472, 316}));
  // The number of the button pressed, field 2, is left here, while field 1 stays the current one.
  EXPECT_EQ(converse_wait_state().event_value, 2);
  EXPECT_EQ(current_number(), 1);
  EXPECT_EQ(translate(kAltG).action, 0);
  // A button whose key ends nothing answers its key with action 114 alone.
  EXPECT_EQ(translate(kAltQ), (Translated{0x72, 400}));
  EXPECT_EQ(translate(kAltK), (Translated{0, kAltK}));
}

TEST_F(KeyTranslation, ACloseRequestIsEscapeWhenAButtonCarriesEscape) {
  make_panel("KEYS");
  put_fields({field(1, 0)});
  EXPECT_EQ(translate(-5), (Translated{0xC00, -5}));
  // Field 1 is still there; this adds a button that carries Escape. The close request then turns
  // into key 27 and takes its action from the control list, without the override.
  put_fields({field(2, 'p', 27)});
  EXPECT_EQ(translate(-5), (Translated{0x400, 27}));
}

TEST_F(KeyTranslation, ADisplayOnlyButtonSendsItsKeyWithActionOneFourteen) {
  make_panel("KEYS");
  // Here the event value is an input: it carries the key of the button pressed, and -8 only says
  // that there was a press. 316 is a control key, so 0x400 is added to 0x72; 400 is not.
  converse_wait_state().event_value = 316;
  EXPECT_EQ(translate(-8), (Translated{0x472, 316}));
  converse_wait_state().event_value = 400;
  EXPECT_EQ(translate(-8), (Translated{0x72, 400}));
  // A key with an action of its own keeps it.
  converse_wait_state().event_value = 9;
  EXPECT_EQ(translate(-8), (Translated{0x205, 9}));
}

TEST_F(KeyTranslation, MenuAcceleratorsEndTheConversationAsMenuCommands) {
  make_panel("KEYS");
  using test::menus::Item;
  // Each item has its number first and its accelerator third. An 'o' item ends with override, so
  // 403 gives 0xC6C where 402 gives 0x46C. Either way the key becomes -6 and the item's number
  // goes into the event value.
  const std::vector<Item> items = {{71, 0, 402, 'x', ' ', "Open"},  {72, 0, 403, 'o', ' ', "Quit"},
                                   {73, 0, 400, 'x', 'g', "Grey"},  {74, 0, 'a', 'x', ' ', "Letter"},
                                   {75, 0, 316, 'x', ' ', "F2"}};
  std::vector<std::uint8_t> menu = test::menus::menu_block_of("MENU", items);
  ASSERT_EQ(test::dispatch(17, menu), 0);
  window_flags28() = 0;
  EXPECT_EQ(translate(402), (Translated{0, 402})) << "the window's menu takes no keys";
  // This bit lets the window's menu take keys. Without it 402 passed through untouched, although
  // the menu was already loaded.
  window_flags28() = 0x01;
  EXPECT_EQ(translate(402), (Translated{0x46C, -6}));
  EXPECT_EQ(converse_wait_state().event_value, 71);
  EXPECT_EQ(translate(403), (Translated{0xC6C, -6}));
  EXPECT_EQ(converse_wait_state().event_value, 72);
  EXPECT_EQ(translate(400), (Translated{0, 400})) << "greyed";
  EXPECT_EQ(translate('a'), (Translated{0, 'a'})) << "printable";
  EXPECT_EQ(translate(316), (Translated{0x400, 316})) << "a control key is not looked up";
  // The menu command of an override item, as the window procedure reports it.
  converse_wait_state().event_value = 72;
  EXPECT_EQ(translate(-6), (Translated{0xC6C, -6}));
}

TEST_F(KeyTranslation, TheMenuOfAChildPartLivesInItsOwnerAndTheChildsFieldStaysCurrent) {
  using test::menus::Item;
  std::vector<std::uint8_t> menu = test::menus::menu_block_of("MENU", {{71, 0, 402, 'x', ' ', "Open"}});
  ASSERT_EQ(test::dispatch(17, menu), 0);
  // Set while the owner is still the current window. After the child is opened, window_flags28()
  // would reach the child's options instead.
  window_flags28() = 0x01;
  test::WindowSpec child;
  child.name = "CHILD";
  // The owner's id has to be read before the dispatch below, which makes the child the current
  // window.
  child.owner = window_fixed::Id::get(runtime_context().window.fixed);
  std::vector<std::uint8_t> open = test::window_block(child);
  ASSERT_EQ(test::dispatch(0, open), 0);
  window_fixed::ParentFrame::put(runtime_context().window.fixed, 2);
  // Remembered to show that the lookup in the owner's menu leaves the child as the current window
  // again.
  const std::uint8_t* child_record = runtime_context().window.record;
  make_panel("KEYS");
  put_fields({field(1, 0, 391)});
  current(1);
  EXPECT_EQ(translate(402), (Translated{0x46C, -6}));
  EXPECT_EQ(converse_wait_state().event_value, 71);
  EXPECT_EQ(runtime_context().window.record, child_record);
  EXPECT_EQ(current_number(), 1);
  EXPECT_EQ(translate(391), (Translated{0xC70, 391})) << "looked up in the menu first";
}

TEST_F(KeyTranslation, HelpAndOverrideKeys) {
  make_panel("KEYS");
  // The same key 391 has two meanings: on the plain field it asks for that field's help, on the
  // push button it is the button's own key.
  put_fields({field(1, 0, 391), field(2, 'p', 391)});
  fixed<panel_fixed::HelpKey>(389);
  fixed<panel_fixed::OverrideKey>(390);
  current(1);
  EXPECT_EQ(translate(389), (Translated{0xC6F, 389}));
  // The override key gives 0x800 alone. Without 0x400 it does not end the conversation.
  EXPECT_EQ(translate(390), (Translated{0x800, 390}));
  EXPECT_EQ(translate(391), (Translated{0xC70, 391}));
  KeyContext cursor;
  cursor.cursor_mode = true;
  // In cursor mode the field's help key does nothing, and in capture mode the panel's help key
  // does nothing either.
  EXPECT_EQ(translate(391, cursor).action, 0);
  KeyContext captured;
  captured.capture_mode = 1;
  EXPECT_EQ(translate(389, captured).action, 0);
  // On a push button the key asks for the help of the field the conversation ended in.
  current(2);
  EXPECT_EQ(translate(391).action, 0);
  // The word at offset 10 of the data area names the field the conversation ended in. While it is
  // 0 there is no field to ask help for; with 1 the key 391 of field 1 is found, and the button
  // stays current.
  put_i16le(data_.data() + 10, 1);
  EXPECT_EQ(translate(391).action, 0xC70);
  EXPECT_EQ(current_number(), 2);
}

TEST_F(KeyTranslation, KeysOfOnlyGreyedButtonsAreNoControlKeysWhenTheWindowSaysSo) {
  make_panel("KEYS");
  FieldDef greyed = field(4, 'p', 318);
  greyed.protection('g');
  put_fields({greyed});
  EXPECT_EQ(map_key_to_control(318, 0), 0x400);
  // With this bit set, a listed key that is carried by greyed buttons alone stops ending the
  // conversation in mode 0. Mode 1 still gives 0x400 for it. A key on no button, such as 315, is
  // not affected.
  window_flags28() |= 0x80;
  EXPECT_EQ(map_key_to_control(318, 0), 0);
  EXPECT_EQ(map_key_to_control(318, 1), 0x400);
  EXPECT_EQ(map_key_to_control(315, 0), 0xC00) << "no button carries F1";
  put_fields({field(6, 'p', 318)});
  EXPECT_EQ(map_key_to_control(318, 0), 0x400) << "an active button carries it too";
}

// The application layer's verdicts by key and mode, as a layer with a key list gives them.
class TableVerdicts final : public ApplicationKeys {
 public:
  // The first entry that fits both key and mode answers. 0 means that the layer has no verdict and
  // leaves the key to the panel's lists.
  int verdict(std::int16_t key, int mode) override {
    for (const Entry& e : entries) {
      if (e.key == key && e.mode == mode) return e.answer;
    }
    return 0;
  }
  struct Entry {
    std::int16_t key;
    int mode;
    int answer;
  };
  std::vector<Entry> entries;
};

TEST_F(KeyTranslation, TheApplicationLayersVerdictDecidesBeforeThePanelsListsAndAddsToThem) {
  make_panel("KEYS");
  TableVerdicts verdicts;
  // 0x400 ends the conversation, 1 keeps the key from ending it and 0x800 adds the override. The
  // entry for 316 is under mode 1, yet the call below asks with mode 0 and gets 0x400 | 0x800 =
  // 0xC00, so the mapping also asks the layer in mode 1.
  verdicts.entries = {{330, 0, 0x400}, {13, 0, 1}, {316, 1, 0x800}};
  // The verdicts are a local object, so the layer installed before must be put back before the
  // test ends, or later tests would call into a destroyed one.
  ApplicationKeys* const before = installed<ApplicationKeys>();
  install<ApplicationKeys>(verdicts);
  EXPECT_EQ(map_key_to_control(330, 0), 0x400) << "the layer ends a key the panel does not list";
  EXPECT_EQ(map_key_to_control(13, 0), 0) << "the layer keeps a listed key from ending";
  EXPECT_EQ(map_key_to_control(316, 0), 0xC00) << "the layer adds the override to a listed key";
  EXPECT_EQ(map_key_to_control(317, 0), 0x400) << "without a verdict the panel's list decides";
  EXPECT_EQ(map_key_to_control(331, 0), 0);
  installed<ApplicationKeys>() = before;
  EXPECT_EQ(map_key_to_control(330, 0), 0);
  EXPECT_EQ(map_key_to_control(13, 0), 0x400);
}

TEST_F(KeyTranslation, MnemonicsOfFieldsMakeThemThePendingField) {
  make_panel("KEYS");
  FieldDef named = field(1, 0);
  // The letter after the tilde is the mnemonic, here 'n'. Field 3 gets its own from the attribute
  // instead, and both are found without regard to case.
  named.texts[2] = "~Name";
  FieldDef protected_field = field(2, 0, 0, 'P');
  protected_field.protection('y');
  put_fields({named, protected_field, field(3, 0, 0, 'Q')});
  // This option lets a plain letter, without Alt, act as a field's mnemonic.
  option(66) |= 0x40;
  EXPECT_EQ(translate('n'), (Translated{0x265, -10}));
  EXPECT_EQ(converse_wait_state().next_field, 1);
  EXPECT_EQ(converse_wait_state().key, 13);
  // Emptied so that the 3 expected next cannot be confused with what the first mnemonic left
  // behind.
  converse_wait_state() = ConverseWaitState{};
  EXPECT_EQ(translate('q'), (Translated{0x265, -10}));
  EXPECT_EQ(converse_wait_state().next_field, 3);
  converse_wait_state() = ConverseWaitState{};
  EXPECT_EQ(translate('p'), (Translated{0, 'p'})) << "a display-only field has no mnemonic";
  // A pending field given negative is gone to with override.
  converse_wait_state().next_field = -3;
  EXPECT_EQ(translate(-10), (Translated{0xA65, -10}));
  EXPECT_EQ(converse_wait_state().next_field, 3);
}

TEST_F(KeyTranslation, AltWithAStaticTextMnemonicPressesACheckBox) {
  make_panel("KEYS");
  put_fields({field(1, 0), field(7, 'c', 0, 'K')});
  EXPECT_EQ(translate(kAltK), (Translated{0, kAltK}));
  // Until this option is set, Alt with the check box's mnemonic comes back unchanged.
  option(68) |= 0x04;
  EXPECT_EQ(translate(kAltK), (Translated{0x265, -10}));
  EXPECT_EQ(converse_wait_state().next_field, 7);
  // A check box is pressed on arrival, so the pending key is the selection key -2; the entry
  // fields reached by mnemonic get 13.
  EXPECT_EQ(converse_wait_state().key, -2);
}

TEST_F(KeyTranslation, SpaceAndPressesOnButtonsThatReturnIfSelected) {
  make_panel("KEYS");
  FieldDef check = field(1, 'c');
  check.attributes[57] = 's';
  FieldDef entry = field(2, 'e');
  entry.attributes[57] = 's';
  put_fields({check, entry, field(3, 'c')});
  current(1);
  // Space on a check box is a press, 0x167 with key -2. Return-if-selected adds the ending bit:
  // 0x167 | 0x400 = 0x567.
  EXPECT_EQ(translate(' '), (Translated{0x567, -2}));
  current(3);
  EXPECT_EQ(translate(' '), (Translated{0x167, -2}));
  current(2);
  EXPECT_EQ(translate(' '), (Translated{0, ' '})) << "typed as a blank";
  // A click ends the field only when it lies in it.
  KeyContext outside;
  EXPECT_EQ(translate(-10, outside), (Translated{0x166, -10}));
  KeyContext inside;
  inside.click_in_field = true;
  EXPECT_EQ(translate(-10, inside), (Translated{0x566, -2}));
  // With this names byte at 'y' a click outside the field ends the conversation too, but the key
  // stays -10 rather than becoming the selection key -2.
  names_[100] = 'y';
  EXPECT_EQ(translate(-10, outside), (Translated{0x566, -10}));
}

}  // namespace
}  // namespace wdx
