// Every state the runtime keeps, after a run and terminate (or reset_runtime_state), compared
// member by member with a fresh one.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/api/runtime_state.h"
#include "runtime/common/byte_layout.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/window/applied_styles.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::dispatch;

// One row of the table in run_states: a name for the failure message and a predicate on the
// runtime's state. Because the state is passed in, one table serves both to show that a run left
// something behind and to show that nothing is left after terminate or a reset.
struct StateCheck {
  const char* name;
  std::function<bool(const RuntimeState&)> fresh;
};

// Compares with a value-initialized T, so the defaults of a state's own type define what fresh
// means. T needs a default constructor and operator==; a member left out of that operator would go
// unnoticed here.
template <typename T>
bool is_fresh(const T& value) {
  return value == T{};
}

// What terminate takes back to a fresh process's value.
const std::vector<StateCheck>& run_states() {
  // Some states are listed alone and again inside their whole layer, such as model.font_cache and
  // model. A leftover then fails under both names, and the narrower one says where it is.
  static const std::vector<StateCheck> checks = {
      {"api.dispatcher", [](const RuntimeState& s) { return is_fresh(s.api.dispatcher); }},
      {"api", [](const RuntimeState& s) { return is_fresh(s.api); }},
      {"config.configuration", [](const RuntimeState& s) { return is_fresh(s.config.configuration); }},
      {"config.trace", [](const RuntimeState& s) { return is_fresh(s.config.trace); }},
      {"converse", [](const RuntimeState& s) { return is_fresh(s.converse); }},
      {"window.file_request", [](const RuntimeState& s) { return is_fresh(s.window.file_request); }},
      {"window without its style sheet, cell metrics and themes",
       [](const RuntimeState& s) {
         // Takes the three members that terminate keeps over into a default state, so that they
         // compare equal and the result depends on the rest. The library row further down treats
         // its two options the same way.
         WindowLayerState expected;
         expected.style_sheet = s.window.style_sheet;
         expected.cell_metrics = s.window.cell_metrics;
         expected.themes = s.window.themes;
         return s.window == expected;
       }},
      {"model.context", [](const RuntimeState& s) { return is_fresh(s.model.context); }},
      {"model.panel_store", [](const RuntimeState& s) { return is_fresh(s.model.panel_store); }},
      {"model.window_pool", [](const RuntimeState& s) { return is_fresh(s.model.window_pool); }},
      {"model.font_cache", [](const RuntimeState& s) { return is_fresh(s.model.font_cache); }},
      {"model.property_tokens", [](const RuntimeState& s) { return is_fresh(s.model.property_tokens); }},
      {"model.field_definitions", [](const RuntimeState& s) { return is_fresh(s.model.field_definitions); }},
      {"model.fonts_colours", [](const RuntimeState& s) { return is_fresh(s.model.fonts_colours); }},
      {"model.name_walk", [](const RuntimeState& s) { return s.model.name_walk == PanelNameWalk::none; }},
      {"model.item_walks", [](const RuntimeState& s) { return is_fresh(s.model.item_walks); }},
      {"model.run_time_menus", [](const RuntimeState& s) { return is_fresh(s.model.run_time_menus); }},
      {"model.converse", [](const RuntimeState& s) { return is_fresh(s.model.converse); }},
      {"model.edit_masks", [](const RuntimeState& s) { return is_fresh(s.model.edit_masks); }},
      {"model", [](const RuntimeState& s) { return is_fresh(s.model); }},
      {"panelfile.scratch_file", [](const RuntimeState& s) { return is_fresh(s.panelfile.scratch_file); }},
      {"panelfile.record_io", [](const RuntimeState& s) { return s.panelfile.record_io.empty(); }},
      {"panelfile.library without its options",
       [](const RuntimeState& s) {
         PanelLibraryState expected;
         expected.no_lock_option = s.panelfile.library.no_lock_option;
         expected.search_others_option = s.panelfile.library.search_others_option;
         return s.panelfile.library == expected;
       }},
      {"memory.blocks.slots", [](const RuntimeState& s) { return s.memory.blocks.slots == BlockTable{}.slots; }},
      {"memory.object_area", [](const RuntimeState& s) { return is_fresh(s.memory.object_area); }},
      {"memory.scratch_buffer", [](const RuntimeState& s) { return is_fresh(s.memory.scratch_buffer); }},
  };
  return checks;
}

// What lives for the whole process.
struct ProcessState {
  ProductState product;
  OptionCacheState options;
  std::uint16_t no_lock_option = 0;
  int search_others_option = 0;
  std::uint16_t fill_count = 0;
  StyleSheetState style_sheet;
  CellMetricsState cell_metrics;
  ThemeState themes;
  bool operator==(const ProcessState&) const = default;
};

