// The panel image: selection, the checks of a stored image, widening of old images and of
// the program length and count, and room inside a panel block.
#include "runtime/model/panel_image.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "runtime/memory/memory_blocks.h"
#include "runtime/model/model_state.h"
#include "runtime/model/runtime_context.h"

namespace wdx {

namespace {


// The area sizes of an image header in either form.
struct ImageLayout {
  std::uint32_t header = 0;
  std::uint32_t total = 0;
  // Bytes per offset table entry: 2 in the old form, 4 in the present one.
  std::uint32_t entry_size = 0;
  std::uint32_t record = 0, statics = 0, fields = 0, table = 0, field_order = 0, tab_order = 0,
                repeat_groups = 0, groups = 0;
  // Added up in 64 bits, so that sizes near the 32-bit limit cannot wrap round and match the
  // stated length by accident.
  std::uint64_t sum() const {
    return std::uint64_t{header} + record + statics + fields + table + field_order + tab_order + repeat_groups + groups;
  }
};

// False when k is neither 8 nor 12 or more, or the header does not fit in room.
bool read_image_layout(const std::uint8_t* image, std::uint32_t room, ImageLayout& layout) {
  // The word count must be readable before the form of the header is known.
  if (room < 4) return false;
  const std::uint16_t k = panel_image_header::WordCount::get(image);
  if (k == old_panel_image_header::kWordCount) {
    if (room < old_panel_image_header::kSize) return false;
    namespace h = old_panel_image_header;
    layout.header = h::kSize;
    layout.total = h::TotalLength::get(image);
    layout.entry_size = h::kTableEntrySize;
    layout.record = h::PanelRecordSize::get(image);
    layout.statics = h::StaticsSize::get(image);
    layout.fields = h::FieldsSize::get(image);
    layout.table = h::OffsetTableSize::get(image);
    layout.field_order = h::FieldOrderSize::get(image);
    layout.tab_order = h::TabOrderSize::get(image);
    layout.repeat_groups = h::RepeatGroupsSize::get(image);
    layout.groups = h::GroupsSize::get(image);
    return true;
  }
  if (k < panel_image_header::kWordCount) return false;
  namespace h = panel_image_header;
  // The size follows from the word count, so words beyond the known ones are skipped: 12 words
  // make 28 bytes, 14 make 32.
  layout.header = 4u + 2u * k;
  if (room < layout.header) return false;
  layout.total = h::TotalLength::get(image);
  layout.entry_size = h::kTableEntrySize;
  layout.record = h::PanelRecordSize::get(image);
  layout.statics = h::StaticsSize::get(image);
  // The 16-bit size counts when it is not 0; a 0 there sends the reader to the wider field, which
  // is how extend_panel_header leaves it.
  const std::uint16_t short_fields = h::ShortFieldsSize::get(image);
  layout.fields = short_fields != 0 ? short_fields : h::FieldsSize::get(image);
  layout.table = h::OffsetTableSize::get(image);
  layout.field_order = h::FieldOrderSize::get(image);
  layout.tab_order = h::TabOrderSize::get(image);
  layout.repeat_groups = h::RepeatGroupsSize::get(image);
  layout.groups = h::GroupsSize::get(image);
  return true;
}

// Walks an area; false at a record that does not hold together. Marks the record starts.
bool walk_area(const std::uint8_t* area, std::uint32_t size, std::vector<bool>* starts) {
  // A length of 0 has to end the walk, as the offset would stand still otherwise. When starts is
  // given it needs one flag for each byte of the area.
  for (std::uint32_t offset = 0; offset < size;) {
    const std::uint32_t length = record_length_at(area, size, offset);
    if (length == 0) return false;
    if (starts != nullptr) (*starts)[offset] = true;
    offset += length;
  }
  return true;
}

// Null when the record is in order, otherwise the reason. The sectioned check comes first because
// the view below takes its part lengths from the record itself.
const char* check_panel_record(const std::uint8_t* record, std::uint32_t size) {
  if (check_sectioned_record(record, size) != nullptr) return "the panel record does not hold together";
  if (SectionedRecord::RecordLength::get(record) != size) return "the panel record does not fill its area";
  // The cast only serves the view's pointer type; nothing is written through it here.
  PanelRecordView view = view_panel_record(const_cast<std::uint8_t*>(record));
  if (view.header_length < panel_record::kShortestHeader) return "the panel record header is too short";
  if (view.fixed_length < panel_record::kShortFixed) return "the panel record fixed part is too short";
  if (view.options_length < panel_record::kOptionsLength) return "the panel record options part is too short";
  // The texts may take less than their part, but not more.
  std::uint32_t texts = 0;
  for (std::size_t i = 0; i < panel_record::kTextCount; ++i) texts += view.text_length(i);
  if (texts > view.texts_length) return "the panel record texts reach past their part";
  return nullptr;
}

// Each area starts where the one before it ends, in the order in which the image stores them. With
// the image at 100, a header of 28 and a record of 200 bytes, the record is at 128 and the statics
// at 328. Block offsets are kept in place of pointers so that they outlast a move of the block.
void compute_area_offsets(CurrentPanel& panel, const ImageLayout& layout, std::uint32_t image) {
  panel.image_header = image;
  panel.record = image + layout.header;
  panel.statics = panel.record + layout.record;
  panel.fields = panel.statics + layout.statics;
  panel.offset_table = panel.fields + layout.fields;
  panel.field_order = panel.offset_table + layout.table;
  panel.tab_order = panel.field_order + layout.field_order;
  panel.repeat_groups = panel.tab_order + layout.tab_order;
  panel.groups = panel.repeat_groups + layout.repeat_groups;
  panel.statics_size = layout.statics;
  panel.fields_size = layout.fields;
  panel.offset_table_size = layout.table;
  panel.field_order_size = layout.field_order;
  panel.tab_order_size = layout.tab_order;
  panel.repeat_groups_size = layout.repeat_groups;
  panel.groups_size = layout.groups;
}

}  // namespace

// The parts lie behind the header without gaps: fixed, options, texts. The lengths are taken as
// stored, so the record must have been checked before. The pointers go stale when the block moves
// or a part is widened.
PanelRecordView view_panel_record(std::uint8_t* record) {
  PanelRecordView view;
  view.base = record;
  view.header_length = panel_record::HeaderLength::get(record);
  view.fixed_length = record_header_word(record, 1);
  view.options_length = record_header_word(record, 2);
  view.texts_length = record_header_word(record, 3);
  view.fixed = record + SectionedRecord::kHeaderOffset + view.header_length;
  view.options = view.fixed + view.fixed_length;
  view.texts = view.options + view.options_length;
  return view;
}

// A first word other than 0 is the whole length in 16 bits; 0 there means that the length is in
// the 32-bit field. The result is 0 when room ends before the field that is needed.
std::uint32_t stated_image_length(const std::uint8_t* image, std::uint32_t room) {
  if (room < 2) return 0;
  const std::uint16_t short_total = panel_image_header::OldTotalLength::get(image);
  if (short_total != 0) return short_total;
  return room >= panel_image_header::TotalLength::end ? panel_image_header::TotalLength::get(image) : 0;
}

// Null when the image is in order, otherwise the first problem found. The sizes are proved to add
// up to the length before any area is walked, so the walks stay inside the image.
const char* check_panel_image(const std::uint8_t* image, std::uint32_t length) {
  if (image == nullptr || length < 4) return "the image is shorter than its header";
  const std::uint16_t k = panel_image_header::WordCount::get(image);
  // Tested ahead of the layout so that a false from read_image_layout can only mean a short
  // header.
  if (k != old_panel_image_header::kWordCount && k < panel_image_header::kWordCount) {
    return "the header word count is neither 8 nor 12 or more";
  }
  ImageLayout layout;
  if (!read_image_layout(image, length, layout)) return "the image is shorter than its header";
  if (layout.total != length) return "the stated image length differs from the image";
  if (layout.sum() != length) return "the areas and the header do not sum to the image length";
  if (layout.table % layout.entry_size != 0) return "the offset table is not whole entries";
  // Widening doubles the table, and its size must still fit a 16-bit word: 32766 bytes become
  // 65532 and pass, 32768 would become 65536 and are refused.
  if (k == old_panel_image_header::kWordCount && 2u * layout.table > 0xFFFFu) {
    return "the old offset table cannot be widened";
  }
  if (layout.field_order % 2 != 0 || layout.tab_order % 2 != 0) return "a field list is not whole words";

  const std::uint8_t* at = image + layout.header;
  if (const char* problem = check_panel_record(at, layout.record)) return problem;
  at += layout.record;
  if (!walk_area(at, layout.statics, nullptr)) return "a record of the statics area does not hold together";
  at += layout.statics;
  // One flag per byte of the area, set where a record starts; the offset table is held against it
  // below.
  std::vector<bool> field_starts(layout.fields, false);
  if (!walk_area(at, layout.fields, &field_starts)) return "a record of the fields area does not hold together";
  at += layout.fields;
  for (std::uint32_t entry = 0; entry < layout.table; entry += layout.entry_size) {
    const std::uint32_t value = layout.entry_size == 2 ? get_u16le(at + entry) : get_u32le(at + entry);
    // An entry is the record's offset plus 1, which leaves 0 free for no field: 1 is the record at
    // offset 0. The range test must stand before the lookup in field_starts.
    if (value == 0) continue;
    if (value - 1 >= layout.fields || !field_starts[value - 1]) return "an offset table entry points at no field record";
  }
  at += layout.table + layout.field_order + layout.tab_order;
  if (!walk_area(at, layout.repeat_groups, nullptr)) return "a record of the repeat-groups area does not hold together";
  at += layout.repeat_groups;
  if (!walk_area(at, layout.groups, nullptr)) return "a record of the groups area does not hold together";
  return nullptr;
}

// Makes a block current, or none for null. A block whose image is empty or has an unreadable
// header still becomes current, but with has_image false, which the functions below test before
// they use an offset.
int select_panel(std::uint8_t* block) {
  RuntimeContext& context = runtime_context();
  // The caches learn of the change first; those built for this same block are kept.
  panel_selected(block);
  context.panel = CurrentPanel{};
  context.static_item = CurrentRecord{};
  context.panel.block = block;
  if (block == nullptr) return 0;
  const std::uint32_t image_length = panel_block::ImageLength::get(block);
  if (image_length == 0) return 0;
  ImageLayout layout;
  if (!read_image_layout(block + panel_block::kImageOffset, image_length, layout)) return 0;
  // The order matters: select_panel_record returns at once without has_image, and it reads the
  // record offset that compute_area_offsets sets.
  context.panel.has_image = true;
  compute_area_offsets(context.panel, layout, panel_block::kImageOffset);
  select_panel_record();
  set_panel_runtime_offsets(block);
  return 0;
}

// Derives the offsets of the record's parts again from the lengths in its header; needed whenever
// one of these lengths changed.
int select_panel_record() {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  panel.record_header = panel.record + static_cast<std::uint32_t>(SectionedRecord::kHeaderOffset);
  panel.fixed = static_cast<std::uint32_t>(view.fixed - panel.block);
  panel.options = static_cast<std::uint32_t>(view.options - panel.block);
  panel.texts = static_cast<std::uint32_t>(view.texts - panel.block);
  return 0;
}

int set_panel_runtime_offsets(std::uint8_t* block) {
  CurrentPanel& panel = runtime_context().panel;
  if (block == nullptr || block != panel.block) return 0;
  // The runtime area lies directly behind the image. Its offset is set even when the block has
  // none, so a runtime_end of 0 is the sign that there is nothing to read.
  panel.runtime_area = panel_block::kImageOffset + panel_block::ImageLength::get(block);
  panel.runtime_end = 0;
  if (panel_block::RuntimeSize::get(block) != 0) {
    const std::uint16_t count = panel_runtime::FieldCount::get(block + panel.runtime_area);
    // The bytes counted by the field count are padded to an even number: a count of 5 takes 6
    // bytes behind the fixed part.
    panel.runtime_end = panel.runtime_area + panel_runtime::kFixedSize + round_up_even(count);
  }
  return 0;
}

// Copies an old image into a new block with the longer header and 4-byte table entries. The caller
// must go on with the returned block, as the old one is freed; a block that needs no widening
// comes back itself. Null for lack of memory leaves the old block as it was.
std::uint8_t* extend_panel_header(std::uint8_t* block) {
  if (block == nullptr) return nullptr;
  const std::uint8_t* image = block + panel_block::kImageOffset;
  const std::uint32_t image_length = panel_block::ImageLength::get(block);
  if (image_length < 4 || panel_image_header::WordCount::get(image) >= panel_image_header::kWordCount) return block;
  namespace old = old_panel_image_header;
  namespace cur = panel_image_header;
  const std::uint32_t table = old::OffsetTableSize::get(image);
  // The table grows by its own size, since each entry goes from 2 to 4 bytes: ten entries need 20
  // bytes more, besides the longer header.
  const std::uint32_t growth = table + (cur::kSize - old::kSize);
  const std::uint32_t block_length = panel_block::BlockLength::get(block);
  std::uint8_t* fresh = alloc_block(block_length + growth);
  if (fresh == nullptr) return nullptr;

  // The copy starts behind the memory block's own prefix, which must stay that of the new block.
  std::memcpy(fresh + MemoryBlock::kDataOffset, block + MemoryBlock::kDataOffset,
              panel_block::kImageOffset - MemoryBlock::kDataOffset);
  std::uint8_t* target = fresh + panel_block::kImageOffset;
  // The sizes not written again below keep their places in both header forms, so this copy carries
  // them over.
  std::memcpy(target, image, old::kSize);
  const std::uint32_t before_table = old::PanelRecordSize::get(image) + old::StaticsSize::get(image) +
                                     old::FieldsSize::get(image);
  std::memcpy(target + cur::kSize, image + old::kSize, before_table);
  const std::uint8_t* old_table = image + old::kSize + before_table;
  std::uint8_t* new_table = target + cur::kSize + before_table;
  // Entry values stay the same, because they count from the start of the fields area and not from
  // the image.
  for (std::uint32_t entry = 0; entry < table / 2; ++entry) {
    put_u32le(new_table + 4 * entry, get_u16le(old_table + 2 * entry));
  }
  // The lists and areas behind the table, and whatever the block holds behind the image.
  const std::uint32_t behind_table = block_length - (panel_block::kImageOffset + old::kSize + before_table + table);
  // Here table is the old size in bytes, so the new table ends at twice that.
  std::memcpy(new_table + 2 * table, old_table + table, behind_table);

  // Taken from the old image, which the writes to the new header leave alone.
  const std::uint16_t old_total = old::TotalLength::get(image);
  const std::uint16_t old_fields = old::FieldsSize::get(image);
  cur::WordCount::put(target, cur::kWordCount);
  // The cast loses nothing for an image that passed check_panel_image, which refuses larger
  // tables.
  cur::OffsetTableSize::put(target, static_cast<std::uint16_t>(2 * table));
  cur::TotalLength::put(target, old_total + growth);
  // A 0 in the two short fields is what makes readers turn to the 32-bit ones.
  cur::OldTotalLength::put(target, 0);
  cur::FieldsSize::put(target, old_fields);
  cur::ShortFieldsSize::put(target, 0);
  panel_block::ImageLength::put(fresh, image_length + growth);

  RuntimeContext& context = runtime_context();
  // Must be known before the block is freed. Selecting the new block works out all offsets again
  // and drops the caches built for the old one.
  const bool was_current = context.panel.block == block;
  free_block(block);
  if (was_current) select_panel(fresh);
  return fresh;
}

// A word of 0 or more is the length itself. A negative word points to the 32-bit field, which
// exists only in a fixed part long enough for it; without it the answer is 0. A length of 40000 is
// thus stored as -1 and 40000.
std::uint32_t get_program_length() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  const std::int16_t word = panel_fixed::ProgramLength::get(fixed);
  if (word >= 0) return static_cast<std::uint32_t>(word);
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  return view.fixed_length >= panel_record::kFixedWithLength ? panel_fixed::ProgramLength32::get(fixed) : 0;
}

