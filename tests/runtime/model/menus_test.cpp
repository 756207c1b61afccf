// Run-time menus through their function codes: defined, written, loaded again in another
// window, read whole and part by part, changed item by item with their subtrees, cleared; the
// accelerator lookup; the native menu built from the record and its labels.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/menu_record.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/native_menu.h"
#include "runtime/window/window_menu_bar.h"
#include "tests/runtime/model/menu_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::dispatch;
using namespace test::menus;

constexpr std::int16_t kOpenWindow = 0, kDisplayPanel = 3, kCloseWindow = 12, kPutPanel = 5, kPutMenu = 17, kLoadMenu = 25,
                       kWriteMenu = 26, kGetMenu = 38, kPutMenuItem = 46, kGetMenuItem = 47, kInsertMenuItem = 51,
                       kDeleteMenuItem = 52, kClearMenu = 55;

// File, with Open, a Recent sub-menu (A, B) and Exit; Edit with Copy; Help.
std::vector<Item> sample_menu() {
  // The order is pre-order: an item is followed by everything below it before its next sibling.
  // The tests compare against this order, and deleting an item with its subtree relies on it.
  return {
      {1, 0, 0, 's', ' ', "~File"},     {11, 1, 271, 'x', ' ', "~Open  Alt+O"}, {12, 1, 0, 's', ' ', "Recent"},
      {121, 12, 0, 'x', 'c', "A"},      {122, 12, 0, 'x', ' ', "B"},            {13, 1, 0, 'x', ' ', "E~xit"},
      {2, 0, 0, 's', ' ', "~Edit"},     {21, 2, 302, 'x', 'g', "~Copy"},        {3, 0, 0, 'o', ' ', "Help"},
  };
}

class Menus : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    library_ = dir_.file("menus.pan");
    // A failed ASSERT in SetUp keeps the test body from running, so no test works without its
    // library.
    ASSERT_EQ(test::create_library(library_), 0);
  }
  void TearDown() override {
    // Options outlive a test, so the two that the right-to-left test sets are removed here for
    // whichever test runs next.
    for (const char* option : {"LTR", "RTL"}) test::set_option(option, nullptr);
    test::reset_panel_libraries();
    test::FreshRuntime::TearDown();
  }
  void open_window(const std::string& name, char show = 0) {
    test::WindowSpec spec;
    spec.name = name;
    spec.show = show;
    std::vector<std::uint8_t> block = test::window_block(spec);
    // A popup-menu window is one that has a menu.
    if (show == 'm') put_i16le(block.data() + window_record::kFixedOffset + window_fixed::MenuRows::offset, -1);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  }
  void put_menu(const std::string& name, const std::vector<Item>& items) {
    std::vector<std::uint8_t> block = menu_block_of(name, items);
    ASSERT_EQ(dispatch(kPutMenu, block), 0);
  }
  // The current window's menu items, read whole.
  std::vector<Item> menu_items(std::size_t room_items = 20) {
    // Zero part lengths ask for whole items. The block starts with a count of 0, so a window
    // without a menu yields an empty list. With the default room, a menu of more than 20 items
    // would come back cut.
    std::vector<std::uint8_t> block = menu_block_of("", {}, static_cast<std::uint16_t>(room_items * kItemSize), false);
    EXPECT_EQ(dispatch(kGetMenu, block), 0);
    return items_of(block, get_u16le(block.data() + 20));
  }
  // Returns the function's result, 0 when done and 1 when refused. The block is dropped
  // afterwards, so a test that needs the answer has to build its own.
  int change(std::int16_t code, const Item& item) {
    std::vector<std::uint8_t> block = item_block(item);
    return dispatch(code, block);
  }
  // Walks the runtime's whole block chain, from null to null, and counts the blocks in the menu
  // state.
  std::size_t menu_blocks() {
    std::size_t n = 0;
    for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
      if (menu_block::State::get(block) == panel_block::kMenuState) ++n;
    }
    return n;
  }

  test::LibraryDirectory dir_;
  std::string library_;
};

