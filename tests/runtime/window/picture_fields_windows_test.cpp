// Picture fields drawn on a real panel window under Wine from bitmap files the test writes:
// every depth the reader takes, stretched, fitted and sized to the picture, with the
// transparent colour and per-pixel alpha, greyed and pressed; the cache that reads a file
// once and forgets it when released or full; broken files drawn as the placeholder; and the
// image library stand-in for other pictures.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/field_request_display.h"
#include "runtime/window/picture_cache.h"
#include "runtime/window/picture_drawing.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/bmp_files.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/style_sheet_option.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::BmpSpec;
using test::hex;

constexpr std::int16_t kDisplayPanel = 3, kTerminate = 16;
// The three colours differ by far more than the tolerance of close_to, so a pixel near one of them
// cannot pass for another, even after the loss of a 16-bit picture.
constexpr COLORREF kGround = RGB(10, 200, 200);
constexpr COLORREF kLeft = RGB(200, 30, 40);
constexpr COLORREF kRight = RGB(30, 40, 210);
constexpr std::uint8_t kTransparentColour = 10;

// A COLORREF keeps red in its lowest byte, the picture descriptions keep it in the highest of
// three: RGB(200, 30, 40) becomes 0xC81E28.
std::uint32_t rgb_of(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

// An 8 x 4 picture: its left half kLeft, its right half kRight, in the given depth.
BmpSpec halves(std::uint16_t bits) {
  BmpSpec spec;
  spec.width = 8;
  spec.height = 4;
  spec.bits = bits;
  if (bits <= 8) {
    // Up to 8 bits a pixel is an index into this table, so the pixel function returns 0 or 1; in
    // the deeper formats it returns the colour itself.
    spec.colours = {rgb_of(kLeft), rgb_of(kRight)};
    spec.pixel = [](int x, int) { return x < 4 ? 0u : 1u; };
  } else if (bits == 16) {
    // Five bits each: the colours as near as 5 bits come.
    spec.pixel = [](int x, int) { return x < 4 ? (25u << 10) | (3u << 5) | 5u : (3u << 10) | (5u << 5) | 26u; };
  } else {
    // A 32-bit pixel with alpha 0 would leave the ground showing, so the halves are made fully
    // opaque. A 24-bit pixel has no fourth byte to fill.
    const std::uint32_t alpha = bits == 32 ? 0xFF000000u : 0;
    spec.pixel = [alpha](int x, int) { return (x < 4 ? rgb_of(kLeft) : rgb_of(kRight)) | alpha; };
  }
  return spec;
}

// The default tolerance covers what 5 bits per colour lose: a green of 30 is stored as 3, which
// comes back as about 24. The bytes are widened to int before the subtraction, so a negative
// difference is handled by abs.
bool close_to(COLORREF a, COLORREF b, int tolerance = 8) {
  return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
         std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// A field's rectangle in pixels of the window, the same coordinates that WindowPicture is probed
// with. Right and bottom edges are x + w and y + h, exclusive.
struct FieldPixels {
  int x = 0, y = 0, w = 0, h = 0;
};

// Each test writes its bitmap files, puts a field on the open panel, draws a value into it and
// then reads pixels back from the window. The runtime must be up before the panel opens, and the
// panel must be open before a field can be put.
class PictureFields : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    char temp[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, temp);
    // The process number keeps test processes that run side by side out of each other's folder.
    folder_ = std::string(temp) + "wdxpic" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(folder_.c_str(), nullptr);
    window_ = test::open_shown_panel("PICS", 40, 12, "Pictures");
    ASSERT_NE(window_, nullptr);
    // A known ground makes untouched pixels recognisable: whatever is still exactly this colour
    // was not drawn on.
    test::fill_client(window_, kGround);
    free_picture_cache();
    picture_cache().slot_count = 0;  // as a fresh process has it: ?IMA is read at the first search
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    test::dispatch(kTerminate, none);
    // The files go before the folder, because RemoveDirectoryA only removes an empty one. A file
    // that a test has already deleted makes the call fail without effect.
    for (const std::string& file : files_) DeleteFileA(file.c_str());
    RemoveDirectoryA(folder_.c_str());
    test::FreshRuntime::TearDown();
  }

  // Returns the full path, which the tests use as the field's value, and remembers it so that
  // TearDown can delete the file.
  std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = folder_ + name;
    EXPECT_TRUE(test::write_file(path, bytes));
    files_.push_back(path);
    return path;
  }
  std::string write_bmp(const std::string& name, const BmpSpec& spec) { return write(name, test::bmp_file(spec)); }

  // A picture field of 10 by 4 cells at row 1, column 2, its name up to 200 characters.
  test::FieldDef picture_field(std::int16_t number, std::uint8_t kind, std::uint8_t sizing) {
    test::FieldDef field;
    field.number = number;
    field.row = 1;
    field.column = 2;
    // Width and height count tenths of a cell. With cells of 8 x 16 pixels, 100 by 40 is 10 by 4
    // cells, or 80 x 64 pixels.
    field.width = 100;
    field.height = 40;
    field.item_length = 200;
    field.maximum_length = 200;
    field.program_length = 0;
    field.named("PIC" + std::to_string(number)).kind('i');
    // The tests use 0 for a plain picture and 2 for a picture button. The sizing below is ' ' for
    // natural size, 'f' stretched, 'a' fitted, 'i' field sized to the picture and 't' caption
    // only.
    field.attributes[field_attributes::DataType::offset] = kind;
    field.attributes[field_attributes::SpecialFormat::offset] = sizing;
    return field;
  }
  // Putting a field with a number already in use redefines it, which the loops over styles and
  // colours rely on. A failed assertion here leaves only this helper, not the calling test.
  void put(const test::FieldDef& field) {
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
  }
  // Selects the field first, since field_control_place answers for the selected one; the field
  // stays selected afterwards.
  FieldPixels place(std::int16_t number) {
    EXPECT_EQ(select_field(number), 0);
    const ControlPlace p = field_control_place();
    return {p.x, p.y, p.width, p.height};
  }
  // Draws directly, without a panel display. The state is 0 for a released and 1 for a pressed
  // field.
  void draw(std::int16_t number, const std::string& value, std::uint8_t state = 0) {
    ASSERT_EQ(select_field(number), 0);
    draw_picture_field(value.data(), state, value.size());
    // GDI may hold drawing calls back in a batch; flushing makes sure that the pixels are there
    // before the window is read.
    GdiFlush();
  }
  // Captures the window as it is now, so a later drawing does not change a picture already taken.
  // The saved copy lets a failed pixel check be looked at.
  test::WindowPicture shot(const std::string& name) {
    test::WindowPicture picture(window_);
    picture.save(name);
    return picture;
  }

  std::string folder_;
  std::vector<std::string> files_;
  HWND window_ = nullptr;
};

