// The grid layout of a grid panel: columns from the header row, the data row as repeat group
// 1, splitters after the columns, the settings of text 6, the column tables' limit and the
// window fitted to the grid.
#include "runtime/model/grid_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/flag_bits.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

namespace fb = field_base;
namespace fa = field_attributes;
namespace rf = repeat_fixed;

using test::dispatch;
using test::FieldDef;

// Both constants are byte offsets from the start of the block, so a field offset is added to them
// directly: the fixed part starts at 32 and the options at 80.
constexpr std::size_t kBlockFixed = 2 + 30;       // put-panel block: the fixed part
constexpr std::size_t kBlockOptions = kBlockFixed + 48;

TEST(GridSettingsText, KeysAndValues) {
  struct Case {
    std::string text;
    std::int16_t row_gap, column_gap, rows;
    bool splitters, header_row;
  };
  // The expected rows are 9 wherever the text gives no usable rc, because 9 is the default handed
  // to read_grid_settings below. A number too large for the field ends at 32767 instead of
  // wrapping.
  const std::vector<Case> cases = {
      {"", 2, 2, 9, true, true},
      {"{dh=4,dw=3,rc=25}", 4, 3, 25, true, true},
      {"sz=n,hd=no}", 2, 2, 9, false, false},
      {"sz=y,hd=yes", 2, 2, 9, true, true},
      {"rc=2x5", 2, 2, 25, true, true},        // other characters of a number are skipped
      {"xx-dh=7}dw=1", 7, 1, 9, true, true},   // characters between keys are skipped
      {"rc=99999999", 2, 2, 32767, true, true},
      {"dh=,dw=}", 2, 2, 9, true, true},       // an empty value leaves the default
      {"dh", 2, 2, 9, true, true},
      {"rc=", 2, 2, 9, true, true},
  };
  for (const Case& c : cases) {
    const GridSettings s = read_grid_settings(c.text, 9);
    EXPECT_EQ(std::make_tuple(s.row_gap, s.column_gap, s.rows, s.splitters, s.header_row),
              std::make_tuple(c.row_gap, c.column_gap, c.rows, c.splitters, c.header_row))
        << c.text;
  }
}

// A field's place and size as the layout leaves them.
struct Placed {
  // With a cell of one pixel, row and column are in pixels while width and height are in tenths of
  // a pixel: a width of 800 covers 80 columns.
  std::int16_t row, column, width, height;
  bool operator==(const Placed&) const = default;
};
// GoogleTest finds this operator through the namespace of Placed and prints readable places when a
// comparison fails.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
  return out << "(" << p.row << "," << p.column << " " << p.width << "x" << p.height << ")";
}

