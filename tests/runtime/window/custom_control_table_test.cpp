// The custom-control libraries without a window: which codes name a library, the table entry a
// query word selects, the key a query remembers, what unloading sums up, and who hears the
// "PDF" notice and message 864. The table is filled with entries of the test's own.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/runtime_state.h"
#include "runtime/common/byte_layout.h"
#include "runtime/converse/converse_services.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/window_layer_state.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace wdx {
namespace {

// Drives the custom-control table through ten stub entry functions that record their calls instead
// of doing any work. A test fills table slots directly, calls the function under test, then checks
// the recorded calls, the answer and the table. The stubs' answers are steered by globals, and the
// table itself belongs to the window layer's shared state, so the fixture resets both before each
// test. Tests that load libraries also have them unloaded, because resetting the table alone frees
// no module.
struct EntryCall {
  int entry = 0;
  std::intptr_t first = 0, code = 0, a3 = 0, a8 = 0, a9 = 0;
  std::vector<std::uint8_t> request;  // the first 10 bytes of a -2 call's block
};
std::vector<EntryCall> g_calls;
std::intptr_t g_answer = 0;
std::uint16_t g_key_written = 0;  // what a query writes into the key, 0 leaves it

// Entry n of the test: records the call and answers g_answer, or n + 1 to its unloading.
template <int N>
std::intptr_t entry(std::intptr_t first, std::intptr_t code, std::intptr_t a3, std::intptr_t, std::intptr_t,
                    std::intptr_t, std::intptr_t, std::intptr_t a8, std::intptr_t a9) {
  g_calls.push_back({N, first, code, a3, a8, a9, {}});
  // The ten bytes are copied during the call, so a test can compare them later without relying on
  // the caller's block still existing.
  if (code == custom_control_code::kRequest2 && a8 != 0) {
    const auto* block = reinterpret_cast<const std::uint8_t*>(a8);
    g_calls.back().request.assign(block, block + 10);
  }
  // The answer differs for each entry, so a sum shows which ones were unloaded: entries 1, 4 and 6
  // give 2 + 5 + 7 = 14.
  if (code == custom_control_code::kUnload) return N + 1;
  if (code == custom_control_code::kQuery && g_key_written != 0) *reinterpret_cast<std::uint16_t*>(a9) = g_key_written;
  return g_answer;
}

// The position in this array equals the N each stub records, so kEntries[n] in table slot n is
// seen in g_calls as entry n.
constexpr std::array<CustomControlEntry, kCustomControlLibraries> kEntries = {
    entry<0>, entry<1>, entry<2>, entry<3>, entry<4>, entry<5>, entry<6>, entry<7>, entry<8>, entry<9>};

// Reads exactly three characters and looks for no terminator, so the argument must have at least
// three.
ControlCode code(const char* three) { return {three[0], three[1], three[2]}; }

// A module the unloading can free: a real one under Windows, whose count the loading raised.
std::uintptr_t module_to_free() {
#ifdef _WIN32
  return reinterpret_cast<std::uintptr_t>(LoadLibraryA("kernel32.dll"));
#else
  return 1;
#endif
}

class CustomControlTable : public ::testing::Test {
 protected:
  void SetUp() override {
    cells() = CustomControlCells{};
    g_calls.clear();
    g_answer = 0;
    g_key_written = 0;
  }
  // Overwrites the cells without calling an entry or freeing a module; a test that loaded
  // libraries has to unload them before it ends.
  void TearDown() override { cells() = CustomControlCells{}; }
  static CustomControlCells& cells() { return window_layer_state().custom_controls; }
  // Library n (0-based) loaded under a code of its own, "L0n".
  static void load(int n) {
    // The name has three characters only for n from 0 to 9, which covers the table's ten slots. An
    // occupied slot is simply overwritten.
    const std::string name = "L0" + std::to_string(n);
    cells().libraries[static_cast<std::size_t>(n)] = {module_to_free(), code(name.c_str()), kEntries[static_cast<std::size_t>(n)]};
  }
};

// The name length is separate from the value's own length: it limits how far into the value the
// code may lie.
struct CodeCase {
  const char* value;
  std::size_t name_length;
  const char* code;  // null: names no library
};

class ControlCodes : public ::testing::TestWithParam<CodeCase> {};

// The size of the value and the length of its name part are passed separately, so a value may be
// longer than its name part, as with trailing data, or shorter.
TEST_P(ControlCodes, OnlyThreeLettersOrDigitsNameALibrary) {
  const CodeCase& c = GetParam();
  const std::string value = c.value;
  ControlCode found{};
  const bool named = control_code_of(value.data(), value.size(), c.name_length, found);
  if (c.code == nullptr) {
    EXPECT_FALSE(named) << std::string(found.begin(), found.end());
  } else {
    ASSERT_TRUE(named);
    EXPECT_EQ(std::string(found.begin(), found.end()), c.code);
  }
}

// In "AB.OCX" with a name part of 5, the code would take offsets 3 to 5 but only 3 and 4 are
// inside, so it is refused. The literals with \x1F and \xE9 are split because C is a hexadecimal
// digit and would otherwise be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Values, ControlCodes,
    ::testing::Values(CodeCase{"GRID.OCX    data", 12, "OCX"}, CodeCase{"grid.ocx", 12, "OCX"},
                      CodeCase{"A.B12.C", 12, "B12"},  // the first dot counts
                      CodeCase{"X.\x01O\x1F" "CX", 12, "OCX"},  // control characters are skipped
                      CodeCase{"X.A\\B", 12, nullptr}, CodeCase{"X.A/B", 12, nullptr}, CodeCase{"X.A.B", 12, nullptr},
                      CodeCase{"X.A:B", 12, nullptr}, CodeCase{"X.A B", 12, nullptr},
                      CodeCase{"X.\xE9" "CX", 12, nullptr},  // a letter of another alphabet
                      CodeCase{"X.OC", 12, nullptr},         // two characters: blank-padded
                      CodeCase{"X.OC  ", 12, nullptr}, CodeCase{"NODOT", 12, nullptr},
                      CodeCase{"LONGNAME.OCX", 10, nullptr},  // the code lies beyond the name part
                      CodeCase{"AB.OCX", 5, nullptr}, CodeCase{"", 12, nullptr}));