class PictureDepths : public PictureFields, public testing::WithParamInterface<std::uint16_t> {};

// With sizing ' ' the 8 x 4 picture sits at the field's top-left corner: column 1 falls in its
// left half, column 6 in its right half. The colours are compared loosely because the 16-bit case
// cannot hold them exactly.
TEST_P(PictureDepths, AreDrawnAtTheirNaturalSizeClippedToTheField) {
  const std::uint16_t bits = GetParam();
  const std::string path = write_bmp("halves" + std::to_string(bits) + ".bmp", halves(bits));
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  draw(1, path);
  const test::WindowPicture picture = shot("picture_depth_" + std::to_string(bits));
  EXPECT_TRUE(close_to(picture.at(f.x + 1, f.y + 1), kLeft)) << hex(picture.at(f.x + 1, f.y + 1));
  EXPECT_TRUE(close_to(picture.at(f.x + 6, f.y + 3), kRight)) << hex(picture.at(f.x + 6, f.y + 3));
  // Beyond the picture's 8 x 4 pixels the field is left as it was.
  EXPECT_EQ(picture.count_not(kGround, f.x + 8, f.y, f.x + f.w, f.y + f.h), 0);
  // The first count covers the columns right of the picture over the whole height, this one the
  // rows below it, so together they cover the rest of the field.
  EXPECT_EQ(picture.count_not(kGround, f.x, f.y + 4, f.x + 8, f.y + f.h), 0);
}

// Depths 1, 4 and 8 go through the colour table, 16 through five bits per colour, 24 and 32
// through full colour values.
INSTANTIATE_TEST_SUITE_P(Bits, PictureDepths, testing::Values(1, 4, 8, 16, 24, 32));

TEST_F(PictureFields, DisplayPanelShowsThePictureOfTheInitialValue) {
  const std::string path = write_bmp("shown.bmp", halves(24));
  test::FieldDef field = picture_field(1, 0, 'f');
  // An initial value begins with 8 characters before the picture's name.
  field.texts[2] = "PICTURE " + path;
  put(field);
  const FieldPixels f = place(1);
  std::vector<std::uint8_t> none(2, 0);
  // Here the drawing comes from displaying the panel, not from a direct call, so the value has to
  // be taken from the field's definition.
  ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0);
  GdiFlush();
  const test::WindowPicture picture = shot("picture_displayed");
  EXPECT_EQ(picture.at(f.x + 2, f.y + 2), kLeft);
  // Only a stretched picture reaches this corner; at its natural 8 x 4 pixels the spot would still
  // show the ground.
  EXPECT_EQ(picture.at(f.x + f.w - 2, f.y + f.h - 2), kRight);
  // The slot holds the bare path, which shows that the 8 leading characters were taken off before
  // the file was looked for.
  EXPECT_STREQ(picture_cache().slots[0].name_text(), path.c_str());
}

TEST_F(PictureFields, ACoreHeaderBitmapIsDrawn) {
  BmpSpec spec = halves(4);
  // The core header is the short 12-byte form with 16-bit sizes and colour table entries of three
  // bytes instead of four. A 4-bit picture is used so that the table is read too.
  spec.core_header = true;
  const std::string path = write_bmp("core.bmp", spec);
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  draw(1, path);
  const test::WindowPicture picture = shot("picture_core");
  EXPECT_EQ(picture.at(f.x + 1, f.y + 1), kLeft);
  EXPECT_EQ(picture.at(f.x + 7, f.y + 3), kRight);
}

TEST_F(PictureFields, SizingFStretchesThePictureOverTheField) {
  const std::string path = write_bmp("stretch.bmp", halves(24));
  put(picture_field(1, 0, 'f'));
  const FieldPixels f = place(1);
  draw(1, path);
  const test::WindowPicture picture = shot("picture_stretched");
  // The colours meet in the middle of the field, and scaling may place that edge a pixel to either
  // side. For a width of 80, columns 0 to 38 and 41 to 79 are checked and the two at the middle
  // left out.
  EXPECT_EQ(picture.count_not(kLeft, f.x, f.y, f.x + f.w / 2 - 1, f.y + f.h), 0);
  EXPECT_EQ(picture.count_not(kRight, f.x + f.w / 2 + 1, f.y, f.x + f.w, f.y + f.h), 0);
}

TEST_F(PictureFields, SizingAKeepsTheProportionsCentred) {
  const std::string path = write_bmp("aspect.bmp", halves(24));
  put(picture_field(1, 0, 'a'));
  const FieldPixels f = place(1);
  // The expected rectangle below holds only if the width is the side that limits the picture, so
  // the test stops here if the field's shape ever changes.
  ASSERT_GT(f.h, f.w / 2);  // a field taller than the 2 : 1 picture at full width
  draw(1, path);
  const test::WindowPicture picture = shot("picture_aspect");
  // For a field of 80 x 64 pixels the 2 : 1 picture becomes 80 x 40. The 24 rows left over are
  // split evenly, so it starts 12 rows down.
  const int fitted = f.w / 2;
  const int top = f.y + (f.h - fitted) / 2;
  EXPECT_EQ(picture.count_not(kGround, f.x, f.y, f.x + f.w, top), 0);
  EXPECT_EQ(picture.count_not(kGround, f.x, top + fitted, f.x + f.w, f.y + f.h), 0);
  EXPECT_EQ(picture.count_not(kLeft, f.x, top, f.x + f.w / 2 - 1, top + fitted), 0);
  EXPECT_EQ(picture.count_not(kRight, f.x + f.w / 2 + 1, top, f.x + f.w, top + fitted), 0);
}

