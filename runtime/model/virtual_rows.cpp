#include "runtime/model/virtual_rows.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "runtime/model/field_definitions.h"
#include "runtime/model/field_records.h"
#include "runtime/model/file_request.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/model_state.h"
#include "runtime/model/repeat_data.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/repeat_row_buffer.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/runtime_shutdown.h"
#include "runtime/panelfile/os_files.h"

namespace wdx {

namespace {

namespace rf = repeat_fixed;
namespace fi = row_buffer::file_item;

constexpr std::uint32_t kReadSize = 1024;
constexpr std::int32_t kUnknownRows = 999;  // rows of a file whose end was not seen yet
constexpr std::int32_t kRowsAhead = 100;
constexpr std::uint32_t kLargestItem = 0x7FFF;

VirtualRowsState& state() { return model_state().virtual_rows; }

// What a buffer item keeps of the file it reads: the slot and the opening.
std::uint32_t file_stamp() {
  return static_cast<std::uint32_t>(state().file_slot & 0xFF) | (state().opening << 8);
}
bool file_still_open(std::uint32_t stamp) { return state().file_slot >= 0 && stamp == file_stamp(); }

bool is_line_end(std::uint8_t byte) { return byte == '\n' || byte == '\f'; }

// Lines read forward from an offset of the file in reads of 1024 bytes.
class LineReader {
 public:
  LineReader(int slot, std::uint32_t offset) : slot_(slot), start_(offset) {
    ended_ = seek_file_handle(slot, offset, 0) != offset;
  }
  // The next line: its start, and its first row_length bytes without carriage returns, padded
  // with blanks, into row (null: skipped). false when the file has no more lines.
  bool next(std::uint8_t* row, std::uint32_t row_length, std::uint32_t& line_start) {
    if (row != nullptr) std::memset(row, ' ', row_length);
    line_start = position();
    std::uint32_t taken = 0;
    bool any = false;
    for (;;) {
      if (used_ == have_) {
        if (ended_ || !fill()) return any;
      }
      const std::uint8_t byte = buffer_[used_++];
      any = true;
      if (is_line_end(byte)) return true;
      if (byte == '\r') continue;
      if (row != nullptr && taken < row_length) row[taken] = byte;
      ++taken;
    }
  }
  std::uint32_t position() const { return start_ + used_; }

 private:
  bool fill() {
    start_ += have_;
    used_ = 0;
    have_ = read_file_handle(slot_, buffer_, kReadSize);
    if (have_ < kReadSize) ended_ = true;
    return have_ != 0;
  }
  int slot_;
  std::uint32_t start_;  // file offset of buffer_[0]
  std::uint32_t have_ = 0, used_ = 0;
  bool ended_ = false;
  std::uint8_t buffer_[kReadSize];
};

// The bytes before an offset of the file, read backward in reads of 1024 bytes.
class BackwardScanner {
 public:
  explicit BackwardScanner(int slot) : slot_(slot) {}
  // The start of the line that ends at end (its line end just before end, or the file's end
  // at end); false at the start of the file.
  bool previous_line_start(std::uint32_t end, std::uint32_t& line_start) {
    if (end == 0) return false;
    std::uint32_t p = end;
    std::uint8_t byte = 0;
    if (!byte_at(p - 1, byte)) return false;
    if (is_line_end(byte)) --p;
    while (p > 0) {
      if (!byte_at(p - 1, byte)) return false;
      if (is_line_end(byte)) break;
      --p;
    }
    line_start = p;
    return true;
  }

