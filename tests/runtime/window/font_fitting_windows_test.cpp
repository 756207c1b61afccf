// Fonts fitted, reused and released as the window system makes them: each fitted font is
// measured here in a screen device context against the cell its record asked for, and each
// release is checked with the system's own view of the objects.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/config/config_state.h"
#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/model/font_cache_state.h"
#include "runtime/model/font_fitting.h"
#include "runtime/model/font_item.h"
#include "runtime/model/font_record.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/window/gdi_objects.h"
#include "runtime/window/shared_dc.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

namespace ff = font_fixed;
namespace fs = font_style;
using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kTerminate = 16, kPutFont = 30;

// The handle is widened to the size of a pointer before it becomes one, so the conversion does not
// depend on the width of GdiHandle.
HGDIOBJ object_of(GdiHandle handle) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(handle)); }

struct Measured {
  TEXTMETRICA metrics{};
  std::int32_t extent = 0;  // of the text asked for
  std::string face;
};

// Selects the font into a screen device context and reads what the system really made of it. The
// font stays the caller's: nothing here deletes it.
Measured measure(GdiHandle font, const std::string& text) {
  Measured out;
  HDC dc = GetDC(nullptr);
  HGDIOBJ before = SelectObject(dc, object_of(font));
  GetTextMetricsA(dc, &out.metrics);
  SIZE size{};
  // With no text the size stays zero, so callers that pass "" can use the metrics but not the
  // extent.
  if (!text.empty()) GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  out.extent = size.cx;
  char face[LF_FACESIZE] = {};
  GetTextFaceA(dc, LF_FACESIZE, face);
  out.face = face;
  // The earlier font goes back before the context is released. A font still selected in a device
  // context cannot be deleted, and the release tests below expect measured fonts to be deletable.
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  return out;
}

// Builds the argument block of the put-font call: 10 bytes of header with the part lengths, a
// 20-byte record from offset 10, 6 style bytes from 30 and the face from 36. "Arial" gives 10 + 20
// + 6 + 5 = 41 bytes.
std::vector<std::uint8_t> font_block(std::int16_t id, std::int16_t width, std::int16_t height, const std::string& style,
                                     const std::string& face) {
  std::vector<std::uint8_t> block(10u + 20 + 6 + face.size(), 0);
  put_u16le(block.data() + 2, 8);
  put_u16le(block.data() + 4, 20);
  put_u16le(block.data() + 6, 6);
  put_u16le(block.data() + 8, static_cast<std::uint16_t>(face.size()));
  // These three fields are signed: the height may be negative, as the -12 used further down.
  put_i16le(block.data() + 10, id);
  put_i16le(block.data() + 12, width);
  put_i16le(block.data() + 14, height);
  // A longer style is cut at 6 bytes and a shorter one leaves zeros behind it, so the five
  // characters of "v    " are followed by one zero.
  std::memcpy(block.data() + 30, style.data(), std::min<std::size_t>(style.size(), 6));
  // The face has no terminating zero; its length at offset 8 is what marks its end.
  std::memcpy(block.data() + 36, face.data(), face.size());
  return block;
}

class FontFittingWindows : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    configure("");
    // The baseline for the leak checks, taken after the base set-up and before the test makes any
    // font. Later counts are compared with it, not with zero.
    before_ = live_gdi_font_count();
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    // Terminate has to run before the count is compared, since a test may end with fonts still
    // cached.
    dispatch(kTerminate, none);
    EXPECT_EQ(live_gdi_font_count(), before_) << "terminate leaves no font the runtime made";
    configure("");
    test::FreshRuntime::TearDown();
  }
  // Turns a list parted by semicolons into configuration lines, each with the runtime's prefix:
  // "U3D=1" gives one line, "FON=0000001;STR=..." gives two. An empty list sets an empty text,
  // which is how the fixture clears the options.
  static void configure(const std::string& options) {
    std::string text;
    std::size_t start = 0;
    while (start < options.size()) {
      const std::size_t end = options.find(';', start);
      text += std::string(runtime_prefix()) + options.substr(start, end - start) + "\n";
      // After the last piece, start is set to the length to end the loop. A closing semicolon
      // leads to the same end and adds no empty line.
      start = end == std::string::npos ? options.size() : end + 1;
    }
    set_configuration_text(text.c_str(), text.size());
  }
  static void put_font(std::int16_t id, std::int16_t width, std::int16_t height, const std::string& style,
                       const std::string& face) {
    std::vector<std::uint8_t> block = font_block(id, width, height, style, face);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // with the font not put.
    ASSERT_EQ(dispatch(kPutFont, block), 0);
  }
  std::size_t before_ = 0;
};