class GridPanel : public test::FreshRuntime {
 protected:
  // A window of visible columns and rows and a grid panel of 600 by 400 pixels with text 6.
  void open(const std::string& settings, std::int16_t window_columns = 1000, std::int16_t window_rows = 500) {
    test::WindowSpec window;
    window.name = "GRID";
    window.columns = window_columns;
    window.rows = window_rows;
    std::vector<std::uint8_t> open = test::window_block(window);
    ASSERT_EQ(dispatch(0, open), 0);
    ASSERT_EQ(put_panel(settings), 0);
  }
  // Builds the block with the shared helper and then patches the bytes that PanelSpec is not used
  // for here: the cell size at 66 and 68 and the grid flag at 149. The result is returned
  // unchecked, so that a test can put the panel a second time with other settings or another cell.
  std::int16_t put_panel(const std::string& settings, std::int16_t cell_width = 1, std::int16_t cell_height = 1) {
    test::PanelSpec spec;
    spec.name = "GRID";
    spec.width = 600;
    spec.height = 400;
    spec.texts[6] = settings;
    std::vector<std::uint8_t> block = test::put_panel_block(spec);
    put_i16le(block.data() + kBlockFixed + 34, cell_width);
    put_i16le(block.data() + kBlockFixed + 36, cell_height);
    block[kBlockOptions + 69] = panel_options::kGridPanel;
    return dispatch(5, block);
  }
  // Puts one field and returns its number. A height of 0 leaves the height to the layout, and a
  // kind of 0 keeps the kind FieldDef starts with.
  std::int16_t field(std::int16_t row, std::int16_t column, std::int16_t width, std::int16_t height = 0,
                     char kind = 0) {
    FieldDef f;
    f.row = row;
    f.column = column;
    f.width = width;
    f.height = height;
    if (kind != 0) f.kind(kind);
    std::vector<std::uint8_t> block = test::field_put_block(f);
    EXPECT_EQ(dispatch(test::kPutField, block), 0);
    // When the number word of the block is still zero after the call, the highest number in the
    // panel is taken instead. That is the new field as long as new fields are numbered upwards.
    return test::base_word(block, 0) != 0 ? test::base_word(block, 0) : last_number();
  }
  static std::int16_t last_number() {
    std::int16_t last = 0;
    for_each_plain([&](const FieldPlace& p) { last = std::max(last, get<fb::Number>(p.own.s1)); });
    return last;
  }
  // Walks the field area record by record until a length of 0 and passes on the records that are
  // not occurrences of a repeat group. The callback must not insert or remove records, since the
  // walk goes on from an offset and length read before the call.
  template <typename F>
  static void for_each_plain(F f) {
    const CurrentPanel& panel = runtime_context().panel;
    for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
         offset += length) {
      const FieldPlace place = field_place_of(panel.fields + offset);
      if (!place.is_occurrence() && get<fb::Occurrence>(place.own.s1) < fb::kFirstOccurrence) f(place);
    }
  }
  // Row and column come from the field's own record, width and height from its definition. An
  // unknown number is reported as a failure and gives an all-zero place, so the test runs on.
  static Placed placed(std::int16_t number) {
    const std::uint32_t record = field_record_of(number);
    EXPECT_NE(record, 0u) << number;
    if (record == 0) return {};
    const FieldPlace p = field_place_of(record);
    return {get<fb::Row>(p.own.s1), get<fb::Column>(p.own.s1), get<fb::Width>(p.definition.s1),
            get<fb::Height>(p.definition.s1)};
  }
  // A splitter is recognised by its control kind and data type together, so a test that put such a
  // field itself would find it among the splitters too.
  static bool splitter(const FieldPlace& p) {
    return get<fa::ControlKind>(p.definition.s2) == field_kind::kPicture && get<fa::DataType>(p.definition.s2) == 6;
  }
  // Lists the splitters in record order. Protection and usage are checked on the way, so a test
  // that compares places here covers those attributes as well.
  static std::vector<Placed> splitters() {
    std::vector<Placed> found;
    for_each_plain([&](const FieldPlace& p) {
      if (!splitter(p)) return;
      EXPECT_EQ(get<fa::Protection>(p.definition.s2), 'y');
      EXPECT_EQ(get<fa::Usage>(p.definition.s2), 'w');
      found.push_back(placed(get<fb::Number>(p.own.s1)));
    });
    return found;
  }
  // Selecting comes first because the record offset is read from the runtime context, where the
  // selected group is kept. Without a group 1 the returned place has at equal to 0, which tests
  // check before they read its sections.
  static RecordPlace grid_group() {
    if (select_repeat_group(1) != 0) return {};
    return record_place(runtime_context().repeat_group.record);
  }
  // An empty list means either that group 1 does not exist or that it has no members.
  static std::vector<std::int16_t> members() {
    std::vector<std::int16_t> list;
    if (select_repeat_group(1) != 0) return list;
    for (std::uint32_t i = 0; i < repeat_group_member_count(); ++i) list.push_back(repeat_group_member(i));
    return list;
  }
  // The row of a member's occurrence (2 and up).
  static std::int16_t occurrence_row(std::int16_t master, std::int16_t occurrence) {
    // Stays -1 when no record has this master and occurrence. The walk is written out here because
    // for_each_plain leaves occurrences out.
    std::int16_t row = -1;
    const CurrentPanel& panel = runtime_context().panel;
    for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::fields, offset)) != 0;
         offset += length) {
      const FieldPlace p = field_place_of(panel.fields + offset);
      if (get<fb::Master>(p.own.s1) == master && get<fb::Occurrence>(p.own.s1) == occurrence) {
        row = get<fb::Row>(p.own.s1);
      }
    }
    return row;
  }
  static std::uint8_t* window_fixed_part() { return runtime_context().window.fixed; }
  static std::uint8_t* window_options_part() { return runtime_context().window.options; }
  static std::uint8_t panel_flags69() {
    const CurrentPanel& panel = runtime_context().panel;
    return panel_options::Flags69::get(panel.block + panel.options);
  }
};

