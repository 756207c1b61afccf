// What the program data-record layout keeps between its calls: the caller's name tables, the
// field being laid out and the counts of the repeat group being laid out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wdx {

struct LayoutTables {
  std::uint8_t* names = nullptr;
  std::uint8_t* offsets = nullptr;
  std::uint8_t* numbers = nullptr;
  std::uint8_t* row_lengths = nullptr;
  bool operator==(const LayoutTables&) const = default;
};

// The record of the field being laid out, and its defining record (block offsets).
struct LayoutField {
  std::uint32_t record = 0;
  std::uint32_t definition = 0;
  bool operator==(const LayoutField&) const = default;
};

struct DataLayoutState {
  LayoutTables tables;
  LayoutField current;
  std::size_t names_counted = 0;  // names entered for the repeat group being laid out
  std::uint32_t current_row_length = 0;
  bool operator==(const DataLayoutState&) const = default;
};

}  // namespace wdx
