// The context saved around a window procedure's work: found again by name when records move,
// bounded in depth, and the windows that may take the conversation over.
#include "runtime/window/runtime_context_stack.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/common/byte_layout.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/window_pool.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

constexpr std::int16_t kOpenWindow = 0;

// The stack, the wait state and the converse state sit behind global accessors, so a level one
// test left pushed could reach the next. SetUp therefore replaces them with default values after
// the base has set up.
class ContextStackTest : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    window_layer_state().context_stack = ContextStack{};
    window_layer_state().converse_wait = ConverseWaitState{};
    converse_state() = ConverseState{};
  }
  void TearDown() override {
    window_layer_state().context_stack = ContextStack{};
    test::FreshRuntime::TearDown();
  }
  // A window record without a Windows window, given a stand-in handle.
  std::uint64_t open(const std::string& name) {
    test::WindowSpec spec;
    spec.name = name;
    std::vector<std::uint8_t> block = test::window_block(spec);
    EXPECT_EQ(test::dispatch(kOpenWindow, block), 0);
    const auto bytes = test::name8(name);
    // Looked up after the open, because records can move when the pool changes. The pointer goes
    // straight into the record, so the two puts below are what a later push finds the window by.
    std::uint8_t* fixed = window_record_by_name(bytes.data()) + window_record::kFixedOffset;
    // Id 1 gives 0x5000000010, stored as low half 0x10 and high half 0x50. The ids keep the
    // handles distinct, and the non-zero high half makes a lookup that drops it fail.
    const std::uint64_t handle = 0x5000000000ull + static_cast<std::uint64_t>(window_fixed::Id::get(fixed)) * 16;
    window_fixed::HandleLow::put(fixed, static_cast<std::uint32_t>(handle));
    window_fixed::HandleHigh::put(fixed, static_cast<std::uint32_t>(handle >> 32));
    return handle;
  }
  void select(const std::string& name) {
    const auto bytes = test::name8(name);
    // The lookup itself makes the window it finds current. A failing ASSERT returns from this
    // helper alone, and the test goes on.
    ASSERT_NE(find_window_by_name(bytes.data()), 0);
  }
};

TEST_F(ContextStackTest, APushSelectsTheWindowOfTheHandleAndThePopRestoresTheOneBefore) {
  const std::uint64_t a = open("A");
  open("B");
  ASSERT_EQ(test::current_window_name(), "B");
  // A copy, so that the comparison after the pop covers the whole context and not just the name of
  // the current window.
  const RuntimeContext before = runtime_context();
  EXPECT_EQ(push_runtime_context(a), 0);
  EXPECT_EQ(test::current_window_name(), "A");
  EXPECT_EQ(current_record_window(), a);
  EXPECT_EQ(context_depth(), 1u);
  pop_runtime_context();
  EXPECT_EQ(context_depth(), 0u);
  EXPECT_EQ(runtime_context(), before);
}

TEST_F(ContextStackTest, AHandleWithoutARecordPushesNothing) {
  open("A");
  const RuntimeContext before = runtime_context();
  // Neither value can come from open(), whose handles start above 0x5000000000. A refused push
  // returns 1 and adds no level, so no pop belongs to it.
  EXPECT_EQ(push_runtime_context(0x1234), 1);
  EXPECT_EQ(push_runtime_context(0), 1);
  EXPECT_EQ(context_depth(), 0u);
  EXPECT_EQ(runtime_context(), before);
}

TEST_F(ContextStackTest, TheWindowBeforeIsFoundByNameAfterItsRecordMoved) {
  const std::uint64_t a = open("A");
  open("B");
  open("C");  // the pool holds C, B, A
  select("B");
  ASSERT_EQ(push_runtime_context(a), 0);
  const auto c = test::name8("C");
  // B's record was second in the pool when the push saved it. A pop that put the old pointer back
  // would miss the place where B lies now.
  remove_window_record(window_record_id(window_record_by_name(c.data())));  // B moves to the front
  pop_runtime_context();
  EXPECT_EQ(test::current_window_name(), "B");
  const auto b = test::name8("B");
  // The right name is not enough: the context must point at the record's new place, here the first
  // in the pool.
  EXPECT_EQ(runtime_context().window.record, window_record_by_name(b.data()));
  EXPECT_EQ(runtime_context().window.record, first_window_record());
}