// A native menu as (label or "-" for a separator, children) in order.
std::string native_tree(NativeMenu menu) {
  // Calls itself for sub-menus. The marks follow the label in a fixed order, grayed, checked, then
  // the children in brackets, so a grayed View holding Zoom reads "&View(g)[Zoom]".
  std::string out;
  for (const NativeMenuItem& item : native_menu_items(menu)) {
    if (!out.empty()) out += ",";
    out += (item.flags & kMenuSeparator) != 0 ? "-" : item.label;
    if ((item.flags & kMenuGrayed) != 0) out += "(g)";
    if ((item.flags & kMenuChecked) != 0) out += "(c)";
    if ((item.flags & kMenuPopup) != 0) out += "[" + native_tree(item.submenu) + "]";
  }
  return out;
}

TEST_F(Menus, PutWriteAndLoadInAFreshWindowGiveTheSameItemsInPreOrder) {
  open_window("FIRST");
  put_menu("MAINMENU", sample_menu());
  EXPECT_EQ(menu_items(), sample_menu());
  const CurrentWindow& window = runtime_context().window;
  // The row count is -1 while the window has a menu and goes back to 0 when the menu is cleared.
  EXPECT_EQ(window_fixed::MenuRows::get(window.fixed), -1);
  // The stored name is 8 bytes without a terminator, which MAINMENU fills exactly.
  EXPECT_EQ(std::memcmp(window.options + window_options::MenuName::offset, "MAINMENU", 8), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kWriteMenu, none), 0);
  // Closing the first window before the load means the second has to get the menu from the
  // library, and lets the block count below expect a single block.
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);

  open_window("SECOND");
  EXPECT_EQ(menu_items(), std::vector<Item>{});  // no menu yet: the block stays as it was
  std::vector<std::uint8_t> load = test::name_block("MAINMENU");
  ASSERT_EQ(dispatch(kLoadMenu, load), 0);
  EXPECT_EQ(menu_items(), sample_menu());
  // Loading it again reuses the window's block.
  ASSERT_EQ(dispatch(kLoadMenu, load), 0);
  EXPECT_EQ(menu_blocks(), 1u);
  // The tilde becomes the mnemonic mark, and the last blank before Alt+O becomes a tab because
  // Open has a key.
  EXPECT_EQ(native_tree(window_native_menu()),
            "&File[&Open \tAlt+O,Recent[A(c),B],E&xit],&Edit[&Copy(g)],Help");
}

TEST_F(Menus, LoadMenuRefusesPanelsMissingRecordsAndRecordsThatAreNoMenus) {
  open_window("MAIN");
  std::vector<std::uint8_t> missing = test::name_block("NOSUCH");
  EXPECT_EQ(dispatch(kLoadMenu, missing), 1);

  test::PanelSpec panel;
  panel.name = "APANEL";
  std::vector<std::uint8_t> put = test::put_panel_block(panel);
  ASSERT_EQ(dispatch(kPutPanel, put), 0);
  std::vector<std::uint8_t> load_panel = test::name_block("APANEL");
  // A record of this name exists, yet it holds a panel, so the load is refused like a missing one.
  EXPECT_EQ(dispatch(kLoadMenu, load_panel), 1);

  // Records whose lengths do not hold together are not loaded.
  std::vector<std::uint8_t> good(16 + 6 + 18 + 2 + 18 + kItemSize, 0);
  {
    std::vector<std::uint8_t> block = menu_block_of("BROKEN", {{5, 0, 0, 'x', ' ', "Five"}});
    good.assign(block.begin(), block.end());
    // Four bytes go in front of the 62-byte block. The record then starts with its own length, 66,
    // and the menu marker 0xFFFF; the length after them, 62, takes the place of the block's return
    // code. The header words follow from offset 6.
    good.insert(good.begin(), 4, 0);
    put_u16le(good.data(), static_cast<std::uint16_t>(good.size()));
    put_u16le(good.data() + 2, 0xFFFF);
    put_u16le(good.data() + 4, static_cast<std::uint16_t>(good.size() - 4));
  }
  struct Case {
    const char* what;
    std::size_t at;
    std::uint16_t value;
  };
  // A case damages one word: the length at 0, the marker at 2, the header's own length at 6, where
  // 8 bytes mean four words, or the items length at 12, which is 22 in the good record.
  for (const Case& c : {Case{"stored length past the data", 0, 500}, Case{"no menu marker", 2, 0x1234},
                        Case{"header of four words", 6, 8}, Case{"items past the record", 12, 400}}) {
    // Starting from a fresh copy keeps the damage of one case out of the next.
    std::vector<std::uint8_t> record = good;
    put_u16le(record.data() + c.at, c.value);
    ASSERT_EQ(test::write_record(test::record_name("BROKEN"), record), 0);
    std::vector<std::uint8_t> load = test::name_block("BROKEN");
    EXPECT_EQ(dispatch(kLoadMenu, load), 1) << c.what;
  }
  // The undamaged record loads, so the refusals above came from the changed words and not from the
  // way the record was built.
  ASSERT_EQ(test::write_record(test::record_name("BROKEN"), good), 0);
  std::vector<std::uint8_t> load = test::name_block("BROKEN");
  EXPECT_EQ(dispatch(kLoadMenu, load), 0);
  EXPECT_EQ(menu_items(), (std::vector<Item>{{5, 0, 0, 'x', ' ', "Five"}}));
}

