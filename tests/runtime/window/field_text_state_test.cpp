// The ?RGB digit and the static painting depth that shares its cell.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/window/field_text_state.h"

namespace wdx {
namespace {

TEST(OptionRgb, TheDigitIsReadOnceAndPaintingAStaticRaisesItForItsLength) {
  struct Case {
    std::string value;  // empty: not set
    std::int16_t cell;
  };
  const std::vector<Case> cases = {{"1", 1}, {"2x", 2}, {"z", 0}, {"0", 0}, {"", -1}};
  for (const Case& k : cases) {
    field_text_state() = FieldTextState{};
    const std::string text = k.value.empty() ? std::string() : std::string(runtime_prefix()) + "RGB=" + k.value + "\n";
    set_configuration_text(text.c_str(), text.size());
    EXPECT_EQ(option_rgb(), k.cell) << k.value;
    enter_static_painting();
    // A depth that reaches 0 does not read the option again.
    EXPECT_EQ(option_rgb(), k.cell + 1) << k.value;
    enter_static_painting();
    EXPECT_EQ(option_rgb(), k.cell + 2) << k.value;
    leave_static_painting();
    leave_static_painting();
    EXPECT_EQ(option_rgb(), k.cell) << k.value;
  }
  field_text_state() = FieldTextState{};
  set_configuration_text("", 0);
}

}  // namespace
}  // namespace wdx
