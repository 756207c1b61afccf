// The style sheet as drawing code asks for it: the file of ?CSS read once, the queries for
// fonts, colours and values of a class given or of the current field's style text, and a
// file that is missing, too large or not text at all.
#include "runtime/window/applied_styles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "runtime/model/colour_item.h"
#include "runtime/model/field_records.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::dispatch;

// Each class covers one situation: button has every value plus a hover and a disabled rule, round
// a border with a radius, boxed a border without one, and dimmed only a disabled rule. Rules are
// numbered from 0 in this order, each state rule counting by itself, which makes round number 3.
constexpr const char* kSheet =
    ".button { font-size: 12; font-family: Times New Roman; font-weight: bold; text-decoration: underline;"
    "  color: #102030; background-color: navy; border-color: #FFFF00; cursor: pointer }\n"
    ".button:hover { color: red }\n"
    ".button:disabled { color: gray }\n"
    ".round { border-style: solid; border-radius: 6 }\n"
    ".boxed { border-style: solid }\n"
    ".dimmed:disabled { color: gray }\n";

// The sheet is read at the first query and then kept in the window layer's state. Each test
// therefore starts with that state emptied and a new file named by the option, and may still
// replace the file before its first query.
class AppliedStyles : public test::FreshRuntime {
 protected:
  void SetUp() override {
    FreshRuntime::SetUp();
    window_layer_state().style_sheet = StyleSheetState{};
    path_ = folder_.file("styles.css");
    write(kSheet);
    test::set_option("CSS", path_.c_str());
  }
  void TearDown() override {
    test::set_option("CSS", nullptr);
    // Emptied again so that a later test does not find the sheet of this one, whose file goes away
    // with the folder.
    window_layer_state().style_sheet = StyleSheetState{};
    FreshRuntime::TearDown();
  }
  void write(const std::string& text) {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out << text;
  }
  static std::int32_t given(const char* query, const char* name, int flags = 0) {
    // The flag makes the class name count; without it the name is ignored and the current field's
    // style text is used.
    return apply_style(query, flags | kStyleClassGiven, name);
  }
  // The colour record the cache was made to draw with, its slot left out; empty when none.
  static std::vector<std::uint8_t> last_forced() {
    const ColourObjectCache& cache = window_layer_state().colours;
    if (!cache.style_forced) return {};
    std::vector<std::uint8_t> record(cache.style_record.begin(), cache.style_record.end());
    // The slot depends on what the cache already holds, so it is set to 0 to let whole records be
    // compared.
    colour_record::Slot::put(record.data(), 0);
    return record;
  }

  // A panel whose field 1 has the style text given, and field 2 none; field n is made current.
  void make_field_current(const std::string& style_text, std::int16_t n) {
    test::PanelSpec spec;
    spec.name = "STYLED";
    for (std::int16_t number = 1; number <= 2; ++number) {
      test::FieldSpec field;
      field.number = number;
      field.row = number;
      field.column = 10;
      // The style text is the fourth of the field's texts. Field 2 gets none, so that one panel
      // serves both situations.
      if (number == 1) field.texts = {"", "", "", style_text};
      spec.fields.push_back(field);
    }
    std::vector<std::uint8_t> list = test::memory_list({{"STYLED", test::panel_image(spec)}});
    // The list with the panel image has to be handed over before the panel can be loaded by its
    // name, and the field can be selected only after that.
    ASSERT_EQ(dispatch(128, list), 0);
    std::vector<std::uint8_t> load = test::name_block("STYLED");
    ASSERT_EQ(dispatch(2, load), 0);
    ASSERT_EQ(select_field(n), 0);
    // Moving a vector hands over its storage, so the addresses stay valid; a copy would leave them
    // pointing into a list that ends here.
    memory_list_ = std::move(list);  // the runtime keeps pointers into it
  }

  test::LibraryDirectory folder_;
  std::string path_;
  std::vector<std::uint8_t> memory_list_;
};

