// The colour object cache without a window: how records find their entries by key, what each
// kind of record stands for, what a full cache answers, the forced style colour, gradients,
// and that every object made is deleted again (colour 6's alone, or all of them).
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/model/builtin_colours.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/graphics_objects.h"
#include "runtime/model/model_state.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

constexpr int kWindow = 5, kWindowText = 8, kButtonFace = 15, kButtonText = 18, kInfoBackground = 24;  // system colour indexes

using Record = std::array<std::uint8_t, 8>;
// Byte 0 of a record is the number of its cache slot, 0 while it has none. Byte 1 is the kind: 0
// takes the system number in byte 2, 't' the palette index in byte 3, and the other kinds the red,
// green and blue in bytes 4 to 6.
Record system(std::uint8_t number) { return {0, 0, number, 0, 0, 0, 0, 0}; }
Record palette(std::uint8_t index) { return {0, 't', 0, index, 0, 0, 0, 0}; }
Record rgb(std::uint8_t kind, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  return {0, kind, 0, 0, red, green, blue, 0};
}

struct StoreColour {
  std::uint16_t id;
  Record foreground, background, second;
};

// Hands a colours list to the store as add-memory-panel "colorrec" does.
void load_colours(const std::vector<StoreColour>& colours) {
  // The list starts with a length word that counts itself, followed by items of 36 bytes: a
  // 12-byte head ending in the colour's id, then three records of 8. Two colours make 2 + 2 * 36 =
  // 74.
  std::vector<std::uint8_t> list(2, 0);
  for (const StoreColour& c : colours) {
    std::vector<std::uint8_t> item(36, 0);
    put_u16le(item.data(), 36);
    put_u16le(item.data() + 2, 8);
    put_u16le(item.data() + 4, 2);
    put_u16le(item.data() + 6, 24);
    put_u16le(item.data() + 10, c.id);
    std::memcpy(item.data() + 12, c.foreground.data(), 8);
    std::memcpy(item.data() + 20, c.background.data(), 8);
    std::memcpy(item.data() + 28, c.second.data(), 8);
    list.insert(list.end(), item.begin(), item.end());
  }
  put_u16le(list.data(), static_cast<std::uint16_t>(list.size()));
  ASSERT_EQ(load_font_colour_list(list.data(), kColoursList), 0);
}

// Slots count from 1, so slot 5 is entries[4]. Slot 0 means no entry; here it wraps to a huge
// index and at() throws, so check for 0 first.
const ColourCacheEntry& entry(std::uint8_t slot) { return window_layer_state().colours.entries.at(slot - 1u); }

std::size_t used_entries() {
  std::size_t used = 0;
  for (const ColourCacheEntry& e : window_layer_state().colours.entries) used += e.slot != 0 ? 1 : 0;
  return used;
}

class ColourCache : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    // The objects go before the cache is reset, because the entries hold the handles needed to
    // delete them. TearDown keeps the same order and checks the count in between.
    delete_all_colour_objects();
    window_layer_state().colours = ColourObjectCache{};
  }
  void TearDown() override {
    delete_all_colour_objects();
    EXPECT_EQ(live_colour_objects(), 0u);
    window_layer_state().colours = ColourObjectCache{};
    test::FreshRuntime::TearDown();
  }
};

TEST_F(ColourCache, EachBuiltInColourAnswersTheColourOfItsRecord) {
  struct Case {
    int colour;
    char side;
    std::uint32_t rgb;
  };
  const Case cases[] = {
      {1, 'f', system_colour_rgb(kWindowText)},  {1, 'b', system_colour_rgb(kWindow)},
      {0, 'b', system_colour_rgb(kWindow)},      // colour 0 is colour 1 at 3-D level 0
      {5, 'f', make_rgb(255, 255, 255)},         {5, 'b', make_rgb(128, 128, 128)},
      {4, 'f', 0},                               {4, 'b', 0},
      {7, 'b', system_colour_rgb(kInfoBackground)},
      {10, 'b', system_colour_rgb(kWindow)},
      {99, 'b', system_colour_rgb(kWindow)},     // unknown store colour: colour 1
  };
  for (const Case& c : cases) {
    EXPECT_EQ(colour_rgb(c.colour, c.side), c.rgb) << c.colour << c.side;
    EXPECT_NE(colour_pen(c.colour, c.side), 0u) << c.colour << c.side;
  }
  // Colour 10's background answers the window colour as its RGB value, yet its brush is the null
  // brush, so a fill with it paints nothing.
  EXPECT_EQ(colour_brush(10, 'b'), null_brush());
  // Both sides of colour 4 are RGB 0, so equal colour values do not imply equal brushes: the
  // background has style 'x' and goes with the pattern bitmap.
  EXPECT_NE(colour_brush(4, 'b'), colour_brush(4, 'f'));
  EXPECT_NE(window_layer_state().colours.pattern_bitmap, 0u);
  EXPECT_EQ(colour_background_style(4, 'b'), 'x');
}

