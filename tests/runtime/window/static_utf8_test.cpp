// Static texts measured in the UTF-8 mode (?IBM 32): as the wide text they are drawn as, not
// as their bytes. A process of its own, for the option is read once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/model/fonts_colours.h"
#include "runtime/window/cell_metrics.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

class Utf8Mode : public ::testing::Environment {
 public:
  void SetUp() override { test::set_option("IBM", "32"); }
};
const ::testing::Environment* const kOptions = ::testing::AddGlobalTestEnvironment(new Utf8Mode);

class Utf8Statics : public test::ItemPanel {};

TEST_F(Utf8Statics, ATextStoredWithWidthZeroIsMeasuredAsItsWideCharacters) {
  const char* text = "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC";  // "été €" in UTF-8: 5 characters, 9 bytes
  std::vector<std::uint8_t> put = test::static_put_block(test::StaticDef{1, 2, 2, 0, 0, 0, 1, 0, 0, 0, text});
  ASSERT_EQ(test::dispatch(test::kPutStatic, put), 0);
  std::vector<std::uint8_t> block = test::static_get_block(1, 0, 0);
  ASSERT_EQ(test::dispatch(test::kGetStatic, block), 0);
  apply_font(0);
  HDC dc = GetDC(nullptr);
  HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(current_font().handle)));
  SIZE wide{}, bytes{};
  GetTextExtentPoint32W(dc, L"\u00E9t\u00E9 \u20AC", 5, &wide);
  GetTextExtentPoint32A(dc, text, 9, &bytes);
  SelectObject(dc, before);
  ReleaseDC(nullptr, dc);
  ASSERT_NE(wide.cx, bytes.cx);
  const int width8 = current_cell_metrics().width8;
  EXPECT_EQ(test::base_word(block, 6), wide.cx * 80 / width8 + 1);
}

}  // namespace
}  // namespace wdx
