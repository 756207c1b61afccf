// The cache of expanded masks against the plain expansion: every answer, first seen or taken
// from the cache, is the plain one, also when masks push each other out of their slots and when
// the same mask bytes come with other field facts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/model/edit_mask.h"
#include "runtime/model/mask_layout_cache.h"
#include "runtime/model/model_state.h"

namespace wdx::test {
namespace {

MaskField field_of(std::uint8_t type, bool special = false, bool multiline = false, bool separate_sign = false,
                   std::uint8_t date_format = 0) {
  MaskField field;
  field.type = type;
  field.special = special;
  field.multiline = multiline;
  field.separate_sign = separate_sign;
  field.date_format = date_format;
  return field;
}

struct Expansion {
  std::size_t answer = 0;
  MaskLayout layout;
  std::string bytes;
};

// The buffer is filled with '#' and runs 8 bytes past the largest expansion. All of it is kept for
// the comparison, so a byte written too far, or one left unwritten, shows up as a difference.
Expansion plain(const MaskField& field, const std::string& mask, std::size_t room = kExpandedMaskSize) {
  Expansion e;
  std::vector<char> out(kExpandedMaskSize + 8, '#');
  e.answer = expand_mask_layout(field, mask.data(), mask.size(), out.data(), room, e.layout);
  e.bytes.assign(out.data(), out.size());
  return e;
}

// Buffer size and fill have to match those of plain, because the two buffers are compared whole.
Expansion cached(const MaskField& field, const std::string& mask, std::size_t room = kExpandedMaskSize) {
  Expansion e;
  std::vector<char> out(kExpandedMaskSize + 8, '#');
  e.answer = expand_mask_layout_cached(field, mask.data(), mask.size(), out.data(), room, e.layout);
  e.bytes.assign(out.data(), out.size());
  return e;
}

void expect_same(const Expansion& a, const Expansion& b, const std::string& what) {
  EXPECT_EQ(a.answer, b.answer) << what;
  EXPECT_EQ(a.layout, b.layout) << what;
  EXPECT_EQ(a.bytes, b.bytes) << what;
}

class MaskLayoutCacheTest : public ::testing::Test {
 protected:
  // An empty cache at the start makes the first request for a mask in a test a real expansion.
  void SetUp() override { model_state().edit_masks.layouts = MaskLayoutCache{}; }
};

TEST_F(MaskLayoutCacheTest, AnswersAsThePlainExpansionFirstAndFromTheCache) {
  struct Case {
    std::string mask;
    MaskField field;
  };
  // The cache is not emptied between cases, so neighbours with equal mask bytes and other field
  // facts would get each other's layout if the bytes alone were the key.
  const Case cases[] = {
      {"Z,ZZZ,ZZ9.99", field_of('n')},
      {"Z,ZZZ,ZZ9.99", field_of('n', false, false, true)},
      {"Z,ZZZ,ZZ9.99", field_of(0)},
      {"-ZZ9.99", field_of('n')},
      {"ZZ9.99CR", field_of('n')},
      {"$ZZ9.99", field_of('n')},
      {"X(5)", field_of(0)},
      {"X(5)", field_of(0, true)},
      {"9(3).99", field_of('n', false, true)},
      {"MM/DD/YYYY", field_of('d')},
      {"MM/DD/YYYY", field_of('d', false, false, false, '/')},
      {"X(0)(0)", field_of(0)},
      {"X(501)", field_of(0)},
      {"X(150)9(5)", field_of('n')},                     // expands past what an entry keeps
      {std::string(60, 'X'), field_of(0)},               // longer than the key
      {"ZZ9  \0\0", field_of('n')},                      // trailing blanks and zeros
  };
  for (const Case& c : cases) {
    const Expansion expected = plain(c.field, c.mask);
    // The second of the two calls is the one that an entry left by the first can answer.
    expect_same(cached(c.field, c.mask), expected, c.mask + " (first)");
    expect_same(cached(c.field, c.mask), expected, c.mask + " (again)");
  }
}

TEST_F(MaskLayoutCacheTest, MasksThatShareSlotsStillAnswerTheirOwnLayouts) {
  std::vector<std::string> masks;
  // Both remainders repeat after 20, so the 60 entries are 20 different masks, three times each.
  // "Z(2)9.9" stands at positions 0, 20 and 40, the first time with type 0 and then twice with
  // 'n'.
  for (int i = 1; i <= 60; ++i) masks.push_back("Z(" + std::to_string(i % 20 + 1) + ")9." + std::string(i % 4, '9'));
  // Later rounds ask again for masks whose entries others may have replaced meanwhile.
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < masks.size(); ++i) {
      const MaskField field = field_of(i % 3 == 0 ? 0 : 'n', false, false, i % 5 == 0);
      expect_same(cached(field, masks[i]), plain(field, masks[i]), masks[i]);
    }
  }
}

TEST_F(MaskLayoutCacheTest, WritesNoMoreThanTheRoomItIsGiven) {
  const MaskField field = field_of('n');
  const std::string mask = "Z,ZZZ,ZZ9.99";
  // This call with full room fills the entry, so the next one has to cut a complete expansion down
  // to 4 bytes.
  cached(field, mask);
  expect_same(cached(field, mask, 4), plain(field, mask, 4), "room 4");
  MaskLayout layout;
  // Even with no room the full length comes back: 12 mask characters, of which the two commas and
  // the point hold no data, which leaves 9.
  EXPECT_EQ(expand_mask_layout_cached(field, mask.data(), mask.size(), nullptr, 0, layout), 12u);
  EXPECT_EQ(layout.data_length, 9u);
}

}  // namespace
}  // namespace wdx::test
