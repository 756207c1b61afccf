// Menu records in MenuBlocks: loading, defining, writing, reading and changing items, and the
// accelerator lookup.
#include "runtime/model/run_time_menus.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/menu_bar.h"
#include "runtime/model/menu_record.h"
#include "runtime/model/model_state.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/runtime_context.h"
#include "runtime/memory/memory_blocks.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/panelfile/panel_library.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace mb = menu_block;
namespace mr = menu_record;
namespace mh = menu_header;
namespace words = menu_item_words;
namespace letters = menu_item_letters;

// The record and section lengths are 16-bit words. Growth is checked against this limit in 32 bits
// first, because a wrapped length would make the sections unreadable.
constexpr std::uint32_t kMostRecordLength = 0xFFFF;
constexpr std::uint32_t kBlockStep = 0x4000;  // blocks grow and move by at most this at once


std::uint8_t* record_of(std::uint8_t* block) { return block + mb::kRecordOffset; }
// A block too short to hold a record has room 0, which check_menu_record refuses.
std::uint32_t record_room(const std::uint8_t* block) {
  const std::uint32_t length = mb::BlockLength::get(block);
  return length > mb::kRecordOffset ? length - mb::kRecordOffset : 0;
}

// A null block or an unsound record gives a view with a null record. Callers test that, or rely on
// its count of 0 to make their loops do nothing.
MenuView view_of_block(std::uint8_t* block) {
  if (block == nullptr) return {};
  return view_menu_record(record_of(block), record_room(block));
}

bool is_named_block(const std::uint8_t* block, const std::uint8_t* name) {
  return mb::BlockLength::get(block) >= mb::kRecordOffset && std::memcmp(mb::Name::at(block), name, kPanelNameSize) == 0;
}

// The window's menu block of a name, null when none is loaded for the window.
std::uint8_t* window_menu_block(const std::uint8_t* name) {
  const std::int16_t id = current_window_id();
  for (std::uint8_t* block = next_block(nullptr); block != nullptr; block = next_block(block)) {
    // Several windows can each have a block of the same name, so the owner has to match as well.
    // The state keeps out blocks of the same name that are not menus.
    if (is_named_block(block, name) && mb::Owner::get(block) == id && mb::State::get(block) == panel_block::kMenuState) {
      return block;
    }
  }
  return nullptr;
}

// --- The current window's menu words ---------------------------------------------------------

std::uint8_t* window_options_part(std::size_t end) {
  // Callers pass the end of the field they want. The result is the start of the whole options
  // part, or null when the part is too short to reach that field.
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && window.options_length >= end ? window.options : nullptr;
}

// Loading and defining pass -1 and clearing passes 0. The two window parts are tested separately,
// so one that is missing or too short does not keep the other from being written.
void set_window_menu(const std::uint8_t* name, std::int16_t has_menu) {
  const CurrentWindow& window = runtime_context().window;
  if (window.fixed != nullptr && window.fixed_length >= window_fixed::MenuRows::end) {
    window_fixed::MenuRows::put(window.fixed, has_menu);
  }
  if (std::uint8_t* options = window_options_part(window_options::MenuName::end)) window_options::MenuName::put(options, name);
}

// Writes the name but leaves the MenuRows word alone. define_menu calls it before it needs memory,
// so the name stays in the options even when the definition then fails.
void remember_menu_name(const std::uint8_t* name) {
  if (std::uint8_t* options = window_options_part(window_options::MenuName::end)) window_options::MenuName::put(options, name);
}

// Without a current window, or in the kNoOsWindow show mode, loading, defining and clearing change
// only the records and leave the native menu alone.
bool builds_native_menu() { return runtime_context().window.record != nullptr && current_show_mode() != window_options::kNoOsWindow; }

// --- Records ---------------------------------------------------------------------------------

void set_changed(const MenuView& view) {
  if (view.names_length > menu_names::Changed::offset) menu_names::Changed::put(view.record + view.names_at, 1);
}

void name_of(const MenuView& view, std::uint8_t* name) {
  copy_window_name(name, view.record + view.names_at, std::min<std::size_t>(view.names_length, kPanelNameSize));
}

// Word 0 is the header length, and words 1 to 3 are the lengths of the count, names and items
// sections. define_menu uses the same numbering for its three parts.
std::uint16_t header_word(const std::uint8_t* record, std::size_t n) { return get_u16le(record + mr::kHeaderOffset + 2 * n); }
void put_header_word(std::uint8_t* record, std::size_t n, std::uint32_t value) {
  put_u16le(record + mr::kHeaderOffset + 2 * n, static_cast<std::uint16_t>(value));
}