TEST_F(ContextStackTest, AfterAllMemoryIsReleasedAPushFindsNoRecordAndMakesNoPool) {
  const std::uint64_t a = open("A");
  release_all_runtime_memory();
  // The old context may still point into the released memory, so it is emptied before the push.
  runtime_context() = RuntimeContext{};
  EXPECT_EQ(push_runtime_context(a), 1);
  // A lookup that created the pool on demand would leave a base here.
  EXPECT_EQ(object_area().base, nullptr);
  EXPECT_EQ(context_depth(), 0u);
}

TEST_F(ContextStackTest, PushesBeyondTheBoundAreRefusedAndNeverWritePastIt) {
  const std::uint64_t a = open("A");
  open("B");
  const RuntimeContext before = runtime_context();
  // The first push saves B's context, and the later ones save A's, since A is current by then.
  for (std::size_t i = 0; i < kMostContextLevels; ++i) ASSERT_EQ(push_runtime_context(a), 0) << i;
  EXPECT_EQ(push_runtime_context(a), 1);
  EXPECT_EQ(context_depth(), kMostContextLevels);
  // Three pops more than there are levels: on an empty stack a pop must leave both the depth and
  // the context alone. The last pop that counts brings B back.
  for (std::size_t i = 0; i < kMostContextLevels + 3; ++i) pop_runtime_context();
  EXPECT_EQ(context_depth(), 0u);
  EXPECT_EQ(runtime_context(), before);
}

TEST_F(ContextStackTest, ServingAnotherWindowSetsTheIgnorePointersBitOfTheSaveModeUntilThePop) {
  const std::uint64_t a = open("A");
  const std::uint64_t b = open("B");
  converse_state().save_mode = 0x04;
  ASSERT_EQ(push_runtime_context(b), 0);  // the current window itself
  EXPECT_EQ(converse_state().save_mode, 0x04);
  ASSERT_EQ(push_runtime_context(a), 0);
  // 0x04 with the bit 0x01 added; the bits already set stay.
  EXPECT_EQ(converse_state().save_mode, 0x05);
  pop_runtime_context();
  pop_runtime_context();
  EXPECT_EQ(converse_state().save_mode, 0x04);
}

TEST_F(ContextStackTest, AnEventWindowTakesOverOnlyWhenTheNestedFlagIsSetAndItIsTheFrameChild) {
  const std::uint64_t child = open("CHILD");  // id 1
  const std::uint64_t other = open("OTHER");  // id 2
  open("$par0001");                           // id 3, the generated frame of CHILD
  std::vector<std::uint8_t> names(120, 0);
  EXPECT_EQ(enter_event_window(child), 0);  // no converse block bound
  // The event's window is noted even when the call returns 0 and takes nothing over.
  EXPECT_EQ(window_layer_state().converse_wait.last_event_window, child);
  runtime_context().converse.names = names.data();
  EXPECT_EQ(enter_event_window(child), 0);  // nested flag clear
  // The nested flag is byte 98 of the names block, which is why the buffer must be longer than
  // that.
  names[98] = 'y';
  EXPECT_EQ(enter_event_window(other), 0);
  EXPECT_EQ(context_depth(), 0u);
  EXPECT_EQ(test::current_window_name(), "$par0001");
  // A result of 1 means a level was pushed, so the caller owes a pop.
  EXPECT_EQ(enter_event_window(child), 1);
  EXPECT_EQ(context_depth(), 1u);
  EXPECT_EQ(test::current_window_name(), "CHILD");
  pop_runtime_context();
  EXPECT_EQ(test::current_window_name(), "$par0001");
  // The vector ends with this test body, before TearDown runs, so the context must not keep its
  // address.
  runtime_context().converse.names = nullptr;
}

}  // namespace
}  // namespace wdx
