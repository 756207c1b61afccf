// List box items in the UTF-8 mode (?IBM 32): the field's UTF-8 value goes into the list as
// wide text and comes back as UTF-8. A process of its own, for the option is read once.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_display.h"
#include "runtime/window/field_controls.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kTerminate = 16, kAddMemoryPanel = 128;

// An environment's SetUp runs before the first test and its fixture, so the option is in place
// before any runtime call of this process can read it.
class Utf8Mode : public ::testing::Environment {
 public:
  void SetUp() override { test::set_option("IBM", "32"); }
};
// Registration happens while globals are initialised, before main runs the tests. GoogleTest takes
// ownership of the object, so it is not deleted here.
const ::testing::Environment* const kOptions = ::testing::AddGlobalTestEnvironment(new Utf8Mode);

class Utf8Lists : public test::FreshRuntime {
 protected:
  // The order is fixed: the window must be open and the panel's image added before the panel can
  // be loaded, and the test can select field 1 only once it is.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec spec;
    spec.name = "U";
    spec.show = 0;
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
    test::PanelSpec panel;
    panel.name = "UTF8";
    test::FieldSpec field;
    field.number = 1;
    field.kind = 'l';
    panel.fields.push_back(field);
    list_ = test::memory_list({{"UTF8", test::panel_image(panel)}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list_), 0);
    std::vector<std::uint8_t> name = test::name_block("UTF8");
    ASSERT_EQ(dispatch(kLoadPanel, name), 0);
  }
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    dispatch(kTerminate, none);
    test::FreshRuntime::TearDown();
  }
  std::vector<std::uint8_t> list_;
};

TEST_F(Utf8Lists, ItemsGoInAsWideTextAndComeBackAsUtf8) {
  // There is no LBS_SORT, so items keep the order of the value and index 1 is the second one.
  HWND control = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | LBS_NOTIFY, 0, 0, 200, 100,
                                 test::window_of("U"), nullptr, nullptr, nullptr);
  ASSERT_EQ(select_field(1), 0);
  const FieldPlace place = current_field_place();
  const auto handle = reinterpret_cast<std::uintptr_t>(control);
  // The record keeps the handle in two halves: the low 32 bits in the field's own part, the high
  // 32 bits in its definition.
  put<field_base::HandleLow>(place.own.s1, static_cast<std::uint32_t>(handle));
  put<field_attributes::HandleHigh>(place.definition.s2, static_cast<std::uint32_t>(handle >> 32));
  // The length counts bytes, not characters. The value has 11 bytes: the first item takes 6, with
  // two letters of two bytes each, and the 5 left over are filled with one blank to 6. As wide
  // text that second item is five characters long.
  put<field_base::ItemLength>(place.definition.s1, 6);
  const std::string value = "\xC3\xA9t\xC3\xA9 caf\xC3\xA9";  // "été " and "café", items of 6 bytes
  fill_list_control(value.data(), value.size());
  wchar_t wide[16] = {};
  SendMessageW(control, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(wide));
  EXPECT_EQ(std::wstring(wide), L"caf\u00E9 ");
  select_list_item_by_text("caf\xC3\xA9");
  // Six bytes come back, the filled blank included; the two marks left over show that nothing is
  // written beyond the item.
  std::string read(8, '#');
  EXPECT_EQ(get_list_selection(read.data(), read.size(), 0), 6u);
  EXPECT_EQ(read, "caf\xC3\xA9 ##");
}

}  // namespace
}  // namespace wdx
