// The message line of a panel: which message text goes to the status line, and when.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/status_line.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

// Shows field messages on a recorder in place of a real status line and checks the texts it
// receives. SetUp installs the recorder, adds a two-field panel to memory and then loads it by
// name. The tests call show_field_status_text and compare both the recorded texts and the field
// number kept in the panel's fixed part.
class RecordingStatusLine final : public StatusLine {
 public:
  std::vector<std::string> texts;
  int status_bar_text(int, const char* text, std::size_t length) override {
    texts.emplace_back(text == nullptr ? "" : std::string(text, length));
    return 0;
  }
};

class MessageLine : public test::FreshRuntime {
 protected:
  void SetUp() override {
    FreshRuntime::SetUp();
    saved_ = installed<StatusLine>();
    install<StatusLine>(recorder_);
    test::PanelSpec spec;
    spec.name = "MESSAGES";
    spec.texts[5] = "Panel message";
    const char* messages[] = {"Enter the name", ""};
    for (std::int16_t n = 1; n <= 2; ++n) {
      test::FieldSpec field;
      field.number = n;
      field.row = n;
      // Slot 6 holds the field's own message: field 1 gets a text and field 2 an empty one, which
      // sends field 2 to the panel text.
      field.texts = {"", "", "", "", "", "", messages[n - 1], "", ""};
      spec.fields.push_back(field);
    }
    std::vector<std::uint8_t> list = test::memory_list({{"MESSAGES", test::panel_image(spec)}});
    ASSERT_EQ(dispatch(128, list), 0);
    std::vector<std::uint8_t> load = test::name_block("MESSAGES");
    ASSERT_EQ(dispatch(2, load), 0);
    set_message_length(-1);
  }
  void TearDown() override {
    // Assigned through installed because the saved pointer may be null, which install, taking an
    // object, cannot express.
    installed<StatusLine>() = saved_;
    FreshRuntime::TearDown();
  }
  std::uint8_t* fixed() { return runtime_context().panel.block + runtime_context().panel.fixed; }
  void set_message_length(std::int16_t length) { panel_fixed::MessageLength::put(fixed(), length); }
  RecordingStatusLine recorder_;
  StatusLine* saved_ = nullptr;
};

TEST_F(MessageLine, AFieldShowsItsOwnMessageTextElseThePanelsAndIsRemembered) {
  struct Case {
    std::int16_t field;
    const char* shown;
  };
  // Fields -1 and 9 are not in the panel; they too fall back to the panel text and are still
  // remembered.
  const Case cases[] = {{1, "Enter the name"}, {2, "Panel message"}, {-1, "Panel message"}, {9, "Panel message"}};
  for (const Case& c : cases) {
    recorder_.texts.clear();
    show_field_status_text(1, c.field);
    EXPECT_EQ(recorder_.texts, std::vector<std::string>{c.shown}) << c.field;
    EXPECT_EQ(panel_fixed::MessageField::get(fixed()), c.field);
  }
}

// The first call records a text and remembers field 1, the second is dropped, and the forced third
// records again, so two texts result.
TEST_F(MessageLine, WithoutForceTheFieldShownAlreadyIsNotShownAgainAndTheCurrentFieldStays) {
  const CurrentField before = runtime_context().field;
  show_field_status_text(0, 1);
  show_field_status_text(0, 1);
  show_field_status_text(1, 1);
  EXPECT_EQ(recorder_.texts.size(), 2u);
  EXPECT_EQ(runtime_context().field, before);
}

TEST_F(MessageLine, APanelWithoutAMessageLineShowsNothing) {
  set_message_length(0);
  show_field_status_text(1, 1);
  EXPECT_TRUE(recorder_.texts.empty());
  EXPECT_EQ(panel_fixed::MessageField::get(fixed()), 0);
}

}  // namespace
}  // namespace wdx