TEST_F(PictureFields, SizingIGivesTheFieldThePictureSizeInTenthsRoundedUp) {
  BmpSpec spec = halves(24);
  spec.width = 17;
  spec.height = 9;
  const std::string path = write_bmp("size.bmp", spec);
  put(picture_field(1, 0, 'i'));
  draw(1, path);
  // Drawing changes the stored definition itself, so the field is selected and read again after
  // it. Reading the size before the drawing would give the 100 by 40 it was put with.
  ASSERT_EQ(select_field(1), 0);
  const FieldPlace field = current_field_place();
  // A cell of 8 x 16 pixels: 17 x 80 / 64 = 21.25 and 9 x 160 / 256 = 5.6.
  EXPECT_EQ(get<field_base::Width>(field.definition.s1), 22);
  EXPECT_EQ(get<field_base::Height>(field.definition.s1), 6);
}

TEST_F(PictureFields, WhiteIsLeftOutOnTheTransparentColour) {
  BmpSpec spec = halves(24);
  // The left half is pure white, the colour that is left out; the right half shows that other
  // colours are still drawn.
  spec.pixel = [](int x, int) { return x < 4 ? 0xFFFFFFu : rgb_of(kRight); };
  const std::string path = write_bmp("white.bmp", spec);
  test::FieldDef field = picture_field(1, 0, ' ');
  field.attributes[field_attributes::ColourId::offset] = kTransparentColour;
  put(field);
  const FieldPixels f = place(1);
  draw(1, path);
  const test::WindowPicture picture = shot("picture_transparent");
  EXPECT_EQ(picture.at(f.x + 1, f.y + 1), kGround);
  EXPECT_EQ(picture.at(f.x + 6, f.y + 1), kRight);
}

TEST_F(PictureFields, PerPixelAlphaIsBlendedOverWhatIsThere) {
  BmpSpec spec = halves(32);
  // The left half is white with alpha 0: if the alpha byte were ignored, white would appear. The
  // field is not given the transparent colour, so only blending can keep the ground visible there.
  spec.pixel = [](int x, int) { return x < 4 ? 0x00FFFFFFu : 0xFF000000u | rgb_of(kRight); };
  const std::string path = write_bmp("alpha.bmp", spec);
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  draw(1, path);
  const test::WindowPicture picture = shot("picture_alpha");
  EXPECT_EQ(picture.at(f.x + 1, f.y + 1), kGround);  // alpha 0
  EXPECT_EQ(picture.at(f.x + 6, f.y + 1), kRight);   // alpha 255
}

TEST_F(PictureFields, AGreyedPictureIsDrawnInTheDisabledLook) {
  BmpSpec spec = halves(24);
  // One colour throughout, so each pixel that is not kLeft must come from the greying and not from
  // the picture.
  spec.pixel = [](int, int) { return rgb_of(kLeft); };
  const std::string path = write_bmp("grey.bmp", spec);
  put(picture_field(1, 0, ' ').protection('g'));
  const FieldPixels f = place(1);
  draw(1, path);
  const test::WindowPicture picture = shot("picture_greyed");
  // Drawn through a checkerboard of the grey-text colour: a good part of it is no longer red.
  EXPECT_GE(picture.count_not(kLeft, f.x, f.y, f.x + 8, f.y + 4), 8);
  // All 8 x 4 = 32 pixels differ from the ground: the pattern covers the picture with another
  // colour and does not punch holes in it. The check above asks for at least a quarter of them to
  // have changed.
  EXPECT_EQ(picture.count_not(kGround, f.x, f.y, f.x + 8, f.y + 4), 32);
}

TEST_F(PictureFields, AlternateNamesShowThePressedAndGreyedPictures) {
  const auto solid = [](COLORREF colour) {
    BmpSpec spec = halves(24);
    spec.pixel = [colour](int, int) { return rgb_of(colour); };
    return spec;
  };
  const std::string normal = write_bmp("n.bmp", solid(kLeft));
  const std::string pressed = write_bmp("p.bmp", solid(kRight));
  const std::string greyed = write_bmp("g.bmp", solid(RGB(250, 250, 0)));
  test::FieldDef field = picture_field(1, 0, ' ');
  // With alternate names the value is a row of names, each item_length characters wide: normal
  // from 0, pressed from 100, greyed from 200.
  field.item_length = 100;
  field.attributes[field_attributes::Flags38::offset] = kAlternateNames;
  put(field.protection('g'));
  std::string value = normal;
  // Each name is padded with blanks to its full width, or the next one would not begin where it is
  // looked for. This needs paths shorter than 100 characters, since resize would cut a longer one.
  value.resize(100, ' ');
  value += pressed;
  value.resize(200, ' ');
  value += greyed;
  const FieldPixels f = place(1);
  draw(1, value);
  const test::WindowPicture picture = shot("picture_alternate");
  // The greyed name is a picture of its own, drawn as it is.
  EXPECT_EQ(picture.at(f.x + 1, f.y + 1), RGB(250, 250, 0));
}

