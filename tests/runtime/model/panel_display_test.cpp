// Panel display hands the panel's items to the window layer in their layers: a recording
// display stands in for the window layer and the order of its calls is the assertion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

class RecordingDisplay final : public ItemDisplay {
 public:
  std::vector<std::string> calls;
  int paint_static() override {
    const CurrentRecord& item = runtime_context().static_item;
    const std::uint8_t* fixed = runtime_context().panel.block + item.record + 2 + static_record::kHeaderLength;
    calls.push_back("static " + std::to_string(static_fixed::Id::get(fixed)));
    return 0;
  }
  int place_field() override {
    const std::uint8_t* base = runtime_context().panel.block + runtime_context().field.own_base;
    calls.push_back("field " + std::to_string(get_i16le(base)));
    return 0;
  }
};

class PanelDisplay : public test::FreshRuntime {
 protected:
  void SetUp() override {
    FreshRuntime::SetUp();
    saved_ = installed<ItemDisplay>();
    install<ItemDisplay>(recorder_);
    test::PanelSpec spec;
    spec.name = "SHOWN";
    std::vector<std::uint8_t> label = test::static_record_bytes(1, 1, 1, "Label");
    std::vector<std::uint8_t> on_top = test::static_record_bytes(2, 2, 1, "Top");
    on_top[2 + static_record::kHeaderLength + static_record::kFixedLength + 3] = 0x08;
    spec.statics = {label, on_top};
    for (std::int16_t n = 1; n <= 2; ++n) {
      test::FieldSpec field;
      field.number = n;
      field.row = n;
      field.column = 20;
      spec.fields.push_back(field);
    }
    std::vector<std::uint8_t> list = test::memory_list({{"SHOWN", test::panel_image(spec)}});
    ASSERT_EQ(dispatch(128, list), 0);
    std::vector<std::uint8_t> load = test::name_block("SHOWN");
    ASSERT_EQ(dispatch(2, load), 0);
  }
  void TearDown() override {
    installed<ItemDisplay>() = saved_;
    FreshRuntime::TearDown();
  }
  std::uint8_t& panel_byte(std::size_t offset) {
    const CurrentPanel& panel = runtime_context().panel;
    return panel.block[panel.options + offset];
  }
  int display() {
    recorder_.calls.clear();
    return display_panel(test::name8("SHOWN").data(), 0);
  }
  RecordingDisplay recorder_;
  ItemDisplay* saved_ = nullptr;
};

TEST_F(PanelDisplay, AWholeDrawingPaintsStaticsThenFieldsThenTheStaticsOnTop) {
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"static 1", "field 1", "field 2", "static 2"}));
  EXPECT_EQ(panel_byte(panel_options::DisplayState::offset), 0);
}

// The statics on top are left for the top layer only by a whole drawing: none are repainted.
TEST_F(PanelDisplay, WithDisplayStateZeroOnlyTheFieldsAreShown) {
  ASSERT_EQ(display(), 0);
  // A window being redisplayed draws its panels whole; once shown it does not.
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls.front(), "static 1");
  window_options::Redisplay::put(runtime_context().window.options, 0);
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"field 1", "field 2"}));
}

TEST_F(PanelDisplay, AHiddenPanelDrawsNothingAndKeepsItsDisplayState) {
  panel_byte(panel_options::Flags69::offset) |= panel_options::kHidden;
  const std::uint8_t state = panel_byte(panel_options::DisplayState::offset);
  ASSERT_EQ(display(), 0);
  EXPECT_TRUE(recorder_.calls.empty());
  EXPECT_EQ(panel_byte(panel_options::DisplayState::offset), state);
}

TEST_F(PanelDisplay, ThePanelsNoDisplayFlagLeavesOnlyTheFieldPass) {
  panel_byte(panel_options::Flags67::offset) |= 0x02;
  ASSERT_EQ(display(), 0);
  EXPECT_EQ(recorder_.calls, (std::vector<std::string>{"field 1", "field 2"}));
}

}  // namespace
}  // namespace wdx
