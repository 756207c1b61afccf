// The occurrence layout's placement through the run's indexes against the whole walks: for a
// table of layouts the field-order list, the tab-order list and the whole image come out the
// same byte for byte; and the index tree answers as a plain list does.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "runtime/model/model_state.h"
#include "runtime/model/place_index.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::FieldDef;
using test::RepeatDef;

// A blank protection means that put_plain leaves the field description's own protection in place.
struct PlainField {
  std::int16_t row = 0, column = 0, width = 100;
  char protection = ' ';
  bool no_tab_stop = false;
};

// Fields put before the groups (numbers 1 and up in order), the groups over them, and fields
// put after the layouts.
struct Layout {
  const char* name;
  std::vector<PlainField> fields;
  std::vector<RepeatDef> groups;
  std::vector<PlainField> later;
};

RepeatDef group(std::int16_t row, std::vector<std::int16_t> members, std::int16_t rows, std::int16_t across = 1,
                std::int16_t gap = 0, std::int16_t word7 = 0) {
  RepeatDef g;
  g.row = row;
  g.width = 800;
  g.height = 2000;
  g.rows = rows;
  g.across = across;
  g.gap = gap;
  g.word7 = word7;
  g.members = std::move(members);
  return g;
}

// Members are given by field number, so the order of the fields matters: in the first layout
// group(5, {2}, 12) repeats the second field, the one at row 5, over 12 rows. Negative widths and
// gaps and a word7 of -1 give layouts whose occurrences do not simply follow one another down the
// panel.
const Layout kLayouts[] = {
    {"one member, rows down", {{2, 1}, {5, 1}, {9, 1}}, {group(5, {2}, 12)}, {}},
    {"two members with fields before and after",
     {{1, 1}, {4, 1}, {4, 30}, {30, 1}},
     {group(4, {2, 3}, 10)},
     {{0, 5}, {6, 2}, {40, 1}}},
    {"across with a gap", {{3, 2}, {3, 20}, {8, 1}}, {group(3, {1, 2}, 6, 3, 2)}, {{4, 50}}},
    {"rows overlapping into one line", {{1, 2}, {7, 1}}, {group(1, {1}, 20, 4, 0, -1)}, {{1, 5}, {1, 12}}},
    {"columns running back", {{2, 40, -300}, {6, 1}}, {group(2, {1}, 5, 4, -1)}, {{2, 1}}},
    {"occurrences at one place", {{3, 3, 0}, {9, 1}}, {group(3, {1}, 8, 5, 0, -1)}, {{3, 3}}},
    {"several groups",
     {{2, 1}, {2, 20}, {10, 1}, {10, 20}, {30, 1}},
     {group(2, {1, 2}, 4), group(10, {3, 4}, 5, 2, 1)},
     {{3, 5}, {11, 25}}},
    {"members not in display order", {{6, 20}, {5, 1}, {20, 1}}, {group(5, {1, 2}, 6)}, {{7, 10}}},
    {"a member out of the tab order",
     {{2, 1, 100, 'g'}, {2, 20}, {2, 40, 100, ' ', true}, {12, 1}},
     {group(2, {1, 2, 3}, 7, 2, 0)},
     {{3, 30}}},
    {"display-only members", {{4, 1, 100, 'y'}, {4, 20}, {15, 1}}, {group(4, {1, 2}, 6)}, {{5, 10}}},
};

class OccurrencePlacement : public test::ItemPanel {
 protected:
  void put_plain(const PlainField& plain) {
    FieldDef field;
    field.row = plain.row;
    field.column = plain.column;
    field.width = plain.width;
    if (plain.protection != ' ') field.protection(plain.protection);
    // This bit takes the field out of the tab order, so the field-order and tab-order lists can
    // differ in what they contain.
    if (plain.no_tab_stop) field.attributes[51] = 0x04;
    EXPECT_EQ(put(field), 0);
  }
  struct Result {
    std::vector<std::int16_t> order, tabs;
    std::vector<std::uint8_t> image;
  };
  // Builds the layout from nothing by one of the two methods. One test calls this many times, so
  // the fixture is torn down and set up again here; otherwise the second build would add its
  // fields to those of the first.
  Result build(const Layout& layout, bool plain) {
    TearDown();
    SetUp();
    // FreshRuntime's set-up replaces model_state() as a whole, so the switch is set after the
    // rebuild and before the first put.
    model_state().put_field.plain_walks_only = plain;
    for (const PlainField& field : layout.fields) put_plain(field);
    for (const RepeatDef& g : layout.groups) {
      std::vector<std::uint8_t> block = test::repeat_put_block(g);
      EXPECT_EQ(test::dispatch(test::kPutRepeatGroup, block), 0);
    }
    for (const PlainField& field : layout.later) put_plain(field);
    EXPECT_TRUE(image_sound());
    model_state().put_field.plain_walks_only = false;
    return {field_order(), tab_order(), test::current_image()};
  }
};

