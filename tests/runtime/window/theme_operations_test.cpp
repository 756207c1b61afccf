// The theme services' operations by number, and what each drawing operation draws.
#include "runtime/window/theme_operations.h"

#include <gtest/gtest.h>

#include <string>

namespace wdx {
namespace {

struct OperationCase {
  int number;
  ThemeOperation operation;
};

// The rows cover both sides of the known range: below 0 there is no operation, while 8 and the
// largest 16-bit number choose toolbar_pressed, as 1 does.
TEST(ThemeOperations, NumbersChooseTheirOperation) {
  const OperationCase cases[] = {
      {-1, ThemeOperation::none},
      {0, ThemeOperation::toolbar_hot},
      {1, ThemeOperation::toolbar_pressed},
      {2, ThemeOperation::edit_border_colour},
      {3, ThemeOperation::theme_off},
      {4, ThemeOperation::visual_styles},
      {5, ThemeOperation::radio_glyph},
      {6, ThemeOperation::check_glyph},
      {7, ThemeOperation::themes_active},
      {8, ThemeOperation::toolbar_pressed},
      {32767, ThemeOperation::toolbar_pressed},
  };
  for (const OperationCase& c : cases) EXPECT_EQ(theme_operation(c.number), c.operation) << c.number;
}

// The expected class is a string of its own, so that texts and not pointers are compared.
struct PartCase {
  int number;
  std::intptr_t extra;
  std::wstring theme_class;
  int part;
  int state;
};

TEST(ThemeOperations, DrawingOperationsNameClassPartAndState) {
  const PartCase cases[] = {
      {0, 0, L"Toolbar", 1, 2},   // hot button
      {1, 0, L"Toolbar", 1, 3},   // pressed
      {9, 1, L"Toolbar", 1, 3},   // pressed; extra plays no part
      {5, 0, L"Button", 2, 1},    // radio button unchecked
      {5, -7, L"Button", 2, 5},   // any non-zero extra is checked
      {6, 0, L"Button", 3, 1},    // check box
      {6, 1, L"Button", 3, 5},
  };
  // The number is turned into its operation first, so 9 is drawn as toolbar_pressed: part 1, state
  // 3. For the buttons, extra chooses state 1 when zero and 5 otherwise.
  for (const PartCase& c : cases) {
    const ThemedPart part = themed_part(theme_operation(c.number), c.extra);
    // Has to stop the test, since building a string from a null pointer is undefined.
    ASSERT_NE(part.theme_class, nullptr) << c.number;
    EXPECT_EQ(std::wstring(part.theme_class), c.theme_class) << c.number;
    EXPECT_EQ(part.part, c.part) << c.number;
    EXPECT_EQ(part.state, c.state) << c.number << " extra " << c.extra;
  }
  // These operations draw nothing, which a null class tells; a non-zero extra does not change
  // that.
  for (const int other : {-1, 2, 3, 4, 7}) {
    EXPECT_EQ(themed_part(theme_operation(other), 1).theme_class, nullptr) << other;
  }
}

}  // namespace
}  // namespace wdx