TEST_F(Menus, AMenuSuppliedInMemoryIsCopiedForEachWindowThatLoadsIt) {
  // A menu record handed over in memory, as an application supplies its panels.
  std::vector<std::uint8_t> record = menu_block_of("SUPPLIED", sample_menu());
  // The same head as a stored menu record: total length, marker, and the length without the first
  // four bytes.
  record.insert(record.begin(), 4, 0);
  put_u16le(record.data(), static_cast<std::uint16_t>(record.size()));
  put_u16le(record.data() + 2, 0xFFFF);
  put_u16le(record.data() + 4, static_cast<std::uint16_t>(record.size() - 4));
  std::vector<std::uint8_t> list = test::memory_list({{"SUPPLIED", record}});
  ASSERT_EQ(dispatch(128, list), 0);
  const std::uint8_t* supplied = nullptr;
  // The supplied record is found by its in-memory state. It is looked up before any load, so that
  // its bytes can be compared after the copies have been changed.
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (panel_block::State::get(block) == panel_block::kInMemoryState) supplied = block;
  }
  ASSERT_NE(supplied, nullptr);

  std::vector<std::uint8_t> load = test::name_block("SUPPLIED");
  // The first window stays open while the second loads, so both copies exist at once.
  for (const char* window : {"FIRST", "SECOND"}) {
    open_window(window);
    ASSERT_EQ(dispatch(kLoadMenu, load), 0) << window;
    EXPECT_EQ(menu_items(), sample_menu()) << window;
  }
  // One block per window; the supplied record has another state and is not counted.
  EXPECT_EQ(menu_blocks(), 2u);
  // A change in one window's copy leaves the other's and the supplied record alone.
  ASSERT_EQ(change(kDeleteMenuItem, only(1)), 0);
  // File goes together with its five descendants, which leaves 9 - 6 = 3 items: Edit, Copy and
  // Help.
  EXPECT_EQ(menu_items().size(), 3u);
  // The record's bytes begin 16 bytes into its block.
  EXPECT_EQ(std::memcmp(supplied + 16, record.data(), record.size()), 0);
}