// Opens n zero bytes at a block offset, the block growing and moving (the current menu
// follows it); null when it could not grow.
std::uint8_t* open_block_gap(std::uint8_t* block, std::uint32_t at, std::uint32_t n) {
  while (n > 0) {
    // grow_block and shift_block_bytes take signed 16-bit amounts, so a large gap is opened in
    // pieces at the same offset: 0x9000 bytes go as 0x4000, 0x4000 and 0x1000.
    const std::uint32_t step = std::min(n, kBlockStep);
    std::uint8_t* grown = grow_block(block, static_cast<std::int16_t>(step));
    if (grown == nullptr) return nullptr;
    // The comparison needs the old address, so it comes before block is overwritten. Without it
    // the current menu would still point to where the block was.
    if (runtime_context().menu == block) runtime_context().menu = grown;
    block = grown;
    shift_block_bytes(block, at, static_cast<std::int16_t>(step));
    n -= step;
  }
  return block;
}

// Grows the stored and inner lengths of a block's record by n.
void add_to_record_lengths(std::uint8_t* block, std::uint32_t n) {
  // The caller has already checked the sum against kMostRecordLength, so neither 16-bit length
  // wraps here.
  std::uint8_t* record = record_of(block);
  mr::StoredLength::put(record, static_cast<std::uint16_t>(mr::StoredLength::get(record) + n));
  mr::InnerLength::put(record, static_cast<std::uint16_t>(mr::InnerLength::get(record) + n));
}

// A new MenuBlock for the current window holding a copy of a sound record; null when the
// block table is full.
std::uint8_t* new_menu_block(const std::uint8_t* name, const std::uint8_t* record, std::uint32_t length) {
  // The block gets its own copy of the bytes and belongs to the current window, so later item
  // changes do not reach the source record.
  std::uint8_t* block = alloc_block(mb::kRecordOffset + length);
  if (block == nullptr) return nullptr;
  std::memcpy(record_of(block), record, length);
  mb::Owner::put(block, current_window_id());
  mb::Name::put(block, name);
  mb::State::put(block, panel_block::kMenuState);
  return block;
}

// The caller's block of an item operation: its parts and lengths (lead and text cut to part 3).
struct ItemRequest {
  ParameterBlock view;
  std::uint8_t* part1 = nullptr;
  std::uint8_t* part2 = nullptr;
  std::uint8_t* part3 = nullptr;
  std::uint32_t length1 = 0, length2 = 0, length3 = 0, lead = 0, text = 0;
  explicit ItemRequest(std::uint8_t* block) : view(block) {
    length1 = view.list_word(1);
    length2 = view.list_word(2);
    length3 = view.list_word(3);
    // The text is cut to part 3 first and the lead gets what is left: with a part of 20, a text of
    // 15 and a lead of 8 become 15 and 5. The two can therefore not overlap.
    text = std::min<std::uint32_t>(view.list_word(menu_item_request::kTextWord), length3);
    lead = std::min<std::uint32_t>(view.list_word(menu_item_request::kLeadWord), length3 - text);
    part1 = view.area(1);
    part2 = view.area(2);
    part3 = view.area(3);
  }
  // The argument is a byte offset into part 1. A part too short for the word reads as 0, so short
  // item blocks are accepted.
  std::int16_t word(std::size_t at) const { return at + 2 <= length1 ? get_i16le(part1 + at) : 0; }
  // The text ends where part 3 ends, while the lead begins where it begins. With a part of 20 and
  // a text of 15 the text starts at byte 5.
  std::uint8_t* text_place() const { return part3 + length3 - text; }
};

// The index of the item with a command id, count when none.
std::uint32_t index_of(const MenuView& menu, std::int16_t command_id) {
  // The first match wins when an id occurs twice. Callers compare the result with the count, which
  // also covers an empty view, where both are 0.
  for (std::uint32_t i = 0; i < menu.count; ++i) {
    if (menu.command_id(i) == command_id) return i;
  }
  return menu.count;
}

// Overwrites the record item at an index from an item block.
void overwrite_item(const MenuView& menu, std::uint32_t index, const ItemRequest& request) {
  std::uint8_t* item = menu.item(index);
  // Parts 1 and 2 are copied only as far as both sides reach. Whatever lies behind a shorter
  // request keeps its value, which is zero in a newly opened slot.
  std::memcpy(item, request.part1, std::min<std::uint32_t>(request.length1, menu.part1));
  std::memcpy(item + menu.part1, request.part2, std::min<std::uint32_t>(request.length2, menu.part2));
  std::uint8_t* lead = menu.lead_of(index);
  // Unlike the first two parts, lead and text are filled with blanks first, so a shorter new text
  // leaves no tail of the old one.
  std::memset(lead, ' ', menu.lead);
  std::memcpy(lead, request.part3, std::min<std::uint32_t>(request.lead, menu.lead));
  std::uint8_t* text = menu.text_of(index);
  std::memset(text, ' ', menu.text);
  // Records keep the text in the ANSI code page while callers pass it in the OEM one. The
  // functions that read items convert it back.
  oem_to_ansi(std::min<std::uint32_t>(request.text, menu.text), reinterpret_cast<const char*>(request.text_place()),
              reinterpret_cast<char*>(text));
}

