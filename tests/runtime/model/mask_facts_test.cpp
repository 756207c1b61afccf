// The kept facts of a field's mask against facts read afresh: display and parse answer the
// same, first seen and taken again, for a table of masks and values and a random sweep, and a
// change to the field record, the mask, the panel's options or the number options is never
// answered from what was kept before.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "runtime/config/config_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/mask_facts.h"
#include "runtime/model/mask_parse.h"
#include "runtime/model/model_state.h"
#include "tests/runtime/model/mask_field.h"

namespace wdx::test {
namespace {

namespace fa = field_attributes;
namespace fb = field_base;
namespace po = panel_options;

// Display and parse both take a mode, and each comparison below runs through all three values,
// because an answer may depend on facts that another mode does not use.
constexpr char kModes[] = {0, 'v', 'p'};

struct Answers {
  std::string shown;
  Parsed parsed;
  bool operator==(const Answers&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of Answers.
void PrintTo(const Answers& a, std::ostream* os) {
  *os << '"' << a.shown << "\" ";
  PrintTo(a.parsed, os);
}

class MaskFactsTest : public MaskFieldTest {
 protected:
  // Null facts choose the overloads without a facts argument, which find the current field's facts
  // themselves; otherwise the given facts are used. Everything else is the same for both, so a
  // difference in the answers can only come from the facts.
  static Answers answers_of(const MaskFacts* facts, const std::string& text, char mode) {
    std::string typed = text;
    // The parser gets no length, so the text is padded with blanks to the full size of an expanded
    // mask. Display gets the text at its own length.
    typed.resize(kExpandedMaskSize, ' ');
    // The filler is neither a blank nor a zero, so a byte that is counted in the length but was
    // not written stands out in the answer.
    std::vector<char> out(600, '\x01');
    const std::size_t n = facts != nullptr ? format_for_display(*facts, text.data(), text.size(), mode, out.data(), out.size())
                                           : format_for_display(text.data(), text.size(), mode, out.data(), out.size());
    std::vector<char> data(600, '\x01');
    const int result = facts != nullptr ? parse_masked_input(*facts, typed.data(), mode, data.data())
                                        : parse_masked_input(typed.data(), mode, data.data());
    Answers a{std::string(out.data(), n), {result, {}}};
    // A negative result carries no data and would turn into a huge length here, so only the code
    // itself is compared.
    if (result >= 0) a.parsed.data.assign(data.data(), static_cast<std::size_t>(result));
    return a;
  }

  // The answers through facts read afresh.
  static Answers plain(const std::string& text, char mode) {
    // A local object filled on each call, so these answers do not depend on what the model has
    // kept.
    MaskFacts facts;
    read_mask_facts(facts);
    return answers_of(&facts, text, mode);
  }

  // The answers of the current field's own path: the first call may keep the facts, the second
  // answers from them.
  static void expect_kept_as_plain(const std::string& text, const std::string& what) {
    // The unary plus in the messages prints the mode as a number, since mode 0 would otherwise put
    // a null character into the text.
    for (const char mode : kModes) {
      const Answers expected = plain(text, mode);
      EXPECT_EQ(answers_of(nullptr, text, mode), expected) << what << " mode " << +mode << " \"" << text << '"';
      EXPECT_EQ(answers_of(nullptr, text, mode), expected) << what << " again, mode " << +mode << " \"" << text << '"';
    }
    // Equal answers could hide a wrong fact that these texts do not touch, so the facts are
    // compared directly too. The expanded mask counts only up to its length; what lies behind it
    // is not compared.
    MaskFacts fresh;
    read_mask_facts(fresh);
    const MaskFacts& kept = current_mask_facts();
    EXPECT_EQ(kept.field, fresh.field) << what;
    EXPECT_EQ(kept.masked, fresh.masked) << what;
    EXPECT_EQ(kept.layout, fresh.layout) << what;
    EXPECT_EQ(kept.decimal_places, fresh.decimal_places) << what;
    EXPECT_EQ(std::string(kept.expanded, kept.layout.mask_length), std::string(fresh.expanded, fresh.layout.mask_length))
        << what;
  }

  // An entry with record 0 is an unused one. Without this check the tests would also pass if no
  // facts were ever kept, because every answer would then be a fresh one.
  static bool kept_any() {
    for (const KeptMaskFacts& kept : model_state().edit_masks.facts.entries) {
      if (kept.record != 0) return true;
    }
    return false;
  }
};

struct FactsCase {
  MaskSetting field;
  std::vector<std::string> texts;
};

// No expected answers are listed: each text is only compared with the answer through fresh facts.
// Letters in a numeric mask, a month 13 or too many characters therefore serve as well as good
// input does.
const FactsCase kCases[] = {
    {{"Z,ZZZ,ZZ9.99", 'n'}, {"1,234,567.89", "        0.00", "000000123", "12.3", "1.2.3", "abc", "-5", ""}},
    {{"Z,ZZ9.99", 'n', 0, false, true}, {"1.234,50", "12,5", "123450", "1,2,3"}},
    {{"-ZZ9.99", 'n', 0, true}, {"-  1.23", "   1.23", "00123-", "1234.5"}},
    {{"ZZ9.99CR", 'n'}, {"  1.23CR", "  1.23  ", "00123L", "X"}},
    {{"$ZZ,ZZ9.99", 'n'}, {" $1,234.56", "0000123", "$$$"}},
    {{"ZZZZ9-", 'n', 0, true}, {"   12-", "00012-", "12+", "9999999"}},
    {{"ZZ9.99", 'n', 0, false, false, 0, 0, false, false, 0, -2, true}, {"12345", "123456", "1", "12.3"}},
    {{"ZZ9.99", 'n', 0, false, false, 'l', '*', true}, {"000", "1.5", "  7"}},
    {{"9(5)", 'n', 7}, {"12345", "1234567", "1 2 3"}},
    {{"X(8)", 0}, {"abcdefgh", "abc", "12345678901"}},
    {{"AAA-999", 0}, {"ABC-123", "A1C-12X", "abc-999"}},
    {{"XXX", 0, 0, false, false, 'r'}, {"ab", " a ", "abc"}},
    {{"X(5)", 0, 0, false, false, 0, 0, false, true}, {"X(5)", "ab"}},
    {{"MM/DD/YYYY", 'd'}, {"02/29/2024", "13/01/2024", "12/31/49", "20240229"}},
    {{"MM/DD/YYYY", 'd', 0, false, false, 0, 0, false, false, '/'}, {"02/29/2024", "02-29-2024"}},
    {{"", 0, 6}, {"abcdef", "12"}},
    {{"", 'n', 4}, {"1234", "12"}},
};

TEST_F(MaskFactsTest, KeptFactsAnswerAsFactsReadAfresh) {
  for (const FactsCase& c : kCases) {
    use_field(c.field);
    for (const std::string& text : c.texts) expect_kept_as_plain(text, "mask \"" + c.field.mask + '"');
  }
  EXPECT_TRUE(kept_any()) << "no field's facts were kept";
}

// Random masks from the mask's pieces, random field settings and random typed texts.
TEST_F(MaskFactsTest, ARandomSweepAnswersAsFactsReadAfresh) {
  const char* const pieces[] = {"Z", "Z,", "9", "9(3)", "Z(4)", ".", ".99", "$", "-", "+", "CR", "X", "X(3)", "A", "/", " "};
  const char alphabet[] = "0123456789 .,-+CRDB$Xa/zL";
  // The fixed seed, and the remainder in below instead of a library distribution, give the same
  // 150 rounds on every platform, so a round number in a failure message can be run again.
  std::mt19937 random(20261227);
  // Answers 0 to n - 1; n must be greater than zero.
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  for (int round = 0; round < 150; ++round) {
    MaskSetting setting;
    const int count = 1 + below(6);
    for (int i = 0; i < count; ++i) setting.mask += pieces[below(static_cast<int>(std::size(pieces)))];
    const char types[] = {'n', 'n', 'n', 0, 'd'};
    setting.type = types[below(5)];
    setting.separate_sign = below(2) == 0;
    setting.comma_decimal = below(4) == 0;
    // The string begins with a null character, so index 0 gives no justification and the other
    // three give 'l', 'r' and 's'.
    setting.justify = "\0lrs"[below(4)];
    setting.fill = below(4) == 0 ? '*' : 0;
    setting.blank_if_zero = below(4) == 0;
    setting.special = below(8) == 0;
    setting.assume_decimal = below(3) == 0;
    setting.maximum = below(3) == 0 ? 1 + below(20) : 0;
    use_field(setting);
    // A fatal failure inside a called function ends only that function, so the sweep has to stop
    // here itself.
    if (HasFatalFailure()) return;
    if (below(4) == 0) options().dec |= 64;
    const std::size_t length = 1 + static_cast<std::size_t>(below(20));
    for (int n = 0; n < 6; ++n) {
      std::string text(length, ' ');
      // The size of the array counts the closing null character, which must not be drawn into a
      // text.
      for (char& c : text) c = alphabet[below(static_cast<int>(sizeof alphabet - 1))];
      expect_kept_as_plain(text, "round " + std::to_string(round) + " mask \"" + setting.mask + '"');
    }
  }
}

// Each change is made after the field's facts were kept; the answers follow it.
TEST_F(MaskFactsTest, AChangedRecordMaskOrOptionIsNeverAnsweredFromKeptFacts) {
  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"type", [this] { set_attribute<fa::DataType>(0); }},
      {"justify", [this] { set_attribute<fa::Justify>('l'); }},
      {"fill", [this] { set_attribute<fa::FillCharacter>('*'); }},
      {"special format", [this] { set_attribute<fa::SpecialFormat>('y'); }},
      {"blank if zero", [this] { set_attribute<fa::BlankIfZero>('y'); }},
      {"decimals given", [this] {
         // The number of decimals is set together with the flag that marks it as given.
         set_attribute<fa::Decimals>(3);
         set_attribute<fa::DataFlags>(fa::kDecimalsGiven | fa::kProgramLengthGiven);
       }},
      {"maximum length", [this] { set_base<fb::MaximumLength>(4); }},
      {"program length", [this] {
         set_attribute<fa::DataFlags>(fa::kProgramLengthGiven);
         set_base<fb::ProgramLength>(3);
       }},
      {"mask text", [] {
         // The stored mask is overwritten in place. In "-Z,ZZ9.99" with its 9 characters, index 6
         // is the point, so the mask becomes "-Z,ZZ9999". Its place and length stay the same, and
         // only its content tells that kept facts are out of date.
         std::size_t length = 0;
         char* mask = const_cast<char*>(field_edit_mask(length));
         ASSERT_GE(length, 3u);
         mask[length - 3] = '9';
         mask[length - 2] = '9';
       }},
      {"assume decimal", [this] { set_panel_option<po::AssumeDecimal>('y'); }},
      {"format numerics", [this] { set_panel_option<po::FormatNumerics>('n'); }},
      {"initialize numerics", [this] { set_panel_option<po::InitializeNumerics>('n'); }},
      {"separate sign", [this] { options().sign_position = true; }},
      {"decimal character", [this] {
         options().decimal = ',';
         options().thousands = '.';
       }},
      {"locale sign", [this] {
         options().num = true;
         options().locale_sign_position = 2;
       }},
  };
  const std::string texts[] = {"   12.34-", "  123.45 ", "12345", "        ", "1,234.5", "   -0.01"};
  for (const Change& change : changes) {
    // Each change starts from a field set up anew, so that changes to the record or the mask do
    // not add up.
    use_field({"-Z,ZZ9.99", 'n'});
    for (const std::string& text : texts) {
      // The answers of this pass are dropped; it is there to get the facts kept. The next pass
      // collects 18 answers, six texts in three modes, once facts are known to be kept.
      for (const char mode : kModes) answers_of(nullptr, text, mode);
    }
    ASSERT_TRUE(kept_any());
    std::vector<Answers> before;
    for (const std::string& text : texts) {
      for (const char mode : kModes) before.push_back(answers_of(nullptr, text, mode));
    }
    change.make();
    std::vector<Answers> after;
    for (const std::string& text : texts) {
      // The change was made without another use_field or select_field, so the first call in here
      // meets the facts kept before it.
      expect_kept_as_plain(text, change.what);
      for (const char mode : kModes) after.push_back(plain(text, mode));
    }
    // A change that alters no answer would prove nothing, since outdated facts would then give the
    // right result as well. The texts must therefore include one that each change affects.
    EXPECT_NE(after, before) << change.what << " changes nothing the test can see";
  }
}

// Two panels whose fields lie at the same offset: the second is never answered with the
// first one's facts.
TEST_F(MaskFactsTest, AnotherPanelAtTheSameOffsetIsReadAfresh) {
  use_field({"ZZ9.99", 'n'});
  const std::uint32_t first = runtime_context().field.record;
  // Three places before the point and two behind it: 1.23 is stored as 001 and 23.
  EXPECT_EQ(answers_of(nullptr, "  1.23", 0).parsed, (Parsed{5, "00123"}));
  use_field({"ZZZ9.9", 'n'});
  // The test depends on this: at a different offset the kept facts could not be mistaken for those
  // of the new field.
  ASSERT_EQ(runtime_context().field.record, first);
  // Four places before the point and one behind it: 0001 and 2, with the 3 dropped. Both masks
  // give five digits, so the digits and not the length tell which facts were used.
  EXPECT_EQ(answers_of(nullptr, "  1.23", 0).parsed, (Parsed{5, "00012"}));
  expect_kept_as_plain("  1.23", "second panel");
}

// A date field's mask may be the configured date pattern, which the field record does not hold.
TEST_F(MaskFactsTest, ADateFieldFollowsTheConfiguredDatePattern) {
  use_field({"MM/DD/YYYY", 'd'});
  const std::string text = "12/31/2024";
  const Answers before = answers_of(nullptr, text, 0);
  // Asked twice so that the facts are kept and used before the pattern changes.
  answers_of(nullptr, text, 0);
  OptionCacheState& options = config_state().options;
  options.date_read = true;
  options.date_selected = true;
  std::strcpy(options.date_pattern, "DD/MM/YYYY");
  expect_kept_as_plain("31/12/2024", "configured pattern");
  // The same day typed in the new order gives the data that the old order gave before, while the
  // text in the old order must no longer do so.
  EXPECT_EQ(answers_of(nullptr, "31/12/2024", 'v').parsed, before.parsed);
  EXPECT_NE(answers_of(nullptr, text, 'v').parsed, before.parsed);
  // The configuration is global state, so it is put back for the tests that follow. The checks
  // above do not end the test on failure, so these lines are still reached.
  options.date_read = false;
  options.date_selected = false;
  options.date_pattern[0] = 0;
}

// An occurrence reads its master's record: a change there is followed though the occurrence's
// own record stays as it was.
TEST_F(MaskFactsTest, AnOccurrenceFollowsItsMastersRecord) {
  PanelSpec spec;
  spec.name = "OCCURS";
  FieldSpec master;
  master.number = 1;
  master.kind = 0;
  master.repeat_group = 1;
  master.program_length = 6;
  master.texts = {"ZZ9.99"};
  FieldSpec occurrence;
  occurrence.number = 2;
  occurrence.row = 2;
  occurrence.occurrence = 2;
  occurrence.master = 1;
  // The occurrence names field 1 as its master and is given no mask of its own; "ZZ9.99" stands
  // only in the master's texts.
  spec.fields = {master, occurrence};
  spec.repeat_groups.push_back(RepeatGroupSpec{1, 1, 0, 200, 40, 2, 2, 1, 1, 0, {1}, false});
  std::vector<std::uint8_t> list = memory_list({{spec.name, panel_image(spec)}});
  ASSERT_EQ(dispatch(128, list), 0);
  std::vector<std::uint8_t> load = name_block(spec.name);
  ASSERT_EQ(dispatch(2, load), 0);
  ASSERT_EQ(select_field(1), 0);
  // The setters work on the selected field, so type and length go into the master's record before
  // field 2 is selected.
  set_attribute<fa::DataType>('n');
  set_base<fb::MaximumLength>(6);
  ASSERT_EQ(select_field(2), 0);
  EXPECT_EQ(answers_of(nullptr, "  1.23", 0).parsed, (Parsed{5, "00123"}));
  // The second call can be answered from kept facts, which must be in use before the master
  // changes.
  EXPECT_EQ(answers_of(nullptr, "  1.23", 0).parsed, (Parsed{5, "00123"}));
  ASSERT_EQ(select_field(1), 0);
  // Only the master's record is changed. A check that compared just the occurrence's own record
  // would miss it.
  set_attribute<fa::DataType>(0);
  ASSERT_EQ(select_field(2), 0);
  expect_kept_as_plain("  1.23", "occurrence");
  // As a numeric field the leading places were filled with zeros, "00123"; without the type the
  // blanks stay and only the point is dropped. The length is 5 both times.
  EXPECT_EQ(answers_of(nullptr, "  1.23", 0).parsed, (Parsed{5, "  123"}));
}

}  // namespace
}  // namespace wdx::test
