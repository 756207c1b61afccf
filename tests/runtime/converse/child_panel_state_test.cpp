// The rules of the child-panel state that need no window: the popup stack, the queue of opened
// windows and the list of windows showing child panels are bounded and refuse what does not
// fit; a popup's program data is saved from its first data field to the end of the record and
// no further, and written back on cancel; terminate forgets the conversation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/runtime_state.h"
#include "runtime/common/byte_layout.h"
#include "runtime/converse/child_conversations.h"
#include "runtime/converse/child_panel_services.h"
#include "runtime/model/child_panel_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_record.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/window_event_hooks.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace wdx {
namespace {

using test::dispatch;

// ChildPanelState is tested here in two ways: on its own as a plain value, and through
// ChildPanelServices and free functions working on a live runtime. In the second way state()
// returns the state held inside converse_state(), the one the services change, so a test can set a
// field directly, call a service and read the result back. Panels and windows come into being
// through dispatch, which takes a service number and a byte block and returns 0 on success. The
// popup tests add a program record bound to the loaded panel, since the saved copy is taken from
// the program's own memory.
constexpr std::int16_t kOpenWindow = 0, kLoadPanel = 2, kClearWindow = 11, kAddMemoryPanel = 128;

TEST(ChildPanelStateRules, TheTwentiethPopupIsRefusedAndTheStackStaysWhole) {
  ChildPanelState state;
  for (std::int16_t n = 1; n <= static_cast<std::int16_t>(kChildPopupLevels); ++n) {
    ChildPopupLevel* level = state.push_popup(n, static_cast<std::int16_t>(100 + n));
    ASSERT_NE(level, nullptr) << n;
    level->popup_window = static_cast<std::int16_t>(200 + n);
  }
  EXPECT_EQ(state.push_popup(99, 99), nullptr);
  EXPECT_EQ(state.popup_depth, kChildPopupLevels);
  // The marker written through the returned pointer shows that the refused push neither moved the
  // top nor overwrote its level. One pop must then free exactly enough room for another push.
  EXPECT_EQ(state.top_popup()->popup_window, 200 + static_cast<int>(kChildPopupLevels));
  state.pop_popup();
  EXPECT_NE(state.push_popup(7, 7), nullptr);
}

TEST(ChildPanelStateRules, TheFiftyFirstOpenedWindowIsSkippedAndTheQueueServesInOrder) {
  ChildPanelState state;
  for (std::int16_t id = 1; id <= static_cast<std::int16_t>(kOpenedWindowQueueSize); ++id) {
    ASSERT_TRUE(state.queue_opened_window(id));
  }
  // The queue is full here, so the id is turned away and the ids already waiting keep their
  // places, which the next loop checks one by one.
  EXPECT_FALSE(state.queue_opened_window(51));
  for (std::int16_t id = 1; id <= static_cast<std::int16_t>(kOpenedWindowQueueSize); ++id) {
    ASSERT_EQ(state.first_opened_window(), id);
    state.drop_first_opened_window();
  }
  // An empty queue answers 0, so 0 cannot stand for a waiting window. Dropping from an empty queue
  // must leave the count at 0 instead of taking it below.
  EXPECT_EQ(state.first_opened_window(), 0);
  state.drop_first_opened_window();
  EXPECT_EQ(state.queued_windows, 0u);
}

class ChildPanelServicesTest : public test::FreshRuntime {
 protected:
  // The base SetUp comes first because dispatch needs the fresh runtime. HOLDER is the current
  // window when a test body starts, so current_window_id() there gives its id.
  void SetUp() override {
    test::FreshRuntime::SetUp();
    test::WindowSpec window;
    window.name = "HOLDER";
    std::vector<std::uint8_t> open = test::window_block(window);
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
  }
  ChildPanelState& state() { return converse_state().child_panels; }
  ChildPanelServices services_;
};

// Ids 1 to 20 fill the list and 21 finds no room. A 0 in child_windows marks a free slot, which is
// why the count skips zeros.
TEST_F(ChildPanelServicesTest, ATwentyFirstWindowShowingChildPanelsIsNotTracked) {
  for (std::int16_t id = 1; id <= 21; ++id) services_.track_child_panel_window(id);
  services_.track_child_panel_window(5);  // present: kept once
  int tracked = 0;
  for (const std::int16_t id : state().child_windows) tracked += id != 0 ? 1 : 0;
  EXPECT_EQ(tracked, 20);
  EXPECT_EQ(std::count(state().child_windows.begin(), state().child_windows.end(), std::int16_t{21}), 0);
  // An id of 0 asks instead of adding: the answer is 1 while windows are tracked, and 0 once the
  // conversation has ended, as a later test shows.
  EXPECT_EQ(services_.track_child_panel_window(0), 1);
}

// The current window is queued once container_window is set. The same window is pushed each time,
// so the full queue also shows that repeated ids are not merged; the three extra calls change
// nothing.
TEST_F(ChildPanelServicesTest, WindowsOpenedDuringAConversationQueueUntilTheQueueIsFull) {
  services_.push_child_holder_window();
  EXPECT_EQ(state().queued_windows, 0u) << "no conversation, no return-on-open panel";
  state().container_window = current_window_id();
  for (std::size_t i = 0; i < kOpenedWindowQueueSize + 3; ++i) services_.push_child_holder_window();
  EXPECT_EQ(state().queued_windows, kOpenedWindowQueueSize);
  clear_child_panel_state();
  EXPECT_EQ(state().queued_windows, 0u);
  EXPECT_EQ(child_panel_state(), 0);
}

TEST_F(ChildPanelServicesTest, EndingTheContainersPanelEndsTheConversationAndItsPopups) {
  state().container_window = current_window_id();
  state().push_popup(current_window_id(), 1);
  state().track_window(current_window_id());
  // The current window is the container here, so this call ends the conversation and must reset
  // the container, the popup stack and the tracked windows together.
  services_.end_child_converse();
  EXPECT_EQ(state().container_window, 0);
  EXPECT_EQ(state().popup_depth, 0u);
  EXPECT_EQ(services_.track_child_panel_window(0), 0);
}

TEST_F(ChildPanelServicesTest, TerminateForgetsTheChildConversation) {
  state().container_window = 3;
  state().queue_opened_window(3);
  state().push_popup(3, 1);
  end_runtime_run();
  // Comparing with a default-constructed state covers more than the three parts set above:
  // whatever its comparison looks at must be back at its initial value.
  EXPECT_EQ(state(), ChildPanelState{});
}

// A popup panel whose first data field starts at `start` in a record of `length` bytes.
class PopupData : public ChildPanelServicesTest {
 protected:
  void load_popup(std::int16_t start, std::int16_t field_length, std::int16_t record_length) {
    test::PanelSpec spec;
    spec.name = "POPUP";
    test::FieldSpec label;
    label.number = 1;
    label.kind = 'e';
    test::FieldSpec entry;
    entry.number = 2;
    entry.row = 1;
    entry.kind = 'e';
    entry.program_length = field_length;
    entry.given_offset = start;
    spec.fields = {label, entry};
    // The list is a member, so the bytes given to dispatch stay in place after this function
    // returns.
    list_ = test::memory_list({{"POPUP", test::panel_image(spec)}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list_), 0);
    std::vector<std::uint8_t> load = test::name_block("POPUP");
    ASSERT_EQ(dispatch(kLoadPanel, load), 0);
    const CurrentPanel& panel = runtime_context().panel;
    // The record length is written into the loaded panel, independent of the field's offset and
    // length. This allows a first data field that starts at or behind the record's end, such as
    // start 40 in 12 bytes.
    panel_fixed::ProgramLength::put(panel.block + panel.fixed, record_length);
    // Exactly the record: a copy past its end is a heap overflow under the sanitizer.
    record_.assign(static_cast<std::size_t>(record_length), 'a');
    // Each byte gets a different letter, so a copy restored at a shifted position would show up.
    for (std::size_t i = 0; i < record_.size(); ++i) record_[i] = static_cast<std::uint8_t>('a' + i);
    // Slot 1 holds the record's address, so record_ must not be resized after this point: the slot
    // would keep pointing at the old memory.
    put_u64le(panel.block + panel.runtime_area + panel_runtime::pointer_slot_offset(1),
              reinterpret_cast<std::uintptr_t>(record_.data()));
  }
  std::vector<std::uint8_t> list_;
  std::vector<std::uint8_t> record_;
};

TEST_F(PopupData, ASavedCopyEndsAtTheRecordAndCancelPutsItBack) {
  struct Case {
    std::int16_t start, record_length;
    std::size_t saved;
  };
  // The saved size is the record length less the start, and 0 when the start reaches or passes the
  // end: 12 - 5 = 7, 12 - 11 = 1, and 40 in 12 gives 0. The field length of 4 plays no part,
  // because the copy runs to the end of the record.
  const Case cases[] = {{0, 12, 12}, {5, 12, 7}, {11, 12, 1}, {12, 12, 0}, {40, 12, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start));
    load_popup(c.start, 4, c.record_length);
    const std::vector<std::uint8_t> before = record_;
    ChildPopupLevel level;
    // The second argument chooses the direction: 1 saves the record's tail into the level, 0
    // writes it back and clears has_saved_data.
    keep_popup_data(level, 1);
    EXPECT_EQ(level.saved_data.size(), c.saved);
    EXPECT_EQ(level.has_saved_data, c.saved != 0);
    std::memset(record_.data(), 'z', record_.size());
    keep_popup_data(level, 0);
    EXPECT_FALSE(level.has_saved_data);
    for (std::size_t i = 0; i < record_.size(); ++i) {
      // For start 5, bytes 0 to 4 stay 'z' and bytes 5 to 11 return to 'f' to 'l'. With nothing
      // saved the whole record stays 'z'.
      const bool restored = i >= static_cast<std::size_t>(c.start) && c.saved != 0;
      EXPECT_EQ(record_[i], restored ? before[i] : 'z') << "byte " << i;
    }
    // The next round loads a different panel under the same name, so this one has to go first.
    release_panel_by_name(test::name8("POPUP").data());
  }
}

