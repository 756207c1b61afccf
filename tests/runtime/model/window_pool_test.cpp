// The window pool through the function codes, with windows that take no Windows window.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/installed.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::current_window_name;
using test::dispatch;
using test::window_names;
using Names = std::vector<std::string>;

// Drives the window pool through dispatch with request blocks and checks the answer code, the
// order of the window names and which window is current. Several tests fetch a record with
// get-window, alter words in the fetched block and send it back with set-window, so the other
// values go back as they came. In the block the title's room and length stand at 8 and 10, the
// numbers from 12, the names from 62 and the title from 100. Opening or finding a window makes it
// current, and close-window acts on the current one.
constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kDisplayPanel = 3, kCloseWindow = 12, kSetWindow = 33, kGetWindow = 34,
                       kRotateWindows = 131, kAddMemoryPanel = 128;

class WindowPool : public test::FreshRuntime {
 protected:
  // The owner is the id of a window already open, or 0 for none. The answer is 0 when the window
  // was opened and 1 when it was refused.
  std::int16_t open(const std::string& name, std::int16_t owner = 0, const std::string& title = "") {
    test::WindowSpec spec;
    spec.name = name;
    spec.owner = owner;
    spec.title = title;
    std::vector<std::uint8_t> block = test::window_block(spec);
    return dispatch(kOpenWindow, block);
  }
  // Looks the record up without making it current, unlike find_window_by_name, so tests can call
  // it between requests. An unknown name gives -1.
  std::int16_t id_of(const std::string& name) {
    const auto bytes = test::name8(name);
    const std::uint8_t* record = window_record_by_name(bytes.data());
    return record != nullptr ? window_record_id(record) : std::int16_t{-1};
  }
};

// Ids follow the order of opening and stay with their windows, while the place in the pool
// changes: rotation turns C, B, A into B, A, C, and the new first window is the current one.
TEST_F(WindowPool, OpenedWindowsComeFirstAndRotationMovesTheFirstToTheEnd) {
  for (const char* name : {"A", "B", "C"}) ASSERT_EQ(open(name), 0);
  EXPECT_EQ(window_names(), (Names{"C", "B", "A"}));
  EXPECT_EQ(current_window_name(), "C");
  EXPECT_EQ((std::vector<std::int16_t>{id_of("A"), id_of("B"), id_of("C")}), (std::vector<std::int16_t>{1, 2, 3}));
  std::vector<std::uint8_t> none(2, 0);
  EXPECT_EQ(dispatch(kRotateWindows, none), 0);
  EXPECT_EQ(window_names(), (Names{"B", "A", "C"}));
  EXPECT_EQ(current_window_name(), "B");
}

// A is changed while B is current, so set-window has to find A by name and then return to B.
// Reading A back shows that the change reached that record and not the current one.
TEST_F(WindowPool, SetWindowChangesTheNamedRecordAndReselectsTheCurrentOne) {
  ASSERT_EQ(open("A"), 0);
  ASSERT_EQ(open("B"), 0);
  std::vector<std::uint8_t> get = test::window_name_block("A");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  put_i16le(get.data() + 12 + 8, 132);  // visible columns
  ASSERT_EQ(dispatch(kSetWindow, get), 0);
  EXPECT_EQ(current_window_name(), "B");
  EXPECT_EQ(window_names(), (Names{"B", "A"}));
  std::vector<std::uint8_t> check = test::window_name_block("A");
  ASSERT_EQ(dispatch(kGetWindow, check), 0);
  EXPECT_EQ(get_i16le(check.data() + 12 + 8), 132);

  // A name no record has: a new record at the end, no window current change.
  test::WindowSpec fresh_spec;
  fresh_spec.name = "NEW";
  std::vector<std::uint8_t> fresh = test::window_block(fresh_spec);
  ASSERT_EQ(dispatch(kSetWindow, fresh), 0);
  EXPECT_EQ(window_names(), (Names{"B", "A", "NEW"}));
  EXPECT_EQ(current_window_name(), "B");
}

TEST_F(WindowPool, APanelSizeInHundredthsOfAnInchBecomesCellsOfTheWindowAndTheFlagGoes) {
  ASSERT_EQ(open("A"), 0);
  std::vector<std::uint8_t> get = test::window_name_block("A");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  put_i16le(get.data() + 12 + 16, 1000);  // panel columns: 10 inches
  put_i16le(get.data() + 12 + 18, 500);
  put_i16le(get.data() + 12 + 32, 10);  // a cell of 10 x 20 pixels
  put_i16le(get.data() + 12 + 34, 20);
  // Bit 0x02 marks the panel size as hundredths of an inch. It has to go once the size is in
  // cells; otherwise sending the fetched record back would convert 96 a second time.
  get[62 + 32] = 0x02;
  ASSERT_EQ(dispatch(kSetWindow, get), 0);
  std::vector<std::uint8_t> check = test::window_name_block("A");
  ASSERT_EQ(dispatch(kGetWindow, check), 0);
  EXPECT_EQ(get_i16le(check.data() + 12 + 16), 96);  // 1000 x 96 / (10 x 100)
  EXPECT_EQ(get_i16le(check.data() + 12 + 18), 24);  // 500 x 96 / (20 x 100)
  EXPECT_EQ(check[62 + 32] & 0x02, 0);
}