// Stored in the same two ways as the length, but its 32-bit field needs a fixed part of its own
// minimum length.
std::uint32_t get_program_count() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  const std::uint8_t* fixed = panel.block + panel.fixed;
  const std::int16_t word = panel_fixed::ProgramCount::get(fixed);
  if (word >= 0) return static_cast<std::uint32_t>(word);
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  return view.fixed_length >= panel_record::kFixedWithCount ? panel_fixed::ProgramCount32::get(fixed) : 0;
}

namespace {

// The first value that a signed word cannot hold: 32767 still goes into the word, 32768 into the
// 32-bit field.
constexpr std::uint32_t kWordLimit = 32768;

// Widens the record header to 30 bytes (marking the extension) and the fixed part to fixed.
bool widen_for_extension(std::uint16_t fixed) {
  // This reference outlives the widening, as the context is updated in place; pointers into the
  // block do not and are fetched again after each step.
  CurrentPanel& panel = runtime_context().panel;
  PanelRecordView view = view_panel_record(panel.block + panel.record);
  const std::uint16_t old_header = view.header_length;
  if (old_header < panel_record::kLongHeader && !widen_panel_record_part(0, panel_record::kLongHeader - old_header)) {
    return false;
  }
  std::uint8_t* record = panel.block + panel.record;
  // A word the old header reached only half of was no text length; it must not become one.
  if ((old_header & 1u) != 0 && old_header < panel_record::kLongHeader) {
    record[SectionedRecord::kHeaderOffset + old_header - 1u] = 0;
  }
  panel_record::ExtensionMark::put(record, -1);
  panel_record::ExtensionOffset::put(record, panel_record::kExtensionAt);
  view = view_panel_record(record);
  // A fixed part that is already long enough is left alone, so setting a large value again does
  // not grow the record.
  return view.fixed_length >= fixed || widen_panel_record_part(1, fixed - view.fixed_length);
}

}  // namespace

