// The validation of typed text when a field is left, as a table: each kind of wrong input gives
// its message (in the box the runtime shows) and the field keeps or drops the input; the range
// and value list of a field; the last word of finish_validation; the report of a failure; and
// the checks of single typed characters.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/input_error_report.h"
#include "runtime/converse/input_validation.h"
#include "runtime/converse/kept_input.h"
#include "runtime/memory/user_alerts.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_protection.h"
#include "runtime/model/field_record.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/converse/converse_panel.h"

namespace wdx {
namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace po = panel_options;

// Action codes hold a code in the low byte and flags above it. kSwitch, 0x46B, has the low byte
// 0x6B, which is 107; a failure with kept input turns that into 0x74, 116, and leaves the upper
// byte as it was.
constexpr std::uint16_t kTab = 0x205;
constexpr std::uint16_t kBackTab = 0x206;
// Whether this action counts as going back depends on the pending next_field compared with the
// field being left, so its cases set that cell too.
constexpr std::uint16_t kToPendingField = 0x265;
constexpr std::uint16_t kSwitch = 0x46B;
// A flag joined to another action with a bitwise or, as in kTab | kOverride, not an action of its
// own.
constexpr std::uint16_t kOverride = converse_action::kOverride;

// Message numbers start at 1 and this array at 0, so the tests read kTexts[message - 1]. Message
// 4, for example, is "Input is required".
const char* const kTexts[] = {"Input must be numeric",      "Invalid value entered",
                              "Input is out of range",      "Input is required",
                              "Input must be alphabetic",   "Input exceeds field size",
                              "Input must be a valid date", "Input must not have embedded blanks",
                              "Please exit active application", "End session"};

// Stands in for the real box so that no test waits for an answer. The texts are copied into
// strings, so they can be compared after the call has returned.
class RecordingAlerts final : public UserAlerts {
 public:
  std::vector<std::pair<std::string, std::string>> boxes;  // text, caption
  void show_box(const char* text, const char* caption) override { boxes.emplace_back(text, caption); }
};

// The mask engine's parse as validation sees it: the field's characters as data, or a forced
// error.
class ScriptedParse final : public EngineFieldConversation {
 public:
  // Zero means parse normally; any other value is returned as the parse result. The cases use -1,
  // -5, -6 and -7, which lead to messages 1, 5, 6 and 7.
  int forced = 0;
  // A call without text or data is answered with the length before the forced error is looked at,
  // so asking for the size works even in a case that makes the parse fail. Otherwise the
  // characters are copied unchanged and without a terminator, which lets the range and value cases
  // compare plain text.
  int parse_field_input(const char* text, char, char* data) override {
    const int n = field_data_length();
    if (data == nullptr || text == nullptr) return n;
    if (forced != 0) return forced;
    std::memcpy(data, text, static_cast<std::size_t>(n));
    return n;
  }
};

// Writes one attribute byte straight into the definition of the current field, so a field must be
// selected first. The change lasts until start_case copies the pristine block back.
template <typename Field>
void attribute(std::uint8_t value) {
  put<Field>(current_field_place().definition.s2, value);
}

// The options lie at an offset inside the panel block. The address is worked out on each call from
// the current panel, and the byte is undone by the next start_case like the attributes are.
template <typename Field>
void panel_option(std::uint8_t value) {
  const CurrentPanel& panel = runtime_context().panel;
  Field::put(panel.block + panel.options, value);
}

// The six texts are positional: the mask comes first, the range fifth and the value list sixth.
// Range and values are unseparated runs of entries as long as the data. With a length of 4,
// "00100090" is the minimum 0010 and the maximum 0090, and "00050100" lists 0005 and 0100.
test::FieldSpec field(std::int16_t number, std::int16_t row, std::string mask = "", std::string range = "",
                      std::string values = "") {
  test::FieldSpec f;
  f.number = number;
  f.row = row;
  f.name = "F" + std::to_string(number);
  f.kind = 0;
  f.program_length = 10;
  f.texts = {std::move(mask), "", "", "", std::move(range), std::move(values)};
  return f;
}

// Loads one panel whose ten fields differ in mask, range and value list, and lets each table row
// alter a restored copy of it. The parse and the alerts are replaced by the two test objects,
// which are members and so live as long as the test.
class ValidationTest : public test::ConversePanelTest {
 protected:
  // The alerts in place are remembered before they are replaced, so that TearDown can put them
  // back. The fields are numbered 1 to 10 on rows 0 to 9, and the table rows refer to them by
  // number.
  void SetUp() override {
    test::ConversePanelTest::SetUp();
    install<FieldConversation>(parse_);
    alerts_before_ = installed<UserAlerts>();
    install<UserAlerts>(alerts_);
    config_state().options = OptionCacheState{};
    test::PanelSpec spec;
    spec.name = "CHECKS";
    spec.fields = {field(1, 0),
                   field(2, 1),
                   field(3, 2, "", "00100090"),
                   field(4, 3, "", "00100090", "00050100"),
                   field(5, 4, "", "", "AAABBBCCC"),
                   field(6, 5, "", "00"),
                   field(7, 6, "", "001000"),
                   field(8, 7, "9(5)"),
                   field(9, 8, "AAA"),
                   field(10, 9, "X9A")};
    load(spec);
    const CurrentPanel& panel = runtime_context().panel;
    // The first four bytes of the block give its size. The copy is taken after loading and before
    // any test has changed an attribute.
    pristine_.assign(panel.block, panel.block + get_u32le(panel.block));
  }
  // The earlier alerts go back first, since alerts_ ends with this fixture and must not stay
  // installed. DEC is cleared before the cached options, so that a later read does not find the
  // value of this test.
  void TearDown() override {
    installed<UserAlerts>() = alerts_before_;
    test::set_option("DEC", "");
    config_state().options = OptionCacheState{};
    test::ConversePanelTest::TearDown();
  }

