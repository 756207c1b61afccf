// Fitting fonts into their cells, free of any window: the size arithmetic as tables, and the
// fitting run against a scripted device whose faces measure by rules the cases name, so each
// case knows which face and size must come out.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "runtime/common/installed.h"
#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/model/font_cache_state.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/font_item.h"
#include "runtime/model/font_record.h"
#include "runtime/model/font_sizing.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/window/cell_font_fitting.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/gdi_objects.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

namespace ff = font_fixed;
namespace fs = font_style;

// --- The arithmetic -------------------------------------------------------------------------

TEST(FontSizing, DesignScalingOfCellsAndOfTheXWidth) {
  // The values run screen width, design width, screen height, design height, so twice is 1600 /
  // 800 across and 1200 / 600 down. An all-zero screen means no scaling.
  const FontDesignScreen off{};
  const FontDesignScreen twice{1600, 800, 1200, 600};
  const FontDesignScreen half{400, 800, 300, 600};
  const FontDesignScreen wide{1000, 800, 600, 600};  // 1.25 across
  // Scaled sizes truncate: 9 at half size is 4. With precision 10 the scale 1.25 is first cut to
  // 12 / 10, so a width of 20 becomes 24 and not 25. The x width gives up a pixel for each whole
  // multiple beyond the first: 2 x 8 - 1 = 15 and 3 x 5 - 2 = 13. The "three times" row also shows
  // that the two axes scale independently.
  struct Case {
    const char* what;
    FontDesignScreen design;
    std::int32_t value, precision;
    std::int32_t x, y, width, x_width;
  } cases[] = {
      {"off", off, 8, 0, 8, 8, 8, 8},
      {"twice", twice, 8, 0, 16, 16, 16, 15},
      {"twice, precision 100", twice, 8, 100, 16, 16, 16, 15},
      {"half", half, 9, 0, 4, 4, 4, 4},
      {"1.25 with precision 10 truncates the scale first", wide, 20, 10, 25, 20, 24, 25},
      {"three times", {2400, 800, 600, 600}, 5, 0, 15, 5, 15, 13},
      {"design height 0 is off", {1600, 800, 1200, 0}, 8, 0, 8, 8, 8, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(design_font_x(c.design, c.value), c.x) << c.what;
    EXPECT_EQ(design_font_y(c.design, c.value), c.y) << c.what;
    EXPECT_EQ(design_font_width(c.design, c.value, c.precision), c.width) << c.what;
    EXPECT_EQ(design_x_width(c.design, c.value), c.x_width) << c.what;
  }
}

TEST(FontSizing, ExtraSpacingWords) {
  // The word counts thousandths of a pixel per letter. For target 34 and extent 28 the 6 spare
  // pixels give 6 / 4 = 1 whole pixel, hence 1000, and a rest of 2. The fractional form adds
  // letters x 10 / rest = 20, which is not the true fraction of 500. Zero letters give 0 instead
  // of a division by zero, and the cap of 32000 keeps the result within 16 bits.
  struct Case {
    const char* what;
    std::int32_t target, extent, letters;
    bool fractional;
    std::int16_t word;
  } cases[] = {
      {"fits exactly", 32, 32, 4, false, 0},
      {"wider than the target", 30, 34, 4, false, 0},
      {"one pixel a letter", 32, 28, 4, false, 1000},
      {"remainder dropped", 34, 28, 4, false, 1000},
      {"remainder as letters x 10 / rest", 34, 28, 4, true, 1000 + 40 / 2},
      {"no letters", 32, 0, 0, true, 0},
      {"more than the word holds", 8000, 0, 4, false, 32000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sample_extra_spacing(c.target, c.extent, c.letters, c.fractional), c.word) << c.what;
  }
  EXPECT_EQ(cell_extra_spacing(8, 5), 3000);
  EXPECT_EQ(cell_extra_spacing(8, 8), 0);
  EXPECT_EQ(cell_extra_spacing(30000, 0), 32000);
}

TEST(FontSizing, PrinterSampleTargetsAndTheirZeroDivisors) {
  // The plain target converts 80 pixels at 96 to the inch into 80 x 600 / 96 = 500 printer pixels.
  // The other plain rows start from that 500: 5 percent off is 475, and 50 hundredths of a pixel
  // on a width of 8 add 500 x 0.5 / 8 = 31.
  PrinterSampleTarget plain;
  plain.sample_width = 80;
  plain.logpixels_x = 600;
  // Letter samples are first measured at the sample's own resolution: 170 x 300 / 96 = 531. That
  // is rounded down to a whole number of pixels per letter, 31 x 17 = 527, and only then brought
  // to the printer as 527 x 600 / 300 = 1054. With 0 letters the rounding is left out, as it would
  // divide by zero.
  PrinterSampleTarget letters = plain;
  letters.sample_letters = true;
  letters.fixed_pitch = true;
  letters.letters = 17;
  letters.sample_width = 170;
  struct Case {
    const char* what;
    PrinterSampleTarget sample;
    std::int32_t target;
  } cases[] = {
      {"screen pixels to printer pixels", plain, 500},
      {"reduced by 5 percent", [&] { auto s = plain; s.reduction = 5; return s; }(), 475},
      {"widened by 50 hundredths of 8", [&] { auto s = plain; s.width_adjust = 50; s.screen_width = 8; return s; }(),
       531},
      {"a width of 0 has nothing to widen", [&] { auto s = plain; s.width_adjust = 50; return s; }(), 500},
      {"fixed letters by the sample dpi", letters, 531 / 17 * 17 * 600 / 300},
      {"dpi 0 counts as 300", [&] { auto s = letters; s.dpi = 0; return s; }(), 531 / 17 * 17 * 600 / 300},
      {"no letters skip the rounding", [&] { auto s = letters; s.letters = 0; return s; }(), 531 * 600 / 300},
  };
  for (const Case& c : cases) EXPECT_EQ(printer_sample_target(c.sample), c.target) << c.what;
  EXPECT_EQ(sample_dpi(nullptr), 300);
  EXPECT_EQ(sample_dpi("0"), 300);
  EXPECT_EQ(sample_dpi("600"), 600);
}

// --- The fitting against a scripted device -----------------------------------------------------

// Faces measure by rule from the size they were asked for (h the height asked, w the width,
// half the height when 0): "Exact" as asked, fixed; "Tall" 3 pixels higher; "Wide" and
// "WideFixed" 10 pixels wider; "Narrow" 2 pixels narrower, fixed; "Courier New" as asked,
// fixed; "Arial" and any other face as asked, proportional; "Missing" is a face the system
// does not have (it gives an "Arial").
FontTextMetrics scripted_metrics(const FontRequest& request) {
  const std::string face = request.face;
  FontTextMetrics metrics;
  // A negative height is a valid way to ask GDI for a size, so the sign is dropped before anything
  // is derived from it.
  metrics.height = request.height < 0 ? -request.height : request.height;
  metrics.average_width = request.width > 0 ? request.width : metrics.height / 2;
  bool fixed = face == "Exact" || face == "Courier New" || face == "Narrow" || face == "WideFixed";
  if (face == "Tall") metrics.height += 3;
  if (face == "Wide" || face == "WideFixed") metrics.average_width += 10;
  // The floor of 1 keeps a very small request from measuring zero or less.
  if (face == "Narrow") metrics.average_width = std::max(1, metrics.average_width - 2);
  // Proportional faces get a maximum width of twice the average, so they differ from fixed ones in
  // the widths as well as in the pitch bit.
  metrics.maximum_width = fixed ? metrics.average_width : metrics.average_width * 2;
  // The bit has the inverse sense known from GDI text metrics: set means variable pitch, so a
  // fixed face reports 0.
  metrics.pitch_and_family = fixed ? 0 : kVariablePitchBit;
  return metrics;
}

// Stands in for a device context. It keeps only the selected handle and looks up the request
// behind it at each measurement, so the metrics follow from the font the fitting really created
// and not from a size noted on the side.
class ScriptedDevice final : public FontDevice {
 public:
  void select_font(GdiHandle font) override { selected_ = font; }
  void deselect_font() override { selected_ = 0; }
  FontTextMetrics text_metrics() override { return scripted_metrics(request()); }
  // Each letter counts as the average width, so a sample's extent is its length times that width
  // and the expected spacings can be worked out by hand.
  std::int32_t text_extent(const char*, int length) override { return length * text_metrics().average_width; }
  std::int32_t wrapped_text_height(const char*, int, std::int32_t) override { return 0; }  // fitting never wraps
  bool selected_face_is(const char* face) override { return std::strcmp(face, "Missing") != 0; }

 private:
  FontRequest request() const {
    FontRequest made;
    describe_gdi_font(selected_, made);
    return made;
  }
  GdiHandle selected_ = 0;
};

// The window layer's fitting on the scripted device; the design screen is the window layer's.
class ScriptedFitting final : public FontFitting {
 public:
  FontDesignScreen font_design_screen() override { return installed_fitting_.font_design_screen(); }
  int exchange_design_width(std::int32_t* width) override { return installed_fitting_.exchange_design_width(width); }
  int fit_font_to_cell(int mode, const char* face, std::int16_t* x_width) override {
    // A new device for each fitting starts with nothing selected, so no selection carries over
    // from an earlier font.
    ScriptedDevice device;
    return fit_font_on_device(device, mode, face, x_width);
  }

 private:
  WindowFontFitting installed_fitting_;
};

// The cases fill this by position, as id, width, height, pitch, face and character set, so a
// member added or moved here shifts the meaning of every row.
struct RecordSpec {
  std::int16_t id = 1;
  std::int16_t width = 8, height = 16;
  char pitch = 0;
  std::string face;
  std::uint8_t character_set = 0;
};

std::array<std::uint8_t, kControlRecordSize> font_record(const RecordSpec& spec) {
  std::array<std::uint8_t, kControlRecordSize> record{};
  // The layout has to come first, because font_record_parts later finds the place of the face from
  // the record alone.
  lay_out_font_record(record.data(), record.size(), font_item::kFixedLength, font_item::kStyleLength, 14);
  set_font_record_word(record.data(), ff::Id::offset, spec.id);
  set_font_record_word(record.data(), ff::Width::offset, spec.width);
  set_font_record_word(record.data(), ff::Height::offset, spec.height);
  set_font_record_style(record.data(), fs::Pitch::offset, static_cast<std::uint8_t>(spec.pitch));
  set_font_record_style(record.data(), fs::CharacterSet::offset, spec.character_set);
  // Only the face's characters are copied, without a terminator, into an array that began zeroed.
  std::memcpy(record.data() + font_record_parts(record.data()).face, spec.face.data(), spec.face.size());
  return record;
}

// Swaps the installed fitting for the scripted one for the length of a test. The installed pointer
// refers to a member of the fixture, so TearDown must put the saved one back before the fixture
// goes away.
class CellFontFittingTest : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    saved_ = installed<FontFitting>();
    install<FontFitting>(fitting_);
    configure("");
  }
  void TearDown() override {
    // The fonts go first, while the fitting they were made with is still installed. The resets
    // after it undo the design scaling and the options a test may have set, which would otherwise
    // change the sizes in the next test.
    release_all_fonts();
    window_layer_state().cell_metrics = CellMetricsState{};
    config_state().options = OptionCacheState{};
    installed<FontFitting>() = saved_;
    configure("");
    test::FreshRuntime::TearDown();
  }
  // The options in memory, as set-configuration hands them over.
  static void configure(const std::string& options) {
    // Options are separated by semicolons and each becomes a prefixed line of its own, so
    // "FON=0000001;STR=abcd" gives two lines. An empty string gives an empty text, which is how
    // tests go back to the defaults.
    std::string text;
    std::size_t start = 0;
    while (start < options.size()) {
      const std::size_t end = options.find(';', start);
      text += std::string(runtime_prefix()) + options.substr(start, end - start) + "\n";
      start = end == std::string::npos ? options.size() : end + 1;
    }
    set_configuration_text(text.c_str(), text.size());
  }
  // Reads back what was asked of the system for the current font, not what the scripted face
  // measures: a "Tall" font made at 13 reports 13 here although it measures 16.
  FontRequest made() const {
    FontRequest request;
    EXPECT_TRUE(describe_gdi_font(current_font().handle, request));
    return request;
  }
  ScriptedFitting fitting_;
  FontFitting* saved_ = nullptr;
};

