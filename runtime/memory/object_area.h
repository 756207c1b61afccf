// The object area: one zeroed 64 KB allocation holding a chain of length-prefixed objects.
// Its first two objects are containers that grow and shrink in place: the window records
// (tag 0xFFFF) and the fonts-and-colours item lists (tag 0xFFFE). This module owns the
// area; it lives from first use to release_all_runtime_memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/common/byte_layout.h"

namespace wdx {

inline constexpr std::uint32_t kObjectAreaSize = 65536;
// Room that appending leaves free, so the containers can still grow.
inline constexpr std::uint32_t kObjectAreaReserve = 4096;

inline constexpr std::uint16_t kWindowRecordContainer = 0xFFFF;
inline constexpr std::uint16_t kFontColourContainer = 0xFFFE;

// An object of the area: a u16 length that counts itself, then the data; a length of 0
// ends the chain. A container's data begins with its tag.
struct AreaObject {
  using Length = LeField<std::uint16_t, 0>;
  using ContainerTag = LeField<std::uint16_t, 2>;
  static constexpr std::size_t kHeaderSize = Length::end;
};
static_assert(AreaObject::kHeaderSize == 2);
static_assert(fields_are_contiguous<AreaObject::Length, AreaObject::ContainerTag>());

struct ObjectArea {
  std::uint8_t* base = nullptr;  // null until first use
  bool operator==(const ObjectArea&) const = default;
};

ObjectArea& object_area();

// Null: the first object of the area (creating it on first use); else the object after
// the given one. Null at the end of the chain.
std::uint8_t* object_area_next(const std::uint8_t* object);

// A new zeroed object of n bytes (its length word included) at the end of the chain; null
// when fewer than n + 4096 bytes would stay free, or n does not hold a length word.
std::uint8_t* object_area_append(std::int16_t n);

// Adds n zero bytes at the end of the object, moving the objects behind it up. An object
// that would reach 64 KB, or a chain that would overrun the area, is fatal.
void object_grow(std::uint8_t* object, std::int16_t n);

// shift_bytes_within over the object's own length; position counts from the object start.
void object_move_bytes(std::uint8_t* object, std::uint32_t position, std::int16_t delta);

// Removes the last n bytes of the object (never its length word), moving the objects behind
// it down.
void object_shrink(std::uint8_t* object, std::int16_t n);

// Frees the area (release of all runtime memory); the next use creates it anew.
void release_object_area();

}  // namespace wdx