class ThreeDLook final : public FontFitting {
 public:
  int get_3d_level() override { return 1; }
};

TEST_F(ColourCache, AtA3DLevelColourZeroAndSystemNumberZeroAreTheButtonColours) {
  ThreeDLook look;
  // The installed pointer is put back at the end of the test, since look is a local and would
  // otherwise stay installed after its lifetime.
  FontFitting* saved = installed<FontFitting>();
  install<FontFitting>(look);
  load_colours({{30, system(0), system(0), {}}});
  EXPECT_EQ(colour_rgb(0, 'b'), system_colour_rgb(kButtonFace));
  EXPECT_EQ(colour_rgb(0, 'f'), system_colour_rgb(kButtonText));
  EXPECT_EQ(colour_rgb(30, 'b'), system_colour_rgb(kButtonFace));
  installed<FontFitting>() = saved;
}

TEST_F(ColourCache, RecordsWithEqualKeysShareOneEntryAndItsObjects) {
  // The two foregrounds have the same kind and values but belong to different store colours.
  // Whichever is asked first makes the entry; the other finds it by key and adds no objects.
  load_colours({{20, rgb('r', 1, 2, 3), rgb('r', 9, 9, 9), {}}, {21, rgb('r', 1, 2, 3), palette(12), {}}});
  const std::uint8_t first = colour_slot(20, 'f');
  const std::uint32_t objects = live_colour_objects();
  EXPECT_EQ(colour_slot(21, 'f'), first);
  EXPECT_EQ(live_colour_objects(), objects);
  EXPECT_EQ(colour_rgb(21, 'b'), make_rgb(255, 0, 0));
  EXPECT_EQ(colour_brush(20, 'f'), colour_brush(21, 'f'));
}

TEST_F(ColourCache, AFiftyFirstColourIsDrawnWithSlotOnesObjectsAndMakesNone) {
  std::vector<StoreColour> colours;
  for (std::uint16_t i = 0; i < 51; ++i) {
    // The red value is the running number, so the 51 foregrounds have 51 different keys, under ids
    // 11 to 61.
    colours.push_back({static_cast<std::uint16_t>(11 + i), rgb('r', static_cast<std::uint8_t>(i), 7, 7), {}, {}});
  }
  load_colours(colours);
  for (std::uint16_t i = 0; i < 50; ++i) EXPECT_EQ(colour_slot(11 + i, 'f'), i + 1);
  const std::uint32_t objects = live_colour_objects();
  // Fifty entries with a brush and a pen each make 100 objects.
  EXPECT_EQ(objects, 100u);
  EXPECT_EQ(colour_slot(61, 'f'), 1);
  // Colour 61 was stored as (50, 7, 7), but with no entry left it answers slot 1's colour, which
  // is colour 11's (0, 7, 7).
  EXPECT_EQ(colour_rgb(61, 'f'), make_rgb(0, 7, 7));
  EXPECT_EQ(live_colour_objects(), objects);
}

// Numbers from a file past the tables are the default, never read beyond them.
TEST_F(ColourCache, SystemNumbersAbove14AndPaletteIndexesAbove15CountAsZero) {
  struct Case {
    Record record;
    std::uint32_t rgb;
  };
  // The system numbers 15 and 255 must give what number 0 gives, and palette indexes 16 and 255
  // the black of index 0. Palette index 9 is in range and shows that valid indexes keep their own
  // colour.
  const Case cases[] = {
      {system(15), system_colour_rgb(kWindow)}, {system(255), system_colour_rgb(kWindow)},
      {system(0), system_colour_rgb(kWindow)},  {palette(16), 0},
      {palette(255), 0},                        {palette(9), make_rgb(0, 0, 255)},
  };
  std::vector<StoreColour> colours;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    colours.push_back({static_cast<std::uint16_t>(30 + i), cases[i].record, cases[i].record, {}});
  }
  load_colours(colours);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(colour_rgb(static_cast<int>(30 + i), 'b'), cases[i].rgb) << i;
    // The same record is also resolved directly, without a colour number, and both ways must cut
    // the number alike.
    EXPECT_EQ(colour_record_rgb(cases[i].record.data()), cases[i].rgb) << i;
  }
  EXPECT_EQ(system_colour_index(200, 1), system_colour_index(0, 1));
}