TEST_F(PictureFields, APressedPictureButtonIsSunkAndMovedByOnePixel) {
  BmpSpec spec = halves(24);
  spec.width = 16;
  spec.height = 16;
  spec.pixel = [](int, int) { return rgb_of(kLeft); };
  const std::string path = write_bmp("button.bmp", spec);
  put(picture_field(1, 2, ' '));
  const FieldPixels f = place(1);
  draw(1, path, 0);
  const test::WindowPicture up = shot("picture_button_up");
  // Clears the raised button, so that nothing of the first drawing can be found in the second
  // picture.
  test::fill_client(window_, kGround);
  draw(1, path, 1);
  const test::WindowPicture down = shot("picture_button_down");
  // The picture's top-left pixel in each state.
  const auto first_left = [&](const test::WindowPicture& p) {
    for (int y = f.y; y < f.y + f.h; ++y) {
      for (int x = f.x; x < f.x + f.w; ++x) {
        if (p.at(x, y) == kLeft) return std::pair<int, int>{x, y};
      }
    }
    return std::pair<int, int>{-1, -1};
  };
  const auto a = first_left(up);
  const auto b = first_left(down);
  ASSERT_GE(a.first, 0);
  EXPECT_EQ(b.first, a.first + 1);
  EXPECT_EQ(b.second, a.second + 1);
  // Raised: the top edge light and the bottom dark; sunken: the other way round.
  EXPECT_NE(up.at(f.x + 2, f.y), up.at(f.x + 2, f.y + f.h - 1));
  // The same light colour moves from the top edge to the bottom edge, which tells a sunken frame
  // from one that merely changed colour.
  EXPECT_EQ(up.at(f.x + 2, f.y), down.at(f.x + 2, f.y + f.h - 1));
}

// Styles 'm' and 'k' round their corners: what lies outside the rounded shape is left alone.
TEST_F(PictureFields, RoundedButtonStylesLeaveTheirCornersAlone) {
  BmpSpec spec = halves(24);
  spec.pixel = [](int, int) { return rgb_of(kLeft); };
  const std::string path = write_bmp("round.bmp", spec);
  // Both styles are drawn on the same field 1, redefined in each pass, over a fresh ground so that
  // the corners of the first do not count for the second.
  for (const std::uint8_t style : {'m', 'k'}) {
    SCOPED_TRACE(style);
    test::fill_client(window_, kGround);
    test::FieldDef field = picture_field(1, 2, ' ');
    field.attributes[field_attributes::ColourId::offset] = 5;  // white on grey
    field.attributes[field_attributes::BorderType::offset] = style;
    put(field);
    const FieldPixels f = place(1);
    draw(1, path);
    const test::WindowPicture picture = shot(style == 'm' ? "picture_round_m" : "picture_round_k");
    EXPECT_EQ(picture.at(f.x, f.y), kGround);
    EXPECT_EQ(picture.at(f.x + f.w - 1, f.y + f.h - 1), kGround);
    // The middle of the second row lies away from both rounded corners. Without this check a
    // button that was not drawn at all would pass.
    EXPECT_NE(picture.at(f.x + f.w / 2, f.y + 1), kGround);  // filled inside the corners
  }
}

// The style sheet's border radius of the field's class, in pixels, replaces the default one.
TEST_F(PictureFields, TheStyleSheetsBorderRadiusRoundsTheCorners) {
  // Made before the loop so that both passes run under the same sheet: the one without a class
  // must keep the default corner although a rule for .round exists.
  const test::StyleSheetOption sheet(folder_ + "round.css", ".round { border-radius: 16 }\n");
  BmpSpec spec = halves(24);
  spec.pixel = [](int, int) { return rgb_of(kLeft); };
  const std::string path = write_bmp("styled.bmp", spec);
  for (const std::string& style_class : {std::string(), std::string("round")}) {
    SCOPED_TRACE(style_class);
    test::fill_client(window_, kGround);
    test::FieldDef field = picture_field(1, 2, ' ');
    field.attributes[field_attributes::ColourId::offset] = 5;
    field.attributes[field_attributes::BorderType::offset] = 'm';
    field.texts[field_text::kClass] = style_class;
    put(field);
    const FieldPixels f = place(1);
    draw(1, path);
    const test::WindowPicture picture = shot("picture_round_" + (style_class.empty() ? std::string("plain") : style_class));
    // With a radius of 16 the corner's circle is centred 16 pixels in from both sides. Pixel (1,
    // 1) is 15 pixels away from it each way, about 21 in all, and so outside the shape; the
    // smaller default radius covers it.
    EXPECT_EQ(picture.at(f.x + 1, f.y + 1) == kGround, !style_class.empty());
  }
}

// The class of the style-sheet tests: its own look, and those of a pressed and a greyed button.
constexpr char kButtonSheet[] =
    ".sheet { background-color: #20C040; border-color: #D02020; border-style: solid; color: #0000FF }\n"
    ".sheet:active { background-color: #4040E0 }\n"
    ".sheet:disabled { background-color: #808000 }\n";
// These repeat the colours written in kButtonSheet and must be changed together with it.
constexpr COLORREF kSheetFill = RGB(0x20, 0xC0, 0x40), kActiveFill = RGB(0x40, 0x40, 0xE0);
constexpr COLORREF kDisabledFill = RGB(0x80, 0x80, 0x00), kSheetBorder = RGB(0xD0, 0x20, 0x20);
constexpr COLORREF kSheetText = RGB(0, 0, 0xFF);

// The colours a styled button is seen in; some only the colour cache knows.
enum class Ink { sheet_fill, active_fill, disabled_fill, sheet_border, own_fill, own_border, light_edge, ink4, ground,
                 panel_ground };
// The case tables name an Ink and have it resolved here at the check, because colour_rgb and the
// panel's options are asked while the panel is open.
COLORREF ink(Ink which) {
  switch (which) {
    case Ink::sheet_fill: return kSheetFill;
    case Ink::active_fill: return kActiveFill;
    case Ink::disabled_fill: return kDisabledFill;
    case Ink::sheet_border: return kSheetBorder;
    case Ink::own_fill: return colour_rgb(5, 'b');
    case Ink::own_border: return colour_rgb(5, 'f');
    case Ink::light_edge: return colour_rgb(9, 'f');
    case Ink::ink4: return colour_rgb(4, 'f');
    case Ink::ground: return kGround;
    case Ink::panel_ground: return colour_rgb(window_options::ColourId::get(runtime_context().window.options), 'b');
  }
  // Reached by no enumerator, as each one returns above; the value stands for no drawable colour,
  // so a comparison with it would fail.
  return CLR_INVALID;
}