// A small value goes into the word only. An existing 32-bit field may keep an older value, which
// get_program_length does not read while the word is not negative.
int set_program_length(std::uint32_t value) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  if (value < kWordLimit) {
    panel_fixed::ProgramLength::put(panel.block + panel.fixed, static_cast<std::int16_t>(value));
    return 0;
  }
  // Room is made before anything is stored, so a return of 3 leaves the old length readable. The
  // fixed part is addressed anew afterwards because the block may have moved.
  if (!widen_for_extension(panel_record::kFixedWithLength)) return 3;
  panel_fixed::ProgramLength::put(panel.block + panel.fixed, -1);
  panel_fixed::ProgramLength32::put(panel.block + panel.fixed, value);
  return 0;
}

int set_program_count(std::uint32_t value) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  if (value < kWordLimit) {
    panel_fixed::ProgramCount::put(panel.block + panel.fixed, static_cast<std::int16_t>(value));
    return 0;
  }
  // As with the length, a failure here comes before the stored count is touched.
  if (!widen_for_extension(panel_record::kFixedWithCount)) return 3;
  panel_fixed::ProgramCount::put(panel.block + panel.fixed, -1);
  panel_fixed::ProgramCount32::put(panel.block + panel.fixed, value);
  return 0;
}

std::uint16_t current_tab_order_count() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return 0;
  // The list holds one 16-bit word per entry: 14 bytes are 7 entries.
  return static_cast<std::uint16_t>(panel.tab_order_size / 2);
}