// The editor's live colour, as its colour dialog hands it out.
class LiveColour final : public EditorNotifications {
 public:
  // The slot byte is cleared each time the record is handed out, so an old slot number is not
  // taken over and a changed colour is looked up by its new key. The pointer leads into this
  // object, which must therefore live as long as it is installed.
  std::uint8_t* color_block_text_slot(char side) override {
    Record& record = side == 'f' ? foreground : background;
    record[0] = 0;
    return record.data();
  }
  Record foreground = system(1);
  Record background = rgb('r', 10, 20, 30);
};

class EditorColour : public ColourCache {
 protected:
  void SetUp() override {
    ColourCache::SetUp();
    saved_ = installed<EditorNotifications>();
    install<EditorNotifications>(live_);
  }
  void TearDown() override {
    // The earlier notifications return before the base teardown, so nothing there can reach live_
    // through the installed pointer.
    installed<EditorNotifications>() = saved_;
    ColourCache::TearDown();
  }
  LiveColour live_;
  EditorNotifications* saved_ = nullptr;
};

// Colour 6 made the entry that colour 1's record found by key afterwards: freeing colour 6's
// entries must not leave colour 1 pointing at deleted objects.
TEST_F(EditorColour, DeletingColourSixsObjectsLeavesNoRecordOnTheFreedSlots) {
  // Colour 6 has to be asked first, so that its lookup makes the entry. Its foreground is
  // system(1), the same key as colour 1's foreground, which then finds that entry.
  const std::uint8_t editor = colour_slot(6, 'f');
  ASSERT_EQ(colour_slot(1, 'f'), editor);
  EXPECT_EQ(colour_rgb(6, 'b'), make_rgb(10, 20, 30));
  // This style record has the key of colour 6's background, so it too stands for an entry about to
  // be freed. It is cleared again at once, because a forced colour would answer the lookups below.
  Record style = rgb('r', 10, 20, 30);
  cache_style_colour(style.data());
  cache_style_colour(nullptr);
  const std::uint32_t before = live_colour_objects();

  ASSERT_EQ(delete_colour_objects(), 0);
  // Colour 6 has two entries, foreground and background, with a brush and a pen each: 4 objects
  // go.
  EXPECT_EQ(live_colour_objects(), before - 4);
  EXPECT_EQ(window_layer_state().colours.editor_slots, (std::array<std::uint8_t, 2>{0, 0}));

  const std::uint8_t again = colour_slot(1, 'f');
  // This has to stop the test on 0, because entry() throws for slot 0.
  ASSERT_NE(again, 0);
  EXPECT_NE(entry(again).slot, 0);
  EXPECT_NE(entry(again).brush, 0u);
  EXPECT_EQ(colour_rgb(1, 'f'), system_colour_rgb(kWindowText));
  // Each slot names an entry in use; none is named twice by different keys.
  for (const auto& sides : window_layer_state().colours.builtin) {
    for (const auto& record : sides) {
      if (record[0] != 0) {
        EXPECT_NE(entry(record[0]).slot, 0);
      }
    }
  }
  // Changing the live record is enough for colour 6 to follow, with no call to the cache: index 14
  // is yellow.
  live_.foreground = palette(14);
  EXPECT_EQ(colour_rgb(6, 'f'), make_rgb(255, 255, 0));
}

TEST_F(ColourCache, AForcedStyleColourAnswersEverySlotUntilCleared) {
  Record style = palette(2);
  ASSERT_EQ(cache_style_colour(style.data()), 0);
  const std::uint8_t forced = colour_slot(1, 'f');
  // Colour 5's background is normally grey, but while a style colour is forced the colour number
  // and the side make no difference.
  EXPECT_EQ(colour_slot(5, 'b'), forced);
  EXPECT_EQ(colour_rgb(8, 'f'), make_rgb(0, 128, 0));
  cache_style_colour(nullptr);
  EXPECT_EQ(colour_rgb(5, 'b'), make_rgb(128, 128, 128));
}

