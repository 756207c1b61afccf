// The ?ALN rules that need no window: the font the option names, the shifts of entries, lists
// and combo boxes and the heights taken from the measured combo box.
#include "runtime/window/combo_height_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace wdx {
namespace {

// Trailing blanks do not count, so "-12 " gives -12 and "0  " is still zero. Null, an empty text
// and zero all give no font, while negative ids are kept.
TEST(ComboHeightProbe, TheOptionNamesAFontOrNothing) {
  struct Case {
    const char* value;
    std::optional<std::int16_t> font;
  };
  const std::vector<Case> cases = {
      {nullptr, std::nullopt}, {"0", std::nullopt}, {"0  ", std::nullopt}, {"", std::nullopt},
      {"3", 3},                {"12", 12},          {"-2", -2},            {"-12 ", -12},
  };
  // An absent value is printed by name, because streaming a null character pointer is undefined.
  for (const Case& c : cases) EXPECT_EQ(combo_probe_font_id(c.value), c.font) << (c.value ? c.value : "absent");
}

TEST(ComboHeightProbe, ControlsShiftOnlyWhereTheirBorderAsks) {
  struct Case {
    const char* what;
    char kind;  // 'e' framed entry, 'l' list box, 'o' combo box
    std::uint8_t border;
    bool probed;
    int level;
    ControlShift shift;
  };
  // Border and probe shifts add up: combo 't' alone moves {0, -1}, the probe adds {-1, -1}, and
  // together they give {-1, -2}. For list 'l' the probe's step to the right is dropped at level 2.
  const std::vector<Case> cases = {
      {"framed entry", 'e', 'l', false, 2, {0, -1}},
      {"framed entry, probed", 'e', 'l', true, 2, {-1, -1}},
      {"list 't'", 'l', 't', false, 0, {0, 1}},
      {"list 't', probed", 'l', 't', true, 2, {1, 1}},
      {"list 'l', probed, flat", 'l', 'l', true, 0, {1, 0}},
      {"list 'l', probed, 3D", 'l', 'l', true, 2, {0, 0}},
      {"list 'l' unprobed", 'l', 'l', false, 0, {0, 0}},
      {"list without border, probed", 'l', 0, true, 0, {0, 0}},
      {"combo 't'", 'o', 't', false, 0, {0, -1}},
      {"combo 't', probed", 'o', 't', true, 0, {-1, -2}},
      {"combo without border, probed", 'o', 0, true, 0, {-1, -1}},
      {"combo blank border, probed", 'o', ' ', true, 0, {-1, -1}},
      {"combo without border", 'o', 0, false, 0, {0, 0}},
      {"combo 'l', probed", 'o', 'l', true, 0, {0, 0}},
  };
  for (const Case& c : cases) {
    ControlShift shift;
    // The framed entry takes its shift from the probe alone, so the border and level in its rows
    // are not passed on. Only the list box is given the level.
    if (c.kind == 'e') shift = framed_edit_shift(c.probed);
    if (c.kind == 'l') shift = list_box_shift(c.border, c.probed, c.level);
    if (c.kind == 'o') shift = combo_box_shift(c.border, c.probed);
    EXPECT_EQ(shift, c.shift) << c.what;
  }
}

TEST(ComboHeightProbe, HeightsFollowTheMeasuredComboBoxByBorder) {
  struct Case {
    std::uint8_t border;
    std::int32_t probed;
    int level;
    std::optional<std::int32_t> entry, text;
  };
  // With a measured 21, border 'l' gives an entry of 21 and a text of 20 at level 0, but 23 and 21
  // at level 2. Border 0, border '3' or a measured height of 0 gives no value at all, which is not
  // the same as a height of zero.
  const std::vector<Case> cases = {
      {'l', 21, 0, 21, 20}, {'l', 21, 2, 23, 21}, {'L', 21, 0, 21, 20},  {'t', 21, 0, 19, 19},
      {'f', 21, 0, 22, 20}, {'f', 21, 2, 22, 21}, {0, 21, 0, std::nullopt, std::nullopt},
      {'3', 21, 2, std::nullopt, std::nullopt},   {'l', 0, 2, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(probed_entry_height(c.border, c.probed, c.level), c.entry) << c.border << " " << c.level;
    EXPECT_EQ(probed_text_height(c.border, c.probed, c.level), c.text) << c.border << " " << c.level;
  }
}

}  // namespace
}  // namespace wdx
