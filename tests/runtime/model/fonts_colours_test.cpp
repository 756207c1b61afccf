// The fonts-and-colours store through its function codes: put, get, delete, save to the fonts
// library, terminate and load again (from the library and from caller memory), the reuse of
// equal definitions, the built-in colours, refused ids, and the fonts made for drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/config/product.h"
#include "runtime/model/font_item.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/gdi_objects.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::dispatch;

// Function codes passed to dispatch with a parameter block. The tests read an answer of 0 as done
// and 1 as refused. The callback test further down passes its code, 126, as a plain number.
constexpr std::int16_t kTerminate = 16, kPutFont = 30, kGetFont = 31, kSaveFonts = 32,
                       kPutColour = 40, kSaveColours = 41, kGetColour = 45, kDeleteFont = 122, kDeleteColour = 123,
                       kAddMemoryPanel = 128;

// A parameter block of three areas.
std::vector<std::uint8_t> item_block(std::uint16_t length1, std::uint16_t length2, std::uint16_t length3) {
  // A 10-byte header comes first: the word at 0 stays zero, the word at 2 is 8, and the words at
  // 4, 6 and 8 hold the three area lengths. The areas follow without gaps, so lengths 20, 6 and 5
  // give a 41-byte block with areas at offsets 10, 30 and 36. The fixed offsets in the tests come
  // from this sum.
  std::vector<std::uint8_t> block(10u + length1 + length2 + length3, 0);
  put_u16le(block.data() + 2, 8);
  put_u16le(block.data() + 4, length1);
  put_u16le(block.data() + 6, length2);
  put_u16le(block.data() + 8, length3);
  return block;
}

// Values for one font block. Id 0 leaves the choice of id to the store, which either lends the id
// of an equal font or gives the lowest free one.
struct FontSpec {
  std::int16_t id = 0;
  std::int16_t width = 0, height = 16;
  // Each position has its own meaning, so blanks must be kept: "f y y" is fixed pitch, not bold,
  // italic, no strike-out, underlined.
  std::string style = "vb   ";  // pitch, bold, italic, strike-out, underline
  std::string face = "Arial";
};

// Section 1 holds id, width and height as words at 0, 2 and 4, so fixed_length must be at least 6.
// With the default of 20 the style lies at block offset 30 and the face at 36. The handle's four
// bytes, at block offset 16, are left zero, which matters when a font is redefined.
std::vector<std::uint8_t> font_block(const FontSpec& spec, std::uint16_t fixed_length = 20) {
  std::vector<std::uint8_t> block = item_block(fixed_length, 6, static_cast<std::uint16_t>(spec.face.size()));
  std::uint8_t* fixed = block.data() + 10;
  put_i16le(fixed, spec.id);
  put_i16le(fixed + 2, spec.width);
  put_i16le(fixed + 4, spec.height);
  // The style area is 6 bytes: a longer style is cut, and a five-character one leaves the last
  // byte zero.
  std::memcpy(fixed + fixed_length, spec.style.data(), std::min<std::size_t>(spec.style.size(), 6));
  std::memcpy(fixed + fixed_length + 6, spec.face.data(), spec.face.size());
  return block;
}

// The store writes the id it settled on back into section 1, so this is read after the dispatch to
// learn which id a request with id 0 received.
std::int16_t block_id(const std::vector<std::uint8_t>& block) { return get_i16le(block.data() + 10); }

// A colour set: foreground, background and second colour records.
using Spec = std::array<std::uint8_t, 24>;
// Each of the three records takes 8 bytes: a cache slot at 0, a type letter at 1, and red, green
// and blue at 4 to 6. The arguments fill the foreground; the background, starting at byte 8, is
// fixed as pure red through byte 12; the third record stays zero.
Spec rgb_spec(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  Spec spec{};
  spec[1] = 'r';
  spec[4] = red;
  spec[5] = green;
  spec[6] = blue;
  spec[9] = 'r';
  spec[12] = 255;
  return spec;
}

// Section 1 is only the two-byte id, so the colour set starts at block offset 12 and the text at
// 36. A get uses the same block, with the length of the text argument deciding how much text can
// come back.
std::vector<std::uint8_t> colour_block(std::uint16_t id, const Spec& spec, const std::string& text = "") {
  std::vector<std::uint8_t> block = item_block(2, 24, static_cast<std::uint16_t>(text.size()));
  put_u16le(block.data() + 10, id);
  std::memcpy(block.data() + 12, spec.data(), spec.size());
  std::memcpy(block.data() + 36, text.data(), text.size());
  return block;
}