TEST_F(Menus, ItemsAreAddedAfterTheirParentsSubtreeInsertedAndDeletedWithTheirSubtrees) {
  open_window("MAIN");
  put_menu("MAINMENU", sample_menu());
  const auto ids = [&] {
    std::vector<std::int16_t> out;
    for (const Item& item : menu_items()) out.push_back(item.id);
    return out;
  };
  struct Case {
    const char* what;
    std::int16_t code;
    Item item;
    std::vector<std::int16_t> order;
  };
  const std::vector<Case> cases = {
      {"new child of File after Exit", kPutMenuItem, {14, 1, 0, 'x', ' ', "Close"}, {1, 11, 12, 121, 122, 13, 14, 2, 21, 3}},
      {"new child of Recent after B", kPutMenuItem, {123, 12, 0, 'x', ' ', "C"}, {1, 11, 12, 121, 122, 123, 13, 14, 2, 21, 3}},
      {"a parent without children: after it", kPutMenuItem, {31, 3, 0, 'x', ' ', "About"}, {1, 11, 12, 121, 122, 123, 13, 14, 2, 21, 3, 31}},
      {"an unknown parent: at the end", kPutMenuItem, {41, 99, 0, 'x', ' ', "Lost"}, {1, 11, 12, 121, 122, 123, 13, 14, 2, 21, 3, 31, 41}},
      {"insert before Exit", kInsertMenuItem, {15, 13, 0, 'x', ' ', "Save"}, {1, 11, 12, 121, 122, 123, 15, 13, 14, 2, 21, 3, 31, 41}},
      {"delete Recent with its children", kDeleteMenuItem, only(12), {1, 11, 15, 13, 14, 2, 21, 3, 31, 41}},
      {"delete File with everything below", kDeleteMenuItem, only(1), {2, 21, 3, 31, 41}},
  };
  // The cases build on each other: all change the same menu, so an expected order starts from the
  // one before it, and moving or dropping a case changes those that follow.
  for (const Case& c : cases) {
    ASSERT_EQ(change(c.code, c.item), 0) << c.what;
    EXPECT_EQ(ids(), c.order) << c.what;
  }
  // The inserted item took its reference item's parent.
  std::vector<std::uint8_t> get = item_block(only(21));
  ASSERT_EQ(dispatch(kGetMenuItem, get), 0);
  EXPECT_EQ(read_item(get.data() + 14).text, "~Copy");
  // No item has the id 77, so it can be neither deleted nor used as the place for an insertion.
  EXPECT_EQ(change(kDeleteMenuItem, only(77)), 1);
  EXPECT_EQ(change(kInsertMenuItem, only(16, 77)), 1);
  // Help is not of the sub-menu type, so About, its child in the record, appears beside it instead
  // of below it. Lost, whose parent does not exist, lands at the top level too.
  EXPECT_EQ(native_tree(window_native_menu()), "&Edit[&Copy(g)],Help,About,Lost");
}

TEST_F(Menus, TheNativeMenuFollowsSingleChanges) {
  open_window("MAIN");
  put_menu("MAINMENU", sample_menu());
  // For an insertion the parent field names the item to go in front of, not the parent. Save
  // therefore ends up inside File before Exit, and View below, which names Edit, at the top level.
  ASSERT_EQ(change(kInsertMenuItem, {15, 13, 0, 'x', ' ', "Save"}), 0);
  ASSERT_EQ(change(kInsertMenuItem, {4, 2, 0, 's', 'g', "~View"}), 0);  // a sub-menu before a sub-menu
  ASSERT_EQ(change(kPutMenuItem, {41, 4, 0, 'x', ' ', "Zoom"}), 0);
  // The id 122 is already in the menu, so this put replaces B where it stands instead of adding an
  // item.
  ASSERT_EQ(change(kPutMenuItem, {122, 12, 0, 'x', 'c', "B2"}), 0);     // changed in place
  ASSERT_EQ(change(kDeleteMenuItem, only(11)), 0);
  EXPECT_EQ(native_tree(window_native_menu()), "&File[Recent[A(c),B2(c)],Save,E&xit],&View(g)[Zoom],&Edit[&Copy(g)],Help");
  // Built again from the record, the same menu (sub-menus are not grayed when built whole).
  build_panel_menu();
  EXPECT_EQ(native_tree(window_native_menu()), "&File[Recent[A(c),B2(c)],Save,E&xit],&View[Zoom],&Edit[&Copy(g)],Help");
}