TEST_F(OccurrencePlacement, TheIndexesGiveTheListsOfTheWholeWalks) {
  for (const Layout& layout : kLayouts) {
    const Result fast = build(layout, false);
    const Result plain = build(layout, true);
    // Guards against two equal but trivial results. The first layout has three fields and none put
    // later, so its list can be longer than three only if the group really added occurrences.
    EXPECT_GT(fast.order.size(), layout.fields.size()) << layout.name;
    EXPECT_EQ(fast.order, plain.order) << layout.name;
    EXPECT_EQ(fast.tabs, plain.tabs) << layout.name;
    EXPECT_EQ(fast.image, plain.image) << layout.name;
  }
}

// The tree against a plain list under the same inserts.
TEST(PlaceIndexTree, AnswersAsAPlainListDoes) {
  // The fixed seed repeats the same choices from run to run, so the step number printed by a
  // failure can be reached again.
  std::mt19937 random(7);
  const auto pick = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  PlaceIndex index;
  std::vector<PlaceIndex::Entry> list;
  for (int step = 0; step < 600; ++step) {
    PlaceIndex::Entry entry;
    entry.in_group = pick(4) != 0;
    // Occurrences are drawn only from the entries inside groups, about half of them, so the three
    // searches below usually have different answers.
    entry.occurrence = entry.in_group && pick(2) == 0;
    entry.key = entry.in_group ? PlaceIndex::order_key(static_cast<std::int16_t>(pick(20)), static_cast<std::int16_t>(pick(5)))
                               : PlaceIndex::kOutside;
    // A weight is at least 1, so the running sums strictly increase and a sum belongs to one
    // position only. With a zero weight two neighbours would share a sum and index_at_weight would
    // have two possible answers.
    entry.weight = 1 + pick(30);
    entry.number = static_cast<std::int16_t>(step);
    const std::uint32_t at = pick(static_cast<std::uint32_t>(list.size()) + 1);
    // Halfway through, the tree is rebuilt from the list in one go and nothing is inserted. The
    // later steps then test inserts into a tree made by assign.
    if (step == 300) {
      index.assign(list);
    } else {
      index.insert(at, entry);
      list.insert(list.begin() + at, entry);
    }
    ASSERT_EQ(index.size(), list.size());
    // The start may equal the size, one past the last entry. Both searches must then find nothing,
    // and the weight before it is the total weight.
    const std::uint32_t from = pick(static_cast<std::uint32_t>(list.size()) + 1);
    const std::int64_t limit = PlaceIndex::order_key(static_cast<std::int16_t>(pick(22)), static_cast<std::int16_t>(pick(5)));
    std::uint32_t occurrence = PlaceIndex::kNone, at_least = PlaceIndex::kNone, last = PlaceIndex::kNone;
    // Walking down from the end makes the last hit the lowest index, which is the first match at
    // or after the start. Comparing before the decrement lets the unsigned index stop at 0, and an
    // empty list is not entered at all.
    for (std::uint32_t i = static_cast<std::uint32_t>(list.size()); i-- > from;) {
      if (list[i].occurrence) occurrence = i;
      if (list[i].key >= limit) at_least = i;
    }
    std::uint64_t weight = 0, weight_to_from = 0;
    for (std::uint32_t i = 0; i < list.size(); ++i) {
      if (list[i].in_group) last = i;
      if (i < from) weight_to_from += list[i].weight;
      weight += list[i].weight;
    }
    ASSERT_EQ(index.first_occurrence_from(from), occurrence) << step;
    ASSERT_EQ(index.first_key_at_least(from, limit), at_least) << step;
    ASSERT_EQ(index.last_in_group(), last) << step;
    ASSERT_EQ(index.total_weight(), weight) << step;
    ASSERT_EQ(index.weight_before(from), weight_to_from) << step;
    ASSERT_EQ(index.index_at_weight(weight_to_from), from) << step;
    if (from < list.size()) {
      ASSERT_EQ(index.at(from), list[from]) << step;
      if (list[from].weight > 1) {
        // A weight that falls inside an entry is no boundary and has no index. With weights 3 and
        // 5, weight 3 gives index 1, weight 4 gives kNone and weight 8 gives 2, the size.
        ASSERT_EQ(index.index_at_weight(weight_to_from + 1), PlaceIndex::kNone) << step;
      }
    }
  }
}

}  // namespace
}  // namespace wdx