// Only the length is wanted here, but the call also loads the list if it has not been read since
// the last terminate. An empty list gives 0.
std::uint32_t list_bytes(int kind) {
  std::uint32_t length = 0;
  font_colour_list(length, kind);
  return length;
}

// Gives each test an empty store and a working directory of its own, and restores the process-wide
// state afterwards. The helpers send blocks through dispatch and check the answer with EXPECT, so
// a failure is reported and the test goes on.
class FontsColours : public test::FreshRuntime {
 protected:
  // The fonts library is named without a directory: the tests work in a directory of their own.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    home_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_);
    // The lists outlive a single test object, so they are dropped here and each test starts from
    // what it puts or loads itself.
    terminate();
  }
  void TearDown() override {
    terminate();
    test::set_option("DIR", nullptr);
    test::reset_panel_libraries();
    // The working directory belongs to the whole process; without this, later tests would resolve
    // their relative paths in this test's directory.
    std::filesystem::current_path(home_);
    test::FreshRuntime::TearDown();
  }
  // Drops the lists and releases the fonts made for them. The next access then loads afresh, which
  // is how the tests below force a reload.
  void terminate() {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
  }
  std::string fonts_file() const { return dir_.file(std::string("fonts.") + runtime_prefix()); }
  std::int16_t put_font(const FontSpec& spec) {
    std::vector<std::uint8_t> block = font_block(spec);
    EXPECT_EQ(dispatch(kPutFont, block), 0);
    return block_id(block);
  }
  // The face area is 30 blanks wide, so a stored face of up to 30 characters comes back whole from
  // offset 36. Pass expected as 1 for an id that must be refused.
  std::vector<std::uint8_t> get_font(std::int16_t id, std::int16_t expected = 0) {
    std::vector<std::uint8_t> block = font_block(FontSpec{id, 0, 0, "", std::string(30, ' ')});
    EXPECT_EQ(dispatch(kGetFont, block), expected) << id;
    return block;
  }
  std::uint16_t put_colour(std::uint16_t id, const Spec& spec, const std::string& text = "") {
    std::vector<std::uint8_t> block = colour_block(id, spec, text);
    EXPECT_EQ(dispatch(kPutColour, block), 0);
    return get_u16le(block.data() + 10);
  }

  // Must stay declared before directory_, whose initializer calls it; members are initialized in
  // order of declaration.
  test::LibraryDirectory dir_;
  // The file name "x" serves only to obtain a path whose parent is the directory; no such file is
  // made here.
  std::string directory_ = std::filesystem::path(dir_.file("x")).parent_path().string();
  std::filesystem::path home_;
};

// --- Colours ----------------------------------------------------------------------------------

TEST_F(FontsColours, ColourIdsAreFoundLentOrGivenAsThePartSays) {
  const std::uint16_t first = put_colour(0, rgb_spec(10, 20, 30), "blue-ish");
  // Ids 1 to 10 belong to the built-in colours, so 11 is the lowest the store can give.
  EXPECT_EQ(first, 11);
  const std::uint32_t stored = list_bytes(kColoursList);

  struct Case {
    const char* what;
    Spec spec;
    std::uint16_t id;
    bool stores;
  };
  // Type bytes 1 and 9 stay zero here; the system colour numbers go in byte 2 of the foreground
  // and byte 2 of the background record, which is byte 10.
  Spec system_pair{};
  system_pair[2] = 3;
  system_pair[10] = 4;
  Spec gradient = rgb_spec(10, 20, 30);
  // Byte 9 is the background's type, and byte 20 is the red value of the third record, 16 + 4.
  gradient[9] = 'g';
  gradient[20] = 7;
  Spec same_but_slot = rgb_spec(10, 20, 30);
  same_but_slot[0] = 9;  // the cache slot byte is not compared
  // The order matters: each case meets the store as the earlier ones left it, so the two storing
  // cases receive 12 and then 13.
  const std::vector<Case> cases = {
      {"an equal colour set lends its id", rgb_spec(10, 20, 30), 11, false},
      {"equal apart from the cache slot", same_but_slot, 11, false},
      {"system pair 3, 4 is built-in colour 2", system_pair, 2, false},
      {"another colour set takes the lowest free id", rgb_spec(1, 2, 3), 12, true},
      {"a gradient compares its second colour too", gradient, 13, true},
  };
  std::uint32_t expected_bytes = stored;
  for (const Case& c : cases) {
    EXPECT_EQ(put_colour(0, c.spec), c.id) << c.what;
    // An item without text is the 10-byte header, the 2-byte id and the 24-byte colour set: 36
    // bytes. A lent id must leave the length as it was.
    if (c.stores) expected_bytes += 36;
    EXPECT_EQ(list_bytes(kColoursList), expected_bytes) << c.what;
  }
  // Deleting 12 frees the lowest id again.
  std::vector<std::uint8_t> del = item_block(2, 0, 0);
  // 11 and 13 are still in use, so a store that merely counted upwards would answer 14 below
  // instead of 12.
  put_u16le(del.data() + 10, 12);
  EXPECT_EQ(dispatch(kDeleteColour, del), 0);
  EXPECT_EQ(put_colour(0, rgb_spec(99, 99, 99)), 12);
}