 private:
  bool byte_at(std::uint32_t offset, std::uint8_t& byte) {
    if (have_ == 0 || offset < start_ || offset >= start_ + have_) {
      const std::uint32_t to = offset + 1;
      start_ = to > kReadSize ? to - kReadSize : 0;
      if (seek_file_handle(slot_, start_, 0) != start_) return false;
      have_ = read_file_handle(slot_, buffer_, static_cast<std::uint16_t>(to - start_));
      if (offset >= start_ + have_) return false;
    }
    byte = buffer_[offset - start_];
    return true;
  }
  int slot_;
  std::uint32_t start_ = 0, have_ = 0;
  std::uint8_t buffer_[kReadSize];
};

// The rows and offsets of a buffer item of v visible rows.
class BufferedRows {
 public:
  BufferedRows(std::uint8_t* item, std::uint32_t visible, std::uint32_t row_length)
      : item_(item), visible_(visible), row_length_(row_length) {}
  std::uint32_t offset(std::uint32_t i) const { return get_u32le(item_ + fi::kOffsets + 4 * i); }
  void set_offset(std::uint32_t i, std::uint32_t value) const { put_u32le(item_ + fi::kOffsets + 4 * i, value); }
  std::uint8_t* row(std::uint32_t i) const { return item_ + fi::rows_at(visible_) + std::size_t{i} * row_length_; }
  void blank(std::uint32_t from, std::uint32_t to) const {
    if (to > from) std::memset(row(from), ' ', std::size_t{to - from} * row_length_);
  }
  // Rows [from, from + n) and their offsets (with the one behind them) to index to.
  void move(std::uint32_t from, std::uint32_t to, std::uint32_t n) const {
    std::memmove(row(to), row(from), std::size_t{n} * row_length_);
    std::memmove(item_ + fi::kOffsets + 4 * to, item_ + fi::kOffsets + 4 * from, 4 * (std::size_t{n} + 1));
  }
  // The rows that hold a line: the unfilled ones start at the end offset.
  std::uint32_t filled() const {
    std::uint32_t n = 0;
    while (n < visible_ && offset(n) != offset(visible_)) ++n;
    return n;
  }
  std::uint32_t visible() const { return visible_; }
  std::uint32_t row_length() const { return row_length_; }

 private:
  std::uint8_t* item_;
  std::uint32_t visible_, row_length_;
};

// The lines before the one starting at top_end (whose line is number line_before + 1) fill the
// rows from the bottom up, the line of row i being line first + i.
void fill_backward(int file, const BufferedRows& rows, std::uint32_t top_end, std::int64_t line_before,
                   std::int64_t first) {
  BackwardScanner scanner(file);
  std::uint32_t end = top_end;
  for (std::int64_t line = line_before; line >= first; --line) {
    std::uint32_t start = 0;
    if (!scanner.previous_line_start(end, start)) break;
    const std::int64_t index = line - first;
    if (index <= rows.visible()) rows.set_offset(static_cast<std::uint32_t>(index), start);
    if (index < rows.visible()) {
      LineReader reader(file, start);
      std::uint32_t ignored = 0;
      reader.next(rows.row(static_cast<std::uint32_t>(index)), rows.row_length(), ignored);
    }
    end = start;
  }
}

std::uint32_t group_in_area() { return runtime_context().repeat_group.record - runtime_context().panel.repeat_groups; }
RecordPlace group_at(std::uint32_t in_area) { return record_place(runtime_context().panel.repeat_groups + in_area); }

// The data-file slot of group id: 1 or 2, or 0 when neither is free or already its own.
int free_or_own_slot(std::int16_t id) {
  for (int n = 1; n <= row_buffer::kSlots; ++n) {
    const RowBufferSlot slot(n);
    const bool own = slot.row_pointer() == row_buffer::kNoPointer && slot.first_callback() == static_cast<std::uint32_t>(id);
    if (slot.loaded_count() == 0 || own) return n;
  }
  return 0;
}

std::uint32_t first_member_offset() {
  const CurrentField before = runtime_context().field;
  std::uint32_t offset = 0;
  if (repeat_group_member_count() != 0 && select_field(repeat_group_member(0)) == 0) offset = field_data_offset();
  runtime_context().field = before;
  return offset;
}

}  // namespace

bool virtual_rows_fit(std::int32_t visible_rows, std::int32_t row_length) {
  return visible_rows >= 1 && row_length >= 1 &&
         fi::size_for(static_cast<std::uint32_t>(visible_rows), static_cast<std::uint32_t>(row_length)) <= kLargestItem;
}

int open_row_file(const std::string& name) {
  int slot = open_file_searched(name.c_str(), kOpenShared);
  if (slot < 0 && call_file_request_callback(name.c_str(), 0) == 0) slot = open_file_searched(name.c_str(), kOpenShared);
  return slot;
}

int open_virtual_rows_file() {
  const RecordPlace group = record_place(runtime_context().repeat_group.record);
  if (group.at == 0 || !current_repeat_group_reads_file()) return kNoFileSlot;
  const std::uint32_t list = header_word(group, repeat_group_record::kMemberListWord);
  const std::uint32_t length = std::min<std::uint32_t>(static_cast<std::uint16_t>(section_word(group.s3, list + 2)),
                                                       group.s3.length > list + 4 ? group.s3.length - list - 4 : 0);
  std::string name(reinterpret_cast<const char*>(section_bytes(group.s3)) + list + 4, length);
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.pop_back();
  close_virtual_row_file();
  if (name.empty()) return kNoFileSlot;
  const int slot = open_row_file(name);
  if (slot < 0) return kNoFileSlot;
  state().file_slot = slot;
  ++state().opening;
  return slot;
}

std::uint8_t* virtual_rows_data(std::int16_t key) {
  std::uint8_t* item = find_runtime_item(key);
  if (item == nullptr) return nullptr;
  for (int n = 1; n <= row_buffer::kSlots; ++n) {
    if (row_buffer::item_key(n) != key) continue;
    const std::uint32_t rows_at = static_cast<std::uint32_t>(fi::rows_at(RowBufferSlot(n).loaded_count()));
    return rows_at <= fi::Length::get(item) ? item + rows_at : nullptr;
  }
  return nullptr;
}

void close_virtual_row_file() {
  if (state().file_slot >= 0) close_file_handle(state().file_slot);
  state().file_slot = -1;
}

int load_virtual_rows() {
  RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || context.panel.runtime_end == 0 || context.repeat_group.record == 0 ||
      !current_repeat_group_reads_file()) {
    return 0;
  }
  const std::uint32_t in_area = group_in_area();
  RecordPlace group = group_at(in_area);
  const std::int16_t id = get<rf::Id>(group.s1);
  const std::int32_t visible = get<rf::VisibleRows>(group.s1);
  const std::int32_t row_length = get<rf::RowLength>(group.s1);
  // A group whose buffer would not fit a run-time item holds no rows.
  if (!virtual_rows_fit(visible, row_length)) return 0;
  const auto v = static_cast<std::uint32_t>(visible);
  const auto rl = static_cast<std::uint32_t>(row_length);
  const std::uint64_t item_size = fi::size_for(v, rl);

