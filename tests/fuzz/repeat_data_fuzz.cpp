// set-repeat-data and get-repeat-data blocks of any words, part lengths and position parts over
// a loaded panel with a repeat group, its first-visible, row-length, slot and row words set from
// the input; then where each occurrence finds its data and override bytes. The program's
// pointers lead only into buffers of this target, sized as the program promises; nothing may
// read or write outside them, and every data pointer handed back lies in a buffer it may use.
//
// Input: eight i16 (first visible, row length, slot, rows, member count, across, current
// occurrence, save mode), a u16 program length, then operations: an operation byte; for
// blocks a list length, a binary word count and the words, a pointer choice, a variable length,
// three part lengths, a position length and the position part's 16 bytes; for overrides a kind
// and an occurrence.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <vector>

#include "runtime/common/byte_layout.h"
#include "runtime/common/request_handlers.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/converse_state.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_data_requests.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/runtime_context.h"
#include "tests/fuzz/code_name_panel.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/runtime/model/panel_fixtures.h"

namespace {

using wdx::fuzz::require;
namespace rf = wdx::repeat_fixed;

using wdx::fuzz::kCodeNameOccurrences;
constexpr std::int16_t kFields = 2 * kCodeNameOccurrences;
// The program's row, colour and protection windows: at most kMostLoaded rows of any length.
constexpr std::int16_t kMostLoaded = 64;
constexpr std::size_t kWindowBytes = std::size_t{kMostLoaded} * 32768 + 64;

// Reads the input front to back; past its end every value is 0.
struct Input {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool more() const { return at < size; }
  std::uint8_t byte() { return at < size ? data[at++] : 0; }
  std::int16_t word() {
    const std::uint8_t low = byte();
    return static_cast<std::int16_t>(low | (byte() << 8));
  }
};

std::vector<std::uint8_t>& memory_panels() {
  static std::vector<std::uint8_t> list = wdx::fuzz::code_name_panel(
      wdx::test::RepeatGroupSpec{1, 1, 1, 400, 40, 10, kCodeNameOccurrences, 1, 2, 0, {1, 2}, false});
  return list;
}

struct Buffers {
  std::vector<std::uint8_t> record;
  // Made once: the windows are large and only their addresses matter.
  static inline std::vector<std::uint8_t> windows[3] = {std::vector<std::uint8_t>(kWindowBytes, ' '),
                                                        std::vector<std::uint8_t>(kWindowBytes, 'a'),
                                                        std::vector<std::uint8_t>(kWindowBytes, 'u')};
  std::deque<std::vector<std::uint8_t>> blocks;  // a program's blocks outlive the call
};

bool within(const std::uint8_t* at, std::size_t length, const std::vector<std::uint8_t>& buffer) {
  return at >= buffer.data() && at + length <= buffer.data() + buffer.size();
}

// The data a pointer leads to lies in one of the program's buffers or in the panel block's
// run-time items (a data-file group's rows).
bool owned(const std::uint8_t* at, std::size_t length, const Buffers& buffers) {
  if (within(at, length, buffers.record)) return true;
  for (const auto& window : buffers.windows) {
    if (within(at, length, window)) return true;
  }
  for (const auto& block : buffers.blocks) {
    if (within(at, length, block)) return true;
  }
  const wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  const std::uint8_t* end = panel.block + wdx::panel_block::BlockLength::get(panel.block);
  return at >= panel.block + panel.runtime_end && at + length <= end;
}

// A set- or get-repeat-data block from the input, its lengths true to its bytes.
std::vector<std::uint8_t>& data_block(Input& in, Buffers& buffers) {
  const std::uint16_t list = static_cast<std::uint16_t>(2 * (1 + in.byte() % 8));  // L counts itself
  const std::size_t words = in.byte() % 10;
  std::vector<std::uint8_t> binary(2 * words, 0);
  for (std::size_t i = 0; i < words; ++i) {
    std::int16_t w = in.word();
    if (i == 6) w = static_cast<std::int16_t>(w % (kMostLoaded + 1));  // the rows the program holds
    wdx::put_u16le(binary.data() + 2 * i, static_cast<std::uint16_t>(w));
  }
  const std::uint8_t choice = in.byte();
  std::vector<std::uint8_t> variable(in.byte() % 25, 0);
  for (std::size_t i = 0; 8 * i + 8 <= variable.size(); ++i) {
    const int pick = (choice >> (2 * i)) & 3;
    const std::uint64_t pointer = pick == 3 ? reinterpret_cast<std::uintptr_t>(buffers.windows[i].data())
                                            : static_cast<std::uint64_t>(pick);
    wdx::put_u64le(variable.data() + 8 * i, pointer);
  }
  std::uint16_t parts[3];
  for (std::uint16_t& part : parts) part = in.byte() % 64;
  std::uint16_t position_length = in.byte() % 20;
  std::uint8_t position[20] = {};
  for (std::size_t i = 0; i < 16; ++i) position[i] = in.byte();

  const std::uint16_t lengths[8] = {list, static_cast<std::uint16_t>(binary.size()), 0,
                                    static_cast<std::uint16_t>(variable.size()), parts[0], parts[1], parts[2],
                                    position_length};
  std::vector<std::uint8_t> block(2 + list, 0);
  for (std::size_t i = 0; 2 * i + 2 <= list; ++i) wdx::put_u16le(block.data() + 2 + 2 * i, lengths[i]);
  // An area the list does not reach has length 0.
  const auto reaches = [list](std::size_t word) { return 2 * word + 2 <= list; };
  if (reaches(1)) block.insert(block.end(), binary.begin(), binary.end());
  if (reaches(3)) block.insert(block.end(), variable.begin(), variable.end());
  for (std::size_t i = 0; i < 3; ++i) {
    if (reaches(4 + i)) block.resize(block.size() + parts[i], static_cast<std::uint8_t>('0' + i));
  }
  if (reaches(7)) block.insert(block.end(), position, position + position_length);
  buffers.blocks.push_back(std::move(block));
  return buffers.blocks.back();
}

void read_occurrence_data(const Buffers& buffers) {
  for (std::int16_t field = 1; field <= kFields; ++field) {
    if (wdx::select_field(field) != 0) continue;
    const std::int16_t length =
        std::max<std::int16_t>(wdx::get<wdx::field_base::ProgramLength>(wdx::current_field_place().definition.s1), 0);
    const std::uint8_t* data = wdx::group_row_data_ptr();
    if (data == nullptr) continue;
    require(owned(data, static_cast<std::size_t>(length), buffers));
    volatile std::uint8_t sum = 0;
    for (std::int16_t i = 0; i < length; ++i) sum = static_cast<std::uint8_t>(sum + data[i]);
  }
}

// The program's override table covers every occurrence of the group, a byte per member.
void read_overrides(Input& in) {
  const char kind = (in.byte() & 1) != 0 ? 'a' : 't';
  const std::int16_t occurrence = in.word();
  if (wdx::select_repeat_group(1) != 0) return;
  const wdx::RecordPlace group = wdx::record_place(wdx::runtime_context().repeat_group.record);
  const std::int64_t rows = std::max<std::int16_t>(wdx::get<rf::Rows>(group.s1), 0);
  const std::int64_t across = std::max<std::int16_t>(wdx::get<rf::Across>(group.s1), 1);
  const std::int64_t members = std::max<std::int16_t>(wdx::get<rf::MemberCount>(group.s1), 1);
  const std::int64_t size = rows * across * members;
  if (size == 0 || size > (std::int64_t{1} << 22)) return;
  for (std::int16_t field = 1; field <= kFields; ++field) {
    if (wdx::select_field(field) != 0) continue;
    const std::uint32_t callback = wdx::field_callback_index();
    // A member's own byte of the first row; members beyond the count have none.
    if (callback < 1 || callback > static_cast<std::uint32_t>(members)) continue;
    std::vector<std::uint8_t> table(static_cast<std::size_t>(size), 'n');
    wdx::occurrence_override_data(table.data() + callback - 1, kind, occurrence);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 18 || size > 4096) return 0;
  Input in{data, size};
  wdx::fuzz::release_runtime_memory();
  if (wdx::handle_add_memory_panel(memory_panels().data()) != 0) return 0;
  std::uint8_t load[10] = {0, 0, 'F', 'U', 'Z', 'Z', ' ', ' ', ' ', ' '};
  require(wdx::handle_load_panel(load) == 0);
  require(wdx::select_repeat_group(1) == 0);
  const wdx::RecordPlace group = wdx::record_place(wdx::runtime_context().repeat_group.record);
  wdx::put<rf::FirstVisible>(group.s1, in.word());
  wdx::put<rf::RowLength>(group.s1, in.word());
  wdx::put<rf::RowBufferSlot>(group.s1, in.word());
  wdx::put<rf::Rows>(group.s1, in.word());
  wdx::put<rf::MemberCount>(group.s1, in.word());
  wdx::put<rf::Across>(group.s1, in.word());
  wdx::put<rf::CurrentOccurrence>(group.s1, in.word());
  wdx::converse_state().save_mode = in.word();

  wdx::CurrentPanel& panel = wdx::runtime_context().panel;
  wdx::panel_fixed::ProgramLength::put(panel.block + panel.fixed, static_cast<std::int16_t>(in.word() & 0x0FFF));
  Buffers buffers;
  buffers.record.assign(wdx::get_program_length(), 'r');
  wdx::put_u64le(panel.block + panel.runtime_area + wdx::panel_runtime::pointer_slot_offset(1),
                 reinterpret_cast<std::uintptr_t>(buffers.record.data()));

  for (int operations = 0; in.more() && operations < 16; ++operations) {
    const std::uint8_t operation = in.byte();
    switch (operation % 4) {
      case 0: wdx::set_repeat_data(data_block(in, buffers).data(), (operation & 0x10) != 0); break;
      case 1: wdx::get_repeat_data(data_block(in, buffers).data()); break;
      case 2: read_occurrence_data(buffers); break;
      default: read_overrides(in); break;
    }
  }
  read_occurrence_data(buffers);
  wdx::converse_state() = wdx::ConverseState{};
  return 0;
}
