// What the mask engine knows of a field before it reads a value: the field's facts, whether it
// has a mask, the mask written out with its layout and its decimal places. A conversation parses
// and shows the same fields over and over, so the facts of recent fields are kept, keyed on every
// byte they are read from: the field record, the panel's number options and the number options.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/model/edit_mask.h"

namespace wdx {

struct MaskFacts {
  MaskField field;
  bool masked = false;
  MaskLayout layout;            // without a mask: the data length and an 'X' for each place
  int decimal_places = 0;       // data positions right of the decimal point
  char expanded[kExpandedMaskSize] = {};
  // A numeric field whose mask begins with 'X' is not edited as a number; an empty mask begins
  // with nothing.
  bool begins_alphanumeric() const {
    return layout.mask_length > 0 && (expanded[0] == 'X' || expanded[0] == 'x');
  }
  bool operator==(const MaskFacts&) const = default;
};

// The facts are read from these besides the field record.
struct MaskFactsSources {
  std::uint8_t assume_decimal = 0;
  std::uint8_t format_numerics = 0;
  std::uint8_t initialize_numerics = 0;
  std::uint8_t date_format = 0;
  bool has_panel = false;
  bool separate_sign = false;
  bool locale_numbers = false;
  char decimal = 0;
  char thousands = 0;
  std::int16_t dec = 0;
  int locale_sign_position = 0;
  bool operator==(const MaskFactsSources&) const = default;
};

inline constexpr std::size_t kKeptFieldRecord = 320;  // longer records are read every time
inline constexpr std::size_t kKeptMaskFacts = 8;

struct KeptMaskFacts {
  std::uint32_t record = 0;  // the field record's block offset; 0: nothing kept
  std::uint16_t record_length = 0;
  std::uint8_t record_bytes[kKeptFieldRecord] = {};
  MaskFactsSources sources;
  MaskFacts facts;
  bool operator==(const KeptMaskFacts&) const = default;
};

struct MaskFactsCache {
  KeptMaskFacts entries[kKeptMaskFacts];
  bool operator==(const MaskFactsCache&) const = default;
};

// The facts of the current field, read afresh.
void read_mask_facts(MaskFacts& facts);
// The same, answered from the kept facts when the current field's record and the options are
// byte for byte those they were read from. Valid until the next call.
const MaskFacts& current_mask_facts();

}  // namespace wdx