TEST_F(Menus, AcceleratorsSkipGrayedItemsAndSubMenus) {
  open_window("MAIN");
  // Both keys are first held by items that the lookup has to pass over: 315 by a sub-menu, 316 by
  // two grayed items, the second with the high bit set in its state. A lookup that stopped at the
  // first equal key would answer 1 and 11.
  put_menu("KEYS", {{1, 0, 315, 's', ' ', "Sub"},
                    {11, 1, 316, 'x', 'g', "Grayed"},
                    {12, 1, 316, 'x', static_cast<char>('g' | 0x80), "Grayed too"},
                    {13, 1, 315, 'o', ' ', "Listed"},
                    {14, 1, 316, 'x', ' ', "Plain"}});
  EXPECT_EQ(find_menu_item(315), 13);
  EXPECT_EQ(find_menu_item(316), 14);
  // An answer of 0 means that no item was found.
  EXPECT_EQ(find_menu_item(317), 0);
  EXPECT_EQ(find_menu_item(0), 0);
  EXPECT_EQ(menu_key_lookup(13), 1);
  EXPECT_EQ(menu_key_lookup(14), 0);
  // This search gives a position counted from 0, so the fifth item answers 4. A miss has to be -1
  // here, because 0 is a valid position.
  EXPECT_EQ(find_window_menu_item(14), 4);
  EXPECT_EQ(find_window_menu_item(99), -1);
  // The flag is set while the menu holds keys and has to go when the menu is cleared.
  EXPECT_NE(window_options::Flags28::get(runtime_context().window.options) & kMenuHasKeys, 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kClearMenu, none), 0);
  EXPECT_EQ(window_options::Flags28::get(runtime_context().window.options) & kMenuHasKeys, 0);
  EXPECT_EQ(find_menu_item(315), 0);
}

TEST_F(Menus, GetMenuStopsAtTheEndOfTheBlocksItemsArea) {
  open_window("MAIN");
  put_menu("MAINMENU", sample_menu());
  constexpr std::uint8_t kUntouched = 0xEE;
  // Whole items: exactly n items, and one byte short of n.
  for (const std::size_t n : {std::size_t{9}, std::size_t{4}}) {
    for (const int short_by : {0, 1}) {
      // For 9 items the room is 198 or 197 bytes, for 4 items 88 or 87. One byte less costs the
      // whole last item, so 8 or 3 are expected complete.
      const std::uint16_t room = static_cast<std::uint16_t>(n * kItemSize - short_by);
      std::vector<std::uint8_t> block = menu_block_of("", {}, room, false);
      std::fill(block.begin() + 40, block.end(), kUntouched);
      // Eight more marked bytes lie behind the items area, so a write past the stated length hits
      // them and not the end of the vector.
      block.resize(block.size() + 8, kUntouched);
      ASSERT_EQ(dispatch(kGetMenu, block), 0);
      const std::vector<Item> whole = sample_menu();
      const std::size_t complete = n - static_cast<std::size_t>(short_by);
      EXPECT_EQ(items_of(block, complete), std::vector<Item>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(complete)));
      // The request carried zeros for the part lengths, so a value here was filled in by the call.
      EXPECT_EQ(get_u16le(block.data() + 2 + 8), kPart1);  // the record's part lengths come back
      EXPECT_EQ(block[40 + room], kUntouched) << n << " " << short_by;
    }
  }
  // An area larger than the record's: the items length comes back lowered.
  std::vector<std::uint8_t> large = menu_block_of("", {}, 20 * kItemSize, false);
  ASSERT_EQ(dispatch(kGetMenu, large), 0);
  // The items length is the fourth header word, at offset 8. It went in as 440 and comes back as 9
  // * 22 = 198, the length in use.
  EXPECT_EQ(get_u16le(large.data() + 8), 9 * kItemSize);

  // Part by part into a smaller layout: part 1 of 2 bytes, no part 2, a 5-byte text.
  const std::uint16_t size = 2 + 0 + 5;
  // The rooms are 21 and 20 bytes with items of 7, so three items fit the first time and two the
  // second.
  for (const std::uint16_t room : {static_cast<std::uint16_t>(3 * size), static_cast<std::uint16_t>(3 * size - 1)}) {
    std::vector<std::uint8_t> block(40 + room + 4, kUntouched);
    const std::uint16_t header[9] = {18, 2, 18, room, 2, 0, 5, 0, 5};
    for (std::size_t i = 0; i < 9; ++i) put_u16le(block.data() + 2 + 2 * i, header[i]);
    ASSERT_EQ(dispatch(kGetMenu, block), 0);
    const std::size_t complete = room / size;
    for (std::size_t i = 0; i < 3; ++i) {
      const std::uint8_t* at = block.data() + 40 + i * size;
      if (i < complete) {
        EXPECT_EQ(get_i16le(at), sample_menu()[i].id);
        // With part 2 and the lead left out, the text follows the 2-byte id directly, cut to five
        // characters: "~File", "~Open", "Recen".
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(at + 2), 5), blank_padded(sample_menu()[i].text, 5));
      } else {
        // An item that does not fit is not begun: not even its id is written.
        EXPECT_EQ(at[0], kUntouched) << room;
      }
    }
    EXPECT_EQ(block[40 + room], kUntouched);
  }
}

