// The panel store through the function codes: panels defined, written to a library, loaded
// again and read back; copies per window; old images; refused records; merge and fill;
// panels supplied in memory; the record-name walk and the other panel requests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/panelfile/panel_library.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/panelfile/library_test_files.h"

namespace wdx {
namespace {

using test::dispatch;
using test::ImageForm;
using test::name8;
using test::PanelSpec;

// Request numbers for dispatch. Requests that name a panel take a block with two leading bytes and
// then the 8-byte blank-padded name, which is why the tests read and write names at offset 2.
constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kPutPanel = 5, kGetPanel = 6,
                       kCloseWindow = 12, kSetDataPointer = 13, kGetDataPointer = 14, kSetCurrentPanel = 18,
                       kWritePanel = 22, kCloseFile = 23, kCopyPanel = 35, kPreloadPanel = 49, kRestorePanel = 50,
                       kNextRecordName = 56, kReloadPanel = 70, kRemovePanel = 71, kAddMemoryPanel = 128,
                       kGetFieldCount = 138;

// Gives each test a fresh runtime and an empty panel library of its own. Panels reach the store
// through put requests, through records written to the library, or from memory lists.
class PanelStore : public test::FreshRuntime {
 protected:
  // The base class prepares the runtime before the library is created on top of it. A failed
  // assertion here makes the test framework skip the test body.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    library_ = dir_.file("panels.pan");
    ASSERT_EQ(test::create_library(library_), 0);
  }
  // The runtime goes first and the library state after it. The member dir_ is destroyed later
  // still, so it is alive during both steps.
  void TearDown() override {
    test::FreshRuntime::TearDown();
    test::reset_panel_libraries();
  }
  // A failed ASSERT leaves this helper but not the test that called it, so the test would go on
  // without the window.
  void open_window(const std::string& name) {
    test::WindowSpec spec;
    spec.name = name;
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(dispatch(kOpenWindow, block), 0);
  }
  // Stores the bytes as they are, past the put request, so a test can also store an image that no
  // loader accepts. The record name is independent of the panel name inside the image.
  void write_record(const std::string& name, const std::vector<std::uint8_t>& image) {
    ASSERT_EQ(write_panel_record(name8(name).data(), image.data(), static_cast<std::uint32_t>(image.size())), 0);
  }
  // The block is taken by value because the request writes its answer into it. The result starts
  // at the length list, without the two leading bytes. EXPECT is used since ASSERT cannot stand in
  // a function that returns a value.
  std::vector<std::uint8_t> get_panel(const std::string& name, std::vector<std::uint8_t> block) {
    EXPECT_EQ(dispatch(kGetPanel, block), 0) << name;
    return test::definition_of(block);
  }
  std::vector<std::uint8_t> whole_definition(const std::string& name) {
    return get_panel(name, test::get_panel_block(name));
  }
  // Text by text: each text asked with a length of its own.
  std::vector<std::uint8_t> texts_definition(const std::string& name) {
    // Header 30, fixed part 48, options 76 and room for 64 bytes of texts. The asked lengths add
    // up to 4 + 3 + 3 * 8 = 31, so they fit. The name belongs at the start of the options, at 2 +
    // 30 + 48 = 80.
    std::vector<std::uint8_t> block = test::definition_block(30, 48, 76, 64, {4, 3, 0, 0, 0, 8, 8, 8});
    std::memcpy(block.data() + 2 + 30 + 48, name8(name).data(), 8);
    return get_panel(name, block);
  }
  test::LibraryDirectory dir_;
  std::string library_;
};

// Follows one panel from put requests to the library and back into a second window, comparing the
// raw image, both forms of the definition and each item read back.
TEST_F(PanelStore, APanelWrittenAndLoadedIntoAnotherWindowReadsTheSame) {
  open_window("FIRST");
  const PanelSpec spec = test::every_kind_of_item("ROUND");
  std::vector<std::uint8_t> put = test::put_panel_block(spec);
  ASSERT_EQ(dispatch(kPutPanel, put), 0);
  // Every item through its put operation.
  ASSERT_NO_FATAL_FAILURE(test::put_items(spec));
  const std::vector<std::vector<std::uint8_t>> items = test::read_items(spec);
  // The count makes sure that the later comparison of items is not one between two lists that both
  // lack something.
  EXPECT_EQ(items.size(), spec.fields.size() + spec.statics.size() + spec.groups.size() + spec.repeat_groups.size());
  const std::vector<std::uint8_t> whole = whole_definition("ROUND");
  const std::vector<std::uint8_t> texts = texts_definition("ROUND");
  ASSERT_EQ(select_panel_by_name(name8("ROUND").data()), 0);
  const std::vector<std::uint8_t> written = test::current_image();
  EXPECT_EQ(check_panel_image(written.data(), static_cast<std::uint32_t>(written.size())), nullptr);

  // Two zero bytes are the whole block for requests that need no data beyond the leading word.
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kWritePanel, none), 0);
  // The library is closed and opened again before the record is read, so the comparison sees what
  // was stored in the file.
  ASSERT_EQ(dispatch(kCloseFile, none), 0);
  ASSERT_EQ(test::open_library(library_), 0);
  const test::ReadBack record = test::read_record(test::record_name("ROUND"));
  ASSERT_TRUE(record.found);
  EXPECT_EQ(record.data, written);

  ASSERT_EQ(dispatch(kCloseWindow, none), 0);
  // No window holds the panel any more, so the load below has to take it from the library.
  EXPECT_EQ(find_panel_of_any_window(name8("ROUND").data()), nullptr);
  open_window("SECOND");
  std::vector<std::uint8_t> load = test::name_block("ROUND");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  EXPECT_EQ(test::current_image(), written);
  EXPECT_EQ(whole_definition("ROUND"), whole);
  EXPECT_EQ(texts_definition("ROUND"), texts);
  EXPECT_EQ(test::read_items(spec), items);
  // The name fills its eight bytes with blanks and has no terminating zero, hence the explicit
  // length when a string is made of it.
  char panel[8];
  current_window_panel_name(panel);
  EXPECT_EQ(std::string(panel, 8), "ROUND   ");
  // The definition came back whole: title and texts in whole-text mode.
  EXPECT_EQ(std::string(whole.begin() + 30 + 48 + 76, whole.begin() + 30 + 48 + 76 + 19), "Every kindAll items");
}

