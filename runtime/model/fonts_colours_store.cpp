// The fonts and colours lists in the object area's second container, and the fonts library.
#include <algorithm>
#include <array>
#include <bitset>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/config/product.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/builtin_colours.h"
#include "runtime/model/colour_item.h"
#include "runtime/model/file_request.h"
#include "runtime/model/font_item.h"
#include "runtime/model/fonts_colours.h"
#include "runtime/model/model_state.h"
#include "runtime/model/runtime_shutdown.h"
#include "runtime/memory/object_area.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/panelfile/panel_library.h"

namespace wdx {

namespace {

namespace fi = font_item;
namespace ci = colour_item;

static_assert(sizeof kFontsRecordName == kRecordNameSize && sizeof kColoursRecordName == kRecordNameSize);

constexpr std::uint32_t kContainerHeader = 4;  // object length and tag
constexpr std::uint32_t kKindWord = 2;          // an entry's kind, then its list
constexpr std::uint32_t kListLengthWord = 2;    // a list's L, then its items
constexpr std::uint32_t kMostListLength = 0xFFFF;
constexpr std::uint32_t kMostItemLength = 0xFFFF;
constexpr std::uint32_t kObjectMost = kObjectAreaSize - 1;
constexpr std::uint32_t kGapStep = 0x4000;  // the object area moves at most this much at once

bool& loading_suppressed() { return model_state().fonts_colours.loading_suppressed; }


bool valid_kind(int kind) { return kind == kFontsList || kind == kColoursList; }

// --- The container ---------------------------------------------------------------------------

std::uint8_t* container() {
  std::uint8_t* pool = object_area_next(nullptr);
  std::uint8_t* second = pool != nullptr ? object_area_next(pool) : nullptr;
  if (second == nullptr || AreaObject::Length::get(second) < kContainerHeader ||
      AreaObject::ContainerTag::get(second) != kFontColourContainer) {
    return nullptr;
  }
  return second;
}

std::uint32_t container_length() {
  const std::uint8_t* object = container();
  return object != nullptr ? AreaObject::Length::get(object) : 0;
}

// Bytes the object chain can still take, its end marker kept.
std::uint32_t area_room() {
  const std::uint8_t* base = object_area().base;
  const std::uint8_t* last = nullptr;
  for (const std::uint8_t* object = object_area_next(nullptr); object != nullptr; object = object_area_next(object)) {
    last = object;
  }
  if (base == nullptr || last == nullptr) return 0;
  const std::uint32_t end = static_cast<std::uint32_t>(last - base) + AreaObject::Length::get(last);
  constexpr std::uint32_t kEndMarker = AreaObject::kHeaderSize;
  return end + kEndMarker <= kObjectAreaSize ? kObjectAreaSize - end - kEndMarker : 0;
}

bool container_can_grow(std::uint32_t n) {
  return container() != nullptr && container_length() + n <= kObjectMost && n <= area_room();
}

// n zero bytes open at a container offset, the bytes behind moving up. The caller has made
// sure there is room (container_can_grow).
void open_gap(std::uint32_t at, std::uint32_t n) {
  std::uint8_t* object = container();
  while (n > 0) {
    const std::uint32_t step = std::min(n, kGapStep);
    object_grow(object, static_cast<std::int16_t>(step));
    object_move_bytes(object, at, static_cast<std::int16_t>(step));
    n -= step;
  }
}

// Removes the n bytes at a container offset, the bytes behind moving down.
void close_gap(std::uint32_t at, std::uint32_t n) {
  std::uint8_t* object = container();
  while (n > 0) {
    const std::uint32_t step = std::min(n, kGapStep);
    object_move_bytes(object, at + step, static_cast<std::int16_t>(-static_cast<std::int32_t>(step)));
    object_shrink(object, static_cast<std::int16_t>(step));
    n -= step;
  }
}

// The container offset of a kind's entry (its kind word), 0 when the list is not loaded. The
// walk stops at an entry that does not fit in the container.
std::uint32_t find_entry(int kind) {
  const std::uint8_t* object = container();
  if (object == nullptr) return 0;
  const std::uint32_t end = AreaObject::Length::get(object);
  for (std::uint32_t at = kContainerHeader; at + kKindWord + kListLengthWord <= end;) {
    const std::uint32_t list = get_u16le(object + at + kKindWord);
    if (list < kListLengthWord || at + kKindWord + list > end) return 0;
    if (get_u16le(object + at) == kind) return at;
    at += kKindWord + list;
  }
  return 0;
}

std::uint32_t list_length_at(std::uint32_t entry) { return get_u16le(container() + entry + kKindWord); }
void set_list_length(std::uint32_t entry, std::uint32_t length) {
  put_u16le(container() + entry + kKindWord, static_cast<std::uint16_t>(length));
}
std::uint32_t items_offset(std::uint32_t entry) { return entry + kKindWord + kListLengthWord; }

// --- Lists as they come in -----------------------------------------------------------------

// The list of a record from a file or from caller memory (u16 L, then the items, at most
// `available` bytes in all), cut at its first item that does not hold together. Font items
// have their handle words cleared and a section 1 shorter than 20 bytes widened with zeros.
std::vector<std::uint8_t> normalised_list(const std::uint8_t* data, std::uint32_t available, int kind) {
  std::vector<std::uint8_t> list(kListLengthWord, 0);
  if (data != nullptr && available >= kListLengthWord) {
    const std::uint32_t stated = std::min<std::uint32_t>(get_u16le(data), available);
    const std::uint8_t* items = data + kListLengthWord;
    const std::uint32_t size = stated > kListLengthWord ? stated - kListLengthWord : 0;
    for (std::uint32_t at = 0, length = 0; (length = record_length_at(items, size, at)) != 0; at += length) {
      std::vector<std::uint8_t> item(items + at, items + at + length);
      if (kind == kFontsList) {
        const RecordSections parts = record_sections(item.data());
        if (parts.length1 < fi::kFixedLength) {
          const std::uint32_t added = fi::kFixedLength - parts.length1;
          if (item.size() + added > kMostItemLength) break;
          item.insert(item.begin() + parts.section1 + parts.length1, added, 0);
          fi::FixedLength::put(item.data(), fi::kFixedLength);
          fi::RecordLength::put(item.data(), static_cast<std::uint16_t>(item.size()));
        }
        std::uint8_t* fixed = item.data() + record_sections(item.data()).section1;
        font_fixed::HandleLow::put(fixed, 0);
        font_fixed::HandleHigh::put(fixed, 0);
      }
      if (list.size() + item.size() > kMostListLength) break;
      list.insert(list.end(), item.begin(), item.end());
    }
  }
  put_u16le(list.data(), static_cast<std::uint16_t>(list.size()));
  return list;
}

// Puts a list (u16 L and its items) into the container as the kind's entry: the entry is
// grown or shrunk to hold exactly L bytes, or added at the container's end. 0 or 3.
int install_list(int kind, const std::vector<std::uint8_t>& list) {
  if (container() == nullptr) return kStoreNoMemory;
  if (kind == kFontsList) forget_current_font_record();
  const std::uint32_t length = static_cast<std::uint32_t>(list.size());
  std::uint32_t entry = find_entry(kind);
  if (entry != 0) {
    const std::uint32_t old_length = list_length_at(entry);
    const std::uint32_t end = entry + kKindWord + old_length;
    if (length > old_length) {
      if (!container_can_grow(length - old_length)) return kStoreNoMemory;
      open_gap(end, length - old_length);
    } else if (length < old_length) {
      close_gap(end - (old_length - length), old_length - length);
    }
  } else {
    if (!container_can_grow(kKindWord + length)) return kStoreNoMemory;
    entry = container_length();
    open_gap(entry, kKindWord + length);
    put_u16le(container() + entry, static_cast<std::uint16_t>(kind));
  }
  std::memcpy(container() + entry + kKindWord, list.data(), length);
  return kStoreDone;
}

// --- The fonts library ---------------------------------------------------------------------

std::string fonts_library_name(bool fallback) {
  return std::string(fallback ? "fonts000." : "fonts.") + runtime_prefix();
}

bool library_is_open(const LibraryOpenRequest& request) {
  const PanelLibraryState& state = panel_library_state();
  for (int i = 0; i < state.table_size; ++i) {
    if (state.table[i].path[0] != 0 && std::strcmp(state.table[i].path, request.path) == 0) return true;
  }
  return false;
}

// The fonts library made current for one step of the store, and the library that was current
// before it; the step's end closes the fonts library when the step opened it.
class FontsLibraryUse {
 public:
  explicit FontsLibraryUse(bool write) : before_(current_library_slot()) {
    for (const bool fallback : {false, true}) {
      if (write && fallback) break;
      const std::string name = fonts_library_name(fallback);
      const LibraryOpenRequest request = library_open_request(name.c_str(), name.size(), write, false);
      const bool was_open = library_is_open(request);
      int result = open_panel_library(request);
      if (result != kLibraryDone && write) result = create_panel_library(request);
      // The application may supply the library it names; the fallback name is not offered.
      if (result != kLibraryDone && !write && !fallback && call_file_request_callback(name.c_str(), 0) == 0) {
        result = open_panel_library(request);
      }
      if (result == kLibraryDone) {
        open_ = true;
        opened_here_ = !was_open;
        slot_ = current_library_slot();
        return;
      }
    }
  }
  ~FontsLibraryUse() {
    if (open_ && opened_here_) {
      switch_to_library_slot(slot_);
      if (current_library_slot() == slot_) close_panel_library();
    }
    switch_to_library_slot(before_);
  }
  FontsLibraryUse(const FontsLibraryUse&) = delete;
  FontsLibraryUse& operator=(const FontsLibraryUse&) = delete;
  bool open() const { return open_; }

