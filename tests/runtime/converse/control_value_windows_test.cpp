// Native-control fields on a real panel window under Wine: display-panel brings each field of
// the window-control kinds to the window layer with the value its program data holds, and
// writes back what the program left empty.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/converse/control_calls.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/converse/recorded_control_calls.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kDisplayPanel = 3, kSetDataPointer = 13, kTerminate = 16;

// A field of a kind on its own row, its program data of a length at an offset.
struct KindField {
  char kind;
  std::int16_t program_length, item_length, maximum_length;
  std::string initial, values, data;  // texts 2 and 5, the program's data
  std::vector<std::string> calls;     // what the first display asks of the window layer
  std::string data_after;
};

class ControlValueWindows : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_ = test::open_shown_panel("CONTROLS", 60, 20, "Controls");
    ASSERT_NE(window_, nullptr);
    before_ = installed<ControlCalls>();
    recorded_.numbered = true;
    install<ControlCalls>(recorded_);
  }
  void TearDown() override {
    installed<ControlCalls>() = before_;
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }

  HWND window_ = nullptr;
  test::RecordedCalls recorded_;

 private:
  ControlCalls* before_ = nullptr;
};

TEST_F(ControlValueWindows, DisplayPanelShowsEachNativeKindWithTheValueOfItsProgramData) {
  const std::vector<KindField> fields = {
      {'e', 10, 0, 10, "Initial", "", "Smith     ", {"edit Smith     ", "redraw"}, "Smith     "},
      {'c', 1, 0, 1, "", "YN", "Y", {"check 1 Married", "redraw"}, "Y"},
      {'r', 1, 0, 1, "", "YN", "N", {"check 0 Married", "redraw"}, "N"},
      {'c', 1, 0, 1, "", "YN", " ", {"check 0 Married", "redraw"}, "N"},
      {'l', 5, 5, 15, "RED  GREENBLUE", "", "BLUE ", {"list 3", "redraw"}, "BLUE "},
      {'l', 5, 5, 15, "RED  GREENBLUE", "", "PINK ", {"list 0", "redraw"}, "PINK "},
      {'o', 6, 6, 6, "", "", "Paris ", {"combo 'Paris '", "redraw"}, "Paris "},
      {'h', 3, 0, 3, "", "", "042", {"bar 42", "redraw"}, "042"},
      {'v', 3, 0, 3, "", "", "   ", {"redraw"}, "000"},
  };
  std::string record;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const KindField& k = fields[i];
    test::FieldDef f;
    f.number = static_cast<std::int16_t>(i + 1);
    f.row = static_cast<std::int16_t>(2 * i + 1);
    f.column = 4;
    f.width = 200;
    f.kind(k.kind);
    f.named("FIELD" + std::to_string(i + 1));
    f.maximum_length = k.maximum_length;
    f.program_length = k.program_length;
    f.item_length = k.item_length;
    f.texts[field_text::kCaption] = "Married";
    f.texts[field_text::kValue] = k.initial;
    f.texts[field_text::kValues] = k.values;
    f.base_words = {{14, static_cast<std::int16_t>(record.size())}};
    std::vector<std::uint8_t> block = test::field_put_block(f);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << "field " << f.number;
    record += k.data;
  }
  std::vector<std::uint8_t> data(record.begin(), record.end());
  ASSERT_EQ(dispatch(kSetDataPointer, data.data()), 0);
  panel_fixed::ProgramLength::put(runtime_context().panel.block + runtime_context().panel.fixed,
                                  static_cast<std::int16_t>(data.size()));
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
  test::WindowPicture(window_).save("control_values_display");

  std::size_t offset = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const KindField& k = fields[i];
    SCOPED_TRACE(std::string("field ") + std::to_string(i + 1) + " kind " + k.kind);
    const std::string prefix = std::to_string(i + 1) + ": ";
    std::vector<std::string> calls;
    // The window's paint may show the fields again, where entries and combo boxes put their
    // values again: each call counts once.
    for (const std::string& call : recorded_.calls) {
      if (call.rfind(prefix, 0) != 0) continue;
      const std::string asked = call.substr(prefix.size());
      if (std::find(calls.begin(), calls.end(), asked) == calls.end()) calls.push_back(asked);
    }
    EXPECT_EQ(calls, k.calls);
    EXPECT_EQ(std::string(data.begin() + static_cast<std::ptrdiff_t>(offset),
                          data.begin() + static_cast<std::ptrdiff_t>(offset + k.data.size())),
              k.data_after);
    offset += k.data.size();
  }
}

}  // namespace
}  // namespace wdx
