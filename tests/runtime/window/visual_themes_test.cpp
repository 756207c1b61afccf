// The visual-theme services, picture blending and the end of the process under Wine. The
// themed decisions go through a recording stand-in of the theme library; the paths without a
// theme run against the window system itself.
#include "runtime/window/visual_themes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/api/runtime_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/visual_styles.h"
#include "runtime/window/theme_library.h"
#include "runtime/window/theme_state.h"
#include "runtime/window/window_layer_state.h"
#include "runtime/window/window_services.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

// ---------------------------------------------------------------------------------------
// A theme library that records what it is asked and answers as a themed desktop would.
struct DrawnPart {
  // The class list most recently passed to open_theme when the part was drawn, copied because the
  // draw call itself carries no class name.
  std::wstring theme_class;
  int part = 0;
  int state = 0;
  RECT rect{};
};

// The theme handle it hands out is its own address, so close_theme and draw_background can check
// that the runtime passes back what open_theme gave. Comparing opened with closed afterwards shows
// whether each successful open was paired with a close.
class RecordingThemes final : public ThemeLibrary {
 public:
  // The two switches a test flips to change the answers: opens makes open_theme return null,
  // active is the answer of themes_active.
  bool opens = true;
  bool active = true;
  int opened = 0, closed = 0, asked_active = 0;
  std::vector<std::wstring> classes;
  std::vector<DrawnPart> drawn;
  std::vector<int> colour_asked;  // part, state, property
  std::vector<HWND> themes_off;

  // The class is recorded before the refusal, so classes lists failed attempts too, while opened
  // counts only the successes. An empty classes therefore proves that no theme was even asked for.
  void* open_theme(HWND, const wchar_t* class_list) override {
    classes.emplace_back(class_list);
    if (!opens) return nullptr;
    ++opened;
    return this;
  }
  void close_theme(void* theme) override {
    EXPECT_EQ(theme, this);
    ++closed;
  }
  // The class comes from the latest open_theme, as all handles are the same pointer. This holds
  // while one theme is open at a time, and a draw needs an earlier open, since back() on an empty
  // vector is undefined.
  bool draw_background(void* theme, HDC, int part, int state, const RECT& rect) override {
    EXPECT_EQ(theme, this);
    drawn.push_back({classes.back(), part, state, rect});
    return true;
  }
  // Gives a fixed colour with three different channels, so that a swapped channel would show in
  // the test that reads it back.
  bool theme_colour(void*, int part, int state, int property, COLORREF& colour) override {
    colour_asked = {part, state, property};
    colour = RGB(0x12, 0x34, 0x56);
    return true;
  }
  void switch_window_theme_off(HWND window) override { themes_off.push_back(window); }
  bool themes_active() override {
    ++asked_active;
    return active;
  }
};

// Starts each test from a fresh ThemeState, because the themes-active answer is cached there and
// would carry over to the next test. The installed library is the member themes_ itself, whose
// records the tests read, so TearDown installs the usual one before the member is destroyed.
class ThemeDecisions : public ::testing::Test {
 protected:
  void SetUp() override {
    window_layer_state().themes = ThemeState{};
    install<ThemeLibrary>(themes_);
  }
  void TearDown() override {
    install_theme_library();
    window_layer_state().themes = ThemeState{};
  }
  RecordingThemes themes_;
};

// One row of the expectation table: the operation number and extra go in, and the class, part and
// state must come out in the recorded draw.
struct DrawCase {
  int operation;
  std::intptr_t extra;
  const wchar_t* theme_class;
  int part;
  int state;
};

