// Custom controls on a real panel window under Wine, made by the library stand-in ("_wdxvbx")
// that the test copies under the names the runtime forms into a ?DIR folder: a control created
// from a field's value, drawn, asked through control-call-2 and -3 and the value query, told of
// message 864 and unloaded at terminate; the eleventh library refused; and codes that name
// another folder, another file or the current directory loading nothing.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/converse_wait_state.h"
#include "runtime/window/custom_controls.h"
#include "runtime/window/field_controls.h"
#include "runtime/window/foreign_controls.h"
#include "runtime/window/window_classes.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/window/shown_panel.h"
#include "tests/runtime/window/window_picture.h"

namespace wdx {
namespace {

namespace fs = std::filesystem;
namespace fa = field_attributes;

constexpr std::int16_t kDisplayPanel = 3, kTerminate = 16, kControlCall2 = 80, kControlCall3 = 81;
constexpr COLORREF kGround = RGB(10, 200, 200);
constexpr COLORREF kGreen = RGB(0x20, 0xD0, 0x40);
constexpr COLORREF kBlue = RGB(0x20, 0x40, 0xD0);
constexpr char kUnloads[] = "WDX_TEST_VBX_UNLOADS";
constexpr std::int16_t kNameLength = 12;

// A null module gives the path of the running test program, which SetUp uses to find the test
// library lying beside it. A failed call returns length 0 and so an empty string.
std::string module_path(HMODULE module) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(module, path, MAX_PATH);
  return std::string(path, length);
}

// The count is kept in the process environment, so it can still be read once the library is gone
// from memory. An unset variable gives 0. So does a text too long for the buffer, because the call
// then returns the size it needs, which is not below sizeof text.
int unloads_counted() {
  char text[16] = {};
  const DWORD got = GetEnvironmentVariableA(kUnloads, text, sizeof text);
  return got > 0 && got < sizeof text ? std::atoi(text) : 0;
}

// The code goes in unchanged between prefix and suffix: "T01" gives the prefix followed by
// "T0164.DLL".
std::string library_of(const std::string& code) { return std::string(runtime_prefix()) + code + "64.DLL"; }

// A control-call block: binary words field number and word 1, a character area after them.
std::vector<std::uint8_t> request_block(std::int16_t field, std::int16_t word1, std::uint16_t list = 8) {
  // With the default list of 8 this is 34 bytes: the call word at 0, the list at 2 to 9, the
  // binary area at 10 to 13 and 20 zero characters from 14. A longer list moves both areas back by
  // the same amount.
  std::vector<std::uint8_t> block(2u + list + 4 + 20, 0);
  put_u16le(block.data() + 2, list);  // the list: itself, binary, character, variable ...
  put_u16le(block.data() + 4, 4);
  put_u16le(block.data() + 6, 20);
  put_i16le(block.data() + 2 + list, field);
  put_i16le(block.data() + 2 + list + 2, word1);
  return block;
}

// GetModuleHandleA takes no reference, so asking for a function never keeps the library loaded and
// cannot disturb the unload checks. The result is null when the library is not loaded or does not
// export the name.
template <typename Function>
Function library_function(const std::string& code, const char* name) {
  HMODULE module = GetModuleHandleA(library_of(code).c_str());
  return module != nullptr ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)))
                           : nullptr;
}

// An absent library gives -1, so an expected count of 0 or more also proves that the library is
// loaded. The tests use the selector -1 for loads, and other selectors for other kinds of call.
int library_calls(const std::string& code, int which) {
  using Calls = int (*)(int);
  const auto calls = library_function<Calls>(code, "wdx_test_vbx_calls");
  return calls != nullptr ? calls(which) : -1;
}

