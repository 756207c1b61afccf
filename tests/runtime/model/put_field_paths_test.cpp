// put-field's fast paths against its whole walks: the same sequences of puts, replaces,
// moves, deletes, in-place property changes and repeat-group layouts give the same images
// byte for byte with the fast paths taken and with every put walking and rebuilding in full;
// and the caches of one panel are not used for another.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_records.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;
using test::FieldDef;

constexpr std::int16_t kSetProperty = 93;

// An in-place set-property of a field's row (fixed word 5) as a number.
std::vector<std::uint8_t> row_property(std::int16_t number, std::int16_t row) {
  std::vector<std::uint8_t> block(2 + 8 + 6 + 16 + 6, 0);
  put_u16le(block.data() + 2, 8);
  put_u16le(block.data() + 4, 6);
  put_u16le(block.data() + 6, 16);
  put_u16le(block.data() + 8, 6);
  put_i16le(block.data() + 10, number);
  std::memcpy(block.data() + 16, "FN 0001000002N   ", 16);
  char value[8];
  std::snprintf(value, sizeof value, "%05d ", row);
  std::memcpy(block.data() + 32, value, 6);
  return block;
}

// One step of a sequence, drawn from the generator alone, so that both runs take the same steps.
void random_step(std::mt19937& random, std::vector<std::vector<std::uint8_t>>& images) {
  const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int kind = pick(20);
  if (kind < 12) {
    FieldDef field;
    field.number = pick(3) == 0 ? static_cast<std::int16_t>(1 + pick(30)) : 0;
    field.row = static_cast<std::int16_t>(pick(12));
    field.column = static_cast<std::int16_t>(pick(4) * 10);
    field.width = static_cast<std::int16_t>(50 + 10 * pick(4));
    if (pick(4) == 0) field.attributes[38] = 0x04;  // keep the control: the record moves
    if (pick(5) == 0) field.protection('y');
    field.texts[1] = std::string(static_cast<std::size_t>(pick(6)), 'c');
    std::vector<std::uint8_t> block = test::field_put_block(field);
    dispatch(test::kPutField, block);
  } else if (kind < 15) {
    std::vector<std::uint8_t> remove = test::field_get_block(static_cast<std::int16_t>(1 + pick(30)));
    dispatch(test::kDeleteField, remove);
  } else if (kind < 18) {
    std::vector<std::uint8_t> block =
        row_property(static_cast<std::int16_t>(1 + pick(30)), static_cast<std::int16_t>(pick(12)));
    dispatch(kSetProperty, block);
  } else {
    test::RepeatDef group;
    group.id = static_cast<std::int16_t>(1 + pick(3));
    group.row = static_cast<std::int16_t>(pick(6));
    group.width = 400;
    group.height = 80;
    group.rows = static_cast<std::int16_t>(2 + pick(3));
    group.across = static_cast<std::int16_t>(1 + pick(2));
    group.members = {static_cast<std::int16_t>(1 + pick(30)), static_cast<std::int16_t>(1 + pick(30))};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    dispatch(test::kPutRepeatGroup, block);
    if (pick(2) == 0) {
      std::vector<std::uint8_t> remove = test::repeat_get_block(group.id);
      dispatch(test::kDeleteRepeatGroup, remove);
    }
  }
  images.push_back(test::current_image());
}

class PutFieldPaths : public test::ItemPanel {
 protected:
  // The images after each step of a sequence, on a fresh panel.
  std::vector<std::vector<std::uint8_t>> run(unsigned seed, int steps, bool plain) {
    TearDown();
    SetUp();
    model_state().put_field.plain_walks_only = plain;
    std::mt19937 random(seed);
    std::vector<std::vector<std::uint8_t>> images;
    for (int i = 0; i < steps; ++i) random_step(random, images);
    EXPECT_TRUE(image_sound()) << "seed " << seed;
    model_state().put_field.plain_walks_only = false;
    return images;
  }
};

TEST_F(PutFieldPaths, FastPathsGiveTheImagesOfTheWholeWalks) {
  for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    const std::vector<std::vector<std::uint8_t>> fast = run(seed, 150, false);
    const std::vector<std::vector<std::uint8_t>> plain = run(seed, 150, true);
    ASSERT_EQ(fast.size(), plain.size());
    for (std::size_t i = 0; i < fast.size(); ++i) {
      ASSERT_EQ(fast[i], plain[i]) << "seed " << seed << ", step " << i;
    }
  }
}

TEST_F(PutFieldPaths, ABuildInDisplayOrderGivesTheImageOfTheWholeWalks) {
  // The shape the shortcuts are for: fields appended in order, with a layout now and then.
  const auto build = [&](bool plain) {
    TearDown();
    SetUp();
    model_state().put_field.plain_walks_only = plain;
    for (std::int16_t n = 0; n < 120; ++n) {
      FieldDef field;
      field.row = static_cast<std::int16_t>(n / 4);
      field.column = static_cast<std::int16_t>((n % 4) * 20);
      EXPECT_EQ(put(field), 0);
      if (n % 40 == 39) {
        test::RepeatDef group;
        group.row = field.row;
        group.width = 800;
        group.height = 40;
        group.rows = 3;
        group.members = {static_cast<std::int16_t>(n - 1), static_cast<std::int16_t>(n)};
        std::vector<std::uint8_t> block = test::repeat_put_block(group);
        EXPECT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
      }
    }
    model_state().put_field.plain_walks_only = false;
    return test::current_image();
  };
  EXPECT_EQ(build(false), build(true));
}