// Opens room for one item at an index of the current menu's record; the view of the grown
// record, or no view when the block could not grow.
MenuView open_item_slot(const MenuView& menu, std::uint32_t index) {
  // The caller must go on with the returned view: growing can move the block, and the old view
  // still has the old count and record pointer.
  std::uint8_t* block = runtime_context().menu;
  // The bytes a delete freed at the end of the items are taken first.
  if (menu.items_length >= (menu.count + 1) * menu.item_size) {
    std::uint8_t* items = menu.record + menu.items_at;
    // Source and target overlap by all but one item, so this has to be memmove.
    std::memmove(items + (index + 1) * menu.item_size, items + index * menu.item_size,
                 (menu.count - index) * menu.item_size);
    std::memset(items + index * menu.item_size, 0, menu.item_size);
    put_u16le(menu.record + menu.count_at, static_cast<std::uint16_t>(menu.count + 1));
    return view_of_block(block);
  }
  if (mr::StoredLength::get(menu.record) + menu.item_size > kMostRecordLength ||
      menu.items_length + menu.item_size > kMostRecordLength) {
    return {};
  }
  // This is an offset from the block start, so it stays right when the block moves.
  const std::uint32_t at = mb::kRecordOffset + menu.items_at + index * menu.item_size;
  block = open_block_gap(block, at, menu.item_size);
  if (block == nullptr) return {};
  std::uint8_t* record = record_of(block);
  // The items length and the record lengths have to be raised together before the next view is
  // taken: the check refuses sections that reach past the stored length, and the view cuts the
  // count to the items that fit.
  put_header_word(record, 3, menu.items_length + menu.item_size);
  add_to_record_lengths(block, menu.item_size);
  MenuView grown = view_of_block(block);
  put_u16le(record + grown.count_at, static_cast<std::uint16_t>(menu.count + 1));
  // The view holds a copy of the count, so it is taken again after the count word changes.
  grown = view_of_block(block);
  return grown;
}

}  // namespace

// --- Views -----------------------------------------------------------------------------------

std::int16_t MenuView::command_id(std::uint32_t index) const {
  // A record may have shorter parts than these fields need. A field that is not there reads as 0
  // in this and the other accessors, instead of reading into the next part.
  return part1 >= words::CommandId::end ? words::CommandId::get(item(index)) : 0;
}
std::int16_t MenuView::parent_id(std::uint32_t index) const {
  return part1 >= words::ParentId::end ? words::ParentId::get(item(index)) : 0;
}
std::int16_t MenuView::key(std::uint32_t index) const { return part1 >= words::Key::end ? words::Key::get(item(index)) : 0; }
std::uint8_t MenuView::type(std::uint32_t index) const {
  return part2 >= letters::Type::end ? letters::Type::get(item(index) + part1) : 0;
}
std::uint8_t MenuView::state(std::uint32_t index) const {
  // Only the bits in kStateMask are returned, so callers can compare the state directly with
  // values such as kGrayed.
  return part2 >= letters::State::end ? static_cast<std::uint8_t>(letters::State::get(item(index) + part1) & letters::kStateMask)
                                      : 0;
}

// Returns null for a sound record, else the reason it was refused. The order matters: the room
// must cover the lead and header before their words are read, and the header must have its nine
// words before the section lengths are used.
const char* check_menu_record(const std::uint8_t* record, std::uint32_t room) {
  if (room < mr::kHeaderOffset + mh::kSize) return "menu record shorter than its lead and header";
  const std::uint32_t stored = mr::StoredLength::get(record);
  if (stored > room) return "menu record reaches past its block";
  if (stored < mr::kHeaderOffset + mh::kSize) return "menu record shorter than its header";
  if (mr::Marker::get(record) != mr::kMarker) return "not a menu record";
  const std::uint8_t* header = record + mr::kHeaderOffset;
  const std::uint32_t header_length = mh::HeaderLength::get(header);
  if (header_length < mh::kSize) return "menu header lacks its nine words";
  // The sum is formed in 32 bits, so large section lengths cannot wrap to a small end that would
  // pass. A record may be longer than its sections, but not shorter.
  const std::uint32_t end = mr::kHeaderOffset + header_length + mh::CountLength::get(header) +
                            mh::NamesLength::get(header) + mh::ItemsLength::get(header);
  if (end > stored) return "menu sections reach past the record";
  return nullptr;
}