TEST_F(FontFittingWindows, AFittedFontFitsItsCell) {
  struct Case {
    const char* face;
    std::int16_t width, height;
    const char* style;
  } cases[] = {
      {"Arial", 8, 16, "v    "},   {"Courier New", 7, 12, "f    "}, {"Times New Roman", 6, 10, "vb   "},
      {"Tahoma", 5, 13, "v    "},  {"Courier New", 4, 9, "fb   "},  {"Arial", 12, 30, "v y y"},
  };
  std::int16_t id = 1;
  for (const Case& c : cases) {
    put_font(id, c.width, c.height, c.style, c.face);
    ASSERT_EQ(apply_font(id), 0);
    const Measured fitted = measure(current_font().handle, "");
    // The cell is an upper limit: a smaller font passes too, since a face rarely has a size that
    // fills the cell exactly.
    EXPECT_LE(fitted.metrics.tmHeight, c.height) << c.face << " " << c.width << "x" << c.height;
    EXPECT_LE(fitted.metrics.tmAveCharWidth, c.width) << c.face << " " << c.width << "x" << c.height;
    ++id;
  }
}

TEST_F(FontFittingWindows, WithAPanelWindowTheFontIsFittedInItsDeviceContextAndItIsGivenBack) {
  test::WindowSpec spec;
  spec.name = "fontwin";
  spec.columns = 40;
  spec.rows = 5;
  spec.show = 'x';
  spec.title = "Fonts";
  std::vector<std::uint8_t> block = test::window_block(spec);
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  ASSERT_NE(window_layer_state().panel_windows.panel_window, nullptr);
  put_font(4, 6, 14, "v    ", "Arial");
  ASSERT_EQ(apply_font(4), 0);
  const Measured fitted = measure(current_font().handle, "");
  EXPECT_LE(fitted.metrics.tmHeight, 14);
  EXPECT_LE(fitted.metrics.tmAveCharWidth, 6);
  // No shared context existed before the fitting, so none may be left behind by it.
  EXPECT_EQ(shared_window_dc(), nullptr);
  // A shared device context held by the drawing is used and kept, with its font put back.
  ASSERT_EQ(acquire_window_dc(), 1);
  HDC dc = static_cast<HDC>(shared_window_dc());
  // Remembered so that the check after fitting can tell whether the context still has the same
  // font selected.
  HGDIOBJ font_before = GetCurrentObject(dc, OBJ_FONT);
  put_font(5, 7, 15, "v    ", "Tahoma");
  ASSERT_EQ(apply_font(5), 0);
  EXPECT_EQ(shared_window_dc(), dc);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font_before);
  // Gives back the context acquired above, so that the test does not end while still holding it.
  release_window_dc(1);
}

TEST_F(FontFittingWindows, TheSampleLettersFitTheCellsOfTheirLetters) {
  configure("FON=0000001;STR=abcdeghknopqsuxyz");
  // The same 17 letters as in the STR option, so the text measured is the text the fitting was
  // given.
  const std::string letters = "abcdeghknopqsuxyz";
  struct Case {
    const char* face;
    std::int16_t width, height;
  } cases[] = {{"Arial", 7, 16}, {"Courier New", 8, 14}, {"Tahoma", 6, 13}};
  std::int16_t id = 1;
  for (const Case& c : cases) {
    put_font(id, c.width, c.height, "v    ", c.face);
    ASSERT_EQ(apply_font(id), 0);
    const Measured fitted = measure(current_font().handle, letters);
    // The limit holds for the letters together, not for each one: in a cell 7 wide they may take 7
    // * 17 = 119 units, and a wide letter can be offset by narrow ones.
    EXPECT_LE(fitted.extent, c.width * static_cast<std::int32_t>(letters.size())) << c.face;
    EXPECT_LE(fitted.metrics.tmHeight, c.height) << c.face;
    ++id;
  }
}

TEST_F(FontFittingWindows, ControlFontsOfThe3DLookFitTheirCellsAndKeepTheirStockFonts) {
  configure("U3D=1");
  // The level held in the options is dropped after the new text is set. The assertion then makes
  // sure that the loop runs with the 3D look on.
  config_state().options.u3d.reset();
  ASSERT_NE(get_3d_level(), 0);
  // These are the cells expected for the control fonts, smaller than the 8 x 16 their records go
  // on stating.
  struct Case {
    std::int16_t id;
    std::int32_t width, height;
  } cases[] = {{0, 5, 13}, {-1, 8, 13}};
  for (const Case& c : cases) {
    ASSERT_EQ(apply_font(c.id), 0);
    // The handle is copied because it is looked at again after the release, when the current font
    // can no longer be relied on.
    const GdiHandle font = current_font().handle;
    const Measured fitted = measure(font, "");
    EXPECT_LE(fitted.metrics.tmHeight, c.height) << c.id;
    EXPECT_LE(fitted.metrics.tmAveCharWidth, c.width) << c.id;
    // Records keep the 8 x 16 cell; the font is reused.
    EXPECT_EQ(font_record_word(current_font().record, ff::Width::offset), 8) << c.id;
    EXPECT_EQ(font_record_word(current_font().record, ff::Height::offset), 16) << c.id;
    ASSERT_EQ(apply_font(c.id), 0);
    EXPECT_EQ(current_font().handle, font) << c.id;
    FontRequest made;
    const bool created = describe_gdi_font(font, made);
    // A font that can be described is one the runtime created; the record's stock mark must say
    // the opposite.
    EXPECT_EQ(record_holds_stock_font(current_font().record), !created) << c.id;
    release_all_fonts();
    // The system reports type 0 for a handle whose object is gone. A created font must be gone
    // after the release, while a stock font must still be there.
    EXPECT_EQ(GetObjectType(object_of(font)), created ? 0u : static_cast<DWORD>(OBJ_FONT)) << c.id;
  }
  // Dropped again so that the 3D level does not reach the next test.
  config_state().options.u3d.reset();
}