// The panel stays in memory while the library is closed and reopened for reading, so the write
// request has something to write and fails at the library. That failure answers 3, unlike the 1
// for a panel that cannot be found.
TEST_F(PanelStore, WritePanelReportsAWriteTheLibraryRefused) {
  open_window("W");
  std::vector<std::uint8_t> put = test::put_panel_block(test::every_kind_of_item("RDONLY"));
  ASSERT_EQ(dispatch(kPutPanel, put), 0);
  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(dispatch(kCloseFile, none), 0);
  ASSERT_EQ(test::open_library(library_, /*write=*/false), 0);
  EXPECT_EQ(dispatch(kWritePanel, none), 3);
  EXPECT_FALSE(test::read_record(test::record_name("RDONLY")).found);
}

// Loads one record into two windows, changes the title through the second and expects the first to
// keep its definition.
TEST_F(PanelStore, TwoWindowsThatLoadOnePanelHaveCopiesOfTheirOwn) {
  write_record("SHARED", test::panel_image(test::every_kind_of_item("SHARED")));
  open_window("ONE");
  std::vector<std::uint8_t> load = test::name_block("SHARED");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  const std::vector<std::uint8_t> before = whole_definition("SHARED");
  open_window("TWO");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  // find_panel looks in the current window, which is TWO. The loop then goes over the blocks of
  // every window and picks the other one with the same name, stored at byte 6 of the block.
  std::uint8_t* mine = find_panel(name8("SHARED").data());
  std::uint8_t* theirs = nullptr;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (block != mine && std::memcmp(block + 6, name8("SHARED").data(), 8) == 0) theirs = block;
  }
  ASSERT_NE(theirs, nullptr);
  EXPECT_NE(panel_block::Owner::get(mine), panel_block::Owner::get(theirs));

  // A new title through window TWO.
  PanelSpec changed = test::every_kind_of_item("SHARED");
  changed.texts[1] = "Changed";
  std::vector<std::uint8_t> put = test::put_panel_block(changed);
  ASSERT_EQ(dispatch(kPutPanel, put), 0);
  EXPECT_NE(whole_definition("SHARED"), before);

  std::vector<std::uint8_t> focus = test::name_block("ONE");
  // Finding the window also makes it the current one. Without this call the next read would see
  // the changed copy of TWO.
  ASSERT_EQ(find_window_by_name(focus.data() + 2), 2);
  EXPECT_EQ(whole_definition("SHARED"), before);
}