TEST_F(FontsColours, ColourHalvesAreHandedOutWithTheirCacheSlotCleared) {
  Spec spec = rgb_spec(10, 20, 30);
  // Bytes 0 and 8 are the cache slots of the two halves. They are set to non-zero values so that
  // the zeros found below show a clearing.
  spec[0] = 5;
  spec[8] = 6;
  put_colour(20, spec);
  const std::uint8_t* foreground = find_colour_spec(20, 'f');
  ASSERT_NE(foreground, nullptr);
  EXPECT_EQ(foreground[0], 0);
  EXPECT_EQ(foreground[4], 10);
  // The pointer is to the background's own record, so its byte 4 is byte 12 of the full set, the
  // 255 put there by rgb_spec.
  const std::uint8_t* background = find_colour_spec(20, 'b');
  ASSERT_NE(background, nullptr);
  EXPECT_EQ(background[0], 0);
  EXPECT_EQ(background[4], 255);
  EXPECT_EQ(find_colour_spec(21, 'f'), nullptr);
}

TEST_F(FontsColours, SystemPairsGiveTheFirstThreeBuiltInColours) {
  for (std::uint8_t id = 1; id <= 3; ++id) {
    Spec spec{};
    // Id 1 is the pair 1, 2; id 2 is 3, 4; id 3 is 5, 6.
    spec[2] = static_cast<std::uint8_t>(2 * id - 1);
    spec[10] = static_cast<std::uint8_t>(2 * id);
    EXPECT_EQ(put_colour(0, spec), id);
  }
  // A match with a built-in colour lends its id without adding an item.
  EXPECT_EQ(list_bytes(kColoursList), 0u);
}

TEST_F(FontsColours, BuiltInColoursCannotBeRedefinedOrDeletedAndAnswerTheirColours) {
  // Two kinds of refusal are mixed here: 1, 5 and 10 are built in, while 256 and 300 lie above
  // 255, the highest colour id.
  for (const std::uint16_t id : std::vector<std::uint16_t>{1, 5, 10, 256, 300}) {
    std::vector<std::uint8_t> block = colour_block(id, rgb_spec(1, 1, 1));
    EXPECT_EQ(dispatch(kPutColour, block), 1) << id;
  }
  for (const std::uint16_t id : std::vector<std::uint16_t>{0, 1, 6, 10}) {
    std::vector<std::uint8_t> block = item_block(2, 0, 0);
    put_u16le(block.data() + 10, id);
    EXPECT_EQ(dispatch(kDeleteColour, block), 1) << id;
  }
  EXPECT_EQ(list_bytes(kColoursList), 0u);

  // Colour 5: white on grey; colour 4: black on the dot pattern (drawn black).
  struct Case {
    std::uint16_t id;
    std::array<std::uint8_t, 3> foreground, background;
  };
  for (const Case& c : {Case{5, {255, 255, 255}, {128, 128, 128}}, Case{4, {0, 0, 0}, {0, 0, 0}}}) {
    // The block goes in with a zero colour set, so the 'r' type bytes checked below can only have
    // come from the answer.
    std::vector<std::uint8_t> block = colour_block(c.id, Spec{});
    ASSERT_EQ(dispatch(kGetColour, block), 0) << c.id;
    const std::uint8_t* spec = block.data() + 12;
    EXPECT_EQ(spec[1], 'r');
    EXPECT_EQ(spec[9], 'r');
    EXPECT_EQ((std::array<std::uint8_t, 3>{spec[4], spec[5], spec[6]}), c.foreground) << c.id;
    EXPECT_EQ((std::array<std::uint8_t, 3>{spec[12], spec[13], spec[14]}), c.background) << c.id;
  }
  // Not every built-in id answers with colours: 6 is refused just like 40, which has no item.
  std::vector<std::uint8_t> editor = colour_block(6, Spec{});
  EXPECT_EQ(dispatch(kGetColour, editor), 1);
  std::vector<std::uint8_t> missing = colour_block(40, Spec{});
  EXPECT_EQ(dispatch(kGetColour, missing), 1);
}