// A picture button drawn on the panel: the fill inside its edges and the pixel of its top-left
// corner, where a flat style has its border and the others their light edge.
TEST_F(PictureFields, TheStyleSheetSetsTheLookOfAButtonWithoutColoursOfItsOwnOrPressed) {
  const test::StyleSheetOption sheet(folder_ + "buttons.css", kButtonSheet);
  const std::string path = write_bmp("styled.bmp", halves(24));
  struct Case {
    const char* what;
    const char* style_class;
    std::uint8_t colour, frame, border;
    char protection;
    std::uint8_t state;
    Ink fill, corner;
  };
  // Colour 0 leaves the fill to the sheet, colour 5 keeps its own, and a pressed button takes the
  // active rule even over colour 5. A frame and border of 0 leave the edge to the sheet; a frame
  // of 'l' or 'r' brings the field's own edge back.
  const Case cases[] = {
      {"the sheet's fill and solid border", "sheet", 0, 0, 0, ' ', 0, Ink::sheet_fill, Ink::sheet_border},
      {"an own colour keeps its fill", "sheet", 5, 0, 0, ' ', 0, Ink::own_fill, Ink::sheet_border},
      {"pressed: the active rule", "sheet", 5, 0, 0, ' ', 1, Ink::active_fill, Ink::sheet_border},
      {"greyed: the disabled rule", "sheet", 0, 0, 0, 'g', 0, Ink::disabled_fill, Ink::sheet_border},
      {"an own border colour", "sheet", 0, 'l', 5, ' ', 0, Ink::sheet_fill, Ink::own_border},
      {"an own framed style", "sheet", 0, 'r', 0, ' ', 0, Ink::sheet_fill, Ink::light_edge},
      {"transparent, flat: nothing filled", "", kTransparentColour, 'l', 0, ' ', 0, Ink::ground, Ink::ink4},
      {"transparent with edges: the panel's ground", "", kTransparentColour, 0, 0, ' ', 0, Ink::panel_ground,
       Ink::light_edge},
  };
  int shot_number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::fill_client(window_, kGround);
    test::FieldDef field = picture_field(1, 2, ' ');
    field.attributes[field_attributes::ColourId::offset] = c.colour;
    field.attributes[field_attributes::BorderType::offset] = c.frame;
    field.attributes[field_attributes::BorderColour::offset] = c.border;
    field.texts[field_text::kClass] = c.style_class;
    // A blank means that the case has no protection to set, so the definition keeps the one it
    // starts with.
    if (c.protection != ' ') field.protection(c.protection);
    put(field);
    const FieldPixels f = place(1);
    draw(1, path, c.state);
    const test::WindowPicture picture = shot("picture_sheet_" + std::to_string(++shot_number));
    // Pixel (4, 4) is inside the edges and clear of the small 8 x 4 picture, so it shows the fill
    // alone.
    EXPECT_EQ(picture.at(f.x + 4, f.y + 4), ink(c.fill)) << hex(picture.at(f.x + 4, f.y + 4));
    EXPECT_EQ(picture.at(f.x, f.y), ink(c.corner)) << hex(picture.at(f.x, f.y));
  }
}

// A caption takes its class's text colour where the sheet sets the button's look.
TEST_F(PictureFields, ACaptionIsDrawnInTheStyleSheetsTextColour) {
  const test::StyleSheetOption sheet(folder_ + "captions.css", kButtonSheet);
  struct Case {
    const char* what;
    std::uint8_t colour, state;
    bool sheet_ink;
  };
  // The text colour follows the fill: an own colour keeps the caption out of the sheet's ink until
  // the button is pressed. The active rule names no text colour, so blue then comes from the plain
  // .sheet rule.
  const Case cases[] = {
      {"no colour of its own", 0, 0, true}, {"an own colour", 5, 0, false}, {"an own colour, pressed", 5, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::fill_client(window_, kGround);
    test::FieldDef field = picture_field(1, 2, 't');
    field.attributes[field_attributes::ColourId::offset] = c.colour;
    field.texts[field_text::kClass] = "sheet";
    put(field);
    const FieldPixels f = place(1);
    draw(1, "MMMM", c.state);
    const test::WindowPicture picture = shot(std::string("picture_sheet_caption_") + (c.sheet_ink ? "sheet" : "own"));
    const int area = f.w * f.h;
    // count_not counts the pixels of other colours, so the area less that count is the number in
    // the sheet's text colour. More than 10 are asked for, so a few stray pixels do not pass for a
    // caption.
    const int inked = area - picture.count_not(kSheetText, f.x, f.y, f.x + f.w, f.y + f.h);
    EXPECT_EQ(inked > 10, c.sheet_ink) << inked;
  }
}

// A picture drawn on the panel itself, pressed and released with the mouse on the panel
// window: a picture button sinks while the button is down, a plain picture shows its second
// picture, and both are drawn as they were on the release, which gives the key.
TEST_F(PictureFields, APictureOnThePanelIsDrawnPressedWhileTheButtonIsDown) {
  const auto solid = [](COLORREF colour) {
    BmpSpec spec = halves(24);
    spec.width = 16;
    spec.height = 16;
    spec.pixel = [colour](int, int) { return rgb_of(colour); };
    return spec;
  };
  const std::string first = write_bmp("released.bmp", solid(kLeft));
  const std::string second = write_bmp("pressed.bmp", solid(kRight));
  // The field carries this number as its help key, and a click on the picture has to report it in
  // the wait state.
  constexpr std::int16_t kKey = 316;
  struct Case {
    const char* what;
    std::uint8_t kind;
    int x, y;  // the probe, from the field's top-left corner
    bool edge;  // the probe lies on the button's frame: it changes, else it shows the second picture
  };
  // The button is probed in its top row, where the light and dark edges change places. The plain
  // picture is probed at (3, 3), inside the 16 x 16 pixels of the picture itself.
  const Case cases[] = {{"picture button", 2, 2, 0, true}, {"plain picture", 0, 3, 3, false}};
  std::int16_t number = 0;
  for (const Case& c : cases) {
    // A field of its own for each case, below the one before: it is drawn when first displayed.
    test::FieldDef field = picture_field(++number, c.kind, ' ');
    // The first field is at row 1 and the second at row 6. Each is 4 rows high, so they do not
    // overlap and a probe sees only its own field.
    field.row = static_cast<std::int16_t>(1 + 5 * (number - 1));
    field.item_length = 100;
    // An initial value begins with 8 characters before the pictures' names.
    field.texts[2] = first;
    // The first name is padded to the item length of 100 before the 8-character prefix goes in
    // front. Padding after it would make the second name start 8 characters too early.
    field.texts[2].resize(100, ' ');
    field.texts[2] = "PICTURE " + field.texts[2] + second;
    field.base_words = {{field_base::HelpKey::offset, kKey}};
    put(field);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0) << c.what;
    const FieldPixels f = place(number);
    // Has a pending paint of the window carried out now, so that it cannot change the pixels
    // between the probes.
    UpdateWindow(window_);
    const auto probe = [&](const std::string& when) {
      return shot("picture_on_panel_" + std::to_string(number) + "_" + when).at(f.x + c.x, f.y + c.y);
    };
    const COLORREF up = probe("up");
    if (!c.edge) {
      EXPECT_EQ(up, kLeft) << c.what << " " << hex(up);
    }
    // Starts from an empty wait state, so the key found at the end can only come from this click
    // and not from the case before.
    converse_wait_state() = ConverseWaitState{};
    const LPARAM at = MAKELPARAM(f.x + 6, f.y + 6);
    // SendMessageA returns once the window procedure has handled the message, so the pressed look
    // can be probed right away without a message loop.
    SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, at);
    GdiFlush();
    const COLORREF down = probe("down");
    EXPECT_NE(down, up) << c.what << " " << hex(down);
    if (!c.edge) {
      EXPECT_EQ(down, kRight) << c.what << " " << hex(down);
    }
    SendMessageA(window_, WM_LBUTTONUP, 0, at);
    GdiFlush();
    const COLORREF released = probe("released");
    // The release happens at the same point as the press, and the field must look just as it did
    // before the click.
    EXPECT_EQ(released, up) << c.what << " " << hex(released);
    EXPECT_EQ(converse_wait_state().key, kKey) << c.what;
  }
}