// Both records hold a panel named TWIN and differ in record name, by which the window finds them.
// The definitions can therefore be compared whole, the panel name included.
TEST_F(PanelStore, AnOldImageAnswersAsItsCurrentTwin) {
  const PanelSpec spec = test::every_kind_of_item("TWIN");
  write_record("OLDTWIN", test::panel_image(spec, ImageForm::old));
  write_record("NEWTWIN", test::panel_image(spec, ImageForm::current));
  open_window("MAIN");
  for (const char* name : {"OLDTWIN", "NEWTWIN"}) {
    std::vector<std::uint8_t> load = test::name_block(name);
    ASSERT_EQ(dispatch(kLoadPanel, load), 0) << name;
  }
  EXPECT_EQ(whole_definition("OLDTWIN"), whole_definition("NEWTWIN"));
  EXPECT_EQ(texts_definition("OLDTWIN"), texts_definition("NEWTWIN"));
  ASSERT_EQ(select_panel_by_name(name8("OLDTWIN").data()), 0);
  const std::vector<std::uint8_t> widened = test::current_image();
  // Loading alters some bytes of an image, so the expected image goes through as_loaded before the
  // comparison.
  EXPECT_EQ(widened, test::as_loaded(test::panel_image(spec, ImageForm::current)));
  EXPECT_EQ(current_tab_order_count(), spec.fields.size());
}

// Stores four broken images and expects each to be refused like a record that does not exist:
// answer 1, for the load as well as for get-panel.
TEST_F(PanelStore, ARecordThatIsNoSoundPanelAnswersOneAndIsNotLoaded) {
  const std::vector<std::uint8_t> sound = test::panel_image(test::every_kind_of_item("BAD"));
  std::vector<std::uint8_t> zero(sound.size(), 0);
  std::vector<std::uint8_t> minus_one = sound;
  put_u16le(minus_one.data() + 2, 0xFFFF);
  std::vector<std::uint8_t> endless = sound;
  // The fields area starts behind the 28-byte header, the panel record and the statics. A length
  // of 0 in its first record would keep a walk by record lengths on the same spot for good.
  const std::uint32_t fields = 28 + get_u16le(sound.data() + 4) + get_u16le(sound.data() + 6);
  put_u16le(endless.data() + fields, 0);
  std::vector<std::uint8_t> outside = sound;
  // The size at offset 16 becomes 32767, so the stated areas reach past the end of the image.
  put_u16le(outside.data() + 16, 0x7FFF);
  write_record("ZERO", zero);
  write_record("MINUS", minus_one);
  write_record("ENDLESS", endless);
  write_record("OUTSIDE", outside);
  open_window("MAIN");
  for (const char* name : {"ZERO", "MINUS", "ENDLESS", "OUTSIDE", "ABSENT"}) {
    std::vector<std::uint8_t> load = test::name_block(name);
    EXPECT_EQ(dispatch(kLoadPanel, load), 1) << name;
    EXPECT_EQ(find_panel_of_any_window(name8(name).data()), nullptr) << name;
    std::vector<std::uint8_t> get = test::get_panel_block(name);
    EXPECT_EQ(dispatch(kGetPanel, get), 1) << name;
  }
  // A refused load must also give back any block it took for the image. The open window does not
  // count here, as next_block finds no block for it.
  std::size_t blocks = 0;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) ++blocks;
  EXPECT_EQ(blocks, 0u);
}