TEST_F(WindowPool, GetWindowOfAMissingWindowAnswersOneAndKeepsTheSelection) {
  ASSERT_EQ(open("A", 0, "The title of A"), 0);
  ASSERT_EQ(open("B"), 0);
  std::vector<std::uint8_t> missing = test::window_name_block("GONE");
  EXPECT_EQ(dispatch(kGetWindow, missing), 1);
  EXPECT_EQ(current_window_name(), "B");

  // Title area 80 and title length 0: the whole stored title area and both length words.
  std::vector<std::uint8_t> get = test::window_name_block("A");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  EXPECT_EQ(get_u16le(get.data() + 8), 80);
  EXPECT_EQ(get_u16le(get.data() + 10), 14);  // the bytes in use
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(get.data() + 100), 14), "The title of A");
  EXPECT_EQ(get_i16le(get.data() + 12), id_of("A"));
  EXPECT_EQ(current_window_name(), "B");

  // A blank name with an id asks by id.
  std::vector<std::uint8_t> by_id = test::window_name_block("");
  put_i16le(by_id.data() + 12, id_of("A"));
  ASSERT_EQ(dispatch(kGetWindow, by_id), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(by_id.data() + 62), 8), "A       ");
  put_i16le(by_id.data() + 12, 77);
  // The answer above filled in the name A, so it is blanked again; otherwise the request would go
  // by name and find A instead of failing on id 77.
  std::memset(by_id.data() + 62, ' ', 8);
  EXPECT_EQ(dispatch(kGetWindow, by_id), 1);
}

TEST_F(WindowPool, ADuplicateNameIsRefusedOrRenamedByTheDupOption) {
  ASSERT_EQ(open("MAIN"), 0);
  ASSERT_EQ(open("OTHER"), 0);
  test::set_option("DUP", nullptr);
  EXPECT_EQ(open("MAIN"), 1);
  EXPECT_EQ(window_names(), (Names{"OTHER", "MAIN"}));
  test::set_option("DUP", "1");
  EXPECT_EQ(open("MAIN"), 0);
  test::set_option("DUP", nullptr);
  // The new name is built from the id: the third window gets id 3 and becomes winid003. The
  // refusal before it used up no id, or the number would be 4.
  EXPECT_EQ(window_names(), (Names{"winid003", "OTHER", "MAIN"}));
  EXPECT_EQ(id_of("winid003"), 3);
}

// A refused open-window leaves the window current that was current before, never the caller's
// block, which need not outlive the call: the next request read it after it was freed.
TEST_F(WindowPool, ARefusedOpenWindowLeavesNoCallersBlockCurrent) {
  ASSERT_EQ(open("MAIN"), 0);
  ASSERT_EQ(open("OTHER"), 0);
  EXPECT_EQ(open("MAIN"), 1);
  EXPECT_EQ(current_window_name(), "OTHER");
  std::vector<std::uint8_t> get = test::window_name_block("MAIN");
  EXPECT_EQ(dispatch(kGetWindow, get), 0);
  EXPECT_EQ(current_window_name(), "OTHER");
}

TEST_F(WindowPool, WithIdsOneToNinetyNineTakenOpenWindowAnswersOneAndIdsStayUnique) {
  for (int n = 1; n <= 99; ++n) ASSERT_EQ(open("W" + std::to_string(n)), 0) << n;
  EXPECT_EQ(open("W100"), 1);
  EXPECT_EQ(window_record_count(), 99u);
  EXPECT_EQ(id_of("W100"), -1);
  // A freed id is given again, and close-window by id closes exactly that window.
  ASSERT_EQ(find_window_by_name(test::name8("W40").data()), 2);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  ASSERT_EQ(open("NEW"), 0);
  // W40 held id 40, now the only free one among 1 to 99, so NEW must get it.
  EXPECT_EQ(id_of("NEW"), 40);
  EXPECT_EQ(window_record_count(), 99u);
}

