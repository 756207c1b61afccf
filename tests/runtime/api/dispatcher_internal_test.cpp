// The dispatcher and the internal entry, in both builds of the runtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/build_config.h"
#include "runtime/common/byte_layout.h"
#include "runtime/config/product.h"
#include "runtime/config/trace.h"
#include "tests/support/test_support.h"

namespace wdx {
namespace {

std::int16_t dispatch(std::int16_t code, std::vector<std::uint8_t>& block) {
  std::uint8_t code_block[2];
  put_i16le(code_block, code);
  return api_dispatch(code_block, block.data());
}

// A call-batch list: u16 return code, u16 total T, then the items (u16 code, item block).
struct Batch {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(4, 0);
  std::size_t add(std::int16_t code, std::uint16_t item_length) {
    const std::size_t at = bytes.size();
    bytes.resize(at + 2 + std::max<std::size_t>(item_length, 2), 0xEE);
    put_i16le(bytes.data() + at, code);
    put_u16le(bytes.data() + at + 2, item_length);
    return at + 2;  // where the item block begins
  }
  void set_total(std::uint16_t total) { put_u16le(bytes.data() + 2, total); }
  std::uint16_t items_length() const { return static_cast<std::uint16_t>(bytes.size() - 4); }
};

TEST(Dispatcher, ThePrefixFollowsTheBuild) {
  EXPECT_STREQ(runtime_prefix(), kLibraryBuild ? "WDX" : "HDV");
  EXPECT_STREQ(runtime_version(), "5.2.91");
}

TEST(Dispatcher, TheInternalEntryStoresOnlyTheLowByte) {
  std::vector<std::uint8_t> block = {0x34, 0x12, 0, 0};
  EXPECT_EQ(call_api_internal(44, block.data()), 1);
  EXPECT_EQ(block[0], 1);
  EXPECT_EQ(block[1], 0x12);
  EXPECT_EQ(dispatcher_state().last_internal_result, 1);

  // A handler that writes the block itself: nothing stored, the raw result remembered.
  block = {0x34, 0x12, 0, 0};
  EXPECT_EQ(call_api_internal(72, block.data()), 0);
  EXPECT_EQ(block[0], 0x34);
  EXPECT_EQ(dispatcher_state().last_internal_result, 0xFFFF);

  // Codes from an application's batch are checked like the entry's.
  block = {0x34, 0x12, 0, 0};
  EXPECT_EQ(call_api_internal(150, block.data()), 1);
  EXPECT_EQ(block[0], 1);
}

TEST(Dispatcher, CallBatchRunsItsItemsThroughTheInternalEntry) {
  Batch batch;
  const std::size_t first = batch.add(44, 0x0102);   // answers 1: low byte into byte 0
  const std::size_t second = batch.add(72, 6);       // answers -1: keeps its length word
  const std::size_t third = batch.add(88, 4);        // answers 0
  batch.set_total(batch.items_length());
  EXPECT_EQ(dispatch(145, batch.bytes), 0);
  EXPECT_EQ(batch.bytes[first], 1);
  EXPECT_EQ(batch.bytes[first + 1], 0x01);
  EXPECT_EQ(get_u16le(batch.bytes.data() + second), 6);
  EXPECT_EQ(batch.bytes[third], 0);
}

TEST(Dispatcher, CallBatchStopsAtAnItemThatDoesNotFit) {
  struct Case {
    const char* what;
    std::uint16_t second_length;
    int total_less;  // how far the stated total falls short of the items
    bool second_runs;
  };
  const Case cases[] = {
      {"exact total", 4, 0, true},
      {"second item longer than the rest of the list", 4, 1, false},
      {"only half of the second item's header inside", 4, 5, false},
      {"an item block too short for its return code", 1, 0, false},
  };
  for (const Case& c : cases) {
    Batch batch;
    const std::size_t first = batch.add(88, 4);
    const std::size_t second = batch.add(88, c.second_length);  // answers 0 when it runs
    batch.set_total(static_cast<std::uint16_t>(batch.items_length() - c.total_less));
    EXPECT_EQ(dispatch(145, batch.bytes), 0) << c.what;
    EXPECT_EQ(batch.bytes[first], 0) << c.what;
    EXPECT_EQ(batch.bytes[second] == 0, c.second_runs) << c.what;
  }
  Batch empty;
  empty.add(44, 4);
  empty.set_total(0);
  EXPECT_EQ(dispatch(145, empty.bytes), 0);
  EXPECT_EQ(empty.bytes[6], 4) << "T = 0 runs nothing";
}

TEST(Dispatcher, AResultOfMinusOneLeavesTheCallersReturnCode) {
  std::vector<std::uint8_t> block = {0xCD, 0xAB, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(dispatch(95, block), 0);
  EXPECT_EQ(get_u16le(block.data()), 0xABCD);
}

// A traced run whose lines come straight from the trace: the first call sets it up.
WDX_CHILD_SCENARIO(trace_lines) {
  std::vector<std::uint8_t> block(10, 0);
  dispatch(88, block);
  trace_api_result(88, 300);
  trace_key(-3);
  trace_key(27);
  return 0;
}

TEST(Dispatcher, TraceLinesKeepTheirLastDigits) {
  test::TempDir folder;
  test::ChildOptions options;
  options.working_directory = folder.path();
  const std::string prefix = runtime_prefix();
  options.unset_environment = {prefix + "CFG", prefix + "DIR"};
  options.set_environment = {{prefix + "DBG", "2"}};
  const test::ChildResult run = test::run_child("trace_lines", options);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(folder.read(prefix + "DBG.000"),
            "func=088\r\nreturn=00\r\n"
            "return=00\r\n"                                    // 300 in two digits
            "key=-003 panel=        \r\nswitch=        \r\n"  // a window switch names the event's panel
            "key=0027 panel=        \r\n");
}

}  // namespace
}  // namespace wdx
