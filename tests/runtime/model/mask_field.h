// A one-field panel for the edit mask tests: the field's mask, type, lengths and attributes
// and the panel's options set in place, the number options set straight into the option
// cache, and the display and parse of the field as strings.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "runtime/config/option_cache.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"
#include "tests/runtime/model/model_test_support.h"

namespace wdx::test {

// How a case sets the field up; 0 leaves an attribute at its default.
struct MaskSetting {
  std::string mask;
  char type = 0;
  int maximum = 0;  // 0: the expanded mask's length
  bool separate_sign = false;
  bool comma_decimal = false;  // ?DEC value bit 1
  char justify = 0;
  char fill = 0;
  bool blank_if_zero = false;
  bool special = false;
  char date_format = 0;
  std::int16_t century = -2;
  bool assume_decimal = false;
};

struct Parsed {
  int result = 0;
  std::string data;  // the data written, when the result is not an error
  bool operator==(const Parsed&) const = default;
};
void PrintTo(const Parsed& parsed, std::ostream* os);

class MaskFieldTest : public FreshRuntime {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a panel with the one field (and its initial value text) and selects it.
  void use_field(const MaskSetting& setting, const std::string& value_text = "");
  template <typename Field>
  void set_attribute(typename Field::value_type value) {
    put<Field>(current_field_place().definition.s2, value);
  }
  template <typename Field>
  void set_base(typename Field::value_type value) {
    put<Field>(current_field_place().definition.s1, value);
  }
  template <typename Field>
  void set_panel_option(typename Field::value_type value) {
    Field::put(runtime_context().panel.block + runtime_context().panel.options, value);
  }
  OptionTable& options();

  // format_for_display of a value (its bytes, mode letter) as the mask length shows it.
  std::string shown(const std::string& value, char mode = 0);
  // parse_masked_input of a typed text, blank-padded to 500.
  Parsed parsed(const std::string& text, char mode = 0);

 private:
  std::vector<std::uint8_t> memory_panels_;
  int panels_ = 0;
};

}  // namespace wdx::test