TEST_F(GridPanel, SixFieldsWithAHeaderRowGiveThreeColumnsOfTheHeadersWidths) {
  open("");
  // Headers out of column order; the data fields have widths of their own and a push button.
  const std::int16_t h1 = field(0, 200, 600);
  const std::int16_t h2 = field(0, 0, 800);
  const std::int16_t h3 = field(0, 100, 400);
  const std::int16_t d1 = field(40, 5, 100);
  const std::int16_t d2 = field(40, 300, 100, 0, 'p');
  const std::int16_t d3 = field(40, 150, 100);
  ASSERT_EQ(layout_grid(), 0);

  // Columns in header column order: 80, 40, 60 pixels with 2-pixel gaps; the header is 16
  // high, the data row 24 (the push button) and 18 down.
  EXPECT_EQ(placed(h2), (Placed{0, 0, 800, 160}));
  // The second column starts after 80 pixels of header and a gap of 2, the third at 82 + 40 + 2 =
  // 124. The splitters fill the gaps: 80, 122 and 184, each 2 pixels wide.
  EXPECT_EQ(placed(h3), (Placed{0, 82, 400, 160}));
  EXPECT_EQ(placed(h1), (Placed{0, 124, 600, 160}));
  EXPECT_EQ(placed(d1), (Placed{18, 0, 800, 240}));
  EXPECT_EQ(placed(d3), (Placed{18, 82, 400, 240}));
  EXPECT_EQ(placed(d2), (Placed{18, 124, 600, 240}));
  EXPECT_EQ(splitters(), (std::vector<Placed>{{0, 80, 20, 160}, {0, 122, 20, 160}, {0, 184, 20, 160}}));

  const RecordPlace group = grid_group();
  ASSERT_NE(group.at, 0u);
  EXPECT_EQ(members(), (std::vector<std::int16_t>{d1, d3, d2}));
  EXPECT_EQ(get<rf::Row>(group.s1), 18);
  // Text 6 is empty here, so this is the row count a first layout uses by default.
  EXPECT_EQ(get<rf::Rows>(group.s1), 100);
  // The sum is 80 + 40 + 60 for the columns, one gap of 2 after each of the three, and a further
  // 50, which gives 236 pixels or 2360 tenths.
  EXPECT_EQ(get<rf::Width>(group.s1), (180 + 50 + 3 * 2) * 10);
  // The group takes the panel's height of 400 from its own first row down, so 382 pixels are left
  // under the header.
  EXPECT_EQ(get<rf::Height>(group.s1), (400 - 18) * 10);
  EXPECT_EQ(get<rf::HorizontalStep>(group.s1), -2);
  EXPECT_EQ(occurrence_row(d1, 2), 18 + 24 + 2);
}

TEST_F(GridPanel, RowCountAndRowGapComeFromText6) {
  open("{rc=25,dh=4,sz=n}");
  field(0, 0, 300);
  const std::int16_t data = field(30, 0, 300);
  ASSERT_EQ(layout_grid(), 0);
  const RecordPlace group = grid_group();
  ASSERT_NE(group.at, 0u);
  EXPECT_EQ(get<rf::Rows>(group.s1), 25);
  EXPECT_EQ(placed(data).row, 16 + 4);
  EXPECT_EQ(occurrence_row(data, 2), 20 + 16 + 4);
  // Occurrence n stands at 20 + (n - 1) * 20, as a row is 16 high with a gap of 4; the tenth is
  // therefore at 200.
  EXPECT_EQ(occurrence_row(data, 10), 20 + 9 * 20);
  EXPECT_TRUE(splitters().empty());
}

