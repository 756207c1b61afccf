// Timing of building a panel field by field: put-field of n new fields in display order and
// get-field of every one of them, through the dispatcher, against the physical floor of
// moving the same records (n memcpy's of each record's bytes). Prints, for 100, 1000 and
// 4000 fields, the time per field of each operation and its ratio to the memcpy of one record;
// the cost per field must stay flat as the panel grows (building is linear, not quadratic).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/runtime_context.h"

namespace {

constexpr int kPasses = 5;
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kPutField = 7, kGetField = 8, kRemovePanel = 71;
constexpr std::uint16_t kHeader = 30, kBase = 44, kAttributes = 74;

double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "panel_items_bench: %s\n", what);
  std::exit(1);
}

std::int16_t call(std::int16_t code, std::uint8_t* block) {
  std::uint8_t code_block[2];
  wdx::put_i16le(code_block, code);
  return wdx::api_dispatch(code_block, block);
}

const char* const kTexts[9] = {"X(12)", "Customer name", "", "", "", "", "The customer's name as on the invoice", "", ""};

// The put-field block of field n (number 0: the lowest free number), in display order.
std::vector<std::uint8_t> field_block(int n) {
  std::size_t texts = 0;
  for (const char* text : kTexts) texts += std::strlen(text);
  std::vector<std::uint8_t> block(2 + kHeader + kBase + kAttributes + texts, 0);
  if (block.data() == nullptr) fail("no memory for a block");
  std::uint8_t* list = block.data() + 2;
  wdx::put_u16le(list, kHeader);
  wdx::put_u16le(list + 2, kBase);
  wdx::put_u16le(list + 4, kAttributes);
  wdx::put_u16le(list + 6, static_cast<std::uint16_t>(texts));
  for (std::size_t i = 0; i < 9; ++i) wdx::put_u16le(list + 8 + 2 * i, static_cast<std::uint16_t>(std::strlen(kTexts[i])));
  std::uint8_t* base = list + kHeader;
  wdx::put_i16le(base + 10, static_cast<std::int16_t>(n / 4));
  wdx::put_i16le(base + 12, static_cast<std::int16_t>((n % 4) * 20));
  wdx::put_i16le(base + 22, 150);
  wdx::put_i16le(base + 26, 12);
  wdx::put_i16le(base + 28, 12);
  std::uint8_t* attributes = base + kBase;
  std::memset(attributes, ' ', 30);
  const std::string name = "CUSTOMER-FIELD-" + std::to_string(n);
  std::memcpy(attributes, name.data(), name.size());
  attributes[69] = 'e';
  std::uint8_t* text = attributes + kAttributes;
  for (const char* t : kTexts) {
    std::memcpy(text, t, std::strlen(t));
    text += std::strlen(t);
  }
  return block;
}

struct Figures {
  double put_us = 0, get_us = 0, copy_us = 0;
};

Figures run(int fields, std::vector<std::uint8_t>& panel_block, std::vector<std::vector<std::uint8_t>>& blocks) {
  Figures best{1e30, 1e30, 1e30};
  std::vector<std::uint8_t> get(2 + kHeader + 52 + kAttributes + 128, 0);
  wdx::put_u16le(get.data() + 2, kHeader);
  wdx::put_u16le(get.data() + 4, 52);
  wdx::put_u16le(get.data() + 6, kAttributes);
  wdx::put_u16le(get.data() + 8, 128);
  for (int pass = 0; pass < kPasses; ++pass) {
    std::vector<std::uint8_t> panel = panel_block;
    if (call(kPutPanel, panel.data()) != 0) fail("put-panel refused");
    const double put_start = now_us();
    for (int n = 0; n < fields; ++n) {
      if (call(kPutField, blocks[static_cast<std::size_t>(n)].data()) != 0) fail("put-field refused");
    }
    const double put_end = now_us();
    for (int n = 1; n <= fields; ++n) {
      wdx::put_i16le(get.data() + 2 + kHeader, static_cast<std::int16_t>(n));
      if (call(kGetField, get.data()) != 0) fail("get-field refused");
    }
    const double get_end = now_us();

    // The floor: the stored records copied once each, into a buffer as large as the fields area.
    const wdx::CurrentPanel& current = wdx::runtime_context().panel;
    std::vector<std::uint8_t> area(current.block + current.fields, current.block + current.fields + current.fields_size);
    std::vector<std::uint8_t> target(area.size());
    std::vector<std::uint32_t> starts;
    for (std::uint32_t offset = 0; offset < area.size(); offset += wdx::get_u16le(area.data() + offset)) {
      starts.push_back(offset);
    }
    const double copy_start = now_us();
    for (const std::uint32_t offset : starts) {
      std::memcpy(target.data() + offset, area.data() + offset, wdx::get_u16le(area.data() + offset));
    }
    const double copy_end = now_us();
    if (target != area) fail("copy differs");

    std::vector<std::uint8_t> remove(10, 0);
    std::memcpy(remove.data() + 2, panel.data() + 2 + 30 + 48, 8);
    call(kRemovePanel, remove.data());
    best.put_us = std::min(best.put_us, put_end - put_start);
    best.get_us = std::min(best.get_us, get_end - put_end);
    best.copy_us = std::min(best.copy_us, std::max(copy_end - copy_start, 0.001));
  }
  return best;
}

}  // namespace

int main() {
  // A window without a Windows window, and a panel definition with no items.
  std::vector<std::uint8_t> window(100 + 80, 0);
  wdx::put_u16le(window.data() + 2, 10);
  wdx::put_u16le(window.data() + 4, 50);
  wdx::put_u16le(window.data() + 6, 38);
  wdx::put_u16le(window.data() + 8, 80);
  wdx::put_i16le(window.data() + 12 + 8, 200);
  wdx::put_i16le(window.data() + 12 + 10, 100);
  std::memcpy(window.data() + 62, "BENCH   ", 8);
  std::memset(window.data() + 70, ' ', 16);
  window[62 + 29] = 'y';
  if (call(kOpenWindow, window.data()) != 0) fail("open-window refused");
  std::vector<std::uint8_t> panel(2 + 30 + 48 + 76, 0);
  wdx::put_u16le(panel.data() + 2, 30);
  wdx::put_u16le(panel.data() + 4, 48);
  wdx::put_u16le(panel.data() + 6, 76);
  wdx::put_i16le(panel.data() + 2 + 30, 200);
  wdx::put_i16le(panel.data() + 2 + 30 + 2, 1000);
  std::memcpy(panel.data() + 2 + 30 + 48, "ITEMS   ", 8);
  std::memset(panel.data() + 2 + 30 + 48 + 8, ' ', 8);

  std::vector<std::vector<std::uint8_t>> blocks;
  for (int n = 0; n < 4000; ++n) blocks.push_back(field_block(n));

  std::printf("%-8s %14s %14s %14s %10s %10s\n", "fields", "put us/field", "get us/field", "copy us/field",
              "put/copy", "get/copy");
  for (const int fields : {100, 1000, 4000}) {
    const Figures f = run(fields, panel, blocks);
    std::printf("%-8d %14.3f %14.3f %14.4f %10.1f %10.1f\n", fields, f.put_us / fields, f.get_us / fields,
                f.copy_us / fields, f.put_us / f.copy_us, f.get_us / f.copy_us);
  }
  return 0;
}
