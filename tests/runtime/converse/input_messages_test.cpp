// The input-error messages: the built-in table, the reading of a message file (as bytes, and as
// the file ?MSG names, found by the runtime's searched open) and its code-page translation.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>

#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/input_error_report.h"
#include "runtime/converse/input_messages.h"
#include "runtime/text/codepage.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

const char* const kBuiltIn[] = {"Input must be numeric",      "Invalid value entered",
                                "Input is out of range",      "Input is required",
                                "Input must be alphabetic",   "Input exceeds field size",
                                "Input must be a valid date", "Input must not have embedded blanks",
                                "Please exit active application", "End session"};

std::uint8_t to_1252(std::uint8_t c) { return oem_to_ansi_char(c); }

struct FileCase {
  const char* what;
  std::string file;
  bool translate = false;
  std::string caption;                   // as the table holds it: '?' until the runtime marks it
  std::map<int, std::string> replaced;   // the rest stay built in
};

InputMessages read_in_pieces(const std::string& file, bool translate, std::size_t piece) {
  InputMessages table;
  MessageFileReader reader(table, translate ? &to_1252 : nullptr);
  for (std::size_t at = 0; at < file.size(); at += piece) {
    if (!reader.feed(file.data() + at, std::min(piece, file.size() - at))) break;
  }
  reader.finish();
  return table;
}

TEST(InputMessages, TheBuiltInTableWaitsForItsFile) {
  const InputMessages table;
  for (int i = 1; i <= 10; ++i) EXPECT_STREQ(table.text(i), kBuiltIn[i - 1]) << i;
  EXPECT_STREQ(table.caption.data(), "?nput error");
  EXPECT_STREQ(table.text(0), "");
  EXPECT_STREQ(table.text(11), "");
  EXPECT_FALSE(table.file_read);
}

TEST(InputMessages, MessageFilesReplaceTheirLinesInOrder) {
  const std::string seventy(70, 'x');
  std::string twelve;
  std::map<int, std::string> first_ten;
  for (int i = 1; i <= 12; ++i) {
    twelve += "Line " + std::to_string(i) + "\n";
    if (i <= 10) first_ten[i] = "Line " + std::to_string(i);
  }
  const FileCase cases[] = {
      {"caption, a message and an empty line", "-Entry check\nDigits only\n\nThird\n", false, "Entry check",
       {{1, "Digits only"}, {3, "Third"}}},
      {"no final line feed", "One\nTwo words here", false, "?nput error", {{1, "One"}, {2, "Two words here"}}},
      {"a long line is cut to 60", seventy + "\nNext\n", false, "?nput error",
       {{1, std::string(60, 'x')}, {2, "Next"}}},
      {"a long caption is cut to 60", "-" + seventy + "\n", false, std::string(60, 'x'), {}},
      {"carriage returns count nowhere", "A\r\nB\rC\r\n\r\nD", false, "?nput error",
       {{1, "A"}, {2, "BC"}, {4, "D"}}},
      {"only the first line sets the caption", "One\n-Two\n", false, "?nput error", {{1, "One"}, {2, "-Two"}}},
      {"at most ten lines", twelve, false, "?nput error", first_ten},
      {"empty file", "", false, "?nput error", {}},
      {"empty lines only", "\n\n\n", false, "?nput error", {}},
      {"a caption line alone", "-Fehler", false, "Fehler", {}},
      {"437 translated", "\x81" "ber\n-x\n", true, "?nput error", {{1, "\xFC" "ber"}, {2, "-x"}}},
      {"437 left alone", "\x81" "ber\n", false, "?nput error", {{1, "\x81" "ber"}}},
      {"the caption translated too", "-\x84rger\n", true, "\xE4rger", {}},
  };
  for (const FileCase& c : cases) {
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, kMessageFilePiece, std::size_t{4096}}) {
      const InputMessages table = read_in_pieces(c.file, c.translate, piece);
      EXPECT_STREQ(table.caption.data(), c.caption.c_str()) << c.what << " / pieces of " << piece;
      for (int i = 1; i <= 10; ++i) {
        const auto replaced = c.replaced.find(i);
        EXPECT_STREQ(table.text(i), replaced != c.replaced.end() ? replaced->second.c_str() : kBuiltIn[i - 1])
            << c.what << " / message " << i << " / pieces of " << piece;
      }
    }
  }
}

// The message file as the runtime finds it: named by ?MSG, read at the first text asked for.
class MessageFile : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    reset();
  }
  void TearDown() override {
    test::set_option("MSG", "");
    test::set_option("IBM", "");
    std::remove(kName);
    reset();
    test::FreshRuntime::TearDown();
  }
  static void reset() {
    converse_layer_state() = ConverseLayerState{};
    config_state().options = OptionCacheState{};
  }
  static void write(const std::string& bytes) {
    std::ofstream out(kName, std::ios::binary);
    out << bytes;
  }
  // The library and static builds of this program run side by side in one folder.
  static constexpr const char* kName = WDX_LIBRARY_BUILD ? "wdx_input_messages_library.txt" : "wdx_input_messages_static.txt";
};

TEST_F(MessageFile, IsReadOnceAtTheFirstTextAndKept) {
  write("-Entry check\nDigits only\n\n");
  test::set_option("MSG", kName);
  EXPECT_STREQ(input_error_text(1), "Digits only");
  EXPECT_STREQ(input_error_text(2), "Invalid value entered");
  EXPECT_STREQ(input_error_caption(), "Entry check");
  // A later change of the option or of the file has no effect.
  write("Other\n");
  test::set_option("MSG", "nothing-here.txt");
  EXPECT_STREQ(input_error_text(1), "Digits only");
}

TEST_F(MessageFile, WithoutAFileTheBuiltInTextsAndInputErrorAreUsed) {
  for (const char* name : {"", "no-such-message-file.txt"}) {
    reset();
    test::set_option("MSG", name);
    EXPECT_STREQ(input_error_caption(), "Input error") << name;
    EXPECT_STREQ(input_error_text(4), "Input is required") << name;
  }
}

TEST_F(MessageFile, LongerThanOnePieceAndTranslatedWithIbm) {
  // Lines across the 80-byte pieces of the read, the last one a short read.
  std::string file = std::string(75, 'a') + "\n" + std::string(30, 'b') + "\n\x81" "ber";
  write(file);
  test::set_option("MSG", kName);
  test::set_option("IBM", "1");
  EXPECT_STREQ(input_error_text(1), std::string(60, 'a').c_str());
  EXPECT_STREQ(input_error_text(2), std::string(30, 'b').c_str());
  // The library build's switch-off of the translation does not hold for this file.
  EXPECT_STREQ(input_error_text(3), "\xFC" "ber");
  EXPECT_STREQ(input_error_caption(), "Input error");
}

}  // namespace
}  // namespace wdx