ProcessState process_state() {
  const RuntimeState s = runtime_state();
  // The braces fill ProcessState by position, so this list must follow the order of its fields.
  // The values are copied, which lets a snapshot from before terminate be compared with one from
  // after it.
  return {s.config.product, s.config.options, s.panelfile.library.no_lock_option,
          s.panelfile.library.search_others_option, s.memory.blocks.fill_count, s.window.style_sheet,
          s.window.cell_metrics, s.window.themes};
}

// Compares the file layer with a default one after copying the retry interval, a setting that may
// differ while no file is open.
bool no_file_open() {
  FileLayerState fresh;
  fresh.lock_retry_interval_ms = file_layer_state().lock_retry_interval_ms;
  return file_layer_state() == fresh;
}

std::vector<std::uint8_t> library_block(const std::string& path) {
  // 534 bytes: a return code, five length words, then areas of 2, 260 and 260 bytes at offsets 12,
  // 14 and 274. The first word, 10, is the size of the length list itself.
  std::vector<std::uint8_t> block(2 + 10 + 2 + 260 + 260, 0);
  const std::uint16_t lengths[] = {10, 0, 2, 260, 260};
  for (std::size_t i = 0; i < 5; ++i) put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  block[12] = 'w';
  std::memset(block.data() + 14, ' ', 260);
  // The path goes over the start of the blank-filled area and is not cut, so it must have at most
  // 260 characters.
  std::memcpy(block.data() + 14, path.data(), path.size());
  return block;
}

class RuntimeStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home_ = std::filesystem::current_path();
    // The name x serves to find the folder and need not exist as a file. With that folder current,
    // relative names such as state.pan land in it.
    std::filesystem::current_path(std::filesystem::path(folder_.file("x")).parent_path());
    reset_runtime_state();
  }
  void TearDown() override {
    // The reset comes first, while memory_panels_, which the runtime points into, is still alive;
    // the fixture's members are destroyed after TearDown.
    reset_runtime_state();
    // Windows does not remove a directory that is a process's current one, so the test leaves the
    // folder before folder_ is destroyed.
    std::filesystem::current_path(home_);
  }

  // A run that leaves something in every state it can reach without windows: a library, a
  // window with a panel and its items, walks left running, a font, a remembered record name,
  // a configuration text, a file-request callback, a panel supplied in memory and the style
  // sheet.
  void windowless_run() {
    std::vector<std::uint8_t> none(2, 0);
    std::vector<std::uint8_t> configuration = {0, 0, 9, 0};
    for (char c : std::string("WDXXYZ=1")) configuration.push_back(static_cast<std::uint8_t>(c));
    // Puts 8, the character count of WDXXYZ=1, into the length word; the block is then a return
    // code, a length and the text.
    put_u16le(configuration.data() + 2, 8);
    dispatch(92, configuration);
    dispatcher_state().error_report_mode = ErrorReportMode::none;  // no boxes for the refusals below
    std::vector<std::uint8_t> create = library_block("state.pan");
    // A failed ASSERT returns from this helper and not from the test, which goes on with a shorter
    // run. Failures reported after it may follow from it.
    ASSERT_EQ(dispatch(24, create), 0);
    test::WindowSpec window;
    window.name = "MAIN";
    std::vector<std::uint8_t> open = test::window_block(window);
    ASSERT_EQ(dispatch(0, open), 0);
    const test::PanelSpec spec = test::every_kind_of_item("EVERY");
    std::vector<std::uint8_t> put = test::put_panel_block(spec);
    ASSERT_EQ(dispatch(5, put), 0);
    test::put_items(spec);
    std::vector<std::uint8_t> walk = test::field_get_block(0);
    ASSERT_EQ(dispatch(test::kGetNextField, walk), 0);
    ASSERT_EQ(dispatch(22, none), 0);
    std::vector<std::uint8_t> loaded = test::name_block("");
    // 0xFF as the first name byte asks for a walk over the loaded panels. Like the field walk
    // above, it is left unfinished, so there is a position for terminate to clear.
    loaded[2] = 0xFF;
    ASSERT_EQ(dispatch(56, loaded), 0);
    std::vector<std::uint8_t> query(12, 0);
    std::memcpy(query.data() + 4, test::name8("EVERY").data(), 8);
    dispatch(124, query);
    std::vector<std::uint8_t> font = {0, 0, 8, 0, 20, 0, 6, 0, 5, 0};
    font.resize(10 + 20 + 6 + 5, 0);
    put_i16le(font.data() + 14, 16);
    std::memcpy(font.data() + 30, "vb   Arial", 10);
    ASSERT_EQ(dispatch(30, font), 0);
    std::vector<std::uint8_t> base = test::name_block("BASENAME");
    dispatch(83, base);
    std::vector<std::uint8_t> callback(8, 0);
    callback[0] = 1;
    dispatch(126, callback);
    memory_panels_ = test::memory_list({{"INMEMORY", test::panel_image(test::every_kind_of_item("INMEMORY"))}});
    ASSERT_EQ(dispatch(128, memory_panels_), 0);
    const std::string sheet = folder_.file("state.css");
    test::write_file_bytes(sheet, {'.', 'a', '{', '}'});
    test::set_option("CSS", sheet.c_str());
    ASSERT_EQ(load_style_sheet("a", 0), 0);
    test::set_option("CSS", nullptr);
  }

  // Marks the run cannot leave without windows or a conversation.
  static void mark_the_rest() {
    // The object is const, yet the assignments below change the running runtime: RuntimeState
    // gives access to the live states and does not hold copies of them.
    const RuntimeState s = runtime_state();
    s.model.converse = ConverseState{2, 1, 3, true, 0, 0, {}};
    s.model.converse.child_panels.container_window = 5;
    s.model.converse.child_panels.queue_opened_window(5);
    s.converse.engine.cursor_row = 4;
    s.converse.kept_input.length = 1;
    s.api.dispatcher.last_internal_result = 7;
    s.model.field_definitions.entry_flag = 1;
    s.model.run_time_menus.remembered_window = 2;
    s.model.edit_masks.facts.entries[3].record = 40;
    s.model.edit_masks.facts.entries[3].facts.layout.mask_length = 9;
    s.model.window_pool.last_panel[0] = 'P';
    s.model.context.justification = 'r';
    // Cell metrics and themes are among what terminate keeps. Marking them gives the terminate
    // test values to find unchanged and the reset test values to find cleared.
    s.window.cell_metrics.design.design_width = -1;
    s.window.cell_metrics.design.design_height = -1;
    s.window.themes.themes_active = 'y';
  }

  test::LibraryDirectory folder_;
  std::filesystem::path home_;
  std::vector<std::uint8_t> memory_panels_;  // the runtime keeps pointers into it
};