MenuView view_menu_record(std::uint8_t* record, std::uint32_t room) {
  MenuView view;
  if (record == nullptr || check_menu_record(record, room) != nullptr) return view;
  const std::uint8_t* header = record + mr::kHeaderOffset;
  view.record = record;
  view.stored_length = mr::StoredLength::get(record);
  view.count_length = mh::CountLength::get(header);
  view.names_length = mh::NamesLength::get(header);
  view.items_length = mh::ItemsLength::get(header);
  view.part1 = mh::Part1Length::get(header);
  view.part2 = mh::Part2Length::get(header);
  view.part3 = mh::Part3Length::get(header);
  // Text and lead are cut to part 3 so that they stay inside the item: with a part 3 of 30, a
  // stated text of 40 becomes 30 and leaves a lead of 0.
  view.text = std::min(mh::TextLength::get(header), view.part3);
  view.lead = std::min<std::uint16_t>(mh::LeadLength::get(header), static_cast<std::uint16_t>(view.part3 - view.text));
  view.count_at = mr::kHeaderOffset + mh::HeaderLength::get(header);
  view.names_at = view.count_at + view.count_length;
  view.items_at = view.names_at + view.names_length;
  view.item_size = std::uint32_t{view.part1} + view.part2 + view.part3;
  const std::uint32_t stated = view.count_length >= 2 ? get_u16le(record + view.count_at) : 0;
  // The stated count is not taken on its word: 5 items of 30 bytes in a section of 100 count as 3.
  // An item size of 0 gives no items and avoids the division.
  view.count = view.item_size != 0 ? std::min(stated, view.items_length / view.item_size) : 0;
  return view;
}

// Built anew on each call, because a view holds raw pointers and copied lengths that go stale when
// the block moves or changes.
MenuView current_menu_view() { return view_of_block(runtime_context().menu); }

int select_menu(std::uint8_t* block) {
  runtime_context().menu = block;
  return 0;
}

int select_window_menu() {
  const std::uint8_t* options = window_options_part(window_options::MenuName::end);
  // A name whose first byte is a blank or a control character means the window has no menu.
  // clear_window_menu relies on this when it stores a blank name.
  if (options == nullptr || options[window_options::MenuName::offset] < 33) return select_menu(nullptr);
  return select_menu(window_menu_block(options + window_options::MenuName::offset));
}

// --- Lookups ---------------------------------------------------------------------------------

std::int16_t find_menu_item(std::int16_t key) {
  select_window_menu();
  const MenuView menu = current_menu_view();
  // Items without a key word also read as key 0, so looking for 0 would find one of them. The
  // window's menu has been made current by then all the same.
  if (key == 0) return 0;
  for (std::uint32_t i = 0; i < menu.count; ++i) {
    // Submenus and grayed items are passed over, so a later usable item with the same key can
    // still be found.
    if (menu.type(i) != letters::kSubmenu && menu.state(i) != letters::kGrayed && menu.key(i) == key) {
      return menu.command_id(i);
    }
  }
  return 0;
}

int find_window_menu_item(std::int16_t command_id) {
  select_window_menu();
  const MenuView menu = current_menu_view();
  const std::uint32_t index = index_of(menu, command_id);
  // The index counts items in record order, submenus included, and -1 stands for both no menu and
  // no such item.
  return index < menu.count ? static_cast<int>(index) : -1;
}

int menu_key_lookup(std::int16_t command_id) {
  select_window_menu();
  const MenuView menu = current_menu_view();
  const std::uint32_t index = index_of(menu, command_id);
  return index < menu.count && menu.type(index) == letters::kListedEnding ? 1 : 0;
}

std::uint32_t find_item_subtree_end(const MenuView& menu, std::uint32_t index) {
  if (index >= menu.count) return menu.count;
  // Relies on items following their parent directly. For ids 1, 2, 3, 4 with parents 0, 1, 2, 0
  // the walk from index 0 collects 1, 2 and 3 and stops at the fourth, returning 3, the index
  // after the subtree.
  std::vector<std::int16_t> ancestors{menu.command_id(index)};
  std::uint32_t next = index + 1;
  for (; next < menu.count; ++next) {
    if (std::find(ancestors.begin(), ancestors.end(), menu.parent_id(next)) == ancestors.end()) break;
    ancestors.push_back(menu.command_id(next));
  }
  return next;
}

// --- Workers ---------------------------------------------------------------------------------