TEST_F(Menus, AMenuWhoseItemsHaveNoSizeHasNoItems) {
  open_window("MAIN");
  // Part lengths 0 and a count of 30000: no walk may take the count for items.
  std::vector<std::uint8_t> block = menu_block_of("EMPTY", {}, 64, false);
  // The helper counts the items it was given, none here, so the false count is written over its 0.
  put_u16le(block.data() + 20, 30000);
  ASSERT_EQ(dispatch(kPutMenu, block), 0);
  EXPECT_EQ(native_tree(window_native_menu()), "");
  EXPECT_EQ(find_menu_item(0x141), 0);
  // The items area is all zeros, so a walk that trusted the count would find id 0 at its first
  // step. That makes 0 the telling id to search for, here and in the get and delete calls below.
  EXPECT_EQ(find_window_menu_item(0), -1);
  std::vector<std::uint8_t> get = item_block(only(0));
  EXPECT_EQ(dispatch(kGetMenuItem, get), 1);
  EXPECT_EQ(change(kPutMenuItem, only(5)), 1);
  EXPECT_EQ(change(kDeleteMenuItem, only(0)), 1);
  // This request states its part lengths, which takes the part-by-part way; no byte of the 64 in
  // its items area may change.
  std::vector<std::uint8_t> parts = menu_block_of("", {}, 64);
  std::fill(parts.begin() + 40, parts.end(), 0xEE);
  ASSERT_EQ(dispatch(kGetMenu, parts), 0);
  EXPECT_EQ(std::count(parts.begin() + 40, parts.end(), 0xEE), 64);
}

TEST_F(Menus, GetMenuItemCopiesEachPartForTheSmallerLength) {
  open_window("MAIN");
  put_menu("MAINMENU", sample_menu());
  // A caller's part 1 shorter than the record's: only its own bytes are written.
  std::vector<std::uint8_t> small = item_block(only(13), 2, 1, 0, 3);
  small.resize(small.size() + 4, 0xEE);
  ASSERT_EQ(dispatch(kGetMenuItem, small), 0);
  EXPECT_EQ(get_i16le(small.data() + 14), 13);
  EXPECT_EQ(small[16], 'x');
  EXPECT_EQ(std::string(small.begin() + 17, small.begin() + 20), "E~x");
  EXPECT_EQ(small[20], 0xEE);
  // Whole part 3 (lead and text lengths 0), into a longer area: lowered to the record's.
  std::vector<std::uint8_t> whole = item_block(only(13), kPart1, kPart2, 0, 0);
  // The helper makes part 3 from lead plus text, which is 0 here, so its length is written by hand
  // and the block enlarged to match.
  put_u16le(whole.data() + 8, 30);
  whole.resize(2 + 12 + kPart1 + kPart2 + 30, 0);
  ASSERT_EQ(dispatch(kGetMenuItem, whole), 0);
  EXPECT_EQ(get_u16le(whole.data() + 8), kPart3);
  // Part 3 starts at 14 + 6 + 2 = 22. The request had no lead, so the letters LD come from the
  // stored record; the text follows, filled with blanks to 12.
  EXPECT_EQ(std::string(whole.begin() + 22, whole.begin() + 22 + kPart3), "LDE~xit       ");
  EXPECT_EQ(change(kGetMenuItem, only(99)), 1);
}

