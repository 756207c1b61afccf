// Property access: the object's record found, the bytes located, converted out or in, and the
// record rebuilt and stored again through the object's put operation when its size changes.
#include "runtime/model/property_access.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "runtime/common/parameter_block.h"
#include "runtime/model/editor_notifications.h"
#include "runtime/model/field_definitions.h"
#include "runtime/model/field_record.h"
#include "runtime/model/field_records.h"
#include "runtime/model/field_values.h"
#include "runtime/model/model_state.h"
#include "runtime/model/group_definitions.h"
#include "runtime/model/item_display.h"
#include "runtime/model/panel_image.h"
#include "runtime/model/panel_store.h"
#include "runtime/model/repeat_group_record.h"
#include "runtime/model/repeat_groups.h"
#include "runtime/model/runtime_context.h"
#include "runtime/model/sectioned_record.h"
#include "runtime/model/static_items.h"
#include "runtime/model/window_pool.h"
#include "runtime/model/window_view.h"
#include "runtime/text/conversions.h"

namespace wdx {

namespace {

namespace pq = property_request;

constexpr std::uint32_t kMostLength = 0xFFFF;
constexpr std::size_t kFirstTextWord = 4;
constexpr std::uint8_t kValueTextLetter = 'C';  // a field's third text: its value
constexpr std::size_t kOffsetDigits = pq::Offset::size;
constexpr std::size_t kLengthDigits = pq::Length::size;

// The request as read from its block.
struct Request {
  explicit Request(std::uint8_t* block) : view(block) {
    letters.fill(' ');
    std::memcpy(letters.data(), view.character(), std::min<std::size_t>(view.character_length(), letters.size()));
    object = letters[pq::ObjectLetter::offset];
    section = letters[pq::Section::offset];
    text_letter = letters[pq::TextLetter::offset];
    conversion = static_cast<char>(letters[pq::Conversion::offset]);
    redisplay = letters[pq::Redisplay::offset];
    operation = letters[pq::TextOperation::offset];
    const char* digits = reinterpret_cast<const char*>(letters.data());
    offset = std::max(0, digits_to_int(digits + pq::Offset::offset, kOffsetDigits));
    length = std::max(0, digits_to_int(digits + pq::Length::offset, kLengthDigits));
    length_digits_zero = all_bytes_equal(digits + pq::Length::offset, kLengthDigits, '0') == 0;
    value = view.variable();
    value_length = view.variable_length();
  }
  ParameterBlock view;
  std::array<std::uint8_t, pq::kSize> letters{};
  std::uint8_t object = 0, section = 0, text_letter = 0, redisplay = 0, operation = 0;
  char conversion = 0;
  std::uint32_t offset = 0, length = 0;
  bool length_digits_zero = false;
  std::uint8_t* value = nullptr;
  std::uint32_t value_length = 0;
};

// The record of the object: its header (the length list) and its three sections. A record of
// the runtime is one contiguous block (`record`); the editor's panel settings come in parts.
struct ObjectRecord {
  std::uint8_t* record = nullptr;
  std::uint8_t* header = nullptr;  // the header-length word
  std::uint16_t header_length = 0;
  std::array<std::uint8_t*, 3> sections{};
  std::array<std::uint32_t, 3> lengths{};
  std::int16_t field_number = 0;
  std::uint16_t word(std::size_t n) const { return 2 * n + 2 <= header_length ? get_u16le(header + 2 * n) : 0; }
};

bool view_record(std::uint8_t* record, ObjectRecord& object) {
  if (record == nullptr || check_sectioned_record(record, SectionedRecord::RecordLength::get(record)) != nullptr) {
    return false;
  }
  const RecordSections parts = record_sections(record);
  object.record = record;
  object.header = record + parts.header;
  object.header_length = SectionedRecord::HeaderLength::get(record);
  object.sections = {record + parts.section1, record + parts.section2, record + parts.section3};
  object.lengths = {parts.length1, parts.length2, parts.length3};
  return true;
}

bool panel_current() {
  const CurrentPanel& panel = runtime_context().panel;
  return panel.block != nullptr && panel.has_image;
}

std::uint8_t* panel_record_at(std::uint32_t offset) { return offset != 0 ? runtime_context().panel.block + offset : nullptr; }

// Finds the object of the request; false when there is none.
bool find_object(const Request& request, ObjectRecord& object) {
  const std::int16_t id = request.view.binary_word(0);
  RuntimeContext& context = runtime_context();
  switch (request.object) {
    case 'W':
      return view_record(context.window.record, object);
    case 'P':
      return panel_current() && view_record(panel_record_at(context.panel.record), object);
    case 'F': {
      if (!panel_current() || select_field(id) != 0) return false;
      const std::int16_t repeat_group = get<field_base::RepeatGroupId>(current_field_place().definition.s1);
      if (repeat_group > 0) {
        select_repeat_group(repeat_group);
        select_field(id);
      }
      object.field_number = id;
      return view_record(panel_record_at(context.field.record), object);
    }
    case 'S':
      return panel_current() && find_static(id, request.view.binary_word(1), request.view.binary_word(2), nullptr) != 0 &&
             view_record(panel_record_at(context.static_item.record), object);
    case 'G':
      return panel_current() && find_group(id) == 0 && view_record(panel_record_at(context.group.record), object);
    case 'R':
      return panel_current() && select_repeat_group(id) == 0 &&
             view_record(panel_record_at(context.repeat_group.record), object);
    default:
      return false;
  }
}

// The texts of each object's record (header words from word 4 on); the header words behind
// them are no text lengths (a field's and a panel's extension mark, a panel's reserved word).
std::size_t text_count(std::uint8_t object) {
  switch (object) {
    case 'W': return 1;  // the title
    case 'P': return panel_record::kTextCount;
    case 'F': return field_header::kTextCount;
    case 'S': return 1;  // the text
    case 'G': return 2;  // the member list and the title
    case 'R': return 1;  // the members section's list
    default: return 0;
  }
}

// The bytes a request names: a section, the length list or one text of the texts area.
struct Place {
  std::uint8_t* bytes = nullptr;
  std::uint32_t length = 0;
  int section = -1;             // 0 to 2; -1 the length list
  int text = -1;                // the text of section 2, -1 for a whole section
  std::uint32_t text_start = 0;  // in the texts area
};

// 0, 1 for an unknown section letter, 2 for a text the record does not have (or whose bytes
// lie outside its texts area).
int locate(const Request& request, const ObjectRecord& object, Place& place) {
  switch (request.section) {
    case 'L':
      place.bytes = object.header;
      place.length = object.header_length;
      return kPropertyDone;
    case 'N':
    case 'C':
      place.section = request.section == 'N' ? 0 : 1;
      place.bytes = object.sections[static_cast<std::size_t>(place.section)];
      place.length = object.lengths[static_cast<std::size_t>(place.section)];
      return kPropertyDone;
    case 'V': {
      if (request.text_letter < 'A') return kPropertyRefused;
      const std::size_t text = request.text_letter - 'A';
      if (text >= text_count(request.object) || 2 * (kFirstTextWord + text) + 2 > object.header_length) {
        return kPropertyRefused;
      }
      std::uint32_t start = 0;
      for (std::size_t i = 0; i < text; ++i) start += object.word(kFirstTextWord + i);
      const std::uint32_t length = object.word(kFirstTextWord + text);
      if (start + length > object.lengths[2]) return kPropertyRefused;
      place.section = 2;
      place.text = static_cast<int>(text);
      place.text_start = start;
      place.bytes = object.sections[2] + start;
      place.length = length;
      return kPropertyDone;
    }
    default:
      return kPropertyNoObject;
  }
}

// The length of the bytes asked for: one word of the length list, one value of a 'N' or 'L'
// conversion of the fixed section, else the request's.
std::uint32_t asked_length(const Request& request) {
  if (request.section == 'L') return 2;
  if (request.section == 'N' && request.conversion == 'N') return 2;
  if (request.section == 'N' && request.conversion == 'L') return 4;
  return request.length;
}

int get_bytes(const Request& request, const Place& place) {
  const char conversion = request.section == 'L' ? 'N' : request.conversion;
  if (request.offset > place.length) return kPropertyRefused;
  std::memset(request.value, ' ', request.value_length);
  // A field's value text asked for with length 0: its control's items behind the area.
  if (request.object == 'F' && request.section == 'V' && request.text_letter == kValueTextLetter &&
      request.length == 0 && request.view.has_list_u32(pq::kLongValueLength)) {
    // The u32 holds the room behind the area on the way in and the length used on the way out.
    std::uint8_t* room = request.view.base() + parameter_block::kListOffset + pq::kLongValueLength;
    const std::uint32_t total = get_control_items(request.value + request.value_length, get_u32le(room));
    put_u32le(room, total);
    return kPropertyDone;
  }
  const std::uint32_t available = std::min(asked_length(request), place.length - request.offset);
  const int text_length = property_text_length(static_cast<int>(available), conversion);
  if (text_length <= 0) return kPropertyDone;
  std::vector<char> text(static_cast<std::size_t>(text_length), ' ');
  convert_property_out(static_cast<int>(available), place.bytes + request.offset, text.data(), conversion);
  std::memcpy(request.value, text.data(), std::min<std::size_t>(text.size(), request.value_length));
  return kPropertyDone;
}

// The record rebuilt with the changed bytes, laid out as the put block of its object (the
// return code in place of the record length); empty when it would pass 65535 bytes.
std::vector<std::uint8_t> rebuilt_record(const Request& request, const ObjectRecord& object, const Place& place,
                                         std::uint32_t length, const std::uint8_t* text, std::uint32_t text_length,
                                         char conversion) {
  std::vector<std::uint8_t> header(object.header, object.header + object.header_length);
  std::array<std::vector<std::uint8_t>, 3> sections;
  for (std::size_t s = 0; s < 3; ++s) sections[s].assign(object.sections[s], object.sections[s] + object.lengths[s]);

  std::vector<std::uint8_t> changed(place.bytes, place.bytes + place.length);
  const std::uint32_t offset = request.offset;
  const bool is_text = place.text >= 0;
  const std::uint8_t operation = is_text ? request.operation : 0;
  const auto convert_in = [&](std::uint8_t* at) {
    convert_property_in(static_cast<int>(length), reinterpret_cast<const char*>(text), at, conversion,
                        static_cast<int>(text_length));
  };
  if (operation == 'D') {
    changed.erase(changed.begin() + offset, changed.begin() + offset + length);
  } else if (operation == 'I') {
    if (changed.size() < offset) changed.resize(offset, 0);
    changed.insert(changed.begin() + offset, length, 0);
    convert_in(changed.data() + offset);
  } else {
    if (changed.size() < offset + length || operation == 'L') changed.resize(offset + length, 0);
    convert_in(changed.data() + offset);
  }
  if (changed.size() > kMostLength) return {};

  const auto set_word = [&](std::size_t n, std::uint32_t value) {
    put_u16le(header.data() + 2 * n, static_cast<std::uint16_t>(value));
  };
  if (!is_text) {
    // A short header (an occurrence's, a static's) has no word for the section's length, so
    // the section cannot take another size.
    const std::size_t word = static_cast<std::size_t>(place.section) + 1;
    if (2 * word + 2 > header.size()) {
      if (changed.size() != place.length) return {};
    } else {
      set_word(word, static_cast<std::uint32_t>(changed.size()));
    }
    sections[static_cast<std::size_t>(place.section)] = changed;
  } else {
    // The texts behind the changed one move with it; the texts area grows by the growth and
    // otherwise keeps its size, zero bytes at its end.
    const std::vector<std::uint8_t>& texts = sections[2];
    const std::uint32_t growth =
        changed.size() > place.length ? static_cast<std::uint32_t>(changed.size()) - place.length : 0;
    std::vector<std::uint8_t> rebuilt(texts.begin(), texts.begin() + place.text_start);
    rebuilt.insert(rebuilt.end(), changed.begin(), changed.end());
    rebuilt.insert(rebuilt.end(), texts.begin() + place.text_start + place.length, texts.end());
    rebuilt.resize(texts.size() + growth, 0);
    sections[2] = rebuilt;
    set_word(3, static_cast<std::uint32_t>(rebuilt.size()));
    set_word(kFirstTextWord + static_cast<std::size_t>(place.text), static_cast<std::uint32_t>(changed.size()));
  }
  const std::size_t total = 2 + header.size() + sections[0].size() + sections[1].size() + sections[2].size();
  if (total > kMostLength || sections[2].size() > kMostLength) return {};
  std::vector<std::uint8_t> copy(2, 0);
  copy.insert(copy.end(), header.begin(), header.end());
  for (const auto& section : sections) copy.insert(copy.end(), section.begin(), section.end());
  return copy;
}

// Whether put-field or put-repeat-group takes the lengths of a rebuilt record, known before a
// rebuild with 'C' deletes the object: a refused put must leave the object as it was.
bool put_takes_lengths(const Request& request, std::uint8_t* block) {
  const ParameterBlock b(block);
  const std::uint16_t list = b.list_length();
  if (request.object == 'F') {
    if (list < field_header::header_reaching_word(3) || list > field_header::kLongHeader ||
        b.binary_length() > field_base::kWithCallbackLength || b.character_length() > field_header::kAttributesLength) {
      return false;
    }
    std::uint32_t texts = 0;
    for (std::size_t i = 0; i < field_header::kTextCount; ++i) texts += b.list_word(field_header::kTextLengthWord + i);
    return texts <= b.variable_length();
  }
  namespace rr = repeat_group_record;
  const std::int16_t id = b.binary_word(0);
  return list >= 2 * rr::kMemberListWord && list <= rr::kHeaderLength && b.binary_length() <= rr::kFixedLength &&
         b.character_length() <= rr::kTypeLength && b.list_word(rr::kMemberListWord) <= b.variable_length() && id >= 0 &&
         id <= repeat_fixed::kHighestId;
}

// Rebuilt with 'C': the object deleted and put again. When the put still refuses (the panel
// had no room for it), the saved record is put back.
int put_again(const Request& request, std::vector<std::uint8_t>& copy, const ObjectRecord& object,
              int (*remove)(std::uint8_t*), int (*put)(std::uint8_t*)) {
  if (!put_takes_lengths(request, copy.data())) return kPropertyRefused;
  std::vector<std::uint8_t> saved(object.record, object.record + SectionedRecord::RecordLength::get(object.record));
  put_u16le(saved.data(), 0);
  remove(copy.data());
  const int result = put(copy.data());
  if (result != 0) put(saved.data());
  return result;
}

// Stores a rebuilt record through its object's put operation. 0, or the put's refusal.
int store_rebuilt(const Request& request, std::vector<std::uint8_t>& copy, const ObjectRecord& object) {
  std::uint8_t* block = copy.data();
  switch (request.object) {
    case 'W':
      return set_window(block, 0);
    case 'P':
      return merge_panel_definition(block, runtime_context().panel.block);
    case 'F':
      if (request.redisplay == 'C') return put_again(request, copy, object, delete_field, set_field_definition);
      return set_field_definition(block);
    case 'S':
      return set_static_definition(block);
    case 'G':
      return set_group_definition(block);
    case 'R':
      if (request.redisplay == 'C') return put_again(request, copy, object, delete_repeat_group, set_repeat_group_definition);
      return set_repeat_group_definition(block);
    default:
      return kPropertyNoObject;
  }
}

void redisplay(const Request& request, const ObjectRecord& object) {
  if (request.object == 'F') {
    const CurrentWindow& window = runtime_context().window;
    const bool shown = window.options != nullptr && window.options_length > window_options::DisplayState::offset &&
                       window_options::DisplayState::get(window.options) == 2;
    if ((request.redisplay == 'C' || (request.redisplay == 'R' && shown)) && select_field(object.field_number) == 0) {
      refresh_field();
    }
    return;
  }
  if (request.redisplay == 'R') invalidate_field_rect(0, 0, -1, 0);
}

int set_bytes(const Request& request, const ObjectRecord& object, const Place& place) {
  if (request.section == 'L') return kPropertyRefused;
  const std::uint8_t* text = request.value;
  std::uint32_t text_length = request.value_length;
  std::uint32_t length = asked_length(request);
  char conversion = request.conversion;
  if (request.section == 'V' && request.length_digits_zero && request.view.has_list_u32(pq::kLongValueLength)) {
    std::uint32_t value_length = request.view.list_u32(pq::kLongValueLength);
    if (store_variable_value(text, static_cast<std::int32_t>(request.value_length), value_length) != 0) {
      return kPropertyRefused;
    }
    text_length = value_length;
    length = kLongValueTokenLength;
    conversion = 0;  // the token's bytes stand as they are
  }
  const bool is_text = place.text >= 0;
  const std::uint8_t operation = is_text ? request.operation : 0;
  std::int64_t excess = static_cast<std::int64_t>(request.offset) + length - place.length;
  if (operation == 'I') excess = length;
  if (operation == 'D') {
    length = request.offset < place.length ? std::min(length, place.length - request.offset) : 0;
    excess = -static_cast<std::int64_t>(length);
  }
  if (operation == 'D' && request.offset > place.length) return kPropertyRefused;
  const bool asks_redisplay = request.redisplay == 'R' || request.redisplay == 'C';
  const bool moves_text_end = operation == 'L' && (excess != 0 || request.object == 'W');
  if (excess <= 0 && !asks_redisplay && operation != 'D' && !moves_text_end) {
    // A field's row or column may change behind put-field's knowledge of the fields area.
    if (request.object == 'F') drop_panel_caches();
    convert_property_in(static_cast<int>(length), reinterpret_cast<const char*>(text), place.bytes + request.offset,
                        conversion, static_cast<int>(text_length));
    return kPropertyDone;
  }
  // The window record's fixed part and options have their sizes, its title at most 200 bytes.
  if (request.object == 'W' && excess > 0 &&
      (!is_text || place.length + static_cast<std::uint64_t>(excess) > window_record::kTitleMax)) {
    return kPropertyRefused;
  }
  if (excess > 0 && static_cast<std::uint64_t>(request.offset) + length > kMostLength) return kPropertyRefused;
  std::vector<std::uint8_t> copy = rebuilt_record(request, object, place, length, text, text_length, conversion);
  if (copy.empty()) return kPropertyRefused;
  if (store_rebuilt(request, copy, object) != 0) return kPropertyRefused;
  redisplay(request, object);
  return kPropertyDone;
}

}  // namespace

int property_access(std::uint8_t* block, bool set) {
  if (block == nullptr) return kPropertyNoObject;
  const Request request(block);
  ObjectRecord object;
  if (!find_object(request, object)) return kPropertyNoObject;
  Place place;
  const int located = locate(request, object, place);
  if (located != kPropertyDone) return located;
  return set ? set_bytes(request, object, place) : get_bytes(request, place);
}

int set_property(std::uint8_t* request) {
  const int shown = update_property_row_hook(request);
  if (shown == 1) return kPropertyDone;
  const int result = property_access(request, true);
  if (shown == 2) update_property_row_hook(nullptr);
  return result;
}

int get_property(std::uint8_t* block) {
  if (block == nullptr) return kPropertyNoObject;
  const Request request(block);
  if (request.object != 'P') return property_access(block, false);
  std::uint8_t* list = nullptr;
  std::uint8_t* fixed = nullptr;
  std::uint8_t* characters = nullptr;
  std::uint8_t* texts = nullptr;
  if (get_property_object_hook(&list, &fixed, &characters, &texts) != 1 || list == nullptr) {
    return property_access(block, false);
  }
  // The panel settings the editor's property window is editing.
  ObjectRecord object;
  object.header = list;
  object.header_length = get_u16le(list);
  object.sections = {fixed, characters, texts};
  object.lengths = {object.word(1), object.word(2), object.word(3)};
  Place place;
  int result = locate(request, object, place);
  if (result == kPropertyDone) result = get_bytes(request, place);
  get_property_object_hook(nullptr, nullptr, nullptr, nullptr);
  return result;
}

}  // namespace wdx