int load_menu_record(const std::uint8_t* name) {
  // Three sources are tried in turn: a block the window already has, a shared block that is copied
  // for the window, and the panel library. A block already loaded is used as it stands, including
  // changes made to it.
  const std::int16_t window_id = current_window_id();
  std::uint8_t* block = nullptr;
  for (std::uint8_t* candidate = next_block(nullptr); candidate != nullptr; candidate = next_block(candidate)) {
    if (is_named_block(candidate, name) && mb::Owner::get(candidate) == window_id) {
      // A block of this window that has the name but is not a menu ends the search, without trying
      // the shared blocks or the library.
      if (mb::State::get(candidate) != panel_block::kMenuState) return kMenuNotFound;
      block = candidate;
      break;
    }
  }
  if (block == nullptr) {
    for (std::uint8_t* shared = next_block(nullptr); shared != nullptr; shared = next_block(shared)) {
      const std::int16_t owner = mb::Owner::get(shared);
      // Only blocks with owner 0 or the in-memory owner are shared. One that belongs to another
      // window is passed over, even under the same name.
      if (!is_named_block(shared, name) || (owner != 0 && owner != panel_block::kInMemoryOwner)) continue;
      const std::int16_t state = mb::State::get(shared);
      if (state != panel_block::kMenuState && state != panel_block::kInMemoryState) return kMenuNotFound;
      std::uint8_t* record = record_of(shared);
      // new_menu_block copies without checking, so the record is checked here first.
      if (check_menu_record(record, record_room(shared)) != nullptr) return kMenuNotFound;
      block = new_menu_block(name, record, record_room(shared));
      if (block == nullptr) return kMenuNoMemory;
      break;
    }
  }
  if (block == nullptr) {
    const std::uint32_t length = find_panel_record(name);
    if (length == 0) return kMenuNotFound;
    block = alloc_block(mb::kRecordOffset + length);
    if (block == nullptr) {
      // No read follows on this path, so the library has to be released here.
      unlock_panel_library();
      return kMenuNoMemory;
    }
    // A short read or an unsound record gives the block back before it has an owner or a name, so
    // no lookup can come upon it.
    if (read_panel_record(name, record_of(block), length) != length || check_menu_record(record_of(block), length) != nullptr) {
      free_block(block);
      return kMenuNotFound;
    }
    mb::Owner::put(block, window_id);
    mb::Name::put(block, name);
    mb::State::put(block, panel_block::kMenuState);
  }
  // The block must be current before the next line, which marks the changed flag through the
  // current menu.
  select_menu(block);
  set_changed(current_menu_view());
  set_window_menu(name, -1);
  if (builds_native_menu()) build_panel_menu();
  return kMenuDone;
}