TEST_F(PictureFields, AnImageStripShowsTheFrameTheTextAsksFor) {
  BmpSpec spec = halves(24);
  spec.width = 120;
  spec.height = 40;
  // Three frames of 40 pixels, each its own colour.
  spec.pixel = [](int x, int) { return x < 40 ? 0x101010u : x < 80 ? 0x202020u : rgb_of(kRight); };
  const std::string path = write_bmp("strip.bmp", spec);
  test::FieldDef field = picture_field(1, 2, ' ');
  field.width = 100;  // 80 pixels
  field.height = 40;  // 64 pixels
  put(field);
  const FieldPixels f = place(1);
  // The text after the path asks for frame 3 of a strip whose frames are 40 pixels wide, so
  // columns 80 to 119 are shown.
  draw(1, path + " 3/040");
  const test::WindowPicture picture = shot("picture_strip");
  // The 40-pixel frame centred in the 80-pixel width.
  EXPECT_EQ(picture.at(f.x + f.w / 2, f.y + f.h / 2), kRight);
  // The frame covers columns 20 to 59 of the field, since (80 - 40) / 2 = 20. Column 10 would be
  // in its colour only if the frame were stretched or set to the left.
  EXPECT_NE(picture.at(f.x + 10, f.y + f.h / 2), kRight);
}

// A caption-only button draws its value aligned by its justification, centred both ways when
// it has none.
TEST_F(PictureFields, ACaptionIsPlacedByItsJustification) {
  enum class Place { left, right, centred };
  struct Case {
    std::uint8_t justify;
    Place place;
    const char* shot;
  };
  for (const Case c : {Case{0, Place::centred, "picture_caption_centred"}, Case{'r', Place::right, "picture_caption_right"},
                       Case{'l', Place::left, "picture_caption_left"}}) {
    SCOPED_TRACE(c.shot);
    test::fill_client(window_, kGround);
    test::FieldDef field = picture_field(1, 2, 't');
    field.width = 200;
    field.height = 40;
    field.attributes[field_attributes::ColourId::offset] = 5;  // white on grey
    field.attributes[field_attributes::Justify::offset] = c.justify;
    put(field);
    const FieldPixels f = place(1);
    draw(1, "OK");
    const test::WindowPicture picture = shot(c.shot);
    // The text's box within the button, its edges left out; no caption reaches its bottom corners.
    const COLORREF fill = picture.at(f.x + 4, f.y + f.h - 5);
    // The box starts inside out, so the first caption pixel sets all four sides. If there is none,
    // left stays greater than right and the assertion after the loop stops the test.
    int left = f.x + f.w, right = f.x, top = f.y + f.h, bottom = f.y;
    for (int y = f.y + 3; y < f.y + f.h - 3; ++y) {
      for (int x = f.x + 3; x < f.x + f.w - 3; ++x) {
        if (picture.at(x, y) == fill) continue;
        left = std::min(left, x);
        // Right and bottom lie one past the last caption pixel, like the field's own edges, so the
        // gaps on opposite sides are measured alike.
        right = std::max(right, x + 1);
        top = std::min(top, y);
        bottom = std::max(bottom, y + 1);
      }
    }
    ASSERT_LT(left, right) << "no caption inside the button";
    const int left_gap = left - f.x, right_gap = f.x + f.w - right;
    const int top_gap = top - f.y, bottom_gap = f.y + f.h - bottom;
    switch (c.place) {
      case Place::centred:
        // A few pixels of difference are allowed, because an odd leftover cannot be halved and the
        // letters need not fill their text box evenly.
        EXPECT_LE(std::abs(left_gap - right_gap), 3) << left_gap << " " << right_gap;
        EXPECT_LE(std::abs(top_gap - bottom_gap), 4) << top_gap << " " << bottom_gap;
        break;
      case Place::right:
        EXPECT_LT(right_gap, left_gap / 4) << left_gap << " " << right_gap;
        break;
      case Place::left:
        EXPECT_LT(left_gap, right_gap / 4) << left_gap << " " << right_gap;
        // A left-justified caption also sits near the top, while the right-justified case is
        // checked across the width only.
        EXPECT_LT(top_gap, bottom_gap / 2) << top_gap << " " << bottom_gap;
        break;
    }
  }
}