// Ownership is a chain: TOP owns CHILD, which owns GRAND. Closing TOP has to follow it to the end,
// or GRAND would stay in the pool with an owner that is gone. ASIDE has no owner and survives.
TEST_F(WindowPool, ClosingAWindowClosesTheWindowsItOwnsFirst) {
  ASSERT_EQ(open("TOP"), 0);
  ASSERT_EQ(open("CHILD", id_of("TOP")), 0);
  ASSERT_EQ(open("GRAND", id_of("CHILD")), 0);
  ASSERT_EQ(open("ASIDE"), 0);
  // ASIDE was opened last and is current, so TOP is selected first; find_window_by_name answers 2
  // here for a name it finds.
  ASSERT_EQ(find_window_by_name(test::name8("TOP").data()), 2);
  std::vector<std::uint8_t> none(2, 0);
  EXPECT_EQ(dispatch(kCloseWindow, none), 0);
  EXPECT_EQ(window_names(), (Names{"ASIDE"}));
  EXPECT_EQ(current_window_name(), "ASIDE");
  EXPECT_EQ(dispatch(kCloseWindow, none), 0);
  EXPECT_EQ(window_names(), Names{});
  EXPECT_EQ(dispatch(kCloseWindow, none), 1);
}

// Closing INNER reaches upwards as well as down: it takes FRAME, and with FRAME its other window
// SIDE. OTHER, owned by none, stays and becomes current.
TEST_F(WindowPool, ClosingAWindowInAParentFrameClosesTheFrameWithTheOtherWindowsItOwns) {
  ASSERT_EQ(open("FRAME"), 0);
  ASSERT_EQ(open("OTHER"), 0);
  ASSERT_EQ(open("INNER", id_of("FRAME")), 0);
  ASSERT_EQ(open("SIDE", id_of("FRAME")), 0);
  std::vector<std::uint8_t> get = test::window_name_block("INNER");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  // The value is written into INNER, not FRAME: this count in the owned window is what makes its
  // owner close with it.
  put_i16le(get.data() + 12 + 36, 1);  // the toolbar rows of its parent frame
  ASSERT_EQ(dispatch(kSetWindow, get), 0);
  ASSERT_EQ(find_window_by_name(test::name8("INNER").data()), 2);
  std::vector<std::uint8_t> none(2, 0);
  EXPECT_EQ(dispatch(kCloseWindow, none), 0);
  EXPECT_EQ(window_names(), (Names{"OTHER"}));
  EXPECT_EQ(current_window_name(), "OTHER");

  // A window whose owner is no frame leaves its owner open.
  ASSERT_EQ(open("OWNED", id_of("OTHER")), 0);
  EXPECT_EQ(dispatch(kCloseWindow, none), 0);
  EXPECT_EQ(window_names(), (Names{"OTHER"}));
}

// display-panel asks the converse engine for the child panels at every display, and shows a
// child part's menu from its owner window without leaving the child part current.
TEST_F(WindowPool, DisplayPanelShowsTheChildPanelsAndKeepsAChildPartCurrent) {
  struct CountingChildPanels final : ChildPanels {
    int shown = 0;
    void display_child_panels() override { ++shown; }
  } counting;
  ChildPanels* saved = installed<ChildPanels>();
  install<ChildPanels>(counting);
  ASSERT_EQ(open("FRAME"), 0);
  ASSERT_EQ(open("INNER", id_of("FRAME")), 0);
  std::vector<std::uint8_t> get = test::window_name_block("INNER");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  put_i16le(get.data() + 12 + 36, 1);  // the toolbar rows of its parent frame
  ASSERT_EQ(dispatch(kSetWindow, get), 0);
  std::vector<std::uint8_t> none(2, 0);
  EXPECT_EQ(dispatch(kDisplayPanel, none), 0);
  EXPECT_EQ(dispatch(kDisplayPanel, none), 0);
  EXPECT_EQ(counting.shown, 2);
  EXPECT_EQ(current_window_name(), "INNER");
  installed<ChildPanels>() = saved;
}

