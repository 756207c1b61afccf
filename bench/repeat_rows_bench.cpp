// Timing of a virtual repeat group's one-row scroll: a group of 20 visible rows reads its rows
// from a data file of 1,000, 10,000 and 100,000 lines; each step moves the first visible row
// on by one and loads the rows (the 19 still visible move within the buffer, one line is read).
// Against the floor of copying the same 20 rows with memcpy. Prints the cost per step for each
// file; it must not grow with the file's length. No Windows in it: the host preset builds it
// too (tools/run-bench.sh repeat_rows_bench).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/row_file.h"
#include "runtime/api/dispatcher.h"
#include "runtime/common/byte_layout.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/runtime_shutdown.h"
#include "runtime/model/virtual_rows.h"

namespace {

constexpr int kPasses = 5;
constexpr int kSteps = 900;  // within the 999 rows a file group counts before it grows
constexpr std::int16_t kVisible = 20, kRowLength = 10;
constexpr std::int16_t kOpenWindow = 0, kPutPanel = 5, kPutField = 7, kPutRepeatGroup = 20, kDeleteRepeatGroup = 37;

double now_us() {
  using clock = std::chrono::steady_clock;
  return std::chrono::duration<double, std::micro>(clock::now().time_since_epoch()).count();
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "repeat_rows_bench: %s\n", what);
  std::exit(1);
}

std::int16_t call(std::int16_t code, std::uint8_t* block) {
  std::uint8_t code_block[2];
  wdx::put_i16le(code_block, code);
  return wdx::api_dispatch(code_block, block);
}

// A put-field block of a plain field at row 1 with a program length and data offset.
std::vector<std::uint8_t> field_block(std::int16_t column, std::int16_t length, std::int16_t offset) {
  std::vector<std::uint8_t> block(2 + 30 + 44 + 74, 0);
  std::uint8_t* list = block.data() + 2;
  wdx::put_u16le(list, 30);
  wdx::put_u16le(list + 2, 44);
  wdx::put_u16le(list + 4, 74);
  std::uint8_t* base = list + 30;
  wdx::put_i16le(base + 10, 1);
  wdx::put_i16le(base + 12, column);
  wdx::put_i16le(base + 14, offset);
  wdx::put_i16le(base + 22, 80);
  wdx::put_i16le(base + 26, length);
  wdx::put_i16le(base + 28, length);
  std::memset(base + 44, ' ', 30);
  std::memcpy(base + 44, column == 1 ? "CODE" : "NAME", 4);
  return block;
}

// A put-repeat-group block: group 1 of members 1 and 2, 20 rows high, reading the named file.
std::vector<std::uint8_t> group_block(const std::string& file) {
  std::vector<std::uint8_t> members = {1, 0, 2, 0, 0xFF, 0xFF, static_cast<std::uint8_t>(file.size()), 0};
  members.insert(members.end(), file.begin(), file.end());
  if (members.size() % 2 != 0) members.push_back(' ');
  std::vector<std::uint8_t> block(2 + 10 + 44 + 34, 0);
  std::uint8_t* list = block.data() + 2;
  wdx::put_u16le(list, 10);
  wdx::put_u16le(list + 2, 44);
  wdx::put_u16le(list + 4, 34);
  wdx::put_u16le(list + 6, static_cast<std::uint16_t>(members.size()));
  wdx::put_u16le(list + 8, 4);
  std::uint8_t* fixed = list + 10;
  wdx::put_i16le(fixed, 1);
  wdx::put_i16le(fixed + 2, 1);
  wdx::put_i16le(fixed + 6, 300);
  wdx::put_i16le(fixed + 8, 10 * kVisible);
  wdx::put_i16le(fixed + 10, kVisible);
  wdx::put_i16le(fixed + 22, 1);
  wdx::put_i16le(fixed + 42, 2);
  block.insert(block.end(), members.begin(), members.end());
  return block;
}

std::string write_lines(int lines) {
  const std::string path = wdx::bench::write_row_file("wdxbench", lines);
  if (path.empty()) fail("cannot write the data file");
  return path;
}

void set_first_visible(std::int16_t row) {
  if (wdx::select_repeat_group(1) != 0) fail("no group 1");
  wdx::put_section_word(wdx::record_place(wdx::runtime_context().repeat_group.record).s1,
                        wdx::repeat_fixed::FirstVisible::offset, row);
}

struct Figures {
  double step_us = 1e30, copy_us = 1e30;
};

Figures run(int lines) {
  const std::string file = write_lines(lines);
  std::vector<std::uint8_t> group = group_block(file);
  if (call(kPutRepeatGroup, group.data()) != 0) fail("put-repeat-group refused");
  Figures best;
  std::vector<std::uint8_t> rows(kVisible * kRowLength), copy(rows.size());
  for (int pass = 0; pass < kPasses; ++pass) {
    set_first_visible(0);
    wdx::load_virtual_rows();
    const double start = now_us();
    for (int step = 1; step <= kSteps; ++step) {
      set_first_visible(static_cast<std::int16_t>(step));
      wdx::load_virtual_rows();
    }
    const double end = now_us();
    // The rows shown must be the file's lines from the last step on.
    const std::uint8_t* shown = wdx::virtual_rows_data(wdx::row_buffer::item_key(1));
    if (shown == nullptr) fail("no rows loaded");
    char expected[16];
    std::snprintf(expected, sizeof expected, "%010d", kSteps);
    if (std::memcmp(shown, expected, kRowLength) != 0) fail("wrong rows after the walk");
    std::memcpy(rows.data(), shown, rows.size());

    const double copy_start = now_us();
    for (int step = 1; step <= kSteps; ++step) {
      std::memcpy(copy.data(), rows.data(), rows.size());
      rows[static_cast<std::size_t>(step) % rows.size()] ^= 1;  // keeps each copy a copy
    }
    const double copy_end = now_us();
    best.step_us = std::min(best.step_us, (end - start) / kSteps);
    best.copy_us = std::min(best.copy_us, std::max(copy_end - copy_start, 0.001) / kSteps);
  }
  std::vector<std::uint8_t> remove(2 + 10 + 44 + 34, 0);
  std::memcpy(remove.data(), group.data(), remove.size());
  call(kDeleteRepeatGroup, remove.data());
  wdx::close_virtual_row_file();
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  return best;
}

}  // namespace

int main() {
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
  std::memcpy(panel.data() + 2 + 30 + 48, "ROWS    ", 8);
  std::memset(panel.data() + 2 + 30 + 48 + 8, ' ', 8);
  if (call(kPutPanel, panel.data()) != 0) fail("put-panel refused");
  std::vector<std::uint8_t> code = field_block(1, 4, 0), name = field_block(10, 6, 4);
  if (call(kPutField, code.data()) != 0 || call(kPutField, name.data()) != 0) fail("put-field refused");

  std::printf("%-8s %14s %14s %10s\n", "lines", "step us", "memcpy us", "step/copy");
  for (const int lines : {1000, 10000, 100000}) {
    const Figures f = run(lines);
    std::printf("%-8d %14.3f %14.4f %10.1f\n", lines, f.step_us, f.copy_us, f.step_us / f.copy_us);
  }
  return 0;
}