TEST(CustomControlNames, PrefixCodeAndSixtyFourDll) {
  EXPECT_EQ(custom_control_library_name("WDX", code("OCX")), "WDXOCX64.DLL");
  EXPECT_EQ(custom_control_library_name("HDV", code("T01")), "HDVT0164.DLL");
}

// The lengths claim 12 bytes although the pointer is null, so the null check has to come before
// any read.
TEST(CustomControlNames, NullValueNamesNoLibrary) {
  ControlCode found{};
  EXPECT_FALSE(control_code_of(nullptr, 12, 12, found));
}

// With slots 0 and 2 taken, a new code gets slot 1, the lowest free one. In a full table a new
// code gets -1, while a code already loaded is still found.
TEST_F(CustomControlTable, ALoadedCodeIsUsedAgainElseTheFirstFreeEntryAndNoneWhenFull) {
  load(0);
  load(2);
  bool loaded = false;
  EXPECT_EQ(custom_control_slot_for(cells(), code("L02"), loaded), 2);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(custom_control_slot_for(cells(), code("NEW"), loaded), 1);
  EXPECT_FALSE(loaded);
  for (int n = 0; n < static_cast<int>(kCustomControlLibraries); ++n) load(n);
  EXPECT_EQ(custom_control_slot_for(cells(), code("NEW"), loaded), -1);  // the eleventh
  EXPECT_EQ(custom_control_slot_for(cells(), code("L09"), loaded), 9);
  unload_custom_control_libraries();
}

// Entry numbers start at 1 and slots at 0, so number 10 means slot 9. Number 2 is in range but its
// slot is free; 0, 11, 255 and -1 are out of range. Both kinds give null.
TEST_F(CustomControlTable, EntryNumbersOneToTenOfLoadedLibrariesOnly) {
  load(0);
  load(9);
  EXPECT_EQ(custom_control_entry_of(cells(), 1), kEntries[0]);
  EXPECT_EQ(custom_control_entry_of(cells(), 10), kEntries[9]);
  for (int number : {0, 2, 11, 255, -1}) EXPECT_EQ(custom_control_entry_of(cells(), number), nullptr) << number;
  unload_custom_control_libraries();
}

// The high byte of the word is the entry number: 3 * 256 + 7 = 775 selects number 3, slot 2, and
// the entry receives the whole word, not just the 7. An entry's answer of 1 comes back as -1, and
// 0 as 0.
TEST_F(CustomControlTable, AQueryWordOf256OrMoreAsksThatEntryAndMakesItTheLastUsed) {
  load(0);
  load(2);
  std::uint16_t key = 5;
  std::uint8_t name[kQueryNameSize] = {};
  g_answer = 1;
  EXPECT_EQ(custom_control_query(&key, 3 * 256 + 7, name), -1);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].entry, 2);
  EXPECT_EQ(g_calls[0].code, custom_control_code::kQuery);
  EXPECT_EQ(g_calls[0].a3, 3 * 256 + 7);
  EXPECT_EQ(g_calls[0].a8, reinterpret_cast<std::intptr_t>(name));
  EXPECT_EQ(g_calls[0].a9, reinterpret_cast<std::intptr_t>(&key));
  EXPECT_EQ(cells().last_used, kEntries[2]);
  g_answer = 0;
  // Word 12 has a high byte of 0 and so names no entry; the call reaches slot 2 only because the
  // query before it made that the last used.
  EXPECT_EQ(custom_control_query(&key, 12, name), 0);  // below 256: the entry last used
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[1].entry, 2);
  unload_custom_control_libraries();
}