// The stored header of 24 bytes holds four length words and eight text lengths, 8 + 16, with no
// room for words 12 to 14. A put with the wide lengths 30 and 48 widens it if the extra fixed
// bytes carry something, and otherwise leaves 24 and 40.
TEST_F(PanelStore, APutHeaderOf24KeepsItsLengthsUnlessTheExtensionCarriesData) {
  PanelSpec spec;
  spec.name = "NARROW";
  spec.header_length = 24;
  spec.fixed_length = 40;
  for (const bool extension_data : {false, true}) {
    // Drops the panel and window of the first round, so that the second starts again from the
    // narrow image.
    release_all_runtime_memory();
    std::vector<std::uint8_t> list = test::memory_list({{"NARROW", test::panel_image(spec)}});
    ASSERT_EQ(add_memory_panel(list.data(), 0), 0);
    open_window("MAIN");
    std::vector<std::uint8_t> load = test::name_block("NARROW");
    ASSERT_EQ(dispatch(kLoadPanel, load), 0);
    PanelSpec wide = spec;
    wide.header_length = 30;
    wide.fixed_length = 48;
    std::vector<std::uint8_t> put = test::put_panel_block(wide);
    ASSERT_EQ(get_u16le(put.data() + 30), 40);  // word 14: the stored fixed length
    // Byte 44 of the fixed part lies in the extension, bytes 40 to 47. One nonzero byte there is
    // enough to count as data.
    if (extension_data) put[2 + 30 + 44] = 1;
    ASSERT_EQ(dispatch(kPutPanel, put), 0);
    ASSERT_EQ(select_panel_by_name(name8("NARROW").data()), 0);
    const PanelRecordView view = view_panel_record(runtime_context().panel.block + runtime_context().panel.record);
    EXPECT_EQ(view.header_length, extension_data ? 30 : 24);
    EXPECT_EQ(view.fixed_length, extension_data ? 48 : 40);
    const std::vector<std::uint8_t> image = test::current_image();
    EXPECT_EQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())), nullptr);
  }
}

TEST_F(PanelStore, APutBlockIsClampedToTheSectionsAndTheTextsItHolds) {
  open_window("MAIN");
  // A header too short for the four length words.
  std::vector<std::uint8_t> tiny = test::definition_block(6, 40, 76, 0);
  EXPECT_EQ(dispatch(kPutPanel, tiny), 1);

  // Text lengths that claim more than the texts part, and parts longer than the record's.
  std::vector<std::uint8_t> put = test::definition_block(30, 100, 120, 10, {8, 8, 8, 8, 8, 8, 8, 8});
  // Positions in the block follow the lengths the block states, so the name is at 2 + 30 + 100 and
  // the texts 120 bytes further, although the stored record keeps just 48 and 76 bytes of those
  // parts.
  std::memcpy(put.data() + 2 + 30 + 100, name8("CLAMP").data(), 8);
  std::memcpy(put.data() + 2 + 30 + 100 + 120, "abcdefghij", 10);
  ASSERT_EQ(dispatch(kPutPanel, put), 0);
  ASSERT_EQ(select_panel_by_name(name8("CLAMP").data()), 0);
  const std::vector<std::uint8_t> image = test::current_image();
  EXPECT_EQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())), nullptr);
  const PanelRecordView view = view_panel_record(runtime_context().panel.block + runtime_context().panel.record);
  EXPECT_EQ(view.fixed_length, 48);
  EXPECT_EQ(view.options_length, 76);
  EXPECT_EQ(view.texts_length, 10);
  // The lengths claim 64 bytes but 10 are there. Text 0 takes its 8, text 1 gets the remaining 2
  // and text 2 is left with 0.
  EXPECT_EQ(view.text_length(0), 8);
  EXPECT_EQ(view.text_length(1), 2);
  EXPECT_EQ(view.text_length(2), 0);
  EXPECT_EQ(std::string(view.texts, view.texts + 10), "abcdefghij");
}

