// Static items of the current panel: put-static, get-static, delete-static and their lookups.
#include "runtime/model/static_items.h"

#include <algorithm>
#include <cstring>

#include "runtime/common/parameter_block.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/item_areas.h"
#include "runtime/model/item_display.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/static_record.h"
#include "runtime/model/window_pool.h"
#include "runtime/text/codepage.h"

namespace wdx {

namespace {

namespace sr = static_record;
namespace sf = static_fixed;
namespace st = static_type;

constexpr std::uint8_t kWindowShown = 2;

CurrentPanel& panel() { return runtime_context().panel; }

// Drops bit 15 so that it plays no part in comparisons: 0x8005 counts as id 5, and 0x8000 becomes
// 0, which find_static takes as a search by row and column.
std::int16_t id_bits(std::int16_t id) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(id) & sf::kIdBits); }

// The options are read only when they are long enough to hold the display state; absent or short
// options count as not shown.
bool window_shown() {
  const CurrentWindow& window = runtime_context().window;
  return window.options != nullptr && window.options_length >= window_options::DisplayState::end &&
         window_options::DisplayState::get(window.options) == kWindowShown;
}

// The kind letter of a record without its erase bit.
std::uint8_t kind_of(const RecordPlace& record) {
  // While an item is erased its kind carries 0x80, so 'm' (0x6D) reads as 0xED; masking lets the
  // comparisons with kLine and kMultiLine still hold.
  return static_cast<std::uint8_t>(get<st::Kind>(record.s2) & ~st::kErasing);
}

// The sections of a put-static or get-static block.
struct StaticBlock {
  ParameterBlock block;
  explicit StaticBlock(std::uint8_t* b) : block(b) {}
  // Turns a byte offset of the fixed part into a word index: Column at offset 4 is word 2.
  std::int16_t fixed_word(std::size_t offset) const { return block.binary_word(offset / 2); }
  std::uint16_t text_length() const { return block.list_word(sr::kTextLengthWord); }
};

}  // namespace

// Keeps block offsets, not pointers, so the selection still fits when the whole block moves.
// Opening or closing room in front of the record does make them stale.
void select_static_record(std::uint32_t record) {
  const RecordPlace place = record_place(record);
  runtime_context().static_item = CurrentRecord{place.at, place.at + 2, place.s1.at, place.s2.at, place.s3.at};
}

std::uint32_t next_static(std::uint32_t area_size, std::uint32_t offset) {
  const CurrentPanel& p = panel();
  if (p.block == nullptr || !p.has_image) return 0;
  // The caller's size may only narrow the walk, as the smaller of it and the real area size
  // counts. At the end the answer is 0 and the item selected before stays current.
  const std::uint32_t length = record_length_at(p.block + p.statics, std::min(area_size, p.statics_size), offset);
  if (length != 0) select_static_record(p.statics + offset);
  return length;
}

// Walks the records by adding each length to the offset, and selects a record only on a match.
// Without a position pointer the walk covers the area up to its end or the first unsound record,
// so an id is then found wherever it stands in that range.
std::uint32_t find_static(std::int16_t id, std::int16_t row, std::int16_t column, std::uint32_t* position) {
  const CurrentPanel& p = panel();
  if (p.block == nullptr || !p.has_image) return 0;
  const std::int16_t wanted = id_bits(id);
  for (std::uint32_t offset = 0, length = 0; (length = area_record_length(ImageArea::statics, offset)) != 0;
       offset += length) {
    const RecordPlace record = record_place(p.statics + offset);
    const std::int16_t r = get<sf::Row>(record.s1);
    const std::int16_t c = get<sf::Column>(record.s1);
    const bool match = wanted != 0 ? id_bits(get<sf::Id>(record.s1)) == wanted : r == row && c == column;
    if (match) {
      if (position != nullptr) *position = offset;
      select_static_record(record.at);
      return length;
    }
    // Keeps the row-then-column order for inserts. With records at (5,5) and (5,20), a search for
    // (5,10) stops at the second, and a new record opened at that offset lands between them.
    if (position != nullptr && (r > row || (r == row && c > column))) {
      *position = offset;
      return 0;
    }
  }
  // Nothing lies behind the wanted place, so a new record is appended; in an empty area this is
  // offset 0.
  if (position != nullptr) *position = p.statics_size;
  return 0;
}

