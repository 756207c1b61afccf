// The window bitmap files of save-window-bitmap without a window: the names of the series, the
// letters the markers leave, the rows and file header of a capture, and what page starts and
// page ends do to the picture fields and the files of a folder named by ?DIR.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "runtime/config/options.h"
#include "runtime/config/product.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/runtime_context.h"
#include "runtime/window/window_bitmap_files.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/item_blocks.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

using test::dispatch;

// Exercises the bookkeeping of window captures without a real window. The first tests call the
// helpers for names, letters, rows and headers directly. The fixture then opens a window block and
// a panel with three fields and drives everything through dispatch with a mode number: 0 captures,
// 2 starts a page and 3 ends one. Captures are faked by setting the shared CaptureState and
// creating small files, so a test must set both before it starts a page. Results are read back
// from the field records, from that state and from the folder.
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kSaveWindowBitmap = 133;

struct NameCase {
  std::uint8_t series;
  std::int32_t page, field;
  const char* expected;  // null: no name
};

// A name is 'H', the series letter, then page and field with three digits each, so page 1 and
// field 2 in series A give HA001002.bmp. A fourth digit or a minus sign would break the fixed
// length, and '[' is the code right after 'Z', which catches a range check that is off by one.
TEST(CaptureFileNames, AreFormedOnlyForLettersAToZAndNumbersUpTo999) {
  const NameCase cases[] = {
      {'A', 1, 2, "HA001002.bmp"},   {'Z', 999, 999, "HZ999999.bmp"}, {'C', 0, 0, "HC000000.bmp"},
      {'A', 1000, 1, nullptr},       {'A', 1, 1000, nullptr},         {'A', -1, 1, nullptr},
      {'[', 1, 1, nullptr},          {'\\', 1, 1, nullptr},           {0, 1, 1, nullptr},
      {'a', 1, 1, nullptr},
  };
  for (const NameCase& c : cases) {
    char name[kCaptureNameSize];
    // The buffer is filled with '#' so that the string comparison can succeed only if the function
    // wrote the closing NUL itself.
    std::memset(name, '#', sizeof name);
    const bool formed = capture_file_name(c.series, c.page, c.field, name);
    ASSERT_EQ(formed, c.expected != nullptr) << c.series << " " << c.page << " " << c.field;
    if (formed) {
      EXPECT_STREQ(name, c.expected);
    }
  }
  char marker[kCaptureNameSize];
  ASSERT_TRUE(series_marker_name('B', marker));
  EXPECT_STREQ(marker, "HB000000.bmp");
}

TEST(CaptureSeriesLetters, TheFirstLetterWithoutMarkerAndNoneWhenAllAreTaken) {
  std::vector<std::string> asked;
  // The predicate keeps its own copy of the markers but shares the list of questions by reference,
  // so names from earlier calls pile up there until the list is cleared.
  const auto taken = [&](const std::set<std::string>& markers) {
    return [&asked, markers](const char* marker) {
      asked.emplace_back(marker);
      return markers.count(marker) != 0;
    };
  };
  EXPECT_EQ(free_series_letter(taken({})), 'A');
  EXPECT_EQ(free_series_letter(taken({"HA000000.bmp", "HB000000.bmp"})), 'C');
  std::set<std::string> all;
  for (char letter = 'A'; letter <= 'Z'; ++letter) all.insert(std::string("H") + letter + "000000.bmp");
  // Without this the questions of the two calls above would be counted along with the 26 expected
  // below.
  asked.clear();
  EXPECT_EQ(free_series_letter(taken(all)), 0);
  // The search asks once per letter and stops at Z, so it never tries the character after it; 0
  // then means that no series can be started.
  ASSERT_EQ(asked.size(), 26u);
  EXPECT_EQ(asked.back(), "HZ000000.bmp");
}

TEST(CaptureRows, AreWholeWordsAndTheHeaderCountsTheColourArea) {
  // Rows are rounded up to four bytes: 101 pixels of 24 bits are 303 bytes and become 304, while
  // 101 of 32 bits are 404 already. One bit still takes 4 bytes, 33 bits take 8, and a width of
  // zero or less gives 0 instead of a huge unsigned number.
  EXPECT_EQ(capture_row_bytes(101, 24), 304u);
  EXPECT_EQ(capture_row_bytes(101, 32), 404u);
  EXPECT_EQ(capture_row_bytes(1, 1), 4u);
  EXPECT_EQ(capture_row_bytes(33, 1), 8u);
  EXPECT_EQ(capture_row_bytes(0, 24), 0u);
  EXPECT_EQ(capture_row_bytes(-5, 24), 0u);
  std::uint8_t header[capture_file::kHeaderSize];
  fill_capture_file_header(header, 304 * 3);
  EXPECT_EQ(std::memcmp(header, "BM", 2), 0);
  // The size at offset 2 covers the whole file, here 912 bytes of image plus 4150 in front of it,
  // 5062 in all. Offset 10 repeats the 4150 as the place where the pixels start.
  EXPECT_EQ(get_u32le(header + 2), 304u * 3 + 4150);
  EXPECT_EQ(get_u32le(header + 6), 0u);
  EXPECT_EQ(get_u32le(header + 10), 4150u);
}

