// add-memory-panel-language takes the variant of the language number, which the runtime reads
// once per process: this program holds only this test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

class PanelLanguage : public test::FreshRuntime {};

TEST_F(PanelLanguage, TheVariantOfTheLanguageNumberIsRegistered) {
  test::set_option("LNG", "2");
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> variants;
  for (const char* title : {"English", "Deutsch", "Francais"}) {
    test::PanelSpec spec;
    spec.name = "LANG";
    spec.texts[1] = title;
    variants.emplace_back("LANG", test::panel_image(spec));
  }
  std::vector<std::uint8_t> list = test::memory_list(variants);
  ASSERT_EQ(dispatch(146, list), 0);
  std::vector<std::uint8_t> load = test::name_block("LANG");
  ASSERT_EQ(dispatch(2, load), 0);
  std::vector<std::uint8_t> get = test::get_panel_block("LANG");
  ASSERT_EQ(dispatch(6, get), 0);
  EXPECT_EQ(std::string(get.begin() + 2 + 30 + 48 + 76 + 11, get.begin() + 2 + 30 + 48 + 76 + 19), "Francais");
  test::set_option("LNG", nullptr);
}

}  // namespace
}  // namespace wdx