TEST_F(ColourCache, AGradientBackgroundGivesItsTwoEndsAndItsDirection) {
  // The background's kind 'g' makes a gradient that starts with the background's own colour. The
  // third record gives the end colour, and its kind the direction: 'v' is vertical, 'h' is not.
  // Colour 42 has a 'v' record too, but its background is of kind 'r', so it has no gradient.
  load_colours({{40, system(1), rgb('g', 1, 2, 3), rgb('v', 4, 5, 6)},
                {41, system(1), rgb('g', 7, 8, 9), rgb('h', 1, 1, 1)},
                {42, system(1), rgb('r', 7, 8, 9), rgb('v', 1, 1, 1)}});
  GradientColours gradient;
  ASSERT_TRUE(colour_gradient(40, gradient));
  EXPECT_EQ(gradient.start, make_rgb(1, 2, 3));
  EXPECT_EQ(gradient.end, make_rgb(4, 5, 6));
  EXPECT_TRUE(gradient.vertical);
  ASSERT_TRUE(colour_gradient(41, gradient));
  EXPECT_FALSE(gradient.vertical);
  EXPECT_FALSE(colour_gradient(42, gradient));
  EXPECT_FALSE(colour_gradient(5, gradient));
  EXPECT_EQ(colour_background_style(40, 'b'), 'g');
  // Where a single colour is asked of a gradient background, its start colour is the answer.
  EXPECT_EQ(colour_rgb(40, 'b'), make_rgb(1, 2, 3));
#if WDX_LIBRARY_BUILD
  // Colours 251 and 253 are not loaded by this test; in a library build they answer without a
  // store entry, and in other builds 253 has no gradient.
  ASSERT_TRUE(colour_gradient(253, gradient));
  EXPECT_EQ(gradient.start, make_rgb(183, 211, 252));
  EXPECT_EQ(gradient.end, make_rgb(240, 240, 255));
  EXPECT_FALSE(gradient.vertical);
  EXPECT_EQ(colour_rgb(251, 'b'), make_rgb(192, 192, 192));
#else
  EXPECT_FALSE(colour_gradient(253, gradient));
#endif
}

// A thousand fills and releases leave the cache's object count where it started.
TEST_F(ColourCache, FillAndReleaseCyclesLeaveNoObject) {
  std::vector<StoreColour> colours;
  // The 60 different foregrounds alone exceed the 50 entries, so each cycle also runs through the
  // case of a full cache.
  for (std::uint16_t i = 0; i < 60; ++i) {
    colours.push_back({static_cast<std::uint16_t>(11 + i), rgb('r', static_cast<std::uint8_t>(i), 1, 2),
                       palette(static_cast<std::uint8_t>(i)), {}});
  }
  for (int cycle = 0; cycle < 1000; ++cycle) {
    // The list is loaded anew in each cycle because delete_all_colour_objects drops the store's
    // list as well.
    load_colours(colours);
    for (int colour = 0; colour <= 70; ++colour) {
      colour_brush(colour, 'f');
      colour_pen(colour, 'b');
    }
    info_brush();
    // The style colour arrives when the cache is already full, and must not add an object that the
    // release would miss.
    Record style = rgb('r', 3, 3, 3);
    cache_style_colour(style.data());
    cache_style_colour(nullptr);
    ASSERT_EQ(used_entries(), kColourCacheEntries) << cycle;
    ASSERT_EQ(delete_all_colour_objects(), 0);
    ASSERT_EQ(live_colour_objects(), 0u) << cycle;
    ASSERT_EQ(used_entries(), 0u);
  }
  for (const auto& sides : window_layer_state().colours.builtin) {
    // The built-in records outlive the entries, so their slot bytes must be 0 again; otherwise the
    // next lookup would use a deleted entry.
    for (const auto& record : sides) EXPECT_EQ(record[0], 0);
  }
  std::uint32_t length = 0;
  // With loading suppressed the request can't fetch a fresh list, so a null answer shows that none
  // was kept. The flag is reset afterwards because it belongs to the shared model state.
  model_state().fonts_colours.loading_suppressed = true;
  EXPECT_EQ(font_colour_list(length, kColoursList), nullptr);  // the store's list was dropped
  model_state().fonts_colours.loading_suppressed = false;
}

}  // namespace
}  // namespace wdx