// Shows two ways to size a window: PLAIN brings its own columns and gets a cell of 8 x 16 and a
// panel as wide as the view, while SHAPED brings none and takes 60 x 20 from the panel.
TEST_F(WindowPool, OpenWindowFillsTheCellSizeAndTakesAPanelsShape) {
  ASSERT_EQ(open("PLAIN"), 0);
  std::vector<std::uint8_t> get = test::window_name_block("PLAIN");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  EXPECT_EQ(get_i16le(get.data() + 12 + 32), 8);
  EXPECT_EQ(get_i16le(get.data() + 12 + 34), 16);
  EXPECT_EQ(get_i16le(get.data() + 12 + 16), 80);  // panel columns from the visible columns

  test::PanelSpec spec;
  spec.name = "SHAPE";
  spec.width = 60;
  spec.height = 20;
  spec.texts[1] = "Shaped";
  std::vector<std::uint8_t> list = test::memory_list({{"SHAPE", test::panel_image(spec)}});
  ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
  test::WindowSpec window;
  window.name = "SHAPED";
  window.columns = 0;
  window.panel = "SHAPE";
  std::vector<std::uint8_t> block = test::window_block(window);
  ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  // Opening with a panel gives the window the panel's name, so it is fetched as SHAPE and not as
  // SHAPED; the panel's text 1 becomes its title.
  std::vector<std::uint8_t> shaped = test::window_name_block("SHAPE");
  ASSERT_EQ(dispatch(kGetWindow, shaped), 0);
  EXPECT_EQ(get_i16le(shaped.data() + 12 + 8), 60);
  EXPECT_EQ(get_i16le(shaped.data() + 12 + 10), 20);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shaped.data() + 70), 8), "SHAPE   ");
  EXPECT_EQ(shaped[62 + 29], 'y');
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(shaped.data() + 100), 6), "Shaped");

  // A panel name that names nothing: the window is not kept.
  window.name = "NOTHING";
  window.panel = "ABSENT";
  block = test::window_block(window);
  EXPECT_EQ(dispatch(kOpenWindow, block), 1);
  EXPECT_EQ(window_names(), (Names{"SHAPE", "PLAIN"}));
}

// With no window open, loading the panel opens one of 80 x 25 under the panel's name. The second
// load uses that window, so the pool still holds one record.
TEST_F(WindowPool, LoadPanelOpensADefaultWindowOnlyWhenNoneIsOpen) {
  test::PanelSpec spec;
  spec.name = "FIRST";
  std::vector<std::uint8_t> list = test::memory_list({{"FIRST", test::panel_image(spec)}});
  ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
  std::vector<std::uint8_t> load = test::name_block("FIRST");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  EXPECT_EQ(window_names(), (Names{"FIRST"}));
  std::vector<std::uint8_t> get = test::window_name_block("FIRST");
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  EXPECT_EQ(get_i16le(get.data() + 12 + 8), 80);
  EXPECT_EQ(get_i16le(get.data() + 12 + 10), 25);
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  EXPECT_EQ(window_names(), (Names{"FIRST"}));
}

// A title of 150 bytes is longer than the 80 bytes of room the record starts with, so the record
// has to grow. The names are walked again afterwards because a wrong record size would break the
// walk.
TEST_F(WindowPool, ALongerTitleGrowsTheRecordAndKeepsThePoolWalkable) {
  ASSERT_EQ(open("A"), 0);
  ASSERT_EQ(open("B"), 0);
  ASSERT_EQ(find_window_by_name(test::name8("A").data()), 2);
  const std::string title(150, 't');
  store_window_title(reinterpret_cast<const std::uint8_t*>(title.data()), title.size());
  EXPECT_EQ(window_names(), (Names{"B", "A"}));
  std::vector<std::uint8_t> get = test::window_name_block("A");
  // The title starts at byte 100, so a block that announces room for 200 must hold 300 bytes; it
  // is grown before the word at 8 states that room.
  get.resize(100 + 200, 0);
  put_u16le(get.data() + 8, 200);
  ASSERT_EQ(dispatch(kGetWindow, get), 0);
  EXPECT_EQ(get_u16le(get.data() + 10), 150);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(get.data() + 100), 150), title);
  const std::string longer(300, 'x');
  store_window_title(reinterpret_cast<const std::uint8_t*>(longer.data()), longer.size());
  // Of the 300 bytes given only 200 are kept, the most a title holds.
  EXPECT_EQ(window_record::TitleLength::get(runtime_context().window.record), 200);
  EXPECT_EQ(window_names(), (Names{"B", "A"}));
}

TEST_F(WindowPool, GetWindowWithTitleLengthZeroAnswersTheAreaAndTheBytesInUse) {
  ASSERT_EQ(open("A", 0, "Alpha window"), 0);
  const auto title_lengths = [&] {
    std::vector<std::uint8_t> get = test::window_name_block("A");
    // EXPECT rather than ASSERT, since a failed ASSERT returns without a value and this lambda
    // returns a pair.
    EXPECT_EQ(dispatch(kGetWindow, get), 0);
    return std::pair<int, int>{get_u16le(get.data() + 8), get_u16le(get.data() + 10)};
  };
  // The first number is the room and stays 80 through the renaming; the second follows the text:
  // "Alpha window" has 12 bytes, "Renamed A" has 9.
  EXPECT_EQ(title_lengths(), (std::pair<int, int>{80, 12}));
  test::WindowSpec renamed;
  renamed.name = "A";
  renamed.title = "Renamed A";
  std::vector<std::uint8_t> set = test::window_block(renamed);
  ASSERT_EQ(dispatch(kSetWindow, set), 0);
  EXPECT_EQ(title_lengths(), (std::pair<int, int>{80, 9}));
}

}  // namespace
}  // namespace wdx