TEST_F(FontsColours, EveryStoreColourIdUsedRefusesTheNext) {
  // The red byte equals the id, so all 245 colour sets differ and none is lent an earlier id. This
  // uses up 11 to 255.
  for (int id = 11; id <= 255; ++id) {
    ASSERT_EQ(put_colour(0, rgb_spec(static_cast<std::uint8_t>(id), 0, 1)), id);
  }
  // This set equals none of those stored, so neither lending nor a free id can satisfy it.
  std::vector<std::uint8_t> block = colour_block(0, rgb_spec(1, 2, 250));
  EXPECT_EQ(dispatch(kPutColour, block), 1);
  // A replacement by id still works, and grows the text.
  EXPECT_EQ(put_colour(200, rgb_spec(7, 7, 7), "a longer text"), 200);
  // The text has 13 characters and the area 14. The area is filled with dots so that the last
  // byte, expected to be zero, shows that the get overwrites the rest of the area as well.
  std::vector<std::uint8_t> get = colour_block(200, Spec{}, std::string(14, '.'));
  ASSERT_EQ(dispatch(kGetColour, get), 0);
  EXPECT_EQ(std::string(get.begin() + 36, get.end()), std::string("a longer text") + '\0');
  EXPECT_EQ(get[16], 7);
}

// --- Fonts ------------------------------------------------------------------------------------

TEST_F(FontsColours, FontIdsAreFoundGivenOrReplacedAsThePartSays) {
  // Ids 1 to 7 are taken by name, which makes 8 the lowest free id for the cases below.
  for (std::int16_t id = 1; id <= 6; ++id) put_font(FontSpec{id, 8, 16, "v    ", "Face" + std::to_string(id)});
  EXPECT_EQ(put_font(FontSpec{7, 0, -12, "fby  ", "Courier New"}), 7);
  const std::uint32_t stored = list_bytes(kFontsList);

  struct Case {
    const char* what;
    FontSpec spec;
    std::int16_t id;
    std::int32_t growth;
  };
  // Growth is the item size rounded up to an even number. "Courier New" gives 10 + 20 + 6 + 11 =
  // 47, stored as 48; "Tahoma" gives 42. Changing 9 from "Tahoma" to "Tahoma Bold" goes from 42 to
  // 48, hence 6.
  const std::vector<Case> cases = {
      {"same face, size and style as 7", {0, 0, -12, "fby  ", "Courier New"}, 7, 0},
      {"another style takes the lowest free id", {0, 0, -12, "fb   ", "Courier New"}, 8, 48},
      {"9 is appended", {9, 6, 10, "v    ", "Tahoma"}, 9, 42},
      {"9 again is replaced in place", {9, 7, 11, "v    ", "Tahoma"}, 9, 0},
      {"a longer face widens the item", {9, 7, 11, "v    ", "Tahoma Bold"}, 9, 6},
  };
  std::uint32_t expected = stored;
  for (const Case& c : cases) {
    EXPECT_EQ(put_font(c.spec), c.id) << c.what;
    expected += static_cast<std::uint32_t>(c.growth);
    EXPECT_EQ(list_bytes(kFontsList), expected) << c.what;
  }
  const std::vector<std::uint8_t> nine = get_font(9);
  EXPECT_EQ(get_i16le(nine.data() + 12), 7);
  EXPECT_EQ(std::string(nine.begin() + 36, nine.begin() + 47), "Tahoma Bold");
}

