// Property access through set-property and get-property: the bytes of every object letter as
// its get operation answers them, changes in place and through the object's put operation,
// the conversions, the refusals, and the long-value tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/model/property_access.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

constexpr std::int16_t kGetPanel = 6, kGetWindow = 34, kSetProperty = 93, kGetProperty = 121;

struct Ask {
  Ask(char object_letter, char section_letter, char text_letter = ' ', int at = 0, int bytes = 0, char conversion_letter = ' ',
      char redisplay_letter = ' ', char operation_letter = ' ', std::vector<std::int16_t> identity_words = {})
      : object(object_letter), section(section_letter), text(text_letter), offset(at), length(bytes),
        conversion(conversion_letter), redisplay(redisplay_letter), operation(operation_letter),
        identity(std::move(identity_words)) {}
  char object;
  char section;
  char text;
  int offset;
  int length;
  char conversion;
  char redisplay;
  char operation;
  std::vector<std::int16_t> identity;
};

// A property request: binary area the identity, character area the 16 letters, variable area
// the value (blank padded to room), then 8 bytes of 0xEE; with a long value the list is 18
// bytes long and the value follows the variable area.
std::vector<std::uint8_t> property_block(const Ask& ask, const std::string& value, std::uint16_t room,
                                         const std::vector<std::uint8_t>* long_value = nullptr) {
  const std::uint16_t list = long_value != nullptr ? 18 : 8;
  const std::uint16_t binary = 6;
  std::vector<std::uint8_t> block(2 + list + binary + 16 + room, 0);
  put_u16le(block.data() + 2, list);
  put_u16le(block.data() + 4, binary);
  put_u16le(block.data() + 6, 16);
  put_u16le(block.data() + 8, room);
  if (long_value != nullptr) put_u32le(block.data() + 2 + 14, static_cast<std::uint32_t>(long_value->size()));
  std::uint8_t* at = block.data() + 2 + list;
  for (std::size_t i = 0; i < ask.identity.size() && i < 3; ++i) put_i16le(at + 2 * i, ask.identity[i]);
  char letters[17];
  std::snprintf(letters, sizeof letters, "%c%c%c%05d%05d%c%c%c", ask.object, ask.section, ask.text, ask.offset % 100000,
                ask.length % 100000, ask.conversion, ask.redisplay, ask.operation);
  std::memcpy(at + binary, letters, 16);
  std::uint8_t* variable = at + binary + 16;
  std::memset(variable, ' ', room);
  std::memcpy(variable, value.data(), std::min<std::size_t>(value.size(), room));
  if (long_value != nullptr) block.insert(block.end(), long_value->begin(), long_value->end());
  block.insert(block.end(), 8, 0xEE);
  return block;
}

std::string variable_of(const std::vector<std::uint8_t>& block) {
  const std::uint16_t list = get_u16le(block.data() + 2);
  const std::size_t at = 2u + list + get_u16le(block.data() + 4) + get_u16le(block.data() + 6);
  return std::string(block.begin() + static_cast<std::ptrdiff_t>(at),
                     block.begin() + static_cast<std::ptrdiff_t>(at + get_u16le(block.data() + 8)));
}

