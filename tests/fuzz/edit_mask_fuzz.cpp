// Any mask on a field of any type and settings, with any value: the mask is expanded and the
// value formatted for display in both modes. Nothing may crash, read or write outside the
// buffers or change the caller's value, and the facts kept of the field answer as facts read
// afresh.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/model/edit_mask.h"
#include "runtime/model/mask_dates.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/mask_facts.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/fuzz/mask_fuzz_field.h"

using wdx::fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  wdx::fuzz::MaskInput input;
  if (!wdx::fuzz::load_mask_input(data, size, input)) return 0;
  const std::string& mask = input.mask;
  char expanded[wdx::kExpandedMaskSize];
  wdx::MaskLayout layout;
  const std::size_t length = wdx::expand_mask_layout(mask.data(), mask.size(), expanded, sizeof expanded, layout);
  require(length <= wdx::kExpandedMaskSize && layout.mask_length == length);
  require(layout.sign_position < static_cast<int>(length) && layout.decimal_point < static_cast<int>(length) &&
          layout.zero_suppression_end < static_cast<int>(length));

  // The value exactly as long as it is, so that a read past it is seen.
  const std::vector<char> held(input.value, input.value + input.value_length);
  static wdx::MaskFacts fresh;
  for (const char mode : {'\0', 'p'}) {
    std::vector<char> out(std::max<std::size_t>(held.size(), 500));
    const std::size_t shown = wdx::format_for_display(held.data(), held.size(), mode, out.data(), out.size());
    require(shown <= out.size());
    require(std::equal(held.begin(), held.end(), input.value));
    wdx::read_mask_facts(fresh);
    std::vector<char> plain(out.size());
    require(wdx::format_for_display(fresh, held.data(), held.size(), mode, plain.data(), plain.size()) == shown);
    require(std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(shown), plain.begin()));
    wdx::format_for_display(nullptr, held.size(), mode, out.data(), out.size());
  }
  require(wdx::today_in_mask() != nullptr);
  return 0;
}