TEST_F(AppliedStyles, TheFontQuerySelectsTheRulesFont) {
  ASSERT_EQ(given("FN42", "button"), 1);
  FontRequest made;
  ASSERT_TRUE(describe_gdi_font(current_font().handle, made));
  // The blanks of the family name are dropped for the face. The size of 12 becomes height -12,
  // which in GDI asks for the character height without internal leading, and bold becomes weight
  // 700.
  EXPECT_STREQ(made.face, "TimesNewRoman");
  EXPECT_EQ(made.height, -12);
  EXPECT_EQ(made.weight, 700);
  EXPECT_TRUE(made.underline);
  EXPECT_FALSE(made.italic);
  // The handle is kept to show two things: the same font asked for again gives the same handle,
  // and a query that finds no font leaves the current one selected.
  const GdiHandle first = current_font().handle;
  ASSERT_EQ(given("FN42", "button", kStyleHover), 1) << "the hover rule has the class's font";
  EXPECT_EQ(current_font().handle, first) << "one font per descriptor";
  EXPECT_EQ(given("FN42", "round"), 0) << "a rule without a font size has no font";
  EXPECT_EQ(current_font().handle, first);
}

TEST_F(AppliedStyles, ColourQueriesForceTheColourIntoTheCache) {
  ASSERT_EQ(given("FC70", "button"), 1);
  // In the record 'r' marks a colour given by its parts, with red, green and blue in bytes 4 to 6
  // and red once more in byte 3. 't' marks a palette colour, whose number stands in bytes 3 and 4.
  EXPECT_EQ(last_forced(), (std::vector<std::uint8_t>{0, 'r', 0, 0x10, 0x10, 0x20, 0x30, 0}));
  ASSERT_EQ(given("FC70", "button", kStyleBackground), 1);
  EXPECT_EQ(last_forced(), (std::vector<std::uint8_t>{0, 't', 0, 1, 1, 0, 0, 0})) << "palette colour navy";
  // The same class answers three colours: FC70 gives the text colour, FC70 with the background
  // flag the background, and FC49 the border colour.
  ASSERT_EQ(given("FC49", "button"), 1);
  EXPECT_EQ(last_forced(), (std::vector<std::uint8_t>{0, 'r', 0, 0xFF, 0xFF, 0xFF, 0, 0}));
  ASSERT_EQ(given("FC70", "button", kStyleHover), 1);
  EXPECT_EQ(last_forced(), (std::vector<std::uint8_t>{0, 't', 0, 12, 12, 0, 0, 0})) << "the hover rule's own colour";
  // A query without a result must not disturb the colour already forced, so the record is compared
  // before and after. Only the null query clears it.
  const std::vector<std::uint8_t> forced = last_forced();
  EXPECT_EQ(given("FC70", "round"), 0);
  EXPECT_EQ(given("FC49", "boxed"), 0);
  EXPECT_EQ(last_forced(), forced) << "no colour, nothing forced";
  EXPECT_EQ(apply_style(nullptr, 0), 0);
  EXPECT_TRUE(last_forced().empty()) << "a null query ends the forced colour";
}

TEST_F(AppliedStyles, ValueQueriesAnswerTheRulesValues) {
  // The answer is the value itself, not a success code: 32649 for the pointer cursor, 6 for the
  // radius. 0 means the rule has none.
  EXPECT_EQ(given("FX00", "button"), 32649);
  EXPECT_EQ(given("FX00", "round"), 0);
  // A solid border with a radius answers 'k', one without answers 'l'.
  EXPECT_EQ(given("FC72", "round"), 'k');
  EXPECT_EQ(given("FC72", "boxed"), 'l');
  EXPECT_EQ(given("FX01", "round"), 6);
  EXPECT_EQ(given("FX02", "button"), 1);
  EXPECT_EQ(given("FX02", "round"), 0) << "a class without a hover rule";
}

TEST_F(AppliedStyles, QueriesOutsideTheTableAnswerZero) {
  // The list holds queries too short, with unknown letters, in lower case, with an unknown number,
  // with characters left over and with far too many digits. A query must match as a whole; none
  // may be taken for a similar one.
  for (const char* query : {"", "F", "FN", "XN42", "fn42", "FN41", "FN042x", "FC7", "FX3", "FX0000000000000000001"}) {
    EXPECT_EQ(given(query, "button"), 0) << query;
  }
  EXPECT_EQ(given("FX00", "missing"), 0);
  EXPECT_EQ(given("FX00", ""), 0);
  EXPECT_TRUE(last_forced().empty());
}

TEST_F(AppliedStyles, ADisabledFieldGetsOnlyTheDisabledRule) {
  EXPECT_EQ(given("FC70", "dimmed"), 0) << "a class with only a disabled rule has no rule of its own";
  // The disabled flag looks for the disabled rule alone. A hover request differs: button's hover
  // rule has no font of its own and still answers the font of the class.
  ASSERT_EQ(given("FC70", "dimmed", kStyleDisabled), 1);
  EXPECT_EQ(last_forced()[3], 8) << "gray";
  EXPECT_EQ(given("FC70", "round", kStyleDisabled), 0) << "a disabled request never falls back to the class";
  ASSERT_EQ(given("FC70", "button", kStyleDisabled), 1);
  EXPECT_EQ(last_forced()[3], 8);
}