TEST_F(FontFittingWindows, AFaceTheSystemLacksGivesWayToTheFallbackOfItsPitch) {
  put_font(1, 8, 16, "v    ", "No Such Face Wdx");
  put_font(2, 8, 16, "f    ", "No Such Face Wdx");
  // The first style letter decides: "v" falls back to Arial and "f" to Courier New.
  for (const auto& [id, fallback] : {std::pair{1, "Arial"}, std::pair{2, "Courier New"}}) {
    ASSERT_EQ(apply_font(static_cast<std::int16_t>(id)), 0);
    FontRequest made;
    ASSERT_TRUE(describe_gdi_font(current_font().handle, made));
    // Compares the face the font was created with. The system may substitute a face of its own
    // while drawing, so a measured face would not prove which one was requested.
    EXPECT_STREQ(made.face, fallback);
    const Measured fitted = measure(current_font().handle, "");
    EXPECT_LE(fitted.metrics.tmHeight, 16);
    EXPECT_LE(fitted.metrics.tmAveCharWidth, 8);
  }
}

TEST_F(FontFittingWindows, ReleaseAllFontsDeletesExactlyTheCreatedFonts) {
  put_font(2, 8, 16, "v    ", "Arial");
  put_font(3, 0, -12, "f    ", "Courier New");
  std::vector<GdiHandle> fonts;
  // Two fonts put above, then four built-in ids. The handles are kept in this order, which the
  // indexes into created rely on.
  for (const std::int16_t id : std::vector<std::int16_t>{2, 3, 0, -1, -3, -4}) {
    ASSERT_EQ(apply_font(id), 0);
    fonts.push_back(current_font().handle);
  }
  ASSERT_EQ(select_password_font(), 0);
  fonts.push_back(current_font().handle);
  // What the runtime made (and alone may delete) against the stock fonts it took.
  std::vector<char> created;
  for (GdiHandle font : fonts) {
    ASSERT_EQ(GetObjectType(object_of(font)), static_cast<DWORD>(OBJ_FONT));
    FontRequest made;
    created.push_back(describe_gdi_font(font, made) ? 1 : 0);
  }
  // Six ids and the password font. Entries 2 and 3 (ids 0 and -1) are not tied to either kind, but
  // whatever they turn out to be is counted and checked below.
  ASSERT_EQ(created.size(), 7u);
  EXPECT_EQ(created[0], 1);
  EXPECT_EQ(created[1], 1);
  EXPECT_EQ(created[4], 0);  // the stock font of -3
  EXPECT_EQ(created[5], 1);  // the bold variant of -4
  EXPECT_EQ(created[6], 1);  // the password font
  const std::size_t made_count = static_cast<std::size_t>(std::count(created.begin(), created.end(), 1));
  // This also shows that no created font was listed twice: a shared handle would be counted once
  // by the runtime and twice here.
  EXPECT_EQ(live_gdi_font_count(), before_ + made_count);

  ASSERT_EQ(release_all_fonts(), 0);
  for (std::size_t i = 0; i < fonts.size(); ++i) {
    // Nothing creates a font between the release and this loop, so an old handle value cannot have
    // been given to a new object.
    EXPECT_EQ(GetObjectType(object_of(fonts[i])), created[i] != 0 ? 0u : static_cast<DWORD>(OBJ_FONT)) << i;
  }
  EXPECT_EQ(live_gdi_font_count(), before_);

  // The next use makes them again; terminate leaves none (checked on tear-down).
  ASSERT_EQ(apply_font(2), 0);
  EXPECT_EQ(GetObjectType(object_of(current_font().handle)), static_cast<DWORD>(OBJ_FONT));
  EXPECT_EQ(apply_font(-4), 0);
  EXPECT_GT(live_gdi_font_count(), before_);
}

TEST_F(FontFittingWindows, AThousandCreateAndReleaseCyclesLeakNoGdiObject) {
  put_font(2, 8, 16, "vb   ", "Arial");
  put_font(3, 7, 13, "f    ", "No Such Face Wdx");
  // One round covers a named face, a fallback face, built-in ids and the password font, then
  // releases them all.
  const auto cycle = [] {
    apply_font(2);
    apply_font(3);
    apply_font(0);
    apply_font(-1);
    apply_font(-4);
    select_password_font();
    release_all_fonts();
  };
  cycle();  // the first round settles what the system keeps once per process
  const DWORD objects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  // Even a single object leaked in each round would raise the count by 1000.
  for (int i = 0; i < 1000; ++i) cycle();
  EXPECT_EQ(live_gdi_font_count(), before_);
  // Wine may not count GDI objects (0); where it does, the count stays.
  EXPECT_EQ(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), objects);
}

}  // namespace
}  // namespace wdx
