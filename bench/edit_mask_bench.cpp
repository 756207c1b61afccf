// Timing of the edit masks on numbers: a million values formatted for display through a numeric
// mask and the display texts parsed back to data, against snprintf and strtoll of the same
// values in the same run. Prints the time per value of each and the ratios (format against
// snprintf, parse against strtoll); the mask engine is to stay within three times of them.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/request_handlers.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/mask_display.h"
#include "runtime/model/mask_parse.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace {

constexpr int kValues = 1000000;
constexpr int kPasses = 3;
constexpr int kDigits = 9;  // the mask's digits: seven integer places and two decimals

double now_ms() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::milli>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "edit_mask_bench: %s\n", what);
  std::exit(1);
}

// A panel of one numeric field with the mask, current.
std::vector<std::uint8_t> load_numeric_field(const char* mask) {
  wdx::test::PanelSpec spec;
  spec.name = "BENCH";
  wdx::test::FieldSpec field;
  field.number = 1;
  field.kind = 0;
  field.program_length = 12;
  field.texts = {mask};
  spec.fields = {field};
  std::vector<std::uint8_t> list = wdx::test::memory_list({{spec.name, wdx::test::panel_image(spec)}});
  if (wdx::handle_add_memory_panel(list.data()) != 0) fail("the panel is not taken");
  std::uint8_t load[10] = {0, 0, 'B', 'E', 'N', 'C', 'H', ' ', ' ', ' '};
  if (wdx::handle_load_panel(load) != 0 || wdx::select_field(1) != 0) fail("the panel does not load");
  wdx::put<wdx::field_attributes::DataType>(wdx::current_field_place().definition.s2, 'n');
  return list;
}

}  // namespace

int main() {
  const char kMask[] = "Z,ZZZ,ZZ9.99";  // 12 places, 9 digits
  const std::vector<std::uint8_t> panels = load_numeric_field(kMask);

  // The values as the field's data: nine digits, zero-filled.
  std::vector<long long> values(kValues);
  std::vector<std::string> data(kValues);
  std::uint64_t seed = 88172645463325252ULL;
  for (int i = 0; i < kValues; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    const long long value = static_cast<long long>(seed % 1000000000ULL) >> (seed % 24);
    values[static_cast<std::size_t>(i)] = value;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*lld", kDigits, value);
    data[static_cast<std::size_t>(i)] = digits;
  }

  std::vector<char> shown(static_cast<std::size_t>(kValues) * 12);
  std::vector<char> printed(static_cast<std::size_t>(kValues) * 16);
  double format_ms = 1e30, snprintf_ms = 1e30, parse_ms = 1e30, strtoll_ms = 1e30;
  long long check = 0;
  for (int pass = 0; pass < kPasses; ++pass) {
    char out[500];
    double start = now_ms();
    for (int i = 0; i < kValues; ++i) {
      const std::string& value = data[static_cast<std::size_t>(i)];
      wdx::format_for_display(value.data(), value.size(), 0, out, sizeof out);
      std::memcpy(shown.data() + static_cast<std::size_t>(i) * 12, out, 12);
    }
    format_ms = std::min(format_ms, now_ms() - start);

    start = now_ms();
    for (int i = 0; i < kValues; ++i) {
      const long long value = values[static_cast<std::size_t>(i)];
      std::snprintf(printed.data() + static_cast<std::size_t>(i) * 16, 16, "%9lld.%02lld", value / 100, value % 100);
    }
    snprintf_ms = std::min(snprintf_ms, now_ms() - start);

    char typed[500];
    std::memset(typed, ' ', sizeof typed);
    char parsed[16];
    start = now_ms();
    for (int i = 0; i < kValues; ++i) {
      std::memcpy(typed, shown.data() + static_cast<std::size_t>(i) * 12, 12);
      if (wdx::parse_masked_input(typed, 0, parsed) != kDigits) fail("a display text does not parse");
      check += parsed[kDigits - 1];
    }
    parse_ms = std::min(parse_ms, now_ms() - start);

    start = now_ms();
    for (int i = 0; i < kValues; ++i) {
      check += std::strtoll(data[static_cast<std::size_t>(i)].c_str(), nullptr, 10);
    }
    strtoll_ms = std::min(strtoll_ms, now_ms() - start);
  }
  // Every display parses back to its own data.
  char typed[500];
  std::memset(typed, ' ', sizeof typed);
  for (int i = 0; i < kValues; i += 997) {
    char parsed[16];
    std::memcpy(typed, shown.data() + static_cast<std::size_t>(i) * 12, 12);
    wdx::parse_masked_input(typed, 0, parsed);
    if (std::memcmp(parsed, data[static_cast<std::size_t>(i)].data(), kDigits) != 0) fail("a value does not come back");
  }
  const double per = 1e6 / kValues;  // ns per value from ms per million
  std::printf("mask %s, %d values (best of %d)\n", kMask, kValues, kPasses);
  std::printf("format  %7.1f ns/value   snprintf %7.1f ns/value   ratio %.2f\n", format_ms * per, snprintf_ms * per,
              format_ms / snprintf_ms);
  std::printf("parse   %7.1f ns/value   strtoll  %7.1f ns/value   ratio %.2f\n", parse_ms * per, strtoll_ms * per,
              parse_ms / strtoll_ms);
  std::printf("(check %lld)\n", check);
  return 0;
}
