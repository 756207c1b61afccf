// The fatal path closes every window: each window without owner with the windows it owns.
#include <gtest/gtest.h>

#include "runtime/model/window_pool.h"
#include "runtime/window/window_services.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

class CloseAllWindows : public test::FreshRuntime {
 protected:
  void open(const std::string& name, std::int16_t owner = 0) {
    test::WindowSpec spec;
    spec.name = name;
    spec.owner = owner;
    std::vector<std::uint8_t> block = test::window_block(spec);
    ASSERT_EQ(test::dispatch(0, block), 0) << name;
  }
};

TEST_F(CloseAllWindows, EveryTopWindowGoesWithItsOwnedWindows) {
  open("A");          // 1
  open("B", 1);       // 2, owned by A
  open("C");          // 3
  open("D", 2);       // 4, owned by B
  open("E");          // 5
  ASSERT_EQ(window_record_count(), 5u);
  close_all_top_windows();
  EXPECT_EQ(window_record_count(), 0u);
  EXPECT_EQ(current_window_id(), 0);
  close_all_top_windows();  // nothing left: nothing happens
  EXPECT_EQ(window_record_count(), 0u);
}

}  // namespace
}  // namespace wdx