TEST_F(AppliedStyles, TheCurrentFieldsStyleTextNamesTheClass) {
  make_field_current("button   ", 1);
  EXPECT_EQ(apply_style("FX00", 0), 32649) << "trailing blanks are not part of the class";
  // The radius of round would be 6; the 0 shows that the field's own class, button, was asked,
  // which has none.
  EXPECT_EQ(apply_style("FX01", 0, "round"), 0) << "a class given without its flag is not used";
  EXPECT_EQ(apply_style("FX01", kStyleClassGiven, "round"), 6);
  ASSERT_EQ(select_field(2), 0);
  EXPECT_EQ(apply_style("FX00", 0), 0) << "a field without style text";
}

// No panel is loaded here, so there is no current field whose style text could name a class.
TEST_F(AppliedStyles, WithoutAFieldOnlyAGivenClassAnswers) {
  EXPECT_EQ(apply_style("FX00", 0), 0);
  EXPECT_EQ(apply_style("FX00", kStyleClassGiven, "button"), 32649);
}

TEST_F(AppliedStyles, TheFileIsReadOnceForTheProcess) {
  EXPECT_EQ(load_style_sheet("round", 0), 3);
  write(".other { cursor: pointer }");
  // The same number after the file was overwritten shows that the first sheet is still in use; the
  // new class is not found and gives -1.
  EXPECT_EQ(load_style_sheet("round", 0), 3);
  EXPECT_EQ(load_style_sheet("other", 0), -1);
}

TEST_F(AppliedStyles, WithoutTheOptionOrItsFileEveryLookUpAnswersNone) {
  test::set_option("CSS", nullptr);
  EXPECT_EQ(load_style_sheet("button", 0), -1);
  EXPECT_EQ(given("FX00", "button"), 0);
  // The look-ups above already ran without a file, so the state is emptied to make the next one
  // try the file named now.
  window_layer_state().style_sheet = StyleSheetState{};
  test::set_option("CSS", folder_.file("missing.css").c_str());
  EXPECT_EQ(load_style_sheet("button", 0), -1);
  EXPECT_EQ(style_table().count, 0u);
}

TEST_F(AppliedStyles, AFileLongerThanTheBufferIsReadAsFarAsItsLastRuleWithin) {
  std::string text = ".first { cursor: pointer }";
  // The blanks fill the text up to four characters before the limit, just room for ".cut". Its
  // braces and all later rules lie beyond, so only the first class has a complete rule within.
  text += std::string(kStyleTextMax - text.size() - 4, ' ');
  text += ".cut { cursor: pointer }";
  for (int i = 0; i < 3000; ++i) text += ".later" + std::to_string(i) + " { cursor: pointer }\n";
  write(text);
  EXPECT_EQ(given("FX00", "first"), 32649);
  EXPECT_EQ(given("FX00", "cut"), 0);
  EXPECT_EQ(given("FX00", "later0"), 0);
  // The check answers null when it finds nothing wrong with the table.
  EXPECT_EQ(check_style_table(style_table()), nullptr);
}

TEST_F(AppliedStyles, ABinaryFileGivesASoundTable) {
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(13);
  std::string text(70000, 0);
  // The values run from 1 to 255, so no zero byte ends the text early.
  for (char& c : text) c = static_cast<char>(random() % 255 + 1);
  // Dots and braces are then spread at strides of 97, 101 and 89, so that they meet in changing
  // order and some rules come about among the noise. Without them the table could stay empty and
  // the test would show nothing.
  for (std::size_t at = 0; at < text.size(); at += 97) text[at] = '.';
  for (std::size_t at = 40; at < text.size(); at += 101) text[at] = '{';
  for (std::size_t at = 70; at < text.size(); at += 89) text[at] = '}';
  write(text);
  const StyleTable& table = style_table();
  EXPECT_EQ(check_style_table(table), nullptr);
  EXPECT_GT(table.count, 0u);
  for (std::size_t i = 0; i < table.count; ++i) {
    // The answers do not matter here; the font and colour queries only have to come through for
    // whatever names and values the noise produced.
    given("FN42", table.selectors[i].data());
    given("FC70", table.selectors[i].data());
  }
}

}  // namespace
}  // namespace wdx