int define_menu(std::uint8_t* request_block) {
  const ParameterBlock request(request_block);
  // The list must cover all nine header words, since its lengths and part words are copied into
  // the header below.
  if (request.list_length() < mh::kSize) return kMenuNotFound;
  const std::uint32_t count_length = request.list_word(1);
  const std::uint32_t names_length = request.list_word(2);
  const std::uint32_t items_length = request.list_word(3);
  std::uint8_t name[kPanelNameSize];
  copy_window_name(name, request.area(2), std::min<std::size_t>(names_length, kPanelNameSize));
  remember_menu_name(name);

  std::uint8_t* block = window_menu_block(name);
  if (block == nullptr) {
    // A new record starts with the fixed count and names lengths and the caller's items length.
    // Anything longer, including the byte that rounds an odd items length up, is added by the
    // growth steps below.
    const std::uint32_t stored = items_length + 60;
    if (stored > kMostRecordLength) return kMenuNoMemory;
    block = alloc_block(round_up_even(items_length) + 76);
    if (block == nullptr) return kMenuNoMemory;
    std::uint8_t* record = record_of(block);
    mr::StoredLength::put(record, static_cast<std::uint16_t>(stored));
    mr::Marker::put(record, mr::kMarker);
    mr::InnerLength::put(record, static_cast<std::uint16_t>(items_length + 56));
    put_header_word(record, 0, mh::kSize);
    put_header_word(record, 1, mh::kCountLength);
    put_header_word(record, 2, mh::kNamesLength);
    put_header_word(record, 3, items_length);
    mb::Owner::put(block, current_window_id());
    mb::Name::put(block, name);
    mb::State::put(block, panel_block::kMenuState);
  }
  // Each part grows to the caller's when that is longer; the record never shrinks.
  const std::array<std::uint32_t, 3> wanted = {count_length, round_up_even(names_length), round_up_even(items_length)};
  {
    const MenuView view = view_of_block(block);
    if (view.record == nullptr) return kMenuNotFound;
    // The growth of all three sections is added up before any of them is enlarged, so a definition
    // that is too long is refused with an existing record still unchanged.
    std::uint32_t growth = 0;
    for (std::size_t part = 0; part < 3; ++part) {
      const std::uint32_t have = header_word(view.record, part + 1);
      if (wanted[part] > have) growth += wanted[part] - have;
    }
    if (view.stored_length + growth > kMostRecordLength) return kMenuNoMemory;
  }
  for (std::size_t part = 0; part < 3; ++part) {
    // Each pass needs a new view: enlarging the count section by 2 bytes moves names and items by
    // 2, and the block itself may have moved.
    const MenuView view = view_of_block(block);
    const std::uint32_t have = header_word(view.record, part + 1);
    if (wanted[part] <= have) continue;
    const std::uint32_t starts[3] = {view.count_at, view.names_at, view.items_at};
    // The gap opens at the end of the section, so its present bytes stay in place and only the
    // sections behind it move.
    std::uint8_t* grown = open_block_gap(block, mb::kRecordOffset + starts[part] + have, wanted[part] - have);
    if (grown == nullptr) return kMenuNoMemory;
    block = grown;
    put_header_word(record_of(block), part + 1, wanted[part]);
    add_to_record_lengths(block, wanted[part] - have);
  }
  std::uint8_t* record = record_of(block);
  // The part lengths are replaced even in an existing record. This has to come before the next
  // view, which works out item size and text place from them.
  for (std::size_t word = menu_request::kFirstPartWord; word <= 8; ++word) put_header_word(record, word, request.list_word(word));
  const MenuView places = view_of_block(block);
  if (places.record == nullptr) return kMenuNotFound;
  // The copies use the caller's own lengths, which fit because each section is by now at least
  // that long.
  std::memcpy(record + places.count_at, request.area(1), count_length);
  std::memcpy(record + places.names_at, request.area(2), names_length);
  std::memcpy(record + places.items_at, request.area(3), items_length);
  // The item count is the one just copied in.
  const MenuView view = view_of_block(block);
  if (view.record == nullptr) return kMenuNotFound;
  // The record may hold more items than the caller sent. Only those just copied are converted,
  // since converting the older ones again would spoil text that is already ANSI.
  const std::uint32_t given = view.item_size != 0 ? items_length / view.item_size : 0;
  for (std::uint32_t i = 0; i < std::min(view.count, given); ++i) {
    // The text is the last part of an item: with an item size of 40 and a text of 20, item 2 has
    // its text at byte 100. The source is the caller's area, and the result replaces the raw copy
    // made above.
    const std::uint8_t* source = request.area(3) + i * view.item_size + view.item_size - view.text;
    oem_to_ansi(view.text, reinterpret_cast<const char*>(source), reinterpret_cast<char*>(view.text_of(i)));
  }
  set_changed(view);
  select_menu(block);
  set_window_menu(name, -1);
  if (builds_native_menu()) build_panel_menu();
  return kMenuDone;
}

int write_window_menu() {
  select_window_menu();
  std::uint8_t* block = runtime_context().menu;
  const MenuView view = view_of_block(block);
  if (view.record == nullptr) return kMenuDone;
  std::uint8_t name[kPanelNameSize];
  // The name written to the library comes from the record's names section, not from the window
  // options that selected the block.
  name_of(view, name);
  const int written = write_panel_record(name, view.record, record_room(block));
  // The library is reopened whether or not the write succeeded, and the caller still gets the
  // result of the write.
  reopen_current_library();
  return written;
}