// Updates the caller's pointer, and for the current panel also the context and the cache keys, so
// that the caches survive the move. On failure nothing changes. Any other pointer into the block
// is stale after a success.
bool grow_panel_block(std::uint8_t*& block, std::uint32_t n) {
  if (n == 0) return true;
  std::uint8_t* grown = grow_block_by(block, n);
  if (grown == nullptr) return false;
  RuntimeContext& context = runtime_context();
  if (context.panel.block == block) {
    context.panel.block = grown;
    panel_block_moved(block, grown);
  }
  block = grown;
  return true;
}

// Puts n zero bytes at a block offset and moves what lies behind them. Lengths in the image and
// the offsets in the context are not adjusted; the caller does that. A position equal to the block
// length appends.
bool open_panel_gap(std::uint32_t position, std::uint32_t n) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return false;
  std::uint8_t* block = panel.block;
  // Read before the block grows, as it tells how much to move: with a length of 100, a gap of 8 at
  // 60 moves 40 bytes to 68.
  const std::uint32_t old_length = panel_block::BlockLength::get(block);
  if (position > old_length) return false;
  if (!grow_panel_block(block, n)) return false;
  std::memmove(block + position + n, block + position, old_length - position);
  std::memset(block + position, 0, n);
  return true;
}

// The length in the image and the one in the block must stay equal, or check_panel_image would
// refuse the image. Only the 32-bit total is raised, so the image must already have the longer
// header.
void add_to_image_length(std::uint32_t n) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr) return;
  std::uint8_t* image = panel.block + panel_block::kImageOffset;
  panel_image_header::TotalLength::put(image, panel_image_header::TotalLength::get(image) + n);
  panel_block::ImageLength::put(panel.block, panel_block::ImageLength::get(panel.block) + n);
}