// The stub would answer 1 if asked, so a result of 0 together with an empty call list shows that
// no entry was reached. Word 512 names the free slot 1, 2816 names number 11 beyond the table, and
// 32767 is the largest positive 16-bit word.
TEST_F(CustomControlTable, AQueryOfAFreeOrMissingEntryOrWithNoEntryEverUsedAsksNobody) {
  std::uint16_t key = 5;
  std::uint8_t name[kQueryNameSize] = {};
  g_answer = 1;
  EXPECT_EQ(custom_control_query(&key, 12, name), 0);  // no library was ever loaded
  load(0);
  for (int word : {2 * 256, 11 * 256, 127 * 256 + 255}) EXPECT_EQ(custom_control_query(&key, word, name), 0) << word;
  EXPECT_TRUE(g_calls.empty());
  EXPECT_EQ(key, 5);
  unload_custom_control_libraries();
}

// Word 256 selects entry number 1, slot 0, with a low byte of 0. The first query leaves 42
// remembered, and a key of 0 is replaced by it.
TEST_F(CustomControlTable, AKeyOfZeroGetsTheKeyTheLastQueryHad) {
  load(0);
  std::uint16_t key = 42;
  custom_control_query(&key, 256, nullptr);
  key = 0;
  custom_control_query(&key, 256, nullptr);
  EXPECT_EQ(key, 42);
  // What the library writes into the key is what is remembered.
  g_key_written = 77;
  // The key goes in as 42 and the stub changes it to 77, so the remembered value has to be taken
  // after the entry returns. The stub's writing is then switched off, so the later 77 can come
  // only from that memory.
  custom_control_query(&key, 256, nullptr);
  g_key_written = 0;
  key = 0;
  custom_control_query(&key, 256, nullptr);
  EXPECT_EQ(key, 77);
  unload_custom_control_libraries();
}

// This key is answered without calling a library, even though one is loaded. The key is replaced
// by the end field, 7 here, and word 0 gives the name, 13 characters padded with 17 blanks to 30.
// Word 3 gives blanks only.
TEST_F(CustomControlTable, Key65535AnswersTheCurrentFieldAndComboDropDown) {
  load(0);
  std::uint8_t data[40] = {};
  put_i16le(data + converse_data::EndField::offset, 7);
  // The converse pointers are set to a local array, so the old ones must be put back before the
  // test returns.
  const ConversePointers kept = runtime_context().converse;
  runtime_context().converse.data = data;
  runtime_context().converse.data_length = sizeof data;
  std::uint16_t key = kComboDropDownKey;
  std::uint8_t name[kQueryNameSize];
  // Filling with 'x' first shows that the query writes all 30 bytes, padding included.
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(custom_control_query(&key, 0, name), 0);
  EXPECT_EQ(key, 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name), sizeof name), "ComboDropDown" + std::string(17, ' '));
  // The first query replaced the key with 7, so it has to be set again for the second.
  key = kComboDropDownKey;
  custom_control_query(&key, 3, name);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name), sizeof name), std::string(30, ' '));
  EXPECT_TRUE(g_calls.empty());
  runtime_context().converse = kept;
  unload_custom_control_libraries();
}

// The 16-bit arguments choose the overload that takes the key by value and returns it after the
// call. The result is thus 77, what the stub wrote, and not the stub's own answer of 0.
TEST_F(CustomControlTable, TheConversationsQueryGivesTheValueTheLibraryLeftInTheKey) {
  load(0);
  // Word 3 is below 256 and names no entry, so the last used one has to be set by hand.
  cells().last_used = kEntries[0];
  std::uint8_t names[kQueryNameSize] = {};
  g_key_written = 77;
  EXPECT_EQ(custom_control_query(std::int16_t{5}, std::int16_t{3}, names), 77);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].a3, 3);
  EXPECT_EQ(g_calls[0].a8, reinterpret_cast<std::intptr_t>(names));
  // A negative value is a key like any other; -1 is the combo box's drop-down.
  g_key_written = 0;
  // As an unsigned key -2 is 65534, one below the drop-down key 65535, so it still reaches the
  // library and comes back as -2.
  EXPECT_EQ(custom_control_query(std::int16_t{-2}, std::int16_t{3}, names), -2);
  EXPECT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(custom_control_query(std::int16_t{-1}, std::int16_t{0}, names), 0);  // no converse data: field 0
  EXPECT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(names), 13), "ComboDropDown");
  unload_custom_control_libraries();
}