// Each test gets a fresh runtime, its own ?DIR folder with no library in it yet, and an open
// panel. A test places the libraries it needs, puts the fields and then calls display(), which is
// when the controls are normally created.
class CustomControls : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    built_ = fs::path(module_path(nullptr)).parent_path() / "wdx_test_vbx.dll";
    ASSERT_TRUE(fs::exists(built_)) << built_;
    home_ = fs::current_path();
    // The build number and process id keep test programs that run at the same time out of each
    // other's folders. The remove_all below clears what an earlier process with the same id may
    // have left.
    root_ = fs::temp_directory_path() /
            ("wdx_custom_" + std::to_string(WDX_LIBRARY_BUILD) + "_" + std::to_string(GetCurrentProcessId()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "libs");
    // The "work" folder lies outside the ?DIR folder, so a library placed there can be reached
    // only through the current directory.
    fs::create_directories(root_ / "work");
    test::set_option("DIR", (root_ / "libs").string().c_str());
    window_ = test::open_shown_panel("CUSTOM", 60, 16, "Custom controls");
    ASSERT_NE(window_, nullptr);
    // The client area gets a known colour, so a test can tell pixels that something drew from
    // pixels nobody touched.
    test::fill_client(window_, kGround);
  }
  // The order matters. Terminate unloads the libraries first, because Windows does not delete the
  // file of a loaded DLL. The current directory then leaves the test folder, which could not be
  // removed while in use. The error code keeps a failed removal from throwing.
  void TearDown() override {
    std::vector<std::uint8_t> none(2, 0);
    test::dispatch(kTerminate, none);
    // Taking the result also resets it to 0, so the answer of this terminate does not reach the
    // next test.
    take_custom_control_result();
    test::set_option("DIR", nullptr);
    fs::current_path(home_);
    std::error_code ignored;
    fs::remove_all(root_, ignored);
    test::FreshRuntime::TearDown();
  }

  void place_library_at(const fs::path& path) { fs::copy_file(built_, path, fs::copy_options::overwrite_existing); }
  void place_library(const std::string& code) { place_library_at(root_ / "libs" / library_of(code)); }

  // A custom-control field of 12 cells on row n, its value the name part of 12 bytes and the data
  // (an initial value begins with 8 characters before them).
  void put_control(std::int16_t number, const std::string& name, const std::string& data) {
    test::FieldDef field;
    field.number = number;
    field.row = number;  // shown in the order of their numbers
    field.column = 2;
    field.width = 120;
    field.height = 10;
    field.item_length = kNameLength;
    field.maximum_length = 60;
    field.program_length = 0;
    field.named("CUSTOM" + std::to_string(number)).kind('i');
    field.attributes[fa::DataType::offset] = 5;
    // The name is padded with blanks to 12 bytes, and a longer one would be cut. "CHART.t01" with
    // data "20d040" becomes "CONTROL CHART.t01   20d040", which is 8 + 12 + 6 = 26 characters.
    std::string value = name;
    value.resize(kNameLength, ' ');
    field.texts[field_text::kValue] = "CONTROL " + value + data;
    std::vector<std::uint8_t> block = test::field_put_block(field);
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // and may report further failures.
    ASSERT_EQ(test::dispatch(test::kPutField, block), 0);
  }
  void display() {
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(test::dispatch(kDisplayPanel, none), 0);
    // UpdateWindow has a pending paint handled before it returns, and GdiFlush completes the
    // drawing GDI has batched for this thread. Without them a picture taken next could miss
    // pixels.
    UpdateWindow(window_);
    GdiFlush();
  }
  // This and the two helpers below select the field as a side effect, since the runtime answers
  // for the currently selected field. A handle of 0 comes back as nullptr, which the tests read as
  // "no control".
  HWND control_of(std::int16_t number) {
    EXPECT_EQ(select_field(number), 0);
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(current_control_handle()));
  }
  std::uint8_t attribute(std::int16_t number, std::size_t offset) {
    EXPECT_EQ(select_field(number), 0);
    return section_byte(current_field_place().definition.s2, offset);
  }
  ControlPlace place_of(std::int16_t number) {
    EXPECT_EQ(select_field(number), 0);
    return field_control_place();
  }

  // built_ is the file that every placed library is copied from, home_ the directory to return to,
  // and root_ the folder that TearDown deletes.
  fs::path built_, home_, root_;
  HWND window_ = nullptr;
};

