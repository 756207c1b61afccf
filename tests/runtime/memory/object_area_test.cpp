/*
 * Checks the object area, one zeroed stretch of memory in which objects lie directly behind each
 * other, each starting with a 16-bit length. The first use creates the area with two containers of
 * 4 bytes, and later objects are appended behind them. Growing or shrinking an object moves
 * everything after it, so the tests walk the chain again after a change and compare both addresses
 * and contents. The area is shared by the process and is released around each test.
 */
#include "runtime/memory/object_area.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/memory/memory_blocks.h"

namespace wdx {
namespace {

class ObjectAreaTest : public ::testing::Test {
 protected:
  void SetUp() override { release_all_runtime_memory(); }
  void TearDown() override { release_all_runtime_memory(); }

  // Collected afresh after each change, because pointers to objects behind a resized one no longer
  // point at their starts.
  static std::vector<std::uint8_t*> chain() {
    std::vector<std::uint8_t*> objects;
    for (std::uint8_t* o = object_area_next(nullptr); o != nullptr; o = object_area_next(o)) objects.push_back(o);
    return objects;
  }

  static std::uint16_t length_of(const std::uint8_t* object) { return AreaObject::Length::get(object); }

  static bool all_zero(const std::uint8_t* from, const std::uint8_t* to) {
    return std::all_of(from, to, [](std::uint8_t v) { return v == 0; });
  }

  // An appended object of 10 bytes holding "ABCDEFGH" behind its length word.
  static std::uint8_t* append_lettered() {
    std::uint8_t* object = object_area_append(10);
    std::memcpy(object + 2, "ABCDEFGH", 8);
    return object;
  }

  // Starts at 2 to skip the length word and shows zero bytes as dots, so a 10-byte object gives
  // eight characters.
  static std::string text_of(const std::uint8_t* object) {
    std::string text;
    for (std::size_t i = 2; i < length_of(object); ++i) text += object[i] == 0 ? '.' : static_cast<char>(object[i]);
    return text;
  }
};

TEST_F(ObjectAreaTest, FirstUseCreatesTheTwoContainers) {
  std::uint8_t* first = object_area_next(nullptr);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, object_area().base);
  auto objects = chain();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(length_of(objects[0]), 4);
  EXPECT_EQ(AreaObject::ContainerTag::get(objects[0]), kWindowRecordContainer);
  EXPECT_EQ(objects[1], first + 4);
  EXPECT_EQ(length_of(objects[1]), 4);
  EXPECT_EQ(AreaObject::ContainerTag::get(objects[1]), kFontColourContainer);
  EXPECT_TRUE(all_zero(first + 8, first + kObjectAreaSize));
  EXPECT_EQ(object_area_next(nullptr), first);  // created once
}

// The object starts at offset 8, behind the two containers of 4 bytes. A length of 1 cannot hold
// the 2-byte length word, so it answers null and leaves the chain at three objects.
TEST_F(ObjectAreaTest, AppendAddsAZeroedObjectAtTheChainEnd) {
  std::uint8_t* object = object_area_append(10);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object, object_area().base + 8);
  EXPECT_EQ(length_of(object), 10);
  EXPECT_TRUE(all_zero(object + 2, object + 10));
  EXPECT_EQ(chain().back(), object);
  EXPECT_EQ(object_area_append(1), nullptr);  // no room for its length word
  EXPECT_EQ(chain().size(), 3u);
}

struct ReserveCase {
  std::int16_t n;
  bool fits;
};

class ObjectAreaReserveTest : public ObjectAreaTest, public ::testing::WithParamInterface<ReserveCase> {};

// Of the 5000 free bytes 4096 must remain, so 5000 - 4096 = 904 is the largest length that fits
// and 905 is refused.
TEST_P(ObjectAreaReserveTest, AppendKeeps4096BytesFree) {
  // Two fillers leave 5000 bytes free behind the containers.
  const auto filler = static_cast<std::int16_t>((kObjectAreaSize - 8 - 5000) / 2);
  // The filling is split in two because the length is a signed 16-bit value and a single filler
  // would exceed 32767.
  ASSERT_NE(object_area_append(filler), nullptr);
  ASSERT_NE(object_area_append(filler), nullptr);
  std::uint8_t* object = object_area_append(GetParam().n);
  EXPECT_EQ(object != nullptr, GetParam().fits);
  if (object != nullptr) {
    EXPECT_EQ(length_of(object), GetParam().n);
  }
}

INSTANTIATE_TEST_SUITE_P(Free5000, ObjectAreaReserveTest,
                         ::testing::Values(ReserveCase{1000, false}, ReserveCase{905, false},
                                           ReserveCase{904, true}));

