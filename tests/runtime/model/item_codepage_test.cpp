// The code-page translation of item texts with ?IBM set to 1 before the first window opens:
// the static build translates between code page 437 and 1252, the library build never does.
// Texts 3, 7 and 8 of a field and the box characters of a line item are never translated.
// Menu item texts are translated as put-menu stores them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/build_config.h"
#include "runtime/common/installed.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_value_display.h"
#include "runtime/model/field_values.h"
#include "runtime/model/item_display.h"
#include "runtime/model/item_text.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/text/codepage.h"
#include "tests/runtime/model/item_blocks.h"

namespace wdx {
namespace {

using test::dispatch;

class TranslatingOption : public ::testing::Environment {
 public:
  void SetUp() override { test::set_option("IBM", "1"); }
};
const ::testing::Environment* const kOption = ::testing::AddGlobalTestEnvironment(new TranslatingOption);

constexpr char kUmlaut437 = '\x81';   // u with diaeresis in code page 437
constexpr char kUmlaut1252 = '\xFC';  // the same in 1252

class ItemCodePage : public test::ItemPanel {
 protected:
  // The stored bytes of text k of field 1.
  std::string stored_text(std::size_t k) {
    const CurrentPanel& panel = runtime_context().panel;
    const std::uint8_t* record = panel.block + panel.fields;
    const std::uint16_t header = get_u16le(record + 2);
    const std::uint8_t* texts = record + 2 + header + get_u16le(record + 4) + get_u16le(record + 6);
    std::size_t start = 0;
    for (std::size_t i = 0; i < k; ++i) start += get_u16le(record + 2 + 2 * (4 + i));
    return std::string(reinterpret_cast<const char*>(texts) + start, get_u16le(record + 2 + 2 * (4 + k)));
  }
};

TEST_F(ItemCodePage, FieldTextsAreTranslatedButClassUserDataAndHelpKeyword) {
  test::FieldDef field;
  for (std::size_t k = 0; k < 9; ++k) field.texts[k] = std::string("t") + kUmlaut437;
  ASSERT_EQ(put(field), 0);
  const char shown = kLibraryBuild ? kUmlaut437 : kUmlaut1252;
  for (std::size_t k = 0; k < 9; ++k) {
    EXPECT_EQ(stored_text(k), std::string("t") + (k == 3 ? kUmlaut437 : shown)) << "text " << k;
  }
  const std::vector<std::string> texts = test::texts_of(get(1));
  for (std::size_t k = 0; k < 9; ++k) {
    // Texts 7 and 8 come back as they are stored, the others back in the program's code page.
    const char back = k == 7 || k == 8 ? shown : kUmlaut437;
    EXPECT_EQ(texts[k], std::string("t") + back) << "text " << k;
  }
}

TEST_F(ItemCodePage, ALineItemKeepsItsBoxCharacterAndATextItemIsTranslated) {
  std::vector<std::uint8_t> line = test::static_put_block(test::StaticDef{1, 1, 1, 10, 0, 0, 0, 'l', 0, 0, "\xC4"});
  ASSERT_EQ(dispatch(test::kPutStatic, line), 0);
  std::vector<std::uint8_t> text = test::static_put_block(test::StaticDef{2, 2, 1, 10, 0, 0, 0, 0, 0, 0, std::string(1, kUmlaut437)});
  ASSERT_EQ(dispatch(test::kPutStatic, text), 0);
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint8_t* first = panel.block + panel.statics;
  EXPECT_EQ(first[28], 0xC4);
  const std::uint8_t* second = first + get_u16le(first);
  EXPECT_EQ(second[28], static_cast<std::uint8_t>(kLibraryBuild ? kUmlaut437 : kUmlaut1252));
  for (const std::int16_t id : {std::int16_t{1}, std::int16_t{2}}) {
    std::vector<std::uint8_t> block = test::static_get_block(id, 0, 0, 4);
    ASSERT_EQ(dispatch(test::kGetStatic, block), 0);
    EXPECT_EQ(test::areas_of(block).variable[0], id == 1 ? 0xC4 : static_cast<std::uint8_t>(kUmlaut437));
  }
}

TEST_F(ItemCodePage, TheTablesMapTheConsoleCharactersBothWays) {
  const std::string console = "\x81\x98\xED\xB3 ";
  std::string shown(console.size(), 0);
  oem_to_ansi(console.size(), console.data(), shown.data());
  std::string back(console.size(), 0);
  ansi_to_oem(shown.size(), shown.data(), back.data());
  if (kLibraryBuild) {
    EXPECT_EQ(shown, console);
  } else {
    EXPECT_EQ(shown, "\xFC\xFD\xD8  ");  // a box character has no 1252 form
    EXPECT_EQ(back, "\x81\x98\xED  ");
  }
  EXPECT_EQ(ansi_to_oem_char(0xE9), 0x82);
}

// A list item is translated from the program's code page only when it comes from the
// program's data: the program length exceeds the item length and the panel has its data.
TEST_F(ItemCodePage, AListItemIsTranslatedOnlyWhenItComesFromProgramData) {
  // Fields 1 to 3: program lengths 8, 4 and 2 over items of 4.
  for (const std::int16_t program_length : {std::int16_t{8}, std::int16_t{4}, std::int16_t{2}}) {
    test::FieldDef field;
    field.kind('l');
    field.row = program_length;
    field.item_length = 4;
    field.program_length = program_length;
    ASSERT_EQ(put(field), 0);
  }
  const std::string item = std::string("a") + kUmlaut437;
  const auto copy_of = [&](std::int16_t number) {
    EXPECT_EQ(select_field(number), 0);
    std::string copied(item.size(), 0);
    EXPECT_EQ(copy_item_text(item.size(), item.data(), copied.data()), 0);
    return copied;
  };
  const std::string translated = std::string("a") + (kLibraryBuild ? kUmlaut437 : kUmlaut1252);
  EXPECT_EQ(copy_of(1), item);  // no program data yet
  std::vector<std::uint8_t> data(16, 0);
  dispatch(13, data.data());
  EXPECT_EQ(copy_of(1), translated);
  EXPECT_EQ(copy_of(2), item);
  EXPECT_EQ(copy_of(3), item);
}

// A put-menu block "MENU" of n items, each of part 1 six bytes, part 2 two, part 3 a 2-byte
// lead and a 4-byte text.
std::vector<std::uint8_t> menu_of(std::uint16_t n, const std::string& text) {
  constexpr std::uint16_t kItem = 6 + 2 + 6;
  const auto items = static_cast<std::uint16_t>(n * kItem);
  std::vector<std::uint8_t> block(2 + 18 + 2 + 18 + items, ' ');
  const std::uint16_t header[9] = {18, 2, 18, items, 6, 2, 6, 2, 4};
  for (std::size_t i = 0; i < 9; ++i) put_u16le(block.data() + 2 + 2 * i, header[i]);
  put_u16le(block.data() + 20, n);
  std::memcpy(block.data() + 22, "MENU    ", 8);
  for (std::uint16_t i = 0; i < n; ++i) {
    std::uint8_t* item = block.data() + 40 + i * kItem;
    put_i16le(item, static_cast<std::int16_t>(i + 1));
    put_i16le(item + 2, 0);
    put_i16le(item + 4, 0);
    std::memcpy(item + 10, text.data(), std::min<std::size_t>(text.size(), 4));
  }
  return block;
}

// The first put-menu translates every item, and a later one the items of its own count.
TEST_F(ItemCodePage, PutMenuTranslatesTheTextsOfAllItsItems) {
  const std::string text = std::string("t") + kUmlaut437 + "  ";
  const auto shown = static_cast<std::uint8_t>(kLibraryBuild ? kUmlaut437 : kUmlaut1252);
  for (const std::uint16_t n : {std::uint16_t{1}, std::uint16_t{3}}) {
    std::vector<std::uint8_t> block = menu_of(n, text);
    ASSERT_EQ(dispatch(17, block), 0);
    const MenuView menu = current_menu_view();
    ASSERT_EQ(menu.count, n);
    for (std::uint32_t i = 0; i < n; ++i) EXPECT_EQ(menu.text_of(i)[1], shown) << n << " items, item " << i;
  }
}

// What a combo box and a button caption show of program data: the display code page.
class ShownTexts final : public ItemDisplay, public FieldValueDisplay {
 public:
  std::vector<std::string> shown;
  int set_button_caption(const char* caption, std::size_t length) override {
    shown.emplace_back(caption, length);
    return 0;
  }
  int show_field_value(const char* text, std::size_t length, std::size_t, std::uint8_t, std::size_t, char) override {
    shown.emplace_back(text, length);
    return 0;
  }
};

TEST_F(ItemCodePage, AComboBoxValueAndAButtonCaptionFromProgramDataAreShownTranslated) {
  ShownTexts recorder;
  struct Installed {
    ItemDisplay* items = installed<ItemDisplay>();
    FieldValueDisplay* values = installed<FieldValueDisplay>();
    ~Installed() {
      installed<ItemDisplay>() = items;
      installed<FieldValueDisplay>() = values;
    }
  } restored;
  install<ItemDisplay>(recorder);
  install<FieldValueDisplay>(recorder);
  test::FieldDef combo;
  combo.number = 1;
  combo.kind('o');
  combo.program_length = 2;
  combo.item_length = 2;
  combo.texts[2] = "aabb";
  ASSERT_EQ(put(combo), 0);
  std::vector<std::uint8_t> data = {'t', static_cast<std::uint8_t>(kUmlaut437)};
  ASSERT_EQ(dispatch(13, data.data()), 0);
  ASSERT_EQ(select_field(1), 0);
  refresh_field();
  const std::string caption = std::string("O") + kUmlaut437;
  set_field_caption(caption.data(), caption.size(), 'p');
  set_field_caption(caption.data(), caption.size(), 0);
  const char shown = kLibraryBuild ? kUmlaut437 : kUmlaut1252;
  EXPECT_EQ(recorder.shown, (std::vector<std::string>{std::string("t") + shown, std::string("O") + shown, caption}));
}

}  // namespace
}  // namespace wdx
