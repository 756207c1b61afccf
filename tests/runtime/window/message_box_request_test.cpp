// The request block of message-box (48) read into flags, caption and text.
#include "runtime/window/message_box_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"

namespace wdx {
namespace {

namespace bv = box_values;

// A request: list words binary 2, character 4, variable, T, W (L = 12 unless cut shorter).
std::vector<std::uint8_t> request(std::uint16_t lines, const std::string& letters, const std::string& caption,
                                  const std::vector<std::string>& text, std::uint16_t width,
                                  std::uint16_t list_length = 12, std::uint16_t character_length = 4) {
  // Each line is filled with blanks and cut to exactly width characters, so line i starts at
  // caption.size() + i * width. Caption "C" with the line "only" and width 4 gives the five bytes
  // "Conly".
  std::string variable = caption;
  for (const std::string& line : text) variable += (line + std::string(width, ' ')).substr(0, width);
  // The first two bytes stay zero and the list begins at offset 2. With the default lengths,
  // caption "C" and one line of width 1, the size is 2 + 12 + 2 + 4 + 2 = 22 bytes.
  std::vector<std::uint8_t> block(2 + list_length + 2 + character_length + variable.size(), 0);
  put_u16le(block.data() + 2, list_length);
  put_u16le(block.data() + 4, 2);
  put_u16le(block.data() + 6, character_length);
  put_u16le(block.data() + 8, static_cast<std::uint16_t>(variable.size()));
  // T and W are written only when the list is long enough to hold them. With a list length of 8,
  // offsets 10 and 12 already belong to the line count and the letters.
  if (list_length >= 10) put_u16le(block.data() + 10, static_cast<std::uint16_t>(caption.size()));
  if (list_length >= 12) put_u16le(block.data() + 12, width);
  std::uint8_t* binary = block.data() + 2 + list_length;
  put_u16le(binary, lines);
  // Letters that are not given stay zero from the block's fill, not blank, so short strings such
  // as "b" also try zero bytes.
  for (std::size_t i = 0; i < letters.size() && i < character_length; ++i) binary[2 + i] = static_cast<std::uint8_t>(letters[i]);
  std::copy(variable.begin(), variable.end(), binary + 2 + character_length);
  return block;
}

struct FlagCase {
  const char* letters;
  unsigned flags;
};

class BoxFlags : public ::testing::TestWithParam<FlagCase> {};

TEST_P(BoxFlags, ComeFromTheThreeLetters) {
  auto block = request(1, GetParam().letters, "C", {"T"}, 1);
  // Task modal is expected in every case, so the table lists only the flags that the letters add.
  EXPECT_EQ(parse_message_box_request(block.data()).flags, GetParam().flags | bv::kTaskModal) << GetParam().letters;
}

// The first letter picks the icon, the second the buttons and their default, the third adds
// Cancel. So " ny" is Yes, No and Cancel with the second button as default, while " r " and " ry"
// give the same box.
INSTANTIATE_TEST_SUITE_P(
    Letters, BoxFlags,
    ::testing::Values(FlagCase{"   ", bv::kOk}, FlagCase{"b  ", bv::kIconExclamation | bv::kOk},
                      FlagCase{"s  ", bv::kIconHand}, FlagCase{"i  ", bv::kIconAsterisk},
                      FlagCase{"qy ", bv::kIconQuestion | bv::kYesNo},
                      FlagCase{" n ", bv::kYesNo | bv::kDefaultButton2},
                      FlagCase{" ny", bv::kYesNoCancel | bv::kDefaultButton2}, FlagCase{" yy", bv::kYesNoCancel},
                      FlagCase{" r ", bv::kRetryCancel}, FlagCase{" ry", bv::kRetryCancel},
                      FlagCase{"  y", bv::kOkCancel}));

TEST(MessageBoxRequest, LinesAreCutAtTheirLastNonBlankAndJoinedWithCarriageReturns) {
  auto block = request(3, "b", "Caption   ", {"first  ", "second", "   "}, 8);
  const MessageBoxCall call = parse_message_box_request(block.data());
  EXPECT_FALSE(call.beep_only);
  EXPECT_EQ(call.caption, "Caption");
  // The third line is all blank and shrinks to nothing, but the carriage return in front of it
  // stays, so the text ends in one.
  EXPECT_EQ(call.text, "first\rsecond\r");
}

TEST(MessageBoxRequest, NoLinesStillShowsOneAndLines65535OnlyBeep) {
  auto none = request(0, "", "C", {"only"}, 4);
  EXPECT_EQ(parse_message_box_request(none.data()).text, "only");
  auto beep = request(65535, "", "C", {"only"}, 4);
  EXPECT_TRUE(parse_message_box_request(beep.data()).beep_only);
  // Five lines of width 0 take no bytes from the variable area. The parse still has to come back
  // with the caption.
  auto zero_width = request(5, "", "C", {}, 0);
  EXPECT_EQ(parse_message_box_request(zero_width.data()).caption, "C");
}

TEST(MessageBoxRequest, ReadsStayInsideTheAreasAndTheLimits) {
  // More lines than the variable area holds: only what is there.
  auto block = request(40, "", "Cap", {"one", "two"}, 3);
  // Of the 40 lines asked for, the area holds (9 - 3) / 3 = 2, and the absent ones add no carriage
  // returns either.
  EXPECT_EQ(parse_message_box_request(block.data()).text, "one\rtwo");
  // A caption length beyond the area.
  put_u16le(block.data() + 10, 60000);
  // The length of 60000 is held to the 9 bytes of the area, so the caption swallows both lines and
  // leaves none for the text.
  EXPECT_EQ(parse_message_box_request(block.data()).caption, "Capone" "two");
  EXPECT_EQ(parse_message_box_request(block.data()).text, "");
  // Long caption and text are cut.
  auto long_block = request(30, "", std::string(300, 'c'), std::vector<std::string>(30, std::string(200, 't')), 200);
  const MessageBoxCall cut = parse_message_box_request(long_block.data());
  // The area holds 300 caption bytes and 30 * 200 = 6000 text bytes, enough to run into both
  // limits.
  EXPECT_EQ(cut.caption.size(), message_box_request::kCaptionMax);
  EXPECT_EQ(cut.text.size(), message_box_request::kTextMax);
  // A list that does not reach T and W: no caption, one line of nothing.
  auto short_list = request(1, "", "Cap", {"xx"}, 2, 8);
  // A list of 8 bytes ends behind the word at offset 8. The variable area does hold "Capxx", but
  // without T and W none of it is used.
  const MessageBoxCall bare = parse_message_box_request(short_list.data());
  EXPECT_EQ(bare.caption, "");
  EXPECT_EQ(bare.text, "");
}

TEST(MessageBoxRequest, AnswersBecomeLetters) {
  EXPECT_EQ(message_box_answer_letter(bv::kIdYes), 'y');
  EXPECT_EQ(message_box_answer_letter(bv::kIdNo), 'n');
  EXPECT_EQ(message_box_answer_letter(bv::kIdCancel), 'c');
  EXPECT_EQ(message_box_answer_letter(bv::kIdRetry), 'r');
  EXPECT_EQ(message_box_answer_letter(bv::kIdOk), 'o');
  // An answer that is no button id becomes 'o' like OK; MessageBox itself returns 0 when it fails.
  EXPECT_EQ(message_box_answer_letter(0), 'o');
}

}  // namespace
}  // namespace wdx