TEST_F(PanelStore, GetPanelAnswersWholeTextsOrEachTextCut) {
  PanelSpec spec;
  spec.name = "TEXTS";
  spec.texts = {"Desc", "Title", "", "", "", "Message", "", "help"};
  std::vector<std::uint8_t> list = test::memory_list({{"TEXTS", test::panel_image(spec)}});
  ASSERT_EQ(add_memory_panel(list.data(), 0), 0);
  open_window("MAIN");
  std::vector<std::uint8_t> load = test::name_block("TEXTS");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);

  std::vector<std::uint8_t> whole = whole_definition("TEXTS");
  const std::uint8_t* header = whole.data();  // the length list
  // 4 + 5 + 7 + 4 = 20. The length of text i is at byte 8 + 2 * i of the header, so texts 5 and 7
  // are read at 18 and 22.
  EXPECT_EQ(get_u16le(header + 6), 20);        // texts length: the panel's
  EXPECT_EQ(get_u16le(header + 8), 4);
  EXPECT_EQ(get_u16le(header + 10), 5);
  EXPECT_EQ(get_u16le(header + 18), 7);
  EXPECT_EQ(get_u16le(header + 22), 4);
  // Words 13 and 14 are the marker of the wide form and the fixed length of 40 that goes with it.
  EXPECT_EQ(get_i16le(header + 26), -1);
  EXPECT_EQ(get_u16le(header + 28), 40);
  EXPECT_EQ(std::string(whole.begin() + 30 + 48 + 76, whole.begin() + 30 + 48 + 76 + 20), "DescTitleMessagehelp");

  const std::vector<std::uint8_t> cut = texts_definition("TEXTS");
  EXPECT_EQ(get_u16le(cut.data() + 8), 4);   // the asked lengths stay
  EXPECT_EQ(get_u16le(cut.data() + 10), 3);
  // The asked lengths 4, 3 and 8 lay the texts out in slots, 15 bytes up to the end of text 5.
  // "Title" is cut to "Tit"; "Message" is one byte shorter than its slot, and that last byte is
  // not compared.
  const std::string texts(cut.begin() + 30 + 48 + 76, cut.begin() + 30 + 48 + 76 + 15);
  EXPECT_EQ(texts.substr(0, 7), "DescTit");
  EXPECT_EQ(texts.substr(7, 7), "Message");
}

TEST_F(PanelStore, PanelsSuppliedInMemoryRegisterOnceAndLoadAsCopies) {
  const std::vector<std::uint8_t> a = test::panel_image(test::every_kind_of_item("PANELA"));
  PanelSpec b_spec;
  b_spec.name = "PANELB";
  const std::vector<std::uint8_t> b = test::panel_image(b_spec, ImageForm::old);
  const std::vector<std::uint8_t> fonts = {4, 0, 0, 0};
  const std::vector<std::uint8_t> colours = {2, 0};
  std::vector<std::uint8_t> list =
      test::memory_list({{"PANELA", a}, {"fontsrec", fonts}, {"PANELB", b}, {"colorrec", colours}});
  // Each entry is handed over where it lies in the caller's image.
  const std::size_t at_a = 0, at_fonts = at_a + 10 + a.size(), at_b = at_fonts + 10 + fonts.size(),
                    at_colours = at_b + 10 + b.size();
  // An entry is 2 bytes of return code, 8 of name and then the image, so the next one starts 10
  // bytes plus the image size further on.
  EXPECT_EQ(dispatch(kAddMemoryPanel, list.data() + at_a), 0);
  // The names fontsrec and colorrec lead to the font and colour loader and not to a panel. The
  // answer is compared with a direct call, so the test depends on no particular code.
  EXPECT_EQ(dispatch(kAddMemoryPanel, list.data() + at_fonts), load_font_colour_list(fonts.data(), kFontsList));
  EXPECT_EQ(dispatch(kAddMemoryPanel, list.data() + at_b), 0);
  EXPECT_EQ(dispatch(kAddMemoryPanel, list.data() + at_colours), load_font_colour_list(colours.data(), kColoursList));
  EXPECT_EQ(dispatch(kAddMemoryPanel, list.data() + at_a), 0);  // once only
  std::size_t in_memory = 0;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (panel_block::Owner::get(block) == panel_block::kInMemoryOwner) ++in_memory;
  }
  // PANELA was handed over twice but has one block, and the two lists have none, which leaves two.
  EXPECT_EQ(in_memory, 2u);
  EXPECT_EQ(find_panel_of_any_window(name8("fontsrec").data()), nullptr);

  open_window("MAIN");
  // Not loaded yet: get-panel over every window does not take the panel supplied in memory.
  std::vector<std::uint8_t> get = test::get_panel_block("PANELA");
  // The first word of the fixed part selects the window; -1 asks for a search over every window.
  put_i16le(get.data() + 2 + 30, -1);
  EXPECT_EQ(dispatch(kGetPanel, get), 1);
  for (const char* name : {"PANELA", "PANELB"}) {
    std::vector<std::uint8_t> load = test::name_block(name);
    ASSERT_EQ(dispatch(kLoadPanel, load), 0) << name;
    const std::vector<std::uint8_t> image = test::current_image();
    EXPECT_EQ(check_panel_image(image.data(), static_cast<std::uint32_t>(image.size())), nullptr);
    // PANELB was supplied with an 8-word header, so 12 here shows that loading widened the copy.
    EXPECT_EQ(panel_image_header::WordCount::get(image.data()), 12);
  }
  // The loop ends with PANELB as the current panel, which is the one compared here.
  EXPECT_EQ(test::current_image(), test::as_loaded(test::panel_image(b_spec, ImageForm::current)));
}

