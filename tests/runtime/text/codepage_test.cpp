// The translations between program data (437) and display text (1252) under each ?IBM value,
// and the ?EUR character. The option table is set directly, as the first open-window would
// read it, except where the reading itself is tested.
#include <gtest/gtest.h>

#include <string>

#include "runtime/common/build_config.h"
#include "runtime/config/config_state.h"
#include "runtime/config/option_cache.h"
#include "runtime/config/product.h"
#include "runtime/os/platform.h"
#include "runtime/text/codepage.h"

namespace wdx {
namespace {

class CodePage : public ::testing::Test {
 protected:
  void TearDown() override { table() = kept_; }
  static OptionTable& table() { return config_state().options.table; }
  static void set(std::int16_t ibm, std::int16_t euro = 0) {
    table().ibm = ibm;
    table().euro = euro;
  }
  static std::string shown(std::string text) {
    oem_to_ansi(text.size(), text.data(), text.data());
    return text;
  }
  static std::string stored(std::string text) {
    ansi_to_oem(text.size(), text.data(), text.data());
    return text;
  }
  static unsigned char shown_byte(int c) { return static_cast<unsigned char>(shown(std::string(1, char(c)))[0]); }
  static unsigned char stored_byte(int c) { return static_cast<unsigned char>(stored(std::string(1, char(c)))[0]); }

 private:
  OptionTable kept_ = table();
};

TEST_F(CodePage, TranslatesBothWaysWithValueOne) {
  set(1);
  EXPECT_EQ(shown_byte(0x81), 0xFC);  // u with diaeresis
  EXPECT_EQ(stored_byte(0xFC), 0x81);
  struct Case {
    int program, display;
  };
  // The Part's exceptions and the characters 1252 lacks.
  for (const Case c : {Case{0x98, 0xFD}, {0xED, 0xD8}, {0x9F, ' '}, {0xAA, ' '}, {0xF6, ' '}, {0xFF, ' '},
                       {0xB3, ' '}, {0xDB, ' '}, {0xE0, ' '}}) {
    EXPECT_EQ(shown_byte(c.program), c.display) << std::hex << c.program;
  }
  struct Back {
    int display, program;
  };
  for (const Back c : {Back{0xA0, ' '}, {0xA7, 0x15}, {0xA8, 0x0F}, {0xAC, ' '}, {0xB6, 0x14}, {0xC1, 'A'},
                       {0xCA, 'E'}, {0xCD, 'I'}, {0xD5, 'O'}, {0xD7, 'O'}, {0xD8, 0xED}, {0xDA, 'U'}, {0xDD, 'Y'},
                       {0xE3, 'a'}, {0xF5, 'o'}, {0xF7, 'o'}, {0xF8, 0xED}, {0xFD, 0x98}, {0xFF, ' '},
                       {0xA4, ' '}, {0xA9, ' '}, {0xAE, ' '}, {0xD0, ' '}, {0xDE, ' '}, {0xF0, ' '}, {0xFE, ' '}}) {
    EXPECT_EQ(stored_byte(c.display), c.program) << std::hex << c.display;
    EXPECT_EQ(ansi_to_oem_char(static_cast<std::uint8_t>(c.display)), c.program) << std::hex << c.display;
  }
}

TEST_F(CodePage, ControlCharactersShowAsBlanksButLineEndsAndTwoSigns) {
  set(1);
  for (int c = 0; c < 32; ++c) {
    const int expected = c == 10 || c == 13 ? c : c == 15 ? 0xA8 : c == 21 ? 0xA7 : ' ';
    EXPECT_EQ(shown_byte(c), expected) << c;
  }
  // Plain ASCII and the bytes 128 to 159 typed stay as they are.
  EXPECT_EQ(shown("Abc 123~"), "Abc 123~");
  EXPECT_EQ(stored("Abc 123~"), "Abc 123~");
  EXPECT_EQ(stored_byte(0x85), 0x85);
}

// Every character that shows as itself comes back as itself; the one exception of the table
// is the small o with stroke, which comes back as the capital one.
TEST_F(CodePage, ShownCharactersRoundTrip) {
  set(1);
  for (int c = 128; c < 256; ++c) {
    const unsigned char display = shown_byte(c);
    if (display != ' ') {
      EXPECT_EQ(stored_byte(display), c) << std::hex << c;
    }
  }
  for (int d = 160; d < 256; ++d) {
    const unsigned char program = stored_byte(d);
    if (program < 128 || d == 0xF8) continue;
    EXPECT_EQ(shown_byte(program), d) << std::hex << d;
  }
  EXPECT_EQ(shown_byte(stored_byte(0xF8)), 0xD8);
}

TEST_F(CodePage, EuroCharacterBothWays) {
  set(1, 213);
  EXPECT_EQ(shown_byte(213), 0x80);
  EXPECT_EQ(stored_byte(0x80), 213);
  set(1);
  EXPECT_EQ(stored_byte(0x80), 0x80);
}

TEST_F(CodePage, OtherValuesCopyOrBlankOnlyNulAndCharacter25) {
  const std::string program("a\0b\x19\x81\x05", 6);
  for (const std::int16_t ibm : {std::int16_t{0}, std::int16_t{8}, std::int16_t{9}, std::int16_t{2}}) {
    set(ibm);
    EXPECT_EQ(shown(program), program) << ibm;
    EXPECT_EQ(stored("\xFC\x80"), "\xFC\x80") << ibm;
  }
  set(4);
  EXPECT_EQ(shown(program), std::string("a b \x81\x05", 6));
  EXPECT_EQ(stored("\xFC"), "\xFC");
  // A text that begins with NUL keeps its NULs; character 25 at the start stays.
  const std::string leading_nul("\0a\0", 3);
  EXPECT_EQ(shown(leading_nul), leading_nul);
  EXPECT_EQ(shown("\x19\x19"), "\x19 ");
  // Value 1 wins over value 4.
  set(5);
  EXPECT_EQ(shown_byte(0x81), 0xFC);
}

TEST_F(CodePage, SeparateTargetAndEmptyText) {
  set(1);
  const char source[] = "\x81x";
  char target[3] = {'-', '-', '-'};
  oem_to_ansi(2, source, target);
  EXPECT_EQ(std::string(target, 3), "\xFCx-");
  EXPECT_EQ(std::string(source), "\x81x");
  oem_to_ansi(0, source, target);
  ansi_to_oem(0, nullptr, nullptr);
  oem_to_ansi(3, nullptr, target);
}

// The option reader: the library build adds 8 to a non-zero ?IBM and so never translates.
TEST_F(CodePage, LibraryBuildReadsValueOneAsNoTranslation) {
  const std::string name = std::string(runtime_prefix()) + "IBM";
  os::set_environment_variable(name.c_str(), "1");
  table() = OptionTable{};
  load_runtime_options();
  os::set_environment_variable(name.c_str(), nullptr);
  EXPECT_EQ(charset_mode(), kLibraryBuild ? 9 : 1);
  EXPECT_EQ(shown_byte(0x81), kLibraryBuild ? 0x81 : 0xFC);
  EXPECT_EQ(stored_byte(0xFC), kLibraryBuild ? 0xFC : 0x81);
}

}  // namespace
}  // namespace wdx