TEST_F(FontsColours, RefusedFontIdsAnswerOne) {
  // Font ids given by the caller may run from 1 to 500; 501 is the first beyond the end.
  for (const std::int16_t id : std::vector<std::int16_t>{-1, 501, 1000}) {
    std::vector<std::uint8_t> block = font_block(FontSpec{id});
    EXPECT_EQ(dispatch(kPutFont, block), 1) << id;
  }
  // The refused puts above left nothing behind, so 3 has no item to get or delete, and 0 is no
  // stored id for either.
  get_font(0, 1);
  get_font(3, 1);
  for (const std::int16_t id : std::vector<std::int16_t>{0, 3}) {
    std::vector<std::uint8_t> block = item_block(2, 0, 0);
    put_i16le(block.data() + 10, id);
    EXPECT_EQ(dispatch(kDeleteFont, block), 1) << id;
  }
  // Each face name is different, so no request is lent an earlier id and the ids come out in
  // sequence until all 500 are used.
  for (std::int16_t id = 1; id <= 500; ++id) ASSERT_EQ(put_font(FontSpec{0, 0, 16, "v    ", "F" + std::to_string(id)}), id);
  std::vector<std::uint8_t> full = font_block(FontSpec{0, 0, 16, "v    ", "One more"});
  EXPECT_EQ(dispatch(kPutFont, full), 1);
}

TEST_F(FontsColours, GetFontCopiesEachSectionCutToTheShorterLength) {
  put_font(FontSpec{3, 8, 16, "vb y ", "Times New Roman"});
  // Room for 6, 2 and 5 bytes against a stored item of 20, 6 and 15. The areas now begin at 10, 16
  // and 18, so the usual offsets 30 and 36 do not apply. The caller's lengths set the layout of
  // the answer, not the item's.
  std::vector<std::uint8_t> shorter = item_block(6, 2, 5);
  put_i16le(shorter.data() + 10, 3);
  ASSERT_EQ(dispatch(kGetFont, shorter), 0);
  EXPECT_EQ(get_i16le(shorter.data() + 12), 8);
  EXPECT_EQ(get_i16le(shorter.data() + 14), 16);
  EXPECT_EQ(std::string(shorter.begin() + 16, shorter.begin() + 18), "vb");
  EXPECT_EQ(std::string(shorter.begin() + 18, shorter.end()), "Times");
}

// --- The fonts library ------------------------------------------------------------------------

TEST_F(FontsColours, SavingAnEmptyListWritesNothing) {
  std::vector<std::uint8_t> none(2, 0);
  EXPECT_EQ(dispatch(kSaveFonts, none), 0);
  EXPECT_EQ(dispatch(kSaveColours, none), 0);
  // Both saves answer 0, yet no library is created for an empty list.
  EXPECT_FALSE(std::filesystem::exists(fonts_file()));
}

TEST_F(FontsColours, SavedListsComeBackAfterTerminateFromTheLibraryAndFromMemory) {
  put_font(FontSpec{3, 8, 16, "vb   ", "Arial"});
  put_font(FontSpec{4, 0, -20, "f y y", "Courier New"});
  put_colour(0, rgb_spec(1, 2, 3), "first");
  put_colour(0, rgb_spec(4, 5, 6), "second");
  std::uint32_t length = 0;
  const std::uint8_t* fonts = font_colour_list(length, kFontsList);
  // Copied at once, because terminate drops the lists and the copies are what every later load is
  // compared with, byte for byte.
  const std::vector<std::uint8_t> font_items(fonts, fonts + length);
  const std::uint8_t* colours = font_colour_list(length, kColoursList);
  const std::vector<std::uint8_t> colour_items(colours, colours + length);

  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kSaveFonts, none), 0);
  ASSERT_EQ(dispatch(kSaveColours, none), 0);
  ASSERT_TRUE(std::filesystem::exists(fonts_file()));
  EXPECT_EQ(test::library_problem(fonts_file()), "");
  // The store's step closed the library it opened for the save.
  EXPECT_EQ(current_library_slot(), -1);

  // Asking for a list is enough to load it, so after a terminate this both triggers the load and
  // checks the result.
  const auto same_lists = [&](const char* how) {
    std::uint32_t n = 0;
    const std::uint8_t* f = font_colour_list(n, kFontsList);
    EXPECT_EQ(std::vector<std::uint8_t>(f, f + n), font_items) << how;
    const std::uint8_t* c = font_colour_list(n, kColoursList);
    EXPECT_EQ(std::vector<std::uint8_t>(c, c + n), colour_items) << how;
  };

  // On first use, from the fonts library found along ?DIR.
  terminate();
  // Leaving the directory makes sure the plain name no longer finds the library there; only the
  // DIR option leads to it.
  std::filesystem::current_path(home_);
  test::set_option("DIR", directory_.c_str());
  const std::vector<std::uint8_t> four = get_font(4);
  EXPECT_EQ(std::string(four.begin() + 36, four.begin() + 47), "Courier New");
  same_lists("loaded on first use");

  // The companion file opened by the program under its own name: used, and left open.
  terminate();
  // With the option gone and the working directory back, the relative name given to open_library
  // is the one the state should still show afterwards.
  test::set_option("DIR", nullptr);
  std::filesystem::current_path(directory_);
  ASSERT_EQ(test::open_library(std::string("fonts.") + runtime_prefix(), false), 0);
  const int opened = current_library_slot();
  same_lists("through open-file");
  EXPECT_EQ(current_library_slot(), opened);
  EXPECT_STREQ(panel_library_state().path, (std::string("fonts.") + runtime_prefix()).c_str());

  // From caller memory, handed over as records.
  terminate();
  test::reset_panel_libraries();
  // With the file gone, the lists compared at the end can only have come from memory.
  std::filesystem::remove(fonts_file());
  for (const auto& [name, items] : {std::pair{"fontsrec", font_items}, std::pair{"colorrec", colour_items}}) {
    std::vector<std::uint8_t> record(2, 0);
    // The record opens with its total length, counting these two bytes themselves; the items
    // follow directly.
    put_u16le(record.data(), static_cast<std::uint16_t>(2 + items.size()));
    record.insert(record.end(), items.begin(), items.end());
    std::vector<std::uint8_t> list = test::memory_list({{name, record}});
    EXPECT_EQ(dispatch(kAddMemoryPanel, list), 0) << name;
  }
  same_lists("from memory");
}