TEST_F(CustomControls, AControlIsCreatedShownAskedAndUnloadedThroughTheEntry) {
  place_library("T01");
  // The code is written in lower case while the placed file has "T01", so the library must be
  // found whatever the case of the code.
  put_control(1, "CHART.t01", "20d040");
  // The counter belongs to the whole process and may already hold unloads from earlier tests, so
  // only the difference is checked.
  const int unloads_before = unloads_counted();
  display();

  HWND control = control_of(1);
  ASSERT_TRUE(IsWindow(control));
  char class_name[64] = {};
  GetClassNameA(control, class_name, sizeof class_name);
  EXPECT_STREQ(class_name, "WdxTestCustomControl");
  EXPECT_TRUE(IsWindowVisible(control));
  EXPECT_EQ(GetDlgCtrlID(control), 1001);  // no colour of its own: the window system's range
  // This byte holds the number of the library's entry, counted from 1. It is 0 when the field has
  // no library.
  EXPECT_EQ(attribute(1, fa::CustomControlState::offset), 1);
  char title[32] = {};
  GetWindowTextA(control, title, sizeof title);
  EXPECT_STREQ(title, "CHART.t01");  // the name part, trimmed
  HMODULE library = GetModuleHandleA(library_of("T01").c_str());
  ASSERT_NE(library, nullptr);
  // fs::equivalent compares the files themselves, so a different spelling of the same path does
  // not fail the check.
  EXPECT_TRUE(fs::equivalent(module_path(library), root_ / "libs" / library_of("T01")));

  // Loading told the library the runtime's instance and the settings of entry 1.
  using Instance = std::intptr_t (*)();
  EXPECT_EQ(library_function<Instance>("T01", "wdx_test_vbx_instance")(),
            reinterpret_cast<std::intptr_t>(runtime_module_instance()));
  using Settings = void (*)(std::uint8_t*);
  std::uint8_t settings[5] = {};
  library_function<Settings>("T01", "wdx_test_vbx_settings")(settings);
  // The explicit length 5 is needed because the text contains a zero byte. The escape \x01 ends
  // before the "n", which is not a hexadecimal digit.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(settings), 5), std::string("n\x01ny\0", 5));

  const ControlPlace at = place_of(1);
  const test::WindowPicture picture(window_);
  picture.save("custom_control_created");
  // The data "20d040" read as three hexadecimal bytes is RGB(0x20, 0xD0, 0x40), so this pixel
  // shows that the part of the value after the name reached the library.
  EXPECT_EQ(picture.at(at.x + at.width / 2, at.y + at.height / 2), kGreen)
      << test::hex(picture.at(at.x + at.width / 2, at.y + at.height / 2));
  // The outermost pixel on each side is left out; inside it every pixel must be green.
  EXPECT_EQ(picture.count_not(kGreen, at.x + 1, at.y + 1, at.x + at.width - 1, at.y + at.height - 1), 0);

  // control-call-2 and -3: the block's first word after the call is the answer.
  std::vector<std::uint8_t> two = request_block(1, 5);
  // The test library answers control-call-2 with 100 plus binary word 1, so 5 gives 105.
  EXPECT_EQ(test::dispatch(kControlCall2, two), 105);
  std::vector<std::uint8_t> three = request_block(1, 0);
  EXPECT_EQ(test::dispatch(kControlCall3, three), 301);
  std::vector<std::uint8_t> missing = request_block(9, 5);
  // The panel has no field 9, so the answer is 1 and not the library's 105.
  EXPECT_EQ(test::dispatch(kControlCall2, missing), 1);

  // The value query of the library of query word 256 (entry 1).
  std::uint16_t key = 5;
  // The key is both input and output: the library adds 1000, so 5 comes back as 1005. The name is
  // padded with blanks and has no terminating zero: 9 characters and 21 blanks fill the 30 bytes.
  std::uint8_t name[kQueryNameSize];
  EXPECT_EQ(custom_control_query(&key, 256, name), 0);
  EXPECT_EQ(key, 1005);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(name), sizeof name), "VALUE 256" + std::string(21, ' '));

  std::vector<std::uint8_t> none(2, 0);
  ASSERT_EQ(test::dispatch(kTerminate, none), 0);
  EXPECT_EQ(GetModuleHandleA(library_of("T01").c_str()), nullptr);
  EXPECT_EQ(unloads_counted(), unloads_before + 1);
  EXPECT_EQ(take_custom_control_result(), 1);  // the stand-in answers the controls it made
  EXPECT_EQ(take_custom_control_result(), 0);
}