TEST_F(ThemeDecisions, DrawingOperationsDrawTheirPartInTheRectangle) {
  // Operations 1 and 8 must give the same part and state. For 5 and 6 extra chooses the state: 0
  // gives 1, and both 1 and 3 give 5, so the value need not be exactly 1.
  const DrawCase cases[] = {
      {0, 0, L"Toolbar", 1, 2}, {1, 0, L"Toolbar", 1, 3}, {8, 0, L"Toolbar", 1, 3},
      {5, 0, L"Button", 2, 1},  {5, 1, L"Button", 2, 5},  {6, 0, L"Button", 3, 1},
      {6, 3, L"Button", 3, 5},
  };
  for (const DrawCase& c : cases) {
    themes_.drawn.clear();
    // The four numbers are x, y, width and height, while the theme library gets edges: right = 10
    // + 30 = 40 and bottom = 20 + 40 = 60. All four differ, so a mixed-up pair would fail the
    // checks below.
    EXPECT_EQ(theme_services(nullptr, nullptr, 10, 20, 30, 40, c.operation, c.extra), 1) << c.operation;
    ASSERT_EQ(themes_.drawn.size(), 1u) << c.operation;
    const DrawnPart& part = themes_.drawn[0];
    EXPECT_EQ(part.theme_class, c.theme_class) << c.operation;
    EXPECT_EQ(part.part, c.part) << c.operation;
    EXPECT_EQ(part.state, c.state) << c.operation << " extra " << c.extra;
    EXPECT_EQ(part.rect.left, 10);
    EXPECT_EQ(part.rect.top, 20);
    EXPECT_EQ(part.rect.right, 40);
    EXPECT_EQ(part.rect.bottom, 60);
  }
  EXPECT_EQ(themes_.opened, themes_.closed);
}

TEST_F(ThemeDecisions, AThemeThatCannotBeOpenedDrawsNothing) {
  themes_.opens = false;
  for (const int operation : {0, 1, 5, 6, 9}) {
    EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 16, 16, operation, 1), 0) << operation;
  }
  COLORREF colour = RGB(1, 2, 3);
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 2, reinterpret_cast<std::intptr_t>(&colour)), 0);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  EXPECT_TRUE(themes_.drawn.empty());
  // A theme that was not opened must not be closed either: close_theme would be handed null.
  EXPECT_EQ(themes_.closed, 0);
}

TEST_F(ThemeDecisions, TheEditBorderColourIsWrittenWhereExtraPoints) {
  COLORREF colour = 0;
  // For operation 2 extra carries the address of a COLORREF. The return value is 0 even when the
  // colour is written, so success can only be told from the colour itself.
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 2, reinterpret_cast<std::intptr_t>(&colour)), 0);
  EXPECT_EQ(colour, RGB(0x12, 0x34, 0x56));
  ASSERT_EQ(themes_.classes.size(), 1u);
  EXPECT_EQ(themes_.classes[0], L"Edit");
  EXPECT_EQ(themes_.colour_asked, (std::vector<int>{1, 1, 3801}));
  // No place to write to: nothing is written, nothing breaks.
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 2, 0), 0);
  EXPECT_EQ(themes_.opened, themes_.closed);
}

TEST_F(ThemeDecisions, ThemeOffGoesToTheWindowAndOtherNumbersDoNothing) {
  const HWND window = reinterpret_cast<HWND>(std::uintptr_t{0x1234});
  EXPECT_EQ(theme_services(window, nullptr, 0, 0, 0, 0, 3, 0), 0);
  EXPECT_EQ(themes_.themes_off, std::vector<HWND>{window});
  EXPECT_EQ(theme_services(window, nullptr, 0, 0, 0, 0, -1, 0), 0);
  // Neither operation 3 nor the unknown number -1 may open a theme or ask whether themes are
  // active; the latter would fill the cached answer as a side effect.
  EXPECT_TRUE(themes_.classes.empty());
  EXPECT_EQ(themes_.asked_active, 0);
}

TEST_F(ThemeDecisions, ThemesActiveIsAskedOncePerProcess) {
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 7, 0), 1);
  // The library's answer is changed after the first call. The second call must still return 1 with
  // asked_active at 1, which shows that it came from the cached 'y' and not from a new question.
  themes_.active = false;
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 7, 0), 1);
  EXPECT_EQ(themes_.asked_active, 1);
  EXPECT_EQ(window_layer_state().themes.themes_active, 'y');
  // Terminate keeps the answer.
  end_runtime_run();
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 7, 0), 1);
  EXPECT_EQ(themes_.asked_active, 1);
}

