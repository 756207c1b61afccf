// How a picture field's value names its pictures, and the shared palette's colours.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/window/picture_names.h"
#include "runtime/window/picture_palette.h"

namespace wdx {
namespace {

// Checks pure helpers that take a value with its length and need no window: the kind of picture a
// name asks for, where the name ends, the frame written after it, which of several packed names is
// shown, and the layout of the shared palette. Two parameterized suites feed rows of a case struct
// through one assertion, so a new case is only a new row. The other tests call the helpers
// directly with boundary values and share no state.
struct SourceCase {
  const char* name;
  PictureSource source;
};

class PictureSources : public testing::TestWithParam<SourceCase> {};

TEST_P(PictureSources, ComeFromTheLastThreeLetters) {
  const SourceCase& c = GetParam();
  // The length goes in separately, so names shorter than three letters, "AB" and "", must give
  // none. Letter case and a dot do not matter: "LOGOBMP" is still a bitmap file.
  EXPECT_EQ(picture_kind_of_name(c.name, std::strlen(c.name)), c.source) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Names, PictureSources,
                         testing::Values(SourceCase{"LOGO.BMP", PictureSource::bitmap_file},
                                         SourceCase{"logo.bmp", PictureSource::bitmap_file},
                                         SourceCase{"LOGOBMP", PictureSource::bitmap_file},
                                         SourceCase{"MAIN.prn", PictureSource::window_image},
                                         SourceCase{"photo.jpg", PictureSource::image_library},
                                         SourceCase{"AB", PictureSource::none},
                                         SourceCase{"", PictureSource::none}));

TEST(PictureNames, TheNameLengthWordDefaultsAndIsCapped) {
  EXPECT_EQ(picture_name_length_of(0), 12u);
  // Zero and negative words both fall back to 12, while 300 is cut to 256.
  EXPECT_EQ(picture_name_length_of(-3), 12u);
  EXPECT_EQ(picture_name_length_of(40), 40u);
  EXPECT_EQ(picture_name_length_of(300), 256u);
}

TEST(PictureNames, AButtonNameEndsBeforeItsStripFrame) {
  const std::string value = "BUTTONS.BMP 3/040   ";
  // The blank counts as part of the name: "BUTTONS.BMP" is 11 characters, so the length is 12 and
  // the frame text starts at offset 12.
  EXPECT_EQ(picture_name_length(value.data(), value.size(), 3), 12u);
  EXPECT_EQ(picture_name_length(value.data(), value.size(), 0), value.size());
  // Kinds 0 and 5 do not split the value, so all 20 characters count, trailing blanks included.
  EXPECT_EQ(picture_name_length(value.data(), value.size(), 5), value.size());
  const std::string no_frame = "BUTTONS.BMP";
  EXPECT_EQ(picture_name_length(no_frame.data(), no_frame.size(), 2), no_frame.size());
  const std::string no_blank = "A/B";
  // A slash alone does not mark a frame; without a blank before it the whole value stays the name.
  EXPECT_EQ(picture_name_length(no_blank.data(), no_blank.size(), 2), no_blank.size());
}

TEST(PictureNames, StripFramesReadNumberAndWidth) {
  const StripFrame third = strip_frame_of("3/040", 5);
  EXPECT_EQ(third.number, 3);
  EXPECT_EQ(third.width, 40);
  EXPECT_EQ(strip_frame_of("", 0).number, 1);
  // Frame numbers start at 1, so an empty text and an explicit 0 both give 1.
  EXPECT_EQ(strip_frame_of("0/010", 5).number, 1);
  EXPECT_EQ(strip_frame_of("  2", 3).width, 0);
  // The number is too large for 32 bits, yet the width after the slash must still be read.
  EXPECT_EQ(strip_frame_of("99999999999/999", 15).width, 999);
}

struct AlternateCase {
  const char* what;
  std::string value;
  bool alternates, pressed, greyed;
  std::size_t offset;
};

class AlternateNames : public testing::TestWithParam<AlternateCase> {};

TEST_P(AlternateNames, ChooseTheShownName) {
  const AlternateCase& c = GetParam();
  // Each name takes 4 characters, so the normal, pressed and greyed names start at 0, 4 and 8. A
  // chosen name that is blank or lies past the end of the value falls back to offset 0.
  EXPECT_EQ(alternate_name_offset(c.value.data(), c.value.size(), 4, c.alternates, c.pressed, c.greyed), c.offset)
      << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, AlternateNames,
                         testing::Values(AlternateCase{"plain", "AAAABBBBCCCC", true, false, false, 0},
                                         AlternateCase{"pressed", "AAAABBBBCCCC", true, true, false, 4},
                                         AlternateCase{"greyed", "AAAABBBBCCCC", true, false, true, 8},
                                         AlternateCase{"alternates off", "AAAABBBBCCCC", false, true, true, 0},
                                         AlternateCase{"blank pressed name", "AAAA    CCCC", true, true, false, 0},
                                         AlternateCase{"value too short for greyed", "AAAABBBB", true, false, true, 0}));

TEST(PicturePalette, TheCubeFollowsTheSystemColours) {
  std::array<PaletteColour, kSystemPaletteEntries> system{};
  system[0] = {1, 2, 3};
  const auto colours = shared_palette_colours(system);
  EXPECT_EQ(colours[0], (PaletteColour{1, 2, 3}));
  EXPECT_EQ(colours[40], (PaletteColour{0, 0, 0}));
  // The cube starts at entry 40 with six levels per channel in steps of 51. Red changes fastest,
  // green every 6 entries (46) and blue every 36 (76), so the last of the 216 colours, white,
  // lands on 40 + 215 = 255.
  EXPECT_EQ(colours[41], (PaletteColour{51, 0, 0}));
  EXPECT_EQ(colours[46], (PaletteColour{0, 51, 0}));
  EXPECT_EQ(colours[76], (PaletteColour{0, 0, 51}));
  EXPECT_EQ(colours[255], (PaletteColour{255, 255, 255}));
  EXPECT_FALSE(palette_display(-1));
  EXPECT_FALSE(palette_display(16));
  EXPECT_TRUE(palette_display(256));
}

}  // namespace
}  // namespace wdx