TEST_F(CustomControls, ALibraryThatAsksToDrawGetsTheValueWhenTheFieldIsDrawn) {
  place_library("T02");
  // The first six digits are the colour 0x20, 0x40, 0xD0, which is kBlue, and the seventh
  // character is the request to draw.
  put_control(1, "MAP.T02", "2040d0d");  // 'd': draw me
  display();
  EXPECT_EQ(library_calls("T02", -4), 1);
  // Both flags must be clear once the field has been drawn, so the request is not left standing.
  EXPECT_EQ(attribute(1, fa::Flags38::offset) & (kAskedFor | kDrawAsked), 0);
  const ControlPlace at = place_of(1);
  const test::WindowPicture picture(window_);
  picture.save("custom_control_drawn");
  EXPECT_EQ(picture.at(at.x + at.width / 2, at.y + at.height / 2), kBlue);
}

TEST_F(CustomControls, TwoFieldsOfOneCodeShareTheLibrary) {
  place_library("T03");
  put_control(1, "A.T03", "20d040");
  put_control(2, "B.T03", "2040d0");
  display();
  EXPECT_TRUE(IsWindow(control_of(1)));
  EXPECT_TRUE(IsWindow(control_of(2)));
  // The second field carries entry 1 as well, not 2, because the code is already in the table.
  EXPECT_EQ(attribute(2, fa::CustomControlState::offset), 1);
  EXPECT_EQ(library_calls("T03", -1), 1);  // loaded once
  EXPECT_EQ(library_calls("T03", 1), 2);
}

TEST_F(CustomControls, TheEleventhLibraryIsRefusedAndItsFieldDrawsThePlaceholder) {
  for (int n = 1; n <= 11; ++n) {
    // The zero keeps every code three characters long, from "L01" to "L11".
    const std::string code = "L" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    place_library(code);
    put_control(static_cast<std::int16_t>(n), "C." + code, "20d040");
  }
  display();
  for (std::int16_t n = 1; n <= 10; ++n) {
    EXPECT_TRUE(IsWindow(control_of(n))) << n;
    // Fields are shown in the order of their numbers, so field n gets entry n until the ten
    // entries are used up.
    EXPECT_EQ(attribute(n, fa::CustomControlState::offset), n);
  }
  EXPECT_EQ(control_of(11), nullptr);
  EXPECT_EQ(attribute(11, fa::CustomControlState::offset), 0);
  EXPECT_EQ(GetModuleHandleA(library_of("L11").c_str()), nullptr);
  const ControlPlace at = place_of(11);
  const test::WindowPicture picture(window_);
  picture.save("custom_control_eleventh");
  // The two counts belong together: something was drawn over the ground colour, yet not one pixel
  // is the green a control would have painted.
  EXPECT_GT(picture.count_not(kGround, at.x, at.y, at.x + at.width, at.y + at.height), 0);
  EXPECT_EQ(picture.count_not(kGreen, at.x, at.y, at.x + at.width, at.y + at.height), at.width * at.height);
}

struct RefusedCode {
  const char* name;     // the name part of the value
  const char* planted;  // a file put where the code would lead without the check (under libs/)
};

// The fixture is an ordinary one, so the parameter interface is added here to make TEST_P usable
// with it.
class RefusedCodes : public CustomControls, public ::testing::WithParamInterface<RefusedCode> {};

TEST_P(RefusedCodes, LoadNothing) {
  const RefusedCode& c = GetParam();
  if (c.planted[0] != '\0') {
    // The prefix is put before the whole planted text, so "A\B64.DLL" becomes a folder named
    // prefix plus "A" that holds "B64.DLL". That is why the parent folder is created first.
    const fs::path planted = root_ / "libs" / (std::string(runtime_prefix()) + c.planted);
    fs::create_directories(planted.parent_path());
    // The planted file is a working copy of the test library. If the code were followed, a control
    // would appear, so the null handle below shows a refusal and not just a missing file.
    place_library_at(planted);
  }
  put_control(1, c.name, "20d040");
  display();
  EXPECT_EQ(control_of(1), nullptr);
  EXPECT_EQ(attribute(1, fa::CustomControlState::offset), 0);
  // The first entry must still equal a default one, so a refused code uses up no place in the
  // table.
  EXPECT_EQ(window_layer_state().custom_controls.libraries[0], CustomControlLibrary{});
  EXPECT_EQ(window_layer_state().custom_controls.last_used, nullptr);
}

