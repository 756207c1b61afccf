// What the blocks of choose-font, choose-colour and file-dialog ask of their dialogs, and what
// an answer writes back: never past the lengths the block gives.
#include "runtime/window/common_dialog_requests.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

constexpr std::int16_t kChooseFont = 61, kChooseColour = 62, kFileDialog = 63;
// A value that the areas and answers in these tests do not use, so a stray write into the tail
// shows up.
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::size_t kGuardBytes = 16;

// A parameter block of the given list words (after L) and areas, followed by guard bytes that
// nothing may write.
std::vector<std::uint8_t> block_of(const std::vector<std::uint16_t>& words, const std::string& areas) {
  // The block starts with the answer word, then L, then the list words and the areas they measure.
  // L counts its own two bytes, so four words give L = 10 and the areas start at byte 12.
  const std::size_t list = 2 * words.size();
  // The whole block starts as guard bytes; what the copies below do not cover is the tail that
  // guards_intact checks.
  std::vector<std::uint8_t> block(4 + list + areas.size() + kGuardBytes, kGuard);
  put_u16le(block.data(), 0);
  put_u16le(block.data() + 2, static_cast<std::uint16_t>(2 + list));
  for (std::size_t k = 0; k < words.size(); ++k) put_u16le(block.data() + 4 + 2 * k, words[k]);
  std::copy(areas.begin(), areas.end(), block.begin() + 4 + static_cast<std::ptrdiff_t>(list));
  return block;
}

bool guards_intact(const std::vector<std::uint8_t>& block) {
  for (std::size_t k = block.size() - kGuardBytes; k < block.size(); ++k) {
    if (block[k] != kGuard) return false;
  }
  return true;
}

// A file-dialog block: character bytes mode and options, a variable area of K bytes.
std::vector<std::uint8_t> file_block(char mode, std::uint8_t options, const std::string& buffer, std::size_t capacity) {
  // The braces build a string of exactly two characters, so an options byte of 0 is kept as a real
  // byte and does not end the text.
  std::string areas{mode, static_cast<char>(options)};
  // The buffer is filled with blanks or cut to exactly K bytes, because the list below announces K
  // for the area.
  areas += (buffer + std::string(capacity, ' ')).substr(0, capacity);
  const auto k = static_cast<std::uint16_t>(capacity);
  return block_of({0, 2, k, k}, areas);
}

std::string buffer_of(std::vector<std::uint8_t>& block, std::size_t capacity) {
  // Four bytes of answer word and L, eight of list words and the two character bytes put the
  // buffer at byte 14.
  const std::size_t at = 4 + 8 + 2;
  return std::string(block.begin() + at, block.begin() + static_cast<std::ptrdiff_t>(at + capacity));
}

// The expected filter list is made of label and pattern pairs, each ended by a NUL, with one more
// NUL closing the list. The s suffix matters: without it each literal would stop at its first NUL.
// An empty pattern leaves just the "All files" pair.
std::string filter(const std::string& pattern) {
  using namespace std::string_literals;
  std::string list = pattern.empty() ? ""s : "Select files ("s + pattern + ")\0"s + pattern + "\0"s;
  return list + "All files (*.*)\0*.*\0\0"s;
}

struct PlanCase {
  const char* name;
  char mode;
  std::uint8_t options;
  std::string buffer;
  std::size_t capacity;
  FileDialogPlan plan;
};

FileDialogPlan plan(FileDialogKind kind, std::uint8_t options, std::size_t capacity, std::optional<std::string> title,
                    std::string filter_list, std::string initial_name, std::string folder = {}) {
  return FileDialogPlan{kind, options, capacity, std::move(title), std::move(filter_list), std::move(initial_name),
                        std::move(folder)};
}

class FileDialogPlans : public ::testing::TestWithParam<PlanCase> {};

TEST_P(FileDialogPlans, ComeFromTheModeTheOptionsAndTheBuffer) {
  const PlanCase& c = GetParam();
  std::vector<std::uint8_t> block = file_block(c.mode, c.options, c.buffer, c.capacity);
  EXPECT_EQ(plan_file_dialog(block.data()), c.plan) << c.name;
}

using K = FileDialogKind;
// The pattern and its blanks fill 5 + 35 = 40 bytes, half of K = 80, so the title starts exactly
// where the second half does.
const std::string kSaveHalves = std::string("*.txt") + std::string(35, ' ') + "Save the order";

