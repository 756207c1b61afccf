// converse and converse-panel without windows: where converse-panel finds the caller's areas
// and which pointer slots it binds, the names bytes a conversation may and may not touch, the
// nesting, and the save mode around a conversation.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/converse_requests.h"
#include "runtime/api/converse_user_areas.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/converse_block.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kConverse = 4, kConversePanel = 19, kSetPointer2 = 42,
                       kAddMemoryPanel = 128;
constexpr std::size_t kData = 40, kNames = 122, kPosition = 6, kOptions = 2;

// A converse-panel block: the list words from word 1 on (word 0, L, is given apart), u32 words
// at list bytes 26, 30, 34 when given, then the areas (zeros), and room behind them; every byte
// of the room is 0x55 so that an area bound in the wrong place shows.
struct PanelBlock {
  std::vector<std::uint8_t> bytes;
  std::size_t after_options = 0;  // block offset where the user areas start
  std::uint8_t* at(std::size_t offset) { return bytes.data() + offset; }
};

PanelBlock panel_block_of(std::uint16_t list_length, std::array<std::uint16_t, 5> area_words,
                          std::array<std::uint32_t, 3> wide = {}, std::uint16_t names = kNames) {
  PanelBlock b;
  b.bytes.assign(2 + list_length + kData + names + kPosition + kOptions + 200, 0x55);
  std::memset(b.at(0), 0, 2 + list_length + kData + names + kPosition + kOptions);
  const std::vector<std::uint16_t> words = {list_length, kData, names, kPosition, kOptions, area_words[0],
                                            area_words[1], area_words[2], area_words[3], area_words[4]};
  for (std::size_t i = 0; i < words.size() && 2 * i + 2 <= list_length; ++i) put_u16le(b.at(2 + 2 * i), words[i]);
  for (std::size_t i = 0; i < 3; ++i) {
    if (wide[i] != 0) put_u32le(b.at(28 + 4 * i), wide[i]);  // list bytes 26, 30, 34
  }
  b.after_options = 2 + list_length + kData + names + kPosition + kOptions;
  return b;
}

TEST(ConverseUserAreas, TheListOrItsWideWordsGiveTheLengthsBehindTheOptions) {
  struct Case {
    const char* what;
    std::uint16_t list_length;
    std::array<std::uint16_t, 5> words;  // areas 1 to 3, skipped, fourth
    std::array<std::uint32_t, 3> wide;
    std::array<std::uint32_t, 3> lengths;
    std::array<std::ptrdiff_t, 3> offsets;  // from the options' end; -1 not bound
    std::ptrdiff_t fourth;
  };
  const Case cases[] = {
      {"wide lengths of a 38-byte list", 38, {0, 0, 0, 0, 0}, {5, 7, 9}, {5, 7, 9}, {0, 5, 12}, -1},
      {"a 22-byte list reads no wide word", 22, {0, 0, 0, 0, 0}, {5, 7, 9}, {0, 0, 0}, {-1, -1, -1}, -1},
      {"a 30-byte list reads the first", 30, {0, 0, 0, 0, 0}, {5, 7, 9}, {5, 0, 0}, {0, -1, -1}, -1},
      {"a 34-byte list reads two", 34, {0, 0, 0, 0, 0}, {5, 7, 9}, {5, 7, 0}, {0, 5, -1}, -1},
      {"a word wins over its wide word", 38, {4, 0, 6, 0, 0}, {100, 3, 100}, {4, 3, 6}, {0, 4, 7}, -1},
      {"length 0 binds nothing", 38, {4, 0, 6, 0, 0}, {}, {4, 0, 6}, {0, -1, 4}, -1},
      {"the fourth area behind the skipped one", 38, {2, 2, 2, 10, 1}, {}, {2, 2, 2}, {0, 2, 4}, 16},
  };
  for (const Case& c : cases) {
    PanelBlock b = panel_block_of(c.list_length, c.words, c.wide);
    const ConverseUserAreas areas = locate_user_areas(b.bytes.data());
    for (std::size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(areas.lengths[i], c.lengths[i]) << c.what << " area " << i + 1;
      const std::uint8_t* expected = c.offsets[i] < 0 ? nullptr : b.at(b.after_options + c.offsets[i]);
      EXPECT_EQ(areas.areas[i], expected) << c.what << " area " << i + 1;
    }
    EXPECT_EQ(areas.fourth, c.fourth < 0 ? nullptr : b.at(b.after_options + c.fourth)) << c.what;
  }
}