// Windows accepts both slashes, so "A\B" and "A/B" share one planted file. "T1" is too short, and
// its file name has the blank that padding to three characters would give. The literal after \xE9
// is split because the "1" would otherwise be read as part of the escape. "NONAME" has no dot and
// so no code.
INSTANTIATE_TEST_SUITE_P(
    Codes, RefusedCodes,
    ::testing::Values(RefusedCode{"X.A\\B", "A\\B64.DLL"}, RefusedCode{"X.A/B", "A\\B64.DLL"},
                      RefusedCode{"X.T.1", "T.164.DLL"}, RefusedCode{"X..T1", ".T164.DLL"},
                      RefusedCode{"X.T1", "T1 64.DLL"}, RefusedCode{"X.T\xE9" "1", ""},
                      RefusedCode{"X.T:1", ""}, RefusedCode{"NONAME", ""}));

TEST_F(CustomControls, ALibraryOnlyInTheCurrentDirectoryIsNotLoaded) {
  // The ?DIR folder stays empty here, and the only matching file lies in the directory made
  // current on the next line.
  place_library_at(root_ / "work" / library_of("CWD"));
  fs::current_path(root_ / "work");
  put_control(1, "X.CWD", "20d040");
  display();
  EXPECT_EQ(control_of(1), nullptr);
  EXPECT_EQ(GetModuleHandleA(library_of("CWD").c_str()), nullptr);
}

TEST_F(CustomControls, AValueShorterThanItsNamePartMakesNoControl) {
  place_library("T04");
  put_control(1, "A.T04", "");
  // custom_control_dll works on the selected field, so the selection has to come before the direct
  // calls.
  ASSERT_EQ(select_field(1), 0);
  const std::string short_value = "A.T04";
  // Five bytes are fewer than the 12 of the name part. The library is in place and could be found,
  // so its absence below shows that the length is checked before anything is loaded.
  EXPECT_EQ(custom_control_dll(control_operation::kCreate, const_cast<char*>(short_value.data()), short_value.size()),
            0);
  EXPECT_EQ(current_control_handle(), 0u);
  EXPECT_EQ(GetModuleHandleA(library_of("T04").c_str()), nullptr);
  // The whole name part makes one.
  const std::string value = "A.T04       ";
  EXPECT_EQ(custom_control_dll(control_operation::kCreate, const_cast<char*>(value.data()), value.size()), 1);
  EXPECT_NE(current_control_handle(), 0u);
}

TEST_F(CustomControls, OnAPanelOfColourFourTheLibraryHearsOfACreationBeforeAndAfter) {
  place_library("T08");
  put_control(1, "A.T08", "20d040");
  // Code 80 on field 0 with binary word 1 = 4 sets the flag the settings carry.
  std::vector<std::uint8_t> flag = request_block(0, 4);
  // Field 0 names no field of the panel. The effect shows in the third settings byte, which is "y"
  // below but "n" in the first test.
  EXPECT_EQ(test::dispatch(kControlCall2, flag), 0);
  ASSERT_EQ(select_field(1), 0);
  const CurrentPanel& panel = runtime_context().panel;
  // The colour is written into the panel's own block before the creation, because the library is
  // told of a creation depending on it.
  panel_options::ColourId::put(panel.block + panel.options, 4);
  const std::string value = "A.T08       20d040";
  EXPECT_EQ(custom_control_dll(control_operation::kCreate, const_cast<char*>(value.data()), value.size()), 1);
  EXPECT_EQ(library_calls("T08", -5), 3);  // loaded, before and after the creation
  using Settings = void (*)(std::uint8_t*);
  std::uint8_t settings[5] = {};
  library_function<Settings>("T08", "wdx_test_vbx_settings")(settings);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(settings), 5), std::string("n\0yy\0", 5));
}

TEST_F(CustomControls, ALibraryThatMakesNoControlLeavesThePlaceholder) {
  place_library("T05");
  // With the name "NONE" the test library loads as usual but creates no window, which separates
  // "library loaded" from "control made".
  put_control(1, "NONE.T05", "20d040");
  display();
  EXPECT_EQ(control_of(1), nullptr);
  EXPECT_EQ(attribute(1, fa::CustomControlState::offset), 1);  // the library is the field's
  std::vector<std::uint8_t> three = request_block(1, 0);
  EXPECT_EQ(test::dispatch(kControlCall3, three), 300);  // still asked: no control made
  const ControlPlace at = place_of(1);
  EXPECT_GT(test::WindowPicture(window_).count_not(kGround, at.x, at.y, at.x + at.width, at.y + at.height), 0);
}