TEST_F(PutFieldPaths, ALayoutOverAnInexactTableGivesTheImageOfTheWholeWalks) {
  // Two records carry number 2 and the table points at the first: every rebuild changes it.
  const auto layout = [&](bool plain) {
    TearDown();
    SetUp();
    for (std::int16_t row = 1; row <= 3; ++row) {
      FieldDef field;
      field.row = row;
      EXPECT_EQ(put(field), 0);
    }
    const CurrentPanel& panel = runtime_context().panel;
    const std::uint32_t third = field_record_of(3);
    put_i16le(panel.block + third + 2 + 30, 2);
    drop_panel_caches();  // as loading such an image would
    model_state().put_field.plain_walks_only = plain;
    test::RepeatDef group;
    group.row = 1;
    group.width = 100;
    group.height = 200;
    group.rows = 12;
    group.members = {1};
    std::vector<std::uint8_t> block = test::repeat_put_block(group);
    EXPECT_EQ(dispatch(test::kPutRepeatGroup, block), 0);
    model_state().put_field.plain_walks_only = false;
    return test::current_image();
  };
  EXPECT_EQ(layout(false), layout(true));
}

// Two windows, each with its panel.
class TwoPanels : public test::FreshRuntime {
 protected:
  std::int16_t open(const std::string& window, const std::string& panel) {
    test::WindowSpec spec;
    spec.name = window;
    std::vector<std::uint8_t> open = test::window_block(spec);
    EXPECT_EQ(dispatch(0, open), 0);
    const std::int16_t id = window_fixed::Id::get(runtime_context().window.fixed);
    test::PanelSpec panel_spec;
    panel_spec.name = panel;
    std::vector<std::uint8_t> put = test::put_panel_block(panel_spec);
    EXPECT_EQ(dispatch(5, put), 0);
    return id;
  }
  void switch_to(std::int16_t window, const std::string& panel) {
    ASSERT_EQ(select_window_by_id(window), 0);
    ASSERT_EQ(select_panel_by_name(test::name8(panel).data()), 0);
  }
  // Each panel gets fields at rows 1 to 3, field 1 replaced at a row of its own (50 on B: its
  // record keeps its place, so B's area is out of order with the sizes of A's), then fields at
  // rows 4 to kLastRow.
  static void put_field(std::int16_t number, std::int16_t row) {
    FieldDef def;
    def.number = number;
    def.row = row;
    std::vector<std::uint8_t> block = test::field_put_block(def);
    EXPECT_EQ(dispatch(test::kPutField, block), 0);
  }
  static void start_panel(bool a) {
    for (std::int16_t row = 1; row <= 3; ++row) put_field(0, row);
    put_field(1, a ? 1 : 50);
  }
  static constexpr std::int16_t kLastRow = 30;
  // The images of A and B: both in one runtime with the puts alternating between them, or each
  // built alone in a fresh runtime.
  std::pair<std::vector<std::uint8_t>, std::vector<std::uint8_t>> build(bool alternate) {
    if (!alternate) {
      TearDown();
      SetUp();
      open("WA", "PA");
      start_panel(true);
      for (std::int16_t row = 4; row <= kLastRow; ++row) put_field(0, row);
      std::vector<std::uint8_t> image_a = test::current_image();
      TearDown();
      SetUp();
      open("WB", "PB");
      start_panel(false);
      for (std::int16_t row = 4; row <= kLastRow; ++row) put_field(0, row);
      return {image_a, test::current_image()};
    }
    TearDown();
    SetUp();
    const std::int16_t a = open("WA", "PA");
    const std::int16_t b = open("WB", "PB");
    // B's replace first, then A's: A's area is known in order and has B's sizes when B's next
    // put comes.
    switch_to(a, "PA");
    for (std::int16_t row = 1; row <= 3; ++row) put_field(0, row);
    switch_to(b, "PB");
    for (std::int16_t row = 1; row <= 3; ++row) put_field(0, row);
    put_field(1, 50);
    switch_to(a, "PA");
    put_field(1, 1);
    for (std::int16_t row = 4; row <= kLastRow; ++row) {
      switch_to(b, "PB");
      put_field(0, row);
      switch_to(a, "PA");
      put_field(0, row);
    }
    switch_to(a, "PA");
    std::vector<std::uint8_t> image_a = test::current_image();
    switch_to(b, "PB");
    return {image_a, test::current_image()};
  }
};

TEST_F(TwoPanels, PutsAlternatingBetweenTwoPanelsGiveTheImagesOfEachPanelBuiltAlone) {
  const auto alone = build(false);
  const auto alternating = build(true);
  EXPECT_EQ(alternating.first, alone.first);
  EXPECT_EQ(alternating.second, alone.second);
}

}  // namespace
}  // namespace wdx