std::string bytes_text(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t n) {
  return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

class Properties : public test::ItemPanel {
 protected:
  void SetUp() override {
    test::ItemPanel::SetUp();
    test::PanelSpec spec = test::every_kind_of_item("ITEMS");
    spec.fields[0].texts = {"XXXX", "0123456789", "value", "class"};
    test::put_items(spec);
  }
  // get-property: the answer, the variable area in `out`.
  int property(const Ask& ask, std::string& out, std::uint16_t room = 64) {
    std::vector<std::uint8_t> block = property_block(ask, "", room);
    const int result = dispatch(kGetProperty, block);
    out = variable_of(block);
    EXPECT_EQ(block[block.size() - 8], 0xEE) << "wrote past the variable area";
    return result;
  }
  std::string property(const Ask& ask, std::uint16_t room = 64) {
    std::string out;
    EXPECT_EQ(property(ask, out, room), 0);
    return out;
  }
  int set(const Ask& ask, const std::string& value) {
    std::vector<std::uint8_t> block = property_block(ask, value, static_cast<std::uint16_t>(value.size()));
    return dispatch(kSetProperty, block);
  }
  std::vector<std::string> field_texts(std::int16_t number) { return test::texts_of(get(number)); }
};

// What the get operation of each object answers, and where its two first areas lie.
struct GetOperation {
  char object;
  std::vector<std::int16_t> identity;
  std::int16_t code;
  std::vector<std::uint8_t> (*block)();
};

std::vector<std::uint8_t> window_get() { return test::window_name_block("ITEMS"); }
std::vector<std::uint8_t> panel_get() { return test::get_panel_block("ITEMS"); }
std::vector<std::uint8_t> field_get() { return test::field_get_block(4); }
std::vector<std::uint8_t> static_get() { return test::static_get_block(3, 14, 1); }
std::vector<std::uint8_t> group_get() { return test::group_get_block(1); }
std::vector<std::uint8_t> repeat_get() { return test::repeat_get_block(1); }

TEST_F(Properties, EveryObjectsBytesAreThoseOfItsGetOperation) {
  const std::vector<GetOperation> operations = {
      {'W', {}, kGetWindow, window_get},          {'P', {}, kGetPanel, panel_get},
      {'F', {4}, test::kGetField, field_get},     {'S', {3, 14, 1}, test::kGetStatic, static_get},
      {'G', {1}, test::kGetGroup, group_get},     {'R', {1}, test::kGetRepeatGroup, repeat_get},
  };
  for (const GetOperation& operation : operations) {
    std::vector<std::uint8_t> block = operation.block();
    ASSERT_EQ(dispatch(operation.code, block), 0) << operation.object;
    const test::BlockAreas areas = test::areas_of(block);
    for (const char section : {'N', 'C'}) {
      const std::vector<std::uint8_t>& expected = section == 'N' ? areas.binary : areas.character;
      const std::size_t n = std::min<std::size_t>(expected.size(), 12);
      const std::size_t offset = expected.size() > 14 ? 2 : 0;
      Ask ask{operation.object, section, ' ', static_cast<int>(offset), static_cast<int>(n - offset)};
      ask.identity = operation.identity;
      EXPECT_EQ(property(ask).substr(0, n - offset), bytes_text(expected, offset, n - offset))
          << operation.object << " " << section;
    }
  }
  // A text: field 1's caption, and its length word in the length list.
  EXPECT_EQ(property(Ask{'F', 'V', 'B', 0, 10, ' ', ' ', ' ', {1}}).substr(0, 10), "0123456789");
  EXPECT_EQ(property(Ask{'F', 'L', ' ', 2 * 5, 0, ' ', ' ', ' ', {1}}).substr(0, 6), "00010 ");
}

TEST_F(Properties, SetInPlaceShowsInTheGetOperation) {
  struct Case {
    GetOperation operation;
    std::size_t offset;
    std::int16_t value;
  };
  const std::vector<Case> cases = {
      {{'W', {}, kGetWindow, window_get}, 32, 12},  // the cell width
      {{'P', {}, kGetPanel, panel_get}, 14, 123},   // the help key
      {{'F', {4}, test::kGetField, field_get}, 34, -77},
      {{'S', {3, 14, 1}, test::kGetStatic, static_get}, 10, 3},
      {{'G', {1}, test::kGetGroup, group_get}, 12, 4},
      {{'R', {1}, test::kGetRepeatGroup, repeat_get}, 18, 2},
  };
  for (const Case& c : cases) {
    Ask ask{c.operation.object, 'N', ' ', static_cast<int>(c.offset), 0, 'N'};
    ask.identity = c.operation.identity;
    ASSERT_EQ(set(ask, std::to_string(c.value)), 0) << c.operation.object;
    std::vector<std::uint8_t> block = c.operation.block();
    ASSERT_EQ(dispatch(c.operation.code, block), 0);
    EXPECT_EQ(get_i16le(test::areas_of(block).binary.data() + c.offset), c.value) << c.operation.object;
  }
}

TEST_F(Properties, ConversionsReadAndWriteTheirTextForms) {
  struct Case {
    const char* what;
    char section;
    int offset, length;
    char conversion;
    std::string value;  // set
    std::string text;   // get
    std::vector<std::uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"16-bit numbers", 'N', 10, 0, 'N', "-12", "00012-", {0xF4, 0xFF}},
      {"32-bit numbers", 'N', 30, 0, 'L', "70000", "00070000 ", {0x70, 0x11, 0x01, 0x00}},
      {"bytes as numbers", 'C', 49, 2, 'D', "12 34", "0001200034", {12, 34}},
      {"bytes as bits", 'C', 52, 1, 'B', "10100000", "10100000 ", {0xA0}},
      {"bytes as they are", 'C', 0, 6, ' ', "RENAME", "RENAME", {'R', 'E', 'N', 'A', 'M', 'E'}},
  };
  for (const Case& c : cases) {
    const Ask ask{'F', c.section, ' ', c.offset, c.length, c.conversion, ' ', ' ', {2}};
    ASSERT_EQ(set(ask, c.value), 0) << c.what;
    EXPECT_EQ(property(ask).substr(0, c.text.size()), c.text) << c.what;
    const test::BlockAreas areas = test::areas_of(get(2));
    const std::vector<std::uint8_t>& section = c.section == 'N' ? areas.binary : areas.character;
    EXPECT_EQ(std::vector<std::uint8_t>(section.begin() + c.offset, section.begin() + c.offset + static_cast<std::ptrdiff_t>(c.bytes.size())),
              c.bytes)
        << c.what;
  }
}