// ---------------------------------------------------------------------------------------
// 32-bit top-down pixels, read and written directly.
struct Dib {
  // The negative height makes the rows run from the top down, so at(x, y) can index y * width + x;
  // 32-bit pixels need no row padding. GDI may batch its drawing, so a test calls GdiFlush before
  // it reads bits after a GDI call.
  explicit Dib(int w, int h) : width(w), height(h) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    dc = CreateCompatibleDC(nullptr);
    void* pixels = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    bits = static_cast<std::uint32_t*>(pixels);
    old = SelectObject(dc, bitmap);
  }
  ~Dib() {
    // The old bitmap goes back first, because a bitmap should not be deleted while it is selected
    // into a device context.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // A copy would share the handles, and the second destructor would free them again.
  Dib(const Dib&) = delete;
  Dib& operator=(const Dib&) = delete;
  std::uint32_t& at(int x, int y) { return bits[y * width + x]; }
  void fill(std::uint32_t pixel) {
    for (int i = 0; i < width * height; ++i) bits[i] = pixel;
  }
  // As a 24-bit BMP when WDX_TEST_SHOTS names a folder, each pixel as a square of `zoom`.
  void save(const std::string& name, int zoom) {
    const char* folder = std::getenv("WDX_TEST_SHOTS");
    if (folder == nullptr || folder[0] == 0) return;
    // BMP rows are padded to a multiple of four bytes: a row of 3 pixels takes 9 bytes, and (9 +
    // 3) & ~3 gives 12.
    const int w = width * zoom, h = height * zoom, row = (w * 3 + 3) & ~3;
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(row * h));
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        // A BMP with a positive height is stored from the bottom up, while the Dib runs from the
        // top down. With height 28 and zoom 4, h is 112, and file row 0 reads (112 - 1 - 0) / 4 =
        // 27, the last row of the picture.
        const std::uint32_t p = at(x / zoom, (h - 1 - y) / zoom);
        std::uint8_t* out = &rows[static_cast<std::size_t>(y * row + x * 3)];
        // The file wants blue, green, red, which is the pixel's byte order from the lowest byte
        // up; the alpha byte is dropped.
        out[0] = static_cast<std::uint8_t>(p), out[1] = static_cast<std::uint8_t>(p >> 8);
        out[2] = static_cast<std::uint8_t>(p >> 16);
      }
    }
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info, info.biWidth = w, info.biHeight = h, info.biPlanes = 1, info.biBitCount = 24;
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + static_cast<DWORD>(rows.size());
    // A file that cannot be opened is passed over silently, so a missing folder costs the picture
    // but not the test.
    if (std::FILE* out = std::fopen((std::string(folder) + "\\" + name + ".bmp").c_str(), "wb")) {
      std::fwrite(&file, sizeof file, 1, out);
      std::fwrite(&info, sizeof info, 1, out);
      std::fwrite(rows.data(), 1, rows.size(), out);
      std::fclose(out);
    }
  }
  int width, height;
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
  std::uint32_t* bits = nullptr;
};

// Red sits above blue here, the reverse of a COLORREF made by RGB. Each argument must lie in 0 to
// 255, as nothing is masked and a larger value would spill into the next channel. The casts come
// before the shifts because an alpha of 128 or more shifted by 24 would not fit an int.
constexpr std::uint32_t argb(int a, int r, int g, int b) {
  return static_cast<std::uint32_t>(a) << 24 | static_cast<std::uint32_t>(r) << 16 |
         static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b);
}

int channel(std::uint32_t pixel, int shift) { return static_cast<int>(pixel >> shift & 0xFF); }

// A premultiplied source over the target: each channel s + d x (255 - a) / 255.
void expect_over(std::uint32_t got, std::uint32_t source, std::uint32_t target, const std::string& where) {
  // For argb(128, 0, 128, 0) over a target with green 80, the green channel is 128 + 80 * 127 /
  // 255 = 128 + 39 = 167. A difference of 1 is allowed for rounding, and the alpha byte of the
  // result is not compared.
  const int a = channel(source, 24);
  for (const int shift : {16, 8, 0}) {
    const int expected = channel(source, shift) + channel(target, shift) * (255 - a) / 255;
    EXPECT_NEAR(channel(got, shift), expected, 1) << where << " channel " << shift;
  }
}