TEST(ConverseUserAreas, AnAreaThatStartsBeyondTheBlockIsNotBound) {
  PanelBlock b = panel_block_of(38, {4, 4, 4, 0, 1});
  const ConverseUserAreas areas = locate_user_areas(b.bytes.data(), b.after_options + 6);
  EXPECT_NE(areas.areas[0], nullptr);
  EXPECT_NE(areas.areas[1], nullptr);
  EXPECT_EQ(areas.areas[2], nullptr);
  EXPECT_EQ(areas.fourth, nullptr);
  // A list cut by the extent reads its missing words as 0.
  EXPECT_EQ(locate_user_areas(b.bytes.data(), 12), ConverseUserAreas{});
  EXPECT_EQ(locate_user_areas(nullptr), ConverseUserAreas{});
}

// A window without a system window and the panel ORDERS loaded in it.
class ConverseRequests : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::PanelSpec spec;
    spec.name = "ORDERS";
    spec.texts[1] = "Orders";
    spec.origin_row = 3;
    spec.origin_column = 4;
    test::PanelSpec other = spec;
    other.name = "OTHER";
    memory_ = test::memory_list({{"ORDERS", test::panel_image(spec)}});
    other_ = test::memory_list({{"OTHER", test::panel_image(other)}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, memory_), 0);
    ASSERT_EQ(dispatch(kAddMemoryPanel, other_), 0);
    test::WindowSpec window;
    window.name = "MAIN";
    std::vector<std::uint8_t> open = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
    std::vector<std::uint8_t> load = test::name_block("ORDERS");
    ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  }

  static std::uint8_t* names_of(PanelBlock& b) { return b.at(2 + get_u16le(b.at(2)) + kData); }
  static void name_panel(PanelBlock& b, const std::string& name) {
    std::memcpy(names_of(b), test::name8(name).data(), 8);
  }
  static void set_options(PanelBlock& b, const char* options) {
    std::memcpy(b.at(b.after_options - kOptions), options, kOptions);
  }
  static std::uint64_t slot(int n) {
    const CurrentPanel& panel = runtime_context().panel;
    if (panel.block == nullptr || panel.runtime_end == 0) return 0;
    return get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(n));
  }
  static std::uint64_t address(const std::uint8_t* at) { return reinterpret_cast<std::uintptr_t>(at); }

  // A converse block: list 6, the binary area and a names area of the length given, then sentinels.
  static std::vector<std::uint8_t> converse_block(std::uint16_t names_length, const std::string& panel) {
    std::vector<std::uint8_t> block(8 + kData + names_length + 16, 0x5A);
    put_u16le(block.data(), 0);
    put_u16le(block.data() + 2, 6);
    put_u16le(block.data() + 4, kData);
    put_u16le(block.data() + 6, names_length);
    std::memset(block.data() + 8, 0, kData + names_length);
    std::memcpy(block.data() + 8 + kData, test::name8(panel).data(), 8);
    return block;
  }

  std::vector<std::uint8_t> memory_, other_;
};

TEST_F(ConverseRequests, ConversePanelBindsTheThreeAreasOfTheWideLengths) {
  PanelBlock b = panel_block_of(38, {0, 0, 0, 0, 0}, {5, 7, 9});
  name_panel(b, "ORDERS");
  set_options(b, "  ");
  ASSERT_EQ(dispatch(kConversePanel, b.at(0)), 0);
  EXPECT_EQ(slot(1), address(b.at(b.after_options)));
  EXPECT_EQ(slot(2), address(b.at(b.after_options + 5)));
  EXPECT_EQ(slot(3), address(b.at(b.after_options + 12)));
}

TEST_F(ConverseRequests, AnAreaOfLengthZeroLeavesItsSlot) {
  std::uint8_t kept[4] = {};
  ASSERT_EQ(dispatch(kSetPointer2, kept), 0);
  ASSERT_EQ(slot(2), address(kept));
  PanelBlock b = panel_block_of(38, {3, 0, 4, 0, 0});
  name_panel(b, "ORDERS");
  ASSERT_EQ(dispatch(kConversePanel, b.at(0)), 0);
  EXPECT_EQ(slot(1), address(b.at(b.after_options)));
  EXPECT_EQ(slot(2), address(kept));
  EXPECT_EQ(slot(3), address(b.at(b.after_options + 3)));
}