TEST_F(Properties, TextOperationsRebuildTheFieldThroughPutField) {
  // Insert three bytes at the front of the first text.
  ASSERT_EQ(set(Ask{'F', 'V', 'A', 0, 3, ' ', ' ', 'I', {1}}, "abc"), 0);
  EXPECT_EQ(field_texts(1)[0], "abcXXXX");
  // Delete from offset 5, 100 bytes asked, on a 10-byte text: its last 5 bytes go.
  ASSERT_EQ(set(Ask{'F', 'V', 'B', 5, 100, ' ', ' ', 'D', {1}}, ""), 0);
  EXPECT_EQ(field_texts(1)[1], "01234");
  // The texts behind stay as they were.
  EXPECT_EQ(field_texts(1)[2], "value");
  EXPECT_EQ(field_texts(1)[3], "class");
  // Past the text's end: the gap is zero bytes.
  ASSERT_EQ(set(Ask{'F', 'V', 'B', 7, 2, ' ', ' ', ' ', {1}}, "zz"), 0);
  EXPECT_EQ(field_texts(1)[1], std::string("01234\0\0zz", 9));
  // A length change: the text becomes offset + length long.
  ASSERT_EQ(set(Ask{'F', 'V', 'C', 0, 3, ' ', ' ', 'L', {1}}, "VAL"), 0);
  EXPECT_EQ(field_texts(1)[2], "VAL");
  // A change that fits, with redisplay asked: rebuilt through put-panel, the value stored.
  ASSERT_EQ(set(Ask{'P', 'C', ' ', 17, 1, ' ', 'R'}, "Q"), 0);
  std::vector<std::uint8_t> panel = test::get_panel_block("ITEMS");
  ASSERT_EQ(dispatch(kGetPanel, panel), 0);
  EXPECT_EQ(test::areas_of(panel).character[17], 'Q');
}