// Three entries share one name and differ in title. Variants 0 to 2 pick the entry at that
// position; 3 and 9 lie past the last and give the first.
TEST_F(PanelStore, TheLanguageVariantIsCountedFromTheFirstAndWrapsToIt) {
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> variants;
  for (const char* title : {"English", "Deutsch", "Francais"}) {
    PanelSpec spec;
    spec.name = "LANG";
    spec.texts[1] = title;
    variants.emplace_back("LANG", test::panel_image(spec));
  }
  const std::vector<std::uint8_t> list_bytes = test::memory_list(variants);
  struct Case {
    int variant;
    const char* title;
  };
  for (const Case c : {Case{0, "English"}, Case{1, "Deutsch"}, Case{2, "Francais"}, Case{3, "English"}, Case{9, "English"}}) {
    release_all_runtime_memory();
    // The state of the store is reset apart from the memory blocks, so that nothing remembered
    // from one variant affects the next.
    panel_store_state() = PanelStoreState{};
    std::vector<std::uint8_t> list = list_bytes;
    ASSERT_EQ(add_memory_panel(list.data(), c.variant), 0);
    open_window("MAIN");
    std::vector<std::uint8_t> load = test::name_block("LANG");
    ASSERT_EQ(dispatch(kLoadPanel, load), 0);
    const std::vector<std::uint8_t> whole = whole_definition("LANG");
    const std::string texts(whole.begin() + 30 + 48 + 76, whole.end());
    // The texts follow each other without separators. "Description" takes 11 bytes, so the title
    // starts at offset 11.
    EXPECT_EQ(texts.substr(11, std::strlen(c.title)), c.title) << c.variant;
  }
}

// The name in the block is the position of the walk: each answer is the starting point of the next
// call. Eight zero bytes start at the first library record, and eight 0xFF bytes start a walk over
// the panels the window holds.
TEST_F(PanelStore, NextRecordNameLoadsTheRecordsThatArePanelsAndWalksTheWindowsPanels) {
  write_record("PAN1", test::panel_image(test::every_kind_of_item("PAN1")));
  write_record("JUNK", test::record_bytes(64, 3));
  write_record("PAN2", test::panel_image(test::every_kind_of_item("PAN2")));
  open_window("MAIN");
  std::vector<std::uint8_t> block(10, 0);
  std::vector<std::string> names;
  // The limit of 10 names stops the test if the walk should go round in circles.
  while (dispatch(kNextRecordName, block) == 0 && names.size() < 10) {
    names.emplace_back(block.begin() + 2, block.begin() + 10);
    // A name is answered after its panel has been loaded into the window. JUNK is no panel image
    // and is passed over without ending the walk.
    EXPECT_NE(find_panel(block.data() + 2), nullptr);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"PAN1    ", "PAN2    "}));

  std::fill(block.begin() + 2, block.end(), 0xFF);
  names.clear();
  while (dispatch(kNextRecordName, block) == 0 && names.size() < 10) names.emplace_back(block.begin() + 2, block.begin() + 10);
  EXPECT_EQ(names, (std::vector<std::string>{"PAN1    ", "PAN2    "}));
  // A name that is not loaded for the window ends the walk.
  std::fill(block.begin() + 2, block.end(), 0xFF);
  ASSERT_EQ(dispatch(kNextRecordName, block), 0);
  std::memcpy(block.data() + 2, name8("NONE").data(), 8);
  EXPECT_EQ(dispatch(kNextRecordName, block), 1);
}