TEST_F(ConverseRequests, OpenOnlyOpensTheWindowAndAnswersWithoutBinding) {
  PanelBlock b = panel_block_of(38, {4, 4, 4, 0, 0});
  name_panel(b, "OTHER");
  set_options(b, "yo");
  ASSERT_EQ(dispatch(kConversePanel, b.at(0)), 0);
  EXPECT_EQ(test::window_names(), (std::vector<std::string>{"OTHER", "MAIN"}));
  EXPECT_EQ(test::current_window_name(), "OTHER");
  for (int n = 1; n <= 3; ++n) EXPECT_EQ(slot(n), 0u) << "slot " << n;
  // Opening needs a name.
  name_panel(b, "");
  EXPECT_EQ(dispatch(kConversePanel, b.at(0)), 1);
}

TEST_F(ConverseRequests, ResetOriginPutsThePanelAtTheOriginUnderItsOwnTitle) {
  PanelBlock b = panel_block_of(38, {0, 0, 0, 0, 0});
  name_panel(b, "ORDERS");
  set_options(b, "x ");
  ASSERT_EQ(dispatch(kConversePanel, b.at(0)), 0);
  const CurrentPanel& panel = runtime_context().panel;
  ASSERT_NE(panel.block, nullptr);
  EXPECT_EQ(panel_fixed::OriginRow::get(panel.block + panel.fixed), 0);
  EXPECT_EQ(panel_fixed::OriginColumn::get(panel.block + panel.fixed), 0);
  const CurrentWindow& window = runtime_context().window;
  const std::uint16_t title_length = window_record::TitleLength::get(window.record);
  ASSERT_GE(title_length, 6);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(window.title), 6), "Orders");
}

TEST_F(ConverseRequests, APanelNeitherLoadedNorLoadableAnswersOne) {
  PanelBlock b = panel_block_of(38, {0, 0, 0, 0, 0});
  name_panel(b, "ABSENT");
  EXPECT_EQ(dispatch(kConversePanel, b.at(0)), 1);
  std::vector<std::uint8_t> converse = converse_block(kNames, "ABSENT");
  EXPECT_EQ(dispatch(kConverse, converse), 1);
  // A blank name converses the window's panel.
  converse = converse_block(kNames, "");
  EXPECT_EQ(dispatch(kConverse, converse), 0);
}

TEST_F(ConverseRequests, TheModifiedMarkIsClearedOnlyWhenTheNamesReachIt) {
  struct Case {
    std::uint16_t names_length;
    std::uint8_t byte_104_after;
  };
  for (const Case c : {Case{104, 0x5A}, Case{105, 0}, Case{122, 0}}) {
    std::vector<std::uint8_t> block = converse_block(c.names_length, "ORDERS");
    block[8 + kData + 104] = 0x5A;  // inside the area when it reaches that far, the sentinel behind it otherwise
    ASSERT_EQ(dispatch(kConverse, block), 0) << c.names_length;
    EXPECT_EQ(block[8 + kData + 104], c.byte_104_after) << c.names_length;
    EXPECT_EQ(block[8 + kData + c.names_length], 0x5A) << "behind the area";
  }
}

// A converse inside another one leaves the child-converse flag of the outermost call alone and
// writes no flag back into its own block.
TEST_F(ConverseRequests, ANestedConverseKeepsTheOutermostFlag) {
  std::vector<std::uint8_t> inner = converse_block(kNames, "ORDERS");
  inner[8 + kData + converse_names::WindowSwitchEnds::offset] = 'x';
  converse_state().nesting = 1;
  converse_state().child_converse = 0;
  ASSERT_EQ(dispatch(kConverse, inner), 0);
  EXPECT_EQ(converse_state().nesting, 1);
  EXPECT_EQ(converse_state().child_converse, 0);
  EXPECT_EQ(inner[8 + kData + converse_names::WindowSwitchEnds::offset], 'x');
  // The outermost converse writes its own flag back.
  converse_state().nesting = 0;
  ASSERT_EQ(dispatch(kConverse, inner), 0);
  EXPECT_EQ(converse_state().child_converse, 'x');
  EXPECT_EQ(inner[8 + kData + converse_names::WindowSwitchEnds::offset], 'x');
  EXPECT_EQ(converse_state().nesting, 0);
}