TEST_F(Properties, RebuiltRecordsAreStoredThroughEachObjectsPutOperation) {
  // Redisplay asked, or a text that grows: the record goes back through the object's put.
  struct Case {
    GetOperation operation;
    Ask ask;
    std::string value;
    bool character;          // where the get operation shows it: character area, else texts
    std::size_t shown_at;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {{'W', {}, kGetWindow, window_get}, {'W', 'V', 'A', 0, 2, ' ', ' ', 'I'}, "Hi", false, 0, "Hi"},
      {{'F', {4}, test::kGetField, field_get}, {'F', 'C', ' ', 20, 1, ' ', 'C', ' ', {4}}, "Z", true, 20, "Z"},
      {{'S', {3, 14, 1}, test::kGetStatic, static_get}, {'S', 'V', 'A', 0, 2, ' ', ' ', 'I', {3, 14, 1}}, "ab", false, 0,
       "abStatic 3"},
      {{'G', {1}, test::kGetGroup, group_get}, {'G', 'C', ' ', 5, 3, ' ', 'R', ' ', {1}}, "-AB", true, 0, "GROUP-AB"},
      {{'R', {1}, test::kGetRepeatGroup, repeat_get}, {'R', 'N', ' ', 6, 0, 'N', 'C', ' ', {1}}, "5", false, 0, ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(set(c.ask, c.value), 0) << c.operation.object;
    std::vector<std::uint8_t> block = c.operation.block();
    ASSERT_EQ(dispatch(c.operation.code, block), 0) << c.operation.object;
    const test::BlockAreas areas = test::areas_of(block);
    const std::vector<std::uint8_t>& area = c.character ? areas.character : areas.variable;
    ASSERT_GE(area.size(), c.shown_at + c.shown.size()) << c.operation.object;
    EXPECT_EQ(bytes_text(area, c.shown_at, c.shown.size()), c.shown) << c.operation.object;
    if (c.operation.object == 'R') {
      EXPECT_EQ(get_i16le(areas.binary.data() + 6), 5);
    }
  }
  // Rebuilt with 'C', the field and the repeat group were put again, not added twice.
  const std::vector<std::int16_t> order = record_order();
  EXPECT_EQ(std::count(order.begin(), order.end(), 4), 1);
  EXPECT_TRUE(image_sound());
}

TEST_F(Properties, RefusalsChangeNothing) {
  struct Case {
    const char* what;
    Ask ask;
    bool set;
    int result;
  };
  const std::vector<Case> cases = {
      {"the length list cannot be set", {'W', 'L', ' ', 0, 2}, true, 2},
      {"an unknown object letter", {'X', 'N', ' ', 0, 2}, false, 1},
      {"an unknown section letter", {'F', 'Q', ' ', 0, 2, ' ', ' ', ' ', {1}}, false, 1},
      {"no such field", {'F', 'N', ' ', 0, 2, ' ', ' ', ' ', {77}}, true, 1},
      {"no such static", {'S', 'N', ' ', 0, 2, ' ', ' ', ' ', {9, 1, 1}}, false, 1},
      {"a text the header has not", {'F', 'V', 'Z', 0, 2, ' ', ' ', ' ', {1}}, true, 2},
      {"an offset past the section", {'F', 'C', ' ', 75, 1, ' ', ' ', ' ', {1}}, false, 2},
      {"a window's fixed part cannot grow", {'W', 'N', ' ', 49, 2}, true, 2},
      {"a record past 65535 bytes", {'F', 'V', 'B', 0, 65500, ' ', ' ', 'I', {1}}, true, 2},
      // Rebuilt with 'C' into a base of 62 bytes, a fixed part of 46: the puts refuse them.
      {"a field rebuilt past put-field's lengths", {'F', 'N', ' ', 60, 2, ' ', 'C', ' ', {1}}, true, 2},
      {"a repeat group rebuilt past its put's lengths", {'R', 'N', ' ', 44, 2, ' ', 'C', ' ', {1}}, true, 2},
  };
  const std::vector<std::uint8_t> before = get(1);
  std::vector<std::uint8_t> group_before = repeat_get();
  ASSERT_EQ(dispatch(test::kGetRepeatGroup, group_before), 0);
  const std::vector<std::int16_t> order_before = record_order();
  for (const Case& c : cases) {
    std::vector<std::uint8_t> block = property_block(c.ask, "xy", 2);
    const std::vector<std::uint8_t> asked = block;
    EXPECT_EQ(dispatch(c.set ? kSetProperty : kGetProperty, block), c.result) << c.what;
    EXPECT_EQ(std::vector<std::uint8_t>(block.begin() + 2, block.end()), std::vector<std::uint8_t>(asked.begin() + 2, asked.end()))
        << c.what;
  }
  EXPECT_EQ(get(1), before);
  std::vector<std::uint8_t> group_after = repeat_get();
  EXPECT_EQ(dispatch(test::kGetRepeatGroup, group_after), 0);
  EXPECT_EQ(group_after, group_before);
  EXPECT_EQ(record_order(), order_before);
}

TEST_F(Properties, ATextLetterNamesOnlyTheTextsOfItsObject) {
  struct Case {
    char object;
    std::vector<std::int16_t> identity;
    char last;  // the object's last text
  };
  // Window title; panel texts 0-7 (word 12 reserved, 13 the extension mark); field texts 0-8;
  // static text; group member list and title; repeat group member list.
  const std::vector<Case> cases = {{'W', {}, 'A'},        {'P', {}, 'H'}, {'F', {1}, 'I'},
                                   {'S', {3, 14, 1}, 'A'}, {'G', {1}, 'B'}, {'R', {1}, 'A'}};
  const auto window = [] {
    const std::uint8_t* record = runtime_context().window.record;
    return std::vector<std::uint8_t>(record, record + get_u16le(record));
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(property(Ask{c.object, 'V', c.last, 0, 2, ' ', ' ', ' ', c.identity}, out), 0) << c.object;
    const std::vector<std::uint8_t> image = test::current_image();
    const std::vector<std::uint8_t> window_before = window();
    for (char letter = static_cast<char>(c.last + 1); letter <= 'N'; ++letter) {
      const Ask ask{c.object, 'V', letter, 0, 2, ' ', ' ', ' ', c.identity};
      EXPECT_EQ(property(ask, out), 2) << c.object << " " << letter;
      EXPECT_EQ(set(ask, "xy"), 2) << c.object << " " << letter;
      const Ask length_change{c.object, 'V', letter, 0, 4, ' ', ' ', 'L', c.identity};
      EXPECT_EQ(set(length_change, "wxyz"), 2) << c.object << " " << letter;
    }
    EXPECT_EQ(test::current_image(), image) << c.object;
    EXPECT_EQ(window(), window_before) << c.object;
  }
}

// An occurrence's record has a 4-byte header: no word for its character section's length, so
// that section cannot grow, and the refusal changes no byte of the fields area.
class Occurrences : public test::ItemPanel {};

TEST_F(Occurrences, AShortHeaderCannotTakeALongerSection) {
  test::FieldDef member;
  member.row = 1;
  member.width = 10;
  ASSERT_EQ(put(member), 0);
  test::RepeatDef group;
  group.row = 1;
  group.width = 100;
  group.height = 40;
  group.rows = 3;
  group.members = {1};
  std::vector<std::uint8_t> put_group = test::repeat_put_block(group);
  ASSERT_EQ(dispatch(test::kPutRepeatGroup, put_group), 0);
  const CurrentPanel& panel = runtime_context().panel;
  const auto fields = [&] { return std::vector<std::uint8_t>(panel.block + panel.fields, panel.block + panel.fields + panel.fields_size); };
  const std::vector<std::uint8_t> before = fields();
  std::vector<std::uint8_t> block = property_block(Ask{'F', 'C', ' ', 0, 4, ' ', ' ', ' ', {2}}, "ABCD", 4);
  EXPECT_EQ(dispatch(kSetProperty, block), 2);
  EXPECT_EQ(fields(), before);
  EXPECT_TRUE(image_sound());
}

TEST_F(Properties, OutputIsCutToTheCallersArea) {
  // Six characters of the row, three places given.
  std::string out;
  ASSERT_EQ(property(Ask{'F', 'N', ' ', 10, 0, 'N', ' ', ' ', {3}}, out, 3), 0);
  EXPECT_EQ(out, "000");
  // A length past the section's end reads to the end, the rest stays blank.
  ASSERT_EQ(property(Ask{'F', 'C', ' ', 70, 20, ' ', ' ', ' ', {3}}, out, 10), 0);
  EXPECT_EQ(out.substr(4), "      ");
}

TEST_F(Properties, AFieldsValueAskedWithLengthZeroHandsOutItsControlsItems) {
  // No field has a list control without a window: no items, their total length 0.
  const std::vector<std::uint8_t> none;
  std::vector<std::uint8_t> block = property_block(Ask{'F', 'V', 'C', 0, 0, ' ', ' ', ' ', {7}}, "", 16, &none);
  put_u32le(block.data() + 2 + 14, 77);
  ASSERT_EQ(dispatch(kGetProperty, block), 0);
  EXPECT_EQ(get_u32le(block.data() + 2 + 14), 0u);
  EXPECT_EQ(variable_of(block), std::string(16, ' '));
  // With a length given, the value text is read as it stands.
  block = property_block(Ask{'F', 'V', 'C', 0, 5, ' ', ' ', ' ', {7}}, "", 16, &none);
  put_u32le(block.data() + 2 + 14, 77);
  ASSERT_EQ(dispatch(kGetProperty, block), 0);
  EXPECT_EQ(get_u32le(block.data() + 2 + 14), 77u);
  EXPECT_EQ(variable_of(block).substr(0, 5), "value");
}

TEST_F(Properties, LongValuesStandAsLiveTokensAndForgedTokensAsPlainText) {
  std::vector<std::uint8_t> value(300);
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = static_cast<std::uint8_t>('a' + i % 26);
  std::vector<std::uint8_t> block = property_block(Ask{'F', 'V', 'D', 0, 0, ' ', ' ', ' ', {1}}, "", 0, &value);
  ASSERT_EQ(dispatch(kSetProperty, block), 0);
  const std::string token = field_texts(1)[3];
  ASSERT_EQ(token.size(), kLongValueTokenLength);
  EXPECT_EQ(token.substr(0, 100), std::string(value.begin(), value.begin() + 100));
  EXPECT_EQ(token.substr(100, 2), "@=");
  EXPECT_EQ(token.substr(102, 8), "2c010000");  // 300 in memory order

  // get-property hands the token out as it stands; decoded, it is the whole value.
  std::string shown;
  ASSERT_EQ(property(Ask{'F', 'V', 'D', 0, 126, ' ', ' ', ' ', {1}}, shown, 126), 0);
  EXPECT_EQ(shown, token);
  const std::uint8_t* text = reinterpret_cast<const std::uint8_t*>(shown.data());
  std::uint32_t length = static_cast<std::uint32_t>(shown.size());
  EXPECT_EQ(store_variable_value(text, kTokenTest, length), 1);
  ASSERT_EQ(store_variable_value(text, kTokenDecode, length), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(text, text + length), value);

  // A text of the token's form that names no live block of this runtime is plain text: a
  // reference changed by one digit, a length that does not match, the token after release.
  std::string forged = token;
  forged[125] = forged[125] == '0' ? '1' : '0';
  std::string wrong_length = token;
  wrong_length[102] = '2';
  wrong_length[103] = 'd';
  for (const std::string& text_form : {forged, wrong_length}) {
    ASSERT_EQ(set(Ask{'F', 'V', 'D', 0, 126, ' ', ' ', ' ', {1}}, text_form), 0);
    const std::string stored = field_texts(1)[3];
    EXPECT_EQ(stored, text_form);
    const std::uint8_t* at = reinterpret_cast<const std::uint8_t*>(stored.data());
    std::uint32_t n = static_cast<std::uint32_t>(stored.size());
    EXPECT_EQ(store_variable_value(at, kTokenTest, n), 0);
    EXPECT_EQ(store_variable_value(at, kTokenDecode, n), 1);
    EXPECT_EQ(at, reinterpret_cast<const std::uint8_t*>(stored.data()));
  }
  const std::uint8_t* released = reinterpret_cast<const std::uint8_t*>(token.data());
  std::uint32_t n = static_cast<std::uint32_t>(token.size());
  ASSERT_EQ(store_variable_value(released, kTokenDecode, n), 0);
  store_variable_value(released, kTokenRelease, n);
  released = reinterpret_cast<const std::uint8_t*>(token.data());
  n = static_cast<std::uint32_t>(token.size());
  EXPECT_FALSE(is_live_token(released, n));
  EXPECT_EQ(store_variable_value(released, kTokenDecode, n), 1);
}

TEST_F(Properties, TerminateEndsEveryToken) {
  std::vector<std::uint8_t> value(200, 'x');
  std::vector<std::uint8_t> block = property_block(Ask{'F', 'V', 'D', 0, 0, ' ', ' ', ' ', {1}}, "", 0, &value);
  ASSERT_EQ(dispatch(kSetProperty, block), 0);
  const std::string token = field_texts(1)[3];
  const auto* text = reinterpret_cast<const std::uint8_t*>(token.data());
  const auto length = static_cast<std::uint32_t>(token.size());
  ASSERT_TRUE(is_live_token(text, length));
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(16, none), 0);
  EXPECT_FALSE(is_live_token(text, length));
}

}  // namespace
}  // namespace wdx