// Growing the first container from 4 to 10 bytes pushes the second to offset 10 and the lettered
// object to 14, with zeros in the added bytes. Shrinking by 6 brings them back to 4 and 8. The
// chain then ends at 4 + 4 + 10 = 18, and everything behind that must be zero again, with no
// leftover of the moved letters.
TEST_F(ObjectAreaTest, GrowMovesTheObjectsBehindAndShrinkMovesThemBack) {
  std::uint8_t* base = object_area_next(nullptr);
  append_lettered();
  object_grow(base, 6);
  auto grown = chain();
  ASSERT_EQ(grown.size(), 3u);
  EXPECT_EQ(length_of(base), 10);
  EXPECT_EQ(AreaObject::ContainerTag::get(base), kWindowRecordContainer);
  EXPECT_TRUE(all_zero(base + 4, base + 10));
  EXPECT_EQ(grown[1], base + 10);
  EXPECT_EQ(AreaObject::ContainerTag::get(grown[1]), kFontColourContainer);
  EXPECT_EQ(grown[2], base + 14);
  EXPECT_EQ(text_of(grown[2]), "ABCDEFGH");

  base[8] = 0x77;  // the container's own bytes are cut off again
  object_shrink(base, 6);
  auto shrunk = chain();
  ASSERT_EQ(shrunk.size(), 3u);
  EXPECT_EQ(length_of(base), 4);
  EXPECT_EQ(shrunk[1], base + 4);
  EXPECT_EQ(shrunk[2], base + 8);
  EXPECT_EQ(text_of(shrunk[2]), "ABCDEFGH");
  EXPECT_TRUE(all_zero(base + 18, base + kObjectAreaSize));
}

// Length 10 grows to 14 and shrinks to 8, the length word and "ABCDEF". The cut letters must be
// cleared as well.
TEST_F(ObjectAreaTest, GrowAndShrinkOfTheLastObject) {
  std::uint8_t* object = append_lettered();
  object_grow(object, 4);
  EXPECT_EQ(text_of(object), "ABCDEFGH....");
  object_shrink(object, 6);
  EXPECT_EQ(text_of(object), "ABCDEF");
  EXPECT_TRUE(all_zero(object + 8, object_area().base + kObjectAreaSize));
  EXPECT_EQ(object_area_next(object), nullptr);
}

// A cut of 100 from a 4-byte container stops at length 2. Its tag is gone, and the object behind
// moves down by those 2 bytes.
TEST_F(ObjectAreaTest, ShrinkNeverRemovesTheLengthWord) {
  std::uint8_t* fonts = chain()[1];
  std::uint8_t* object = append_lettered();
  object_shrink(fonts, 100);
  EXPECT_EQ(length_of(fonts), 2);
  auto objects = chain();
  ASSERT_EQ(objects.size(), 3u);
  EXPECT_EQ(objects[2], object - 2);
  EXPECT_EQ(text_of(objects[2]), "ABCDEFGH");
}

// An address counts only if the chain walk arrives at it. A pointer into the middle of an object
// is refused like one outside the area, since the bytes there are not a length word.
TEST_F(ObjectAreaTest, PointersThatAreNotObjectsOfTheChainChangeNothing) {
  std::uint8_t* object = append_lettered();
  std::uint8_t outside[16] = {};
  object_grow(object + 3, 4);
  object_shrink(object + 3, 4);
  object_grow(outside, 4);
  object_grow(nullptr, 4);
  object_grow(object, -4);
  object_shrink(object, -4);
  EXPECT_EQ(chain().size(), 3u);
  EXPECT_EQ(length_of(object), 10);
  EXPECT_EQ(text_of(object), "ABCDEFGH");
  EXPECT_EQ(object_area_next(outside), nullptr);
}

// Positions count from the object start: "ABCDEFGH" lies at positions 2..9.
struct MoveCase {
  const char* name;
  std::uint32_t position;
  std::int16_t delta;
  std::string expected;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.name; }

class ObjectMoveBytesTest : public ObjectAreaTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ObjectMoveBytesTest, MovesInsideTheObjectOnly) {
  std::uint8_t* object = append_lettered();
  std::uint8_t* after = object_area_append(4);
  // A marker directly behind the object, which would be overwritten if a move ran past the
  // object's end.
  put_u16le(after + 2, 0x1234);
  object_move_bytes(object, GetParam().position, GetParam().delta);
  EXPECT_EQ(text_of(object), GetParam().expected);
  EXPECT_EQ(length_of(object), 10);
  EXPECT_EQ(get_u16le(after + 2), 0x1234);
}

// In Up, "CDEFGH" moves from 4 to 7 and only "CDE" fits before the end at 10, with zeros left at
// 4..6. In Down it moves to 2 over "AB" and the last two bytes become zero. At position 5 the tail
// is 5 bytes, not longer than the delta, so nothing moves.
INSTANTIATE_TEST_SUITE_P(Cases, ObjectMoveBytesTest,
                         ::testing::Values(MoveCase{"Up", 4, 3, "AB...CDE"}, MoveCase{"Down", 4, -2, "CDEFGH.."},
                                           MoveCase{"TailNotLonger", 5, 5, "ABCDEFGH"},
                                           MoveCase{"PastEnd", 10, -1, "ABCDEFGH"}),
                         [](const ::testing::TestParamInfo<MoveCase>& param) { return std::string(param.param.name); });

// The next use builds a new area holding the two containers alone; the letters appended before the
// release must not show up behind them.
TEST_F(ObjectAreaTest, ReleaseFreesTheAreaAndTheNextUseStartsAfresh) {
  append_lettered();
  release_all_runtime_memory();
  EXPECT_EQ(object_area().base, nullptr);
  auto objects = chain();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(length_of(objects[1]), 4);
  EXPECT_TRUE(all_zero(objects[1] + 4, object_area().base + kObjectAreaSize));
}

}  // namespace
}  // namespace wdx
