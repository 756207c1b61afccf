// The panel store: loaded panels as PanelBlocks of the block table.
#include "runtime/model/panel_store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "runtime/memory/memory_blocks.h"
#include "runtime/model/child_panels.h"
#include "runtime/model/field_conversation.h"
#include "runtime/model/field_record.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/grid_layout.h"
#include "runtime/model/model_state.h"
#include "runtime/model/group_record.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/run_time_menus.h"
#include "runtime/model/runtime_context.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/panelfile/scratch_file.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace pb = panel_block;
namespace pr = panel_record;

namespace fb = field_base;
namespace fa = field_attributes;

// Group 999 is never found by position.
constexpr std::int16_t kSkippedGroupId = 999;

// The position block of move_panel_origin: mode, row, column.
namespace origin_block {
using Mode = LeField<std::int16_t, 0>;
using Row = LeField<std::int16_t, 2>;
using Column = LeField<std::int16_t, 4>;
// Any mode other than these two leaves the origin as it is; the call still returns kPanelDone.
inline constexpr std::int16_t kSet = 1;
inline constexpr std::int16_t kAdd = 2;
}  // namespace origin_block

// The memory-panel list of add-memory-panel: entries of a return-code slot, a name and an
// image, each entry right behind the one before.
namespace memory_list {
using Name = ByteField<2, 8>;
// With the name at offset 2 and 8 bytes long, an entry's image starts at its offset 10.
inline constexpr std::size_t kImageOffset = Name::end;
// Stands in the first name byte of the entry behind the last image and so ends the list.
inline constexpr std::uint8_t kEnd = 0xFF;
}  // namespace memory_list

// add_memory_panel compares kPanelNameSize bytes with these two names, so a shorter array would be
// read past its end.
static_assert(sizeof kFontsRecordName == kPanelNameSize && sizeof kColoursRecordName == kPanelNameSize);


// Block length is the sole test for a panel here. It has to come before reads of owner, name or
// state, because a shorter block of the table may not reach that far.
bool is_panel_block(const std::uint8_t* block) { return pb::BlockLength::get(block) >= memory_panel_block::kImageOffset; }

// Names are equal only when the full kPanelNameSize bytes agree, so padding and letter case count.
bool name_is(const std::uint8_t* block, const std::uint8_t* name) {
  return std::memcmp(pb::Name::at(block), name, kPanelNameSize) == 0;
}

// Looks a name up in one pass over the block table. A window_id of 0 accepts every owner; another
// value accepts blocks of that owner alone. Returns null when nothing matches.
std::uint8_t* find_panel_for(const std::uint8_t* name, std::int16_t window_id) {
  std::uint8_t* in_memory = nullptr;
  // While this flag is set the window id is ignored and only in-memory panels can be found;
  // add_memory_panel sets it for a single lookup.
  const bool only_in_memory = panel_store_state().in_memory_lookup;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (!is_panel_block(block) || !name_is(block, name)) continue;
    const std::int16_t owner = pb::Owner::get(block);
    if (only_in_memory) {
      if (owner == pb::kInMemoryOwner) return block;
      continue;
    }
    if (window_id != 0 && owner != window_id) continue;
    if (owner != pb::kInMemoryOwner) return block;
    // An in-memory panel is just remembered, because a loaded panel of the same name further along
    // the table takes precedence.
    in_memory = block;
  }
  return in_memory;
}

// The run-time area a sound image will get: its fixed part and a state byte per field number.
std::uint32_t runtime_size_for(const std::uint8_t* image) {
  // Header forms are told apart by their word count, and the two forms may differ in the size of
  // an offset table entry, so the field count has to be worked out with the matching one.
  const bool old_form = panel_image_header::WordCount::get(image) < panel_image_header::kWordCount;
  const std::uint32_t entry = old_form ? old_panel_image_header::kTableEntrySize : panel_image_header::kTableEntrySize;
  // One table entry per field number: a 20-byte table of 4-byte entries gives 5 numbers, and their
  // state bytes are rounded up to 6.
  return panel_runtime::kFixedSize + round_up_even(panel_image_header::OffsetTableSize::get(image) / entry);
}

// A new PanelBlock holding a copy of a sound image, with room for its run-time area (so that
// making the area needs no second block); null when the block table is full.
std::uint8_t* new_panel_block(const std::uint8_t* image, std::uint32_t length) {
  // The image must already have been checked, as its header is read for the size of the extra
  // room. Owner and name are left for the caller to set.
  std::uint8_t* block = alloc_block(pb::kImageOffset + length + runtime_size_for(image));
  if (block == nullptr) return nullptr;
  std::memcpy(block + pb::kImageOffset, image, length);
  pb::ImageLength::put(block, length);
  // The block may stand where a released panel stood: nothing learnt of that one applies.
  drop_panel_caches();
  return block;
}

// Makes the block current and gives it its run-time area when it has none yet.
int finish_loaded_block(std::uint8_t* block, int result) {
  select_panel(block);
  // A size that is already set means the area exists. It is then left alone, so asking again for a
  // loaded panel keeps its field state bytes.
  if (pb::RuntimeSize::get(block) == 0 && runtime_context().panel.has_image) {
    const std::uint32_t count = runtime_context().panel.offset_table_size / panel_image_header::kTableEntrySize;
    const std::uint32_t size = panel_runtime::kFixedSize + round_up_even(count);
    const std::uint32_t at = runtime_context().panel.runtime_area;
    const std::uint32_t block_length = pb::BlockLength::get(block);
    // Growth covers just the missing part: an area of 40 bytes at offset 5000 in a block of 5020
    // bytes asks for 20 more. Blocks from new_panel_block were given this room in advance; those
    // from new_panel_for were not.
    if (block_length < at + size && !grow_panel_block(block, at + size - block_length)) return kPanelNoMemory;
    std::uint8_t* area = block + at;
    // Zeroed state bytes mean that no field counts as shown yet, which
    // destroy_panel_field_controls relies on.
    std::memset(area, 0, size);
    panel_runtime::Size::put(area, static_cast<std::uint16_t>(size));
    panel_runtime::FieldCount::put(area, static_cast<std::uint16_t>(count));
    pb::RuntimeSize::put(block, static_cast<std::uint16_t>(size));
    // The context was filled while the block still had no run-time area, so the panel is selected
    // again to take the new area in.
    select_panel(block);
  }
  set_panel_runtime_offsets(block);
  clear_current_field();
  return result;
}

