// A thousand panels put, displayed, cleared and closed on a real window under Wine: the colour
// cache, the fonts the runtime made and the process's GDI objects end where they stood after
// the first cycle, whatever the painting made on the way.
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/window/colour_cache.h"
#include "runtime/window/gdi_objects.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kPutPanel = 5, kClearWindow = 11, kCloseWindow = 12,
                       kTerminate = 16, kSetCurrentPanel = 18, kPutFont = 30, kPutColour = 40;
constexpr int kCycles = 1000;
constexpr std::uint16_t kStoreColour = 20, kStoreGradient = 21;
constexpr std::int16_t kStoreFont = 5;

// A parameter block of three areas.
std::vector<std::uint8_t> item_block(std::uint16_t length1, std::uint16_t length2, std::uint16_t length3) {
  std::vector<std::uint8_t> block(10u + length1 + length2 + length3, 0);
  put_u16le(block.data() + 2, 8);
  put_u16le(block.data() + 4, length1);
  put_u16le(block.data() + 6, length2);
  put_u16le(block.data() + 8, length3);
  return block;
}

// A store colour: foreground, background and second colour records of 8 bytes.
std::vector<std::uint8_t> colour_block(std::uint16_t id, const std::array<std::uint8_t, 24>& records) {
  std::vector<std::uint8_t> block = item_block(2, 24, 0);
  put_u16le(block.data() + 10, id);
  std::memcpy(block.data() + 12, records.data(), records.size());
  return block;
}

std::vector<std::uint8_t> font_block(std::int16_t id, std::int16_t height, const std::string& face) {
  constexpr std::uint16_t kFixed = 20;
  std::vector<std::uint8_t> block = item_block(kFixed, 6, static_cast<std::uint16_t>(face.size()));
  std::uint8_t* fixed = block.data() + 10;
  put_i16le(fixed, id);
  put_i16le(fixed + 4, height);
  std::memcpy(fixed + kFixed, "vb   ", 5);
  std::memcpy(fixed + kFixed + 6, face.data(), face.size());
  return block;
}

DWORD gdi_objects() { return GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS); }

struct Counts {
  std::uint32_t colour_objects = 0;
  std::size_t fonts = 0;
  DWORD system = 0;  // 0: the system does not count them
};

Counts counts() { return Counts{live_colour_objects(), live_gdi_font_count(), gdi_objects()}; }

