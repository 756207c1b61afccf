// The data file of a virtual repeat group from arbitrary bytes (lines of any length, CR, LF and
// FF, empty lines, no end of line), loaded at any first visible rows and row lengths. Nothing
// may read or write outside the panel block, every row the group's occurrences are given lies
// in its run-time items, and a load settles the first visible row within the rows.
//
// Input: a row length (i16), a count n of loads (byte, up to 8), n first visible rows (i16),
// then the file's bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/runtime_shutdown.h"
#include "tests/fuzz/code_name_panel.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace {

using wdx::fuzz::require;
namespace rf = wdx::repeat_fixed;

using wdx::fuzz::kCodeNameOccurrences;

// The panel, its repeat group reading the rows file.
std::vector<std::uint8_t>& memory_panels() {
  static std::vector<std::uint8_t> list = [] {
    wdx::test::RepeatGroupSpec group{1, 1, 1, 400, 40, kCodeNameOccurrences, kCodeNameOccurrences, 1, 2, 0, {1, 2}, true};
    group.file_name = wdx::fuzz::process_file("rows", ".txt");
    return wdx::fuzz::code_name_panel(group);
  }();
  return list;
}

std::int16_t word_at(const std::uint8_t* data) { return static_cast<std::int16_t>(data[0] | (data[1] << 8)); }

void read_rows() {
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  for (std::int16_t field = 1; field <= 2 * kCodeNameOccurrences; ++field) {
    if (wdx::select_field(field) != 0) continue;
    const std::int16_t length =
        std::max<std::int16_t>(wdx::get<wdx::field_base::ProgramLength>(wdx::current_field_place().definition.s1), 0);
    const std::uint8_t* data = wdx::group_row_data_ptr();
    if (data == nullptr) continue;
    const std::uint8_t* end = panel.block + wdx::panel_block::BlockLength::get(panel.block);
    require(data >= panel.block + panel.runtime_end && data + length <= end);
    volatile std::uint8_t sum = 0;
    for (std::int16_t i = 0; i < length; ++i) sum = static_cast<std::uint8_t>(sum + data[i]);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3 || size > 0x10000) return 0;
  const std::int16_t row_length = word_at(data);
  const std::size_t loads = data[2] % 9;
  std::size_t at = 3;
  if (size < at + 2 * loads) return 0;
  std::vector<std::int16_t> tops;
  for (std::size_t i = 0; i < loads; ++i, at += 2) tops.push_back(word_at(data + at));

  wdx::close_virtual_row_file();
  std::FILE* file = std::fopen(wdx::fuzz::process_file("rows", ".txt").c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data + at, 1, size - at, file);
  std::fclose(file);

  wdx::fuzz::release_runtime_memory();
  if (wdx::handle_add_memory_panel(memory_panels().data()) != 0) return 0;
  std::uint8_t load[10] = {0, 0, 'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' '};
  require(wdx::handle_load_panel(load) == 0);
  require(wdx::select_repeat_group(1) == 0);
  wdx::put<rf::RowLength>(wdx::record_place(wdx::runtime_context().repeat_group.record).s1, row_length);
  for (const std::int16_t top : tops) {
    require(wdx::select_repeat_group(1) == 0);
    wdx::put<rf::FirstVisible>(wdx::record_place(wdx::runtime_context().repeat_group.record).s1, top);
    require(wdx::load_virtual_rows() == 0);
    require(wdx::select_repeat_group(1) == 0);
    const wdx::RecordPlace group = wdx::record_place(wdx::runtime_context().repeat_group.record);
    const std::int16_t settled = wdx::get<rf::FirstVisible>(group.s1);
    // A group that holds no rows (a row length it cannot take) leaves the row as it was.
    require(settled == top || (settled >= 0 && settled <= std::max<std::int16_t>(wdx::get<rf::Rows>(group.s1), 0)));
    read_rows();
  }
  wdx::close_virtual_row_file();
  return 0;
}