TEST_F(CustomControls, Message864AndTheEventsOfTheControlReachTheLibraryFirst) {
  place_library("T06");
  put_control(1, "A.T06", "20d040");
  display();
  // The panel belongs to this thread, so SendMessageA returns only after the window procedure has
  // run, and the result can be checked at once.
  SendMessageA(window_, 864, 0, 0x4321);
  using LastMessage = std::intptr_t (*)();
  EXPECT_EQ(library_function<LastMessage>("T06", "wdx_test_vbx_last_message")(), 0x4321);

  ConverseWaitState& cells = converse_wait_state();
  // The key is cleared first, so a value found later can come only from the message just sent.
  cells.key = 0;
  SendMessageA(window_, WM_USER, 2, MAKELPARAM(99, 7));  // the stand-in takes query word 99
  EXPECT_EQ(cells.key, 0);
  // The low word 12 is one the library does not take, so the runtime records the event itself: the
  // high word 7 as the value and the whole parameter, 7 * 65536 + 12 = 458764, as the field.
  SendMessageA(window_, WM_USER, 2, MAKELPARAM(12, 7));
  EXPECT_EQ(cells.key, converse_key::kCustomEvent);
  EXPECT_EQ(cells.event_value, 7);
  EXPECT_EQ(cells.event_field, MAKELPARAM(12, 7));
  cells.key = 0;
}

TEST_F(CustomControls, ARequestToAFieldNotShownYetShowsItFirst) {
  place_library("T07");
  put_control(1, "A.T07", "20d040");
  // There is no display() before this on purpose: the request itself must show the panel and
  // create the control, and still be answered with 100 + 1 = 101.
  std::vector<std::uint8_t> two = request_block(1, 1);
  EXPECT_EQ(test::dispatch(kControlCall2, two), 101);
  EXPECT_TRUE(IsWindow(control_of(1)));
  // Binary word 1 with bit 0x40 has the stand-in post its panel a message. The name flag is the
  // byte count + 2 after the count byte (the list's low byte, 12 or more): here binary word 1.
  std::vector<std::uint8_t> unmarked = request_block(1, 0x47);
  EXPECT_EQ(test::dispatch(kControlCall2, unmarked), 171);
  MSG left;
  // With both bounds zero PeekMessageA applies no message range, so any message for the window
  // counts. PM_REMOVE takes it out of the queue, so it cannot satisfy the second check.
  EXPECT_TRUE(PeekMessageA(&left, window_, WM_NULL, WM_NULL, PM_REMOVE));
  // A list of 12 puts binary word 1 at offset 2 + 12 + 2 = 16, which is also the count byte's
  // offset 2 plus 12 + 2. Its low byte 0x47 is therefore the flag, and the posted message must be
  // gone after the call.
  std::vector<std::uint8_t> marked = request_block(1, 0x47, 12);
  EXPECT_EQ(test::dispatch(kControlCall2, marked), 171);
  EXPECT_FALSE(PeekMessageA(&left, window_, WM_NULL, WM_NULL, PM_REMOVE));
}

// Another process's window, shown by a program of the tests' own, for a control to take in.
class ForeignWindow {
 public:
  // The event is created before the program starts, so the program can find it by name. The tag
  // serves as window title and as the stem of the event name. If the start or the wait of ten
  // seconds fails, window() stays null, so tests must assert it first.
  explicit ForeignWindow(const fs::path& program) {
    const std::string tag = "wdx-foreign-" + std::to_string(WDX_LIBRARY_BUILD) + "-" +
                            std::to_string(GetCurrentProcessId());
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, (tag + "-ready").c_str());
    std::string command = "\"" + program.string() + "\" " + tag + " " + tag + "-ready";
    STARTUPINFOA start{};
    start.cb = sizeof start;
    if (ready != nullptr &&
        CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &start, &process_)) {
      if (WaitForSingleObject(ready, 10000) == WAIT_OBJECT_0) window_ = FindWindowA("WdxForeignWindow", tag.c_str());
    }
    if (ready != nullptr) CloseHandle(ready);
    char text[32];
    // The handle is passed as hexadecimal text in the environment, and is "0" when there is no
    // window. The object must therefore exist before the control is created.
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(window_)));
    SetEnvironmentVariableA(kForeignVariable, text);
  }
  ~ForeignWindow() {
    SetEnvironmentVariableA(kForeignVariable, nullptr);
    // The process handle is null when the program never started, and then there is nothing to end
    // or close.
    if (process_.hProcess == nullptr) return;
    TerminateProcess(process_.hProcess, 0);
    // TerminateProcess only begins the ending, so the wait gives the process time to be gone
    // before the test goes on.
    WaitForSingleObject(process_.hProcess, 5000);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
  }
  HWND window() const { return window_; }

 private:
  static constexpr char kForeignVariable[] = "WDX_TEST_VBX_FOREIGN";
  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