// Stores the block in two stages: first the record is found and its parts grown, or a new one is
// opened with its header filled in, then the same copying serves both cases. Sizes left at 0 are
// measured after that, and the window and the tree are told last, when the record is complete and
// current. The refusals come before any byte of a stored record is changed.
int set_static_definition(std::uint8_t* block) {
  CurrentPanel& p = panel();
  if (block == nullptr || p.block == nullptr || !p.has_image) return 1;
  StaticBlock b(block);
  const std::uint16_t list = b.block.list_length();
  const std::uint16_t fixed_length = b.block.binary_length();
  const std::uint16_t type_length = b.block.character_length();
  const std::uint16_t text_length = b.text_length();
  // The list must reach words 0 to 3, the four lengths, hence at least 8 bytes. The text may not
  // be longer than the variable area it is copied from.
  if (list < 2 * (sr::kTextLengthWord) || text_length > b.block.variable_length()) return 1;
  const std::int16_t id = b.fixed_word(sf::Id::offset);
  const std::int16_t row = b.fixed_word(sf::Row::offset);
  const std::int16_t column = b.fixed_word(sf::Column::offset);
  std::uint32_t position = 0;
  const bool replacing = find_static(id, row, column, &position) != 0;
  // A new record has the current lengths; a stored one grows to take a longer block.
  if (!replacing && (list > sr::kHeaderLength || fixed_length > sr::kFixedLength || type_length > sr::kTypeLength)) {
    return 1;
  }
  // The old size is read before the copy overwrites it; the erase further down still needs it.
  std::int16_t old_width = 0;
  std::int16_t old_height = 0;
  if (replacing) {
    const RecordPlace record = record_place(p.statics + position);
    old_width = get<sf::Width>(record.s1);
    old_height = get<sf::Height>(record.s1);
    // Type and text are rounded up to keep parts even. A text of 7 bytes wants 8, so a stored
    // section of 6 grows by 2, while a section of 10 adds nothing: parts never shrink here.
    const std::uint32_t wanted[3] = {fixed_length, round_up_even(type_length), round_up_even(text_length)};
    const std::uint32_t have[3] = {record.s1.length, record.s2.length, record.s3.length};
    std::uint32_t growth = 0;
    for (std::size_t i = 0; i < 3; ++i) growth += wanted[i] > have[i] ? wanted[i] - have[i] : 0;
    // The total growth is checked and reserved up front, because the results of the single grow
    // calls below are not looked at and a record must not be left half grown.
    if (std::uint32_t{record.length} + growth > 0xFFFF || !area_can_grow(ImageArea::statics, growth) ||
        !reserve_panel_room(growth)) {
      return 1;
    }
    for (std::size_t i = 0; i < 3; ++i) {
      if (wanted[i] > have[i]) grow_record_part(ImageArea::statics, p.statics + position, i + 1, wanted[i] - have[i]);
    }
  } else {
    // A text of 5 bytes takes 6, plus 28 fixed bytes gives a record of 34; the text area length
    // stored below is 34 - 28 = 6.
    const std::uint32_t length = round_up_even(text_length) + sr::kFixedRecordLength;
    if (!area_can_grow(ImageArea::statics, length) || !open_panel_room(p.statics + position, length)) return 1;
    // Computed only after the room is open, since opening it may move the block.
    std::uint8_t* at = p.block + p.statics + position;
    sr::RecordLength::put(at, static_cast<std::uint16_t>(length));
    sr::HeaderLength::put(at, sr::kHeaderLength);
    sr::FixedLength::put(at, sr::kFixedLength);
    sr::TypeLength::put(at, sr::kTypeLength);
    sr::TextAreaLength::put(at, static_cast<std::uint16_t>(length - sr::kFixedRecordLength));
    change_area_size(ImageArea::statics, static_cast<std::int32_t>(length));
  }

  RecordPlace record = record_place(p.statics + position);
  std::uint8_t* at = p.block + record.at;
  // The list words from word 4 on: the text length.
  const std::size_t header = std::min<std::size_t>(list, record.header_length) & ~std::size_t{1};
  const std::size_t first = 2 * sr::kTextLengthWord;
  // Words 0 to 3 stay the record's own, so a block with shorter parts cannot change where the
  // sections lie. With a 10-byte list just the two bytes of the text length are copied.
  if (header > first) std::memcpy(at + 2 + first, block + 2 + first, header - first);
  // Copies stop at the shorter side; when a record is replaced by a shorter part, the rest of the
  // stored part keeps its old bytes.
  std::memcpy(section_bytes(record.s1), b.block.binary(), std::min(fixed_length, record.s1.length));
  std::memcpy(section_bytes(record.s2), b.block.character(), std::min(type_length, record.s2.length));
  const std::size_t text = std::min(text_length, record.s3.length);
  const char* source = reinterpret_cast<const char*>(b.block.variable());
  char* target = reinterpret_cast<char*>(section_bytes(record.s3));
  // The kind is read from the type part copied just above, so this test has to come after that
  // copy.
  if (kind_of(record) == st::kLine) {
    std::memcpy(target, source, text);
  } else {
    oem_to_ansi(text, source, target);
  }
  // A size of 0 is measured from the text in the item's font.
  record = record_place(p.statics + position);
  const std::int16_t font = get<sf::FontId>(record.s1);
  const char* stored = reinterpret_cast<const char*>(section_bytes(record.s3));
  const std::size_t stored_length = std::min(sr::TextLength::get(p.block + record.at), record.s3.length);
  if (get<sf::Width>(record.s1) == 0) {
    // Trailing blanks do not widen the item: "AB" followed by two blanks is measured as 2
    // characters.
    std::size_t trimmed = stored_length;
    while (trimmed > 0 && stored[trimmed - 1] == ' ') --trimmed;
    put<sf::Width>(record.s1, text_width_in_columns(stored, trimmed, font));
  }
  // Must follow the width step, because the height is measured with the width just settled.
  if (kind_of(record) == st::kMultiLine && get<sf::Height>(record.s1) == 0) {
    put<sf::Height>(record.s1, text_height_in_rows(stored, stored_length, font, get<sf::Width>(record.s1)));
  }
  clear_current_field();
  select_static_record(record.at);
  if (window_shown()) {
    if (replacing) {
      // Erasing works with the larger of both sizes, or the edge of a bigger old item would stay
      // on the screen: old width 80 and new width 50 erase 80, after which 50 is put back.
      const std::int16_t width = get<sf::Width>(record.s1);
      const std::int16_t height = get<sf::Height>(record.s1);
      put<sf::Width>(record.s1, std::max(width, old_width));
      put<sf::Height>(record.s1, std::max(height, old_height));
      erase_static();
      record = record_place(p.statics + position);
      put<sf::Width>(record.s1, width);
      put<sf::Height>(record.s1, height);
    } else {
      paint_static();
    }
  }
  // The tree gets 0 for a replaced item and 1 for a new one; delete_static passes 100.
  tree_update_static(replacing ? 0 : 1);
  return 0;
}

