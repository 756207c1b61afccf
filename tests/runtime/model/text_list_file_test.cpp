// A TEXTLIST list box filled from a text file, seen through the items the model hands to the
// window layer: line ends cut, long lines and large files bounded, missing files and short
// sources leaving the list alone.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "runtime/model/field_records.h"
#include "runtime/model/item_display.h"
#include "runtime/model/text_list_file.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/os/test_folder.h"

namespace wdx {
namespace {

// The list as the model fills it: emptied (counted) and added to.
class RecordedList final : public ItemDisplay {
 public:
  int fill_list_control(const char*, std::size_t length) override {
    ++emptied;
    EXPECT_EQ(length, 0u);
    items.clear();
    return 0;
  }
  int add_list_item(std::size_t length, const char* source) override {
    items.emplace_back(source, length);
    return 0;
  }
  int emptied = 0;
  std::vector<std::string> items;
};

class TextList : public test::ItemPanel {
 protected:
  void SetUp() override {
    test::ItemPanel::SetUp();
    previous_ = installed<ItemDisplay>();
    install<ItemDisplay>(list_);
  }
  void TearDown() override {
    installed<ItemDisplay>() = previous_;
    test::ItemPanel::TearDown();
  }
  // A list box whose initial value is the source, made current.
  void list_box(const std::string& source) {
    test::FieldDef field;
    field.number = 1;
    field.item_length = 20;
    field.kind('l');
    field.texts[2] = source;
    ASSERT_EQ(put(field), 0);
    ASSERT_EQ(select_field(1), 0);
  }
  std::string write(const std::string& name, const std::string& bytes) {
    std::ofstream(folder_.native(name), std::ios::binary) << bytes;
    return folder_.file(name);
  }
  test::TestFolder folder_;
  RecordedList list_;
  ItemDisplay* previous_ = nullptr;
};

TEST_F(TextList, EachLineIsAnItemWithoutItsLineEnd) {
  list_box("TEXTLIST " + write("lines.txt", "first\r\nsecond\n\nlast"));
  EXPECT_EQ(fill_textlist_from_file(), 0);
  EXPECT_EQ(list_.emptied, 1);
  EXPECT_EQ(list_.items, (std::vector<std::string>{"first", "second", "", "last"}));
}

TEST_F(TextList, ALongLineGoesInAsSeveralItemsOfTheMostALineHolds) {
  list_box("TEXTLIST=" + write("long.txt", std::string(600, 'x') + "\nnext\n"));
  fill_textlist_from_file();
  ASSERT_EQ(list_.items.size(), 3u);
  EXPECT_EQ(list_.items[0].size(), kTextListLineMost);
  EXPECT_EQ(list_.items[1].size(), 600 - kTextListLineMost);
  EXPECT_EQ(list_.items[2], "next");
}

TEST_F(TextList, AFileLargerThanTheCapIsReadOnlyToTheCap) {
  const std::string line = std::string(99, 'y') + "\n";
  std::string bytes;
  while (bytes.size() <= kTextListFileMost) bytes += line;
  list_box("TEXTLIST " + write("big.txt", bytes));
  fill_textlist_from_file();
  std::size_t read = 0;
  for (const std::string& item : list_.items) read += item.size() + 1;
  EXPECT_LE(read, kTextListFileMost + 1);
  EXPECT_GE(read, kTextListFileMost - line.size());
}

TEST_F(TextList, AMissingFileOrASourceNamingNoFileLeavesTheListAsItWas) {
  for (const std::string& source : {"TEXTLIST " + folder_.file("none.txt"), std::string("TEXTLIST "),
                                    std::string("TEXTLIST"), std::string("TEXT")}) {
    list_box(source);
    fill_textlist_from_file();
    EXPECT_EQ(list_.emptied, 0) << source;
  }
}

TEST_F(TextList, TheNameIsTakenOnlyFromTheFirstCharactersOfTheSource) {
  // A name reaching past the source's most bytes is cut there and names another file.
  const std::string name = write("cut.txt", "one\n");
  std::string source = "TEXTLIST " + name;
  source += std::string(kTextListSourceMost - source.size(), ' ') + "tail";
  list_box(source);
  fill_textlist_from_file();
  EXPECT_EQ(list_.items, std::vector<std::string>{"one"});
}

}  // namespace
}  // namespace wdx