// Adds n zero bytes at the end of a part: 0 header, 1 fixed, 2 options, 3 texts. The lengths of
// the part, the record, the record area and the image must all grow together. False leaves the
// panel unchanged.
bool widen_panel_record_part(std::size_t part, std::uint32_t n) {
  CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image || part > 3) return false;
  if (n == 0) return true;
  const std::uint8_t* record = panel.block + panel.record;
  const std::uint32_t record_length = panel_record::RecordLength::get(record);
  // The record length is a 16-bit word: 65530 bytes can grow by 5, but not by 6.
  if (record_length + n > 0xFFFFu) return false;
  const PanelRecordView view = view_panel_record(panel.block + panel.record);
  std::uint32_t end = 0;  // of the part, as a block offset
  switch (part) {
    case 0: end = panel.fixed; break;
    case 1: end = panel.options; break;
    case 2: end = panel.texts; break;
    default: end = panel.texts + view.texts_length; break;
  }
  if (!open_panel_gap(end, n)) return false;
  // Fetched again, because opening the gap may have moved the block.
  std::uint8_t* widened = panel.block + panel.record;
  // Header word number part holds the length of that part, the header's own being word 0.
  std::uint8_t* word = widened + SectionedRecord::kHeaderOffset + 2 * part;
  put_u16le(word, static_cast<std::uint16_t>(get_u16le(word) + n));
  panel_record::RecordLength::put(widened, static_cast<std::uint16_t>(record_length + n));
  std::uint8_t* image = panel.block + panel_block::kImageOffset;
  panel_image_header::PanelRecordSize::put(image, static_cast<std::uint16_t>(panel_image_header::PanelRecordSize::get(image) + n));
  add_to_image_length(n);
  // Selecting the same block again shifts the offsets of everything behind the part and keeps the
  // caches, but leaves no static item current.
  select_panel(panel.block);
  return true;
}

// The pointer holds until the block next grows; keep the offset across such calls. Null when no
// panel is current.
std::uint8_t* panel_bytes(std::uint32_t offset) {
  std::uint8_t* block = runtime_context().panel.block;
  return block != nullptr ? block + offset : nullptr;
}

}  // namespace wdx