// Works on the current panel, so select_panel has to come first; without an image it does nothing.
void mark_draw_whole() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.has_image) panel_options::DisplayState::put(panel.block + panel.options, panel_options::kDrawWhole);
}

// The image of a sound record of the libraries in a new block, current form; 1 or 3 otherwise.
int load_from_library(const std::uint8_t* name, std::uint8_t*& loaded) {
  const std::uint32_t length = find_panel_record(name);
  if (length == 0) return kPanelNotFound;
  // The record is read and checked in the store's staging buffer first, so that the panel's
  // block is made once, with its run-time area, and only for a sound image.
  std::vector<std::uint8_t>& staging = panel_store_state().staging;
  // The buffer only grows here and is kept for later loads, so its size says nothing about the
  // present record.
  if (staging.size() < length) staging.resize(length);
  // A short read and a failed check are both reported as not found; check_panel_image returns null
  // for a sound image.
  if (read_panel_record(name, staging.data(), length) != length || check_panel_image(staging.data(), length) != nullptr) {
    return kPanelNotFound;
  }
  std::uint8_t* block = new_panel_block(staging.data(), length);
  if (block == nullptr) return kPanelNoMemory;
  // The record may have an older header form. The returned block is the one to use from here on,
  // and on null the block from before is still ours and must be freed.
  std::uint8_t* extended = extend_panel_header(block);
  if (extended == nullptr) {
    free_block(block);
    return kPanelNoMemory;
  }
  loaded = extended;
  return kPanelDone;
}

// The block offset of the record that defines the field record at an offset of the fields
// area: its master's for an occurrence (when the master can be found), else its own.
std::uint32_t defining_record(std::uint32_t offset) {
  const CurrentPanel& panel = runtime_context().panel;
  const std::uint32_t record = panel.fields + offset;
  const RecordSections parts = record_sections(panel.block + record);
  // The fixed part is too short to hold a master number, so the record can only define itself.
  if (parts.length1 < fb::Master::end) return record;
  const std::uint8_t* own = panel.block + record + parts.section1;
  // Occurrence numbers below 2 mark a record that carries its own definition.
  if (fb::Occurrence::get(own) < 2) return record;
  const std::int16_t master = fb::Master::get(own);
  if (master < 1) return record;
  // The table is indexed by field number from 1, with 4 bytes each: master 3 has its entry at
  // bytes 8 to 11.
  const std::uint32_t entry = 4u * static_cast<std::uint32_t>(master - 1);
  if (entry + 4 > panel.offset_table_size) return record;
  // Entries hold the record's offset plus 1, so that 0 can mean no record: 121 leads to offset 120
  // of the fields area. An entry pointing outside the area falls back to the field's own record.
  const std::uint32_t at = get_u32le(panel.block + panel.offset_table + entry);
  if (at == 0 || at - 1 >= panel.fields_size) return record;
  return panel.fields + at - 1;
}

// Makes the field record at an offset of the fields area the current field.
void make_field_current(std::uint32_t offset) {
  RuntimeContext& context = runtime_context();
  const std::uint32_t record = context.panel.fields + offset;
  const std::uint32_t definition = defining_record(offset);
  const RecordSections own = record_sections(context.panel.block + record);
  const RecordSections parts = record_sections(context.panel.block + definition);
  CurrentField& field = context.field;
  field.record = record;
  field.header = record + own.header;
  field.own_base = record + own.section1;
  field.base = definition + parts.section1;
  field.attributes = definition + parts.section2;
  field.texts = definition + parts.section3;
}

// The fields area walked by record; the callback gets each record's offset in the area.
template <typename Visit>
void for_each_field(Visit visit) {
  for (std::uint32_t offset = 0;;) {
    const CurrentPanel& panel = runtime_context().panel;
    // A length of 0 ends the walk, which covers an empty area too. The length is taken before the
    // callback runs.
    const std::uint32_t length = record_length_at(panel.block + panel.fields, panel.fields_size, offset);
    if (length == 0) return;
    visit(offset);
    offset += length;
  }
}

// The texts copied from a put-panel block: the text lengths of the target are kept inside its
// texts part, so the stored record always holds together.
void clamp_text_lengths(std::uint8_t* record) {
  const PanelRecordView view = view_panel_record(record);
  // Counts down the room still free in the texts part: with 20 bytes, lengths of 12, 10 and 5
  // become 12, 8 and 0.
  std::uint32_t left = view.texts_length;
  for (std::size_t i = 0; i < pr::kTextCount; ++i) {
    const std::size_t word = pr::kTextLengthWord + i;
    // A short header doesn't carry the later length words; writing them would run into the fixed
    // part.
    if (2 * word + 2 > view.header_length) break;
    std::uint8_t* at = record + SectionedRecord::kHeaderOffset + 2 * word;
    const std::uint32_t length = std::min<std::uint32_t>(get_u16le(at), left);
    put_u16le(at, static_cast<std::uint16_t>(length));
    left -= length;
  }
}