// "Tall" measures 16 + 3 = 19 at first and fits at 13 + 3 = 16. "Wide" is still 1 + 10 = 11 at the
// least width, above the cell's 8, so it is given up for a fallback, or kept at width 1 when the
// record has a character set. In the switch 0 row the width stays 0, which measures as half of 16
// and so just fits.
TEST_F(CellFontFittingTest, EachFaceEndsAtTheFaceAndSizeItsRulesGive) {
  struct Case {
    const char* what;
    RecordSpec record;
    const char* face;
    std::int32_t height, width;  // as asked of the system
    std::string options = "";
    bool fits = true;  // false: the fitting stopped at the least width
  } cases[] = {
      {"a face that fits is kept as made", {1, 8, 16, 0, "Exact"}, "Exact", 16, 8},
      {"a face too tall is made lower until it fits", {1, 8, 16, 0, "Tall"}, "Tall", 13, 8},
      {"a face too wide at every size gives way to the proportional fallback", {1, 8, 16, 0, "Wide"}, "Arial", 16, 8},
      {"a fixed face too wide gives way to the fixed fallback", {1, 8, 16, 'f', "WideFixed"}, "Courier New", 16, 8},
      {"a face the system lacks gives way at once", {1, 8, 16, 0, "Missing"}, "Arial", 16, 8},
      {"a record of width 0 is made once and not fitted", {1, 0, 16, 0, "Tall"}, "Tall", 16, 0},
      {"?FON switch 0 fits by height in the fallback faces", {1, 8, 16, 0, "Tall"}, "Arial", 16, 0, "FON=1"},
      {"a record with a character set keeps its own face", {1, 8, 16, 0, "Wide", 2}, "Wide", 16, 1, "", false},
  };
  for (const Case& c : cases) {
    configure(c.options);
    // Taken anew in each pass, so that the check below counts only the fonts of this case.
    const std::size_t before = live_gdi_font_count();
    auto record = font_record(c.record);
    ASSERT_EQ(create_font_from_record(record.data()), 0) << c.what;
    const FontRequest request = made();
    EXPECT_STREQ(request.face, c.face) << c.what;
    EXPECT_EQ(request.height, c.height) << c.what;
    EXPECT_EQ(request.width, c.width) << c.what;
    EXPECT_EQ(record_font_handle(record.data()), current_font().handle) << c.what;
    // Every font tried on the way was deleted: only the one kept lives.
    EXPECT_EQ(live_gdi_font_count(), before + 1) << c.what;
    // A record of width 0 sets no cell width to hold the font to, and the row with fits false ends
    // wider than its cell, so both are left out of the size check.
    if (c.record.width != 0 && c.fits) {
      const FontTextMetrics fitted = scripted_metrics(request);
      EXPECT_LE(fitted.height, c.record.height) << c.what;
      EXPECT_LE(fitted.average_width, c.record.width) << c.what;
    }
    release_font(record.data());
  }
}