int get_menu_definition(std::uint8_t* request_block) {
  select_window_menu();
  const MenuView menu = current_menu_view();
  // Without a menu the call succeeds and leaves the caller's areas as they were.
  if (menu.record == nullptr) return kMenuDone;
  ParameterBlock request(request_block);
  std::memcpy(request.area(1), menu.record + menu.count_at, std::min<std::uint32_t>(request.list_word(1), menu.count_length));
  std::memcpy(request.area(2), menu.record + menu.names_at, std::min<std::uint32_t>(request.list_word(2), menu.names_length));
  const std::uint32_t items_room = request.list_word(3);
  std::uint8_t* items = request.area(3);
  std::array<std::uint32_t, 5> parts{};
  bool whole = items_room > 0;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    parts[i] = request.list_word(menu_request::kFirstPartWord + i);
    // Five zero part words with room for items ask for the items in the record's own layout. Any
    // nonzero part word selects the caller's layout instead.
    whole = whole && parts[i] == 0;
  }
  std::uint8_t* list = request_block + parameter_block::kListOffset;
  if (whole) {
    const std::uint32_t copied = std::min<std::uint32_t>(items_room, menu.items_length);
    std::memcpy(items, menu.record + menu.items_at, copied);
    // Word 3 is lowered to the bytes delivered when the caller offered more. It is left alone when
    // the items were cut to fit.
    if (items_room > menu.items_length) put_u16le(list + 2 * 3, menu.items_length);
    // Only items that were copied whole are converted; an item cut off at the end of the room
    // keeps its ANSI text.
    for (std::uint32_t i = 0; i < menu.count && (i + 1) * menu.item_size <= copied; ++i) {
      char* text = reinterpret_cast<char*>(items + i * menu.item_size + menu.item_size - menu.text);
      ansi_to_oem(menu.text, text, text);
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
      const std::size_t word = menu_request::kFirstPartWord + i;
      // The caller named no layout, so it gets the record's part lengths back to find its way
      // through the items.
      if (request.has_list_word(word)) put_u16le(list + 2 * word, header_word(menu.record, word));
    }
    return kMenuDone;
  }
  const std::uint32_t size = parts[0] + parts[1] + parts[2];
  // Also reached when there is no room for items and all part words are zero.
  if (size == 0) return kMenuDone;
  const std::uint32_t text = std::min(parts[4], parts[2]);
  const std::uint32_t lead = std::min(parts[3], parts[2] - text);
  // Only whole items are delivered: a room of 100 with a size of 30 takes 3. Bytes of an item that
  // the record's shorter parts do not cover keep what the caller had there.
  for (std::uint32_t i = 0; i < menu.count && (i + 1) * size <= items_room; ++i) {
    std::uint8_t* target = items + i * size;
    const std::uint8_t* source = menu.item(i);
    std::memcpy(target, source, std::min<std::uint32_t>(parts[0], menu.part1));
    std::memcpy(target + parts[0], source + menu.part1, std::min<std::uint32_t>(parts[1], menu.part2));
    std::memcpy(target + parts[0] + parts[1], menu.lead_of(i), std::min<std::uint32_t>(lead, menu.lead));
    ansi_to_oem(std::min<std::uint32_t>(text, menu.text), reinterpret_cast<const char*>(menu.text_of(i)),
                reinterpret_cast<char*>(target + size - text));
  }
  return kMenuDone;
}

int change_menu_item(std::uint8_t* request_block, int mode) {
  select_window_menu();
  MenuView menu = current_menu_view();
  // An item size of 0 is refused because it leaves no items to address.
  if (menu.record == nullptr || menu.item_size == 0) return kMenuNotFound;
  const ItemRequest request(request_block);
  const std::int16_t command_id = request.word(words::CommandId::offset);
  const std::int16_t parent_id = request.word(words::ParentId::offset);
  if (mode == 'i') {
    // For an insert the parent word of the request names the item to insert in front of, not the
    // new item's parent.
    const std::uint32_t reference = index_of(menu, parent_id);
    if (reference == menu.count) return kMenuNotFound;
    // The new item becomes a sibling of the reference item. Its real parent id is written into the
    // caller's block, from which overwrite_item then copies it.
    if (request.length1 >= words::ParentId::end) words::ParentId::put(request.part1, menu.parent_id(reference));
    menu = open_item_slot(menu, reference);
    if (menu.record == nullptr) return kMenuNoMemory;
    overwrite_item(menu, reference, request);
    apply_menu_item_change(reference, kMenuItemInsert);
  } else if (mode == 'd') {
    const std::uint32_t index = index_of(menu, command_id);
    if (index == menu.count) return kMenuNotFound;
    // The change is announced while the record still holds the item and its children at their old
    // indexes. The other modes change the record first.
    apply_menu_item_change(index, kMenuItemDelete);
    // Deleting a submenu takes everything below it along.
    const std::uint32_t end = find_item_subtree_end(menu, index);
    const std::uint32_t at = mb::kRecordOffset + menu.items_at + index * menu.item_size;
    const std::uint32_t used = menu.items_at + menu.count * menu.item_size;
    // Only the items move up: the record keeps its lengths, the freed item bytes are zero.
    std::vector<std::uint8_t> behind(menu.record + menu.items_at + end * menu.item_size, menu.record + used);
    std::uint8_t* block = runtime_context().menu;
    // With 6 items, index 1 and end 3, items 3 to 5 move to places 1 to 3, two item places are
    // zeroed and the count becomes 4. open_item_slot can use the freed places again.
    if (!behind.empty()) std::memcpy(block + at, behind.data(), behind.size());
    std::memset(block + at + behind.size(), 0, (end - index) * menu.item_size);
    put_u16le(menu.record + menu.count_at, static_cast<std::uint16_t>(menu.count - (end - index)));
  } else {
    std::uint32_t index = index_of(menu, command_id);
    if (index < menu.count) {
      overwrite_item(menu, index, request);
      apply_menu_item_change(index, kMenuItemModify);
    } else {
      // After the subtree of the last item that is the parent or one of its children.
      index = menu.count;
      // Searching from the back finds the last relative. With ids 1, 2, 3 and parents 0, 1, 0, a
      // new child of 1 matches at index 1 and goes to index 2, in front of item 3. With no
      // relative at all it goes to the end.
      for (std::uint32_t i = menu.count; i-- > 0;) {
        if (menu.command_id(i) == parent_id || menu.parent_id(i) == parent_id) {
          index = find_item_subtree_end(menu, i);
          break;
        }
      }
      menu = open_item_slot(menu, index);
      if (menu.record == nullptr) return kMenuNoMemory;
      overwrite_item(menu, index, request);
      apply_menu_item_change(index, kMenuItemAppend);
    }
  }
  // Uses a new view because adding an item may have moved the block.
  set_changed(current_menu_view());
  return kMenuDone;
}