class ForeignControls : public CustomControls {
 protected:
  // Must be called before display(), since the runtime decides while creating the control whether
  // to remember it. The tests use colour 4 with type 'n' for a work panel.
  void on_work_panel(std::uint8_t colour, std::uint8_t window_type) {
    const CurrentPanel& panel = runtime_context().panel;
    panel_options::ColourId::put(panel.block + panel.options, colour);
    window_options::WindowType::put(runtime_context().window.options, window_type);
  }
  fs::path program() const { return built_.parent_path() / "wdx_test_foreign_window.exe"; }
};

TEST_F(ForeignControls, AWorkPanelPaintsAroundAControlHoldingAnotherProcesssWindow) {
  place_library("T09");
  put_control(1, "FOREIGN.T09", "20d040");
  ForeignWindow foreign(program());
  ASSERT_NE(foreign.window(), nullptr);
  on_work_panel(4, 'n');
  display();
  HWND control = control_of(1);
  ASSERT_TRUE(IsWindow(control));
  // The other process's window must have become a child of the control; otherwise the paint checks
  // below would prove nothing.
  ASSERT_EQ(GetParent(foreign.window()), control);
  EXPECT_EQ(window_layer_state().custom_controls.foreign_control, reinterpret_cast<std::uintptr_t>(control));

  // What the panel's paint would cover: all of it but the control.
  const ControlPlace at = place_of(1);
  const POINT inside{at.x + at.width / 2, at.y + at.height / 2};
  // Eight pixels to the right of the control's edge, a point that the panel must go on painting.
  const POINT beside{at.x + at.width + 8, at.y + at.height / 2};
  // Marks the whole client area for painting, lets the runtime take the control's area out, and
  // reads what remains. The final ValidateRect drops the remainder, so no paint follows and each
  // call starts afresh.
  const auto to_be_painted = [&](POINT point) {
    InvalidateRect(window_, nullptr, TRUE);
    leave_foreign_control_alone(window_);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    GetUpdateRgn(window_, region, FALSE);
    const bool painted = PtInRegion(region, point.x, point.y) != 0;
    DeleteObject(region);
    ValidateRect(window_, nullptr);
    return painted;
  };
  EXPECT_FALSE(to_be_painted(inside));
  EXPECT_TRUE(to_be_painted(beside));
  ShowWindow(control, SW_HIDE);
  EXPECT_TRUE(to_be_painted(inside));
  // The control is shown again so that the next result comes from its destruction and not from its
  // being hidden.
  ShowWindow(control, SW_SHOWNA);
  DestroyWindow(control);
  EXPECT_TRUE(to_be_painted(inside));
  EXPECT_EQ(window_layer_state().custom_controls.foreign_control, 0u);  // gone, forgotten
}

TEST_F(ForeignControls, OnlyAWorkPanelRemembersTheControl) {
  place_library("T10");
  put_control(1, "FOREIGN.T10", "20d040");
  ForeignWindow foreign(program());
  ASSERT_NE(foreign.window(), nullptr);
  // Colour 0 is the difference from the test above. The foreign window is still taken in, but the
  // control is not remembered.
  on_work_panel(0, 'n');
  display();
  ASSERT_EQ(GetParent(foreign.window()), control_of(1));
  EXPECT_EQ(window_layer_state().custom_controls.foreign_control, 0u);
}

TEST_F(ForeignControls, AControlWithoutAnotherProcesssWindowIsNotRemembered) {
  place_library("T11");
  put_control(1, "A.T11", "20d040");
  // Here the panel is a work panel but the control takes in no foreign window, so both conditions
  // are needed for a control to be remembered.
  on_work_panel(4, 'n');
  display();
  ASSERT_TRUE(IsWindow(control_of(1)));
  EXPECT_EQ(window_layer_state().custom_controls.foreign_control, 0u);
}

}  // namespace
}  // namespace wdx