// The switches in the option are digits counted from 0, so "0000001" turns on switch 6. Both rows
// expect the same word because the spare pixels grow with the letters: 32 - 28 = 4 over four
// letters and 136 - 119 = 17 over seventeen are each one pixel a letter, hence 1000.
TEST_F(CellFontFittingTest, TheSampleOfStyleLettersIsFittedAndSpreadOverTheCell) {
  struct Case {
    const char* what;
    std::string options;
    std::int32_t letters;
  } cases[] = {
      {"four letters", "FON=0000001;STR=abcd", 4},
      {"without ?STR the default letters", "FON=0000001", 17},
  };
  for (const Case& c : cases) {
    configure(c.options);
    const char* letters = nullptr;
    EXPECT_EQ(style_letters(&letters), c.letters) << c.what;
    // "Narrow" is two pixels narrower than asked: 9 - 2 = 7 a letter against the cell's 8.
    auto record = font_record({3, 8, 16, 'f', "Narrow"});
    ASSERT_EQ(create_font_from_record(record.data()), 0) << c.what;
    EXPECT_STREQ(made().face, "Narrow") << c.what;
    EXPECT_EQ(made().width, 9) << c.what;
    EXPECT_EQ(font_record_word(record.data(), ff::ExtraSpacing::offset), 1000) << c.what;
    release_font(record.data());
  }
  // A sample narrower than its cell by a letter's pixel or more is made lower, down to twice
  // the cell's width: "Narrow" at 4 is 2 a letter, 8 of the 16 the four letters may take.
  configure("FON=0000001;STR=abcd");
  auto low = font_record({3, 4, 16, 'f', "Narrow"});
  ASSERT_EQ(create_font_from_record(low.data()), 0);
  EXPECT_EQ(made().height, 8);
  EXPECT_EQ(made().width, 4);
  // The sample leaves 16 - 8 = 8 pixels for four letters, which is 2 a letter.
  EXPECT_EQ(font_record_word(low.data(), ff::ExtraSpacing::offset), 2000);
  release_font(low.data());

  const char* letters = nullptr;
  // Clearing the options must also drop the "abcd" set above, so the default letters come back.
  configure("");
  style_letters(&letters);
  EXPECT_STREQ(letters, "abcdeghknopqsuxyz");
}