TEST_F(Menus, ClearMenuDropsTheBlockAndTheNativeMenu) {
  open_window("MAIN");
  put_menu("MAINMENU", sample_menu());
  // The handle is kept because the window no longer gives it after the clear, while the test still
  // has to ask whether the menu exists.
  const NativeMenu native = window_native_menu();
  ASSERT_TRUE(native_menu_exists(native));
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kClearMenu, none), 0);
  EXPECT_EQ(menu_blocks(), 0u);
  EXPECT_FALSE(native_menu_exists(native));
  EXPECT_EQ(window_native_menu(), 0u);
  EXPECT_EQ(window_fixed::MenuRows::get(runtime_context().window.fixed), 0);
  // Without a menu the item functions refuse with 1, whereas reading the whole menu below answers
  // 0 and leaves the caller's block as it was.
  EXPECT_EQ(change(kPutMenuItem, only(5)), 1);
  EXPECT_EQ(change(kGetMenuItem, only(1)), 1);
  std::vector<std::uint8_t> get = menu_block_of("UNTOUCH", {}, kItemSize, false);
  const std::vector<std::uint8_t> before = get;
  ASSERT_EQ(dispatch(kGetMenu, get), 0);
  EXPECT_EQ(get, before);
}

TEST_F(Menus, ARecordWindowGetsNoNativeMenu) {
  open_window("RECORD", 'y');
  put_menu("MAINMENU", sample_menu());
  // The handle 0 stands for no native menu; the record itself is stored and can be read as usual.
  EXPECT_EQ(window_native_menu(), 0u);
  EXPECT_EQ(menu_items(), sample_menu());
}

TEST_F(Menus, TopLevelSeparatorsShowOnlyInPopupMenus) {
  const std::vector<Item> items = {{1, 0, 0, 'l', ' ', ""}, {2, 0, 0, 'x', ' ', "One"}, {3, 0, 0, 'l', ' ', ""},
                                   {4, 0, 0, 'x', ' ', "Two"}};
  open_window("BAR");
  put_menu("SEPS", items);
  // The same items are put on both windows. In the bar the two separators are left out, though
  // they stay in the record.
  EXPECT_EQ(native_tree(window_native_menu()), "One,Two");
  open_window("POPUP", 'm');
  put_menu("SEPS", items);
  EXPECT_EQ(native_tree(window_native_menu()), "-,One,-,Two");
}

TEST_F(Menus, APopupMenuGoesWithItsWindow) {
  // Not put on its window, a popup menu is not taken down with it.
  open_window("POPUP", 'm');
  put_menu("POPMENU", sample_menu());
  const NativeMenu native = window_native_menu();
  ASSERT_TRUE(native_menu_exists(native));
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  EXPECT_FALSE(native_menu_exists(native));
}

#ifndef _WIN32
// Without a window system no popup menu opens: it closes at once without a choice.
TEST_F(Menus, APopupMenuThatClosesWithoutAChoiceEndsWithMinusFiveUnlessAnotherEventWaits) {
  struct Case {
    std::int16_t key, panel_switch;
    std::int16_t expected;
  };
  // With nothing waiting the key becomes -5. A key of 13 already there is kept, and a waiting
  // panel switch leaves the key at 0.
  for (const Case& c : {Case{0, 0, -5}, Case{13, 0, 13}, Case{0, 2, 0}}) {
    open_window("POPUP", 'm');
    put_menu("POPMENU", sample_menu());
    ConverseWaitState& cells = converse_wait_state();
    // The wait state is shared by the whole runtime, so it is emptied before the case and again at
    // its end.
    cells = ConverseWaitState{};
    cells.key = c.key;
    cells.panel_switch = c.panel_switch;
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    EXPECT_EQ(cells.key, c.expected) << c.key << " " << c.panel_switch;
    // The menu is shown once for each change.
    cells.key = 0;
    // The key was set back to 0 by hand. That it stays 0 shows that an unchanged menu is not
    // opened a second time.
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    EXPECT_EQ(cells.key, 0);
    ASSERT_EQ(change(kPutMenuItem, {11, 1, 0, 'x', ' ', "Reopen"}), 0);
    ASSERT_EQ(dispatch(kDisplayPanel, none), 0);
    // The waiting key of the second case is gone by now, so it ends with -5 like the first; the
    // panel switch is still set and holds the third at 0.
    EXPECT_EQ(cells.key, c.panel_switch == 0 ? -5 : 0);
    ASSERT_EQ(dispatch(kCloseWindow, none), 0);
    cells = ConverseWaitState{};
  }
}
#endif