class PaintLeaks : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    std::array<std::uint8_t, 24> rgb{};
    rgb[1] = 'r';
    rgb[4] = 200;
    rgb[5] = 40;
    rgb[6] = 40;
    rgb[9] = 'r';
    rgb[14] = 230;
    std::vector<std::uint8_t> colour = colour_block(kStoreColour, rgb);
    ASSERT_EQ(dispatch(kPutColour, colour), 0);
    std::array<std::uint8_t, 24> gradient{};
    gradient[1] = 'r';
    gradient[9] = 'g';
    gradient[12] = 250;
    gradient[17] = 'v';
    gradient[22] = 250;
    std::vector<std::uint8_t> second = colour_block(kStoreGradient, gradient);
    ASSERT_EQ(dispatch(kPutColour, second), 0);
    std::vector<std::uint8_t> font = font_block(kStoreFont, 18, "Arial");
    ASSERT_EQ(dispatch(kPutFont, font), 0);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    EXPECT_EQ(live_colour_objects(), 0u);
    test::FreshRuntime::TearDown();
  }

  // Statics in built-in and store colours and a store font, entry fields of every frame family
  // with colours and values, and a titled group with a coloured border around two of them.
  void put_panel_items() {
    static constexpr std::array<std::uint8_t, 9> kFrames = {'a', 'b', 'C', 'd', '3', 't', 'f', 'l', 'g'};
    static constexpr std::array<std::uint8_t, 6> kColours = {0, 1, 5, 8, kStoreColour, kStoreGradient};
    for (std::int16_t n = 1; n <= 12; ++n) {
      test::StaticDef item;
      item.id = n;
      item.row = static_cast<std::int16_t>(n);
      item.column = 1;
      item.text = "Label " + std::to_string(n);
      item.colour = kColours[static_cast<std::size_t>(n) % kColours.size()];
      item.font = n % 3 == 0 ? kStoreFont : 0;
      item.justify = n % 4 == 0 ? 'r' : 0;
      item.width = 100;
      std::vector<std::uint8_t> block = test::static_put_block(item);
      ASSERT_EQ(dispatch(test::kPutStatic, block), 0) << n;
    }
    for (std::int16_t n = 1; n <= 12; ++n) {
      test::FieldDef field;
      field.number = n;
      field.row = static_cast<std::int16_t>(n);
      field.column = 14;
      field.width = 150;
      field.height = 10;
      field.maximum_length = 10;
      field.program_length = 0;
      field.named("F" + std::to_string(n)).kind(0);
      field.attributes[70] = kColours[static_cast<std::size_t>(n) % kColours.size()];
      field.attributes[72] = kFrames[static_cast<std::size_t>(n) % kFrames.size()];
      field.attributes[49] = static_cast<std::uint8_t>(n % 2 == 0 ? 5 : kStoreColour);
      field.texts[2] = "Value " + std::to_string(n);
      std::vector<std::uint8_t> block = test::field_put_block(field);
      ASSERT_EQ(dispatch(test::kPutField, block), 0) << n;
    }
    test::GroupDef group;
    group.id = 1;
    group.row = 1;
    group.column = 13;
    group.width = 180;
    group.height = 30;
    group.members = {1, 2};
    group.title = "Group";
    group.border_type = 'A';
    group.border_colour = kStoreColour;
    std::vector<std::uint8_t> block = test::group_put_block(group);
    ASSERT_EQ(dispatch(test::kPutGroup, block), 0);
  }

  // One cycle: a window opened, a panel put into it and displayed, the window cleared and closed.
  // Showing a window costs Wine its wait for the display, so only the first and the last are
  // shown; the others are drawn on hidden windows with the same objects.
  void cycle(bool shown = false) {
    test::WindowSpec spec;
    spec.name = "LEAKS";
    spec.columns = 40;
    spec.rows = 16;
    spec.show = shown ? 0 : 'x';
    spec.title = "Leaks";
    std::vector<std::uint8_t> window = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, window), 0);
    test::PanelSpec panel;
    panel.name = "LEAKS";
    panel.width = 40;
    panel.height = 16;
    std::vector<std::uint8_t> put = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    std::vector<std::uint8_t> select = test::name_block("LEAKS");
    ASSERT_EQ(dispatch(kSetCurrentPanel, select), 0);
    put_panel_items();
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    if (shown) {
      HWND handle = test::window_of("LEAKS");
      ASSERT_NE(handle, nullptr);
      test::WindowPicture(handle).save("paint_leaks");
    }
    ASSERT_EQ(dispatch(kClearWindow, none), 0);
    ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  }
};

TEST_F(PaintLeaks, AThousandDisplayClearCloseCyclesLeaveTheObjectCountsWhereTheyStarted) {
  // The first cycle makes what every later one finds cached.
  cycle(true);
  const Counts start = counts();
  ASSERT_GT(start.colour_objects, 0u) << "nothing was painted in a colour";
  for (int n = 1; n <= kCycles; ++n) {
    cycle(n == kCycles);
    if (HasFatalFailure()) return;
    // Checked on the way, so that a leak stops the run early.
    if (n % 100 != 0) continue;
    const Counts now = counts();
    ASSERT_EQ(now.colour_objects, start.colour_objects) << "after " << n << " cycles";
    ASSERT_EQ(now.fonts, start.fonts) << "after " << n << " cycles";
    if (start.system != 0) {
      ASSERT_EQ(now.system, start.system) << "after " << n << " cycles";
    }
  }
}

}  // namespace
}  // namespace wdx