// Sets a scale of 2 on both axes in the shared window layer state, where the scripted fitting
// finds it through the real one. TearDown clears it.
void scale_twice_by_design() {
  DesignScreen& design = window_layer_state().cell_metrics.design;
  design.design_width = 800;
  design.design_height = 600;
  design.screen_width = 1600;
  design.screen_height = 1200;
}

TEST_F(CellFontFittingTest, DesignScalingMakesTheFontAtTheScreenSizeAndKeepsTheDesignSizeInTheRecord) {
  scale_twice_by_design();
  auto record = font_record({1, 8, 16, 0, "Exact"});
  ASSERT_EQ(create_font_from_record(record.data()), 0);
  EXPECT_EQ(made().height, 32);
  EXPECT_EQ(made().width, 16);
  // The record keeps 8 x 16 although the font is 16 x 32. With the scaled size stored there,
  // making the font again from the same record would scale it a second time.
  EXPECT_EQ(font_record_word(record.data(), ff::Width::offset), 8);
  EXPECT_EQ(font_record_word(record.data(), ff::Height::offset), 16);

  // The control fonts and the password font take the scaled cells too.
  ASSERT_EQ(select_password_font(), 0);
  // Twice the 13 x 5 that the password font has without scaling.
  EXPECT_EQ(made().height, 26);
  EXPECT_EQ(made().width, 10);
  EXPECT_STREQ(made().face, "Tahoma");
  release_font(record.data());
}

