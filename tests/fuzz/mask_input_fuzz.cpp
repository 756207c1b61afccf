// Any typed text through any mask on a field of any type and settings, in every mode: the data
// length, the data and the PICTURE text. Nothing may crash, write past the data length or
// answer an error that is not an input-error message, and the facts kept of the field answer as
// facts read afresh.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "runtime/model/edit_mask.h"
#include "runtime/model/mask_facts.h"
#include "runtime/model/mask_parse.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/mask_fuzz_field.h"

using wdx::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wdx::fuzz::MaskInput input;
  if (!wdx::fuzz::load_mask_input(data, size, input)) return 0;
  // The text holds the mask length; the data area exactly the data length.
  std::vector<char> typed(wdx::kExpandedMaskSize, ' ');
  std::memcpy(typed.data(), input.value, std::min(input.value_length, typed.size()));
  for (const char mode : {'\0', 'p', 'v'}) {
    const int data_length = wdx::parse_masked_input(typed.data(), mode, nullptr);
    require(data_length >= 0);
    std::vector<char> area(static_cast<std::size_t>(data_length));
    const int parsed = wdx::parse_masked_input(typed.data(), mode, area.data());
    require(parsed == data_length || (mode == 'v' && (parsed == wdx::kNotNumeric || parsed == wdx::kNotALetter ||
                                                       parsed == wdx::kTooManyDigits || parsed == wdx::kNotADate)));
    static wdx::MaskFacts fresh;
    wdx::read_mask_facts(fresh);
    std::vector<char> plain(area.size());
    require(wdx::parse_masked_input(fresh, typed.data(), mode, plain.data()) == parsed);
    require(parsed < 0 || plain == area);
    char picture[16];
    const int picture_length = wdx::parse_masked_input(nullptr, mode, picture);
    require(picture_length > 0 && picture_length <= static_cast<int>(sizeof picture));
  }
  return 0;
}