// Modes 's', 't' and 'd' split the buffer in halves, the second being the title; the other modes
// here read the whole buffer as one part. Option 0x04 turns that part into the initial name, or
// the start folder for 'd', and drops the filter. Option 0x10 puts ".\" and the pattern, or "*.*"
// when there is none, into the name field.
INSTANTIATE_TEST_SUITE_P(
    Modes, FileDialogPlans,
    ::testing::Values(
        PlanCase{"save halves", 's', 0, kSaveHalves, 80, plan(K::save, 0, 80, "Save the order", filter("*.txt"), "")},
        PlanCase{"titled open", 't', 0, kSaveHalves, 80, plan(K::open, 0, 80, "Save the order", filter("*.txt"), "")},
        PlanCase{"new", 'n', 0, "*.dat", 40, plan(K::open, 0, 40, "New", filter("*.dat"), "")},
        PlanCase{"save as", 'a', 0, "", 40, plan(K::open, 0, 40, "Save As", filter(""), "")},
        PlanCase{"default title", ' ', 0, "*.c", 40, plan(K::open, 0, 40, std::nullopt, filter("*.c"), "")},
        PlanCase{"initial name", ' ', 0x04, "order.dat", 40, plan(K::open, 0x04, 40, std::nullopt, "", "order.dat")},
        PlanCase{"dot pattern", ' ', 0x12, "*.txt", 40, plan(K::open, 0x12, 40, std::nullopt, filter("*.txt"), ".\\*.txt")},
        PlanCase{"dot all", ' ', 0x10, "", 40, plan(K::open, 0x10, 40, std::nullopt, filter(""), ".\\*.*")},
        // A first part without a blank: its name is longer than K, but only the dialog's own buffer holds it.
        PlanCase{"full first part", ' ', 0x10, "ABCDEFGH", 8, plan(K::open, 0x10, 8, std::nullopt, filter("ABCDEFGH"), ".\\ABCDEFGH")},
        PlanCase{"folder", 'd', 0x04, std::string("C:\\data") + std::string(13, ' ') + "Pick a folder", 40,
                 plan(K::folder, 0x04, 40, "Pick a folder", "", "", "C:\\data")},
        PlanCase{"folder without start", 'd', 0, "C:\\data", 40, plan(K::folder, 0, 40, "", "", "")}),
    [](const ::testing::TestParamInfo<PlanCase>& param_info) {
      std::string name = param_info.param.name;
      // Test names may hold only letters, digits and underscores, so "save halves" becomes
      // "save_halves". The cast keeps negative characters away from isalnum, which is undefined
      // for them.
      for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

TEST(FileDialogPlan, TakesNoCapacityPastTheVariableArea) {
  // The third word says the variable area has 6 bytes, the fourth claims K = 200. The smaller one
  // has to win, or padding the answer would run over the guards.
  std::vector<std::uint8_t> block = block_of({0, 2, 6, 200}, std::string("\0\0", 2) + "*.txt ");
  EXPECT_EQ(plan_file_dialog(block.data()).capacity, 6u);
  store_file_dialog_answer(block.data(), plan_file_dialog(block.data()), std::string("a.txt"));
  EXPECT_TRUE(guards_intact(block));
}

TEST(FileDialogPlan, ReadsNothingOfAShortBlock) {
  // Four list words need L = 10. Each L here is smaller, so K cannot be read in full and the
  // capacity falls to 0, for which neither a name nor a cancel has a byte to fill.
  for (const std::uint16_t list : std::vector<std::uint16_t>{0, 2, 4, 6, 8}) {
    std::vector<std::uint8_t> block(4 + list + kGuardBytes, 0);
    put_u16le(block.data() + 2, list);
    const FileDialogPlan read = plan_file_dialog(block.data());
    EXPECT_EQ(read.capacity, 0u) << list;
    store_file_dialog_answer(block.data(), read, std::string("name"));
    store_file_dialog_answer(block.data(), read, std::nullopt);
  }
}

// An answer of nullopt stands for a cancelled dialog; stored is the whole K-byte buffer expected
// afterwards.
struct AnswerCase {
  const char* name;
  std::uint8_t options;
  std::optional<std::string> answer;
  std::string stored;
};

class FileDialogAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(FileDialogAnswers, FillTheKBytesAndNoMore) {
  const AnswerCase& c = GetParam();
  std::vector<std::uint8_t> block = file_block(' ', c.options, "*.txt", 12);
  store_file_dialog_answer(block.data(), plan_file_dialog(block.data()), c.answer);
  EXPECT_EQ(buffer_of(block, 12), c.stored) << c.name;
  EXPECT_TRUE(guards_intact(block)) << c.name;
}

using namespace std::string_literals;
// K is 12. A name of 8 characters gets 4 blanks and one of 12 fits without a terminator, but one
// of 13 clears the buffer to NULs just as a cancel does, so a cut name is not handed back. With
// option 0x08 the answer is a NUL-separated list: its 9 bytes are filled up with NULs instead of
// blanks, and a list of 13 bytes is cleared.
INSTANTIATE_TEST_SUITE_P(
    Answers, FileDialogAnswers,
    ::testing::Values(AnswerCase{"name", 0, "C:\\a.txt"s, "C:\\a.txt    "s},
                      AnswerCase{"exactly K", 0, "C:\\abcde.txt"s, "C:\\abcde.txt"s},
                      AnswerCase{"too long", 0, "C:\\abcdef.txt"s, std::string(12, '\0')},
                      AnswerCase{"cancel", 0, std::nullopt, std::string(12, '\0')},
                      AnswerCase{"list", 0x08, "C:\\\0a\0b\0\0"s, "C:\\\0a\0b\0\0\0\0\0"s},
                      AnswerCase{"list too long", 0x08, "C:\\dd\0aa\0bb\0\0"s, std::string(12, '\0')}));

std::vector<std::uint8_t> font_block(std::uint16_t fixed, std::uint16_t style, const std::string& face,
                                     const std::string& style_bytes = std::string(6, '\0')) {
  std::string areas(fixed, '\0');
  // The style bytes are cut or filled with NULs to the announced length, so a short section really
  // ends where the face begins.
  areas += (style_bytes + std::string(style, '\0')).substr(0, style);
  areas += face;
  return block_of({fixed, style, static_cast<std::uint16_t>(face.size())}, areas);
}

ChosenFont courier() {
  return ChosenFont{8, 16, 100, true, true, false, false, true, 0, "Courier New"};
}

TEST(ChosenFont, FillsTheWordsTheStyleAndTheFace) {
  std::vector<std::uint8_t> block = font_block(20, 6, "Times New Roman     ", std::string("\0\0y\0\0\xCC", 6));
  store_chosen_font(block.data(), courier());
  // Three list words take 6 bytes after the answer word and L, so section 1 starts at byte 10.
  // Word n of it lies at fixed + 2 * n, the style follows at fixed + 20 and the face at fixed +
  // 26.
  const std::uint8_t* fixed = block.data() + 4 + 6;
  EXPECT_EQ(get_i16le(fixed + 2), 8);
  EXPECT_EQ(get_i16le(fixed + 4), 16);
  EXPECT_EQ(get_i16le(fixed + 10), 100);
  EXPECT_EQ(get_i16le(fixed + 0), 0);  // the font id stays
  // Bold and underline are set; italic, set before, is not cleared.
  EXPECT_EQ(std::string(fixed + 20, fixed + 26), std::string("fby\0y\0", 6));
  // The 11 characters of the name are filled with blanks to the 20 bytes of the face area, which
  // also wipes the rest of the longer old name.
  EXPECT_EQ(std::string(fixed + 26, fixed + 46), "Courier New         ");
  EXPECT_TRUE(guards_intact(block));
}

TEST(ChosenFont, WritesOnlyWhatItsSectionsReach) {
  // Section 1 of 10 bytes has no word 5; section 2 of 3 bytes no underline or character set.
  std::vector<std::uint8_t> block = font_block(10, 3, "Arial");
  store_chosen_font(block.data(), courier());
  const std::uint8_t* fixed = block.data() + 4 + 6;
  EXPECT_EQ(get_i16le(fixed + 4), 16);
  EXPECT_EQ(std::string(fixed + 10, fixed + 13), "fb\0"s);
  EXPECT_EQ(std::string(fixed + 13, fixed + 18), "Couri");
  EXPECT_TRUE(guards_intact(block));
}

TEST(FontRequest, AsksForScriptsOnlyWithoutACharacterSet) {
  // The last of the six style bytes is the character set: 0 asks for scripts only, while a given
  // set such as 0xA1 does not.
  std::vector<std::uint8_t> block = font_block(20, 6, "Arial");
  EXPECT_TRUE(font_request_scripts_only(block.data()));
  block = font_block(20, 6, "Arial", std::string("\0\0\0\0\0\xA1", 6));
  EXPECT_FALSE(font_request_scripts_only(block.data()));
}

std::vector<std::uint8_t> colour_block(const std::string& kinds, std::uint16_t set_length = 24) {
  std::string set(24, '\0');
  // Each half takes 8 bytes and keeps its kind in byte 1, so the kinds sit at bytes 1, 9 and 17 of
  // the set. A '?' marks a half that asks for a colour.
  for (std::size_t half = 0; half < kinds.size(); ++half) set[8 * half + 1] = kinds[half];
  return block_of({2, set_length, 0}, std::string(2, '\0') + set.substr(0, set_length));
}

struct ColourCase {
  const char* kinds;
  std::uint16_t set_length;
  int written_half;  // -1 none
};

class ChosenColours : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ChosenColours, GoIntoTheFirstAskedHalf) {
  const ColourCase& c = GetParam();
  std::vector<std::uint8_t> block = colour_block(c.kinds, c.set_length);
  // The copy is taken before the call, so the comparison at the end covers each byte outside the
  // chosen half, the guards included.
  const std::vector<std::uint8_t> before = block;
  EXPECT_EQ(store_chosen_colour(block.data(), ChosenColour{10, 20, 30}), c.written_half >= 0) << c.kinds;
  std::vector<std::uint8_t> expected = before;
  if (c.written_half >= 0) {
    // The set starts at byte 12: 4 bytes of head, 6 of list words and 2 of the first area. Half 1
    // therefore starts at byte 20.
    std::uint8_t* half = expected.data() + 4 + 6 + 2 + 8 * c.written_half;
    half[1] = 'r';
    half[4] = 10;
    half[5] = 20;
    half[6] = 30;
  }
  EXPECT_EQ(block, expected) << c.kinds;
}

// The first '?' wins even when more follow. A half counts only if all 8 of its bytes lie in the
// set: with a length of 12 half 1 would need bytes 8 to 15, and with 20 half 2 would need 16 to
// 23, so nothing is written although the '?' itself is inside.
INSTANTIATE_TEST_SUITE_P(Halves, ChosenColours,
                         ::testing::Values(ColourCase{"???", 24, 0}, ColourCase{"r??", 24, 1}, ColourCase{"rr?", 24, 2},
                                           ColourCase{"rrr", 24, -1}, ColourCase{"r??", 12, -1},
                                           ColourCase{"rr?", 20, -1}));

// Through the dispatcher: "?CDB" 1 switches the dialogs off; the native build's dialogs are
// cancelled.
class CommonDialogRequests : public test::FreshRuntime {
 protected:
  void TearDown() override {
    // The configuration text outlives a test, so it is emptied before the runtime is torn down;
    // otherwise CDB=1 would still hold for the next test.
    set_configuration_text("", 0);
    test::FreshRuntime::TearDown();
  }
};

TEST_F(CommonDialogRequests, AnswerOneAndChangeNothingWhenSwitchedOff) {
  const std::string text = std::string(runtime_prefix()) + "CDB=1\n";
  set_configuration_text(text.c_str(), text.size());
  std::vector<std::uint8_t> font = font_block(20, 6, "Arial");
  std::vector<std::uint8_t> colour = colour_block("???");
  std::vector<std::uint8_t> file = file_block('s', 0, kSaveHalves, 80);
  // The lambda takes the block by value and changes just the copy's answer word to 1. The expected
  // blocks must be made before dispatching, which writes into the originals.
  const auto unchanged = [](std::vector<std::uint8_t> block) {
    put_u16le(block.data(), 1);
    return block;
  };
  const std::vector<std::uint8_t> font_after = unchanged(font), colour_after = unchanged(colour),
                                  file_after = unchanged(file);
  EXPECT_EQ(test::dispatch(kChooseFont, font), 1);
  EXPECT_EQ(test::dispatch(kChooseColour, colour), 1);
  EXPECT_EQ(test::dispatch(kFileDialog, file), 1);
  EXPECT_EQ(font, font_after);
  EXPECT_EQ(colour, colour_after);
  EXPECT_EQ(file, file_after);
}

#ifndef _WIN32
TEST_F(CommonDialogRequests, ACancelledFileDialogClearsTheKBytes) {
  std::vector<std::uint8_t> file = file_block('s', 0, kSaveHalves, 80);
  // A cancel is still answered with 0; the caller recognises it by the NULs in the buffer.
  EXPECT_EQ(test::dispatch(kFileDialog, file), 0);
  EXPECT_EQ(buffer_of(file, 80), std::string(80, '\0'));
  EXPECT_TRUE(guards_intact(file));
}
#endif

}  // namespace
}  // namespace wdx