// Follows the panel name kept for the window through copy, reload and remove, down to a window
// with no panel left.
TEST_F(PanelStore, CopyReloadAndRemoveKeepTheWindowsPanelName) {
  write_record("BASE", test::panel_image(test::every_kind_of_item("BASE")));
  open_window("MAIN");
  std::vector<std::uint8_t> load = test::name_block("BASE");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  std::vector<std::uint8_t> copy = test::name_block("COPY");
  ASSERT_EQ(dispatch(kCopyPanel, copy), 0);
  char panel[8];
  current_window_panel_name(panel);
  EXPECT_EQ(std::string(panel, 8), "COPY    ");
  EXPECT_EQ(whole_definition("COPY").size(), whole_definition("BASE").size());
  // The copy carries its new name inside the panel record too, at the start of the options part,
  // and not just in its block.
  EXPECT_EQ(std::memcmp(whole_definition("COPY").data() + 30 + 48, "COPY    ", 8), 0);

  // reload-panel makes BASE the last panel of the window in a fresh block with the same id.
  std::uint8_t* before = find_panel(name8("BASE").data());
  // The id is read before the reload, because `before` points at the block that the reload
  // replaces.
  const std::uint16_t id = block_handle_id(before);
  ASSERT_EQ(dispatch(kReloadPanel, load), 0);
  std::uint8_t* after = find_panel(name8("BASE").data());
  EXPECT_EQ(block_handle_id(after), id);
  std::uint8_t last[8] = {};
  // Zero bytes start at the first panel, and each call overwrites the name with the next one until
  // the answer is no longer 1.
  while (next_panel_of_window(last) == 1) {}
  current_window_panel_name(panel);
  EXPECT_EQ(std::string(panel, 8), "BASE    ");

  // Removing BASE hands the window name back to COPY, and removing that one too leaves eight
  // blanks. Requests for a removed panel then answer 1.
  ASSERT_EQ(dispatch(kRemovePanel, load), 0);
  current_window_panel_name(panel);
  EXPECT_EQ(std::string(panel, 8), "COPY    ");
  ASSERT_EQ(dispatch(kRemovePanel, copy), 0);
  current_window_panel_name(panel);
  EXPECT_EQ(std::string(panel, 8), "        ");
  EXPECT_EQ(dispatch(kRemovePanel, copy), 1);
  EXPECT_EQ(dispatch(kSetCurrentPanel, copy), 1);
  EXPECT_EQ(dispatch(kReloadPanel, copy), 1);
}

// copy-panel under a name the window holds already gives it two panels of one name; walking
// the window's panels by name still ends and still reaches the panels behind them.
TEST_F(PanelStore, TheWindowsPanelsAreWalkedToTheEndPastTwoPanelsOfOneName) {
  // The order matters: LAST is loaded behind both blocks named BASE, so a walk that cannot get
  // past the second of them would never reach it.
  write_record("BASE", test::panel_image(test::every_kind_of_item("BASE")));
  write_record("LAST", test::panel_image(test::every_kind_of_item("LAST")));
  open_window("MAIN");
  std::vector<std::uint8_t> base = test::name_block("BASE");
  ASSERT_EQ(dispatch(kLoadPanel, base), 0);
  ASSERT_EQ(dispatch(kCopyPanel, base), 0);  // a second block named BASE
  std::vector<std::uint8_t> last = test::name_block("LAST");
  ASSERT_EQ(dispatch(kLoadPanel, last), 0);
  std::vector<std::string> walked;
  std::uint8_t name[8] = {};
  while (next_panel_of_window(name) == 1 && walked.size() < 10) walked.emplace_back(reinterpret_cast<char*>(name), 8);
  // The walk goes by name, so the two blocks called BASE show up as one step. Going on from the
  // first block of that name would answer BASE again and again.
  EXPECT_EQ(walked, (std::vector<std::string>{"BASE    ", "LAST    "}));
}

TEST_F(PanelStore, PointerSlotsAndTheFieldCountBelongToTheCurrentPanel) {
  write_record("SLOTS", test::panel_image(test::every_kind_of_item("SLOTS")));
  open_window("MAIN");
  // The filler 0xEE shows that the null pointer is really written and was not there from the
  // start.
  std::vector<std::uint8_t> out(8, 0xEE);
  EXPECT_EQ(dispatch(kGetDataPointer, out), 0);  // no panel: a null pointer
  EXPECT_EQ(get_u64le(out.data()), 0u);
  std::vector<std::uint8_t> load = test::name_block("SLOTS");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  std::vector<std::uint8_t> data(40, 'd');
  // The address of the block is itself the value stored, so the same address must come back as 64
  // bits in little-endian order.
  EXPECT_EQ(dispatch(kSetDataPointer, data.data()), 0);
  EXPECT_EQ(data[0], 'd');  // -1: the block is the caller's data, left alone
  EXPECT_EQ(dispatch(kGetDataPointer, out), 0);
  EXPECT_EQ(get_u64le(out.data()), static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data.data())));
  std::vector<std::uint8_t> none(2, 0);
  EXPECT_EQ(dispatch(kGetFieldCount, none), static_cast<std::int16_t>(test::every_kind_of_item("SLOTS").fields.size()));
}

