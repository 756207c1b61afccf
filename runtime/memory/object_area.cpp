// The 64 KB object area and its chain of length-prefixed objects.
#include "runtime/memory/object_area.h"

#include <cstring>

#include "runtime/memory/memory_blocks.h"
#include "runtime/memory/memory_state.h"
#include "runtime/memory/user_alerts.h"

namespace wdx {

namespace {

// Keeps variable-length objects back to back in one allocation and finds them by walking their
// length words from offset 0. No object count or end offset is stored, so append, grow and shrink
// walk the chain to learn where it ends. Growing and shrinking then slide the bytes behind the
// edited object, which leaves pointers to later objects stale. The area is built by
// object_area_next with null or by object_area_append; before that, the edits do nothing.
constexpr std::uint32_t kContainerLength = 4;
constexpr std::uint32_t kLengthWord = AreaObject::kHeaderSize;

// A fresh area holds two empty containers of 4 bytes each, length word plus tag, at offsets 0 and
// 4. The chain then ends at offset 8, where the zeroed memory reads as a length of 0.
std::uint8_t* ensure_object_area() {
  ObjectArea& area = object_area();
  if (area.base == nullptr) {
    area.base = static_cast<std::uint8_t*>(alloc_memory(kObjectAreaSize, 1));
    std::memset(area.base, 0, kObjectAreaSize);
    AreaObject::Length::put(area.base, kContainerLength);
    AreaObject::ContainerTag::put(area.base, kWindowRecordContainer);
    AreaObject::Length::put(area.base + kContainerLength, kContainerLength);
    AreaObject::ContainerTag::put(area.base + kContainerLength, kFontColourContainer);
  }
  return area.base;
}

// The length of the object at an offset when it lies whole inside the area; 0 for the end
// of the chain (a length too short to count its own word, or one that overruns the area).
std::uint32_t object_length_at(const std::uint8_t* base, std::uint32_t offset) {
  // With fewer than 2 bytes left no length word can be read, so a chain that fills the area ends
  // here without a zero word.
  if (offset + kLengthWord > kObjectAreaSize) return 0;
  const std::uint32_t length = AreaObject::Length::get(base + offset);
  if (length < kLengthWord || offset + length > kObjectAreaSize) return 0;
  return length;
}

// The offset of a pointer into the existing area, or false.
bool offset_in_area(const std::uint8_t* object, std::uint32_t& offset) {
  const std::uint8_t* base = object_area().base;
  if (base == nullptr || object == nullptr) return false;
  const auto at = reinterpret_cast<std::uintptr_t>(object);
  const auto start = reinterpret_cast<std::uintptr_t>(base);
  if (at < start || at - start >= kObjectAreaSize) return false;
  offset = static_cast<std::uint32_t>(at - start);
  return true;
}

struct ChainPlace {
  std::uint32_t offset = 0;  // of the object
  std::uint32_t length = 0;  // of the object
  std::uint32_t end = 0;     // offset of the chain's end
};

// Walks the chain; true when the object is one of its objects.
bool find_on_chain(const std::uint8_t* object, ChainPlace& place) {
  std::uint32_t wanted = 0;
  if (!offset_in_area(object, wanted)) return false;
  const std::uint8_t* base = object_area().base;
  bool found = false;
  std::uint32_t offset = 0;
  // The walk goes on past a match because callers also need the chain's end to know how many bytes
  // to move. A pointer into the middle of an object matches no offset and answers false.
  for (std::uint32_t length = object_length_at(base, offset); length != 0;
       length = object_length_at(base, offset)) {
    if (offset == wanted) {
      found = true;
      place.offset = offset;
      place.length = length;
    }
    offset += length;
  }
  place.end = offset;
  return found;
}

[[noreturn]] void report_object_overflow() {
  show_message_box("object length will exceed 64k", "Fatal memory error");
  fatal_exit();
}

// The chain keeps a zero length word behind its last object whenever there is room.
void mark_chain_end(std::uint8_t* base, std::uint32_t end) {
  if (end + kLengthWord <= kObjectAreaSize) AreaObject::Length::put(base + end, 0);
}

}  // namespace

ObjectArea& object_area() { return memory_state().object_area; }

std::uint8_t* object_area_next(const std::uint8_t* object) {
  if (object == nullptr) {
    std::uint8_t* base = ensure_object_area();
    return object_length_at(base, 0) != 0 ? base : nullptr;
  }
  std::uint32_t offset = 0;
  if (!offset_in_area(object, offset)) return nullptr;
  std::uint8_t* base = object_area().base;
  const std::uint32_t length = object_length_at(base, offset);
  if (length == 0) return nullptr;
  const std::uint32_t next = offset + length;
  return object_length_at(base, next) != 0 ? base + next : nullptr;
}

std::uint8_t* object_area_append(std::int16_t n) {
  if (n < static_cast<std::int16_t>(kLengthWord)) return nullptr;
  std::uint8_t* base = ensure_object_area();
  ChainPlace place;
  // The base is itself the first object, so this walk serves to find the end. In a fresh area n =
  // 100 finds the end at 8: the 65528 bytes left cover 100 + 4096, the object starts at offset 8
  // and the new end mark goes to 108.
  find_on_chain(base, place);
  const auto length = static_cast<std::uint32_t>(n);
  if (kObjectAreaSize - place.end < length + kObjectAreaReserve) return nullptr;
  std::uint8_t* object = base + place.end;
  std::memset(object, 0, length);
  AreaObject::Length::put(object, static_cast<std::uint16_t>(length));
  mark_chain_end(base, place.end + length);
  return object;
}

void object_grow(std::uint8_t* object, std::int16_t n) {
  ChainPlace place;
  if (n <= 0 || !find_on_chain(object, place)) return;
  const auto added = static_cast<std::uint32_t>(n);
  // The length must fit its 16-bit word, and a whole zero word must still fit behind the chain.
  // Growing may use the reserve that appending leaves.
  if (place.length + added >= kObjectAreaSize ||
      place.end + added + kLengthWord > kObjectAreaSize) {
    report_object_overflow();
  }
  std::uint8_t* base = object_area().base;
  const std::uint32_t behind = place.offset + place.length;
  // Growing the first container by 10 in a fresh area moves bytes 4 to 7 up to 14, zeroes bytes 4
  // to 13 and sets the length to 14. The ranges can overlap, hence memmove.
  std::memmove(base + behind + added, base + behind, place.end - behind);
  std::memset(base + behind, 0, added);
  AreaObject::Length::put(object, static_cast<std::uint16_t>(place.length + added));
  mark_chain_end(base, place.end + added);
}

void object_move_bytes(std::uint8_t* object, std::uint32_t position, std::int16_t delta) {
  std::uint32_t offset = 0;
  if (!offset_in_area(object, offset)) return;
  shift_bytes_within(object, object_length_at(object_area().base, offset), position, delta);
}

void object_shrink(std::uint8_t* object, std::int16_t n) {
  ChainPlace place;
  if (n <= 0 || !find_on_chain(object, place)) return;
  std::uint32_t removed = static_cast<std::uint32_t>(n);
  // Cutting 20 bytes from a 10-byte object removes 8 and leaves the bare length word; a length of
  // 0 would end the chain early and hide the objects behind it.
  if (removed > place.length - kLengthWord) removed = place.length - kLengthWord;
  std::uint8_t* base = object_area().base;
  const std::uint32_t behind = place.offset + place.length;
  std::memmove(base + behind - removed, base + behind, place.end - behind);
  std::memset(base + place.end - removed, 0, removed);
  AreaObject::Length::put(object, static_cast<std::uint16_t>(place.length - removed));
}

void release_object_area() {
  ObjectArea& area = object_area();
  free_memory(area.base);
  area.base = nullptr;
}

}  // namespace wdx