// The largest texts part a panel record can carry (its area size is a 16-bit word).
constexpr std::uint32_t kMostTexts = 0xFFFE - (2 + pr::kLongHeader + pr::kFixedWithCount + pr::kOptionsLength);

// A new panel for a put-panel block: current header, the longest record header, fixed part and
// options, and the block's texts length rounded up to even.
std::uint8_t* new_panel_for(const PanelRecordView& put) {
  // A text of 33 bytes gets 34. The cap keeps the whole record length within its 16-bit word.
  const std::uint32_t texts = std::min(round_up_even(put.texts_length), kMostTexts);
  const std::uint32_t record_length = 2 + pr::kLongHeader + pr::kFixedWithCount + pr::kOptionsLength + texts;
  const std::uint32_t image_length = panel_image_header::kSize + record_length;
  // Only the image has room here; finish_loaded_block grows the block for the run-time area later.
  // The contents of the fixed part, options and texts are filled in by merge_panel_definition.
  std::uint8_t* block = alloc_block(pb::kImageOffset + image_length);
  if (block == nullptr) return nullptr;
  std::uint8_t* image = block + pb::kImageOffset;
  panel_image_header::WordCount::put(image, panel_image_header::kWordCount);
  panel_image_header::PanelRecordSize::put(image, static_cast<std::uint16_t>(record_length));
  panel_image_header::TotalLength::put(image, image_length);
  pb::ImageLength::put(block, image_length);
  std::uint8_t* record = image + panel_image_header::kSize;
  pr::RecordLength::put(record, static_cast<std::uint16_t>(record_length));
  pr::HeaderLength::put(record, pr::kLongHeader);
  pr::FixedLength::put(record, pr::kFixedWithCount);
  pr::OptionsLength::put(record, pr::kOptionsLength);
  pr::TextsLength::put(record, static_cast<std::uint16_t>(texts));
  pb::Owner::put(block, current_window_id());
  std::uint8_t name[kPanelNameSize];
  // The panel's name is taken from the start of the options part, with no more bytes than that
  // part really has.
  copy_window_name(name, put.options, std::min<std::size_t>(put.options_length, kPanelNameSize));
  pb::Name::put(block, name);
  return block;
}

bool all_zero(const std::uint8_t* bytes, std::size_t n) {
  return std::all_of(bytes, bytes + n, [](std::uint8_t b) { return b == 0; });
}

}  // namespace

PanelStoreState& panel_store_state() { return model_state().panel_store; }

std::uint8_t* find_panel(const std::uint8_t* name) { return find_panel_for(name, current_window_id()); }

std::uint8_t* find_panel_of_any_window(const std::uint8_t* name) { return find_panel_for(name, 0); }

// Returns 0 when the panel was made current and 1 otherwise. In-memory panels and menus count as
// not found, and the current panel is then left as it was.
int select_panel_by_name(const std::uint8_t* name) {
  std::uint8_t* block = find_panel(name);
  if (block == nullptr || pb::Owner::get(block) == pb::kInMemoryOwner || pb::State::get(block) == pb::kMenuState) {
    return 1;
  }
  select_panel(block);
  set_panel_runtime_offsets(block);
  return 0;
}

// The name is both input and output: an empty one asks for the window's first panel, and the name
// found replaces it. Returns 1 for a panel found, or 0 with the name unchanged at the end or when
// the given name isn't there.
int next_panel_of_window(std::uint8_t* name) {
  const std::int16_t window_id = current_window_id();
  // The walk goes on after the last panel of that name: copy-panel can give a window two panels
  // of one name, and going on after the first would return to the second for ever.
  std::uint8_t* next = nullptr;
  bool after_name = name[0] == 0;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    if (!is_panel_block(block) || pb::Owner::get(block) != window_id || pb::State::get(block) == pb::kMenuState) {
      continue;
    }
    if (name[0] != 0 && name_is(block, name)) {
      after_name = true;
      // A further block of the same name discards the candidate found so far. With blocks A, A, B
      // and the name A, the second A is dropped here and B is the answer.
      next = nullptr;
    } else if (after_name && next == nullptr) {
      next = block;
    }
  }
  if (next == nullptr) return 0;
  pb::Name::get(next, name);
  return 1;
}

// Sources are tried in a fixed order: the window's own block, a block of any other window, an
// in-memory panel, then the libraries. All but the first give the current window a block of its
// own, so windows don't share a loaded panel.
int get_or_load_panel(const std::uint8_t* name) {
  if (name == nullptr || name[0] == 0) return kPanelNotFound;
  std::uint8_t* block = find_panel(name);
  if (block != nullptr && pb::Owner::get(block) != pb::kInMemoryOwner) {
    // A menu of that name hides a panel of the same name, here and in the search over all windows
    // below.
    if (pb::State::get(block) == pb::kMenuState) return kPanelNotFound;
    return finish_loaded_block(block, kPanelDone);
  }
  std::uint8_t* fresh = nullptr;
  std::uint8_t* other = find_panel_of_any_window(name);
  if (other != nullptr && pb::State::get(other) == pb::kMenuState) return kPanelNotFound;
  if (other != nullptr && pb::Owner::get(other) == pb::kInMemoryOwner) {
    // An in-memory block stores no image length, so it is worked out from the length of the block.
    const std::uint32_t length = pb::BlockLength::get(other) - memory_panel_block::kImageOffset;
    fresh = new_panel_block(other + memory_panel_block::kImageOffset, length);
    if (fresh == nullptr) return kPanelNoMemory;
    // An image supplied in memory may have the older header, so it goes through the same extension
    // as a library record.
    std::uint8_t* extended = extend_panel_header(fresh);
    if (extended == nullptr) {
      free_block(fresh);
      return kPanelNoMemory;
    }
    fresh = extended;
  } else if (other != nullptr && pb::ImageLength::get(other) != 0) {
    // The other window's image is copied with the changes made to it so far, but without its
    // run-time area, which lies outside ImageLength. No header extension is needed because that
    // was done when it was loaded. A length of 0 means swapped out, and the libraries are used
    // instead.
    fresh = new_panel_block(other + pb::kImageOffset, pb::ImageLength::get(other));
    if (fresh == nullptr) return kPanelNoMemory;
  } else {
    const int result = load_from_library(name, fresh);
    if (result != kPanelDone) return result;
  }
  pb::Owner::put(fresh, current_window_id());
  pb::Name::put(fresh, name);
  select_panel(fresh);
  // Comes after select_panel, since it writes through the current panel's offsets.
  mark_draw_whole();
  return finish_loaded_block(fresh, kPanelDone);
}