TEST_F(FontsColours, TheFallbackLibraryIsReadWhenTheFontsLibraryIsMissingButNeverWritten) {
  put_font(FontSpec{5, 8, 16, "vb   ", "Arial"});
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kSaveFonts, none), 0);
  terminate();
  const std::string fallback = dir_.file(std::string("fonts000.") + runtime_prefix());
  // Renaming leaves no fonts library, so the get below has to fall back on the other name.
  std::filesystem::rename(fonts_file(), fallback);
  const std::vector<std::uint8_t> five = get_font(5);
  EXPECT_EQ(std::string(five.begin() + 36, five.begin() + 41), "Arial");
  // A save goes to the fonts library itself, created for it; the fallback stays as it was.
  const auto fallback_size = std::filesystem::file_size(fallback);
  // The list now holds 5, read from the fallback, as well as the new 6.
  put_font(FontSpec{6, 8, 16, "vb   ", "Tahoma"});
  ASSERT_EQ(dispatch(kSaveFonts, none), 0);
  EXPECT_TRUE(std::filesystem::exists(fonts_file()));
  EXPECT_EQ(std::filesystem::file_size(fallback), fallback_size);
  // Font 6 was never in the fallback, so finding it after a reload proves that the new fonts
  // library is the one being read.
  terminate();
  get_font(6);
}

// The application's file-request callback as it is handed over by code 126: it brings the
// fonts library back from where the test put it, when told to, and answers as told.
struct FontsApplication {
  std::vector<std::pair<std::string, int>> calls;
  std::string stash, library;
  int answer = 0;
};
// Global because the callback receives only a name and a code, with no pointer through which a
// test could pass its own data.
FontsApplication fonts_application;

extern "C" int bring_fonts_library(const char* name, int code) {
  fonts_application.calls.emplace_back(name, code);
  if (!fonts_application.stash.empty()) std::filesystem::rename(fonts_application.stash, fonts_application.library);
  return fonts_application.answer;
}

TEST_F(FontsColours, AMissingFontsLibraryIsAskedOfTheApplicationAndReadWhenItAnswersZero) {
  put_font(FontSpec{7, 8, 16, "vb   ", "Arial"});
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kSaveFonts, none), 0);
  const std::string stash = dir_.file("elsewhere");
  // The callback moves the library back in both rounds, so the second round can stash it again.
  // Only the answer differs.
  for (const int answer : {0, 1}) {
    terminate();
    std::filesystem::rename(fonts_file(), stash);
    fonts_application = {{}, stash, fonts_file(), answer};
    std::vector<std::uint8_t> block(16, 0);
    void* callback = reinterpret_cast<void*>(&bring_fonts_library);
    // The block carries the callback as raw pointer bytes from offset 0; sizeof keeps the copy
    // right for whatever pointer size is built.
    std::memcpy(block.data(), &callback, sizeof callback);
    dispatch(126, block);
    // With the answer 1 the get is refused even though the file is back in place by then.
    const std::vector<std::uint8_t> seven = get_font(7, answer == 0 ? 0 : 1);
    ASSERT_EQ(fonts_application.calls.size(), 1u) << answer;
    EXPECT_EQ(fonts_application.calls[0].first, std::string("fonts.") + runtime_prefix());
    EXPECT_EQ(fonts_application.calls[0].second, 0);
    // Only the answer 0 has the library read again; the file came back either way.
    if (answer == 0) {
      EXPECT_EQ(std::string(seven.begin() + 36, seven.begin() + 41), "Arial");
    }
    EXPECT_TRUE(std::filesystem::exists(fonts_file()));
  }
}

