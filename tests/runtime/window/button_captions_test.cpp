// Field captions turned into button captions: the hot-key markers and the push-button blanks.
#include "runtime/window/button_captions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/api/runtime_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

std::string converted(const std::string& caption, int mode) {
  std::vector<char> target(hotkey_caption_room(caption.size()));
  const std::size_t n = convert_hotkey_markers(caption.size(), caption.data(), target.data(), target.size(), mode);
  return std::string(target.data(), n);
}

struct MarkerCase {
  const char* caption;
  int mode;
  const char* shown;
};

const MarkerCase kMarkerCases[] = {
    {"~Save", 1, "&Save"},
    {"Save ~as", 1, "Save &as"},
    {"Fish & Chips", 1, "Fish && Chips"},
    {"&", 1, "&&"},
    {"& Co", 1, "&& Co"},
    {"Co &", 1, "Co &&"},
    {"R&D", 1, "R&D"},
    {"&Open", 1, "&Open"},
    {"Look&", 1, "Look&"},
    {"~Fish & Chips", 2, "Fish & Chips"},
    {"a~~b", 0, "ab"},
    {"", 1, ""},
};

class HotKeyMarkers : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(HotKeyMarkers, BecomeTheWindowSystemsMarkers) {
  const MarkerCase& c = GetParam();
  EXPECT_EQ(converted(c.caption, c.mode), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Captions, HotKeyMarkers, ::testing::ValuesIn(kMarkerCases));

// Every ampersand of a caption of lone ampersands is doubled: a target sized for the caption
// alone is never written past, and no half of a pair is left at its end.
TEST(HotKeyMarkerRoom, AShortTargetIsNeverWrittenPast) {
  const std::string caption = "& & &";
  std::vector<char> target(caption.size() + 4, '#');
  const std::size_t room = caption.size();
  const std::size_t n = convert_hotkey_markers(caption.size(), caption.data(), target.data(), room, 1);
  EXPECT_LE(n, room);
  EXPECT_EQ(std::string(target.data(), n), "&& &&");
  EXPECT_EQ(std::string(target.data() + room, 4), "####");
  // The full room holds every pair.
  EXPECT_EQ(converted(caption, 1), "&& && &&");
  EXPECT_EQ(converted(std::string(300, '&').replace(1, 298, std::string(298, ' ')), 1).size(), 302u);
}

TEST(HotKeyMarkerRoom, AnOddRoomStopsBeforeAHalfPair) {
  const std::string caption = "&";
  char target[2] = {'#', '#'};
  EXPECT_EQ(convert_hotkey_markers(caption.size(), caption.data(), target, 1, 1), 0u);
  EXPECT_EQ(target[0], '#');
}

class DoubleByteCaptions : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::set_option("DBY", "1");
    reset_runtime_state();  // options once read are kept
    FreshRuntime::SetUp();
  }
  void TearDown() override {
    FreshRuntime::TearDown();
    test::set_option("DBY", nullptr);
    reset_runtime_state();
  }
};

// The second byte of a double-byte character may be the tilde's code: it is no marker there.
TEST_F(DoubleByteCaptions, ATildeAfterALeadByteIsKept) {
  const std::string caption = "\x81~~A";
  EXPECT_EQ(converted(caption, 1), "\x81~&A");
}

struct PushCase {
  const char* caption;
  const char* shown;
};

const PushCase kPushCases[] = {
    {" OK ", "OK"},
    {"  OK", " OK"},
    {" OK", "OK"},
    {"OK ", "OK "},
    {" ~Cancel ", "&Cancel"},
    {" ", ""},
    {"", ""},
};

class PushButtonCaptions : public ::testing::TestWithParam<PushCase> {};

TEST_P(PushButtonCaptions, LoseALeadingBlankAndThenATrailingOne) {
  const PushCase& c = GetParam();
  const std::string caption = c.caption;
  std::vector<char> buffer(hotkey_caption_room(caption.size()));
  EXPECT_STREQ(button_caption_text(caption.data(), caption.size(), buffer.data(), buffer.size()), c.shown);
}

INSTANTIATE_TEST_SUITE_P(Captions, PushButtonCaptions, ::testing::ValuesIn(kPushCases));

}  // namespace
}  // namespace wdx
