// A loaded panel for the converse engine's tests: the panel of a description loaded from memory
// with its run-time area, its fields selected by number and their base words set in place, the
// occurrence item list read back, and a parse of typed text that copies the text and pads it
// with blanks to the data length it is given.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/converse/converse_fields.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "tests/runtime/model/model_test_support.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace wdx::test {

class CopyingParse final : public EngineFieldConversation {
 public:
  int data_length = 0;
  int parse_field_input(const char* text, char mode, char* data) override;
};

struct ListedItem {
  std::int16_t length = 0, field = 0;
  std::uint16_t occurrence = 0;
  std::uint8_t flags = 0;
  bool operator==(const ListedItem&) const = default;
};

class ConversePanelTest : public FreshRuntime {
 protected:
  void SetUp() override;
  void TearDown() override;

  void load(const PanelSpec& spec);
  void select(std::int16_t number);
  // A word of the current field's defining base section.
  template <typename Field>
  void set_base(typename Field::value_type value) {
    put<Field>(current_field_place().definition.s1, value);
  }
  // The first visible occurrence of a repeat group.
  void scroll_repeat_group(std::int16_t id, std::int16_t first_visible);
  // The item list of the current panel, as it stands.
  std::vector<std::uint8_t> item_list() const;
  std::vector<ListedItem> listed_items() const;
  std::uint8_t state_byte(std::int16_t number) const;

  CopyingParse parse_;

 private:
  std::vector<std::uint8_t> memory_panels_;
  FieldConversation* installed_before_ = nullptr;
};

}  // namespace wdx::test
