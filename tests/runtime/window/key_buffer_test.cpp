// The keyboard buffer: send-keys lists of every length, typed keys with "?KBF", the order and
// the capacity, and terminate's reset.
#include "runtime/window/key_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/api/runtime_state.h"
#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/config/product.h"
#include "runtime/panelfile/os_files.h"
#include "runtime/window/converse_wait_state.h"

namespace wdx {
namespace {

// The tests feed the buffer in two ways, with send_keystrokes for a whole list and
// buffer_typed_key for one key, and empty it with take_buffered_key. The pending key in
// converse_wait_state() is the meeting point: typing takes the key from there, and serving puts
// the oldest buffered key back there. That state, the buffer and the option read from the
// environment outlive a single test. So end_runtime_run has to run between tests, and again after
// a change of the option that should count.
void set_kbf(const char* value) {
  const std::string name = std::string(runtime_prefix()) + "KBF";
  set_environment_value(name.c_str(), value);
}

class KeyBuffer : public ::testing::Test {
 protected:
  void SetUp() override { end_runtime_run(); }
  void TearDown() override {
    // The variable goes first and the reset follows, so that no value read during the test is kept
    // for the next one.
    set_kbf(nullptr);
    end_runtime_run();
  }

  // The length counts bytes, so two keys are passed as 4.
  static void send(const std::vector<std::uint16_t>& keys) { send_keystrokes(keys.data(), 2 * keys.size()); }
  // A key typed into the panel window: the procedure sets it, then the buffer is served.
  static void type(std::int16_t key) {
    converse_wait_state().key = key;
    buffer_typed_key();
  }
  // What the waits take, one key each, until the buffer has none.
  static std::vector<std::int16_t> served() {
    std::vector<std::int16_t> keys;
    // The limit ends the loop even if the buffer never ran dry; the longest run expected here is
    // 30 keys.
    for (int wait = 0; wait < 100; ++wait) {
      take_buffered_key();
      if (converse_wait_state().key == 0) break;
      keys.push_back(converse_wait_state().key);
      // Without this the next take would find a key pending and leave the buffer as it is.
      converse_wait_state().key = 0;
    }
    return keys;
  }
};

TEST_F(KeyBuffer, SentKeysAreServedOneAWaitInOrder) {
  send({13, 315, 'a'});
  // The refused take must not lose a key either: 13 still comes first below.
  converse_wait_state().key = 27;
  take_buffered_key();
  EXPECT_EQ(converse_wait_state().key, 27) << "a pending key is not replaced";
  converse_wait_state().key = 0;
  EXPECT_EQ(served(), (std::vector<std::int16_t>{13, 315, 'a'}));
}

TEST_F(KeyBuffer, ANewListDropsThePreviousOne) {
  send({13, 14});
  send({27});
  EXPECT_EQ(served(), (std::vector<std::int16_t>{27}));
}

TEST_F(KeyBuffer, AnEmptyListTurnsTheBufferOnWithRoomForTypedKeys) {
  send({});
  EXPECT_TRUE(key_buffer_state().on);
  EXPECT_EQ(served(), std::vector<std::int16_t>{});
  std::vector<std::int16_t> typed;
  for (std::int16_t key = 1; key <= 25; ++key) {
    type(key);
    EXPECT_EQ(converse_wait_state().key, 0) << "a buffered key is no longer pending";
    // With twenty slots, keys 21 to 25 find no room.
    if (key <= static_cast<std::int16_t>(kTypedKeySlots)) typed.push_back(key);
  }
  EXPECT_EQ(served(), typed) << "twenty keys are kept, the rest lost";
}

TEST_F(KeyBuffer, ALongListIsKeptWholeAndTypedKeysFollowOnceThereIsRoom) {
  std::vector<std::uint16_t> sent;
  for (std::uint16_t key = 1; key <= 30; ++key) sent.push_back(key);
  send(sent);
  type(100);  // no room: lost
  take_buffered_key();
  EXPECT_EQ(converse_wait_state().key, 1);
  converse_wait_state().key = 0;
  // Taking key 1 freed one place, so 101 is kept and comes out behind 30.
  type(101);
  std::vector<std::int16_t> expected;
  for (std::int16_t key = 2; key <= 30; ++key) expected.push_back(key);
  expected.push_back(101);
  EXPECT_EQ(served(), expected);
}

TEST_F(KeyBuffer, ZeroWordsAreNoKeysAndDoNotStopTheKeysBehindThem) {
  send({13, 0, 27});
  EXPECT_EQ(served(), (std::vector<std::int16_t>{13, 27}));
}

TEST_F(KeyBuffer, TheTimeOutKeyComesWithEventValueTwo) {
  // 65535 read as a signed 16-bit number is -1.
  send({65535});
  take_buffered_key();
  EXPECT_EQ(converse_wait_state().key, -1);
  EXPECT_EQ(converse_wait_state().event_value, 2);
}

TEST_F(KeyBuffer, AListBeginningWith65535IsPressedAndLeavesTheBufferAlone) {
  send({13, 14});
  const std::uint16_t pressed[] = {65535, 'A', 316};
  send_keystrokes(pressed, sizeof pressed);
  EXPECT_EQ(served(), (std::vector<std::int16_t>{13, 14}));
  // Three bytes are one word: nothing to press, and the buffer still stays.
  send({27});
  send_keystrokes(pressed, 3);
  EXPECT_EQ(served(), (std::vector<std::int16_t>{27}));
  // Two bytes are not a press list: the key -1 is queued.
  send_keystrokes(pressed, 2);
  EXPECT_EQ(served(), (std::vector<std::int16_t>{-1}));
}

TEST(KeysToPress, PlainKeysAndF1ToF10AreVirtualKeysOthersAreSkipped) {
  // The accepted ranges are tested at their ends: 90 passes and 91 does not, 315 to 324 become
  // 0x70 to 0x79, and 325 is skipped.
  const std::uint16_t keys[] = {'A', 13, 90, 91, 315, 324, 325, 0, 65535};
  EXPECT_EQ(keys_to_press(keys, std::size(keys)), (std::vector<std::uint8_t>{'A', 13, 90, 0x70, 0x79}));
}

TEST_F(KeyBuffer, TypedKeysStayPendingWithoutTheOption) {
  type(13);
  EXPECT_EQ(converse_wait_state().key, 13);
  EXPECT_FALSE(key_buffer_state().on);
}

TEST_F(KeyBuffer, TheOptionBuffersTypedKeysFromTheFirstOne) {
  set_kbf("1");
  type(13);
  type(27);
  EXPECT_EQ(converse_wait_state().key, 0);
  EXPECT_EQ(served(), (std::vector<std::int16_t>{13, 27}));
}

TEST_F(KeyBuffer, QueueModeIsKbfTwoReadOnceARun) {
  // Only the first character counts, so "21" sets the mode and "x2" does not.
  const std::pair<const char*, int> cases[] = {{nullptr, 0}, {"1", 0}, {"2", 1}, {"21", 1}, {"x2", 0}};
  for (const auto& [value, mode] : cases) {
    end_runtime_run();
    set_kbf(value);
    EXPECT_EQ(kbf_queue_mode(), mode) << (value != nullptr ? value : "unset");
  }
  end_runtime_run();
  set_kbf("2");
  EXPECT_EQ(kbf_queue_mode(), 1);
  set_kbf(nullptr);
  EXPECT_EQ(kbf_queue_mode(), 1) << "kept until terminate";
  end_runtime_run();
  EXPECT_EQ(kbf_queue_mode(), 0);
  // The queue mode does not turn the buffer on.
  EXPECT_FALSE(key_buffer_state().on);
}

TEST_F(KeyBuffer, SendKeysThroughItsFunctionCode) {
  std::vector<std::uint8_t> block(4 + 6, 0);
  // The byte length stands at offset 2 and the keys start at offset 4. As 65535 is not the first
  // key, it is queued as -1.
  put_u16le(block.data() + 2, 6);
  put_u16le(block.data() + 4, 13);
  put_u16le(block.data() + 6, 65535);
  put_u16le(block.data() + 8, 315);
  EXPECT_EQ(handle_send_keys(block.data()), 0);
  EXPECT_EQ(served(), (std::vector<std::int16_t>{13, -1, 315}));
}

TEST_F(KeyBuffer, TerminateForgetsTheBuffer) {
  send({13, 27});
  set_kbf("1");
  type(9);
  end_runtime_run();
  EXPECT_EQ(key_buffer_state(), KeyBufferState{});
  set_kbf(nullptr);
  type(9);
  EXPECT_EQ(converse_wait_state().key, 9) << "the option is read again after terminate";
}

}  // namespace
}  // namespace wdx