// Preloading works with no window open: one named after the panel appears, but the panel itself is
// not kept. A missing record still answers 1.
TEST_F(PanelStore, PreloadLeavesNothingLoadedAndRestoreFindsNothingSwapped) {
  write_record("PRE", test::panel_image(test::every_kind_of_item("PRE")));
  std::vector<std::uint8_t> block = test::name_block("PRE");
  EXPECT_EQ(dispatch(kPreloadPanel, block), 0);
  EXPECT_EQ(test::window_names(), std::vector<std::string>{"PRE"});  // the default window
  EXPECT_EQ(find_panel_of_any_window(name8("PRE").data()), nullptr);
  EXPECT_EQ(dispatch(kRestorePanel, block), 0);
  std::vector<std::uint8_t> absent = test::name_block("ABSENT");
  EXPECT_EQ(dispatch(kPreloadPanel, absent), 1);
}

// Sizes are in tenths, so group 2 covers row 3, columns 3 to 7, and with its margin rows 2 to 4,
// columns 2 to 8. Cell 2,2 is thus in both groups and gives 2, while 4,11 is in group 1 alone.
// Group 999 covers all these cells, so the answers of 0 show that it is passed over.
TEST_F(PanelStore, TheGroupOrRepeatGroupUnderACellIsFound) {
  PanelSpec spec;
  spec.name = "GRID";
  spec.groups.push_back(test::GroupSpec{1, 2, 2, 100, 30, 0, 0, {}});       // rows 2-4, columns 2-11
  spec.groups.push_back(test::GroupSpec{2, 3, 3, 50, 10, 'n', 'l', {}});    // framed: margin 1
  spec.groups.push_back(test::GroupSpec{999, 0, 0, 800, 200, 0, 0, {}});    // never found
  spec.repeat_groups.push_back(test::RepeatGroupSpec{7, 10, 5, 200, 40, 4, 4, 1, 0, 'l', {}, false});
  std::vector<std::uint8_t> list = test::memory_list({{"GRID", test::panel_image(spec)}});
  ASSERT_EQ(add_memory_panel(list.data(), 0), 0);
  open_window("MAIN");
  std::vector<std::uint8_t> load = test::name_block("GRID");
  ASSERT_EQ(dispatch(kLoadPanel, load), 0);
  struct Case {
    std::int16_t row, column;
    int mode;
    std::int16_t group;
  };
  // Cell 3,4 lies in both groups and tells the modes apart: modes 0 and 2 answer group 2, and mode
  // 1 answers group 1.
  for (const Case c : {Case{2, 2, 0, 2}, Case{4, 11, 0, 1}, Case{5, 2, 0, 0}, Case{3, 4, 0, 2}, Case{3, 4, 1, 1},
                       Case{3, 4, 2, 2}, Case{2, 2, 2, 2}, Case{0, 0, 0, 0}}) {
    EXPECT_EQ(find_group_at_position(c.row, c.column, c.mode), c.group) << c.row << "," << c.column << " " << c.mode;
  }
  // The repeat group covers rows 10 to 13 and columns 5 to 24. Its margin stretches that to rows 9
  // to 14 and columns 4 to 25, so the first two cells are opposite corners and row 15 is just
  // outside.
  EXPECT_EQ(find_repeat_group_at_position(9, 4), 7);   // the margin of a framed repeat group
  EXPECT_EQ(find_repeat_group_at_position(14, 25), 7);
  EXPECT_EQ(find_repeat_group_at_position(15, 5), 0);
  // A hit leaves its repeat group in the context, and the miss just before this line has not
  // cleared it.
  EXPECT_NE(runtime_context().repeat_group.record, 0u);
}

}  // namespace
}  // namespace wdx