TEST(AlphaBlend, PremultipliedPixelsAreBlendedByTheirOwnAlpha) {
  // No colour channel exceeds its pixel's alpha, as premultiplied pixels require. Alpha 255
  // replaces the target, 0 leaves it, and the other three mix.
  const std::uint32_t sources[] = {argb(255, 200, 10, 0), argb(0, 0, 0, 0), argb(128, 0, 128, 0),
                                   argb(64, 0, 0, 64), argb(192, 150, 100, 50)};
  const int count = static_cast<int>(std::size(sources));
  const std::uint32_t background = argb(0, 40, 80, 240);
  // The target is one pixel larger on every side than the blended strip, which leaves a border to
  // check for drawing outside the rectangle.
  Dib source(count, 1), target(count + 2, 3);
  for (int i = 0; i < count; ++i) source.at(i, 0) = sources[i];
  target.fill(background);
  EXPECT_EQ(alpha_blend(target.dc, 1, 1, count, 1, source.dc, 0, 0, count, 1), 1);
  GdiFlush();
  for (int i = 0; i < count; ++i) expect_over(target.at(i + 1, 1), sources[i], background, "pixel " + std::to_string(i));
  // Outside the rectangle the target stays as it was.
  for (const auto& [x, y] : {std::pair{0, 1}, std::pair{count + 1, 1}, std::pair{1, 0}, std::pair{1, 2}}) {
    EXPECT_EQ(target.at(x, y) & 0xFFFFFF, background & 0xFFFFFF) << x << "," << y;
  }
}

TEST(AlphaBlend, AStretchedSourceCoversTheWholeTarget) {
  Dib source(1, 1), target(4, 4);
  source.at(0, 0) = argb(128, 100, 0, 0);
  target.fill(argb(0, 0, 0, 200));
  // One source pixel is stretched to sixteen. Each target pixel should come to red 100 and blue
  // 200 * 127 / 255 = 99, within the allowed 1.
  EXPECT_EQ(alpha_blend(target.dc, 0, 0, 4, 4, source.dc, 0, 0, 1, 1), 1);
  GdiFlush();
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) expect_over(target.at(x, y), source.at(0, 0), argb(0, 0, 0, 200), "stretched");
  }
}

TEST(AlphaBlend, WithoutTheBlendingLibraryNothingIsDrawn) {
  const ThemeState saved = window_layer_state().themes;
  // Marking the library as already sought, with a null function, makes alpha_blend act as if the
  // search had failed. It still answers 1, so the return value does not tell whether anything was
  // drawn.
  window_layer_state().themes.blend_library_sought = true;
  window_layer_state().themes.alpha_blend = 0;
  Dib source(2, 2), target(2, 2);
  source.fill(argb(255, 255, 0, 0));
  target.fill(argb(0, 0, 0, 255));
  EXPECT_EQ(alpha_blend(target.dc, 0, 0, 2, 2, source.dc, 0, 0, 2, 2), 1);
  GdiFlush();
  EXPECT_EQ(target.at(1, 1) & 0xFFFFFF, 0x0000FFu);
  // No fixture resets the state here, so it is put back by hand. The checks above are EXPECT and
  // not ASSERT, so a failure still reaches this line.
  window_layer_state().themes = saved;
}

// A disc whose alpha falls from the centre, premultiplied, over a chequered ground: to look at.
TEST(AlphaBlend, ASoftDiscOverAChequerboard) {
  const int size = 64;
  Dib picture(size, size), ground(size, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      ground.at(x, y) = ((x / 8 + y / 8) % 2) != 0 ? argb(0, 255, 255, 255) : argb(0, 90, 90, 90);
      const int dx = x - size / 2, dy = y - size / 2;
      const int distance2 = dx * dx + dy * dy, radius2 = (size / 2) * (size / 2);
      // Alpha falls with the square of the distance. Here radius2 is 1024: the centre gets 255, a
      // point 16 pixels to the side gets 255 - 255 * 256 / 1024 = 192, and from the radius
      // outwards it is 0.
      const int a = distance2 >= radius2 ? 0 : 255 - 255 * distance2 / radius2;
      picture.at(x, y) = argb(a, 220 * a / 255, 40 * a / 255, 0);
    }
  }
  // Both ground pixels are kept now because the blend overwrites them. The corner pixel at (1, 1)
  // has a squared distance of 1922, well outside the disc.
  const std::uint32_t centre_ground = ground.at(size / 2, size / 2), edge_ground = ground.at(1, 1);
  alpha_blend(ground.dc, 0, 0, size, size, picture.dc, 0, 0, size, size);
  GdiFlush();
  expect_over(ground.at(size / 2, size / 2), picture.at(size / 2, size / 2), centre_ground, "centre");
  EXPECT_EQ(ground.at(1, 1) & 0xFFFFFF, edge_ground & 0xFFFFFF);  // alpha 0 leaves the ground
  ground.save("alpha_blend_disc", 4);
}