TEST_F(PictureFields, AMissingFileIsDrawnAsTheCrossHatchPlaceholder) {
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  draw(1, folder_ + "none.bmp");
  const test::WindowPicture picture = shot("picture_placeholder");
  // Colour 4's ink crossed over the window's background, in the field and nowhere else.
  const COLORREF ink = picture.at(f.x, f.y);
  const COLORREF background = picture.at(f.x + 1, f.y);
  EXPECT_NE(ink, background);
  EXPECT_NE(ink, kGround);
  // Counting the pixels that are not ink and those that are not background counts each pixel of
  // these two colours once and one of a third colour twice. The sum equals the area, 80 x 64 =
  // 5120, only if there is no third colour.
  EXPECT_EQ(picture.count_not(ink, f.x, f.y, f.x + f.w, f.y + f.h) + picture.count_not(background, f.x, f.y, f.x + f.w, f.y + f.h),
            f.w * f.h);
  EXPECT_EQ(picture.count_not(kGround, f.x + f.w, f.y, f.x + f.w + 8, f.y + f.h), 0);
}

// A broken file: a sound 8-bit picture with one change; each is drawn as the placeholder.
struct BrokenFile {
  const char* what;
  void (*change)(std::vector<std::uint8_t>&);
};

class BrokenPictureFiles : public PictureFields, public testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenPictureFiles, AreDrawnAsThePlaceholder) {
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  // The reference is the placeholder of a missing file, drawn in the same field and captured
  // before the broken file is tried.
  draw(1, folder_ + "none.bmp");
  const test::WindowPicture expected(window_);
  // Wipes the reference drawing off the window; otherwise a broken file that drew nothing would
  // still match it.
  test::fill_client(window_, kGround);
  std::vector<std::uint8_t> bytes = test::bmp_file(halves(8));
  GetParam().change(bytes);
  const std::string path = write("broken.bmp", bytes);
  draw(1, path);
  const test::WindowPicture picture(window_);
  for (int y = f.y; y < f.y + f.h; y += 3) {
    for (int x = f.x; x < f.x + f.w; x += 3) ASSERT_EQ(picture.at(x, y), expected.at(x, y)) << GetParam().what;
  }
}

// Writes the number lowest byte first, as bitmap headers store it: 5000, or 0x1388, becomes 88 13
// 00 00. The vector must already reach four bytes past the offset.
void put32(std::vector<std::uint8_t>& f, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The offsets are those of a bitmap file: 2 file size, 10 start of the pixels, 14 header size, 18
// width, 22 height, 30 compression. The two headers take 14 + 40 bytes, so a cut at 30 ends inside
// the second; the size field is cleared there so that it no longer states the old length.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPictureFiles,
    testing::Values(BrokenFile{"size field 5", [](auto& f) { put32(f, 2, 5); }},
                    BrokenFile{"huge size field", [](auto& f) { put32(f, 2, 0xFFFFFFF0u); }},
                    BrokenFile{"no BM", [](auto& f) { f[0] = 'X'; }},
                    BrokenFile{"cut inside the header", [](auto& f) { f.resize(30); put32(f, 2, 0); }},
                    BrokenFile{"header size beyond the data", [](auto& f) { put32(f, 14, 5000); }},
                    BrokenFile{"pixel offset beyond the data", [](auto& f) { put32(f, 10, 0x7FFFFFFF); }},
                    BrokenFile{"rows beyond the data", [](auto& f) { put32(f, 22, 30000); }},
                    BrokenFile{"run-length pixels", [](auto& f) { put32(f, 30, 1); }},
                    BrokenFile{"width 0", [](auto& f) { put32(f, 18, 0); }}));

TEST_F(PictureFields, TheCacheReadsAFileOnceUntilItIsReleased) {
  const std::string path = write_bmp("once.bmp", halves(24));
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  draw(1, path);
  // With the file gone, the next drawing can only come from the cache.
  ASSERT_TRUE(DeleteFileA(path.c_str()));
  test::fill_client(window_, kGround);
  draw(1, path);
  EXPECT_EQ(shot("picture_cached").at(f.x + 1, f.y + 1), kLeft);
  ASSERT_EQ(select_field(1), 0);
  // Once the name is released the cache has to go to the file again, and as it no longer exists
  // the picture's colour must not appear.
  release_cached_picture(path.data(), path.size());
  test::fill_client(window_, kGround);
  draw(1, path);
  EXPECT_NE(shot("picture_released").at(f.x + 1, f.y + 1), kLeft);
}

TEST_F(PictureFields, AFullCacheReplacesItsSlotsInTurn) {
  // Has to come before the first drawing, because the slot count is settled at the first search
  // and kept.
  test::set_option("IMA", "3");
  put(picture_field(1, 0, ' '));
  std::vector<std::string> paths;
  for (int i = 0; i < 5; ++i) paths.push_back(write_bmp("turn" + std::to_string(i) + ".bmp", halves(24)));
  for (const std::string& path : paths) draw(1, path);
  // Taking the option away here does not change the running cache, which still has its 3 slots in
  // the checks below, and keeps it from the tests that follow.
  test::set_option("IMA", nullptr);
  const PictureCacheState& cache = picture_cache();
  EXPECT_EQ(cache.slot_count, 3);
  // Files 0 to 2 fill the slots, file 3 then replaces slot 0 and file 4 slot 1, so slot 2 still
  // holds file 2.
  EXPECT_EQ(std::string(cache.slots[0].name_text()), paths[3]);
  EXPECT_EQ(std::string(cache.slots[1].name_text()), paths[4]);
  EXPECT_EQ(std::string(cache.slots[2].name_text()), paths[2]);
  EXPECT_NE(cache.slots[0].bitmap, 0u);
}