TEST_F(FontsColours, ShortFontItemsAreWidenedAndTheirHandlesCleared) {
  // An item of a 12-byte section 1 carrying stale handle words, then an item that does not
  // hold together, which ends the list.
  std::vector<std::uint8_t> item = {0, 0, 8, 0, 12, 0, 6, 0, 4, 0};
  // Id 5, width 8, height 16, then the stale handle 0x12345678 in little-endian order, then a zero
  // word.
  const std::vector<std::uint8_t> words = {5, 0, 8, 0, 16, 0, 0x78, 0x56, 0x34, 0x12, 0, 0};
  item.insert(item.end(), words.begin(), words.end());
  for (char c : std::string("vb    Ari ")) item.push_back(static_cast<std::uint8_t>(c));
  // 10 + 12 + 6 + 4 gives 32 bytes.
  put_u16le(item.data(), static_cast<std::uint16_t>(item.size()));
  std::vector<std::uint8_t> record(2 + item.size(), 0);
  std::copy(item.begin(), item.end(), record.begin() + 2);
  for (std::uint8_t byte : std::initializer_list<std::uint8_t>{200, 0, 8, 0}) record.push_back(byte);  // claims 200 bytes
  put_u16le(record.data(), static_cast<std::uint16_t>(record.size()));

  std::vector<std::uint8_t> list = test::memory_list({{"fontsrec", record}});
  ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
  // Section 1 grows from 12 to the full 20 bytes, so the 32-byte item becomes 40. The broken tail
  // adds nothing.
  EXPECT_EQ(list_bytes(kFontsList), item.size() + 8);
  const std::vector<std::uint8_t> five = get_font(5);
  EXPECT_EQ(get_i16le(five.data() + 12), 8);
  // Offset 16 is the handle, 6 bytes into section 1. A handle saved by an earlier run means
  // nothing now and must not be used for drawing.
  EXPECT_EQ(get_u32le(five.data() + 16), 0u);
  EXPECT_EQ(std::string(five.begin() + 30, five.begin() + 32), "vb");

  // The same record read from the fonts library.
  terminate();
  ASSERT_EQ(test::create_library(fonts_file()), 0);
  // The same bytes go in by the other route, since widening and clearing must happen whichever way
  // the record arrives.
  ASSERT_EQ(test::write_record(test::record_name("fontsrec"), record), 0);
  test::reset_panel_libraries();
  EXPECT_EQ(list_bytes(kFontsList), item.size() + 8);
  EXPECT_EQ(get_u32le(get_font(5).data() + 16), 0u);
}

// --- Fonts for drawing ------------------------------------------------------------------------

TEST_F(FontsColours, AFontItemGetsItsFontOnceAndTerminateReleasesIt) {
  // Counts are compared with this starting value, as other fonts may already be alive in the
  // process.
  const std::size_t before = live_gdi_font_count();
  put_font(FontSpec{2, 0, -13, "vby  ", "Arial"});
  ASSERT_EQ(apply_font(2), 0);
  const GdiHandle handle = current_font().handle;
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(live_gdi_font_count(), before + 1);
  FontRequest made;
  ASSERT_TRUE(describe_gdi_font(handle, made));
  EXPECT_STREQ(made.face, "Arial");
  EXPECT_EQ(made.height, -13);
  // The 'b' in the style becomes weight 700 and the 'y' after it italic; the height reaches the
  // font unchanged, sign included.
  EXPECT_EQ(made.weight, 700);
  EXPECT_TRUE(made.italic);
  EXPECT_FALSE(made.underline);

  ASSERT_EQ(apply_font(2), 0);
  EXPECT_EQ(current_font().handle, handle);
  EXPECT_EQ(live_gdi_font_count(), before + 1);
  // The handle is kept in the item itself, which is how the second apply_font finds it instead of
  // making another font.
  EXPECT_EQ(get_u32le(get_font(2).data() + 16), static_cast<std::uint32_t>(handle));

  // Redefining the font without a handle releases the old font; the next use makes a new one.
  put_font(FontSpec{2, 0, -15, "v    ", "Arial"});
  EXPECT_EQ(live_gdi_font_count(), before);
  apply_font(2);
  EXPECT_EQ(live_gdi_font_count(), before + 1);
  terminate();
  EXPECT_EQ(live_gdi_font_count(), before);
}

