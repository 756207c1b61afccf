// release-covered-panels: the panels of the window that lie wholly inside the named panel go,
// the others stay, and the named panel's rectangle is invalidated unless the window has no
// window of the window system.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/installed.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_view.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kCopyPanel = 35, kNextRecordName = 56, kAddMemoryPanel = 128,
                       kReleaseCoveredPanels = 137;

struct Placed {
  std::string name;
  std::int16_t row, column, columns, rows;
};

struct Invalidated {
  std::int32_t top, left, width, height;
  bool operator==(const Invalidated&) const = default;
};

class RecordingView final : public WindowView {
 public:
  std::vector<Invalidated> rectangles;
  int invalidate_field_rect(std::int32_t top, std::int32_t left, std::int32_t width, std::int32_t height) override {
    rectangles.push_back({top, left, width, height});
    return 0;
  }
};

// The named panel COVER sits at row 2, column 2 and is 20 columns by 10 rows: rows 2 to 11,
// columns 2 to 21.
const Placed kCover{"COVER", 2, 2, 20, 10};

class CoveredPanels : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    kept_view_ = installed<WindowView>();
    install<WindowView>(view_);
  }
  void TearDown() override {
    installed<WindowView>() = kept_view_;
    test::FreshRuntime::TearDown();
  }
  void open_window(char show) {
    test::WindowSpec spec;
    spec.name = "W";
    spec.show = show;
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  }
  void load(const Placed& panel) {
    test::PanelSpec spec;
    spec.name = panel.name;
    spec.origin_row = panel.row;
    spec.origin_column = panel.column;
    spec.width = panel.columns;
    spec.height = panel.rows;
    std::vector<std::uint8_t> list = test::memory_list({{panel.name, test::panel_image(spec)}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0) << panel.name;
    std::vector<std::uint8_t> block = test::name_block(panel.name);
    ASSERT_EQ(dispatch(kLoadPanel, block), 0) << panel.name;
  }
  std::int16_t release_covered(const std::string& name) {
    std::vector<std::uint8_t> block = test::name_block(name);
    return dispatch(kReleaseCoveredPanels, block);
  }
  // The panels still loaded for the window, in their order.
  static std::vector<std::string> loaded_panels() {
    std::vector<std::string> names;
    std::vector<std::uint8_t> block(10, 0);
    block[2] = 0xFF;
    while (dispatch(kNextRecordName, block) == 0) {
      std::string name(reinterpret_cast<const char*>(block.data() + 2), 8);
      names.push_back(name.substr(0, name.find_last_not_of(' ') + 1));
    }
    return names;
  }
  static std::string current_panel() {
    const CurrentPanel& panel = runtime_context().panel;
    if (panel.block == nullptr) return "";
    std::string name(reinterpret_cast<const char*>(panel_block::Name::at(panel.block)), 8);
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }

  RecordingView view_;
  WindowView* kept_view_ = nullptr;
};

struct CoverCase {
  const char* what;
  std::vector<Placed> others;       // loaded after COVER, in this order
  std::vector<std::string> remaining;  // the panels of the window afterwards
};

TEST_F(CoveredPanels, OnlyPanelsWhollyInsideTheNamedPanelAreReleased) {
  const CoverCase cases[] = {
      {"wholly inside", {{"INSIDE", 3, 3, 5, 2}}, {"COVER"}},
      {"the same area", {{"SAME", 2, 2, 20, 10}}, {"COVER"}},
      {"one row past the bottom", {{"LOWER", 10, 5, 5, 3}}, {"LOWER", "COVER"}},
      {"one column past the right", {{"WIDER", 3, 18, 5, 2}}, {"WIDER", "COVER"}},
      {"above the top", {{"ABOVE", 1, 3, 5, 2}}, {"ABOVE", "COVER"}},
      // 0 columns and rows count as 1: the last cell is still inside, the row below is not.
      {"zero size in the last cell", {{"DOT", 11, 21, 0, 0}}, {"COVER"}},
      {"zero rows below the bottom edge", {{"EDGE", 12, 5, 4, 0}}, {"EDGE", "COVER"}},
      {"zero columns past the right edge", {{"SIDE", 5, 22, 0, 2}}, {"SIDE", "COVER"}},
      {"inside and partly inside together",
       {{"PART", 8, 10, 5, 6}, {"IN1", 2, 2, 3, 3}, {"IN2", 6, 6, 2, 2}},
       {"COVER", "PART"}},
  };
  for (const CoverCase& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    open_window('y');
    load(kCover);
    for (const Placed& other : c.others) load(other);
    ASSERT_EQ(release_covered("COVER"), 0);
    EXPECT_EQ(loaded_panels(), c.remaining);
    EXPECT_EQ(current_panel(), "COVER");
  }
}

TEST_F(CoveredPanels, TheNamedPanelAloneStays) {
  open_window('y');
  load(kCover);
  ASSERT_EQ(release_covered("COVER"), 0);
  EXPECT_EQ(loaded_panels(), (std::vector<std::string>{"COVER"}));
}

TEST_F(CoveredPanels, ARecordWithoutAWindowIsNotInvalidatedAWindowGetsThePanelsRectangle) {
  open_window('y');
  load(kCover);
  load({"INSIDE", 3, 3, 5, 2});
  ASSERT_EQ(release_covered("COVER"), 0);
  EXPECT_TRUE(view_.rectangles.empty());

  TearDown();
  SetUp();
  open_window(0);
  load(kCover);
  load({"INSIDE", 3, 3, 5, 2});
  ASSERT_EQ(release_covered("COVER"), 0);
  // Cells of 8 by 16: from row 2 and column 2, one pixel higher and taller.
  EXPECT_EQ(view_.rectangles, (std::vector<Invalidated>{{31, 16, 160, 161}}));
  EXPECT_EQ(loaded_panels(), (std::vector<std::string>{"COVER"}));
}

// copy-panel under a name the window holds already gives the window two blocks of one name.
TEST_F(CoveredPanels, TwoPanelsOfOneNameInsideAreBothReleasedAndThePanelsBehindThemAreStillSeen) {
  open_window('y');
  load(kCover);
  load({"INNER", 3, 3, 5, 2});
  load({"OUTER", 20, 3, 5, 2});
  std::vector<std::uint8_t> inner = test::name_block("INNER");
  ASSERT_EQ(dispatch(kLoadPanel, inner), 0);  // INNER current again
  ASSERT_EQ(dispatch(kCopyPanel, inner), 0);  // a second block named INNER, behind OUTER
  load({"LAST", 4, 4, 2, 2});
  ASSERT_EQ(release_covered("COVER"), 0);
  EXPECT_EQ(loaded_panels(), (std::vector<std::string>{"COVER", "OUTER"}));
  EXPECT_EQ(current_panel(), "COVER");
}

TEST_F(CoveredPanels, APanelThatDoesNotLoadAnswersOne) {
  open_window('y');
  load(kCover);
  EXPECT_EQ(release_covered("MISSING"), 1);
  EXPECT_EQ(loaded_panels(), (std::vector<std::string>{"COVER"}));
}

}  // namespace
}  // namespace wdx