// ---------------------------------------------------------------------------------------
// The window system itself.

// Whether the desktop is themed, asked of uxtheme without the runtime.
bool desktop_themed() {
  // Asked directly of the system, so that the expectations do not come from the code under test.
  // Both functions must exist and both must say yes; the null checks come first, so a missing
  // export is not called.
  HMODULE library = LoadLibraryA("uxtheme.dll");
  if (library == nullptr) return false;
  using Ask = BOOL(WINAPI*)();
  const auto active = reinterpret_cast<Ask>(reinterpret_cast<void*>(GetProcAddress(library, "IsThemeActive")));
  const auto app = reinterpret_cast<Ask>(reinterpret_cast<void*>(GetProcAddress(library, "IsAppThemed")));
  const bool themed = active != nullptr && app != nullptr && active() && app();
  FreeLibrary(library);
  return themed;
}

class SystemThemes : public ::testing::Test {
 protected:
  // The fresh state makes the runtime look for its libraries and ask about themes anew in each
  // test.
  void SetUp() override { window_layer_state().themes = ThemeState{}; }
  void TearDown() override { window_layer_state().themes = ThemeState{}; }
};

TEST_F(SystemThemes, GlyphsAndButtonsAreThemedOnlyOnAThemedDesktop) {
  const bool themed = desktop_themed();
  // The same test runs on both kinds of desktop: the answers, the changed pixels and the edit
  // colour are each expected to follow themed. The library handle must be set either way.
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 7, 0), themed ? 1 : 0);
  EXPECT_NE(window_layer_state().themes.theme_library, 0u) << "uxtheme from the system folder";
  for (const int operation : {0, 1, 5, 6}) {
    Dib picture(20, 20);
    picture.fill(argb(0, 255, 255, 255));
    const int answer = theme_services(nullptr, picture.dc, 2, 2, 16, 16, operation, 1);
    GdiFlush();
    int changed = 0;
    for (int y = 0; y < 20; ++y) {
      // Each comparison adds 0 or 1, so changed counts the pixels that are no longer white.
      for (int x = 0; x < 20; ++x) changed += (picture.at(x, y) & 0xFFFFFF) != 0xFFFFFF;
    }
    if (themed) {
      EXPECT_EQ(answer, 1) << operation;
      EXPECT_GT(changed, 0) << operation;
    } else {
      EXPECT_EQ(answer, 0) << operation;
      EXPECT_EQ(changed, 0) << operation;
    }
  }
  COLORREF colour = RGB(1, 2, 3);
  theme_services(nullptr, nullptr, 0, 0, 0, 0, 2, reinterpret_cast<std::intptr_t>(&colour));
  EXPECT_EQ(colour != RGB(1, 2, 3), themed);
}

TEST_F(SystemThemes, WithoutTheThemeLibraryNothingIsThemed) {
  // With sought set and the handle still null from the fresh state, the runtime does not search
  // again and takes the library as absent.
  window_layer_state().themes.theme_library_sought = true;  // and not found
  EXPECT_EQ(theme_services(nullptr, nullptr, 0, 0, 0, 0, 7, 0), 0);
  EXPECT_EQ(window_layer_state().themes.themes_active, 'n');
  Dib picture(20, 20);
  picture.fill(argb(0, 255, 255, 255));
  for (const int operation : {0, 1, 5, 6, 3}) {
    EXPECT_EQ(theme_services(nullptr, picture.dc, 2, 2, 16, 16, operation, 1), 0) << operation;
  }
  GdiFlush();
  for (int i = 0; i < 20 * 20; ++i) ASSERT_EQ(picture.bits[i] & 0xFFFFFF, 0xFFFFFFu) << i;
  COLORREF colour = RGB(1, 2, 3);
  theme_services(nullptr, nullptr, 0, 0, 0, 0, 2, reinterpret_cast<std::intptr_t>(&colour));
  EXPECT_EQ(colour, RGB(1, 2, 3));
}

