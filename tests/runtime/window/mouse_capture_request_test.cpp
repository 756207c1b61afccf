// The mouse request of the converse names (byte 101) without a window system: 'o' keeps the view
// and stays for the next round; every other letter is taken once.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "runtime/common/converse_block.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/converse_split.h"
#include "runtime/window/item_drag_hook.h"
#include "runtime/window/mouse_capture_request.h"
#include "runtime/window/mouse_capture_state.h"
#include "runtime/window/window_layer_state.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx {
namespace {

class MouseCaptureRequest : public test::FreshRuntime {
 protected:
  void SetUp() override {
    test::FreshRuntime::SetUp();
    // The block is two bytes, the list, the data area and the names area, one behind the other.
    // The three lengths written next let the split find where each begins.
    block_.assign(2 + converse_list::kConverseList + converse_data::kSize + converse_names::kSize, 0);
    converse_list::ListLength::put(block_.data(), converse_list::kConverseList);
    converse_list::DataLength::put(block_.data(), converse_data::kSize);
    converse_list::NamesLength::put(block_.data(), converse_names::kSize);
    ASSERT_EQ(split_converse_block(block_.data()), 0);
  }
  void TearDown() override {
    // The split keeps pointers into block_, so they are dropped before the vector is destroyed.
    split_converse_block(nullptr);
    test::FreshRuntime::TearDown();
  }
  std::uint8_t& request() {
    // The byte is reached directly in the block, so a test sees what the runtime leaves there.
    return block_[2 + converse_list::kConverseList + converse_data::kSize + converse_names::MouseRequest::offset];
  }
  std::vector<std::uint8_t> block_;
};

TEST_F(MouseCaptureRequest, KeepViewStaysAndEveryOtherLetterIsTakenOnce) {
  struct Case {
    std::uint8_t letter, left;
    bool keeps_view;
  };
  for (const Case& c : {Case{'o', 'o', true}, Case{'y', 0, false}, Case{'d', 0, false}, Case{'x', 0, false},
                        Case{'w', 0, false}, Case{'v', 0, false}, Case{'n', 0, false}, Case{'q', 0, false},
                        Case{0, 0, false}}) {
    // The first case turns the flag on. Without this reset the letters after it could look as if
    // they kept the view too.
    converse_layer_state().engine.no_auto_scroll = 0;
    request() = c.letter;
    apply_mouse_capture_request();
    EXPECT_EQ(request(), c.left) << "letter " << static_cast<int>(c.letter);
    EXPECT_EQ(converse_layer_state().engine.no_auto_scroll != 0, c.keeps_view) << "letter " << static_cast<int>(c.letter);
  }
}

TEST_F(MouseCaptureRequest, ANamesAreaTooShortForTheRequestIsLeftAlone) {
  // The names area now ends just before the request byte. The block is split again because the
  // length is taken over at the split.
  converse_list::NamesLength::put(block_.data(), converse_names::MouseRequest::offset);
  ASSERT_EQ(split_converse_block(block_.data()), 0);
  request() = 'y';
  apply_mouse_capture_request();
  // Within the area the 'y' would have become 0, as in the test above.
  EXPECT_EQ(request(), 'y');
}

// Notes the events the drag hook is told of, in their order.
class RecordingDrag final : public ItemDragHook {
 public:
  void track(int event) override { events.push_back(event); }
  std::vector<int> events;
};

TEST_F(MouseCaptureRequest, TheDragHookHearsOfADraggingCaptureAndOfTheEndOfAnActiveOne) {
  struct Case {
    std::uint8_t letter;
    int mode_before;
    std::vector<int> heard;
  };
  // Each row starts from a given capture mode. Only 'd' announces a start, and 'n' announces an
  // end only when a capture was held or released before, so with kNone it stays silent.
  const Case cases[] = {
      {'d', capture_mode::kNone, {item_drag::kCaptureStarts}},
      {'y', capture_mode::kNone, {}},
      {'x', capture_mode::kNone, {}},
      {'n', capture_mode::kHeld, {item_drag::kCaptureEnds}},
      {'n', capture_mode::kReleased, {item_drag::kCaptureEnds}},
      {'n', capture_mode::kNone, {}},
  };
  // The hook installed before is kept, because each round installs a local object that is gone
  // when the round ends.
  ItemDragHook* kept = installed<ItemDragHook>();
  for (const Case& c : cases) {
    RecordingDrag drag;
    install<ItemDragHook>(drag);
    window_layer_state().mouse_capture.mode = c.mode_before;
    request() = c.letter;
    apply_mouse_capture_request();
    EXPECT_EQ(drag.events, c.heard) << "letter " << c.letter << " in mode " << c.mode_before;
  }
  // Without this the runtime would go on calling the last round's destroyed hook.
  installed<ItemDragHook>() = kept;
}

}  // namespace
}  // namespace wdx