// Looks the item up, copies its parts out as far as the block has room, and puts the current
// static item back, since find_static changes it on a match.
int get_static_definition(std::uint8_t* block) {
  const CurrentPanel& p = panel();
  if (block == nullptr || p.block == nullptr || !p.has_image) return 1;
  StaticBlock b(block);
  const CurrentRecord remembered = runtime_context().static_item;
  const bool inside = remembered.record >= p.statics && remembered.record < p.statics + p.statics_size;
  if (find_static(b.fixed_word(sf::Id::offset), b.fixed_word(sf::Row::offset), b.fixed_word(sf::Column::offset),
                  nullptr) == 0) {
    return 1;
  }
  const RecordPlace record = record_place(runtime_context().static_item.record);
  std::uint8_t* fixed = b.block.binary();
  const std::uint16_t fixed_room = b.block.binary_length();
  std::memcpy(fixed, section_bytes(record.s1), std::min(fixed_room, record.s1.length));
  // The caller gets the id without bit 15, 5 for a stored 0x8005. Both the block and the record
  // must reach the whole word before it is touched.
  if (fixed_room >= sf::Id::end && record.s1.reaches(sf::Id::end)) sf::Id::put(fixed, id_bits(sf::Id::get(fixed)));
  std::memcpy(b.block.character(), section_bytes(record.s2), std::min(b.block.character_length(), record.s2.length));

  std::uint8_t* words = block + parameter_block::kListOffset;
  const std::uint16_t room = b.block.variable_length();
  const std::uint16_t stored_length = std::min(sr::TextLength::get(p.block + record.at), record.s3.length);
  const bool has_length_word = b.block.has_list_word(sr::kTextLengthWord);
  std::size_t n = 0;
  // A text length of 0 asks for the whole text area. With an area of 8, a text of 7 and room for
  // 20, it copies 8 bytes, sets word 3 to 8 and word 4 to 7. With room for 4 it copies 4 and
  // leaves word 3 alone, while word 4 still gives the full 7. A non-zero length copies at most
  // that many bytes and leaves the list unchanged.
  if (room > 0 && b.text_length() == 0) {
    n = std::min(room, record.s3.length);
    if (room > record.s3.length) put_u16le(words + 2 * 3, record.s3.length);
    if (has_length_word) put_u16le(words + 2 * sr::kTextLengthWord, sr::TextLength::get(p.block + record.at));
  } else {
    n = std::min({b.text_length(), stored_length, room});
  }
  const char* source = reinterpret_cast<const char*>(section_bytes(record.s3));
  char* target = reinterpret_cast<char*>(b.block.variable());
  if (kind_of(record) == st::kLine) {
    std::memcpy(target, source, n);
  } else {
    ansi_to_oem(n, source, target);
  }
  // An item remembered from outside the statics area is not restored; the selection is cleared
  // instead.
  runtime_context().static_item = inside ? remembered : CurrentRecord{};
  return 0;
}

int delete_static(std::uint8_t* block) {
  const CurrentPanel& p = panel();
  if (block == nullptr || p.block == nullptr || !p.has_image) return 1;
  StaticBlock b(block);
  const std::uint32_t length = find_static(b.fixed_word(sf::Id::offset), b.fixed_word(sf::Row::offset),
                                           b.fixed_word(sf::Column::offset), nullptr);
  if (length == 0) return 1;
  // The tree and the erase come first, as both concern the current item and its bytes are gone
  // once the room is closed.
  tree_update_static(100);
  if (window_shown()) erase_static();
  close_panel_room(runtime_context().static_item.record, length);
  change_area_size(ImageArea::statics, -static_cast<std::int32_t>(length));
  clear_current_field();
  return 0;
}

}  // namespace wdx