// Backs up the two tests below: a state that the run never touched would pass as fresh whatever
// terminate did.
TEST_F(RuntimeStateTest, TheRunLeavesSomethingInTheStatesTerminateMustReset) {
  windowless_run();
  const RuntimeState s = runtime_state();
  for (const char* name : {"config.configuration", "window.file_request", "model.context", "model.panel_store",
                           "model.name_walk", "model.item_walks", "panelfile.library without its options",
                           "memory.blocks.slots", "memory.object_area", "memory.scratch_buffer"}) {
    // Names are matched letter for letter with the table, and one without a match makes no check.
    // A row renamed there must be renamed in this list too.
    for (const StateCheck& check : run_states()) {
      if (std::strcmp(check.name, name) == 0) {
        EXPECT_FALSE(check.fresh(s)) << name << " was not used by the run";
      }
    }
  }
  EXPECT_FALSE(is_fresh(s.config.options)) << "no option was cached";
  EXPECT_FALSE(is_fresh(s.window.style_sheet)) << "no style sheet was read";
  EXPECT_FALSE(no_file_open());
}

TEST_F(RuntimeStateTest, TerminateLeavesEveryStateFreshButWhatLivesForTheProcess) {
  windowless_run();
  mark_the_rest();
  // Taken after the marks and before terminate (code 16), so that the comparison below covers the
  // marked cell metrics and themes.
  const ProcessState before = process_state();
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(16, none), 0);
  const RuntimeState s = runtime_state();
  for (const StateCheck& check : run_states()) EXPECT_TRUE(check.fresh(s)) << check.name;
  EXPECT_EQ(process_state(), before)
      << "the prefix, the cached options, the fill count, the style sheet or the cell metrics changed";
  EXPECT_TRUE(no_file_open());
}

TEST_F(RuntimeStateTest, ResetLeavesEveryStateAsAFreshProcessHasIt) {
  windowless_run();
  mark_the_rest();
  std::vector<std::uint8_t> prefix = test::name_block("ABC");
  dispatch(86, prefix);
  reset_runtime_state();
  const RuntimeState s = runtime_state();
  for (const StateCheck& check : run_states()) EXPECT_TRUE(check.fresh(s)) << check.name;
  // After a reset the layers are compared whole, including what terminate keeps: the options, the
  // fill count, the style sheet, the cell metrics and the themes must be back at their defaults
  // too.
  EXPECT_TRUE(is_fresh(s.window)) << "window";
  EXPECT_TRUE(is_fresh(s.config)) << "config";
  EXPECT_TRUE(is_fresh(s.panelfile)) << "panelfile";
  EXPECT_TRUE(is_fresh(s.memory)) << "memory";
  EXPECT_TRUE(is_fresh(s.window)) << "window";
  EXPECT_TRUE(no_file_open());
}

}  // namespace
}  // namespace wdx