// Takes over a put-panel block into a loaded panel, or into a new one when loaded is null. Parts
// of the target are widened where the block needs more room and never shortened. The panel is
// current afterwards.
int merge_panel_definition(std::uint8_t* block, std::uint8_t* loaded) {
  const PanelRecordView put = view_panel_record(block);
  // The words in front of the text lengths give the sizes of the parts; without them the block
  // can't be used.
  if (put.header_length < 2 * pr::kTextLengthWord) return kPanelNotFound;
  RuntimeContext& context = runtime_context();
  std::uint16_t header = std::min(put.header_length, pr::kLongHeader);
  std::uint16_t fixed = std::min(put.fixed_length, pr::kFixedWithCount);
  // These start as the block's own cell size and are replaced by the old size for a loaded panel;
  // the grid test at the end compares them with the merged values.
  std::int16_t cell_width = put.fixed_length >= panel_fixed::CellWidth::end ? panel_fixed::CellWidth::get(put.fixed) : 0;
  std::int16_t cell_height =
      put.fixed_length >= panel_fixed::CellHeight::end ? panel_fixed::CellHeight::get(put.fixed) : 0;
  bool hidden = false;
  const bool is_new = loaded == nullptr;

  if (!is_new) {
    select_panel(loaded);
    if (!context.panel.has_image) return kPanelNoMemory;
    const CurrentPanel& panel = context.panel;
    PanelRecordView target = view_panel_record(panel.block + panel.record);
    hidden = (panel_options::Flags69::get(target.options) & panel_options::kHidden) != 0;
    cell_width = panel_fixed::CellWidth::get(target.fixed);
    cell_height = panel_fixed::CellHeight::get(target.fixed);
    // The block has the long header, but its extension starts just where the target's fixed part
    // ends. If the bytes from there on are zero they add nothing, and the target keeps its sizes.
    // For example, with a target fixed part of 40 bytes and a block of 60, bytes 40 to 59 are
    // tested.
    if (put.header_length > target.header_length && put.header_length == pr::kLongHeader &&
        pr::ExtensionOffset::get(put.base) == target.fixed_length) {
      const std::uint16_t beyond = pr::ExtensionOffset::get(put.base);
      if (put.fixed_length <= beyond || all_zero(put.fixed + beyond, put.fixed_length - beyond)) {
        header = target.header_length;
        fixed = target.fixed_length;
      }
    }
    const std::uint32_t options = std::min<std::uint32_t>(round_up_even(put.options_length), pr::kOptionsLength);
    const std::uint32_t texts = std::min(round_up_even(put.texts_length), kMostTexts);
    const std::uint16_t wanted[4] = {header, fixed, static_cast<std::uint16_t>(options), static_cast<std::uint16_t>(texts)};
    // The view is taken anew for each part because widening one moves those behind it. A part of
    // 30 bytes that needs 44 is widened by 14.
    for (std::size_t part = 0; part < 4; ++part) {
      target = view_panel_record(panel.block + panel.record);
      const std::uint16_t have[4] = {target.header_length, target.fixed_length, target.options_length, target.texts_length};
      if (wanted[part] > have[part] && !widen_panel_record_part(part, wanted[part] - have[part])) return kPanelNoMemory;
    }
  } else {
    std::uint8_t* fresh = new_panel_for(put);
    if (fresh == nullptr) return kPanelNoMemory;
    select_panel(fresh);
  }

  // Pointers into the record are taken only now, when its parts have reached their final sizes.
  const CurrentPanel& panel = context.panel;
  std::uint8_t* record = panel.block + panel.record;
  const PanelRecordView target = view_panel_record(record);
  // Copying starts at the text length words. The words before them describe the sizes of the
  // target's own parts and must stay, or the record could no longer be taken apart.
  const std::size_t words = std::min({header, put.header_length, target.header_length}) - 2 * pr::kTextLengthWord;
  std::memcpy(record + SectionedRecord::kHeaderOffset + 2 * pr::kTextLengthWord,
              put.base + SectionedRecord::kHeaderOffset + 2 * pr::kTextLengthWord, words);
  std::memcpy(target.fixed, put.fixed, std::min({fixed, put.fixed_length, target.fixed_length}));
  std::memcpy(target.options, put.options, std::min(put.options_length, target.options_length));
  const std::size_t texts = std::min(put.texts_length, target.texts_length);
  // Description and title stand first and are stored in the ANSI code page; the texts behind them
  // are copied as bytes. With lengths 10 and 6 in a texts part of 40, 16 bytes are converted and
  // 24 copied.
  const std::size_t converted = std::min<std::size_t>(
      std::size_t{put.text_length(kPanelDescriptionText)} + put.text_length(kPanelTitleText), texts);
  oem_to_ansi(converted, reinterpret_cast<const char*>(put.texts), reinterpret_cast<char*>(target.texts));
  std::memcpy(target.texts + converted, put.texts + converted, texts - converted);
  // The length words came from the block and may claim more than the target's texts part holds.
  clamp_text_lengths(record);

  if (is_new) {
    // Set after the options were copied, since that copy would overwrite it.
    panel_options::DisplayState::put(target.options, panel_options::kDrawWhole);
    const int made = finish_loaded_block(panel.block, kPanelDone);
    if (made != kPanelDone) return made;
  }
  // Viewed again because finishing a new panel may have grown its block.
  const PanelRecordView merged = view_panel_record(panel.block + panel.record);
  const std::uint8_t flags69 = panel_options::Flags69::get(merged.options);
  // Visibility is applied only when the hidden flag really changed on a panel that was already
  // loaded.
  if (!is_new && ((flags69 & panel_options::kHidden) != 0) != hidden) apply_panel_visibility();
  // A grid is laid out here only when the cell size is the same as before; for a new panel that
  // means the same as in the block.
  if ((flags69 & panel_options::kGridPanel) != 0 && panel_fixed::CellWidth::get(merged.fixed) == cell_width &&
      panel_fixed::CellHeight::get(merged.fixed) == cell_height) {
    layout_grid();
  }
  clear_current_field();
  return kPanelDone;
}