// A panel of two custom-control pictures (field 1 with a 30-byte value, field 2 with a 12-byte
// one) and an entry field, in a window without a Windows window; capture files live in a
// folder of the test's own, which ?DIR names.
class PageStartsAndEnds : public test::FreshRuntime {
 protected:
  // The layer state outlives a single test, so the capture and custom control cells are reset
  // before anything is dispatched. The folder is emptied as well, since files left by an aborted
  // run would look like captures.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_layer_state().capture = CaptureState{};
    window_layer_state().custom_controls = CustomControlCells{};
    // The library build and the test's name are part of the folder name, so tests running side by
    // side do not delete each other's files.
    folder_ = std::filesystem::temp_directory_path() /
              ("wdxcapture" + std::to_string(WDX_LIBRARY_BUILD) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    const std::string config = std::string(runtime_prefix()) + "DIR=" + folder_.string();
    set_configuration_text(config.data(), config.size());

    test::WindowSpec window;
    window.name = "PRINTED";
    std::vector<std::uint8_t> open = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
    test::PanelSpec panel;
    panel.name = "PRINTED";
    std::vector<std::uint8_t> put_panel = test::put_panel_block(panel);
    ASSERT_EQ(dispatch(kPutPanel, put_panel), 0);
    put_field(picture(1, std::string(30, 'v')));
    put_field(picture(2, "short value "));
    test::FieldDef entry;
    entry.number = 3;
    entry.row = 6;
    entry.named("ENTRY");
    put_field(entry);
  }
  // The capture state and the configuration text are put back because the next test shares them.
  // The error code overload keeps a failed removal from throwing out of the teardown.
  void TearDown() override {
    window_layer_state().capture = CaptureState{};
    set_configuration_text("", 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    test::FreshRuntime::TearDown();
  }
  static test::FieldDef picture(std::int16_t n, const std::string& value) {
    test::FieldDef f;
    f.number = n;
    f.row = static_cast<std::int16_t>(2 * n);
    f.height = 20;
    f.named("PICTURE" + std::to_string(n)).kind('i');
    // Data type 5 is what a page start looks for in these tests; a field turned into a picture
    // reads 0 afterwards.
    f.attributes[field_attributes::DataType::offset] = 5;
    f.texts[field_text::kValue] = value;
    return f;
  }
  static void put_field(const test::FieldDef& field) {
    std::vector<std::uint8_t> block = test::field_put_block(field);
    ASSERT_EQ(dispatch(test::kPutField, block), 0) << "field " << field.number;
  }
  void touch(const std::string& name) { std::ofstream(folder_ / name, std::ios::binary) << "x"; }
  bool exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
  // The block is nothing but the mode as a little-endian 16-bit number. The field meant by a
  // capture is the one selected beforehand, so callers run select_field first.
  static std::int16_t save(std::int16_t mode) {
    std::vector<std::uint8_t> block(2, 0);
    put_i16le(block.data(), mode);
    return dispatch(kSaveWindowBitmap, block);
  }
  struct Picture {
    std::uint8_t kind = 0;
    std::string value;
  };
  // Reads a field back from its record. It selects the field and leaves it selected, so a later
  // save(0) would refer to it; a field that cannot be selected gives kind 0 and an empty value.
  static Picture picture_of(std::int16_t n) {
    Picture seen;
    if (select_field(n) != 0) return seen;
    const FieldPlace place = current_field_place();
    seen.kind = get<field_attributes::DataType>(place.definition.s2);
    // The texts of a field lie end to end in one section and the header holds only their lengths,
    // so the value starts at the sum of the lengths before it.
    std::uint32_t start = 0;
    for (std::size_t i = 0; i < field_text::kValue; ++i) {
      start += header_word(place.definition, field_header::kTextLengthWord + i);
    }
    const std::uint16_t length = header_word(place.definition, field_header::kTextLengthWord + field_text::kValue);
    seen.value.assign(reinterpret_cast<const char*>(section_bytes(place.definition.s3)) + start, length);
    return seen;
  }
  // A page captured in series A: its files are there and the capture mark is set.
  void captured_page(std::initializer_list<std::string> files) {
    CaptureState& capture = window_layer_state().capture;
    capture.series = 'A';
    // This flag makes the next page start count a page; files in the folder alone would not do it.
    capture.captured = true;
    touch("HA000000.bmp");
    for (const std::string& file : files) touch(file);
  }

  std::filesystem::path folder_;
};

// With no page counted, a page end answers 1, meaning the series is over. The page start in
// between answers 0 but adds nothing, so the second page end gives the same answer.
TEST_F(PageStartsAndEnds, APageEndWithNoCaptureSinceTheStartEndsTheSeries) {
  EXPECT_EQ(save(3), 1);
  EXPECT_EQ(save(2), 0);
  EXPECT_EQ(save(3), 1) << "a page start without a capture counts no page";
}

// A capture call works one field behind: it remembers the selected field, to be written by a later
// call. Field 3 is an ordinary entry field, so the call neither replaces the pending field 1 nor
// writes it out.
TEST_F(PageStartsAndEnds, TheFirstCaptureCallOnlyRemembersItsFieldAndNoEntryCapturesNothing) {
  ASSERT_EQ(select_field(1), 0);
  EXPECT_EQ(save(0), 0);
  EXPECT_EQ(window_layer_state().capture.pending_field, 1);
  ASSERT_EQ(select_field(3), 0);
  EXPECT_EQ(save(0), 0);
  EXPECT_EQ(window_layer_state().capture.pending_field, 1) << "no custom-control entry: nothing changes";
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

// The name needs 8 leading spaces, 12 characters and a NUL, 21 bytes together. In the 30-byte
// value of field 1 the remaining 9 become spaces; the 12-byte value of field 2 stays untouched
// although its file exists.
TEST_F(PageStartsAndEnds, APageStartNamesTheCaptureFileInALongEnoughValueOnly) {
  captured_page({"HA000001.bmp", "HA000002.bmp"});
  EXPECT_EQ(save(2), 0);
  const Picture first = picture_of(1);
  EXPECT_EQ(first.kind, 0);
  ASSERT_EQ(first.value.size(), 30u);
  EXPECT_EQ(first.value.substr(0, 8), std::string(8, ' '));
  // The appended NUL is part of the comparison, which is why 13 bytes are taken for a 12-character
  // name.
  EXPECT_EQ(first.value.substr(8, 13), std::string("HA000001.bmp") + '\0');
  EXPECT_EQ(first.value.substr(21), std::string(9, ' '));
  const Picture second = picture_of(2);
  EXPECT_EQ(second.kind, 5) << "a value shorter than 21 bytes cannot hold the name";
  EXPECT_EQ(second.value, "short value ");
  EXPECT_EQ(window_layer_state().capture.pages, 1);
  EXPECT_FALSE(window_layer_state().capture.captured);
}

// Before a field is changed its file must exist, so a field never ends up naming a picture that
// was not written. The page start itself still answers 0.
TEST_F(PageStartsAndEnds, APageStartLeavesAFieldWhoseFileIsMissing) {
  captured_page({});
  EXPECT_EQ(save(2), 0);
  EXPECT_EQ(picture_of(1).kind, 5);
  EXPECT_EQ(picture_of(1).value, std::string(30, 'v'));
}

TEST_F(PageStartsAndEnds, PageEndsDeleteTheOldestPageAndTheLastOneEndsTheSeries) {
  captured_page({"HA000001.bmp"});
  ASSERT_EQ(save(2), 0);
  window_layer_state().capture.captured = true;  // a second page captured: field 1 is plain now
  // The page number in the name is the count of pages started so far: the first page used 000, and
  // after one page start the next files carry 001.
  touch("HA001001.bmp");
  ASSERT_EQ(save(2), 0);
  ASSERT_EQ(window_layer_state().capture.pages, 2);

  // Pages end in the order they were started. The first page end removes the file of page 000 and
  // answers 0 because page 001 remains; the second removes that one too, finds no page left and
  // answers 1.
  EXPECT_EQ(save(3), 0);
  EXPECT_FALSE(exists("HA000001.bmp"));
  EXPECT_TRUE(exists("HA001001.bmp"));
  EXPECT_TRUE(exists("HA000000.bmp"));
  EXPECT_EQ(save(3), 1);
  EXPECT_FALSE(exists("HA001001.bmp"));
  EXPECT_FALSE(exists("HA000000.bmp")) << "the series marker goes with the series";
  // Everything in the state returns to its default except the mark of the panel, which stays with
  // the name padded to 8 bytes. Comparing whole states also catches a cell that was forgotten.
  CaptureState ended;
  ended.panel_marked = true;
  std::memcpy(ended.marked_panel, "PRINTED ", 8);
  EXPECT_EQ(window_layer_state().capture, ended);
}

TEST_F(PageStartsAndEnds, APageEndOnAPanelThatWasNeverMarkedAnswers0) {
  captured_page({"HA000001.bmp"});
  ASSERT_EQ(save(2), 0);
  // Changing one letter makes the remembered name differ from the current panel PRINTED. The page
  // end then does nothing: it answers 0 and deletes no file, although a page is still counted.
  window_layer_state().capture.marked_panel[0] = 'X';
  EXPECT_EQ(save(3), 0);
  EXPECT_TRUE(exists("HA000001.bmp"));
}

TEST_F(PageStartsAndEnds, AFieldOfThePanelKeepsItsPlaceInCells) {
  // The mark of a captured page is not the panel's "row and column in pixels" flag.
  captured_page({"HA000001.bmp"});
  ASSERT_EQ(save(2), 0);
  const CurrentPanel& panel = runtime_context().panel;
  EXPECT_EQ(panel.block[panel.options + 68] & 0x02, 0);
}

}  // namespace
}  // namespace wdx