TEST_F(Menus, RightToLeftFollowsLtrAndOnlyThenRtl) {
  struct Case {
    const char* ltr;
    const char* rtl;
    bool right_to_left;
  };
  int n = 0;
  // In the third case LTR is set to "0" and RTL to "1", and the answer is still false: once LTR
  // has a value, RTL does not count. Null stands for an option that is not set.
  for (const Case& c : {Case{"1", nullptr, true}, Case{nullptr, "1", true}, Case{"0", "1", false}, Case{nullptr, nullptr, false}}) {
    test::set_option("LTR", c.ltr);
    test::set_option("RTL", c.rtl);
    // The options are set before the window and its menu are made, because the flags are read from
    // the menu built under them.
    open_window("W" + std::to_string(n++));
    put_menu("MAINMENU", sample_menu());
    const std::vector<NativeMenuItem> top = native_menu_items(window_native_menu());
    ASSERT_FALSE(top.empty());
    const unsigned both = kMenuRightOrder | kMenuRightJustify;
    // The order and justify flags have to come together, and the first top item alone carries
    // them; the second has neither.
    EXPECT_EQ((top[0].flags & both) == both, c.right_to_left) << (c.ltr ? c.ltr : "-") << (c.rtl ? c.rtl : "-");
    EXPECT_EQ(top[1].flags & both, 0u);
  }
}

TEST(MenuLabels, LabelsMarkMnemonicsDoubleLoneAmpersandsAndTabTheKeyColumn) {
  struct Case {
    const char* text;
    bool key;
    const char* label;
  };
  // The flag says whether the item has a key. If so, the last blank before the key column becomes
  // a tab and at most one blank stays in front of it. An ampersand is doubled when a blank or the
  // end follows, as in "Fish & Chips", and kept in "R&D".
  const Case cases[] = {
      {"~Open  Ctrl+O", true, "&Open \tCtrl+O"},
      {"~Open  Ctrl+O", false, "&Open  Ctrl+O"},
      {"Save as.. F12", true, "Save as..\tF12"},
      {"Fish & Chips", false, "Fish && Chips"},
      {"&", false, "&&"},
      {"R&D", false, "R&D"},
      {"   Lead", false, "Lead"},
      {"A   B", true, "A \tB"},
      {"Trail \x01\x02  ", false, "Trail"},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(make_menu_label(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), c.key), c.label) << c.text;
  }
}

TEST_F(Menus, AddAndDeleteCyclesLeaveTheRecordItsLength) {
  open_window("MAIN");
  put_menu("MAINMENU", sample_menu());
  // The first add grows the record by an item; the delete keeps the record's lengths.
  ASSERT_EQ(change(kPutMenuItem, {14, 1, 0, 'x', ' ', "Close"}), 0);
  ASSERT_EQ(change(kDeleteMenuItem, only(14)), 0);
  // The view is that of the currently selected menu, so the window's menu is selected again after
  // the calls before its length is read.
  select_window_menu();
  const std::uint32_t length = current_menu_view().stored_length;
  // An add that did not reuse the freed bytes would lengthen the record by 22 bytes a cycle, 22000
  // in all.
  for (int cycle = 0; cycle < 1000; ++cycle) {
    ASSERT_EQ(change(kPutMenuItem, {14, 1, 0, 'x', ' ', "Close"}), 0) << cycle;
    ASSERT_EQ(change(kDeleteMenuItem, only(14)), 0) << cycle;
  }
  select_window_menu();
  EXPECT_EQ(current_menu_view().stored_length, length);
  // The freed item bytes are taken by the next add wherever it goes, the items keep their order.
  ASSERT_EQ(change(kDeleteMenuItem, only(12)), 0);
  ASSERT_EQ(change(kPutMenuItem, {31, 3, 0, 'x', ' ', "About"}), 0);
  ASSERT_EQ(change(kInsertMenuItem, {15, 13, 0, 'x', ' ', "Save"}), 0);
  std::vector<std::int16_t> ids;
  for (const Item& item : menu_items()) ids.push_back(item.id);
  EXPECT_EQ(ids, (std::vector<std::int16_t>{1, 11, 15, 13, 2, 21, 3, 31}));
  EXPECT_EQ(menu_items()[2].text, "Save");
  select_window_menu();
  EXPECT_EQ(current_menu_view().stored_length, length);
}

}  // namespace
}  // namespace wdx