// The reverse of merge_panel_definition: the current panel is copied out into the caller's block.
// The part lengths in the block say how much room there is, and with no current image the block
// isn't touched.
int fill_panel_definition(std::uint8_t* block) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return kPanelDone;
  const PanelRecordView get = view_panel_record(block);
  const PanelRecordView source = view_panel_record(panel.block + panel.record);
  std::memcpy(get.fixed, source.fixed, std::min(get.fixed_length, source.fixed_length));
  std::memcpy(get.options, source.options, std::min(get.options_length, source.options_length));

  const auto reaches = [](const PanelRecordView& view, std::size_t text) {
    return view.header_length >= pr::header_reaching_text(text);
  };
  // A texts area with all text lengths 0 asks for the stored texts as they stand, one behind the
  // other. Otherwise the caller's lengths say how much of each text is wanted.
  bool whole = get.texts_length > 0;
  for (std::size_t i = 0; i < pr::kTextCount && whole; ++i) whole = get.text_length(i) == 0;
  std::uint8_t* header = block + SectionedRecord::kHeaderOffset;
  if (whole) {
    const std::size_t copied = std::min(get.texts_length, source.texts_length);
    std::memcpy(get.texts, source.texts, copied);
    // When everything fitted, the block's texts length becomes the real one; when it was cut, the
    // caller's size stays.
    if (get.texts_length >= source.texts_length) pr::TextsLength::put(block, source.texts_length);
    // The texts now lie at their stored positions, so conversion back to OEM is done in place, by
    // the stored lengths.
    std::size_t start = 0;
    for (std::size_t i = 0; i < pr::kTextCount; ++i) {
      const std::size_t length = source.text_length(i);
      const bool converted = i == kPanelDescriptionText || i == kPanelTitleText ||
                             (i == kPanelMessageText && source.header_length >= pr::header_reaching_text(5)) ||
                             (i == kPanelHelpKeywordText && source.header_length >= pr::header_reaching_text(7));
      if (converted && start < copied) {
        // A text that the copy cut off is converted only up to the cut: one starting at 15 with
        // length 10 in 20 copied bytes gets 5.
        const std::size_t n = std::min(length, copied - start);
        ansi_to_oem(n, reinterpret_cast<const char*>(get.texts + start), reinterpret_cast<char*>(get.texts + start));
      }
      start += length;
    }
    for (std::size_t i = 0; i < pr::kTextCount; ++i) {
      // Texts from 5 on have a length word only in longer headers, so both sides must reach it.
      // The full stored lengths are reported even if the texts themselves were cut.
      if (!reaches(get, i) || (i >= 5 && !reaches(source, i))) continue;
      put_u16le(header + 2 * (pr::kTextLengthWord + i), source.text_length(i));
    }
    if (get.header_length >= pr::kLongHeader) {
      pr::ExtensionMark::put(block, -1);
      pr::ExtensionOffset::put(block, pr::kExtensionAt);
    }
  } else {
    // Source and block advance separately. If the first text has 6 stored bytes and 10 are asked
    // for, 6 are copied; the next is read from 6 and written at 10. Bytes 6 to 9 of the block keep
    // what they held.
    std::size_t from = 0;
    std::size_t to = 0;
    for (std::size_t i = 0; i < pr::kTextCount; ++i) {
      const std::size_t asked = get.text_length(i);
      const std::size_t stored = source.text_length(i);
      // The positions still advance for a text that is skipped, so the later ones stay in place.
      const bool both = i < 5 || (reaches(get, i) && reaches(source, i));
      if (both && to < get.texts_length) {
        const std::size_t n = std::min({asked, stored, get.texts_length - to});
        const char* in = reinterpret_cast<const char*>(source.texts + from);
        char* out = reinterpret_cast<char*>(get.texts + to);
        if (i <= kPanelTitleText) {
          ansi_to_oem(n, in, out);
        } else {
          std::memcpy(out, in, n);
        }
      }
      from += stored;
      to += asked;
    }
  }
  clear_current_field();
  return kPanelDone;
}

