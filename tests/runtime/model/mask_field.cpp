/*
 * Loads a one-field panel through dispatch, selects its field and patches type, attributes and
 * options into the loaded records, so that the display and parse routines can be run on it as
 * strings. shown and parsed name no field of their own, so a test has to call use_field before
 * them. The number options live in the shared option table, which SetUp and TearDown both put back
 * to its defaults.
 */
#include "tests/runtime/model/mask_field.h"

#include <algorithm>
#include <vector>

#include "runtime/config/config_state.h"
#include "runtime/model/edit_mask.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/mask_parse.h"

namespace wdx::test {

namespace fa = field_attributes;
namespace po = panel_options;

void PrintTo(const Parsed& parsed, std::ostream* os) { *os << parsed.result << " \"" << parsed.data << '"'; }

void MaskFieldTest::SetUp() {
  FreshRuntime::SetUp();
  config_state().options.table = OptionTable{};
  config_state().options.table.loaded = true;
}

void MaskFieldTest::TearDown() {
  config_state().options.table = OptionTable{};
  FreshRuntime::TearDown();
}

OptionTable& MaskFieldTest::options() { return config_state().options.table; }

void MaskFieldTest::use_field(const MaskSetting& setting, const std::string& value_text) {
  // A panel of its own each time: a loaded panel of the same name would be found again.
  PanelSpec spec;
  spec.name = "MASK" + std::to_string(++panels_);
  FieldSpec field;
  field.number = 1;
  field.name = "MASKED";
  field.kind = 0;
  field.width = 500;
  // With no maximum given, 500 only stands in while the panel loads; the expanded mask's length
  // replaces it further down.
  field.program_length = static_cast<std::int16_t>(setting.maximum != 0 ? setting.maximum : 500);
  field.texts = {setting.mask, "", value_text};
  spec.fields = {field};
  // The list is kept in a member so that the bytes handed to dispatch outlive this call.
  memory_panels_ = memory_list({{spec.name, panel_image(spec)}});
  // A failed ASSERT leaves this function but not the test that called it.
  ASSERT_EQ(dispatch(128, memory_panels_), 0);
  std::vector<std::uint8_t> name = name_block(spec.name);
  ASSERT_EQ(dispatch(2, name), 0);
  ASSERT_EQ(select_field(1), 0);
  set_attribute<fa::DataType>(static_cast<std::uint8_t>(setting.type));
  set_attribute<fa::Justify>(static_cast<std::uint8_t>(setting.justify));
  set_attribute<fa::FillCharacter>(static_cast<std::uint8_t>(setting.fill));
  if (setting.blank_if_zero) set_attribute<fa::BlankIfZero>('y');
  if (setting.special) set_attribute<fa::SpecialFormat>('y');
  set_panel_option<po::DateFormat>(static_cast<std::uint8_t>(setting.date_format));
  set_panel_option<po::AssumeDecimal>(setting.assume_decimal ? 'y' : 0);
  if (setting.maximum == 0) {
    // Without an output buffer the expansion is used for its returned length alone.
    const auto length = static_cast<std::int16_t>(expand_edit_mask(setting.mask.data(), setting.mask.size(), nullptr, 0));
    set_base<field_base::MaximumLength>(length);
    set_base<field_base::ProgramLength>(length);
  }
  OptionTable& table = options();
  table.sign_position = setting.separate_sign;
  table.century = setting.century;
  // The comma settings are switched on here and never off, so a second use_field in the same test
  // keeps them.
  if (setting.comma_decimal) {
    table.dec = 1;
    table.decimal = ',';
    table.thousands = '.';
  }
}

std::string MaskFieldTest::shown(const std::string& value, char mode) {
  std::vector<char> out(600, '\x01');
  const std::size_t n = format_for_display(value.data(), value.size(), mode, out.data(), out.size());
  return std::string(out.data(), n);
}

Parsed MaskFieldTest::parsed(const std::string& text, char mode) {
  std::string typed = text;
  // The resize also cuts a text longer than 500.
  typed.resize(500, ' ');
  std::vector<char> data(600, '\x01');
  const int result = parse_masked_input(typed.data(), mode, data.data());
  // A negative result is an error code and carries no data; otherwise it is the number of data
  // bytes.
  if (result < 0) return {result, {}};
  return {result, std::string(data.data(), static_cast<std::size_t>(result))};
}

}  // namespace wdx::test