  std::int32_t slot = get<rf::RowBufferSlot>(group.s1);
  std::int32_t rows = get<rf::Rows>(group.s1);
  std::uint8_t* item = (slot == 1 || slot == 2) ? find_runtime_item(row_buffer::item_key(slot)) : nullptr;
  const bool owned = item != nullptr && fi::Length::get(item) >= item_size && RowBufferSlot(slot).loaded_count() != 0 &&
                     RowBufferSlot(slot).row_pointer() == row_buffer::kNoPointer &&
                     RowBufferSlot(slot).first_callback() == static_cast<std::uint32_t>(id);
  int file = state().file_slot;
  if (owned) {
    const RowBufferSlot buffer(slot);
    const std::int32_t top = std::max<std::int16_t>(get<rf::FirstVisible>(group.s1), 0);
    // The buffer is laid out for the visible rows it was filled with: after a resize its rows
    // and offsets stand elsewhere, so it is filled again.
    const bool resized = buffer.loaded_count() != v;
    if (buffer.first_loaded() == top && !resized) return 0;
    if (rows - top < kRowsAhead && fi::EndOfFile::get(item) == 0) rows = std::min(rows + kRowsAhead, row_buffer::kMostRows);
    const bool reopen = !file_still_open(fi::DataFile::get(item));
    if (reopen) {
      // Another group opened its own file: this one starts again from the file's start.
      file = open_virtual_rows_file();
      if (file < 0) return 0;
      item = find_runtime_item(row_buffer::item_key(slot));
      fi::DataFile::put(item, file_stamp());
    }
    if (reopen || resized) {
      std::memset(item + fi::kOffsets, 0, 4 * (std::size_t{v} + 1));
      buffer.set_first_loaded(0);
      buffer.set_loaded_count(static_cast<std::uint16_t>(v));
    }
  } else {
    file = open_virtual_rows_file();
    if (file < 0) return 0;
    rows = kUnknownRows;
    slot = free_or_own_slot(id);
    if (slot == 0) return 0;
    const std::uint32_t start = first_member_offset();
    item = create_runtime_item(row_buffer::item_key(slot), static_cast<std::uint32_t>(item_size));
    if (item == nullptr) return 0;
    const RowBufferSlot buffer(slot);
    buffer.set_row_pointer(row_buffer::kNoPointer);
    buffer.set_colour_pointer(row_buffer::kNoPointer);
    buffer.set_protection_pointer(row_buffer::kNoPointer);
    buffer.set_loaded_count(static_cast<std::uint16_t>(v));
    buffer.set_first_loaded(0);
    buffer.set_start_offset(start);
    buffer.set_first_callback(static_cast<std::uint32_t>(id));
    fi::DataFile::put(item, file_stamp());
    group = group_at(in_area);
    put<rf::RowBufferSlot>(group.s1, static_cast<std::int16_t>(slot));
  }

