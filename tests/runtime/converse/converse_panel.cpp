/*
 * Gives converse tests a fresh runtime with a panel image built in memory, and reads back what the
 * converse layer leaves in the panel block. The fixture's own parser stands in for the installed
 * field conversation from SetUp to TearDown. A test calls load first, since the helpers after it
 * work on the current panel of the runtime context.
 */
#include "tests/runtime/converse/converse_panel.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/installed.h"
#include "runtime/converse/converse_layer_state.h"
#include "runtime/converse/occurrence_state.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/runtime_context.h"

namespace wdx::test {

// Null data only asks for the length. Otherwise the text is cut or filled with blanks to
// data_length, without a closing zero: for length 5, "AB" becomes "AB" and three blanks, and
// "ABCDEFG" becomes "ABCDE". Null text returns 0 and leaves the data alone.
int CopyingParse::parse_field_input(const char* text, char, char* data) {
  if (data == nullptr) return data_length;
  if (text == nullptr) return 0;
  const std::size_t n = std::min(std::strlen(text), static_cast<std::size_t>(data_length));
  std::memcpy(data, text, n);
  std::memset(data + n, ' ', static_cast<std::size_t>(data_length) - n);
  return data_length;
}

void ConversePanelTest::SetUp() {
  FreshRuntime::SetUp();
  converse_layer_state() = ConverseLayerState{};
  // Must be read before install replaces it, as TearDown puts this pointer back.
  installed_before_ = installed<FieldConversation>();
  install<FieldConversation>(parse_);
}

void ConversePanelTest::TearDown() {
  installed<FieldConversation>() = installed_before_;
  converse_layer_state() = ConverseLayerState{};
  FreshRuntime::TearDown();
}

void ConversePanelTest::load(const PanelSpec& spec) {
  // Kept in a member so that the list's bytes outlive this call.
  memory_panels_ = memory_list({{spec.name, panel_image(spec)}});
  ASSERT_EQ(dispatch(128, memory_panels_), 0);
  std::vector<std::uint8_t> name = name_block(spec.name);
  ASSERT_EQ(dispatch(2, name), 0);
  converse_state().save_mode = 0;
}

void ConversePanelTest::select(std::int16_t number) { ASSERT_EQ(select_field(number), 0) << number; }

// Writes the first visible occurrence straight into the group's record, without a range check or a
// redraw. The walk ends at a record length of 0, and an unknown id fails the test.
void ConversePanelTest::scroll_repeat_group(std::int16_t id, std::int16_t first_visible) {
  const std::uint32_t start = area_start(ImageArea::repeat_groups);
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::repeat_groups, offset)) != 0;
       offset += length) {
    // Offsets count from the start of the area, so the start is added to reach the record.
    const RecordPlace record = record_place(start + offset);
    if (get<repeat_fixed::Id>(record.s1) == id) {
      put<repeat_fixed::FirstVisible>(record.s1, first_visible);
      return;
    }
  }
  FAIL() << "no repeat group " << id;
}

std::vector<std::uint8_t> ConversePanelTest::item_list() const {
  const CurrentPanel& panel = runtime_context().panel;
  // The list begins where the runtime area ends, and its length is kept inside that area. The
  // result is a copy, so later changes to the panel do not show in it.
  const std::uint8_t* start = panel.block + panel.runtime_end;
  const std::uint16_t length = panel_runtime::OccurrenceListLength::get(panel.block + panel.runtime_area);
  return std::vector<std::uint8_t>(start, start + length);
}

std::vector<ListedItem> ConversePanelTest::listed_items() const {
  namespace oi = occurrence_item;
  const std::vector<std::uint8_t> list = item_list();
  std::vector<ListedItem> items;
  const auto size = static_cast<std::uint32_t>(list.size());
  // Each item gives the step to the next one, and a length of 0 ends the walk.
  for (std::uint32_t offset = 0, length = 0; (length = occurrence_item_length(list.data(), size, offset)) != 0;
       offset += length) {
    const std::uint8_t* item = list.data() + offset;
    items.push_back({oi::Length::get(item), oi::FieldNumber::get(item), oi::Occurrence::get(item), oi::Flags::get(item)});
  }
  return items;
}

std::uint8_t ConversePanelTest::state_byte(std::int16_t number) const {
  const std::uint8_t* state = field_state_byte(number);
  // 0xFF stands for a field without a state byte, which keeps it apart from a state of 0.
  return state != nullptr ? *state : 0xFF;
}

}  // namespace wdx::test
