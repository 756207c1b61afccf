// The panel FUZZ of the repeat-group targets: repeat group 1 of CODE (4 bytes) and NAME (6
// bytes) in four occurrences, ten bytes a row of the program's data.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/runtime/model/panel_fixtures.h"

namespace wdx::fuzz {

inline constexpr std::int16_t kCodeNameOccurrences = 4;

// The panel's memory list with that repeat group record.
inline std::vector<std::uint8_t> code_name_panel(const test::RepeatGroupSpec& group) {
  test::PanelSpec spec;
  spec.name = "FUZZ";
  for (std::int16_t k = 0; k < kCodeNameOccurrences; ++k) {
    for (std::int16_t m = 0; m < 2; ++m) {
      test::FieldSpec field;
      field.number = static_cast<std::int16_t>(1 + 2 * k + m);
      field.row = static_cast<std::int16_t>(1 + k);
      field.column = static_cast<std::int16_t>(1 + 10 * m);
      field.program_length = m == 0 ? 4 : 6;
      field.given_offset = static_cast<std::int16_t>(10 * k + 4 * m);
      field.repeat_group = 1;
      field.name = m == 0 ? "CODE" : "NAME";
      if (k > 0) {
        field.occurrence = static_cast<std::int16_t>(k + 1);
        field.master = static_cast<std::int16_t>(1 + m);
      }
      spec.fields.push_back(field);
    }
  }
  spec.repeat_groups.push_back(group);
  return test::memory_list({{spec.name, test::panel_image(spec)}});
}

}  // namespace wdx::fuzz