TEST_F(GridPanel, WithoutAHeaderRowEveryFieldIsADataColumnAtRowZero) {
  open("hd=n,dw=5");
  const std::int16_t a = field(10, 50, 200, 200);
  const std::int16_t b = field(10, 0, 300);
  ASSERT_EQ(layout_grid(), 0);
  // Field b was put without a height and takes the 200 of its neighbour, because the data row has
  // one common height. Its 30 pixels and the gap of 5 put field a at 35.
  EXPECT_EQ(placed(b), (Placed{0, 0, 300, 200}));
  EXPECT_EQ(placed(a), (Placed{0, 35, 200, 200}));
  EXPECT_EQ(members(), (std::vector<std::int16_t>{b, a}));
  EXPECT_EQ(get<rf::Row>(grid_group().s1), 0);
  EXPECT_EQ(splitters(), (std::vector<Placed>{{0, 30, 50, 200}, {0, 55, 50, 200}}));
}

TEST_F(GridPanel, ALayoutAfterPutPanelReplacesSplittersAndKeepsTheOldRowCount) {
  open("rc=7");
  field(0, 0, 300);
  field(0, 40, 300);
  field(30, 0, 300);
  field(30, 40, 300);
  ASSERT_EQ(layout_grid(), 0);
  ASSERT_EQ(splitters().size(), 2u);
  // put-panel with the cell unchanged lays the grid out again; text 6 no longer names rc.
  ASSERT_EQ(put_panel(""), 0);
  EXPECT_EQ(splitters().size(), 2u);
  // A first layout without rc would give 100 rows, so 7 shows that the count was taken over from
  // the group that already existed.
  EXPECT_EQ(get<rf::Rows>(grid_group().s1), 7);
  EXPECT_EQ(members().size(), 2u);
}

TEST_F(GridPanel, APanelWhoseCellIsNotOnePixelIsNotLaidOutAndLosesTheGridFlag) {
  open("");
  const std::int16_t a = field(5, 7, 300);
  const std::int16_t b = field(50, 9, 300);
  ASSERT_EQ(put_panel("", 8, 16), 0);
  const CurrentPanel& panel = runtime_context().panel;
  // Sets the flag by hand, so that the cleared flag checked below is the work of this layout_grid
  // call, whatever put-panel left behind.
  panel_options::Flags69::put(panel.block + panel.options, panel_options::kGridPanel);
  ASSERT_EQ(layout_grid(), 0);
  EXPECT_EQ(panel_flags69() & panel_options::kGridPanel, 0);
  // The height is still 0, which shows that the field was not given a row height either. The call
  // itself succeeds: refusing the layout is not an error.
  EXPECT_EQ(placed(a), (Placed{5, 7, 300, 0}));
  EXPECT_EQ(placed(b), (Placed{50, 9, 300, 0}));
  EXPECT_EQ(grid_group().at, 0u);
  EXPECT_TRUE(splitters().empty());
}