 private:
  int before_;
  bool open_ = false;
  bool opened_here_ = false;
  int slot_ = -1;
};

const std::uint8_t* record_name_of(int kind) { return kind == kFontsList ? kFontsRecordName : kColoursRecordName; }

// Loads a kind's list from the fonts library (an empty list when there is no library or no
// such record); the entry's offset, 0 when the object area could not take it.
std::uint32_t load_list(int kind) {
  std::vector<std::uint8_t> record;
  {
    const FontsLibraryUse use(false);
    if (use.open()) {
      const std::uint32_t length = find_panel_record(record_name_of(kind));
      if (length != 0) {
        record.resize(length);
        if (read_panel_record(record_name_of(kind), record.data(), length) != length) record.clear();
      }
    }
  }
  const std::vector<std::uint8_t> list =
      normalised_list(record.data(), static_cast<std::uint32_t>(record.size()), kind);
  if (install_list(kind, list) != kStoreDone) return 0;
  return find_entry(kind);
}

// The kind's entry, loading the list on first use; 0 when there is none (loading suppressed,
// or no room for it).
std::uint32_t loaded_entry(int kind) {
  const std::uint32_t entry = find_entry(kind);
  if (entry != 0 || loading_suppressed()) return entry;
  return load_list(kind);
}

// --- Items -----------------------------------------------------------------------------------

// An item of a loaded list as a container offset; 0 when none.
struct ItemPlace {
  std::uint32_t entry = 0;
  std::uint32_t item = 0;
};

template <typename Visit>
void for_each_item(std::uint32_t entry, Visit visit) {
  const std::uint32_t items = items_offset(entry);
  const std::uint32_t size = list_length_at(entry) - kListLengthWord;
  for (std::uint32_t at = 0, length = 0; (length = record_length_at(container() + items, size, at)) != 0;
       at += length) {
    if (!visit(items + at)) return;
  }
}

// Section 1 word 0 of an item (the id of a font or colour item), 0 when section 1 is shorter.
std::int32_t item_id(std::uint32_t item, int kind) {
  const std::uint8_t* record = container() + item;
  const RecordSections parts = record_sections(record);
  if (parts.length1 < 2) return 0;
  return kind == kFontsList ? std::int32_t{font_fixed::Id::get(record + parts.section1)}
                            : std::int32_t{colour_fixed::Id::get(record + parts.section1)};
}

ItemPlace find_item(int kind, std::int32_t id) {
  ItemPlace place;
  place.entry = loaded_entry(kind);
  if (place.entry == 0) return place;
  for_each_item(place.entry, [&](std::uint32_t item) {
    if (item_id(item, kind) != id) return true;
    place.item = item;
    return false;
  });
  return place;
}

std::uint16_t section_length(std::uint32_t item, int section) {
  return record_header_word(container() + item, static_cast<std::size_t>(section));
}

// The growth that widening an item's sections to the wanted lengths needs.
std::uint32_t widening(std::uint32_t item, const std::array<std::uint32_t, 3>& wanted) {
  std::uint32_t growth = 0;
  for (int s = 1; s <= 3; ++s) {
    const std::uint32_t have = section_length(item, s);
    if (wanted[static_cast<std::size_t>(s - 1)] > have) growth += wanted[static_cast<std::size_t>(s - 1)] - have;
  }
  return growth;
}

// True when an item (already in the list, or new with the given length) can take the growth.
bool item_can_grow(std::uint32_t entry, std::uint32_t item_length, std::uint32_t growth) {
  return item_length + growth <= kMostItemLength && list_length_at(entry) + growth <= kMostListLength &&
         container_can_grow(growth);
}

// Widens the item's sections to the wanted lengths where shorter (zero bytes at each
// section's end); item, list and container lengths grow with it. Room was checked.
void widen_item(std::uint32_t entry, std::uint32_t item, const std::array<std::uint32_t, 3>& wanted) {
  for (int s = 1; s <= 3; ++s) {
    const std::uint32_t have = section_length(item, s);
    const std::uint32_t want = wanted[static_cast<std::size_t>(s - 1)];
    if (want <= have) continue;
    const RecordSections parts = record_sections(container() + item);
    const std::uint32_t section_end = (s == 1 ? parts.section1 : s == 2 ? parts.section2 : parts.section3) + have;
    open_gap(item + section_end, want - have);
    std::uint8_t* record = container() + item;
    put_u16le(record + SectionedRecord::kHeaderOffset + 2 * static_cast<std::size_t>(s), static_cast<std::uint16_t>(want));
    SectionedRecord::RecordLength::put(record, static_cast<std::uint16_t>(SectionedRecord::RecordLength::get(record) + want - have));
    set_list_length(entry, list_length_at(entry) + want - have);
  }
}

// Appends a new item with an 8-byte header and the given section lengths at the list's end.
// Room was checked. Its container offset.
std::uint32_t append_item(std::uint32_t entry, const std::array<std::uint32_t, 3>& lengths) {
  const std::uint32_t length = 2 + fi::kHeaderLength + lengths[0] + lengths[1] + lengths[2];
  const std::uint32_t list = list_length_at(entry);
  const std::uint32_t at = entry + kKindWord + list;
  open_gap(at, length);
  std::uint8_t* record = container() + at;
  SectionedRecord::RecordLength::put(record, static_cast<std::uint16_t>(length));
  SectionedRecord::HeaderLength::put(record, fi::kHeaderLength);
  SectionedRecord::Section1Length::put(record, static_cast<std::uint16_t>(lengths[0]));
  SectionedRecord::Section2Length::put(record, static_cast<std::uint16_t>(lengths[1]));
  SectionedRecord::Section3Length::put(record, static_cast<std::uint16_t>(lengths[2]));
  set_list_length(entry, list + length);
  return at;
}

// Cuts an item out of its list.
void cut_item(std::uint32_t entry, std::uint32_t item) {
  const std::uint32_t length = SectionedRecord::RecordLength::get(container() + item);
  close_gap(item, length);
  set_list_length(entry, list_length_at(entry) - length);
}

// The sections of a caller's put or get block.
struct BlockSections {
  std::uint8_t* section[3] = {};
  std::uint32_t length[3] = {};
};

BlockSections block_sections(std::uint8_t* block) {
  const ParameterBlock view(block);
  BlockSections parts;
  for (std::size_t s = 0; s < 3; ++s) {
    parts.section[s] = view.area(s + 1);
    parts.length[s] = view.area_length(s + 1);
  }
  return parts;
}

// A byte of a caller's section, 0 where the section is shorter.
std::uint8_t block_byte(const BlockSections& parts, std::size_t s, std::size_t at) {
  return at < parts.length[s] ? parts.section[s][at] : 0;
}
std::int16_t block_word(const BlockSections& parts, std::size_t s, std::size_t at) {
  return static_cast<std::int16_t>(block_byte(parts, s, at) | (block_byte(parts, s, at + 1) << 8));
}
void put_block_id(const BlockSections& parts, std::int32_t id) {
  if (parts.length[0] >= 2) put_i16le(parts.section[0], static_cast<std::int16_t>(id));
}

// Copies a block into an item whose sections are at least as long: section 1 for the block's
// length (only the id word when `id_only`), sections 2 and 3 cleared and copied.
void copy_block_into_item(std::uint32_t item, const BlockSections& parts, bool id_only, std::int32_t id) {
  std::uint8_t* record = container() + item;
  const RecordSections at = record_sections(record);
  if (id_only) {
    put_u16le(record + at.section1, static_cast<std::uint16_t>(id));
  } else {
    std::memcpy(record + at.section1, parts.section[0], parts.length[0]);
    put_u16le(record + at.section1, static_cast<std::uint16_t>(id));
  }
  std::memset(record + at.section2, 0, at.length2);
  std::memcpy(record + at.section2, parts.section[1], std::min<std::uint32_t>(parts.length[1], at.length2));
  std::memset(record + at.section3, 0, at.length3);
  std::memcpy(record + at.section3, parts.section[2], std::min<std::uint32_t>(parts.length[2], at.length3));
}

// Copies an item's sections into a get block, each cut to the smaller of the two lengths.
void copy_item_into_block(std::uint32_t item, const BlockSections& parts) {
  const std::uint8_t* record = container() + item;
  const RecordSections at = record_sections(record);
  const std::uint32_t offsets[3] = {at.section1, at.section2, at.section3};
  const std::uint32_t lengths[3] = {at.length1, at.length2, at.length3};
  for (std::size_t s = 0; s < 3; ++s) {
    std::memcpy(parts.section[s], record + offsets[s], std::min(lengths[s], parts.length[s]));
  }
}

// The lowest id from first to last that no item of the list has; 0 when every one is used.
std::int32_t lowest_free_id(std::uint32_t entry, int kind, std::int32_t first, std::int32_t last) {
  std::bitset<kLastFontId + 1> used;
  for_each_item(entry, [&](std::uint32_t item) {
    const std::int32_t id = item_id(item, kind);
    if (id >= 0 && id <= kLastFontId) used.set(static_cast<std::size_t>(id));
    return true;
  });
  for (std::int32_t id = first; id <= last; ++id) {
    if (!used.test(static_cast<std::size_t>(id))) return id;
  }
  return 0;
}

// A stored face without its padding (blanks, and the zero bytes of the even rounding).
std::uint32_t trimmed_face_length(const std::uint8_t* face, std::uint32_t length) {
  while (length > 0 && (face[length - 1] == ' ' || face[length - 1] == 0)) --length;
  return length;
}

// --- Font items ------------------------------------------------------------------------------

// An item equal to a put-font block that asks for an id: equal width and height, style bytes
// 0 to 4 and face (the item's without trailing blanks).
std::int32_t equal_font_item(std::uint32_t entry, const BlockSections& parts) {
  std::int32_t found = 0;
  for_each_item(entry, [&](std::uint32_t item) {
    const std::uint8_t* record = container() + item;
    const RecordSections at = record_sections(record);
    const std::uint8_t* fixed = record + at.section1;
    if (font_fixed::Width::get(fixed) != block_word(parts, 0, font_fixed::Width::offset) ||
        font_fixed::Height::get(fixed) != block_word(parts, 0, font_fixed::Height::offset)) {
      return true;
    }
    for (std::size_t b = 0; b < font_style::CharacterSet::offset; ++b) {
      const std::uint8_t have = b < at.length2 ? record[at.section2 + b] : 0;
      if (have != block_byte(parts, 1, b)) return true;
    }
    const std::uint32_t face = trimmed_face_length(record + at.section3, at.length3);
    if (face != parts.length[2] || std::memcmp(record + at.section3, parts.section[2], face) != 0) return true;
    found = font_fixed::Id::get(fixed);
    return false;
  });
  return found;
}

void release_item_font(std::uint32_t item) {
  std::uint8_t* record = container() + item;
  if (record_font_handle(record) == 0) return;
  const GdiHandle handle = record_font_handle(record);
  release_font(record);
  std::uint8_t* fixed = record + record_sections(record).section1;
  font_fixed::HandleLow::put(fixed, 0);
  font_fixed::HandleHigh::put(fixed, 0);
  if (current_font().handle == handle) current_font() = CurrentFont{};
}

// --- Colour items ----------------------------------------------------------------------------

// The 24-byte colour set of a put-colour block, zero where the block's is shorter.
std::array<std::uint8_t, ci::kColourSetLength> block_colour_set(const BlockSections& parts) {
  std::array<std::uint8_t, ci::kColourSetLength> spec{};
  std::memcpy(spec.data(), parts.section[1], std::min<std::uint32_t>(parts.length[1], spec.size()));
  return spec;
}

// The item whose colours equal the colour set: foreground bytes 1 to 6, background bytes
// 9 to 14, and bytes 17 to 22 when the background is a gradient start.
std::int32_t equal_colour_item(std::uint32_t entry, const std::array<std::uint8_t, ci::kColourSetLength>& spec) {
  std::int32_t found = 0;
  const bool gradient = spec[colour_set::Background::offset + colour_record::Kind::offset] ==
                        colour_record::kGradient;
  for_each_item(entry, [&](std::uint32_t item) {
    const std::uint8_t* record = container() + item;
    const RecordSections at = record_sections(record);
    std::array<std::uint8_t, ci::kColourSetLength> have{};
    std::memcpy(have.data(), record + at.section2, std::min<std::size_t>(at.length2, have.size()));
    const auto same = [&](std::size_t from, std::size_t to) {
      return std::equal(spec.begin() + static_cast<std::ptrdiff_t>(from), spec.begin() + static_cast<std::ptrdiff_t>(to),
                        have.begin() + static_cast<std::ptrdiff_t>(from));
    };
    if (!same(1, 7) || !same(9, 15) || (gradient && !same(17, 23))) return true;
    found = item_id(item, kColoursList);
    return false;
  });
  return found;
}

}  // namespace

// --- Lists -----------------------------------------------------------------------------------

std::uint8_t* font_colour_list(std::uint32_t& length, int kind) {
  length = 0;
  if (!valid_kind(kind)) return nullptr;
  const std::uint32_t entry = loaded_entry(kind);
  if (entry == 0) return nullptr;
  length = list_length_at(entry) - kListLengthWord;
  return length != 0 ? container() + items_offset(entry) : nullptr;
}

namespace {

std::uint8_t* next_item(std::uint8_t* item, std::uint32_t& remaining, int kind) {
  if (item == nullptr) {
    std::uint8_t* first = font_colour_list(remaining, kind);
    if (first == nullptr || record_length_at(first, remaining, 0) == 0) {
      remaining = 0;
      return nullptr;
    }
    return first;
  }
  const std::uint32_t length = record_length_at(item, remaining, 0);
  if (length == 0 || length >= remaining) {
    remaining = 0;
    return nullptr;
  }
  remaining -= length;
  std::uint8_t* next = item + length;
  if (record_length_at(next, remaining, 0) == 0) {
    remaining = 0;
    return nullptr;
  }
  return next;
}

}  // namespace

std::uint8_t* next_font_item(std::uint8_t* item, std::uint32_t& remaining) {
  std::uint8_t* next = next_item(item, remaining, kFontsList);
  if (next != nullptr) current_font().record = next;
  return next;
}

std::uint8_t* next_colour_item(std::uint8_t* item, std::uint32_t& remaining) {
  return next_item(item, remaining, kColoursList);
}

std::uint8_t* find_colour_spec(int id, char side) {
  const ItemPlace place = find_item(kColoursList, id);
  if (place.item == 0) return nullptr;
  std::uint8_t* record = container() + place.item;
  const RecordSections at = record_sections(record);
  const std::size_t offset = side == 'f' ? colour_set::Foreground::offset : colour_set::Background::offset;
  if (at.length2 < offset + colour_record::kSize) return nullptr;
  std::uint8_t* half = record + at.section2 + offset;
  colour_record::Slot::put(half, 0);
  return half;
}

const std::uint8_t* find_second_colour_spec(int id) {
  const ItemPlace place = find_item(kColoursList, id);
  if (place.item == 0) return nullptr;
  const std::uint8_t* record = container() + place.item;
  const RecordSections at = record_sections(record);
  if (at.length2 < colour_set::Second::end) return nullptr;
  return record + at.section2 + colour_set::Second::offset;
}

// --- Colours ---------------------------------------------------------------------------------

int define_colour(std::uint8_t* block) {
  const BlockSections parts = block_sections(block);
  std::int32_t id = static_cast<std::uint16_t>(block_word(parts, 0, 0));
  const std::array<std::uint8_t, ci::kColourSetLength> spec = block_colour_set(parts);
  namespace cs = colour_set;
  constexpr std::size_t kForegroundKind = cs::Foreground::offset + colour_record::Kind::offset;
  constexpr std::size_t kBackgroundKind = cs::Background::offset + colour_record::Kind::offset;
  constexpr std::size_t kForegroundNumber = cs::Foreground::offset + colour_record::SystemNumber::offset;
  constexpr std::size_t kBackgroundNumber = cs::Background::offset + colour_record::SystemNumber::offset;
  if (id == 0 && spec[kForegroundKind] == colour_record::kSystem && spec[kBackgroundKind] == colour_record::kSystem) {
    // The system pairs of the first three built-in colours are those colours.
    for (std::int32_t builtin = 1; builtin <= 3; ++builtin) {
      if (spec[kForegroundNumber] == 2 * builtin - 1 && spec[kBackgroundNumber] == 2 * builtin) {
        put_block_id(parts, builtin);
        return kStoreDone;
      }
    }
  }
  if (id != 0 && (id < kFirstStoreColour || id > kLastColourId)) return kStoreRefused;
  const std::uint32_t entry = loaded_entry(kColoursList);
  if (entry == 0) return kStoreNoMemory;
  std::uint32_t item = 0;
  if (id != 0) {
    item = find_item(kColoursList, id).item;
  } else {
    const std::int32_t equal = equal_colour_item(entry, spec);
    if (equal != 0) {
      put_block_id(parts, equal);
      return kStoreDone;
    }
    id = lowest_free_id(entry, kColoursList, kFirstStoreColour, kLastColourId);
    if (id == 0) return kStoreRefused;
  }
  const std::array<std::uint32_t, 3> wanted = {std::max<std::uint32_t>(ci::kIdLength, round_up_even(parts.length[0])),
                                               std::max<std::uint32_t>(ci::kColourSetLength, round_up_even(parts.length[1])),
                                               round_up_even(parts.length[2])};
  if (item != 0) {
    const std::uint32_t growth = widening(item, wanted);
    if (!item_can_grow(entry, SectionedRecord::RecordLength::get(container() + item), growth)) return kStoreNoMemory;
    widen_item(entry, item, wanted);
  } else {
    const std::uint32_t length = 2 + ci::kHeaderLength + wanted[0] + wanted[1] + wanted[2];
    if (!item_can_grow(entry, 0, length)) return kStoreNoMemory;
    item = append_item(entry, wanted);
  }
  copy_block_into_item(item, parts, true, id);
  put_block_id(parts, id);
  return kStoreDone;
}

int get_colour_definition(std::uint8_t* block) {
  const BlockSections parts = block_sections(block);
  const std::int32_t id = static_cast<std::uint16_t>(block_word(parts, 0, 0));
  if (id >= 1 && id <= kBuiltInColours) {
    std::array<std::uint8_t, 2 * colour_record::kSize> pair{};
    if (colour_rgb_pair(id, pair.data()) != 0) return kStoreRefused;
    std::memcpy(parts.section[1], pair.data(), std::min<std::uint32_t>(parts.length[1], pair.size()));
    return kStoreDone;
  }
  const ItemPlace place = find_item(kColoursList, id);
  if (place.item == 0) return kStoreRefused;
  copy_item_into_block(place.item, parts);
  return kStoreDone;
}

int delete_colour(int id) {
  if (id < kFirstStoreColour) return kStoreRefused;
  const ItemPlace place = find_item(kColoursList, id);
  if (place.item == 0) return kStoreRefused;
  cut_item(place.entry, place.item);
  return kStoreDone;
}

// --- Fonts -----------------------------------------------------------------------------------

int set_font_definition(std::uint8_t* block) {
  const BlockSections parts = block_sections(block);
  std::int32_t id = block_word(parts, 0, 0);
  if (id < 0 || id > kLastFontId) return kStoreRefused;
  const std::uint32_t entry = loaded_entry(kFontsList);
  if (entry == 0) return kStoreNoMemory;
  if (id == 0) {
    const std::int32_t equal = equal_font_item(entry, parts);
    if (equal != 0) {
      put_block_id(parts, equal);
      return kStoreDone;
    }
    id = lowest_free_id(entry, kFontsList, kFirstFontId, kLastFontId);
    if (id == 0) return kStoreRefused;
    put_block_id(parts, id);
  }
  const std::array<std::uint32_t, 3> wanted = {std::max<std::uint32_t>(font_item::kFixedLength, parts.length[0]),
                                               std::max<std::uint32_t>(font_item::kStyleLength, round_up_even(parts.length[1])),
                                               round_up_even(parts.length[2])};
  std::uint32_t item = find_item(kFontsList, id).item;
  if (item != 0) {
    const std::uint32_t growth = widening(item, wanted);
    if (!item_can_grow(entry, SectionedRecord::RecordLength::get(container() + item), growth)) return kStoreNoMemory;
    const bool carries_handle = block_word(parts, 0, font_fixed::HandleLow::offset) != 0 ||
                                block_word(parts, 0, font_fixed::HandleLow::offset + 2) != 0;
    if (!carries_handle) release_item_font(item);
    forget_current_font_record();
    widen_item(entry, item, wanted);
  } else {
    const std::uint32_t length = 2 + font_item::kHeaderLength + wanted[0] + wanted[1] + wanted[2];
    if (!item_can_grow(entry, 0, length)) return kStoreNoMemory;
    forget_current_font_record();
    item = append_item(entry, wanted);
  }
  copy_block_into_item(item, parts, false, id);
  return kStoreDone;
}

int get_font_definition(std::uint8_t* block) {
  const BlockSections parts = block_sections(block);
  const std::int32_t id = block_word(parts, 0, 0);
  if (id < kFirstFontId) return kStoreRefused;
  const ItemPlace place = find_item(kFontsList, id);
  if (place.item == 0) return kStoreRefused;
  copy_item_into_block(place.item, parts);
  return kStoreDone;
}

int delete_font(int id) {
  if (id < kFirstFontId) return kStoreRefused;
  const ItemPlace place = find_item(kFontsList, id);
  if (place.item == 0) return kStoreRefused;
  release_item_font(place.item);
  forget_current_font_record();
  cut_item(place.entry, place.item);
  return kStoreDone;
}

// --- Saving, loading, dropping ---------------------------------------------------------------

int save_font_colour_list(int kind) {
  if (!valid_kind(kind)) return kStoreRefused;
  std::uint32_t length = 0;
  if (font_colour_list(length, kind) == nullptr) return kStoreDone;
  const std::uint32_t entry = find_entry(kind);
  const std::uint8_t* list = container() + entry + kKindWord;
  const std::vector<std::uint8_t> record(list, list + list_length_at(entry));
  const FontsLibraryUse use(true);
  if (!use.open()) return kStoreDone;
  const int written = write_panel_record(record_name_of(kind), record.data(), static_cast<std::uint32_t>(record.size()));
  return written == kLibraryDone ? kStoreDone : kStoreNoMemory;
}

int load_font_colour_list(const std::uint8_t* data, int kind) {
  if (!valid_kind(kind)) return kStoreRefused;
  const std::uint32_t stated = data != nullptr ? get_u16le(data) : 0;
  return install_list(kind, normalised_list(data, stated, kind));
}

void drop_font_colour_list(int kind) {
  const std::uint32_t entry = find_entry(kind);
  if (entry == 0) return;
  if (kind == kFontsList) {
    for_each_item(entry, [](std::uint32_t item) {
      release_item_font(item);
      return true;
    });
    forget_current_font_record();
  }
  close_gap(entry, kKindWord + list_length_at(entry));
}

void release_fonts() {
  loading_suppressed() = true;
  release_all_fonts();
  loading_suppressed() = false;
  drop_font_colour_list(kFontsList);
}

void release_fonts_and_colours() {
  release_fonts();
  release_descriptor_fonts();
  drop_font_colour_list(kColoursList);
}

}  // namespace wdx