  // Every case starts from the panel as loaded, with nothing kept, pending or shown.
  void start_case(std::int16_t number, std::size_t length) {
    // Copies the saved bytes over the live block in place. This relies on the setups changing
    // bytes without resizing the block.
    std::memcpy(runtime_context().panel.block, pristine_.data(), pristine_.size());
    converse_layer_state() = ConverseLayerState{};
    converse_wait_state().next_field = 0;
    converse_wait_state().panel_switch = 0;
    converse_wait_state().key = 0;
    runtime_context().justification = 0;
    alerts_.boxes.clear();
    parse_.forced = 0;
    // The field is selected after the block is restored, and the length is written after that,
    // because set_base works on the selected field.
    select(number);
    set_base<fb::MaximumLength>(static_cast<std::int16_t>(length));
  }


 public:
  // Public because the setup functions get a ValidationTest reference and reach parse_ through it;
  // protected access would be refused there.
  ScriptedParse parse_;
  RecordingAlerts alerts_;

 private:
  UserAlerts* alerts_before_ = nullptr;
  std::vector<std::uint8_t> pristine_;
};

// The rows are filled in member order and may stop early. {"inside the range", "0050", nullptr, 3,
// 4} means field 3, length 4, left with Tab, no message and the text unchanged. The result uses -2
// as its "not given" mark because 0 and -1 are real results.
struct Case {
  const char* what;
  std::string typed;
  std::function<void(ValidationTest&)> setup = nullptr;
  std::int16_t field = 1;
  std::size_t length = 10;
  std::uint16_t action = kTab;
  int message = 0;          // the box shown; 0: valid, no box
  std::string after = "";   // the field's text afterwards; empty: as typed
  int result = -2;          // -2: as the message says
  std::uint16_t action_after = 0;  // 0: as it came
};

// Builds a setup that marks the field as required and then runs the extra step, if there is one.
// The step is captured by value, as the returned function runs later, from the table loop.
std::function<void(ValidationTest&)> required(std::function<void()> more = nullptr) {
  return [more](ValidationTest&) {
    attribute<fa::Required>('y');
    if (more) more();
  };
}

// Each row runs a full validation and checks the result, the box, the cursor values, the text and
// the action. The rows also fix which check wins when several apply: a field of zeros with a mask
// error gives message 1, not the message 4 for required input.
TEST_F(ValidationTest, EachKindOfWrongInputGivesItsMessageAndTheFieldKeepsItsText) {
  const auto numeric = [] { attribute<fa::DataType>('n'); };
  const auto date = [] { attribute<fa::DataType>('d'); };
  // The letter is the panel's rule for leaving a required field backwards. With 'a' or 'b'
  // Shift+Tab passes, with 'c' it gives message 4. Under 'a' a jump from field 2 to pending field
  // 1 also passes, while one from field 1 to field 2 does not.
  const auto back_tab = [](std::uint8_t letter) {
    return required([letter] { panel_option<po::BackTabOverridesRequired>(letter); });
  };
  // Sets the parse result from inside the setup, because start_case has just put it back to zero.
  const auto forced = [](int error) { return [error](ValidationTest& t) { t.parse_.forced = error; }; };
  // Adapts a step without parameters to the signature of setup, for rows that change nothing but
  // panel or field bytes.
  const auto with = [](std::function<void()> f) { return [f](ValidationTest&) { f(); }; };
  const Case cases[] = {
      // Required input, and the back-tab rule of the panel.
      {"required, left blank with Tab", "", required(), 1, 10, kTab, 4},
      {"required, left with Shift+Tab ('a')", "", back_tab('a'), 1, 10, kBackTab, 0},
      {"required, left with Shift+Tab ('b')", "", back_tab('b'), 1, 10, kBackTab, 0},
      {"required, left with Shift+Tab ('c')", "", back_tab('c'), 1, 10, kBackTab, 4},
      {"required, Tab is no back-tab", "", back_tab('a'), 1, 10, kTab, 4},
      {"required, low byte 8 passes", "", back_tab('a'), 1, 10, 0x208, 0},
      {"required, jump back to an earlier field",
       "", [&](ValidationTest& t) { back_tab('a')(t); converse_wait_state().next_field = 1; }, 2, 10, kToPendingField, 0},
      {"required, jump on to a later field",
       "", [&](ValidationTest& t) { back_tab('a')(t); converse_wait_state().next_field = 2; }, 1, 10, kToPendingField, 4},
      {"required numeric of zeros", "0000000000", required(numeric), 1, 10, kTab, 4},
      {"required numeric of zeros, numerics not initialised", "0000000000",
       required([&] { numeric(); panel_option<po::InitializeNumerics>('n'); }), 1, 10, kTab, 0},
      {"required numeric of zeros, field not initialised", "0000000000",
       required([&] { numeric(); attribute<fa::InitializeNumeric>('n'); }), 1, 10, kTab, 0},
      {"required numeric with a digit", "0000000100", required(numeric), 1, 10, kTab, 0},
      {"required date of zeros", "00000000", required(date), 1, 8, kTab, 4},
      {"required alphanumeric zeros are input", "0000", required(), 1, 10, kTab, 0},
      {"a mask error comes before zeros count as empty", "0000000000",
       [&](ValidationTest& t) { required(numeric)(t); t.parse_.forced = -1; }, 1, 10, kTab, 1},
      {"blank and not required is valid", "", [&](ValidationTest& t) {
         // The forced parse error would give message 1 if it were reached. The expected result is
         // valid, so a blank field that is not required must be accepted before the mask is
         // applied.
         attribute<fa::ImbeddedBlanks>('n');
         t.parse_.forced = -1;
       }},
      // Justification and case rewrite the text.
      {"justify right", " ab", with([] { attribute<fa::Justify>('r'); }), 1, 10, kTab, 0, "        ab"},
      {"justify left", "   ab", with([] { attribute<fa::Justify>('l'); }), 1, 10, kTab, 0, "ab"},
      {"justify centre", "ab", with([] { attribute<fa::Justify>('c'); }), 1, 10, kTab, 0, "    ab"},
      {"special format is not justified", " ab",
       with([] { attribute<fa::Justify>('r'); attribute<fa::SpecialFormat>('y'); }), 1, 10, kTab, 0},
      {"a date is not justified", "0101", with([=] { attribute<fa::Justify>('r'); date(); }), 1, 10, kTab, 0},
      {"upper case", "abc", with([] { attribute<fa::Case>('u'); }), 1, 10, kTab, 0, "ABC"},
      {"lower case", "ABC", with([] { attribute<fa::Case>('l'); }), 1, 10, kTab, 0, "abc"},
      {"first letter", "  abc def", with([] { attribute<fa::Case>('f'); }), 1, 10, kTab, 0, "  Abc def"},
      // Blanks, length and the mask.
      {"embedded blank", "ab cd", with([] { attribute<fa::ImbeddedBlanks>('n'); }), 1, 10, kTab, 8},
      {"blanks around are no embedded blank", "  abcd", with([] { attribute<fa::ImbeddedBlanks>('n'); }), 1, 10,
       kTab, 0},
      {"system entry longer than the field", "0123456789AB",
       with([] { attribute<fa::ControlKind>(field_kind::kSystemEntry); }), 1, 10, kTab, 6},
      {"system entry as long as the field", "0123456789",
       with([] { attribute<fa::ControlKind>(field_kind::kSystemEntry); }), 1, 10, kTab, 0},
      {"a regular field reads only its length", "0123456789AB", nullptr, 1, 10, kTab, 0},
      {"not numeric", "x", forced(-1), 1, 10, kTab, 1},
      {"not alphabetic", "1", forced(-5), 1, 10, kTab, 5},
      {"too many digits", "123", forced(-6), 1, 10, kTab, 6},
      {"not a date", "13", forced(-7), 1, 10, kTab, 7},
      // Range and value list (the data is the text itself here).
      {"inside the range", "0050", nullptr, 3, 4},
      {"the minimum", "0010", nullptr, 3, 4},
      {"the maximum", "0090", nullptr, 3, 4},
      {"below the range", "0005", nullptr, 3, 4, kTab, 3},
      {"above the range", "0095", nullptr, 3, 4, kTab, 3},
      {"out of range but listed", "0005", nullptr, 4, 4},
      {"out of range and not listed", "0095", nullptr, 4, 4, kTab, 2},
      {"listed", "BBB", nullptr, 5, 3},
      {"not listed", "DDD", nullptr, 5, 3, kTab, 2},
      {"a range shorter than the data has no minimum", "0005", nullptr, 6, 4},
      {"half a maximum is none", "9999", nullptr, 7, 4},
      {"with half a maximum the minimum holds", "0005", nullptr, 7, 4, kTab, 3},
      // What lets every text pass.
      {"ignore edits", "ab cd",
       with([] { attribute<fa::ImbeddedBlanks>('n'); panel_option<po::Flags30>(po::kIgnoreEdits); }), 1, 10, kTab,
       0, "", 0, kTab | kOverride},
      {"ignore edits with always pass data", "ab cd",
       with([] {
         // This text would fail with message 8. Ignoring edits lets it pass and, in the row
         // before, adds kOverride to the action; the always-pass flag takes that bit away again,
         // so the action ends as plain kTab.
         attribute<fa::ImbeddedBlanks>('n');
         panel_option<po::Flags30>(po::kIgnoreEdits);
         panel_option<po::Flags66>(po::kAlwaysPassData);
       }),
       1, 10, kTab, 0, "", 0, kTab},
      {"the override key ends the step", "ab cd", with([] { attribute<fa::ImbeddedBlanks>('n'); }), 1, 10,
       kTab | kOverride, 0},
      {"always pass data takes the override away from valid text", "abcd",
       with([] { panel_option<po::Flags66>(po::kAlwaysPassData); }), 1, 10, kTab | kOverride, 0, "", 0, kTab},
      {"multi-line entry", "ab cd", with([] { attribute<fa::ImbeddedBlanks>('n'); attribute<fa::Usage>('m'); }),
       1, 10, kTab, 0},
  };
  for (const Case& c : cases) {
    // The order matters: start_case restores the block and selects the field, and the setup then
    // changes that field. The other way round the changes would be overwritten.
    start_case(c.field, c.length);
    if (c.setup) c.setup(*this);
    // The buffer is much longer than any field, so a system entry of 12 characters in a field of
    // 10 can stand in it whole and be reported as too long.
    std::string text(500, ' ');
    text.replace(0, c.typed.size(), c.typed);
    std::uint16_t action = c.action;
    // Neither output can be -5 by a normal result, so the later checks for 0 show that a failure
    // has really written both.
    int column = -5, first = -5;
    const int result = validate_field_input(text.data(), &action, &column, &first, 0);
    // Without an explicit result, a row with a message expects -1 and a row without one expects 0.
    const int expected_result = c.result != -2 ? c.result : (c.message == 0 ? 0 : -1);
    EXPECT_EQ(result, expected_result) << c.what;
    if (c.message == 0) {
      EXPECT_TRUE(alerts_.boxes.empty()) << c.what << ": " << (alerts_.boxes.empty() ? "" : alerts_.boxes[0].first);
    } else {
      // An assertion that stops the test, as the next lines read the first box.
      ASSERT_EQ(alerts_.boxes.size(), 1u) << c.what;
      EXPECT_EQ(alerts_.boxes[0].first, kTexts[c.message - 1]) << c.what;
      EXPECT_EQ(alerts_.boxes[0].second, "Input error") << c.what;
      EXPECT_EQ(column, 0) << c.what;
      EXPECT_EQ(first, 0) << c.what;
    }
    std::string expected = c.after.empty() ? c.typed : c.after;
    // Pads the expected text to the field's length but never shortens it. "ab" is compared over
    // ten characters, while "0123456789AB" keeps all twelve, so the two beyond the field are
    // checked as well.
    expected.resize(std::max(expected.size(), c.length), ' ');
    EXPECT_EQ(text.substr(0, expected.size()), expected) << c.what;
    // Zero in action_after stands for an unchanged action.
    EXPECT_EQ(action, c.action_after != 0 ? c.action_after : c.action) << c.what;
    EXPECT_FALSE(has_kept_input()) << c.what;
  }
}

// Validation first justifies to the right, giving "        ab", and the failure then moves the
// text left for display. The cursor column is 2, just behind "ab". The pending field, the panel
// switch and the key are given values beforehand so that their clearing can be seen.
TEST_F(ValidationTest, AFailureOnAJustifiedFieldShowsItsTextLeftJustifiedAndClearsWhatWasPending) {
  start_case(1, 10);
  attribute<fa::Justify>('r');
  parse_.forced = -1;
  runtime_context().justification = 'r';
  ConverseWaitState& cells = converse_wait_state();
  cells.next_field = 2;
  cells.panel_switch = 3;
  cells.key = 315;
  std::string text = "  ab      ";
  // Widened with blanks to the buffer size the other validation tests use.
  text.resize(500, ' ');
  std::uint16_t action = kTab;
  int column = -1, first = -1;
  EXPECT_EQ(validate_field_input(text.data(), &action, &column, &first, 0), -1);
  EXPECT_EQ(text.substr(0, 12), "ab          ");
  EXPECT_EQ(column, 2);  // behind the text
  EXPECT_EQ(first, 0);
  EXPECT_EQ(cells.next_field, 0);
  EXPECT_EQ(cells.panel_switch, 0);
  EXPECT_EQ(cells.key, 0);
  EXPECT_EQ(runtime_context().justification, 'r');  // put back after the box
  ASSERT_EQ(alerts_.boxes.size(), 1u);
  EXPECT_EQ(alerts_.boxes[0].first, "Input must be numeric");
}

// The option silences message 1 alone: the call still returns -1, but no box is recorded. The
// later parse error -5 shows that other messages are not affected.
TEST_F(ValidationTest, WithDecBitFourANonNumericInputOnlyBeeps) {
  test::set_option("DEC", "4");
  start_case(1, 10);
  // Options are cached, and start_case does not empty that cache. Emptying it here makes the next
  // lookup see DEC.
  config_state().options = OptionCacheState{};  // read again with the option
  parse_.forced = -1;
  std::string text(500, ' ');
  text[0] = 'x';
  std::uint16_t action = kTab;
  int column = 0, first = 0;
  EXPECT_EQ(validate_field_input(text.data(), &action, &column, &first, 0), -1);
  EXPECT_TRUE(alerts_.boxes.empty());
  // Other messages still come in a box.
  parse_.forced = -5;
  // start_case is not run again between the calls, so the list of boxes counts across the whole
  // test.
  EXPECT_EQ(validate_field_input(text.data(), &action, &column, &first, 0), -1);
  ASSERT_EQ(alerts_.boxes.size(), 1u);
  EXPECT_EQ(alerts_.boxes[0].first, "Input must be alphabetic");
  // So does a typed character.
  attribute<fa::DataType>('n');
  // A letter in a numeric field is message 1 too, so it is refused with 0 and without a box. The
  // count stays at the one box from the alphabetic failure.
  EXPECT_EQ(check_typed_char_and_report('x', 0), 0);
  EXPECT_EQ(alerts_.boxes.size(), 1u);
}

// finish_validation turns a raw result and the action into the final answer. A failure normally
// gives -1, even for a raw value of 1. With input kept it gives 0 instead and the input stays
// kept, so the failure is carried by the action. A valid result or the override key empties what
// was kept.
TEST_F(ValidationTest, KeptInputOfAPanelSwitchTurnsAFailureIntoTheFailureAction) {
  struct FinishCase {
    const char* what;
    int raw;
    std::uint16_t action;
    bool kept;
    bool always_pass;
    int result;
    std::uint16_t action_after;
    bool kept_after;
  };
  // Worked through for 0x146B: the low byte 0x6B becomes 0x74 and the flags 0x1400 stay, giving
  // 0x1474. kTab has another low byte and comes back unchanged.
  const FinishCase cases[] = {
      {"valid", 0, kTab, false, false, 0, kTab, false},
      {"valid empties the kept input", 0, kSwitch, true, false, 0, kSwitch, false},
      {"failed", -1, kTab, false, false, -1, kTab, false},
      {"failed, raw 1", 1, kTab, false, false, -1, kTab, false},
      {"failed under the override key", -1, kTab | kOverride, true, false, 0, kTab | kOverride, false},
      {"failed with kept input: 107 becomes 116", -1, kSwitch, true, false, 0, 0x474, true},
      {"failed with kept input, other flags stay", -1, 0x146B, true, false, 0, 0x1474, true},
      {"failed with kept input, another action stays", -1, kTab, true, false, 0, kTab, true},
      {"always pass data clears the override of a valid result", 0, kTab | kOverride, false, true, 0, kTab, false},
  };
  for (const FinishCase& c : cases) {
    start_case(1, 10);
    if (c.always_pass) panel_option<po::Flags66>(po::kAlwaysPassData);
    // Puts input into the kept state directly, without running a validation, so that each row
    // tests the final step by itself.
    if (c.kept) note_validation_start("KEPT", 4, kSwitch, 'x');
    std::uint16_t action = c.action;
    EXPECT_EQ(finish_validation(c.raw, &action), c.result) << c.what;
    EXPECT_EQ(action, c.action_after) << c.what;
    EXPECT_EQ(has_kept_input(), c.kept_after) << c.what;
  }
  // While input is kept nothing is shown.
  start_case(1, 10);
  // start_case has just cleared the layer state, so the input has to be noted again for the report
  // to find it.
  note_validation_start("KEPT", 4, kSwitch, 'x');
  std::string text = "KEPT";
  text.resize(500, ' ');
  int column = 0, first = 0;
  const std::uint16_t action = kSwitch;
  EXPECT_EQ(report_input_error(2, text.data(), &column, &first, 0, &action), 0);
  EXPECT_TRUE(alerts_.boxes.empty());
  // The input noted above is still kept, which is why a failure gives 0 here and not -1.
  EXPECT_EQ(finish_validation(-1, nullptr), 0);  // no action to mark: still no crash
}

// Zeros, blanks, the point and the sign do not count. The same "0001" is significant over four
// characters but not over three, as the 1 then lies outside the length. Missing text counts as
// having no such digit.
TEST_F(ValidationTest, OnlyDigitsOneToNineAreSignificant) {
  EXPECT_EQ(has_no_significant_digit("000 0.00-", 9), 1);
  EXPECT_EQ(has_no_significant_digit("0001", 4), 0);
  EXPECT_EQ(has_no_significant_digit("0001", 3), 1);
  EXPECT_EQ(has_no_significant_digit(nullptr, 3), 1);
}

// The data type is checked for numeric and date fields, the mask for the others. Without special
// format the first mask character governs every position: '%' at position 1 of "X9A" passes
// because of the X. With special format the position picks the character, so 'q' at 1 meets the 9
// and gives message 1. Positions outside the mask are accepted.
TEST_F(ValidationTest, TypedCharactersAreCheckedAgainstTheTypeAndTheMask) {
  struct TypedCase {
    const char* what;
    std::int16_t field;
    char type;       // attributes byte 30
    bool special;    // Special format 'y'
    bool blank_numerics;
    char typed;
    int position;
    int message;
  };
  const TypedCase cases[] = {
      {"numeric digit", 1, 'n', false, false, '7', 0, 0},
      {"numeric decimal", 1, 'n', false, false, '.', 0, 0},
      {"numeric thousands", 1, 'n', false, false, ',', 0, 0},
      {"numeric minus", 1, 'n', false, false, '-', 0, 0},
      {"numeric plus", 1, 'n', false, false, '+', 0, 0},
      {"numeric letter", 1, 'n', false, false, 'x', 0, 1},
      {"numeric blank, numerics initialised", 1, 'n', false, false, ' ', 0, 1},
      {"numeric blank, numerics not initialised", 1, 'n', false, true, ' ', 0, 0},
      {"date digit", 1, 'd', false, false, '3', 0, 0},
      {"date slash", 1, 'd', false, false, '/', 0, 1},
      {"date blank", 1, 'd', false, true, ' ', 0, 0},
      {"no mask takes anything", 1, 0, false, false, '%', 0, 0},
      {"mask 9: a letter anywhere", 8, 0, false, false, 'x', 3, 1},
      {"mask 9: a digit", 8, 0, false, false, '4', 3, 0},
      {"mask 9: a blank", 8, 0, false, false, ' ', 3, 0},
      {"mask A: a letter", 9, 0, false, false, 'b', 1, 0},
      {"mask A: a digit", 9, 0, false, false, '1', 1, 5},
      {"mask A: a blank", 9, 0, false, false, ' ', 1, 0},
      {"mask X9A, first character only", 10, 0, false, false, '%', 1, 0},
      {"special format: position 0 is X", 10, 0, true, false, 'q', 0, 0},
      {"special format: position 1 is 9", 10, 0, true, false, 'q', 1, 1},
      {"special format: position 2 is A", 10, 0, true, false, '5', 2, 5},
      {"special format: beyond the mask", 10, 0, true, false, 'q', 3, 0},
      {"special format: before the mask", 10, 0, true, false, 'q', -1, 0},
  };
  for (const TypedCase& c : cases) {
    start_case(c.field, 10);
    attribute<fa::DataType>(static_cast<std::uint8_t>(c.type));
    if (c.special) attribute<fa::SpecialFormat>('y');
    // With initialisation off, a blank is accepted in a numeric field; with it on, the same blank
    // gives message 1.
    if (c.blank_numerics) attribute<fa::InitializeNumeric>('n');
    // Returns the message number and shows nothing. The single box expected below comes from the
    // reporting call that follows.
    EXPECT_EQ(check_typed_char(c.typed, c.position), c.message) << c.what;
    // A value set by hand, to show that reporting an error leaves the justification as it found
    // it.
    runtime_context().justification = 'c';
    // The sense is reversed from the plain check: 1 means the character is accepted, 0 that it was
    // refused and reported.
    EXPECT_EQ(check_typed_char_and_report(c.typed, c.position), c.message == 0 ? 1 : 0) << c.what;
    if (c.message == 0) {
      EXPECT_TRUE(alerts_.boxes.empty()) << c.what;
    } else {
      ASSERT_EQ(alerts_.boxes.size(), 1u) << c.what;
      EXPECT_EQ(alerts_.boxes[0].first, kTexts[c.message - 1]) << c.what;
    }
    EXPECT_EQ(runtime_context().justification, 'c') << c.what;
  }
}

// Three views of one protection. The display view shows hidden as greyed, 'h' to 'g', and the
// entry view turns both into 'y'. A converse that only displays makes a secure field 'y', but a
// hidden field stays hidden.
TEST_F(ValidationTest, TheProtectionLetterDecidesWhereTheCursorMayStop) {
  struct ProtectionCase {
    const char* what;
    char own;          // attributes byte 31
    bool windowed_static;
    bool hidden_state;  // run-time state bit 128
    char names_101;    // ConverseNames byte 101
    char kind;
    bool work_panel;
    char field, display, entry;
  };
  const ProtectionCase cases[] = {
      {"unprotected", 0, false, false, 0, 0, false, 0, 0, 0},
      {"protected", 'p', false, false, 0, 0, false, 'p', 'p', 'p'},
      {"display-only", 'y', false, false, 0, 0, false, 'y', 'y', 'y'},
      {"greyed", 'g', false, false, 0, 0, false, 'g', 'g', 'y'},
      {"secure", 's', false, false, 0, 0, false, 's', 's', 's'},
      {"hidden", 'h', false, false, 0, 0, false, 'h', 'g', 'y'},
      {"windowed static", 0, true, false, 0, 0, false, 'y', 'y', 'y'},
      {"hidden by its run-time state", 'p', false, true, 0, 0, false, 'h', 'g', 'y'},
      {"a converse that only displays", 's', false, false, 'o', 0, false, 'y', 'y', 'y'},
      {"a converse that only displays keeps hidden", 'h', false, false, 'o', 0, false, 'h', 'g', 'y'},
      {"a sub-window on the designer's work panel", 0, false, false, 0, 'w', true, 'y', 'y', 'y'},
      {"a sub-window elsewhere", 0, false, false, 0, 'w', false, 0, 0, 0},
  };
  // Declared outside the loop so the pointer stored in the runtime context stays valid during each
  // row, and long enough for byte 101 to exist.
  std::vector<std::uint8_t> names(122, 0);
  for (const ProtectionCase& c : cases) {
    start_case(1, 10);
    attribute<fa::Protection>(static_cast<std::uint8_t>(c.own));
    if (c.windowed_static) attribute<fa::Flags52>(fa::kWindowedStatic);
    attribute<fa::ControlKind>(static_cast<std::uint8_t>(c.kind));
    if (c.work_panel) panel_option<po::ColourId>(4);
    // Sets the one bit and keeps the rest of the state byte. The row using it also has 'p' of its
    // own, and the expected 'h' shows that the run-time state wins.
    if (c.hidden_state) *field_state_byte(1) = static_cast<std::uint8_t>(*field_state_byte(1) | 0x80);
    names[101] = static_cast<std::uint8_t>(c.names_101);
    // A row without a letter leaves the names out altogether, so those rows also cover a converse
    // that passes no names.
    runtime_context().converse.names = c.names_101 != 0 ? names.data() : nullptr;
    runtime_context().converse.names_length = c.names_101 != 0 ? 122 : 0;
    EXPECT_EQ(get_field_protection(-1), c.field) << c.what;
    EXPECT_EQ(get_display_protection(), c.display) << c.what;
    EXPECT_EQ(get_entry_protection(), c.entry) << c.what;
    // Detached after each row, so that neither the next row nor the teardown sees a pointer to
    // this local vector.
    runtime_context().converse.names = nullptr;
    runtime_context().converse.names_length = 0;
  }
}

// The two missing inputs are tried one at a time: first no text with a field selected, then text
// with no current field. In the second call the action and both outputs are null as well, so
// validation has to return before it writes to them.
TEST_F(ValidationTest, NoCurrentFieldOrNoTextIsValid) {
  start_case(1, 10);
  std::uint16_t action = kTab;
  int column = 0, first = 0;
  EXPECT_EQ(validate_field_input(nullptr, &action, &column, &first, 0), 0);
  clear_current_field();
  std::string text(500, 'x');
  EXPECT_EQ(validate_field_input(text.data(), nullptr, nullptr, nullptr, 0), 0);
  // Zero is "no message" here, so without a current field a typed character is accepted.
  EXPECT_EQ(check_typed_char('x', 0), 0);
  EXPECT_TRUE(alerts_.boxes.empty());
}

}  // namespace
}  // namespace wdx