TEST_F(PictureFields, FreeingTheCacheDeletesEveryBitmap) {
  put(picture_field(1, 0, ' '));
  draw(1, write_bmp("free.bmp", halves(24)));
  // The handle is copied out first, since the slot no longer tells it after the cache is freed.
  const HBITMAP bitmap = reinterpret_cast<HBITMAP>(picture_cache().slots[0].bitmap);
  ASSERT_NE(bitmap, nullptr);
  free_picture_cache();
  BITMAP facts{};
  // GetObject returns 0 for a handle that is no longer a GDI object, which shows the bitmap itself
  // was deleted and not just forgotten.
  EXPECT_EQ(GetObject(bitmap, sizeof facts, &facts), 0);
  EXPECT_FALSE(picture_cache().slots[0].named);
}

TEST_F(PictureFields, TheImageLibraryLoadsDrawsAndFreesOtherPictures) {
  // The text describes a picture of 10 x 6 pixels in colour 20d040. This is why column 1 shows
  // that colour and column 12 is still ground.
  const std::string text = "WDXPIC 10 6 20d040";
  const std::string path = write("solid.pic", std::vector<std::uint8_t>(text.begin(), text.end()));
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  draw(1, path);
  draw(1, path);
  const test::WindowPicture picture = shot("picture_library");
  EXPECT_EQ(picture.at(f.x + 1, f.y + 1), RGB(0x20, 0xD0, 0x40));
  EXPECT_EQ(picture.at(f.x + 12, f.y + 1), kGround);
  std::string library = std::string(runtime_prefix()) + "IMA64.DLL";
  // GetModuleHandleA finds a loaded library without adding a reference to it. The test therefore
  // does not keep it in memory, and the check for null after the cache is freed tells whether the
  // runtime let go of it.
  HMODULE module = GetModuleHandleA(library.c_str());
  ASSERT_NE(module, nullptr);
  using Calls = int (*)(int);
  // The library counts its own calls: index 1 gives the loads and index 2 the drawings. The second
  // drawing uses the cached picture, so only the drawings go up.
  const auto calls = reinterpret_cast<Calls>(reinterpret_cast<void*>(GetProcAddress(module, "wdx_test_image_calls")));
  ASSERT_NE(calls, nullptr);
  EXPECT_EQ(calls(1), 1);  // loaded once, drawn twice
  EXPECT_EQ(calls(2), 2);
  free_picture_cache();
  EXPECT_EQ(GetModuleHandleA(library.c_str()), nullptr);
}

// The library reports its own failures only while every failing call is reported.
TEST_F(PictureFields, TheImageLibraryIsToldWhetherEveryFailingCallIsReported) {
  const std::string text = "WDXPIC 10 6 20d040";
  const std::string path = write("told.pic", std::vector<std::uint8_t>(text.begin(), text.end()));
  put(picture_field(1, 0, ' '));
  // Puts the former mode back when the test ends, even if an assertion leaves it early; the
  // dispatcher's state would otherwise carry the change on.
  struct KeptMode {
    ErrorReportMode mode = dispatcher_state().error_report_mode;
    ~KeptMode() { dispatcher_state().error_report_mode = mode; }
  } kept;
  // Set before the first drawing, because that one also loads the picture and the load is told the
  // mode as well.
  dispatcher_state().error_report_mode = ErrorReportMode::every_failure;
  draw(1, path);
  HMODULE module = GetModuleHandleA((std::string(runtime_prefix()) + "IMA64.DLL").c_str());
  ASSERT_NE(module, nullptr);
  using Flag = int (*)(int);
  const auto flag = reinterpret_cast<Flag>(reinterpret_cast<void*>(GetProcAddress(module, "wdx_test_image_error_flag")));
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag(1), 1);
  EXPECT_EQ(flag(2), 1);
  dispatcher_state().error_report_mode = ErrorReportMode::open_failures;
  draw(1, path);
  // The second drawing takes the picture from the cache, so only the drawing call hears of the new
  // mode; the load's flag is not looked at again.
  EXPECT_EQ(flag(2), 0);
}

TEST_F(PictureFields, ALibraryPictureWhosePathDoesNotFitTheRequestIsRefused) {
  std::string long_name = folder_ + std::string(240, 'x') + ".pic";
  test::FieldDef field = picture_field(1, 0, ' ');
  // At the usual item length of 200 the name would be cut inside its x's and lose its ending. With
  // 300 the field lets all of it through, and its length is what gets the picture refused.
  field.item_length = 300;
  put(field);
  const FieldPixels f = place(1);
  draw(1, long_name);
  const test::WindowPicture picture = shot("picture_long_name");
  EXPECT_GT(picture.count_not(kGround, f.x, f.y, f.x + f.w, f.y + f.h), 0);  // the placeholder
  // No picture is held for the refused name, so there is no bitmap to draw and the placeholder
  // appears instead.
  EXPECT_EQ(picture_cache().slots[0].bitmap, 0u);
}

TEST_F(PictureFields, AWindowImageOutsidePrintingDrawsNothingAndIsLoadedAgainNextTime) {
  put(picture_field(1, 0, ' '));
  const FieldPixels f = place(1);
  // PICS is the panel the fixture opened, so this name asks for an image of a window and not for a
  // file. Nothing is drawn for it here, not even the placeholder.
  draw(1, "PICS.PRN");
  EXPECT_EQ(shot("picture_window_image").count_not(kGround, f.x, f.y, f.x + f.w, f.y + f.h), 0);
  // Unlike a name without a file, which keeps its slot, this one leaves the slot free, so the next
  // drawing tries again.
  EXPECT_FALSE(picture_cache().slots[0].named);
}

}  // namespace
}  // namespace wdx