TEST_F(FontsColours, FontIdsWithoutItemsTakeTheControlFonts) {
  // Ids without an item fall back on stock fonts: -1 gives the fixed one, while 0, the unknown 77
  // and -2 give the proportional one. Nothing is made, so the live count must not move.
  const std::size_t before = live_gdi_font_count();
  ASSERT_EQ(apply_font(0), 0);
  const GdiHandle proportional = current_font().handle;
  ASSERT_EQ(apply_font(-1), 0);
  const GdiHandle fixed = current_font().handle;
  EXPECT_NE(proportional, 0u);
  EXPECT_NE(fixed, proportional);
  ASSERT_EQ(apply_font(77), 0);
  EXPECT_EQ(current_font().handle, proportional);
  ASSERT_EQ(apply_font(-2), 0);  // no editor: the proportional font
  EXPECT_EQ(current_font().handle, proportional);
  EXPECT_EQ(live_gdi_font_count(), before);  // stock fonts
}

TEST_F(FontsColours, TheDescriptorCacheReusesItsFontsAndReplacesTheOldestWhenFull) {
  // A descriptor is 34 bytes: height at 0, style flags at 2 and the face from 4. The height 8 + n
  // makes each one different; even n is bold, odd n underlined.
  const auto descriptor = [](int n) {
    std::array<std::uint8_t, 34> d{};
    put_i16le(d.data(), static_cast<std::int16_t>(8 + n));
    put_i16le(d.data() + 2, static_cast<std::int16_t>(n % 2 == 0 ? font_descriptor::kBold : font_descriptor::kUnderline));
    std::memcpy(d.data() + 4, "Verdana", 7);
    return d;
  };
  const std::size_t before = live_gdi_font_count();
  std::vector<GdiHandle> handles;
  // Twenty different descriptors fill the cache exactly, with one new font for each.
  for (int n = 0; n < 20; ++n) {
    get_font_handle(descriptor(n).data());
    handles.push_back(current_font().handle);
  }
  EXPECT_EQ(live_gdi_font_count(), before + 20);
  FontRequest made;
  ASSERT_TRUE(describe_gdi_font(handles[3], made));
  // Descriptor 3 has height 8 + 3 = 11, which is made as -11; in GDI a negative height means
  // character height rather than cell height.
  EXPECT_EQ(made.height, -11);
  EXPECT_TRUE(made.underline);
  EXPECT_EQ(made.weight, 400);
  EXPECT_STREQ(made.face, "Verdana");
  // A repeated descriptor is answered from the cache, with the same handle and no new font.
  get_font_handle(descriptor(5).data());
  EXPECT_EQ(current_font().handle, handles[5]);
  EXPECT_EQ(live_gdi_font_count(), before + 20);

  // A 21st descriptor takes the oldest entry's place and releases its font.
  get_font_handle(descriptor(20).data());
  // One font is released and one made, so the total stays at 20 above the start.
  EXPECT_EQ(live_gdi_font_count(), before + 20);
  EXPECT_FALSE(describe_gdi_font(handles[0], made));
  get_font_handle(descriptor(0).data());  // made again, in the next oldest place
  EXPECT_FALSE(describe_gdi_font(handles[1], made));
  EXPECT_EQ(live_gdi_font_count(), before + 20);
  // A descriptor of height 0 is a descriptor too: asked twice, it is made once.
  std::array<std::uint8_t, 34> flat{};
  get_font_handle(flat.data());
  const GdiHandle first = current_font().handle;
  get_font_handle(flat.data());
  EXPECT_EQ(current_font().handle, first);
  // Terminate empties the descriptor cache too, not only the handles held by font items.
  terminate();
  EXPECT_EQ(live_gdi_font_count(), before);
}

}  // namespace
}  // namespace wdx