int get_menu_item(std::uint8_t* request_block) {
  select_window_menu();
  const MenuView menu = current_menu_view();
  if (menu.record == nullptr) return kMenuNotFound;
  const ItemRequest request(request_block);
  const std::uint32_t index = index_of(menu, request.word(words::CommandId::offset));
  if (index == menu.count) return kMenuNotFound;
  const std::uint8_t* item = menu.item(index);
  std::memcpy(request.part1, item, std::min<std::uint32_t>(request.length1, menu.part1));
  std::memcpy(request.part2, item + menu.part1, std::min<std::uint32_t>(request.length2, menu.part2));
  // A request that gives neither lead nor text length gets part 3 as one piece, all of it
  // converted.
  if (request.length3 > 0 && request.lead == 0 && request.text == 0) {
    ansi_to_oem(std::min<std::uint32_t>(request.length3, menu.part3), reinterpret_cast<const char*>(item + menu.part1 + menu.part2),
                reinterpret_cast<char*>(request.part3));
    // Tells the caller how much of its longer part 3 was filled.
    if (request.length3 > menu.part3) put_u16le(request_block + parameter_block::kListOffset + 2 * 3, menu.part3);
    return kMenuDone;
  }
  std::memcpy(request.part3, menu.lead_of(index), std::min<std::uint32_t>(request.lead, menu.lead));
  ansi_to_oem(std::min<std::uint32_t>(request.text, menu.text), reinterpret_cast<const char*>(menu.text_of(index)),
              reinterpret_cast<char*>(request.text_place()));
  return kMenuDone;
}

int clear_window_menu() {
  if (runtime_context().window.record == nullptr) return kMenuDone;
  select_window_menu();
  if (std::uint8_t* block = runtime_context().menu) {
    // The current menu is cleared before its block is freed, so the context does not keep a
    // pointer to freed memory.
    select_menu(nullptr);
    free_block(block);
    reselect_options_panel();
    if (builds_native_menu()) destroy_panel_menu();
  }
  std::uint8_t blank[kPanelNameSize];
  std::memset(blank, ' ', sizeof blank);
  // This and the key flag below are reset even when no block was loaded, so a name left in the
  // options is removed as well.
  set_window_menu(blank, 0);
  if (std::uint8_t* options = window_options_part(window_options::Flags28::end)) {
    window_options::Flags28::put(options, static_cast<std::uint8_t>(window_options::Flags28::get(options) & ~kMenuHasKeys));
  }
  return kMenuDone;
}

int switch_to_owner_window(int flag) {
  // A nonzero flag moves to the owner and a later 0 moves back. There is one remembered window, so
  // pairs of calls cannot be nested.
  std::int16_t& remembered_window = model_state().run_time_menus.remembered_window;
  if (flag == 0) {
    if (remembered_window != 0) select_window_by_id(remembered_window);
    remembered_window = 0;
    return 0;
  }
  // Cleared before the tests, so that when no switch takes place the closing call with 0 leaves
  // the current window alone.
  remembered_window = 0;
  const CurrentWindow& window = runtime_context().window;
  if (window.fixed == nullptr || window.fixed_length < window_fixed::ParentFrame::end ||
      window_fixed::ParentFrame::get(window.fixed) == 0) {
    return 0;
  }
  const std::int16_t owner = window_fixed::Owner::get(window.fixed);
  // The owner must still have a window record; otherwise the current window stays selected and
  // nothing is remembered.
  if (owner == 0 || window_record_by_id(owner) == nullptr) return 0;
  remembered_window = current_window_id();
  select_window_by_id(owner);
  return 0;
}

int reselect_options_panel() {
  const std::uint8_t* options = window_options_part(window_options::PanelName::end);
  // Without a panel name field in the options the current panel stays as it is. An empty name, or
  // one that cannot be selected, leaves no panel current.
  if (options == nullptr) return 0;
  const std::uint8_t* name = options + window_options::PanelName::offset;
  if (window_name_is_empty(name) || select_panel_by_name(name) != 0) clear_current_panel();
  return 0;
}

}  // namespace wdx
