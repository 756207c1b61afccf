// Status texts read into the parts of a native status bar, their widths and live parts, and
// the bounds of the copy and of the part list.
#include "runtime/window/status_parts.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

namespace wdx {
namespace {

// Runs status texts through parse_status_parts and checks the form, the part count and what each
// part holds. The table cases share one parameterized test, and the later tests reuse a single
// StatusPartsText over several calls, so each parse must replace what the one before it left.
// Pixel edges come from a second step: status_part_edges works on a result that has already been
// parsed.
struct Expected {
  std::string text;
  // Sum of the widths up to and including this part, not its own width: widths 100 and 250 give
  // 100 and 350.
  std::int32_t right_edge;
  // True where the field after the width is "n"; a blank there gives false.
  bool no_border;
  LivePart live;
};

struct FormCase {
  std::string input;
  StatusForm form;
  std::vector<Expected> parts;
};

constexpr auto kNone = LivePart::none;

class StatusTextForms : public ::testing::TestWithParam<FormCase> {};

TEST_P(StatusTextForms, GiveTheirPartsInOrder) {
  const FormCase& c = GetParam();
  StatusPartsText parsed;
  parse_status_parts(c.input.data(), c.input.size(), parsed);
  EXPECT_EQ(parsed.form, c.form) << c.input;
  // Stops the test on a wrong count, since the loop below indexes the parsed parts by the expected
  // number.
  ASSERT_EQ(parsed.part_count, c.parts.size()) << c.input;
  for (std::size_t i = 0; i < c.parts.size(); ++i) {
    SCOPED_TRACE(c.input + " part " + std::to_string(i));
    EXPECT_EQ(parsed.part_text(i), c.parts[i].text);
    // The other forms carry no widths, so the zeros in their table rows are placeholders and are
    // not compared.
    if (c.form == StatusForm::part_groups) {
      EXPECT_EQ(parsed.parts[i].right_edge, c.parts[i].right_edge);
    }
    EXPECT_EQ(parsed.parts[i].no_border, c.parts[i].no_border);
    EXPECT_EQ(parsed.parts[i].live, c.parts[i].live);
  }
}

// A leading slash or backslash is the separator; without one the whole text is a single plain
// part, even when empty. A first field that reads as a number, such as 100 or -5, makes groups of
// width, border and text, while "one", "$CAP" or an empty field makes segments. A closing
// separator adds no segment. In groups a width of -5 or "x9" counts as 0, and a missing text is
// empty. The upper bound holds for each width and not for the sum, so the part after the widest
// one ends at kMostPartWidth + 1.
INSTANTIATE_TEST_SUITE_P(
    Texts, StatusTextForms,
    ::testing::Values(
        FormCase{"Ready", StatusForm::plain, {{"Ready", 0, false, kNone}}},
        FormCase{"a/b/c", StatusForm::plain, {{"a/b/c", 0, false, kNone}}},
        FormCase{"", StatusForm::plain, {{"", 0, false, kNone}}},
        FormCase{"/one/two/three", StatusForm::segments,
                 {{"one", 0, false, kNone}, {"two", 0, false, kNone}, {"three", 0, false, kNone}}},
        FormCase{"\\x\\\\y\\", StatusForm::segments,
                 {{"x", 0, false, kNone}, {"", 0, false, kNone}, {"y", 0, false, kNone}}},
        // Live names are read in part groups only.
        FormCase{"/$CAP/12a", StatusForm::segments, {{"$CAP", 0, false, kNone}, {"12a", 0, false, kNone}}},
        FormCase{"//x", StatusForm::segments, {{"", 0, false, kNone}, {"x", 0, false, kNone}}},
        FormCase{"/", StatusForm::segments, {}},
        FormCase{"/100/n/Name/250/ /Town", StatusForm::part_groups,
                 {{"Name", 100, true, kNone}, {"Town", 350, false, kNone}}},
        FormCase{"/80/ /$CAP/80/n/$NUM/100/ /$DAT/100/ /$TIM/-1/ /$INS", StatusForm::part_groups,
                 {{"$CAP", 80, false, LivePart::caps_lock},
                  {"$NUM", 160, true, LivePart::num_lock},
                  {"$DAT", 260, false, LivePart::date},
                  {"$TIM", 360, false, LivePart::time},
                  {"$INS", kToRightEnd, false, LivePart::insert_mode}}},
        // A stretched part ends the list.
        FormCase{"/50/ /a/-1/ /b/70/ /c", StatusForm::part_groups,
                 {{"a", 50, false, kNone}, {"b", kToRightEnd, false, kNone}}},
        FormCase{"/-5/ /a/x9/ /b/$CAPS", StatusForm::part_groups,
                 {{"a", 0, false, kNone}, {"b", 0, false, kNone}, {"", 0, false, kNone}}},
        FormCase{"/$XYZ/x", StatusForm::segments, {{"$XYZ", 0, false, kNone}, {"x", 0, false, kNone}}},
        FormCase{"/40/n", StatusForm::part_groups, {{"", 40, true, kNone}}},
        FormCase{"/40/ /$CA", StatusForm::part_groups, {{"$CA", 40, false, kNone}}},
        FormCase{"/99999999/ /wide/1/ /next", StatusForm::part_groups,
                 {{"wide", kMostPartWidth, false, kNone}, {"next", kMostPartWidth + 1, false, kNone}}}));

TEST(StatusText, TheCopyEndsAtAZeroByteAndAtItsBound) {
  StatusPartsText parsed;
  // Four bytes with no closing zero: the length passed is 4, yet the copy stops at index 2 and 'c'
  // never arrives.
  const char with_zero[] = {'a', 'b', 0, 'c'};
  parse_status_parts(with_zero, sizeof with_zero, parsed);
  EXPECT_EQ(parsed.length, 2u);
  EXPECT_EQ(parsed.part_text(0), "ab");

  const std::string long_text(kMostStatusText + 500, 'x');
  parse_status_parts(long_text.data(), long_text.size(), parsed);
  EXPECT_EQ(parsed.length, kMostStatusText);
  // The buffer has one byte more than the bound, so a full copy still gets its zero end.
  EXPECT_EQ(parsed.text[kMostStatusText], '\0');
  EXPECT_EQ(parsed.part_text(0).size(), kMostStatusText);

  // A null pointer reads as empty text whatever length comes with it, and still gives the one
  // empty plain part.
  parse_status_parts(nullptr, 40, parsed);
  EXPECT_EQ(parsed.length, 0u);
  EXPECT_EQ(parsed.part_count, 1u);
}

TEST(StatusText, AtMost256PartsAreKept) {
  std::string segments, groups;
  // 400 of each kind, well past the bound of 256, so both forms have to stop by themselves.
  for (int i = 0; i < 400; ++i) {
    segments += "/s";
    groups += "/1/ /g";
  }
  StatusPartsText parsed;
  parse_status_parts(segments.data(), segments.size(), parsed);
  EXPECT_EQ(parsed.form, StatusForm::segments);
  EXPECT_EQ(parsed.part_count, kMostStatusParts);
  parse_status_parts(groups.data(), groups.size(), parsed);
  EXPECT_EQ(parsed.form, StatusForm::part_groups);
  EXPECT_EQ(parsed.part_count, kMostStatusParts);
  // Each group is 1 wide, so the last kept edge is 256 only if the first 256 groups stayed and
  // none of the later ones was added.
  EXPECT_EQ(parsed.parts[kMostStatusParts - 1].right_edge, 256);
}

TEST(StatusText, EdgesAreTenthsOfTheCellInPixelsAndTheStretchedPartStays) {
  const std::string text = "/100/ /a/25/ /b/-1/ /c";
  StatusPartsText parsed;
  parse_status_parts(text.data(), text.size(), parsed);
  std::array<int, kMostStatusParts> edges{};
  // 64 is eight times the cell width. The edge at 100 tenths is 10 cells, or 80 pixels; the next
  // at 125 tenths is 12.5 cells, or 100 pixels; -1 passes through unscaled.
  status_part_edges(parsed, 64, edges);  // cells of 8 pixels
  EXPECT_EQ(edges[0], 80);
  EXPECT_EQ(edges[1], 100);
  EXPECT_EQ(edges[2], -1);
  // A negative cell size gives an edge of 0, never a negative one, because -1 already marks the
  // stretched part.
  status_part_edges(parsed, -64, edges);
  EXPECT_EQ(edges[0], 0);

  std::string wide;
  // The widths add up to 8388352 tenths, which at the cell size below is about 3.4 billion pixels.
  // That is past the range of int, so the last edge must stop at the maximum instead of wrapping
  // to a negative number.
  for (int i = 0; i < 256; ++i) wide += "/32767/ /w";
  parse_status_parts(wide.data(), wide.size(), parsed);
  status_part_edges(parsed, 32767, edges);
  EXPECT_EQ(edges[255], std::numeric_limits<int>::max());
  EXPECT_GT(edges[0], 0);
}

}  // namespace
}  // namespace wdx