int copy_current_panel_as(const std::uint8_t* name) {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return kPanelNoMemory;
  // Copied before anything else is selected, as the source is the current panel. The copy gets a
  // run-time area of its own from finish_loaded_block.
  std::uint8_t* copy = new_panel_block(panel.block + pb::kImageOffset, pb::ImageLength::get(panel.block));
  if (copy == nullptr) return kPanelNoMemory;
  pb::Owner::put(copy, current_window_id());
  pb::Name::put(copy, name);
  select_panel(copy);
  // The panel's name also stands in its options, so it has to be changed there as well as in the
  // block; selecting the copy first makes the offset valid for it.
  panel_options::PanelName::put(copy + runtime_context().panel.options, name);
  set_window_panel_name(name);
  return finish_loaded_block(copy, kPanelDone);
}

int write_panel_back() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return kPanelDone;
  // Only the image is written; the run-time area behind it belongs to the loaded panel alone.
  return write_panel_record(pb::Name::at(panel.block), panel.block + pb::kImageOffset,
                            pb::ImageLength::get(panel.block));
}

// Makes the named panel current and leaves it so, which remove_panel_controls builds on. A panel
// that isn't loaded counts as done; one without its image gives kPanelSwapped.
int destroy_panel_field_controls(const std::uint8_t* name) {
  std::uint8_t* block = find_panel(name);
  if (block == nullptr) return kPanelDone;
  select_panel(block);
  const CurrentPanel& panel = runtime_context().panel;
  if (!panel.has_image) return kPanelSwapped;
  // Without a run-time area there are no state bytes to say which fields are shown, so just the
  // panel's items are removed.
  if (panel.runtime_end == 0) {
    remove_panel_items();
    return kPanelDone;
  }
  for_each_field([&](std::uint32_t offset) {
    const CurrentPanel& now = runtime_context().panel;
    const RecordSections parts = record_sections(now.block + now.fields + offset);
    if (parts.length1 < fb::HandleLow::end) return;
    const std::uint8_t* base = now.block + now.fields + offset + parts.section1;
    const std::int16_t number = get_i16le(base);
    const std::uint8_t* area = now.block + now.runtime_area;
    // State bytes are indexed by number minus 1, so a number outside 1 to the field count would
    // read past them.
    if (number < 1 || number > panel_runtime::FieldCount::get(area)) return;
    const std::uint8_t state = area[panel_runtime::kFixedSize + static_cast<std::size_t>(number - 1)];
    if ((state & panel_runtime::kShown) == 0 || fb::HandleLow::get(base) == 0) return;
    // destroy_field_control is given no field; it works on the current one.
    make_field_current(offset);
    destroy_field_control();
  });
  clear_current_field();
  remove_panel_items();
  return kPanelDone;
}

int remove_panel_controls(const std::uint8_t* name) {
  const int result = destroy_panel_field_controls(name);
  // The call above also returns kPanelDone when the panel isn't loaded. Looking it up again keeps
  // the erase step from working on some other current panel.
  if (result != kPanelDone || find_panel(name) == nullptr) return result;
  if (current_show_mode() != window_options::kNoOsWindow) erase_panel_area();
  return kPanelDone;
}

PanelRectangle current_panel_rectangle() {
  PanelRectangle rectangle;
  const RuntimeContext& context = runtime_context();
  // Without a current panel, its image or a window, the rectangle is returned as it was
  // constructed.
  if (context.panel.block == nullptr || !context.panel.has_image || context.window.fixed == nullptr) return rectangle;
  const std::uint8_t* fixed = context.panel.block + context.panel.fixed;
  std::int32_t cell_width = window_fixed::CellWidth::get(context.window.fixed);
  std::int32_t cell_height = window_fixed::CellHeight::get(context.window.fixed);
  if (cell_width == 0) cell_width = window_fixed::kDefaultCellWidth;
  if (cell_height == 0) cell_height = window_fixed::kDefaultCellHeight;
  rectangle.top = panel_fixed::OriginRow::get(fixed) * cell_height;
  rectangle.height = panel_fixed::Height::get(fixed) * cell_height;
  rectangle.left = panel_fixed::OriginColumn::get(fixed) * cell_width;
  rectangle.width = panel_fixed::Width::get(fixed) * cell_width;
  // The top edge moves up by one while the bottom stays: origin row 2 and height 5 with a cell
  // height of 16 give top 32 and height 80, which become 31 and 81, both ending at 112. At the
  // very top there is nothing to move into.
  if (rectangle.top > 0) {
    rectangle.top -= 1;
    rectangle.height += 1;
  }
  return rectangle;
}

int release_panel_by_name(const std::uint8_t* name) {
  std::uint8_t* block = find_panel(name);
  // Blocks with a negative state are left alone. The clearing below is done even if no panel was
  // found.
  if (block != nullptr && pb::State::get(block) >= 0) {
    select_panel(block);
    const CurrentPanel& panel = runtime_context().panel;
    if (panel.has_image &&
        (panel_options::Flags68::get(panel.block + panel.options) & panel_options::kContainerPanel) != 0) {
      // A container panel ends its child conversation while its own block still exists.
      end_child_converse();
    }
    free_block(runtime_context().panel.block);
  }
  // The context holds a pointer to the freed block, so it must be cleared before anything reads
  // it.
  clear_current_panel();
  if (track_child_panel_window(0) == 0) release_memory_panels();
  clear_current_panel();
  return kPanelDone;
}