// The child part of a parent window is conversed with names byte 98 set, and the outermost
// converse gives the caller back what it gave.
TEST_F(ConverseRequests, TheChildPartIsConversedWithTheFlagSetAndGivenBackAsItCame) {
  window_fixed::ParentFrame::put(runtime_context().window.fixed, 1);
  std::vector<std::uint8_t> block = converse_block(kNames, "ORDERS");
  ASSERT_EQ(dispatch(kConverse, block), 0);
  EXPECT_EQ(block[8 + kData + converse_names::WindowSwitchEnds::offset], 0);
  EXPECT_EQ(converse_state().child_converse, 0);
}

TEST_F(ConverseRequests, TheSaveModeHoldsThePointersOnlyWhileAConversePanelRuns) {
  PanelBlock b = panel_block_of(38, {4, 0, 0, 0, 0});
  name_panel(b, "ORDERS");
  // Without a save mode the data pointer stays in the caller's block.
  ASSERT_EQ(dispatch(kConversePanel, b.at(0)), 0);
  EXPECT_EQ(runtime_context().converse.data, b.at(2 + 38));
  converse_state().save_mode = 5;
  ASSERT_EQ(dispatch(kConversePanel, b.at(0)), 0);
  EXPECT_EQ(converse_state().save_mode, 5);
  EXPECT_EQ(runtime_context().converse.data, nullptr) << "nothing writes into the block after the call";
  // Without area 1 the pointers count as not valid after the call all the same.
  converse_state().save_mode = 4;
  PanelBlock bare = panel_block_of(38, {0, 0, 0, 0, 0});
  name_panel(bare, "ORDERS");
  ASSERT_EQ(dispatch(kConversePanel, bare.at(0)), 0);
  EXPECT_EQ(converse_state().save_mode, 5);
  // converse-control in use clears the pointer after a plain converse too.
  converse_state() = ConverseState{};
  converse_state().converse_control_used = true;
  std::vector<std::uint8_t> block = converse_block(kNames, "ORDERS");
  ASSERT_EQ(dispatch(kConverse, block), 0);
  EXPECT_EQ(runtime_context().converse.data, nullptr);
}

// A panel loaded only for another window: a container panel of a plain window is conversed
// there, any other is loaded again for the current window.
TEST_F(ConverseRequests, APanelOfAnotherWindowIsConversedThereOnlyWhenItIsAContainer) {
  for (const bool container : {true, false}) {
    SCOPED_TRACE(container ? "container" : "plain panel");
    test::FreshRuntime::TearDown();
    SetUp();
    window_options::ShowMode::put(runtime_context().window.options, 0);  // MAIN: a plain window
    std::uint8_t* main_panel = runtime_context().panel.block;
    ASSERT_NE(main_panel, nullptr);
    panel_options::Flags68::put(main_panel + runtime_context().panel.options, container ? 0x80 : 0);
    // Byte 38 = 4: the container is conversed as a plain panel, not through its children.
    panel_options::ColourId::put(main_panel + runtime_context().panel.options, 4);
    test::WindowSpec second;
    second.name = "SECOND";
    std::vector<std::uint8_t> open = test::window_block(second);
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
    ASSERT_EQ(test::current_window_name(), "SECOND");

    PanelBlock b = panel_block_of(38, {0, 0, 0, 0, 0});
    name_panel(b, "ORDERS");
    ASSERT_EQ(dispatch(kConversePanel, b.at(0)), 0);
    EXPECT_EQ(test::current_window_name(), container ? "MAIN" : "SECOND");
    EXPECT_EQ(runtime_context().panel.block == main_panel, container);
  }
}

// Help keys without a help viewer or a help panel name: the names take the window's panel and
// the conversation goes on, except in a generated frame window, where it ends.
TEST_F(ConverseRequests, HelpWithNowhereToGoEndsOnlyInAFrameWindow) {
  std::vector<std::uint8_t> block = converse_block(kNames, "");
  ASSERT_EQ(dispatch(kConverse, block), 0);
  for (const std::uint8_t ending : {std::uint8_t{111}, std::uint8_t{112}, std::uint8_t{108}}) {
    std::memset(block.data() + 8 + kData, 0, 8);
    EXPECT_EQ(handle_help_key(ending, block.data()), 0) << int{ending};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 8 + kData), 8), "ORDERS  ") << int{ending};
  }
  std::memcpy(runtime_context().window.options, "$par0001", 8);
  EXPECT_EQ(handle_help_key(111, block.data()), 1);
}

}  // namespace
}  // namespace wdx
