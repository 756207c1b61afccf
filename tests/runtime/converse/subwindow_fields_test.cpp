// Sub-window fields without windows: the child panel a field names is shown with the parent's
// data, a panel on the chain of panels being shown is not shown inside itself (a field naming
// its own panel, a cycle A to B to A), and entering the field moves the conversation into the
// child panel or makes the field display-only.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/converse/converse_action.h"
#include "runtime/converse/subwindow_fields.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kAddMemoryPanel = 128;
constexpr int kRunaway = 50;

// What the conversation does for a displayed panel: each sub-window field shows its child.
class ShowingChildPanels final : public ChildPanels {
 public:
  void display_child_panels() override {
    if (++calls > kRunaway) return;
    const CurrentPanel& panel = runtime_context().panel;
    const std::uint32_t count = area_size(ImageArea::tab_order) / 2;
    std::vector<std::int16_t> numbers;
    for (std::uint32_t i = 0; i < count; ++i) {
      numbers.push_back(get_i16le(panel.block + area_start(ImageArea::tab_order) + 2 * i));
    }
    for (std::int16_t n : numbers) {
      if (select_field(n) != 0) continue;
      if (get<field_attributes::ControlKind>(current_field_place().definition.s2) != field_kind::kSubWindow) continue;
      shown_by.push_back(current_panel_name());
      show_panel_named_by_field();
    }
  }
  static std::string current_panel_name() {
    const CurrentPanel& panel = runtime_context().panel;
    return std::string(reinterpret_cast<const char*>(panel_block::Name::at(panel.block)), 8);
  }
  int get_child_move_result() override { return moved_backwards; }
  int calls = 0;
  int moved_backwards = 0;
  std::vector<std::string> shown_by;
};

class SubWindowFields : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    previous_ = installed<ChildPanels>();
    install<ChildPanels>(children_);
    test::WindowSpec window;
    window.name = "MAIN";
    std::vector<std::uint8_t> open = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
  }
  void TearDown() override {
    installed<ChildPanels>() = previous_;
    test::FreshRuntime::TearDown();
  }
  // A panel in memory whose field 1 is a sub-window field naming a child; more entry fields
  // follow when asked for.
  void panel(const std::string& name, const std::string& child, int entry_fields = 0) {
    test::PanelSpec spec;
    spec.name = name;
    test::FieldSpec field;
    field.number = 1;
    field.kind = 'w';
    field.texts = {"", "", child};
    spec.fields.push_back(field);
    for (int n = 0; n < entry_fields; ++n) {
      test::FieldSpec entry;
      entry.number = static_cast<std::int16_t>(2 + n);
      entry.row = static_cast<std::int16_t>(1 + n);
      entry.kind = 0;
      spec.fields.push_back(entry);
    }
    lists_.push_back(test::memory_list({{name, test::panel_image(spec)}}));
    ASSERT_EQ(dispatch(kAddMemoryPanel, lists_.back()), 0);
  }
  // Loads a panel into the window with its sub-window field drawn into the window (usage 'n').
  void load_drawn_in(const std::string& name) {
    std::vector<std::uint8_t> load = test::name_block(name);
    ASSERT_EQ(dispatch(kLoadPanel, load), 0);
    ASSERT_EQ(select_field(1), 0);
    put<field_attributes::Usage>(current_field_place().definition.s2, 'n');
  }
  void select(const std::string& name) {
    const auto bytes = test::name8(name);
    ASSERT_EQ(select_panel_by_name(bytes.data()), 0);
    ASSERT_EQ(select_field(1), 0);
  }
  std::uint8_t protection_of_field_1() {
    EXPECT_EQ(select_field(1), 0);
    return get<field_attributes::Protection>(current_field_place().definition.s2);
  }
  std::uint64_t& data_slot(int n) {
    const CurrentPanel& panel = runtime_context().panel;
    slot_value_ = get_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(n));
    return slot_value_;
  }
  ShowingChildPanels children_;
  ChildPanels* previous_ = nullptr;
  std::vector<std::vector<std::uint8_t>> lists_;
  std::uint64_t slot_value_ = 0;
};