int load_picture_fields() {
  const CurrentPanel& panel = runtime_context().panel;
  if (panel.block == nullptr || !panel.has_image) return kPanelDone;
  const std::int16_t owner = pb::Owner::get(panel.block);
  // With owner 0, find_panel for a nonzero window passes over this panel while pictures are shown
  // and messages are handled. The owner is put back after the walk.
  pb::Owner::put(panel.block, 0);
  for_each_field([&](std::uint32_t offset) {
    const std::uint8_t* definition = panel.block + defining_record(offset);
    const RecordSections parts = record_sections(definition);
    if (parts.length2 < fa::ControlKind::end) return;
    if (fa::ControlKind::get(definition + parts.section2) != field_kind::kPicture) return;
    // The value's position is the sum of the lengths of the texts before it: lengths of 8, 4 and 0
    // would put it at 12.
    std::size_t start = 0;
    for (std::size_t i = 0; i < field_text::kValue; ++i) {
      start += record_header_word(definition, field_header::kTextLengthWord + i);
    }
    std::size_t length = record_header_word(definition, field_header::kTextLengthWord + field_text::kValue);
    // Lengths that lead outside the texts part would make the value run into other data, so such a
    // field is skipped.
    if (start + length > parts.length3) return;
    make_field_current(offset);
    const char* value = reinterpret_cast<const char*>(definition + parts.section3 + start);
    while (length > 0 && (value[length - 1] == ' ' || value[length - 1] == 0)) --length;
    show_icon_field(value, length);
    drain_messages();
  });
  pb::Owner::put(panel.block, owner);
  clear_current_field();
  return kPanelDone;
}

int restore_swapped_panel(const std::uint8_t* name) {
  std::uint8_t* block = find_panel_of_any_window(name);
  // A stored image length of 0 marks a panel that is swapped out; anything else needs no
  // restoring.
  if (block == nullptr || pb::State::get(block) < 0 || pb::ImageLength::get(block) != 0) return kPanelDone;
  // Called without a buffer to learn the length; 0 means there is nothing to read back.
  const std::uint32_t length = read_scratch_file(nullptr, 0);
  if (length == 0) return kPanelDone;
  const std::uint32_t old_length = pb::BlockLength::get(block);
  if (!grow_panel_block(block, length)) return kPanelDone;
  // What stood directly behind the block header moves up to make room for the image. The two
  // ranges can overlap, hence memmove.
  std::memmove(block + pb::kImageOffset + length, block + pb::kImageOffset, old_length - pb::kImageOffset);
  if (read_scratch_file(block + pb::kImageOffset, length) != length) {
    // After a short read the old contents move back. ImageLength is still 0, so the panel goes on
    // counting as swapped out, and the scratch file is kept.
    std::memmove(block + pb::kImageOffset, block + pb::kImageOffset + length, old_length - pb::kImageOffset);
    return kPanelDone;
  }
  // Set only once the image is complete, and before the scratch file, its other copy, is deleted.
  pb::ImageLength::put(block, length);
  delete_scratch_file();
  // If this panel is current, the context still describes it without an image, so what was cached
  // is dropped and the panel selected again.
  if (runtime_context().panel.block == block) drop_panel_caches();
  if (runtime_context().panel.block == block) select_panel(block);
  return kPanelDone;
}

int move_panel_origin(const std::uint8_t* position) {
  const CurrentPanel& panel = runtime_context().panel;
  if (position == nullptr || panel.block == nullptr || !panel.has_image) return kPanelDone;
  std::uint8_t* fixed = panel.block + panel.fixed;
  const std::int16_t mode = origin_block::Mode::get(position);
  const std::int16_t row = origin_block::Row::get(position);
  const std::int16_t column = origin_block::Column::get(position);
  if (mode == origin_block::kSet) {
    panel_fixed::OriginRow::put(fixed, row);
    panel_fixed::OriginColumn::put(fixed, column);
  } else if (mode == origin_block::kAdd) {
    // Row and column may be negative: origin row 5 with row -2 gives 3. The sum is cut to 16 bits.
    panel_fixed::OriginRow::put(fixed, static_cast<std::int16_t>(panel_fixed::OriginRow::get(fixed) + row));
    panel_fixed::OriginColumn::put(fixed, static_cast<std::int16_t>(panel_fixed::OriginColumn::get(fixed) + column));
  }
  return kPanelDone;
}

// Registers one image of the caller's list under the name of the first entry. Fonts and colours
// records are recognised by that name and passed on instead of being stored.
int add_memory_panel(std::uint8_t* block, int variant) {
  const std::uint8_t* name = memory_list::Name::at(block);
  if (std::memcmp(name, kFontsRecordName, kPanelNameSize) == 0) {
    return load_font_colour_list(block + memory_list::kImageOffset, kFontsList);
  }
  if (std::memcmp(name, kColoursRecordName, kPanelNameSize) == 0) {
    return load_font_colour_list(block + memory_list::kImageOffset, kColoursList);
  }
  PanelStoreState& state = panel_store_state();
  // Limits the next lookup to in-memory panels, so a loaded panel of that name doesn't count as
  // registered. It must be cleared at once, or later lookups would miss the loaded panels.
  state.in_memory_lookup = true;
  const bool registered = find_panel(name) != nullptr;
  state.in_memory_lookup = false;
  if (registered) return kPanelDone;

  // An image's length stands in its header; the walk needs only its first 24 bytes.
  const auto image_length = [](const std::uint8_t* entry) {
    return stated_image_length(entry + memory_list::kImageOffset, panel_image_header::kSize);
  };
  // The variant says how many entries to step over, 0 being the first. If the list ends too early
  // the first entry is used: with two entries, variant 1 takes the second and variant 2 falls back
  // to the first.
  const std::uint8_t* entry = block;
  for (int n = variant; n > 0; --n) {
    const std::uint8_t* next = entry + memory_list::kImageOffset + image_length(entry);
    if (memory_list::Name::at(next)[0] == memory_list::kEnd) {
      entry = block;
      break;
    }
    entry = next;
  }
  const std::uint32_t length = image_length(entry);
  const std::uint8_t* image = entry + memory_list::kImageOffset;
  // A menu record may be supplied too: load-menu copies it from here.
  if (check_panel_image(image, length) != nullptr && check_menu_record(image, length) != nullptr) return kPanelNotFound;
  std::uint8_t* registered_block = alloc_block(memory_panel_block::kImageOffset + length);
  if (registered_block == nullptr) return kPanelNoMemory;
  memory_panel_block::Owner::put(registered_block, pb::kInMemoryOwner);
  // This is the first entry's name even when a later variant was chosen, so the variant is found
  // under the name the caller knows.
  memory_panel_block::Name::put(registered_block, name);
  memory_panel_block::State::put(registered_block, pb::kInMemoryState);
  std::memcpy(registered_block + memory_panel_block::kImageOffset, image, length);
  // Lets release_memory_panels skip its walk when nothing was registered.
  state.in_memory_panels = true;
  return kPanelDone;
}