// The themed parts side by side, to look at: hot and pressed toolbar buttons, radio buttons
// and check boxes unchecked and checked.
TEST_F(SystemThemes, ThemedPartsAsDrawn) {
  struct Shown {
    int operation;
    std::intptr_t extra;
  };
  const Shown shown[] = {{0, 0}, {1, 0}, {5, 0}, {5, 1}, {6, 0}, {6, 1}};
  // Six cells of 24 pixels after a margin of 4 give 148 pixels; the 20-pixel buttons leave 4 above
  // and below in the height of 28. There are no checks here, only the saved picture.
  Dib picture(6 * 24 + 4, 28);
  picture.fill(argb(0, 240, 240, 240));
  int x = 4;
  for (const Shown& part : shown) {
    theme_services(nullptr, picture.dc, x, 4, part.operation <= 1 ? 20 : 16, part.operation <= 1 ? 20 : 16,
                   part.operation, part.extra);
    x += 24;
  }
  GdiFlush();
  picture.save("themed_parts", 4);
}

// A window that counts the theme changes it is told of.
int theme_changes = 0;
// The count is a global because a window procedure has no access to the test's own variables.
LRESULT CALLBACK counting_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_THEMECHANGED) ++theme_changes;
  return DefWindowProcA(window, message, wparam, lparam);
}

TEST_F(SystemThemes, AWindowsThemeIsSwitchedOff) {
  WNDCLASSA type{};
  type.lpfnWndProc = counting_procedure;
  type.hInstance = GetModuleHandleA(nullptr);
  type.lpszClassName = "ThemeOffProbe";
  RegisterClassA(&type);
  HWND window = CreateWindowA("ThemeOffProbe", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                              type.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  using OpenTheme = HANDLE(WINAPI*)(HWND, LPCWSTR);
  using CloseTheme = HRESULT(WINAPI*)(HANDLE);
  HMODULE library = LoadLibraryA("uxtheme.dll");
  ASSERT_NE(library, nullptr);
  const auto open = reinterpret_cast<OpenTheme>(reinterpret_cast<void*>(GetProcAddress(library, "OpenThemeData")));
  const auto close = reinterpret_cast<CloseTheme>(reinterpret_cast<void*>(GetProcAddress(library, "CloseThemeData")));
  // Opened before the switch to show that the window could get a theme at all on a themed desktop;
  // otherwise the null afterwards would prove little.
  HANDLE before = open(window, L"Button");
  EXPECT_EQ(before != nullptr, desktop_themed());
  if (before != nullptr) close(before);
  // Reset just before the call, so that messages from creating the window do not count. The test
  // pumps no messages, so the change must reach the procedure during the call itself.
  theme_changes = 0;
  EXPECT_EQ(theme_services(window, nullptr, 0, 0, 0, 0, 3, 0), 0);
  EXPECT_EQ(theme_changes, 1);
  // No class of the window's own list is themed any more.
  EXPECT_EQ(open(window, L"Button"), nullptr);
  DestroyWindow(window);
  FreeLibrary(library);
}

TEST_F(SystemThemes, VisualStylesNeedTheManifestResource) {
  const std::string program = test::this_program_path();
  // A resource name that is expected not to be found: the call must fail and leave no activation
  // context behind.
  EXPECT_FALSE(activate_visual_styles(program.c_str(), "nomanif"));
  EXPECT_EQ(window_layer_state().themes.activation_context, 0u);
  HANDLE before = nullptr;
  // GetCurrentActCtx adds a reference to the context it returns, so both results are released
  // further down.
  GetCurrentActCtx(&before);
  EXPECT_TRUE(visual_styles().switch_on());
  const std::uintptr_t context = window_layer_state().themes.activation_context;
  ASSERT_NE(context, 0u);
  HANDLE now = nullptr;
  ASSERT_TRUE(GetCurrentActCtx(&now));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(now), context);
  ReleaseActCtx(now);
  if (before != nullptr) ReleaseActCtx(before);
  // Switched on once, the styles stay; a second switch makes no second context.
  EXPECT_TRUE(visual_styles().switch_on());
  EXPECT_EQ(window_layer_state().themes.activation_context, context);
  // Done before TearDown, which clears the ThemeState and with it the cookie and handle needed to
  // undo the activation. The context is deactivated first and then released.
  DeactivateActCtx(0, window_layer_state().themes.activation_cookie);
  ReleaseActCtx(reinterpret_cast<HANDLE>(context));
}

