/*
 * Feeds configuration input to an OptionScanner in pieces and checks the value it finds for a key.
 * The scan helper picks the file or text rules, passes pieces until the scanner reports that it is
 * done, and calls finish only if the input ran out first. The tests cover where values start and
 * end under each rule set, keys and values split between two pieces, and the length limit.
 */
#include "runtime/config/option_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wdx {
namespace {

enum class Source { file, text };

struct ScanCase {
  const char* what;
  Source source;
  std::string input;
  bool found;
  std::string value;
};

std::string scan(Source source, const std::string& key, const std::string& input, bool* found = nullptr,
                 std::size_t piece = 512) {
  // Under the text rules the first character decides whether a blank ends a value, so it is handed
  // over before any input is fed. Empty input has no first character and passes 0 instead.
  OptionScanner scanner = source == Source::file
                              ? OptionScanner::for_file(key)
                              : OptionScanner::for_text(key, input.empty() ? 0 : static_cast<std::uint8_t>(input[0]));
  bool done = false;
  for (std::size_t at = 0; at < input.size() && !done; at += piece) {
    const std::string chunk = input.substr(at, piece);
    done = scanner.feed(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
  }
  // A value that runs to the end of the input meets no terminator, so feed never reports it as
  // done and finish has to close it.
  if (!done) scanner.finish();
  if (found) *found = scanner.key_found();
  return std::string(scanner.value());
}

TEST(OptionScan, FindsValuesByTheRulesOfEachSource) {
  // The false starts check that a failed match gives up no more than it must. In "WDXWDXDEC=7" the
  // fourth character breaks the match begun at the first, yet it is itself the start of the real
  // key. Trailing blanks are dropped only before a carriage return; a bare line feed or the end of
  // the file keeps them.
  const std::vector<ScanCase> cases = {
      {"key inside a word", Source::file, "XWDXDEC=5\r\n", true, "5"},
      {"key after a false start", Source::file, "WWDXDEC=5\r\n", true, "5"},
      {"key after an overlapping false start", Source::file, "WDXWDXDEC=7\r\n", true, "7"},
      {"first occurrence counts", Source::file, "WDXDEC=1\r\nWDXDEC=2\r\n", true, "1"},
      {"equals signs skipped", Source::file, "WDXDEC==1\r\n", true, "1"},
      {"empty value at a line end", Source::file, "WDXDEC=\r\nWDXDEC=3\r\n", true, ""},
      {"file keeps a leading blank, drops trailing blanks", Source::file, "WDXDEC= c:\\x  \r\n", true, " c:\\x"},
      {"file value ended by line feed keeps its blanks", Source::file, "WDXDEC=ab  \nX", true, "ab  "},
      {"file value ended by a tab", Source::file, "WDXDEC=ab\tcd", true, "ab"},
      {"file value at the end of the file", Source::file, "WDXDEC=ab ", true, "ab "},
      {"not there", Source::file, "WDXDEX=1\r\n", false, ""},
      {"text starting with a letter: a blank ends the value", Source::text, "WDXDEC= c:\\x ", true, ""},
      {"text starting with a letter", Source::text, "A WDXDEC=12 WDXNUM=1", true, "12"},
      {"text starting with a tab keeps blanks", Source::text, "\tWDXDEC=a b\tWDXNUM=1", true, "a b"},
      {"text starting with a blank", Source::text, " WDXDEC=9 x", true, "9"},
  };
  for (const ScanCase& c : cases) {
    bool found = false;
    EXPECT_EQ(scan(c.source, "WDXDEC", c.input, &found), c.value) << c.what;
    EXPECT_EQ(found, c.found) << c.what;
  }
}

TEST(OptionScan, MatchesAcrossPieceBoundaries) {
  // The key is split at every possible place of a 512-byte boundary, then the value too.
  for (std::size_t split = 1; split < 12; ++split) {
    // With split 3, for example, 509 fill characters and "WDX" make up the first piece and
    // "DEC=4567" opens the second. From split 8 on the cut falls inside the value, and at 11 just
    // behind it.
    const std::string input = std::string(512 - split, 'z') + "WDXDEC=4567\r\n";
    EXPECT_EQ(scan(Source::file, "WDXDEC", input), "4567") << "split " << split;
  }
}

TEST(OptionScan, CutsValuesTo511Characters) {
  const std::string long_value(600, 'v');
  EXPECT_EQ(scan(Source::file, "WDXDIR", "WDXDIR=" + long_value + "\r\n"), std::string(511, 'v'));
  // A value of exactly 511 characters is at the limit and must come through whole.
  EXPECT_EQ(scan(Source::file, "WDXDIR", "WDXDIR=" + std::string(511, 'w') + "\r\n"), std::string(511, 'w'));
}

}  // namespace
}  // namespace wdx
