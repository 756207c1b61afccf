// Little-endian byte layouts of blocks and records.
//
// Every stored or caller-owned layout is described once, as a list of fields with their
// offsets, and is read and written only through these accessors (memcpy, never casts of
// caller memory). All words are little-endian, as the caller's blocks and the panel files
// store them. A layout pins itself with static_assert on its field ends and total size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace wdx {

inline std::uint16_t get_u16le(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::int16_t get_i16le(const std::uint8_t* p) { return static_cast<std::int16_t>(get_u16le(p)); }
inline std::uint32_t get_u32le(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t get_i32le(const std::uint8_t* p) { return static_cast<std::int32_t>(get_u32le(p)); }
inline std::uint64_t get_u64le(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(get_u32le(p)) | (static_cast<std::uint64_t>(get_u32le(p + 4)) << 32);
}

inline void put_u16le(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void put_i16le(std::uint8_t* p, std::int16_t v) { put_u16le(p, static_cast<std::uint16_t>(v)); }
inline void put_u32le(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void put_i32le(std::uint8_t* p, std::int32_t v) { put_u32le(p, static_cast<std::uint32_t>(v)); }
inline void put_u64le(std::uint8_t* p, std::uint64_t v) {
  put_u32le(p, static_cast<std::uint32_t>(v));
  put_u32le(p + 4, static_cast<std::uint32_t>(v >> 32));
}

// A little-endian integer field at a fixed offset of a layout.
template <typename T, std::size_t Offset>
struct LeField {
  static_assert(std::is_integral_v<T> && (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8));
  using value_type = T;
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t size = sizeof(T);
  static constexpr std::size_t end = Offset + sizeof(T);

  static T get(const std::uint8_t* base) {
    const std::uint8_t* p = base + Offset;
    if constexpr (sizeof(T) == 1) return static_cast<T>(*p);
    else if constexpr (sizeof(T) == 2) return static_cast<T>(get_u16le(p));
    else if constexpr (sizeof(T) == 4) return static_cast<T>(get_u32le(p));
    else return static_cast<T>(get_u64le(p));
  }
  static void put(std::uint8_t* base, T v) {
    std::uint8_t* p = base + Offset;
    if constexpr (sizeof(T) == 1) *p = static_cast<std::uint8_t>(v);
    else if constexpr (sizeof(T) == 2) put_u16le(p, static_cast<std::uint16_t>(v));
    else if constexpr (sizeof(T) == 4) put_u32le(p, static_cast<std::uint32_t>(v));
    else put_u64le(p, static_cast<std::uint64_t>(v));
  }
};

// A run of bytes (a name, a text, a sub-record) at a fixed offset of a layout.
template <std::size_t Offset, std::size_t Length>
struct ByteField {
  static constexpr std::size_t offset = Offset;
  static constexpr std::size_t size = Length;
  static constexpr std::size_t end = Offset + Length;

  static std::uint8_t* at(std::uint8_t* base) { return base + Offset; }
  static const std::uint8_t* at(const std::uint8_t* base) { return base + Offset; }
  static void get(const std::uint8_t* base, void* out) { std::memcpy(out, base + Offset, Length); }
  static void put(std::uint8_t* base, const void* in) { std::memcpy(base + Offset, in, Length); }
};

// True when the fields follow one another without gaps; layouts assert it on their lists.
template <typename First, typename Second, typename... Rest>
constexpr bool fields_are_contiguous() {
  if constexpr (sizeof...(Rest) == 0) return First::end == Second::offset;
  else return First::end == Second::offset && fields_are_contiguous<Second, Rest...>();
}

}  // namespace wdx
