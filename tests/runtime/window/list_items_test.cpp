// List items as texts: values cut into items, the TAB form and its reverse, the drive and
// directory forms, the directory pattern and the markers of a multiple selection.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/window/field_controls.h"
#include "runtime/window/list_items.h"

namespace wdx {
namespace {

// Each item is a pointer and a length and need not end with a NUL, so it is copied by its length
// into a string that the tests can compare.
std::vector<std::string> items_of(const std::string& value, std::size_t item_length) {
  std::vector<std::string> texts;
  for (const ValueItem& item : value_items(value.data(), value.size(), item_length)) {
    texts.emplace_back(item.text, item.length);
  }
  return texts;
}

TEST(ValueItems, AValueIsCutIntoWholeItemsAndANonBlankTrailingPiece) {
  struct Case {
    std::string value;
    std::size_t item_length;
    std::vector<std::string> items;
  };
  // In the second case 12 bytes give two whole items and "BL", which keeps its length of 2 without
  // filling. In the third the piece left over is blank and is dropped. An item length of 0 gives
  // no items at all.
  const Case cases[] = {
      {"RED  GREENBLUE ", 5, {"RED  ", "GREEN", "BLUE "}},
      {"RED  GREENBL", 5, {"RED  ", "GREEN", "BL"}},
      {"RED  GREEN   ", 5, {"RED  ", "GREEN"}},
      {"RED", 5, {"RED"}},
      {"", 5, {}},
      {"ONE", 0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(items_of(c.value, c.item_length), c.items) << c.value;
}

TEST(ValueItems, AFieldWithoutItemLengthHasItsWholeValueAsOneItem) {
  EXPECT_EQ(list_item_length(0, 12), 12u);
  // A negative length counts as none, like zero; only a positive one takes the place of the
  // value's length.
  EXPECT_EQ(list_item_length(-3, 12), 12u);
  EXPECT_EQ(list_item_length(4, 12), 4u);
}

TEST(TabForm, TwoBlanksBecomeOneTabAndTheReverseGivesTheTextBack) {
  struct Case {
    std::string text, tabbed;
  };
  // The text keeps its size: what the TABs save is filled with blanks at the end. "A", three
  // blanks, "B", five blanks becomes "A", TAB, blank, "B", two TABs, one blank and three of
  // filling, ten bytes again. A single blank stays as it is.
  const Case cases[] = {
      {"Name  Town", "Name\tTown "},
      {"A   B     ", "A\t B\t\t    "},
      {"A B C", "A B C"},
      {"    ", "\t\t  "},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    tabs_from_blanks(text.data(), text.size());
    EXPECT_EQ(text, c.tabbed) << c.text;
    // Text of TABs alone grows to twice its size, so this room is enough for any input.
    std::string back(2 * text.size(), '#');
    back.resize(blanks_from_tabs(text.data(), text.size(), back.data(), back.size()));
    // The reverse gives the text back, the blanks filled at its end included.
    EXPECT_EQ(back.substr(0, c.text.size()), c.text);
  }
}

TEST(TabForm, TheReverseWritesNoMoreThanItsRoom) {
  const std::string text = "\t\t\t\t";
  char room[7];
  std::memset(room, '#', sizeof room);
  // Four TABs would need eight blanks. The room of 5 takes two whole TABs and half of the third,
  // and the two bytes behind it stay as they were.
  EXPECT_EQ(blanks_from_tabs(text.data(), text.size(), room, 5), 5u);
  EXPECT_EQ(std::string(room, 7), "     ##");
}

TEST(DriveItem, ADriveValueTakesTheListFormOnlyWhereItsSixBytesFit) {
  char target[8];
  std::memset(target, '#', sizeof target);
  // The result counts the five characters without the closing NUL, which is the sixth byte needed.
  EXPECT_EQ(format_drive_item("c:", 2, target, sizeof target), 5u);
  EXPECT_STREQ(target, "[-c-]");
  // A two-byte value was once overwritten by the six bytes of the form.
  char two[2] = {'d', ':'};
  // Source and target are the same two bytes here. The form does not fit, so the result is 0 and
  // the target becomes an empty string.
  EXPECT_EQ(format_drive_item(two, 2, two, sizeof two), 0u);
  EXPECT_EQ(two[0], 0);
  std::memset(target, '#', sizeof target);
  // Two characters without a colon are no drive value, nor is a single letter; a target of size 0
  // gives 0 as well.
  EXPECT_EQ(format_drive_item("ab", 2, target, sizeof target), 0u);
  EXPECT_EQ(target[0], 0);
  EXPECT_EQ(format_drive_item("c", 1, target, sizeof target), 0u);
  EXPECT_EQ(format_drive_item("c:", 2, target, 0), 0u);
}

TEST(ListedName, DirectoryAndDriveItemsReadBackAsNames) {
  struct Case {
    std::string item;
    std::string name;
    bool drive;
  };
  // A missing closing bracket does no harm: "[open" still loses its opening one. Only the form
  // with dashes sets the drive flag; the parent folder's two dots do not.
  const Case cases[] = {
      {"[..]", "..", false},
      {"[-c-]", "c:", true},
      {"[reports]", "reports", false},
      {"[open", "open", false},
      {"notes.txt", "notes.txt", false},
      {"", "", false},
  };
  for (const Case& c : cases) {
    // The decoding changes the text in place and returns its new length, so it works on a copy and
    // the case keeps its item for the messages.
    std::string text = c.item;
    const ListedName name = decode_listed_name(text.data(), text.size());
    EXPECT_EQ(text.substr(0, name.length), c.name) << c.item;
    EXPECT_EQ(name.drive, c.drive) << c.item;
  }
}

TEST(DirectoryPattern, AnEmptyPathOrADirectoryGetsAllFilesAndOthersStandAsGiven) {
  struct Case {
    std::string path, pattern;
  };
  // Blanks at the end of a path are dropped. The last case has 10 bytes with a NUL after the
  // fifth; the path ends there and the rest is ignored, so it counts as a directory.
  const Case cases[] = {
      {"", "*.*"},
      {"C:\\DATA\\", "C:\\DATA\\*.*"},
      {"C:\\DATA\\*.TXT   ", "C:\\DATA\\*.TXT"},
      {std::string("C:\\A\\\0junk", 10), "C:\\A\\*.*"},
  };
  for (const Case& c : cases) {
    std::string pattern = "unchanged";
    ASSERT_TRUE(directory_pattern(c.path.data(), c.path.size(), pattern)) << c.path;
    EXPECT_EQ(pattern, c.pattern);
  }
}

TEST(DirectoryPattern, APathTooLongForThePatternIsRefused) {
  // The pattern with its NUL fills kListPathMax exactly: taken; one byte more: refused.
  const std::string fits = "C:\\" + std::string(kListPathMax - 4 - 3 - 1, 'a') + "\\";
  std::string pattern;
  ASSERT_TRUE(directory_pattern(fits.data(), fits.size(), pattern));
  // The path has 3 + (kListPathMax - 8) + 1 bytes, which is kListPathMax - 4. The three of "*.*"
  // and the NUL bring it to the limit.
  EXPECT_EQ(pattern.size() + 1, kListPathMax);
  const std::string longer = "C:\\" + std::string(kListPathMax - 4 - 3, 'a') + "\\";
  pattern = "unchanged";
  EXPECT_FALSE(directory_pattern(longer.data(), longer.size(), pattern));
  // A refused path leaves the caller's pattern as it was.
  EXPECT_EQ(pattern, "unchanged");
  // A path that does not end in a backslash gets nothing added, but at this length there is no
  // room left for its NUL.
  const std::string file(kListPathMax, 'f');
  EXPECT_FALSE(directory_pattern(file.data(), file.size(), pattern));
}

TEST(MultiSelection, TheMarkerPairsSelectAllOrNoneAndOtherValuesListItems) {
  // The length is given because the literal starts with a NUL, which would otherwise make the
  // string empty.
  const std::string all = std::string("\0   ", 4) + "\xFF   ";
  const std::string none = "\xFF   " + std::string("\0   ", 4);
  EXPECT_EQ(multi_selection_rule(all.data(), all.size(), 4), MultiSelection::kAll);
  EXPECT_EQ(multi_selection_rule(none.data(), none.size(), 4), MultiSelection::kNone);
  EXPECT_EQ(multi_selection_rule("ONE TWO ", 8, 4), MultiSelection::kItems);
  // One item alone is never a marker pair.
  EXPECT_EQ(multi_selection_rule(all.data(), 4, 4), MultiSelection::kItems);
  // Without an item length the value cannot be split into a pair, so even the bytes that select
  // all count as ordinary items.
  EXPECT_EQ(multi_selection_rule(all.data(), all.size(), 0), MultiSelection::kItems);
}

}  // namespace
}  // namespace wdx