TEST_F(SubWindowFields, AChildDrawnIntoTheWindowGetsTheParentsDataAndTheParentIsCurrentAfter) {
  panel("PARENT", "CHILD");
  panel("CHILD", "");
  load_drawn_in("CHILD");
  load_drawn_in("PARENT");
  const CurrentPanel& parent = runtime_context().panel;
  put_u64le(parent.block + parent.runtime_area + panel_runtime::pointer_slot_offset(1), 0x1234);
  select("PARENT");
  EXPECT_EQ(show_panel_named_by_field(), 1);
  EXPECT_EQ(ShowingChildPanels::current_panel_name(), "PARENT  ");
  select("CHILD");
  EXPECT_EQ(data_slot(1), 0x1234u);
}

TEST_F(SubWindowFields, ACycleOfChildPanelsEndsAtThePanelAlreadyShowing) {
  panel("A", "B");
  panel("B", "A");
  load_drawn_in("B");
  load_drawn_in("A");
  select("A");
  children_.display_child_panels();
  EXPECT_LT(children_.calls, kRunaway);
  // A shows B, B's field names A, which is on the chain: shown no further.
  EXPECT_EQ(children_.shown_by, (std::vector<std::string>{"A       ", "B       "}));
  EXPECT_EQ(ShowingChildPanels::current_panel_name(), "A       ");
  // The chain is empty again: B shown from A once more ends the same way.
  children_.shown_by.clear();
  children_.display_child_panels();
  EXPECT_EQ(children_.shown_by.size(), 2u);
}

TEST_F(SubWindowFields, AFieldNamingItsOwnPanelShowsNothing) {
  panel("SELF", "SELF");
  load_drawn_in("SELF");
  children_.display_child_panels();
  EXPECT_EQ(children_.calls, 1);
  select("SELF");
  EXPECT_NE(*field_state_byte(1) & panel_runtime::kShown, 0);
}

TEST_F(SubWindowFields, EnteringMovesIntoTheChildsFirstEnterableField) {
  panel("HOLDER", "INNER");
  panel("INNER", "", 2);
  load_drawn_in("INNER");
  load_drawn_in("HOLDER");
  select("HOLDER");
  converse_wait_state() = ConverseWaitState{};
  EXPECT_EQ(enter_subwindow_field(), converse_action::kEnds | converse_action::kWindowSwitch);
  EXPECT_EQ(converse_wait_state().panel_switch, current_window_id());
  EXPECT_EQ(converse_wait_state().next_field, 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(window_pool_state().last_panel), 8), "INNER   ");
  EXPECT_EQ(ShowingChildPanels::current_panel_name(), "HOLDER  ");
  EXPECT_EQ(get<field_base::Number>(current_field_place().own.s1), 1);
  EXPECT_NE(protection_of_field_1(), field_attributes::kDisplayOnly);
}

TEST_F(SubWindowFields, EnteringBackwardsGoesToTheChildsLastEnterableField) {
  panel("HOLDER", "INNER");
  panel("INNER", "", 2);
  load_drawn_in("INNER");
  load_drawn_in("HOLDER");
  select("HOLDER");
  converse_wait_state() = ConverseWaitState{};
  converse_wait_state().next_field = 1;
  children_.moved_backwards = 1;
  EXPECT_EQ(enter_subwindow_field(), converse_action::kEnds | converse_action::kWindowSwitch);
  EXPECT_EQ(converse_wait_state().next_field, 3);
}

TEST_F(SubWindowFields, AFieldWhoseChildCannotBeEnteredBecomesDisplayOnly) {
  struct Case {
    std::string holder, child;  // the field's value names the child
  };
  const Case cases[] = {{"NOVALUE", ""}, {"NOPANEL", "NOWHERE"}, {"NOENTRY", "SHUT"}};
  // SHUT's only field is display-only.
  panel("SHUT", "");
  load_drawn_in("SHUT");
  put<field_attributes::Protection>(current_field_place().definition.s2, field_attributes::kDisplayOnly);
  for (const Case& c : cases) {
    panel(c.holder, c.child);
    load_drawn_in(c.holder);
    select(c.holder);
    converse_wait_state() = ConverseWaitState{};
    EXPECT_EQ(enter_subwindow_field(), 0) << c.holder;
    EXPECT_EQ(ShowingChildPanels::current_panel_name(), c.holder + std::string(8 - c.holder.size(), ' '));
    EXPECT_EQ(protection_of_field_1(), field_attributes::kDisplayOnly) << c.holder;
    EXPECT_EQ(converse_wait_state().panel_switch, 0) << c.holder;
  }
}

}  // namespace
}  // namespace wdx