// The column tables take 100 fields each; the rest stay where they are.
TEST_F(GridPanel, FieldsBeyondAHundredColumnsAreLeftAlone) {
  for (const bool header : {false, true}) {
    SCOPED_TRACE(header ? "header row" : "no header row");
    // Runs the fixture's teardown and setup by hand to give each pass a fresh runtime. The pairs
    // stay balanced, because GoogleTest calls SetUp before the body and TearDown after it.
    TearDown();
    SetUp();
    open(header ? "rc=2,sz=n" : "rc=2,hd=n,sz=n");
    const int per_row = 105;
    std::vector<std::int16_t> headers, data;
    for (int i = 0; i < per_row; ++i) {
      if (header) headers.push_back(field(0, static_cast<std::int16_t>(10 * i), 50));
    }
    for (int i = 0; i < per_row; ++i) data.push_back(field(100, static_cast<std::int16_t>(10 * i), 50));
    ASSERT_EQ(layout_grid(), 0);
    EXPECT_EQ(members().size(), kGridColumnLimit);
    for (std::size_t i = 0; i < data.size(); ++i) {
      const Placed p = placed(data[i]);
      if (i < kGridColumnLimit) {
        // Columns are 5 pixels wide with a gap of 2, so they lie 7 apart instead of the 10 they
        // were put with.
        EXPECT_EQ(p.column, static_cast<std::int16_t>(7 * i)) << i;
      } else {
        EXPECT_EQ(p, (Placed{100, static_cast<std::int16_t>(10 * i), 50, 0})) << i;
      }
    }
    // In the pass without a header row the list is empty and this loop does not run.
    for (std::size_t i = kGridColumnLimit; i < headers.size(); ++i) {
      EXPECT_EQ(placed(headers[i]), (Placed{0, static_cast<std::int16_t>(10 * i), 50, 0})) << i;
    }
  }
}

TEST_F(GridPanel, AGridWiderThanItsWindowScrollsTheRepeatGroup) {
  open("rc=40", 100, 200);
  field(0, 0, 800);
  field(0, 90, 800);
  field(30, 0, 800);
  field(30, 90, 800);
  ASSERT_EQ(layout_grid(), 0);
  // The total of 214 exceeds the 100 columns of the window, and 40 rows of 16 pixels alone exceed
  // its 200 rows, so the grid is too large both ways.
  const std::int32_t total = 80 + 80 + 50 + 2 * 2;
  EXPECT_EQ(window_fixed::PanelColumns::get(window_fixed_part()), total);
  EXPECT_NE(panel_flags69() & panel_options::kVerticalScrollRepeat, 0);
  EXPECT_EQ(window_options::ScrollMode::get(window_options_part()), window_options::kScrollRepeat);
  EXPECT_NE(window_options::Flags36::get(window_options_part()) & 0x08, 0);
  const RecordPlace group = grid_group();
  EXPECT_GT(get<rf::Rows>(group.s1), get<rf::VisibleRows>(group.s1));
  // One more than the 200 rows the window was opened with; a grid that fits leaves 0 here, as the
  // next test shows.
  EXPECT_EQ(window_fixed::PanelRows::get(window_fixed_part()), 201);
}

TEST_F(GridPanel, AGridThatFitsItsWindowDoesNotScroll) {
  open("rc=3", 1000, 500);
  field(0, 0, 800);
  field(30, 0, 800);
  ASSERT_EQ(layout_grid(), 0);
  // One column of 80, the further 50 and one gap make 132, well inside 1000 columns.
  EXPECT_EQ(window_fixed::PanelColumns::get(window_fixed_part()), 80 + 50 + 2);
  EXPECT_EQ(window_fixed::PanelRows::get(window_fixed_part()), 0);
  EXPECT_EQ(panel_flags69() & panel_options::kVerticalScrollRepeat, 0);
}

TEST_F(GridPanel, TextOffsetsSumTheTextsBeforeThem) {
  open("rc=3");
  EXPECT_EQ(panel_text_offset(0), 0u);
  // The offset of text 2 is the length of texts 0 and 1, which PanelSpec fills in by itself: 11 +
  // 5 = 16.
  EXPECT_EQ(panel_text_offset(2), std::string("Description").size() + std::string("Title").size());
  FieldDef f;
  f.texts = {"mask", "cap", "", "class", "", "", "msg", "user", "help"};
  std::vector<std::uint8_t> block = test::field_put_block(f);
  ASSERT_EQ(dispatch(test::kPutField, block), 0);
  // field_text_offset takes no field number, so the field has to be selected first.
  ASSERT_EQ(select_field(last_number()), 0);
  // Empty texts add nothing: 4 + 3 + 5 + 3 + 4 = 19 bytes stand before text 8.
  EXPECT_EQ(field_text_offset(8), std::string("maskcapclassmsguser").size());
  EXPECT_EQ(field_text_offset(1), 4u);
}

}  // namespace
}  // namespace wdx
