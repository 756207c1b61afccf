// The blocks of find-text and tray-icon: the find text copied back blank padded to the
// block's room, and the tip cut as the notification area takes it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/runtime_state.h"
#include "runtime/common/byte_layout.h"
#include "runtime/window/find_dialog.h"
#include "runtime/window/tray_icon.h"

namespace wdx {
namespace {

std::vector<std::uint8_t> find_block(std::int16_t request, std::uint16_t room) {
  std::vector<std::uint8_t> block(4 + room + 4, 'Z');
  put_i16le(block.data(), request);
  put_u16le(block.data() + 2, room);
  return block;
}

TEST(FindText, AnOpenDialogsTextComesBackBlankPaddedToTheRoomAndNoFurther) {
  end_runtime_run();
  FindDialogState& state = find_dialog_state();
  state.dialog = 1;  // as if open
  std::memcpy(state.text.data(), "needle", 6);
  const std::pair<std::uint16_t, std::string> cases[] = {{10, "needle    "}, {4, "need"}, {0, ""}};
  for (const auto& [room, text] : cases) {
    std::vector<std::uint8_t> block = find_block(1, room);
    EXPECT_EQ(find_text_dialog(block.data()), 0);
    EXPECT_EQ(std::string(block.begin() + 4, block.begin() + 4 + room), text);
    EXPECT_EQ(std::string(block.begin() + 4 + room, block.end()), "ZZZZ") << "past the room";
  }
  // A full buffer without its NUL is read to its end only.
  state.text.fill('x');
  std::vector<std::uint8_t> block = find_block(1, 90);
  find_text_dialog(block.data());
  EXPECT_EQ(std::string(block.begin() + 4, block.begin() + 94), std::string(80, 'x') + std::string(10, ' '));
  state.dialog = 0;
  end_runtime_run();
}

TEST(FindText, ANegativeRequestOpensNothing) {
  end_runtime_run();
  std::vector<std::uint8_t> block = find_block(-5, 8);
  EXPECT_EQ(find_text_dialog(block.data()), 0);
  EXPECT_EQ(find_dialog_state().dialog, 0u);
  EXPECT_EQ(std::string(block.begin() + 4, block.begin() + 12), "ZZZZZZZZ");
}

TEST(TrayIcon, TheTipIsCutAtItsLastNonBlankAndAt127Bytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Orders   ", "Orders"},
      {std::string(200, 't'), std::string(127, 't')},
      {std::string(126, 't') + "  u", std::string(126, 't')},
      {std::string("ab\0cd", 5), "ab"},
      {"    ", ""},
  };
  for (const auto& [text, tip] : cases) EXPECT_EQ(tray_tip_of(text.data(), text.size()), tip) << text;
}

}  // namespace
}  // namespace wdx