// Unloading calls each loaded entry once with a first argument of 0, then empties the slots and
// the last-used entry. Taking the result also clears it, so a second take gives 0.
TEST_F(CustomControlTable, UnloadingSumsTheAnswersFreesEveryEntryAndIsTakenOnce) {
  load(1);
  load(4);
  load(6);
  cells().last_used = kEntries[4];
  unload_custom_control_libraries();
  for (const CustomControlLibrary& library : cells().libraries) EXPECT_EQ(library, CustomControlLibrary{});
  EXPECT_EQ(cells().last_used, nullptr);
  ASSERT_EQ(g_calls.size(), 3u);
  for (const EntryCall& call : g_calls) {
    EXPECT_EQ(call.code, custom_control_code::kUnload);
    EXPECT_EQ(call.first, 0);
  }
  EXPECT_EQ(take_custom_control_result(), 2 + 5 + 7);
  EXPECT_EQ(take_custom_control_result(), 0);
}

// Ending the run empties the table but must leave the sum in place: slot 2 answers 3, and that is
// still there to be taken afterwards.
TEST_F(CustomControlTable, TerminateKeepsTheUnloadResultForThePrintEngine) {
  load(2);
  cells().unload_result = 0;
  end_runtime_run();  // unloads, as terminate does
  EXPECT_EQ(cells().libraries[2], CustomControlLibrary{});
  EXPECT_EQ(take_custom_control_result(), 3);
}

// Slot 3 is loaded as "L03" and then given the code "PDF", while slot 0 keeps "L00" and must stay
// silent. The notice goes by code, not by slot or last use.
TEST_F(CustomControlTable, OnlyThePdfLibrariesHearThatPrintingEndedWithoutADocument) {
  load(0);
  load(3);
  cells().libraries[3].code = code("PDF");
  notify_pdf_controls();
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].entry, 3);
  EXPECT_EQ(g_calls[0].first, 1);
  EXPECT_EQ(g_calls[0].code, custom_control_code::kRequest2);
  // Return code 0, a list of 4 bytes giving a 4-byte binary area, the words 0 and 5.
  EXPECT_EQ(g_calls[0].request, (std::vector<std::uint8_t>{0, 0, 4, 0, 4, 0, 0, 0, 5, 0}));
  unload_custom_control_libraries();
}

TEST_F(CustomControlTable, Message864GoesToTheEntryLastUsedWithItsLParam) {
  custom_control_message(nullptr, 99);  // no entry yet: nobody
  EXPECT_TRUE(g_calls.empty());
  load(5);
  cells().last_used = kEntries[5];
  int window_stand_in = 0;
  custom_control_message(&window_stand_in, 0x12345);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].first, reinterpret_cast<std::intptr_t>(&window_stand_in));
  EXPECT_EQ(g_calls[0].code, custom_control_code::kSettings);
  EXPECT_EQ(g_calls[0].a8, 0x12345);
  unload_custom_control_libraries();
}

// The global flag is the third byte of the record: 'n' after the fixture's reset, 'y' once the
// operation has run. The first two bytes follow the arguments, such as 'n' and 3. The expected
// strings are given a length of 5 because they contain zero bytes.
TEST_F(CustomControlTable, OperationFiveSetsTheGlobalFlagTheSettingsRecordCarries) {
  std::uint8_t settings[control_settings::kSize];
  fill_control_settings(settings, 'n', 3, cells().global_flag);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(settings), 5), std::string("n\x03ny\0", 5));
  EXPECT_EQ(custom_control_dll(control_operation::kSetGlobalFlag, nullptr, 0), 0);
  fill_control_settings(settings, 'y', 0, cells().global_flag);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(settings), 5), std::string("y\0yy\0", 5));
}

// 6 and -1 lie just outside the two ends of the range. The module staying non-zero shows that
// neither value was taken for an unload.
TEST_F(CustomControlTable, AnOperationOutsideZeroToFiveDoesNothing) {
  load(0);
  EXPECT_EQ(custom_control_dll(6, nullptr, 0), 0);
  EXPECT_EQ(custom_control_dll(-1, nullptr, 0), 0);
  EXPECT_TRUE(g_calls.empty());
  EXPECT_NE(cells().libraries[0].module, 0u);
  unload_custom_control_libraries();
}

}  // namespace
}  // namespace wdx