TEST_F(ChildPanelServicesTest, AWindowBelongsToTheConversationWhenTheContainerIsItOrAnOwnerOfIt) {
  const std::int16_t container = current_window_id();
  test::WindowSpec child;
  child.name = "CHILD";
  child.owner = container;
  std::vector<std::uint8_t> open_child = test::window_block(child);
  ASSERT_EQ(dispatch(kOpenWindow, open_child), 0);
  test::WindowSpec grandchild;
  grandchild.name = "INNER";
  // Opening CHILD made it the current window, so INNER is owned by CHILD and reaches the container
  // through two steps of ownership.
  grandchild.owner = current_window_id();
  std::vector<std::uint8_t> open_inner = test::window_block(grandchild);
  ASSERT_EQ(dispatch(kOpenWindow, open_inner), 0);
  test::WindowSpec other;
  other.name = "OTHER";
  std::vector<std::uint8_t> open_other = test::window_block(other);
  ASSERT_EQ(dispatch(kOpenWindow, open_other), 0);
  struct Case {
    const char* window;
    bool conversing, inside;
  };
  // The last case repeats INNER with no container set: ownership alone does not put a window
  // inside a conversation.
  const Case cases[] = {{"HOLDER", true, true}, {"CHILD", true, true}, {"INNER", true, true},
                        {"OTHER", true, false}, {"INNER", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    state().container_window = c.conversing ? container : 0;
    ASSERT_EQ(select_window_record(window_record_by_name(test::name8(c.window).data())), 0);
    EXPECT_EQ(in_child_converse_window(), c.inside ? 1 : 0);
  }
}

// A container's window is cleared: the windows it owns go with it; a plain panel's stay.
TEST_F(ChildPanelServicesTest, ClearingAContainersWindowClosesTheWindowsItOwns) {
  struct Case {
    std::uint8_t flags68, colour;
    bool closed;
  };
  // The owned windows close when the container flag is set and the colour is 0. A colour of 4
  // keeps them open even for a container.
  const Case cases[] = {{panel_options::kContainerPanel, 0, true}, {panel_options::kContainerPanel, 4, false},
                        {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.flags68} * 10 + c.colour);
    test::PanelSpec spec;
    spec.name = "BOX";
    std::vector<std::uint8_t> record = test::panel_record_bytes(spec);
    // The options part lies behind a part whose length is read at byte 2 and behind the fixed
    // part. Both option values are written before the record is wrapped into the image that gets
    // loaded.
    const std::size_t options_at = 2 + get_u16le(record.data() + 2) + spec.fixed_length;
    panel_options::Flags68::put(record.data() + options_at, c.flags68);
    panel_options::ColourId::put(record.data() + options_at, c.colour);
    const std::vector<std::uint8_t> image = test::panel_image_with_record(record, spec);
    std::vector<std::uint8_t> list = test::memory_list({{"BOX", image}});
    ASSERT_EQ(dispatch(kAddMemoryPanel, list), 0);
    ASSERT_EQ(select_window_by_id(1), 0);
    std::vector<std::uint8_t> load = test::name_block("BOX");
    ASSERT_EQ(dispatch(kLoadPanel, load), 0);
    set_window_panel_name(test::name8("BOX").data());
    const std::int16_t holder = current_window_id();
    test::WindowSpec owned;
    owned.name = "OWNED";
    owned.owner = holder;
    std::vector<std::uint8_t> open = test::window_block(owned);
    ASSERT_EQ(dispatch(kOpenWindow, open), 0);
    test::WindowSpec grandchild;
    grandchild.name = "DEEPER";
    // DEEPER is owned by OWNED and not by the holder, so its closing shows that the whole chain of
    // ownership is followed.
    grandchild.owner = current_window_id();
    std::vector<std::uint8_t> open_deeper = test::window_block(grandchild);
    ASSERT_EQ(dispatch(kOpenWindow, open_deeper), 0);
    // Opening the two windows moved the current window away, and clearing acts on the current one.
    ASSERT_EQ(select_window_by_id(holder), 0);
    std::vector<std::uint8_t> none(2, 0);
    ASSERT_EQ(dispatch(kClearWindow, none), 0);
    EXPECT_EQ(window_record_by_name(test::name8("OWNED").data()) == nullptr, c.closed);
    EXPECT_EQ(window_record_by_name(test::name8("DEEPER").data()) == nullptr, c.closed);
    EXPECT_EQ(current_window_id(), holder);
    // Where the windows stayed open they are closed by hand, so the next round can open the same
    // names afresh. The lookup for each name allows for a window that is already gone.
    for (const char* name : {"OWNED", "DEEPER"}) {
      if (std::uint8_t* left = window_record_by_name(test::name8(name).data())) {
        select_window_record(left);
        std::vector<std::uint8_t> close_block(2, 0);
        dispatch(12, close_block);
      }
    }
  }
}

}  // namespace
}  // namespace wdx