  group = group_at(in_area);
  const RowBufferSlot buffer(slot);
  const BufferedRows buffered(item, v, rl);
  std::int64_t top = std::max<std::int16_t>(get<rf::FirstVisible>(group.s1), 0);
  const bool nothing_buffered = buffered.offset(v) == 0;
  std::int64_t first = nothing_buffered || buffer.first_loaded() == row_buffer::kNothingLoaded ? 0 : buffer.first_loaded();
  const bool end_seen = fi::EndOfFile::get(item) != 0;
  std::int64_t d = top - first;
  // A scroll of more than a page reads one page on; a buffer read again from the file's start
  // goes straight to the row asked for.
  if (d > visible && !end_seen && !nothing_buffered) {
    d = visible;
    top = first + visible;
  }
  if (nothing_buffered) d += visible;

  if (d >= 0) {
    const std::uint32_t kept = d < visible ? v - static_cast<std::uint32_t>(d) : 0;
    const std::uint32_t read_from = buffered.offset(v);
    // The line at read_from is the one behind the rows filled (the rows past the file's end
    // have the end as their offset).
    const std::int64_t read_line = nothing_buffered ? 0 : first + buffered.filled();
    if (kept != 0) buffered.move(static_cast<std::uint32_t>(d), 0, kept);
    buffered.blank(kept, v);
    LineReader reader(file, read_from);
    std::uint32_t start = 0;
    std::int64_t skipped = 0;
    const std::int64_t skip = d > visible ? d - visible : 0;
    while (skipped < skip && reader.next(nullptr, 0, start)) ++skipped;
    std::uint32_t index = kept;
    if (skipped == skip) {
      while (index < v && reader.next(buffered.row(index), rl, start)) buffered.set_offset(index++, start);
    }
    const std::uint32_t end = reader.position();
    for (std::uint32_t i = index; i <= v; ++i) buffered.set_offset(i, end);
    if (index < v) {
      fi::EndOfFile::put(item, 1);
      const std::int64_t lines = read_line + skipped + (index - kept);
      rows = static_cast<std::int32_t>(std::clamp<std::int64_t>(lines, 1, row_buffer::kMostRows));
      if (top >= 1) {
        // The last page is shown full: its rows are read again backward from the file's end.
        top = std::max<std::int64_t>(lines - visible, 0);
        buffered.blank(0, v);
        for (std::uint32_t i = 0; i <= v; ++i) buffered.set_offset(i, end);
        fill_backward(file, buffered, end, lines - 1, top);
      }
    }
  } else {
    const auto back = static_cast<std::uint32_t>(std::min<std::int64_t>(-d, visible));
    const std::uint32_t top_end = buffered.offset(0);
    if (back < v) {
      buffered.move(0, back, v - back);
      buffered.blank(0, back);
    } else {
      buffered.blank(0, v);
      for (std::uint32_t i = 0; i <= v; ++i) buffered.set_offset(i, top_end);
    }
    fill_backward(file, buffered, top_end, first - 1, top);
  }

  group = group_at(in_area);
  top = std::min<std::int64_t>(top, row_buffer::kMostRows);
  put<rf::FirstVisible>(group.s1, static_cast<std::int16_t>(top));
  put<rf::Rows>(group.s1, static_cast<std::int16_t>(std::clamp(rows, 1, row_buffer::kMostRows)));
  RowBufferSlot(slot).set_first_loaded(static_cast<std::uint16_t>(top));
  return 0;
}

}  // namespace wdx