// A check box of the common controls that the visual styles bring, drawn into a picture.
std::vector<std::uint32_t> drawn_control(HWND control, Dib& picture, const std::string& shot) {
  // The same fill before each drawing means that two results can differ only by what the control
  // painted. WM_PRINTCLIENT paints into the given device context, so the control need not be
  // visible. The pixels are returned as a copy because the caller uses the picture again.
  picture.fill(argb(0, 255, 0, 255));
  SendMessageA(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(picture.dc), PRF_CLIENT | PRF_ERASEBKGND);
  GdiFlush();
  picture.save(shot, 4);
  return std::vector<std::uint32_t>(picture.bits, picture.bits + picture.width * picture.height);
}

TEST_F(SystemThemes, AControlWithItsThemeOffIsDrawnPlain) {
  // Without a theme both drawings would be plain and the comparison at the end would fail.
  if (!desktop_themed()) GTEST_SKIP() << "the desktop has no theme";
  // The styles must be active before the control is created, because the active context decides
  // which version of the BUTTON class CreateWindow finds.
  ASSERT_TRUE(activate_visual_styles(test::this_program_path().c_str(), "vk3manif"));
  HWND control = CreateWindowA("BUTTON", "Themed", WS_POPUP | BS_AUTOCHECKBOX, 0, 0, 90, 24, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
  ASSERT_NE(control, nullptr);
  SendMessageA(control, BM_SETCHECK, BST_CHECKED, 0);
  Dib picture(90, 24);
  const std::vector<std::uint32_t> themed = drawn_control(control, picture, "check_box_themed");
  theme_services(control, nullptr, 0, 0, 0, 0, 3, 0);
  const std::vector<std::uint32_t> plain = drawn_control(control, picture, "check_box_theme_off");
  EXPECT_NE(themed, plain);
  DestroyWindow(control);
  DeactivateActCtx(0, window_layer_state().themes.activation_cookie);
  ReleaseActCtx(reinterpret_cast<HANDLE>(window_layer_state().themes.activation_context));
}

WDX_CHILD_SCENARIO(visual_styles_option) {
  // Runs in a child process, so the parent can choose the environment the options are loaded from.
  // The exit code carries the answer back: 1 for on, 0 for off.
  load_runtime_options();
  std::printf("styles %d\n", visual_styles_on());
  return visual_styles_on();
}

TEST(VisualStylesOption, SwitchesTheStylesOnThroughTheThemeServices) {
  test::TempDir folder;
  test::ChildOptions options;
  options.working_directory = folder.path();
  // Removed so that settings inherited from the machine cannot switch the styles on in the first
  // run. The second run keeps this list and sets two of the same names, so it relies on the set
  // values winning.
  options.unset_environment = {"WDXVST", "HDVVST", "WDXCFG", "HDVCFG"};
  EXPECT_EQ(test::run_child("visual_styles_option", options).exit_code, 0);
  options.set_environment = {{"WDXVST", "1"}, {"HDVVST", "1"}};
  const test::ChildResult child = test::run_child("visual_styles_option", options);
  EXPECT_EQ(child.exit_code, 1) << child.output;
}

WDX_CHILD_SCENARIO(exit_at_once) {
  std::printf("before\n");
  // Flushed by hand so that the parent's check of the text does not depend on exit_process
  // emptying the stdio buffers.
  std::fflush(stdout);
  exit_process();
}

TEST(ProcessExit, EndsAtOnceWithExitCodeZero) {
  const test::ChildResult child = test::run_child("exit_at_once");
  EXPECT_FALSE(child.timed_out);
  EXPECT_EQ(child.exit_code, 0);
  // The text proves that the child got as far as the scenario, so the exit code 0 is not that of a
  // child that ended earlier.
  EXPECT_NE(child.output.find("before"), std::string::npos) << child.output;
}

}  // namespace
}  // namespace wdx