int release_memory_panels() {
  PanelStoreState& state = panel_store_state();
  if (!state.in_memory_panels) return kPanelDone;
  for (std::uint8_t* block = next_block(nullptr); block != nullptr;) {
    // Taken before the block may be freed, because the walk can't go on from a freed block.
    std::uint8_t* next = next_block(block);
    if (is_panel_block(block) && pb::Owner::get(block) == pb::kInMemoryOwner) free_block(block);
    block = next;
  }
  state.in_memory_panels = false;
  return kPanelDone;
}

// Returns the id of the group at a position and makes it the current group, or returns 0 and
// leaves the current group alone. When groups overlap, the last match in the area wins.
std::int16_t find_group_at_position(std::int16_t row, std::int16_t column, int mode) {
  RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || !context.panel.has_image) return 0;
  const std::uint8_t* area = context.panel.block + context.panel.groups;
  std::uint32_t found = 0;
  std::int16_t found_id = 0;
  for (std::uint32_t offset = 0, length = 0; (length = record_length_at(area, context.panel.groups_size, offset)) != 0;
       offset += length) {
    const std::uint8_t* record = area + offset;
    const RecordSections parts = record_sections(record);
    // The record is too short to hold the values read below.
    if (parts.length1 < group_fixed::Height::end || parts.length2 <= group_attributes::BorderType::offset) continue;
    const std::uint8_t* fixed = record + parts.section1;
    const std::uint8_t* attributes = record + parts.section2;
    const std::int16_t id = group_fixed::Id::get(fixed);
    if (id == kSkippedGroupId) continue;
    const std::uint8_t letter = attributes[group_attributes::SelectType::offset];
    // Mode 1 passes over groups with select type 'n', mode 2 takes just those, and other modes
    // accept both.
    if ((mode == 1 && letter == 'n') || (mode == 2 && letter != 'n')) continue;
    const int height = group_fixed::Height::get(fixed);
    // A border, or a height of less than one whole row, widens the area by one cell on each side.
    const int margin = attributes[group_attributes::BorderType::offset] != 0 || height < 10 ? 1 : 0;
    const int top = group_fixed::Row::get(fixed);
    const int left = group_fixed::Column::get(fixed);
    const int width = group_fixed::Width::get(fixed);
    // Heights and widths are in tenths of a cell. Row 5 and height 30 cover rows 5 to 7, or 4 to 8
    // with a margin.
    if (top - margin <= row && row < top + height / 10 + margin && left - margin <= column &&
        column < left + width / 10 + margin) {
      found = context.panel.groups + offset;
      found_id = id;
    }
  }
  // 0 can stand for no match because the value is an offset from the start of the block, where the
  // block's header lies.
  if (found == 0) return 0;
  const RecordSections parts = record_sections(context.panel.block + found);
  context.group = CurrentRecord{found, found + parts.header, found + parts.section1, found + parts.section2,
                                found + parts.section3};
  return found_id;
}

// Works like find_group_at_position but stops at the first match, and has neither a mode nor a
// skipped id. On a miss it returns 0 and the current repeat group stays.
std::int16_t find_repeat_group_at_position(std::int16_t row, std::int16_t column) {
  RuntimeContext& context = runtime_context();
  if (context.panel.block == nullptr || !context.panel.has_image) return 0;
  const std::uint8_t* area = context.panel.block + context.panel.repeat_groups;
  for (std::uint32_t offset = 0, length = 0;
       (length = record_length_at(area, context.panel.repeat_groups_size, offset)) != 0; offset += length) {
    const std::uint8_t* record = area + offset;
    const RecordSections parts = record_sections(record);
    if (parts.length1 < repeat_fixed::Height::end) continue;
    const std::uint8_t* fixed = record + parts.section1;
    // Here the margin depends only on the first attribute byte, if there is one; a small height
    // adds none.
    const int margin = parts.length2 > 0 && record[parts.section2] != 0 ? 1 : 0;
    const int top = repeat_fixed::Row::get(fixed);
    const int left = repeat_fixed::Column::get(fixed);
    const int height = repeat_fixed::Height::get(fixed);
    const int width = repeat_fixed::Width::get(fixed);
    if (top - margin <= row && row < top + height / 10 + margin && left - margin <= column &&
        column < left + width / 10 + margin) {
      const std::uint32_t at = context.panel.repeat_groups + offset;
      context.repeat_group = CurrentRecord{at, at + parts.header, at + parts.section1, at + parts.section2,
                                           at + parts.section3};
      return repeat_fixed::Id::get(fixed);
    }
  }
  return 0;
}

}  // namespace wdx