TEST_F(CellFontFittingTest, WithSwitch5TheXOfTheScaledFontIsNoWiderThanTheUnscaledXScaled) {
  // "x" is 8 wide in the unscaled 8 x 16, which allows 2 x 8 - 1 = 15 at twice the size.
  scale_twice_by_design();
  configure("FON=000001");
  const std::size_t before = live_gdi_font_count();
  auto record = font_record({1, 8, 16, 0, "Exact"});
  ASSERT_EQ(create_font_from_record(record.data()), 0);
  EXPECT_STREQ(made().face, "Exact");
  EXPECT_EQ(made().height, 32);
  // At the plain scaled width of 16 the x would be 16 wide, one above the limit, so the width is
  // lowered by one.
  EXPECT_EQ(made().width, 15);
  EXPECT_EQ(font_record_word(record.data(), ff::Width::offset), 8);
  // Finding the limit takes a font at the unscaled size, which must not outlive the fitting.
  // Scaling must also be on again afterwards, or later fonts would come out at the design size.
  EXPECT_EQ(live_gdi_font_count(), before + 1);
  EXPECT_TRUE(design_scaling_on());
  release_font(record.data());
}

TEST_F(CellFontFittingTest, TheCellWidthOptionSpreadsANarrowXOverTheCell) {
  configure("OCW=10");
  // Empties the cached value after the new text is in place, so that one read earlier cannot
  // answer for it.
  config_state().options.ocw.reset();
  auto record = font_record({1, 8, 16, 'f', "Narrow"});
  ASSERT_EQ(create_font_from_record(record.data()), 0);
  // Two whole pixels a letter, which is what "Narrow" falls short of the width asked.
  EXPECT_EQ(font_record_word(record.data(), ff::ExtraSpacing::offset), 2000);
  release_font(record.data());
}

TEST_F(CellFontFittingTest, ThePasswordFontIsMadeOnceAndReleasedWithTheCreatedFonts) {
  const std::size_t before = live_gdi_font_count();
  ASSERT_EQ(select_password_font(), 0);
  const GdiHandle first = current_font().handle;
  EXPECT_STREQ(made().face, "Tahoma");
  EXPECT_EQ(made().height, 13);
  EXPECT_EQ(made().width, 5);
  // Moves the selection away, so the next call has to bring the kept font back by itself. The same
  // handle and an unchanged count show that it made no second one.
  apply_font(0);
  ASSERT_EQ(select_password_font(), 0);
  EXPECT_EQ(current_font().handle, first);
  EXPECT_EQ(live_gdi_font_count(), before + 1);
  release_all_fonts();
  EXPECT_EQ(live_gdi_font_count(), before);
  FontRequest gone;
  // The handle must be dead and also forgotten by the password font, or the next selection would
  // pick a deleted font. The last check asks only for a handle other than 0, because the system
  // may give an old value out again.
  EXPECT_FALSE(describe_gdi_font(first, gone));
  ASSERT_EQ(select_password_font(), 0);
  EXPECT_NE(current_font().handle, 0u);
}

}  // namespace
}  // namespace wdx
