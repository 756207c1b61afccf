// The picture cache's slots without pictures to read: the slot count of ?IMA, the round in
// which a full cache replaces its slots, the names it takes from a value, and release.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/window/field_request_display.h"
#include "runtime/window/picture_cache.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

// The cache is one state shared by all tests of the process, so it is emptied on both sides of
// each test. The cache functions take only a value: the selected field decides how that value is
// read.
class PictureCacheSlots : public test::ItemPanel {
 protected:
  void SetUp() override {
    test::ItemPanel::SetUp();
    free_picture_cache();
    picture_cache().slot_count = 0;  // as a fresh process has it: ?IMA is read at the first search
  }
  void TearDown() override {
    test::set_option("IMA", nullptr);
    free_picture_cache();
    test::ItemPanel::TearDown();
  }
  // Defines field 1 and leaves it selected, as the cache calls need it. A second call redefines
  // the same field, and a sizing of 't' makes it caption-only.
  void put_picture(std::uint8_t sizing = ' ', std::int16_t item_length = 20, std::uint8_t flags38 = 0) {
    test::FieldDef field;
    field.number = 1;
    field.item_length = item_length;
    field.program_length = 0;
    field.named("PIC").kind('i');
    field.attributes[field_attributes::SpecialFormat::offset] = sizing;
    field.attributes[field_attributes::Flags38::offset] = flags38;
    ASSERT_EQ(put(field), 0);
    ASSERT_EQ(select_field(1), 0);
  }
  static std::string slot_name(int n) { return picture_cache().slots[static_cast<std::size_t>(n)].name_text(); }
};

struct CountCase {
  const char* option;  // null: unset
  std::int16_t slots;
};

class SlotCounts : public PictureCacheSlots, public testing::WithParamInterface<CountCase> {};

TEST_P(SlotCounts, ComeFromTheOptionWhenItLiesInRange) {
  // Set before anything asks for the slot count, since the count is kept after the first search.
  test::set_option("IMA", GetParam().option);
  put_picture();
  EXPECT_EQ(picture_slot_count(), GetParam().slots);
}

// Unset, 0, 300 and text that is no number all fall back to 200; 3 is taken as it stands.
INSTANTIATE_TEST_SUITE_P(Options, SlotCounts,
                         testing::Values(CountCase{nullptr, 200}, CountCase{"0", 200}, CountCase{"300", 200},
                                         CountCase{"3", 3}, CountCase{"200", 200}, CountCase{"x", 200}));

TEST_F(PictureCacheSlots, AFullCacheReplacesItsSlotsInTurn) {
  test::set_option("IMA", "3");
  put_picture();
  // None of these names has a file here, yet each takes a slot. A, B and C fill slots 0 to 2, then
  // D replaces slot 0 and E slot 1.
  for (const char* name : {"A.BMP", "B.BMP", "C.BMP", "D.BMP", "E.BMP"}) load_picture(name, std::string(name).size());
  EXPECT_EQ(slot_name(0), "D.BMP");
  EXPECT_EQ(slot_name(1), "E.BMP");
  EXPECT_EQ(slot_name(2), "C.BMP");
}

TEST_F(PictureCacheSlots, ANameIsTakenOnceAndFoundAgain) {
  put_picture();
  // Trailing blanks are no part of the name: 10 characters with 3 blanks at the end are stored as
  // 7, so the next call finds slot 0 and takes no second one.
  load_picture("ONE.BMP   ", 10);
  load_picture("ONE.BMP", 7);
  CachedPictureName found;
  EXPECT_EQ(find_cached_picture("ONE.BMP", 7, found), 0);
  EXPECT_STREQ(found.name, "ONE.BMP");
  EXPECT_EQ(found.length, 7u);
  EXPECT_FALSE(picture_cache().slots[1].named);
  // A result equal to the slot count means not found; free_slot then names the first slot without
  // a name.
  EXPECT_EQ(find_cached_picture("TWO.BMP", 7, found), picture_slot_count());
  EXPECT_EQ(found.free_slot, 1);
}

TEST_F(PictureCacheSlots, ReleaseFreesTheSlotSoTheFileIsReadAgain) {
  put_picture();
  load_picture("TWO.BMP", 7);
  release_cached_picture("TWO.BMP", 7);
  EXPECT_FALSE(picture_cache().slots[0].named);
  CachedPictureName found;
  EXPECT_EQ(find_cached_picture("TWO.BMP", 7, found), picture_slot_count());
}

// display-field of a caption-only field releases nothing: the picture in slot 0 stays.
TEST_F(PictureCacheSlots, ReleasingACaptionLeavesTheCachedPictures) {
  put_picture();
  load_picture("ONE.BMP", 7);
  put_picture('t');
  release_cached_picture("Caption", 7);
  EXPECT_EQ(slot_name(0), "ONE.BMP");
}

TEST_F(PictureCacheSlots, CaptionOnlyFieldsReportTheirTextAndLoadNothing) {
  put_picture('t');
  CachedPictureName found;
  // The result 0 is no cache hit here, as no slot gets a name: only the caption's length without
  // its two trailing blanks is reported.
  EXPECT_EQ(find_cached_picture("Caption  ", 9, found), 0);
  EXPECT_EQ(found.length, 7u);
  load_picture("Caption", 7);
  EXPECT_FALSE(picture_cache().slots[0].named);
}

TEST_F(PictureCacheSlots, BlankValuesAndShortNamesAreNeverRead) {
  put_picture();
  load_picture("   X.BMP", 8);
  EXPECT_FALSE(picture_cache().slots[0].named);
  load_picture("AB", 2);  // no source loads it: kept without a picture
  EXPECT_TRUE(picture_cache().slots[0].named);
  EXPECT_EQ(picture_cache().slots[0].bitmap, 0u);
}

TEST_F(PictureCacheSlots, ANameLongerThanTheNameLengthIsCut) {
  // The field's item length bounds the name: of 10 characters the first 6 are kept.
  put_picture(' ', 6);
  load_picture("ABCDEFGHIJ", 10);
  EXPECT_EQ(slot_name(0), "ABCDEF");
}

TEST_F(PictureCacheSlots, AValueOfTheLongestNamesNeverOverrunsTheNameBuffer) {
  put_picture(' ', 400);
  // Both the value and the item length of 400 exceed what a slot holds, so the name stops at 256
  // characters.
  const std::string value(1000, 'N');
  load_picture(value.data(), value.size());
  EXPECT_EQ(slot_name(0), std::string(256, 'N'));
}

}  // namespace
}  // namespace wdx
