// The items of the edit popup menu and which of them are greyed, by the facts of the field.
#include "runtime/window/edit_popup_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wdx {
namespace {

// Feeds the popup planner a table of field facts and compares the whole list it builds, then
// checks which command letter belongs to each item id. items_of copies the planned menu into a
// vector, so one equality covers ids, captions, greying, order and count together. Each table row
// holds the facts, the expected list and a text that names the row when the comparison fails.
struct Item {
  int id;
  // A std::string makes the defaulted comparison compare the text; a char pointer would compare
  // addresses.
  std::string caption;
  bool greyed;
  bool operator==(const Item&) const = default;
};

std::vector<Item> items_of(const EditPopupFacts& facts) {
  const EditPopupItems menu = edit_popup_items(facts);
  std::vector<Item> items;
  // Only the first count entries belong to the plan, so nothing behind them is read.
  for (std::size_t i = 0; i < menu.count; ++i) items.push_back({menu.items[i].id, menu.items[i].caption, menu.items[i].greyed});
  return items;
}

struct Case {
  const char* what;
  EditPopupFacts facts;
  std::vector<Item> items;
};

// The facts are positional. The first keeps Paste enabled, the second greys Copy and Cut, and the
// third puts Cut in front. In the last row the third fact also shortens the caption of item 5 and
// leaves out item 6, although the sixth fact is set.
const Case kCases[] = {
    {"a field being edited", {true, false, false, false, false, false}, {{1, "&Copy", false}, {2, "&Paste", false}}},
    {"another field greys paste", {false, false, false, false, false, false}, {{1, "&Copy", false}, {2, "&Paste", true}}},
    {"Cut only with ?CUS", {true, false, true, false, false, false},
     {{8, "Cu&t", false}, {1, "&Copy", false}, {2, "&Paste", false}}},
    {"a secret field greys copy and cut", {true, true, true, false, false, false},
     {{8, "Cu&t", true}, {1, "&Copy", true}, {2, "&Paste", false}}},
    {"a group", {false, false, false, true, false, false},
     {{1, "&Copy", false}, {2, "&Paste", true}, {3, "C&opy group", false}, {4, "P&aste group", true}}},
    {"a repeat group of several members", {true, false, false, false, true, false},
     {{1, "&Copy", false}, {2, "&Paste", false}, {5, "Copy &repeat column", false}}},
    {"a repeat group of one member", {true, false, false, false, true, true},
     {{1, "&Copy", false}, {2, "&Paste", false}, {5, "Copy &repeat column", false}, {6, "Cop&y repeat", false},
      {7, "Pa&ste repeat", false}}},
    {"a repeat group with ?CUS", {false, false, true, false, true, true},
     {{8, "Cu&t", true}, {1, "&Copy", false}, {2, "&Paste", true}, {5, "Copy &repeat", false},
      {7, "Pa&ste repeat", true}}},
};

TEST(EditPopupMenu, ItemsAndGreyedItemsFollowTheField) {
  for (const Case& c : kCases) EXPECT_EQ(items_of(c.facts), c.items) << c.what;
}

TEST(EditPopupMenu, EachIdCarriesItsCommandLetter) {
  // The letter of an id stands at id - 1, so id 1 gives 'c' and id 8 gives 't'. Ids outside 1 to
  // 8, negative ones included, give 0.
  const std::string letters = "cpoaryst";
  for (int id = 1; id <= 8; ++id) EXPECT_EQ(edit_popup_command(id), letters[static_cast<std::size_t>(id - 1)]);
  EXPECT_EQ(edit_popup_command(0), 0);
  EXPECT_EQ(edit_popup_command(9), 0);
  EXPECT_EQ(edit_popup_command(-6), 0);
}

}  // namespace
}  // namespace wdx
